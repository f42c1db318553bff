// The mini-window board is the one board engine with the mini policy: the
// maker table's type 51 makes it, its three game slots differ, and each
// difference of the policy shows against the main board in scripted frames.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "InputFixture.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "engine/ViewTransform.h"
#include "gui/Button.h"
#include "match3/Match3Mini.h"

namespace {

// Swapping the first two cells makes "GRRR" in the top row.
constexpr const char* kClassic = "RGRRBOBGGBOBOGBO";
// The same colours with the third row empty: the two rows above it fall.
constexpr const char* kGap = "RGBOGBOR....OBGR";
// Reds on the diagonals of a 5 x 5 board.
constexpr const char* kFive = "RGBORGBORGBORGBORGBORGBOR";
constexpr int kCtrlKey = 17;

const char* NameOf(int type) { return type == GAME_MATCH3_MINI ? "mini" : "main"; }

}  // namespace

class MiniBoardTest : public InputFixture {
 protected:
  MiniBoardTest() {
    for (const char* sound :
         {"bomb_explode", "rocket_explode", "tri_explode", "color_random", "give_artefact"})
      m3.bench.kit.AddManagerSound(sound);
  }
  ~MiniBoardTest() override { g_CheatsOn = false; }

  // The board the maker table makes for the type; an earlier board goes
  // before the layer it showed on.
  CMatch3* StartOfType(int type) {
    game.reset();
    LoadHud();
    record.game_type = type;
    return Start({});
  }
  // The board of the type played in the match-3 game type, bounce over and
  // its first tiles arrived (the mini's speed factor back to 1).
  CMatch3* PlayOf(int type, int m3type, std::vector<std::string> params = {},
                  const TWordsDesc& desc = Desc()) {
    record.game_type = type;
    if (!Play(m3type, std::move(params), desc)) return nullptr;
    Settled();
    return game.get();
  }
  void Settled() {
    for (int i = 0; i < 600 && game->board.fall_speed != 1.0f; ++i) Frames(1);
  }
  // As PlayOf over a layer 2 of "right_menu" and, when asked, the
  // "inventory" control and the "toolbar_panel" holding one.
  CMatch3* PlayOverHud(int type, bool layerInventory, bool toolbar, const TWordsDesc& desc) {
    game.reset();
    std::string controls = m3.bench.RightMenu(GameBench::Button("ButtonHint"));
    if (layerInventory) controls += GameBench::Dialog("inventory", nullptr);
    if (toolbar) {
      m3.bench.AddControlFile("Gui/mini_toolbar.xml", GameBench::Dialog("inventory", nullptr));
      controls += GameBench::Dialog("toolbar_panel", nullptr, "Gui/mini_toolbar.xml");
    }
    EXPECT_TRUE(m3.bench.LoadHud(controls));
    Location().location_extra = -1;
    record.game_type = type;
    if (!Start({"no_spawn:1", "game_type:0"}, desc)) return nullptr;
    PopIn();
    Settled();
    Lay(kFive);
    return game.get();
  }

  // An item of the type and radius, named by both; uses of it in the
  // inventory.
  std::string Item(const std::string& type, int radius, int uses) {
    const std::string name = type + std::to_string(radius);
    THidingObjectDesc item = Match3Bench::Tile(name);
    item.type = type;
    item.radius_effect = radius;
    m3.AddTile(item);
    Location().items = {{type, uses}};
    return name;
  }
  void Carry(const std::string& name, int col, int row) {
    strip.hold = kStripHolding;
    strip.dragged = name;
    Frames(1, Over(col, row, true));
  }
  void Drop(int col, int row) {
    strip.hold = 0;
    Frames(1, Over(col, row));
  }
  int Uses(const std::string& type) {
    for (const TInventoryItemState& item : Location().items)
      if (item.name == type) return item.count;
    return 0;
  }
  CButton* HintButton() {
    CBaseGui* menu = Control("right_menu");
    return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
  }
  // Whether the board's falls are under way, in either board's bookkeeping.
  bool Falling() const {
    return game->board.fall_phase != 0 || game->board.action_state == 3 ||
           game->board.action_state == 4;
  }
};

TEST_F(MiniBoardTest, TypeFiftyOneIsTheBoardWithTheMiniPolicy) {
  CMatch3* board = StartOfType(GAME_MATCH3_MINI);
  ASSERT_NE(board, nullptr);
  EXPECT_NE(dynamic_cast<CMatch3Mini*>(board), nullptr);
  EXPECT_TRUE(board->IsMatch3Game());
  EXPECT_TRUE(board->board.policy.effect_ignores_switch_off);
  EXPECT_TRUE(board->board.policy.arm_blocked_cells);
  PopIn();
  EXPECT_FALSE(board->board.tiles.empty());
}

TEST_F(MiniBoardTest, ThePopInStartsAfterItsDelayAtScaleZero) {
  struct Case {
    int type;
    int waitFrames;  // frames of 1/60 s drawn at scale 0
  };
  for (const Case& c : {Case{GAME_MATCH3, 0}, Case{GAME_MATCH3_MINI, 36}}) {
    SCOPED_TRACE(c.type);
    CMatch3* board = StartOfType(c.type);
    ASSERT_NE(board, nullptr);
    int waited = 0;
    for (; waited < 100 && board->board_scale == 1000.0f; ++waited) {
      Frames(1);
      if (board->board_scale == 1000.0f) {
        EXPECT_EQ(board->board.scale, 0.0f) << waited;
      }
    }
    // Within a frame of the delay (the waited time sums frames of 1/60 s).
    EXPECT_NEAR(waited, c.waitFrames + 1, 1);
    EXPECT_TRUE(board->pop_in);
    EXPECT_GT(board->board.scale, 0.0f);
    PopIn();
    EXPECT_FALSE(board->pop_in);
    EXPECT_EQ(board->board.scale, 1.0f);
  }
}

TEST_F(MiniBoardTest, TheMiniTakesNoRightButtonAndDoesNotSnapTheScroll) {
  struct Case {
    int type;
    bool handled, snapped;
  };
  constexpr int kRightButton = 2;
  for (const Case& c : {Case{GAME_MATCH3, true, true}, Case{GAME_MATCH3_MINI, false, false}}) {
    SCOPED_TRACE(c.type);
    CMatch3* board = StartOfType(c.type);
    ASSERT_NE(board, nullptr);
    m3.bench.kit.Engine().input.held = {kRightButton};
    EXPECT_EQ(board->HandleMouseButtons(), c.handled);
    m3.bench.kit.Engine().input.held.clear();
    // A view scrolled by part of a cell.
    g_ViewTransform.offsetX = 0.5f * static_cast<float>(board->board.cell_width);
    engVector correction;
    EXPECT_EQ(board->GetScrollSnap(&correction), c.snapped);
    g_ViewTransform.offsetX = 0.0f;
  }
}

// The main board keeps its action state at 0 while its fall phase runs; the
// mini's action states 3 and 4 carry the falls, so it is not running and
// its goal waits until they end. Z slows the falls of both in developer mode.
TEST_F(MiniBoardTest, TheMiniFallsInItsActionStatesAndMeetsItsGoalAfterThem) {
  g_CheatsOn = true;
  TFrameInput slow;
  slow.held = {'Z'};
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(
        PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1", "game_accept:scores", "game_accept_param:0"}),
        nullptr);
    Lay(kGap);
    CMatch3WorldObject* top = At(0, 0);
    CMatch3WorldObject* second = At(0, 1);
    int fallingFrames = 0;
    for (int i = 0; i < 600 && (i == 0 || Falling()); ++i) {
      Frames(1, slow);
      if (!Falling()) continue;
      ++fallingFrames;
      if (mini) {
        EXPECT_EQ(game->board.fall_phase, 0);
        EXPECT_FALSE(game->IsRunning());
        EXPECT_FALSE(game->board.goal_reached);
      } else {
        EXPECT_EQ(game->board.action_state, 0);
        EXPECT_TRUE(game->IsRunning());
      }
    }
    EXPECT_GT(fallingFrames, 5);
    EXPECT_EQ(At(0, 1), top);
    EXPECT_EQ(At(0, 2), second);
    Frames(1);
    EXPECT_EQ(game->board.action_state, 0);
    EXPECT_TRUE(game->IsRunning());
    EXPECT_TRUE(game->board.goal_reached);
  }
}

TEST_F(MiniBoardTest, ZSlowsTheMinisFallsOutsideDeveloperMode) {
  struct Case {
    int type;
    bool zHeld;
    bool slowed;
  };
  constexpr int kZ = 'Z';
  g_CheatsOn = false;
  for (const Case& c : {Case{GAME_MATCH3, true, false}, Case{GAME_MATCH3_MINI, false, false},
                        Case{GAME_MATCH3_MINI, true, true}}) {
    SCOPED_TRACE(std::string(NameOf(c.type)) + (c.zHeld ? " with Z" : ""));
    ASSERT_NE(PlayOf(c.type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    Lay(kGap);
    CMatch3WorldObject* top = At(0, 0);
    TFrameInput input;
    if (c.zHeld) input.held = {kZ};
    // The first step of the fall.
    float step = 0.0f;
    for (int i = 0; i < 5 && step == 0.0f; ++i) {
      const float y = top->position.y;
      Frames(1, input);
      step = top->position.y - y;
    }
    if (c.slowed) {
      EXPECT_GT(step, 0.0f);
      EXPECT_LT(step, 0.5f);
    } else {
      EXPECT_GT(step, 1.0f);
    }
  }
}

// The first falls of a mini board end at once; the factor returns to 1 at
// the first pass with nothing left to fall. Its tiles glide in at normal
// speed.
TEST_F(MiniBoardTest, TheMinisTileSpeedFactorStartsAtAThousand) {
  struct Case {
    int type;
    float factor;
    bool snap;
  };
  for (const Case& c : {Case{GAME_MATCH3, 1.0f, true}, Case{GAME_MATCH3_MINI, 1000.0f, false}}) {
    SCOPED_TRACE(NameOf(c.type));
    CMatch3* board = StartOfType(c.type);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->board.fall_speed, c.factor);
    EXPECT_EQ(board->board.snap_tiles, c.snap);
    PopIn();
    // Back to 1 once the first tiles have arrived and nothing falls.
    Settled();
    EXPECT_EQ(board->board.fall_speed, 1.0f);
    EXPECT_FALSE(board->board.tiles_gliding);
  }
}

TEST_F(MiniBoardTest, APressOnTheSelectedTileKeepsItInTheMini) {
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    Lay(kClassic);
    CMatch3WorldObject* first = At(0, 0);
    Click(0, 0);
    ASSERT_EQ(game->board.selected_tile, first);
    Frames(2, Over(0, 0, true));
    EXPECT_EQ(game->board.action_state, mini ? 0 : 5);
    EXPECT_EQ(game->board.selected_tile, mini ? first : nullptr);
    Frames(2, Over(0, 0));
    // A press on the neighbour now swaps in the mini and selects in the main.
    Frames(2, Over(1, 0, true));
    EXPECT_EQ(game->board.action_state, mini ? 1 : 0);
  }
}

// Both boards look their swap tiles up in the registry every frame.
TEST_F(MiniBoardTest, ATileRetiredDuringASwapEndsTheSwap) {
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    Lay(kClassic);
    CMatch3WorldObject* green = At(1, 0);
    Click(0, 0);
    Frames(1, Over(1, 0));
    Frames(2, Over(1, 0, true));
    ASSERT_EQ(game->board.action_state, 1);
    // The board lets go of its cell; the swap still holds the tile.
    for (auto& [cell, tile] : game->board.tiles)
      if (tile == green) tile = nullptr;
    g_WorldObjectRegistry.RemoveObjectFromScene(green, true);
    g_WorldObjectRegistry.Update(0.0f);
    Frames(1, Over(1, 0, true));
    EXPECT_EQ(game->board.action_state, 0);
    EXPECT_EQ(game->swap_a, nullptr);
    EXPECT_EQ(game->swap_b, nullptr);
  }
}

TEST_F(MiniBoardTest, ClearCellsCasualIsMetOnceTheCountersAreSpent) {
  TWordsDesc desc = Desc(4, 4, Cells("4111111111111111"));
  desc.iterations_matrix = Cells("1000000000000000");
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1", "game_accept:clear_cells_casual"}, desc),
              nullptr);
    Lay(kClassic);
    Frames(2);
    EXPECT_FALSE(game->board.goal_reached);
    game->board.hits_done[0] = game->board.hits_needed[0];
    Frames(2);
    EXPECT_TRUE(game->board.goal_reached);
    EXPECT_TRUE(game->IsCompleted());
  }
}

// The mini's bomb takes its aimed tiles in the frame of the drop, scores
// only the tiles it took, leaves counter cells alone and takes one item; the
// last item takes its slot with it.
TEST_F(MiniBoardTest, AMiniBombRemovesAtOnceScoresTakenTilesAndUsesOneItem) {
  const std::string item = Item("bomb", 1, 2);
  TWordsDesc desc = Desc(5, 5, Cells("1141111111111111111111111"));
  desc.iterations_matrix = Cells("0020000000000000000000000");
  ASSERT_NE(PlayOf(GAME_MATCH3_MINI, M3_GAME_CLASSIC, {"no_spawn:1"}, desc), nullptr);
  Lay("RG.ORGBORGBORGBORGBORGBOR");
  // A key among the square's tiles stays and pays nothing.
  g_WorldObjectRegistry.RemoveObjectFromScene(game->board.GetTileAt(7), true);
  game->board.tiles.erase(7);
  ASSERT_NE(game->board.CreateTile(7, "key"), nullptr);
  g_WorldObjectRegistry.Update(0.0f);
  CMatch3WorldObject* key = game->board.GetTileAt(7);
  const int score = g_LevelScore;
  const int hits = game->board.hits_done[2];
  const int rebuilds = strip.rebuilds;

  Carry(item, 2, 1);
  EXPECT_TRUE(game->aimed_counters.empty());
  EXPECT_EQ(game->aimed.size(), 8u);
  Drop(2, 1);
  for (int cell : {1, 3, 6, 8, 11, 12, 13}) EXPECT_EQ(game->board.GetTileAt(cell), nullptr) << cell;
  EXPECT_EQ(game->board.GetTileAt(7), key);
  EXPECT_EQ(g_LevelScore - score, 7 * game->board.one_counter_score);
  EXPECT_EQ(game->board.hits_done[2], hits);
  EXPECT_TRUE(game->accepted_anims.empty());
  EXPECT_EQ(Uses("bomb"), 1);
  EXPECT_TRUE(strip.removed_slots.empty());
  EXPECT_GT(strip.rebuilds, rebuilds);

  for (int i = 0; i < 600 && Falling(); ++i) Frames(1);
  Carry(item, 2, 3);
  Drop(2, 3);
  EXPECT_EQ(Uses("bomb"), 0);
  EXPECT_EQ(strip.removed_slots, std::vector<std::string>{item});
}

// The mini finds its strip in the toolbar panel unless the level shows it
// in layer 2; without either a carried item does nothing.
TEST_F(MiniBoardTest, TheMinisStripStandsInTheToolbarPanelUnlessInTheLayer) {
  struct Case {
    const char* name;
    bool inLayer, layerInventory, toolbar;
    bool works;
  };
  const std::vector<Case> cases = {
      {"in the layer", true, true, false, true},
      {"in the toolbar panel", false, false, true, true},
      {"no toolbar panel", false, true, false, false},
      {"toolbar panel without the level's", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = Item("bomb", 0, 1);
    strip.in_layer = c.inLayer;
    ASSERT_NE(PlayOverHud(GAME_MATCH3_MINI, c.layerInventory, c.toolbar,
                          Desc(5, 5, std::string(25, '1'))),
              nullptr);
    CMatch3WorldObject* red = game->board.GetTileAt(12);
    Carry(item, 2, 2);
    EXPECT_EQ(game->aimed.size(), c.works ? 1u : 0u);
    Drop(2, 2);
    EXPECT_EQ(game->board.GetTileAt(12) == red, !c.works);
    EXPECT_EQ(Uses("bomb"), c.works ? 0 : 1);
    strip.hold = 0;
  }
  strip.in_layer = true;
}

TEST_F(MiniBoardTest, TheMiniHasNoBackEffectsAndNoCtrlPeek) {
  TWordsDesc desc = Desc();
  desc.back_fx = desc.back_fx_up = "fx_test";
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}, desc), nullptr);
    Frames(60);
    EXPECT_EQ(m3.bench.LiveEmitters("fx_test"), mini ? 0 : 2);
    CMatch3WorldObject* tile = At(1, 1);
    ASSERT_NE(tile, nullptr);
    TFrameInput ctrl = Over(3, 3);
    ctrl.held = {kCtrlKey};
    Frames(30, ctrl);
    if (mini) {
      EXPECT_EQ(tile->draw_alpha, 255.0f);
    } else {
      EXPECT_LT(tile->draw_alpha, 255.0f);
    }
  }
}

// The mini holds "ButtonHint" disabled through its frames and gives it back
// at the end of a won frame; the main board leaves it alone.
TEST_F(MiniBoardTest, TheMiniDisablesTheHintButtonUntilAWonFrame) {
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC,
                     {"no_spawn:1", "game_accept:scores", "game_accept_param:1000000"}),
              nullptr);
    Lay(kClassic);
    CButton* hint = HintButton();
    ASSERT_NE(hint, nullptr);
    hint->SetButtonState(BS_NORMAL);
    Frames(2);
    EXPECT_FALSE(game->board.goal_reached);
    EXPECT_EQ(hint->GetButtonState(), mini ? BS_DISABLED : BS_NORMAL);
    game->board.goal_amount = 0;
    Frames(1);
    EXPECT_TRUE(game->board.goal_reached);
    EXPECT_EQ(hint->GetButtonState(), BS_NORMAL);
  }
}

TEST_F(MiniBoardTest, TilesLeaveTheMiniForTheNearestCorner) {
  struct Case {
    engVector at;
    engVector corner;
  };
  const engVector centre(500.0f, 400.0f);
  for (const Case& c :
       {Case{{100.0f, 100.0f}, {-30.0f, -30.0f}}, Case{{900.0f, 100.0f}, {1030.0f, -30.0f}},
        Case{{100.0f, 700.0f}, {-30.0f, 800.0f}}, Case{{900.0f, 700.0f}, {1030.0f, 800.0f}}})
    EXPECT_EQ(CMatch3::LeavingCorner(c.at, centre), c.corner);

  // A step of the leaving tiles: the main board's all go down, the mini's
  // top-left tile goes up and left.
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    Lay(kClassic);
    CMatch3WorldObject* corner = At(0, 0);
    const engVector before = corner->position;
    (void)game->FlyTilesOut(game->board.tiles, 0.0f);
    const engVector step = corner->position - before;
    if (mini) {
      EXPECT_LT(step.x, 0.0f);
      EXPECT_LT(step.y, 0.0f);
    } else {
      EXPECT_GT(step.y, 0.0f);
    }
  }
}

TEST_F(MiniBoardTest, TheMinisCounterFillGrowsFromTheLeft) {
  struct Case {
    bool fromLeft;
    float pct;
    TCounterFillCut cut;
  };
  for (const Case& c : {Case{false, 25.0f, {4.0f, 23.0f, 40.0f, 5.0f, 15.0f}},
                        Case{true, 25.0f, {4.0f, 8.0f, 10.0f, 20.0f, 0.0f}},
                        Case{true, 100.0f, {4.0f, 8.0f, 40.0f, 20.0f, 0.0f}},
                        Case{true, 0.0f, {4.0f, 8.0f, 0.0f, 20.0f, 0.0f}}}) {
    SCOPED_TRACE(std::to_string(c.pct) + (c.fromLeft ? " from the left" : " from the bottom"));
    const TCounterFillCut cut =
        CMatch3::CutCounterFill(4.0f, 8.0f, 40.0f, 20.0f, c.pct, c.fromLeft);
    EXPECT_EQ(cut.x, c.cut.x);
    EXPECT_EQ(cut.y, c.cut.y);
    EXPECT_EQ(cut.w, c.cut.w);
    EXPECT_EQ(cut.h, c.cut.h);
    EXPECT_EQ(cut.drop, c.cut.drop);
  }
  EXPECT_FALSE(TMatch3Policy::Main().fill_from_left);
  EXPECT_TRUE(TMatch3Policy::Mini().fill_from_left);
}

TEST_F(MiniBoardTest, TheMinisGoalKindsAnswerToTheSameNineNames) {
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(kMatch3GoalNames[k]);
    EXPECT_EQ(CMatch3Mini::FindGoalKind(kMatch3GoalNames[k]), k);
    EXPECT_EQ(CMatch3Mini::FindGoalKind(kMatch3GoalNames[k]),
              TMatch3Board::FindGoalKind(kMatch3GoalNames[k]));
  }
  for (const char* name : {"", "Scores", "clear_cells_casual ", "gems"})
    EXPECT_EQ(CMatch3Mini::FindGoalKind(name), -1) << name;
}

// The state text is made in memory: no file is left in the working folder,
// and the text reads back.
TEST_F(MiniBoardTest, TheMinisStateTextIsWrittenToMemory) {
  ASSERT_NE(PlayOf(GAME_MATCH3_MINI, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
  Lay(kClassic);
  const std::string text = game->SaveState();
  ASSERT_FALSE(text.empty());
  EXPECT_FALSE(std::filesystem::exists("temp"));
  EXPECT_TRUE(game->LoadState(text.c_str()));
  EXPECT_EQ(game->board.saved.objects_matrix.size(), 16u);
}

// The mini reads an item's use limit from the first entry of its type alone:
// neither the switch, the mark nor the developer's toggle changes it.
TEST_F(MiniBoardTest, TheMinisUseLimitIsItsEntrysMaxAlone) {
  struct Case {
    bool off;
    const char* mark;
    bool toggle;
  };
  for (const Case& c : {Case{false, "", false}, Case{true, "", false},
                        Case{false, "spt_mark", false}, Case{false, "", true}}) {
    SCOPED_TRACE(std::string(c.mark) + (c.off ? " off" : "") + (c.toggle ? " toggle" : ""));
    TWordsDesc desc = Desc();
    TBonusesSpecArray entry;
    entry.type_bonus = "rocket";
    entry.type_init = "red";
    entry.max = 3;
    entry.no_active_collect = c.off;
    entry.no_active_cell_spt = c.mark;
    desc.bonus_special_array = {entry};
    ASSERT_NE(PlayOf(GAME_MATCH3_MINI, M3_GAME_CLASSIC, {}, desc), nullptr);
    g_DevToggleA = c.toggle;
    THidingObjectDesc rocket = Match3Bench::Tile("rocket");
    int uses = -1;
    EXPECT_TRUE(game->GetItemUseLimit(&rocket, uses));
    EXPECT_EQ(uses, 3);
    g_DevToggleA = false;
  }
}

// The mini's items reach tiles alone: a rocket needs a tile under the
// pointer, a prism on a wall tile of a colour found nowhere else takes
// nothing; the cursor stays drawn while an item is carried.
TEST_F(MiniBoardTest, TheMinisAimsReachTilesAloneAndKeepTheCursor) {
  struct Case {
    const char* type;
    int type51Aims, type14Aims;
  };
  // The centre cell is a wall holding the only plum; the cell left of it is
  // empty.
  TWordsDesc desc = Desc(5, 5, Cells(std::string(12, '1') + "5" + std::string(12, '1')));
  desc.iterations_matrix = Cells(std::string(12, '0') + "2" + std::string(12, '0'));
  for (const Case& c : {Case{"rocket", 0, 4}, Case{"tri", 0, 1}}) {
    for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
      SCOPED_TRACE(std::string(c.type) + " " + NameOf(type));
      const bool mini = type == GAME_MATCH3_MINI;
      const std::string item = Item(c.type, 0, 1);
      ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}, desc), nullptr);
      Lay("RGBORGBORGB.PGBORGBORGBOR");
      g_ShowCursor = true;
      // The rocket over the empty cell, the prism over the plum.
      const int col = std::string(c.type) == "rocket" ? 1 : 2;
      Carry(item, col, 2);
      EXPECT_EQ(game->aimed.size(), static_cast<size_t>(mini ? c.type51Aims : c.type14Aims));
      EXPECT_EQ(g_ShowCursor, mini);
      Drop(col, 2);
      g_ShowCursor = true;
    }
  }
}

// A play-mode change of the mini is silent and keeps the no-moves flag; its
// mode tutorial shows with the profile's hints off.
TEST_F(MiniBoardTest, TheMinisModeChangeIsQuietAndItsTutorialIgnoresTheHintsSwitch) {
  TProgress& progress = m3.bench.Profile().progress;
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    progress.hints_enabled = 0;
    progress.shown_tutorials.clear();
    ASSERT_NE(PlayOf(type, M3_GAME_GROUP), nullptr);
    Frames(150);
    EXPECT_EQ(progress.shown_tutorials.empty(), !mini);

    game->board.no_moves = true;
    const size_t before = m3.bench.kit.ManagerPlays().size();
    game->ChangeGameType(nullptr);
    const std::vector<std::string> plays = m3.bench.kit.ManagerPlays();
    const bool announced = std::find(plays.begin() + static_cast<std::ptrdiff_t>(before),
                                     plays.end(), "change_game_type") != plays.end();
    EXPECT_EQ(announced, !mini);
    EXPECT_EQ(game->board.no_moves, mini);
  }
  progress.hints_enabled = 1;
}

// --- Rows of the difference table in input, falls, counters and drawing ---

// The main board offers no tile in a source cell of the fall map or under
// the opaque part of its border; the mini picks the tile under the pointer.
TEST_F(MiniBoardTest, TheMiniPicksTilesInTheFallMapAndUnderTheBorder) {
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    Lay(kClassic);
    game->board.fall_map = {{0, 4}};
    Frames(1, Over(0, 0));
    EXPECT_EQ(game->board.hover_tile == At(0, 0), mini);
    // An opaque 200 x 100 frame over the whole board.
    game->border_sprite = m3.bench.Sprite("spt_200x100");
    ASSERT_NE(game->border_sprite, nullptr);
    game->board.desc.border_local_position = engVector(50.0f, 50.0f);
    Frames(1, Over(1, 1));
    EXPECT_EQ(game->board.hover_tile == At(1, 1), mini);
    game->border_sprite = nullptr;
  }
}

// The main board's selected tile does not step into a cell of the fall map;
// the mini's does.
TEST_F(MiniBoardTest, TheMinisSelectedTileStepsIntoACellOfTheFallMap) {
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    // The second column is empty: nothing falls into it.
    Lay("R.RRB.BGG.OBO.BO");
    CMatch3WorldObject* gold = At(0, 3);
    Click(0, 3);
    ASSERT_EQ(game->board.selected_tile, gold);
    Frames(1, Over(1, 3));
    Frames(1, Over(1, 3, true));
    game->board.fall_map = {{13, 14}};
    Frames(1, Over(1, 3, true));
    EXPECT_EQ(At(1, 3) == gold, mini);
    EXPECT_EQ(At(0, 3) == gold, !mini);
  }
}

// The main board drags only a full line without blocked cells; the mini
// drags any line.
TEST_F(MiniBoardTest, TheMiniDragsALineWithAGapOrABlockedCell) {
  TWordsDesc desc = Desc(4, 4, Cells("1111111211111111"));
  desc.iterations_matrix = Cells("0000000200000000");
  struct Case {
    const char* what;
    int row;
  };
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    for (const Case& c : {Case{"a gap", 0}, Case{"a blocked cell", 1}}) {
      SCOPED_TRACE(std::string(NameOf(type)) + ", " + c.what);
      const bool mini = type == GAME_MATCH3_MINI;
      ASSERT_NE(PlayOf(type, M3_GAME_STRETCH, {"no_spawn:1"}, desc), nullptr);
      Lay("R.RRBOBGGBOBOGBO");
      ASSERT_EQ(game->board.GetCellKind(7), CELL_BLOCKED);
      const float y = 105.0f + 10.0f * static_cast<float>(c.row);
      Frames(1, Pointer(125.0f, y));
      Frames(1, Pointer(125.0f, y, true));
      Frames(1, Pointer(137.0f, y, true));
      EXPECT_EQ(game->board.stretch_state, mini ? 1 : 0);
    }
  }
}

// A tile may fall into an empty wall cell with hits left on the main board;
// the mini refuses it.
TEST_F(MiniBoardTest, TheMinisTilesNeverFallIntoABlockCell) {
  TWordsDesc desc = Desc(4, 4, Cells("1111151111111111"));
  desc.iterations_matrix = Cells("0000010000000000");
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}, desc), nullptr);
    Lay("RGBOB.BGGBOBOGBO");
    ASSERT_EQ(game->board.GetCellKind(5), CELL_WALL);
    EXPECT_EQ(game->board.BuildFallMap(), !mini);
    using FallMap = std::map<int, int>;
    EXPECT_EQ(game->board.fall_map, (mini ? FallMap() : FallMap{{1, 5}}));
  }
}

// Both boards release their counter displays' animations when a new board
// binds them again, and when asked to.
TEST_F(MiniBoardTest, TheMiniReleasesItsCounterDisplaysAnimations) {
  TWordsDesc desc = Desc();
  TCellCounterGui display;
  display.counter_type = "red";
  desc.find_counters_interface_pos = {display};
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1", "finds:red#4"}, desc), nullptr);
    ASSERT_NE(game->board.desc.find_counters_interface_pos[0].anim_id, -1);
    const int live = m3.LiveAnimations();
    game->PrepareNewBoard();
    ASSERT_NE(game->board.desc.find_counters_interface_pos[0].anim_id, -1);
    EXPECT_EQ(m3.LiveAnimations(), live);
    game->ReleaseCounterAnimations();
    EXPECT_EQ(m3.LiveAnimations(), live - 1);
  }
}

// While a stretch line moves the main board's renderer switches the tiles'
// special-effect draw flag (off for a tile drawn across the edge, on for
// one inside); the mini's never does.
TEST_F(MiniBoardTest, TheMiniNeverSwitchesTheSpecialEffectDrawFlag) {
  struct Case {
    const char* what;
    int col;
    float dx;
    bool before, mainAfter;
  };
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    for (const Case& c : {Case{"inside the board", 1, 3.0f, false, true},
                          Case{"across the left edge", 0, -3.0f, true, false}}) {
      SCOPED_TRACE(std::string(NameOf(type)) + ", " + c.what);
      const bool mini = type == GAME_MATCH3_MINI;
      ASSERT_NE(PlayOf(type, M3_GAME_STRETCH, {"no_spawn:1"}), nullptr);
      Lay(kClassic);
      game->board.stretch_state = 3;
      CMatch3WorldObject* tile = At(c.col, 1);
      const engVector at = tile->position;
      tile->SetPosition(at.x + c.dx, at.y);
      tile->draw_special = c.before;
      game->RenderBoard();
      EXPECT_EQ(tile->draw_special, mini ? c.before : c.mainAfter);
      game->board.stretch_state = 0;
    }
  }
}

// --- End of the difference-table rows ---

// The mini's removals leave the hint as it is, and its runs pass through
// cells of the fall map.
TEST_F(MiniBoardTest, TheMinisRemovalsKeepTheHintAndItsRunsPassThroughFalls) {
  for (int type : {GAME_MATCH3, GAME_MATCH3_MINI}) {
    SCOPED_TRACE(NameOf(type));
    const bool mini = type == GAME_MATCH3_MINI;
    ASSERT_NE(PlayOf(type, M3_GAME_CLASSIC, {"no_spawn:1"}), nullptr);
    // Three reds in the second row.
    Lay("GBOGRRRBOGBOBOGB");
    const TMatch3Move hint{0, 1, 3, 3};
    game->board.hint_move = hint;
    ASSERT_TRUE(game->board.RemoveTileAt(0, false));
    EXPECT_EQ(game->board.hint_move == hint, mini);

    game->board.fall_map = {{5, 9}};
    EXPECT_EQ(game->board.FindMatches(), mini);
    game->board.fall_map.clear();
    EXPECT_TRUE(game->board.FindMatches());
  }
}

// The real strip names a slot by its item's type, as the inventory list
// does, and the item's description has a name of its own: the carried
// prism is still found, takes every tile of its colour and its one use.
TEST_F(MiniBoardTest, ASlotNamedByTheItemsTypeFindsItsBonus) {
  THidingObjectDesc prism = Match3Bench::Tile("glass_prism");
  prism.type = "tri";
  m3.AddTile(prism);
  Location().items = {{"tri", 1}};
  ASSERT_NE(
      PlayOf(GAME_MATCH3_MINI, M3_GAME_CLASSIC, {"no_spawn:1"}, Desc(5, 5, std::string(25, '1'))),
      nullptr);
  Lay(kFive);
  const std::set<int> reds = {0, 4, 8, 12, 16, 20, 24};

  Carry("tri", 0, 0);
  EXPECT_EQ(game->aimed.size(), reds.size());
  Drop(0, 0);
  for (int cell = 0; cell < 25; ++cell)
    EXPECT_EQ(game->board.GetTileAt(cell) == nullptr, reds.contains(cell)) << cell;
  EXPECT_EQ(Uses("tri"), 0);
  EXPECT_EQ(strip.removed_slots, std::vector<std::string>{"tri"});
}
