// Bonus items carried from the strip onto a 5 x 5 board in scripted frames:
// what each kind aims at, which tiles it may take, the release (sounds, the
// queued removal after the burst, the use taken, the strip's scroll) and the
// items' use limits.
#include <set>

#include "InputFixture.h"
#include "app/player/DeveloperFlags.h"
#include "engine/ResourceSet.h"
#include "games/FlyingObjects.h"
#include "games/InventoryStrip.h"
#include "xml/BonusDesc.h"
#include "xml/GameParams.h"

namespace {

// Reds on the diagonals' cells 0, 4, 8, 12, 16, 20 and 24.
constexpr const char* kBoard = "RGBORGBORGBORGBORGBORGBOR";

}  // namespace

// Plays a real game frame by frame and drags bonus items onto a board with a scripted strip. A
// test registers an item, deals the board, carries the item over a cell so that the game fills its
// aimed map, then drops it and runs frames until the burst has taken its tiles. Checks read the
// game's aimed map, the board's tiles, the location's item list and the sounds played during the
// drop's frame. The strip, the location and the game are shared between the helpers, so the order
// of deal, carry, drop and wait matters. The derived fixture further down adds armed tiles that
// pay parts of an item.
class BonusTest : public InputFixture {
 protected:
  // The tests expect give_artefact where a drop is refused and the item kept; the other four go
  // with a burst or a shuffle.
  BonusTest() {
    for (const char* sound :
         {"bomb_explode", "rocket_explode", "tri_explode", "color_random", "give_artefact"})
      m3.bench.kit.AddManagerSound(sound);
  }

  // An item of the type and radius, named by both; one use of it in the
  // inventory.
  std::string Item(const std::string& type, int radius) {
    // Type "bomb" with radius 1 is named "bomb1". The strip drags the item by this name, while the
    // inventory entry is kept under the bare type, so Carry takes the one and Uses the other.
    const std::string name = type + std::to_string(radius);
    THidingObjectDesc item = Match3Bench::Tile(name);
    item.type = type;
    item.radius_effect = radius;
    m3.AddTile(item);
    // The whole list is replaced, so a loop that calls this for each case starts with exactly one
    // use, whatever the case before left behind.
    Location().items = {{type, 1}};
    return name;
  }

  // Spawning is off so that cells emptied by a burst are not refilled from above. The layout is
  // laid only on a board that was dealt; on failure the caller gets null and has to assert on it.
  CMatch3* Board5(const TWordsDesc& desc = Desc(5, 5, std::string(25, '1'))) {
    CMatch3* board = Play(M3_GAME_CLASSIC, {"no_spawn:1"}, desc);
    if (board) Lay(kBoard);
    return board;
  }

  // A frame carrying the item over the cell.
  void Carry(const std::string& name, int col, int row) {
    // The strip is set before the frame runs, so that this very frame already sees the item held
    // over the cell.
    strip.hold = kStripHolding;
    strip.dragged = name;
    Frames(1, Over(col, row, true));
  }
  // The drop over the cell, and its frame's sounds.
  std::vector<std::string> Drop(int col, int row) {
    // The manager's log runs on through the whole test, so its length before the drop marks where
    // this frame's sounds begin: with 3 plays before and 4 after, only the fourth is returned.
    const size_t before = m3.bench.kit.ManagerPlays().size();
    // Only the hold is cleared. The dragged name stays set, so the frame sees a known item being
    // let go.
    strip.hold = 0;
    Frames(1, Over(col, row));
    const std::vector<std::string> plays = m3.bench.kit.ManagerPlays();
    return {plays.begin() + static_cast<std::ptrdiff_t>(before), plays.end()};
  }

  // Frames until the accepted animations are over, and the frame that
  // applies the queues.
  void AfterTheBurst() {
    // The cap of 600 frames ends the loop even if an animation never finishes; the test then fails
    // on its checks instead of hanging.
    for (int i = 0; i < 600 && !game->accepted_anims.empty(); ++i) Frames(1);
    Frames(1);
  }
  // Counts by pointer, so a tile that fell to another cell still counts. The pointers are only
  // compared and never followed, which lets the set hold tiles that are already gone.
  size_t OnBoard(const std::set<CMatch3WorldObject*>& tiles) const {
    size_t n = 0;
    for (const auto& [cell, tile] : game->board.tiles) n += tiles.contains(tile);
    return n;
  }

  // The aimed map is keyed by tile pointer, whose order differs from run to run; a set of cells
  // can be compared with a written list.
  std::set<int> AimedCells() const {
    std::set<int> cells;
    for (const auto& [tile, cell] : game->aimed) cells.insert(cell);
    return cells;
  }
  // Gives 0 both for an entry that is used up and for a type without an entry.
  int Uses(const std::string& type) {
    for (const TInventoryItemState& item : Location().items)
      if (item.name == type) return item.count;
    return 0;
  }
};

TEST_F(BonusTest, EachKindAimsItsCellsAndBurstsWithItsSound) {
  struct Case {
    const char* type;
    int radius;
    int orientation;
    std::set<int> cells;
    const char* sound;
  };
  // Cells count row by row, so (2, 2) is 2 * 5 + 2 = 12. Radius 1 covers columns 1 to 3 of rows 1
  // to 3, which gives 6 to 8, 11 to 13 and 16 to 18. A tri of radius 0 takes the cells of the
  // colour under it, here the reds, while with a radius it takes a square as the bomb does.
  const std::vector<Case> cases = {
      {"bomb", 1, 0, {6, 7, 8, 11, 12, 13, 16, 17, 18}, "bomb_explode"},
      {"bomb", 0, 0, {12}, "bomb_explode"},
      {"rocket", 0, 0, {10, 11, 12, 13, 14}, "rocket_explode"},
      // Turned a quarter, the board's column is the screen's row.
      {"rocket", 0, 1, {2, 7, 12, 17, 22}, "rocket_explode"},
      {"tri", 0, 0, {0, 4, 8, 12, 16, 20, 24}, "tri_explode"},
      {"tri", 1, 0, {6, 7, 8, 11, 12, 13, 16, 17, 18}, "tri_explode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " radius " + std::to_string(c.radius) + " orientation " +
                 std::to_string(c.orientation));
    const std::string item = Item(c.type, c.radius);
    ASSERT_NE(Board5(), nullptr);
    // Written straight into the field, so the board is turned at once with no turning animation in
    // the way.
    game->board.orientation = c.orientation;
    Carry(item, 2, 2);
    EXPECT_EQ(AimedCells(), c.cells);
    // The tiles are kept by pointer before the drop, so that they can be looked for on the board
    // afterwards whatever becomes of the aimed map.
    std::set<CMatch3WorldObject*> aimed;
    for (const auto& [tile, cell] : game->aimed) {
      EXPECT_EQ(tile->GetTileState(), TILE_OVER);
      aimed.insert(tile);
    }
    EXPECT_EQ(Drop(2, 2), std::vector<std::string>{c.sound});
    EXPECT_EQ(Uses(c.type), 0);
    // The tiles go once the burst is over.
    EXPECT_EQ(OnBoard(aimed), aimed.size());
    AfterTheBurst();
    EXPECT_EQ(OnBoard(aimed), 0u);
  }
}

TEST_F(BonusTest, AShuffleSwapsTilesInPairsAndOneTileMovesNothing) {
  const std::string item = Item("color_destroy", 0);
  ASSERT_NE(Board5(), nullptr);
  // Remembers each tile's cell, since after the shuffle the same tiles are filed under other
  // cells.
  std::map<CMatch3WorldObject*, int> before;
  for (const auto& [cell, tile] : game->board.tiles) before[tile] = cell;
  Carry(item, 2, 2);
  EXPECT_EQ(AimedCells().size(), 25u);
  EXPECT_EQ(Drop(2, 2), std::vector<std::string>{"color_random"});
  EXPECT_TRUE(game->shuffling);
  // 25 is odd: 12 pairs change places, which moves 24 tiles, and the one without a partner keeps
  // its cell.
  int stayed = 0;
  for (const auto& [cell, tile] : game->board.tiles) stayed += before[tile] == cell;
  EXPECT_EQ(stayed, 1);
  EXPECT_EQ(Uses("color_destroy"), 0);

  // A single tile: nothing moves, the item is used.
  Location().items = {{"color_destroy", 1}};
  ASSERT_NE(Board5(), nullptr);
  // Twelve dots stand before the R, so the only tile lies in cell 12, right under the drop.
  Lay("............R............");
  CMatch3WorldObject* red = game->board.GetTileAt(12);
  Carry(item, 2, 2);
  (void)Drop(2, 2);
  EXPECT_EQ(game->board.GetTileAt(12), red);
  EXPECT_EQ(Uses("color_destroy"), 0);
}

// Keys, artefacts and paired tiles are not a bomb's; counter cells with hits
// left are, and take a hit each without the burst's sound.
TEST_F(BonusTest, ASquareOfSpecialTilesTakesNothingUnlessItHoldsCountersWithHits) {
  const std::string item = Item("bomb", 1);
  THidingObjectDesc pair = Match3Bench::Tile("pair");
  // This mark makes the tile one of the paired kind that a bomb has to pass over.
  pair.mutex = 1;
  m3.AddTile(pair);
  for (bool counter : {false, true}) {
    SCOPED_TRACE(counter ? "a counter cell" : "special tiles only");
    Location().items = {{"bomb", 1}};
    // The square round (2, 0): the empty cell 2, with hits left or none,
    // among special tiles.
    TWordsDesc desc =
        Desc(5, 5, Cells(std::string("11") + (counter ? "4" : "1") + std::string(22, '1')));
    // Cell 2 is a counter cell with two hits to take in the second round, and a plain cell with
    // none in the first. The layout leaves it empty both times, so the outcome depends on the cell
    // and not on a tile in it.
    desc.iterations_matrix =
        Cells(std::string("00") + (counter ? "2" : "0") + std::string(22, '0'));
    ASSERT_NE(Board5(desc), nullptr);
    Lay("RG.ORGBORGBORGBORGBORGBOR");
    for (const auto& [cell, name] :
         {std::pair{1, "key"}, {3, "key"}, {6, "compass"}, {7, "pair"}, {8, "compass"}}) {
      // The old tile has to leave both the scene and the board's map before a new one is created
      // for the same cell.
      g_WorldObjectRegistry.RemoveObjectFromScene(game->board.GetTileAt(cell), true);
      game->board.tiles.erase(cell);
      ASSERT_NE(game->board.CreateTile(cell, name), nullptr);
    }
    g_WorldObjectRegistry.Update(0.0f);
    std::set<CMatch3WorldObject*> square;
    // The square round (2, 0) is cut off at the top edge: columns 1 to 3 of rows 0 and 1, that is
    // cells 1, 2, 3, 6, 7 and 8. Cell 2 holds no tile and is left out.
    for (int cell : {1, 3, 6, 7, 8}) square.insert(game->board.GetTileAt(cell));
    Carry(item, 2, 0);
    // Holds in both rounds, because counter cells are not entered among the aimed tiles; a drop
    // must not judge by this map alone whether there is something to hit.
    EXPECT_TRUE(game->aimed.empty());
    const int hits = game->board.hits_done[2];
    EXPECT_EQ(Drop(2, 0),
              counter ? std::vector<std::string>{} : std::vector<std::string>{"give_artefact"});
    // One counter with hits left is enough for the drop to count and take the use. Without it the
    // drop is refused and the use stays.
    EXPECT_EQ(Uses("bomb"), counter ? 0 : 1);
    AfterTheBurst();
    // The difference is taken because one drop does one hit of the two, leaving the counter
    // unfinished.
    EXPECT_EQ(game->board.hits_done[2] - hits, counter ? 1 : 0);
    EXPECT_EQ(OnBoard(square), square.size());
  }
}

TEST_F(BonusTest, ARocketNeverHitsTheFirstOrLastCell) {
  const std::string item = Item("rocket", 0);
  // Both corner cells are counters with two hits and the board has no tiles. Row 0 spans cells 0
  // to 4 and row 4 spans 20 to 24, so a corner is the only thing the rocket could aim at in either
  // row.
  TWordsDesc desc = Desc(5, 5, Cells("4111111111111111111111114"));
  desc.iterations_matrix = Cells("2000000000000000000000002");
  for (int row : {0, 4}) {
    SCOPED_TRACE(row);
    Location().items = {{"rocket", 1}};
    ASSERT_NE(Board5(desc), nullptr);
    Lay(".........................");
    Carry(item, 2, row);
    EXPECT_TRUE(game->aimed_counters.empty());
  }
}

TEST_F(BonusTest, DraggingAcrossAndOffRestoresEveryLook) {
  const std::string item = Item("bomb", 1);
  ASSERT_NE(Board5(), nullptr);
  Carry(item, 1, 1);
  std::map<CMatch3WorldObject*, int> lit = game->aimed;
  // The first square covers cells 0 to 2, 5 to 7 and 10 to 12, the second 12 to 14, 17 to 19 and
  // 22 to 24. Cell 12 is in both, so it must stay lit while the others of the first square go back
  // to rest.
  Carry(item, 3, 3);
  EXPECT_NE(game->board.GetTileAt(0)->GetTileState(), TILE_OVER);
  EXPECT_EQ(game->board.GetTileAt(24)->GetTileState(), TILE_OVER);
  // Adds the second square to the first, so the check below covers the tiles lit at either stop;
  // the shared tile is already present and stays as it is.
  lit.insert(game->aimed.begin(), game->aimed.end());
  // Column and row 20 lie far outside the 5 x 5 board, so nothing may remain aimed.
  Carry(item, 20, 20);
  EXPECT_TRUE(game->aimed.empty());
  for (const auto& [tile, cell] : lit)
    EXPECT_EQ(tile->GetTileState(), game->board.GetRestState(cell)) << "cell " << cell;
  // Dropped off the board it stays.
  EXPECT_EQ(Drop(20, 20), std::vector<std::string>{"give_artefact"});
  EXPECT_EQ(Uses("bomb"), 1);
}

TEST_F(BonusTest, ADropDuringAnEarlierBurstKeepsTheItemAndTheBurstIsReleased) {
  const std::string item = Item("bomb", 0);
  ASSERT_NE(Board5(), nullptr);
  // Taken before any burst, so that the same number at the end shows that the burst's animation
  // was given back.
  const int live = m3.LiveAnimations();
  const int score = g_LevelScore;
  // One use left to take, and the item itself.
  Location().items = {{"bomb", 1, 0, 1}};
  CMatch3WorldObject* first = game->board.GetTileAt(12);
  CMatch3WorldObject* second = game->board.GetTileAt(18);
  Carry(item, 2, 2);
  (void)Drop(2, 2);
  // The second drop proves something only while the first burst is still running, so the test
  // stops here if it is not.
  ASSERT_FALSE(game->accepted_anims.empty());
  Carry(item, 3, 3);
  EXPECT_EQ(Drop(3, 3), std::vector<std::string>{"give_artefact"});
  // Uses reads the count alone. It still shows 1, since the first drop was covered by the extra
  // use and the refused one took nothing.
  EXPECT_EQ(Uses("bomb"), 1);
  AfterTheBurst();
  EXPECT_EQ(OnBoard({first}), 0u);
  EXPECT_EQ(OnBoard({second}), 1u);
  EXPECT_EQ(m3.LiveAnimations(), live);
  EXPECT_GE(g_LevelScore - score, game->board.one_counter_score);
}

// A key in the square stays and scores nothing; the eight tiles score.
TEST_F(BonusTest, OnlyTilesTakenScore) {
  const std::string item = Item("bomb", 1);
  ASSERT_NE(Board5(), nullptr);
  // Cell 13 lies inside the square round cell 12, so nine cells are aimed at but one of them holds
  // the key.
  g_WorldObjectRegistry.RemoveObjectFromScene(game->board.GetTileAt(13), true);
  game->board.tiles.erase(13);
  CMatch3WorldObject* key = game->board.CreateTile(13, "key");
  ASSERT_NE(key, nullptr);
  g_WorldObjectRegistry.Update(0.0f);
  const int score = g_LevelScore;
  Carry(item, 2, 2);
  (void)Drop(2, 2);
  AfterTheBurst();
  EXPECT_EQ(g_LevelScore - score, 8 * game->board.one_counter_score);
  EXPECT_EQ(OnBoard({key}), 1u);
}

TEST_F(BonusTest, TheStripKeepsItsScrollClampedToItsLastSlot) {
  const std::string item = Item("bomb", 0);
  // A scroll of 2 among 6 slots is kept, and 5 among 4 comes back to the last slot, 4 - 1 = 3. An
  // empty strip gives 0 and not -1.
  for (const auto& [first, total, kept] :
       {std::tuple{2, 6, 2}, std::tuple{5, 4, 3}, std::tuple{0, 0, 0}}) {
    SCOPED_TRACE(first);
    Location().items = {{"bomb", 1}};
    ASSERT_NE(Board5(), nullptr);
    strip.first_visible = first;
    strip.total = total;
    Carry(item, 2, 2);
    (void)Drop(2, 2);
    EXPECT_EQ(strip.first_visible, kept);
  }
}

TEST_F(BonusTest, TheUseLimitOfAnItemComesFromItsEntry) {
  struct Case {
    bool off;
    const char* mark;
    bool toggle;
    int uses;
  };
  // The entry's maximum of 3 counts only in the plain case. Switching the entry off or setting the
  // toggle brings it to 0, but an entry with a mark gives 10000 even with the toggle set.
  for (const Case& c :
       {Case{false, "", false, 3}, Case{true, "", false, 0}, Case{false, "spt_mark", false, 10000},
        Case{false, "", true, 0}, Case{false, "spt_mark", true, 10000}}) {
    SCOPED_TRACE(std::string(c.mark) + (c.off ? " off" : "") + (c.toggle ? " toggle" : ""));
    TWordsDesc desc = Desc();
    TBonusesSpecArray entry;
    entry.type_bonus = "rocket";
    entry.type_init = "red";
    entry.max = 3;
    entry.no_active_collect = c.off;
    entry.no_active_cell_spt = c.mark;
    desc.bonus_special_array = {entry};
    ASSERT_NE(Play(M3_GAME_CLASSIC, {}, desc), nullptr);
    // The flag is global. It is set after the loop's only ASSERT, which would return early and
    // leave it on for later tests, and it is cleared again at the end of the round.
    g_DevToggleA = c.toggle;
    THidingObjectDesc rocket = Match3Bench::Tile("rocket");
    // No case expects -1, so a call that returns true without writing the limit is noticed.
    int uses = -1;
    EXPECT_TRUE(game->GetItemUseLimit(&rocket, uses));
    EXPECT_EQ(uses, c.uses);
    THidingObjectDesc bomb = Match3Bench::Tile("bomb");
    // The description has an entry for the rocket alone; without an entry the call reports that it
    // knows no limit.
    EXPECT_FALSE(game->GetItemUseLimit(&bomb, uses));
    g_DevToggleA = false;
  }
}

// Special bonus cells: red tiles armed by an entry that pays skyrocket
// parts, three to a use; the skyrocket's icon and a brass mark are location
// sprites.
class SpecialCellTest : public BonusTest {
 protected:
  // The item's name and type differ on purpose: entries and the inventory go by "rocket", while
  // the item behind it is the skyrocket.
  SpecialCellTest() {
    m3.bench.kit.Engine().files["Fixtures/m3special.res"] =
        "Sprite part_icon { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,20,20 }\n"
        "Sprite brass_mark { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,30,30 }\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/m3special.res");
    for (const auto& [name, type] : {std::pair{"skyrocket", "rocket"}, {"firework", "bomb"}}) {
      THidingObjectDesc item = Match3Bench::Tile(name);
      item.type = type;
      item.sprite_icon = "part_icon";
      m3.AddTile(item);
    }
    g_GameParams.match3_elements_objects_inventory = {"skyrocket", "firework"};
  }
  // The game goes first, while the location's sprites still exist. The list and the resources are
  // global and would otherwise reach the next test.
  ~SpecialCellTest() override {
    game.reset();
    g_GameParams.match3_elements_objects_inventory.clear();
    g_WorldObjectRegistry.location_resources.reset();
  }

  // The chance is in percent, from 0 to 100, and the maximum of 3 is the number of parts that make
  // up one use.
  static TBonusesSpecArray Entry(const char* bonus, const char* init, float percent) {
    TBonusesSpecArray entry;
    entry.type_bonus = bonus;
    entry.type_init = init;
    entry.percent = percent;
    entry.max = 3;
    entry.special_bonus_cell_fx = "fx_test";
    return entry;
  }
  // The entries go into the description before the board is dealt, because the game reads them
  // from there.
  CMatch3* Armed(const std::vector<TBonusesSpecArray>& entries) {
    TWordsDesc desc = Desc(5, 5, std::string(25, '1'));
    desc.bonus_special_array = entries;
    return Board5(desc);
  }
  // Unlike Uses, this tells a missing entry (null) from an empty one. The pointer leads into the
  // location's list, so fetch it anew after frames that may change the list.
  const TInventoryItemState* Owned(const std::string& type) {
    for (const TInventoryItemState& item : Location().items)
      if (item.name == type) return &item;
    return nullptr;
  }
  // Waits until no part is in flight, with the same cap as for bursts, and runs one more frame
  // after the last landing.
  void Land() {
    for (int i = 0; i < 600 && !game->flying_objects.empty(); ++i) Frames(1);
    Frames(1);
  }
};

TEST_F(SpecialCellTest, TheChanceArmsTilesOfItsTypeAndTheFirstEntryGivesTheEffect) {
  for (float percent : {100.0f, 0.0f}) {
    SCOPED_TRACE(percent);
    ASSERT_NE(Armed({Entry("rocket", "red", percent)}), nullptr);
    // Chances of 100 and 0 leave nothing to luck, so repeated deals must all agree; they also show
    // that a new layout is armed afresh.
    for (int deal = 0; deal < 5; ++deal) {
      Lay(kBoard);
      for (const auto& [cell, tile] : game->board.tiles) {
        const bool red = tile->colour == 0;
        EXPECT_EQ(tile->armed, red && percent > 0.0f) << "cell " << cell;
        EXPECT_EQ(tile->special_bonus, tile->armed ? "rocket" : "");
      }
    }
  }
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "first entry off" : "first entry on");
    TBonusesSpecArray first = Entry("rocket", "red", 0.0f);
    first.special_bonus_cell_fx_delta = engVector(3.0f, 4.0f);
    first.no_active_collect = off;
    TBonusesSpecArray second = Entry("bomb", "red", 0.0f);
    second.special_bonus_cell_fx_delta = engVector(7.0f, 8.0f);
    ASSERT_NE(Armed({first, second}), nullptr);
    const CMatch3WorldObject* red = game->board.GetTileAt(0);
    const CMatch3WorldObject* green = game->board.GetTileAt(1);
    // The first entry for red decides alone: when it is off, the second does not step in and the
    // tile has no effect, which is -1. Both chances are 0, so the effect does not depend on a tile
    // being armed.
    EXPECT_EQ(red->special_effect != -1, !off);
    if (!off) {
      EXPECT_EQ(red->special_offset.x, 3.0f);
      EXPECT_EQ(red->special_offset.y, 4.0f);
    }
    EXPECT_EQ(green->special_effect, -1);
  }
}

TEST_F(SpecialCellTest, ATakenArmedTilePaysItsItemAndALandedThirdPartIsAUse) {
  // The rocket starts with one part and, in the last number, one finished use.
  Location().items = {{"rocket", 1, 0, 1}};
  ASSERT_NE(Armed({Entry("rocket", "red", 100.0f), Entry("bomb", "green", 100.0f)}), nullptr);
  Lay(kBoard);
  // A gold tile is armed by no entry and pays nothing.
  ASSERT_TRUE(game->board.RemoveTileAt(3, false));
  EXPECT_TRUE(game->flying_objects.empty());
  // A green one pays a firework part.
  ASSERT_TRUE(game->board.RemoveTileAt(1, false));
  ASSERT_EQ(game->flying_objects.size(), 1u);
  EXPECT_EQ(game->flying_objects.front()->type, "bomb");
  Land();
  ASSERT_NE(Owned("bomb"), nullptr);
  EXPECT_EQ(Owned("bomb")->count, 1);
  EXPECT_EQ(Owned("bomb")->leaving, 0);

  // Two red ones pay the skyrocket's second and third parts; the set
  // becomes a use only once both have landed.
  CMatch3WorldObject* red = game->board.GetTileAt(0);
  ASSERT_TRUE(game->board.RemoveTileAt(0, false));
  ASSERT_TRUE(game->board.RemoveTileAt(4, false));
  EXPECT_EQ(game->flying_objects.size(), 2u);
  // A single frame is too short for the parts to land, so the finished uses must still stand at 1.
  Frames(1);
  EXPECT_EQ(Owned("rocket")->leaving, 1);
  Land();
  // One part held and two landed make 3, a full set: the count returns to 0 and the uses go from 1
  // to 2.
  EXPECT_EQ(Owned("rocket")->count, 0);
  EXPECT_EQ(Owned("rocket")->leaving, 2);
  // A tile pays once, however often it is taken.
  game->board.CollectSpecialCell(red, engVector());
  EXPECT_TRUE(game->flying_objects.empty());
}

// The mini pays parts only while the entry holds fewer than a set (parts on
// their way counted) and never turns a set into a use.
TEST_F(SpecialCellTest, TheMinisPartsStopAtAFullSet) {
  struct Case {
    int type;
    size_t flights;
    int count, leaving;
  };
  // Both start with one part and lose three armed tiles. The main board pays all three: 1 + 3 = 4
  // is one use and one part left over. The mini stops after two, as 1 + 2 already fills the set,
  // and keeps the 3 as parts.
  for (const Case& c : {Case{GAME_MATCH3, 3u, 1, 1}, Case{GAME_MATCH3_MINI, 2u, 3, 0}}) {
    SCOPED_TRACE(c.type);
    // Set before the board is dealt, since the type is read when the game is made.
    record.game_type = c.type;
    Location().items = {{"rocket", 1}};
    ASSERT_NE(Armed({Entry("rocket", "red", 100.0f)}), nullptr);
    for (int cell : {0, 4, 8}) ASSERT_TRUE(game->board.RemoveTileAt(cell, false)) << cell;
    EXPECT_EQ(game->flying_objects.size(), c.flights);
    Land();
    ASSERT_NE(Owned("rocket"), nullptr);
    EXPECT_EQ(Owned("rocket")->count, c.count);
    EXPECT_EQ(Owned("rocket")->leaving, c.leaving);
  }
}

TEST_F(SpecialCellTest, TheOverlayMarksThePlaceOfAnItemWithUnlimitedUses) {
  TBonusesSpecArray keg = Entry("destroyer", "plum", 0.0f);
  keg.no_active_cell_spt = "brass_mark";
  keg.no_active_cell_index = 4;
  strip.slot_pos[4] = engVector(600.0f, 700.0f);
  ASSERT_NE(Armed({Entry("rocket", "red", 0.0f), keg}), nullptr);
  // Drops what the dealing frames drew, so that only the overlay's own drawing is counted.
  m3.bench.kit.ClearDrawLog();
  game->RenderOverlay();
  std::vector<TDrawn> marks;
  // The icon and the mark are cut from the same texture, so the width tells them apart: 20 for the
  // icon, 30 for the mark.
  for (const TDrawn& d : m3.bench.kit.DrawLog())
    if (d.what == "spt_64x32" && d.width == 30.0f) marks.push_back(d);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].x, 600.0f);
  EXPECT_EQ(marks[0].y, 700.0f);
}
