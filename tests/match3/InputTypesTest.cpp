// Moves of the other game types in scripted frames: the group click, the
// spend chain, the stretch drag and the gun, with the profile's minimum run.
#include "InputFixture.h"

namespace {

// Four reds along the top row; no other same-coloured neighbours.
constexpr const char* kReds = "RRRRGBGBBGBGGBGB";
// Shifting the second row one cell right stacks three reds in the first
// column; two cells right makes no run.
constexpr const char* kStretch = "RGBOGBORROGBOBRG";

}  // namespace

class InputTypesTest : public InputFixture {
 protected:
  // Press over the first cell, held over each cell in turn, then release.
  void DrawChain(const std::vector<std::pair<int, int>>& cells, bool release = true) {
    Frames(1, Over(cells[0].first, cells[0].second));
    for (const auto& [col, row] : cells) Frames(1, Over(col, row, true));
    if (release) Frames(3, Over(cells.back().first, cells.back().second));
  }
};

TEST_F(InputTypesTest, AGroupGoesOnlyFromTheMinimumRunAndCountsTheReleaseAndTheRemoval) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    ASSERT_NE(Play(M3_GAME_GROUP, {"no_spawn:1"}), nullptr);
    Lay(kReds);
    CMatch3WorldObject* red = At(2, 0);
    Frames(2, Over(2, 0));
    EXPECT_EQ(game->group_selection.size(), 4u);
    EXPECT_EQ(At(0, 0)->GetTileState() == TILE_OVER, mode == 0);
    Click(2, 0);
    // Mode 2 asks for five: four stay and the release costs one click.
    EXPECT_EQ(At(2, 0) == red, mode == 2);
    EXPECT_EQ(Clicks(), mode == 0 ? 2 : 1);
  }
  SetMode(0);
}

// Two reds under a pointer that stays, and a third falling in beside them:
// the group lights up with it and the click takes all three.
TEST_F(InputTypesTest, AGroupTakesATileThatFallsInBesideAStillPointer) {
  ASSERT_NE(Play(M3_GAME_GROUP, {"no_spawn:1"}), nullptr);
  Lay("GBRBRR.GBGBOGOGB");
  CMatch3WorldObject* falling = At(2, 0);
  Frames(1, Over(0, 1));
  EXPECT_EQ(game->group_selection.size(), 2u);
  EXPECT_NE(At(1, 1)->GetTileState(), TILE_OVER);
  Frames(60, Over(0, 1));
  ASSERT_EQ(At(2, 1), falling);
  EXPECT_EQ(game->group_selection.size(), 3u);
  EXPECT_EQ(At(1, 1)->GetTileState(), TILE_OVER);
  Click(0, 1);
  EXPECT_EQ(Clicks(), 2);
  EXPECT_NE(At(2, 1), falling);
}

TEST_F(InputTypesTest, AChainGoesOnlyFromTheMinimumRun) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    ASSERT_NE(Play(M3_GAME_SPEND, {"no_spawn:1"}), nullptr);
    Lay(kReds);
    DrawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false);
    EXPECT_EQ(game->chain.size(), 4u);
    Frames(3, Over(3, 0));
    EXPECT_TRUE(game->chain.empty());
    EXPECT_EQ(At(0, 0) == nullptr, mode == 0);
    EXPECT_EQ(Clicks(), 1);
  }
  SetMode(0);
}

TEST_F(InputTypesTest, AChainIsTrimmedByMovingBackAndDroppedBackAtOneTile) {
  ASSERT_NE(Play(M3_GAME_SPEND, {"no_spawn:1"}), nullptr);
  Lay(kReds);
  DrawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 0}}, false);
  ASSERT_EQ(game->chain.size(), 2u);
  EXPECT_NE(At(2, 0)->GetTileState(), TILE_OVER);
  // A green neighbour does not join.
  Frames(1, Over(1, 1, true));
  EXPECT_EQ(game->chain.size(), 2u);
  Frames(1, Over(0, 0, true));
  EXPECT_TRUE(game->chain.empty());
  Frames(3, Over(0, 0));
  EXPECT_NE(At(0, 0), nullptr);
}

TEST_F(InputTypesTest, WallTilesDoNotJoinAChain) {
  TWordsDesc desc = Desc(4, 4, Cells("1151111111111111"));
  desc.iterations_matrix = Cells("0030000000000000");
  ASSERT_NE(Play(M3_GAME_SPEND, {"no_spawn:1"}, desc), nullptr);
  Lay(kReds);
  ASSERT_EQ(game->board.GetCellKind(2), CELL_WALL);
  DrawChain({{0, 0}, {1, 0}, {2, 0}}, false);
  EXPECT_EQ(game->chain.size(), 2u);
  Frames(3, Over(2, 0));
  // A press on the wall starts no chain.
  DrawChain({{2, 0}}, false);
  EXPECT_TRUE(game->chain.empty());
}

TEST_F(InputTypesTest, APressHeldThroughATurnCountsOneClick) {
  ASSERT_NE(Play(M3_GAME_SPEND, {"no_spawn:1"}), nullptr);
  Lay(kReds);
  Frames(1, Over(1, 1));
  Frames(1, Over(1, 1, true));
  game->RotateField(true);
  for (int i = 0; i < 120 && game->board.angle != game->board.target_angle; ++i)
    Frames(1, Over(1, 1, true));
  Frames(5, Over(1, 1, true));
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(InputTypesTest, AStretchDragStartsPastEightUnitsOnADraggableLine) {
  TWordsDesc desc = Desc(4, 4, Cells("1111111211111111"));
  desc.iterations_matrix = Cells("0000000200000000");
  ASSERT_NE(Play(M3_GAME_STRETCH, {"no_spawn:1"}, desc), nullptr);
  Lay(kStretch);
  CMatch3WorldObject* first = At(0, 2);
  // Six units along the row: nothing.
  Frames(1, Over(0, 2));
  Frames(1, Pointer(105.0f, 125.0f, true));
  Frames(3, Pointer(111.0f, 125.0f, true));
  EXPECT_EQ(game->board.stretch_state, 0);
  EXPECT_EQ(first->position, engVector(105.0f, 125.0f));
  Frames(2, Pointer(111.0f, 125.0f));
  // The second row holds a blocked cell: no drag, not even of the column.
  ASSERT_EQ(game->board.GetCellKind(7), CELL_BLOCKED);
  Frames(1, Over(0, 1));
  Frames(1, Pointer(105.0f, 115.0f, true));
  Frames(3, Pointer(125.0f, 115.0f, true));
  EXPECT_EQ(game->board.stretch_state, 0);
  Frames(2, Pointer(125.0f, 115.0f));
  // The third row drags, and wraps its last tile round to the first cell.
  CMatch3WorldObject* last = At(3, 2);
  Frames(1, Over(0, 2));
  Frames(1, Pointer(105.0f, 125.0f, true));
  Frames(1, Pointer(115.0f, 125.0f, true));
  EXPECT_EQ(game->board.stretch_state, 1);
  Frames(1, Pointer(115.0f, 125.0f, true));
  EXPECT_EQ(At(1, 2), first);
  EXPECT_EQ(At(0, 2), last);
}

TEST_F(InputTypesTest, ADropWithRunsSettlesAndOneWithoutSlidesBack) {
  for (int cells : {1, 2}) {
    SCOPED_TRACE(cells);
    ASSERT_NE(Play(M3_GAME_STRETCH, {"no_spawn:1"}), nullptr);
    Lay(kStretch);
    CMatch3WorldObject* first = At(0, 1);
    const int score = g_LevelScore;
    Frames(1, Over(0, 1));
    Frames(1, Pointer(105.0f, 115.0f, true));
    for (int step = 1; step <= cells; ++step)
      Frames(2, Pointer(105.0f + 10.0f * static_cast<float>(step), 115.0f, true));
    EXPECT_EQ(game->board.stretch_state, 1);
    EXPECT_EQ(At(cells, 1), first);
    Frames(1, Pointer(105.0f + 10.0f * static_cast<float>(cells), 115.0f));
    EXPECT_EQ(game->board.stretch_state, cells == 1 ? 2 : 3);
    EXPECT_EQ(Clicks(), 1);
    for (int i = 0; i < 120 && game->board.stretch_state != 0; ++i) Frames(1);
    EXPECT_EQ(game->board.stretch_state, 0);
    Frames(5);
    if (cells == 1) {
      // The three reds of the first column went.
      EXPECT_EQ(g_LevelScore - score, 150);
    } else {
      EXPECT_EQ(At(0, 1), first);
      EXPECT_EQ(first->position, engVector(105.0f, 115.0f));
      EXPECT_EQ(g_LevelScore, score);
    }
  }
}

// A key dragged down to the bottom row and dropped without a run goes back
// up with its column; it does not leave the board on the way, and the board
// comes to rest.
TEST_F(InputTypesTest, AKeyDraggedToTheBottomAndDroppedWithoutARunGoesBackUp) {
  ASSERT_NE(Play(M3_GAME_STRETCH, {"no_spawn:1"}), nullptr);
  Lay("KGBORBOGGORBBRGO");
  CMatch3WorldObject* key = At(0, 0);
  Frames(1, Over(0, 0));
  Frames(1, Pointer(105.0f, 105.0f, true));
  for (int step = 1; step <= 3; ++step)
    Frames(2, Pointer(105.0f, 105.0f + 10.0f * static_cast<float>(step), true));
  ASSERT_EQ(game->board.stretch_state, 1);
  ASSERT_EQ(At(0, 3), key);
  Frames(3, Pointer(105.0f, 135.0f, true));
  Frames(1, Pointer(105.0f, 135.0f));
  EXPECT_EQ(game->board.stretch_state, 3);
  for (int i = 0; i < 240 && (game->board.stretch_state != 0 || game->board.tiles_gliding); ++i)
    Frames(1);
  EXPECT_EQ(game->board.stretch_state, 0);
  EXPECT_FALSE(game->board.tiles_gliding);
  EXPECT_EQ(At(0, 0), key);
  EXPECT_FALSE(game->board.fallen_objects.contains(key));
  EXPECT_EQ(key->position, engVector(105.0f, 105.0f));
}

class GunTest : public InputTypesTest {
 protected:
  CMatch3* PlayGun(const std::string& layout, float kernelX = 0.0f) {
    TWordsDesc desc = Desc();
    desc.time_gun_spawn = 0.5f;
    desc.time_spawn_period = 8.0f;
    desc.gun_delta_pos = engVector(0.0f, 30.0f);
    desc.gun_delta_pos_kernel = engVector(kernelX, 0.0f);
    if (!Play(M3_GAME_GUN, {"no_spawn:1"}, desc)) return nullptr;
    Lay(layout);
    // Loaded, with its tile under the pointer's column.
    for (int i = 0; i < 10 && !game->board.gun_tile; ++i) Frames(1, Over(1, 3));
    Frames(2, Over(1, 3));
    return game->board.gun_tile ? game.get() : nullptr;
  }
  // The gun tile takes a colour of the board.
  void Load(const char* colour) {
    game->board.gun_tile->colour = game->board.FindColourIndex(colour);
  }
};

TEST_F(GunTest, AShotIntoAnEmptyColumnRisesToTheTopAndTheGunReloads) {
  ASSERT_NE(PlayGun("G.BOB.GBO.BOG.OG"), nullptr);
  Load("red");
  CMatch3WorldObject* shot = game->board.gun_tile;
  Frames(1, Over(1, 3, true));
  EXPECT_EQ(game->gun_shot, shot);
  EXPECT_FALSE(game->gun_loaded);
  // Reloaded after its half second; the shot lands meanwhile.
  int frames = 0;
  while (frames < 120 && !game->gun_loaded) {
    Frames(1, Over(1, 3));
    ++frames;
  }
  EXPECT_GT(frames, 25);
  EXPECT_LT(frames, 45);
  EXPECT_EQ(game->gun_shot, nullptr);
  EXPECT_EQ(At(1, 0), shot);
}

// A landed shot stays where it rose: no fall of the input pass pulls it back
// down the empty column below it.
TEST_F(GunTest, ALandedShotStaysAtTheTopOfItsColumn) {
  ASSERT_NE(PlayGun("G.BOB.GBO.BOG.OG"), nullptr);
  Load("red");
  CMatch3WorldObject* shot = game->board.gun_tile;
  Frames(1, Over(1, 3, true));
  for (int i = 0; i < 60 && game->gun_shot; ++i) Frames(1, Over(1, 3));
  ASSERT_EQ(game->gun_shot, nullptr);
  Frames(120, Over(1, 3));
  EXPECT_EQ(At(1, 0), shot);
  EXPECT_FALSE(game->board.tiles_gliding);
  EXPECT_EQ(game->board.fall_phase, 0);
  EXPECT_EQ(shot->position, engVector(115.0f, 105.0f));
}

TEST_F(GunTest, AGroupOfThreeGoesWhateverTheMinimumRun) {
  SetMode(2);
  ASSERT_NE(PlayGun("R.ROB.GBG.BOB.OG"), nullptr);
  Load("red");
  const int score = g_LevelScore;
  Frames(1, Over(1, 3, true));
  for (int i = 0; i < 60 && game->gun_shot; ++i) Frames(1, Over(1, 3));
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_EQ(At(1, 0), nullptr);
  EXPECT_EQ(At(2, 0), nullptr);
  EXPECT_EQ(g_LevelScore - score, 150);
  SetMode(0);
}

TEST_F(GunTest, AShotBesideTheBoardLeavesNoObjectBehind) {
  ASSERT_NE(PlayGun("GRBOBRGBGBBOOBOG", -100.0f), nullptr);
  CMatch3WorldObject* shot = game->board.gun_tile;
  Frames(1, Over(0, 3, true));
  ASSERT_EQ(game->gun_shot, shot);
  for (int i = 0; i < 200 && game->gun_shot; ++i) Frames(1, Over(0, 3));
  EXPECT_EQ(game->gun_shot, nullptr);
  EXPECT_FALSE(g_WorldObjectRegistry.ContainsObject(shot));
}
