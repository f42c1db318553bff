// The field mini-game base: the dealt board, the cell under a point, the swap
// with its flying elements, the board's state text and the restore that takes
// only a whole board, and the two views of a window game.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FieldBench.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"

namespace {

class FieldGame : public FieldBench {};

// The sizes must divide into square cells: 300 x 200 with 6 pieces gives side 100 in 3 columns and
// 2 rows, while 320 x 200 with 6 has no such division.
TMiniGameField Board(int width, int height, int segments, engVector origin = {}) {
  TMiniGameField field;
  field.width = width;
  field.height = height;
  field.segments = segments;
  field.position = origin;
  return field;
}

// Home index of each cell of the layout; the board's columns.
int HomeOf(const TFieldCellKey& cell, int columns) { return cell.second * columns + cell.first; }

// A field game whose board runs (its completion is the board's, as in the
// puzzle family) and that counts the Init bodies it runs.
class CountingField : public CFieldMiniGame {
 public:
  bool Init() override {
    ++own_inits;
    return CFieldMiniGame::Init();
  }
  bool IsCompleted() override { return solved; }
  int own_inits = 0;
};

class UnshuffledField : public CFieldMiniGame {
 public:
  // Turning swaps off also turns the shuffling off.
  bool AllowsElementSwap() override { return false; }
};

TEST_F(FieldGame, ShuffledBoardsPutNoPieceAtHomeAndEveryPieceOnce) {
  CFieldMiniGame game;
  for (const TMiniGameField& field : {Board(300, 200, 6), Board(400, 400, 16)}) {
    TFieldGeometry g;
    ASSERT_TRUE(FieldGeometryOf(field, &g));
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      // A fixed seed makes each deal repeatable, and the failure text names it.
      g_Engine->Random_Seed(seed);
      const TFieldLayout layout = game.BuildShuffledField(field);
      ASSERT_TRUE(IsCompleteLayout(layout, field)) << field.segments << " seed " << seed;
      for (const auto& [cell, piece] : layout)
        ASSERT_NE(piece, HomeOf(cell, g.columns)) << field.segments << " seed " << seed;
    }
  }
  // Two pieces have a single arrangement with neither at home, so every seed must give it.
  const TMiniGameField two = Board(200, 100, 2);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    g_Engine->Random_Seed(seed);
    EXPECT_EQ(game.BuildShuffledField(two), (TFieldLayout{{{0, 0}, 1}, {{1, 0}, 0}}));
  }
}

TEST_F(FieldGame, UnshuffledBoardIsTheIdentityAndOnePieceLiesAtHome) {
  UnshuffledField unshuffled;
  const TFieldLayout identity = unshuffled.BuildShuffledField(Board(300, 200, 6));
  ASSERT_EQ(identity.size(), 6u);
  for (const auto& [cell, piece] : identity) EXPECT_EQ(piece, HomeOf(cell, 3));

  CFieldMiniGame game;
  // A lone piece has no other cell, so the rule of no piece at home gives way.
  EXPECT_EQ(game.BuildShuffledField(Board(100, 100, 1)), (TFieldLayout{{{0, 0}, 0}}));
  // A board that cannot hold its pieces deals nothing.
  EXPECT_TRUE(game.BuildShuffledField(Board(320, 200, 6)).empty());
  EXPECT_TRUE(game.BuildShuffledField(Board(300, 200, 0)).empty());
}

TEST_F(FieldGame, CellUnderAPoint) {
  // An origin away from zero shows that the board's position is subtracted from the point.
  const engVector o(40.0f, 30.0f);
  const TMiniGameField field = Board(300, 300, 9, o);
  struct Row {
    float dx, dy;
    TFieldCellKey cell;
  };
  // Cells are 100 wide, and the board takes in its left and top edges but not its right and bottom
  // ones: 299.5 is still cell 2, 300 is off. A point at -0.5 must not be rounded toward zero into
  // cell 0.
  const Row rows[] = {
      {250.0f, 50.0f, {2, 0}},   {0.0f, 0.0f, {0, 0}},      {299.5f, 299.5f, {2, 2}},
      {100.0f, 199.9f, {1, 1}},  {-0.5f, 50.0f, {-1, -1}},  {50.0f, -0.5f, {-1, -1}},
      {300.0f, 50.0f, {-1, -1}}, {50.0f, 300.0f, {-1, -1}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CFieldMiniGame::CellAt(o.x + row.dx, o.y + row.dy, field), row.cell)
        << row.dx << ", " << row.dy;
  // The point lies inside the rectangle, but a board that cannot be cut has no cells.
  EXPECT_EQ(CFieldMiniGame::CellAt(o.x + 10.0f, o.y + 10.0f, Board(320, 200, 6, o)),
            TFieldCellKey(-1, -1));
}

TEST_F(FieldGame, PieceSpritesAreCutAtTheirHomeCells) {
  CFieldMiniGame game;
  engQuadSprite* picture = bench.Sprite("spt_200x100");
  ASSERT_NE(picture, nullptr);
  game.BuildPieceSprites(Board(200, 100, 2), {{{0, 0}, 1}, {{1, 0}, 0}}, 0, picture);
  ASSERT_EQ(game.field_cells.size(), 2u);
  const engQuadSprite* first = game.field_cells[TFieldCellKey(0, 0)].sprites.at(0);
  EXPECT_EQ(game.field_cells[TFieldCellKey(0, 0)].piece, 1);
  EXPECT_EQ(first->texX, picture->texX + 100.0f) << "piece 1 is cut from its home, cell (1, 0)";
  EXPECT_EQ(first->width, 100.0f);
  EXPECT_EQ(game.field_cells[TFieldCellKey(1, 0)].sprites.at(0)->texX, picture->texX);
  // The refused call would have put piece 0 here; the board built before it stays.
  game.BuildPieceSprites(Board(200, 100, 2), {{{0, 0}, 0}}, 0, nullptr);
  EXPECT_EQ(game.field_cells[TFieldCellKey(0, 0)].piece, 1) << "nothing without a picture";
}

TEST_F(FieldGame, SwapAnswersHowManyPiecesLandHome) {
  // A 2 x 2 board: cells (0,0) (1,0) (0,1) (1,1) are the homes of 0 1 2 3.
  const TMiniGameField field = Board(200, 200, 4, {100.0f, 50.0f});
  struct Row {
    TFieldLayout layout;
    int key, key2, answer;
  };
  // In the first row the swap brings 0 and 1 home together, so the answer is 2. In the second only
  // one of the two gets home. In the last, 9 does not exist on a board of four, so nothing lands
  // home.
  const Row rows[] = {
      {{{{0, 0}, 1}, {{1, 0}, 0}, {{0, 1}, 3}, {{1, 1}, 2}}, 1, 0, 2},
      {{{{0, 0}, 1}, {{1, 0}, 2}, {{0, 1}, 0}, {{1, 1}, 3}}, 1, 0, 1},
      {{{{0, 0}, 1}, {{1, 0}, 0}, {{0, 1}, 3}, {{1, 1}, 2}}, 1, 3, 0},
      {{{{0, 0}, 1}, {{1, 0}, 0}, {{0, 1}, 3}, {{1, 1}, 2}}, 1, 9, 0},
  };
  for (const Row& row : rows) {
    CFieldMiniGame game;
    game.BuildPieceSprites(field, row.layout, 0, bench.Sprite("spt_200x100"));
    EXPECT_EQ(game.SwapElements(row.key, row.key2, field), row.answer)
        << row.key << " with " << row.key2;
  }
  // The row with 9 counts as well: the sound comes even when nothing lands home.
  EXPECT_EQ(bench.Sounds().size(), 4u) << "each swap sounds once";
}

TEST_F(FieldGame, FlyingElementsStopAndGoOnceTheirParticlesAreGone) {
  const TMiniGameField field = Board(200, 200, 4, {100.0f, 50.0f});
  CountingField game;
  game.SetGameDesc(&desc);
  game.game_params = {"particle:fx_test", "effect_coeff:1"};
  ASSERT_TRUE(game.Init());
  game.BuildPieceSprites(field, {{{0, 0}, 1}, {{1, 0}, 0}, {{0, 1}, 3}, {{1, 1}, 2}}, 0,
                         bench.Sprite("spt_200x100"));
  game.SetGameDesc(&desc);
  game.particle = "fx_test";
  ASSERT_EQ(game.SwapElements(1, 0, field), 2);
  EXPECT_EQ(game.swapped, 1);
  ASSERT_EQ(game.moving_elements.size(), 2u);
  // First the piece entering the cell that held 0, coming from (0, 0).
  const TMovingElement& first = game.moving_elements[0];
  // This is the number the target cell (1, 0) held before the swap. The piece flying there is 1,
  // whose sprite the cell already has.
  EXPECT_EQ(first.piece, 0);
  EXPECT_EQ(first.start, engVector(100.0f, 50.0f));
  EXPECT_EQ(first.target, engVector(200.0f, 50.0f));
  EXPECT_EQ(first.sprite, game.field_cells[TFieldCellKey(1, 0)].sprites.at(0));
  EXPECT_EQ(game.moving_elements[1].piece, 1);
  EXPECT_EQ(game.moving_elements[1].target, engVector(100.0f, 50.0f));
  EXPECT_EQ(bench.LiveEmitters("fx_test"), 2);
  EXPECT_TRUE(game.IsMoving(0));

  bench.Frame(game);
  EXPECT_FALSE(game.elements_arrived) << "still on the way";
  EXPECT_GT(game.move_progress, 0.0f);
  EXPECT_LT(game.move_progress, 100.0f);
  // Arrival and the end of the flight are two steps. elements_arrived comes on at the target while
  // the elements stay in the list; once the particles have died out the list empties and the flag
  // goes off again.
  ASSERT_TRUE(bench.FramesUntil(
      game, [&] { return game.elements_arrived; }, 200));
  EXPECT_EQ(game.moving_elements.size(), 2u) << "arrived, the particles still play";
  EXPECT_EQ(game.moving_elements[0].current, game.moving_elements[0].target);
  ASSERT_TRUE(bench.FramesUntil(
      game, [&] { return game.moving_elements.empty(); }, 500));
  EXPECT_EQ(bench.LiveEmitters("fx_test"), 0);
  EXPECT_FALSE(game.elements_arrived);
}

TEST_F(FieldGame, BoardStateTextRoundTrip) {
  const TMiniGameField field = Board(300, 200, 6);
  const TFieldLayout layout{{{0, 0}, 4}, {{1, 0}, 0}, {{2, 0}, 1},
                            {{0, 1}, 5}, {{1, 1}, 2}, {{2, 1}, 3}};
  CFieldMiniGame game;
  game.BuildPieceSprites(field, layout, 0, bench.Sprite("spt_200x100"));
  const std::string text = game.SaveState();
  EXPECT_NE(text.find("<Serialize"), std::string::npos);
  EXPECT_NE(text.find("coords"), std::string::npos);
  EXPECT_NE(text.find("size=\"6\""), std::string::npos);

  CFieldMiniGame restored;
  ASSERT_TRUE(restored.LoadState(text.c_str()));
  EXPECT_EQ(restored.loaded_cells, layout);
  // Missing, empty, cut short, and well formed with the wrong root. The last good load must
  // outlive each of them.
  for (const char* bad : {static_cast<const char*>(nullptr), "", "<Serialize><coords",
                          "<?xml version=\"1.0\" ?><Board size=\"0\"/>"}) {
    EXPECT_FALSE(restored.LoadState(bad)) << (bad ? bad : "(null)");
    EXPECT_EQ(restored.loaded_cells, layout) << "a refused text keeps the cells";
  }
}

TEST_F(FieldGame, OnlyAWholeBoardIsTaken) {
  const TMiniGameField field = Board(300, 200, 6);
  const TFieldLayout whole{{{0, 0}, 4}, {{1, 0}, 0}, {{2, 0}, 1},
                           {{0, 1}, 5}, {{1, 1}, 2}, {{2, 1}, 3}};
  EXPECT_TRUE(IsCompleteLayout(whole, field));
  struct Row {
    const char* what;
    TFieldCellKey cell;
    int piece;
    bool erase;
  };
  // Each row spoils the whole board in one place. Writing piece 0 over the 4 in cell (0, 0) makes
  // 0 appear twice; valid numbers are 0 to 5.
  const Row rows[] = {
      {"a piece twice", {0, 0}, 0, false},     {"a piece at or past segments", {0, 0}, 6, false},
      {"a negative piece", {0, 0}, -1, false}, {"a cell off the board", {3, 0}, 4, false},
      {"a piece missing", {0, 0}, 0, true},
  };
  for (const Row& row : rows) {
    TFieldLayout bad = whole;
    if (row.erase)
      bad.erase(row.cell);
    else if (row.cell == TFieldCellKey(3, 0)) {
      // The piece is moved from (0, 0) to (3, 0), so there are still six cells with six different
      // pieces and only the position is wrong.
      bad.erase({0, 0});
      bad[row.cell] = row.piece;
    } else
      bad[row.cell] = row.piece;
    EXPECT_FALSE(IsCompleteLayout(bad, field)) << row.what;
  }
  EXPECT_FALSE(IsCompleteLayout(whole, Board(320, 200, 6)));
}

TEST_F(FieldGame, EightWayAngles) {
  // The accepted values lie close to multiples of a quarter of pi, about 0.785; 0.83 is already
  // too far off. 3.14 is accepted and -3.14 refused though both point nearly the same way, so a
  // half turn must be given as positive.
  for (float a : {0.0f, 0.78f, 1.57f, 2.35f, 3.14f, -0.78f, -1.57f, -2.35f})
    EXPECT_TRUE(IsEightWayAngle(a)) << a;
  for (float a : {0.05f, 0.4f, 0.83f, 2.0f, -3.14f, -0.05f}) EXPECT_FALSE(IsEightWayAngle(a)) << a;
}

TEST_F(FieldGame, TopViewAdvancesToTheInsideViewWhenItsObjectsAreDone) {
  // State 0 is the top view; SetUp leaves 1, the inside view.
  s_State = 0;
  desc.path_top = "top.xml";
  CountingField game;
  game.SetGameDesc(&desc);
  OwnEmptyScene(&game);
  // Two states: the cloth counts as off when it reaches the last, 1.
  FieldObject* cloth = Place(2);
  ASSERT_TRUE(game.Init());
  // The Init just above is not to count, only the restart.
  game.own_inits = 0;
  bench.kit.RunFrame({});
  game.UpdateMiniWindow(0.02f);
  EXPECT_EQ(s_State, 0) << "the cloth is not off yet";
  EXPECT_FALSE(game.action_goal_reached);
  cloth->current_state = 1;
  bench.kit.RunFrame({});
  game.UpdateMiniWindow(0.02f);
  EXPECT_EQ(s_State, 1) << "the inside view comes next";
  EXPECT_EQ(game.own_inits, 1) << "the game starts again for its inside view";
  // The cloth is still in its last state, so only the progress state of 1 keeps this update from
  // advancing again.
  bench.kit.RunFrame({});
  game.UpdateMiniWindow(0.02f);
  EXPECT_EQ(s_State, 1) << "no top view left to play";
}

TEST_F(FieldGame, InitFinishedRunsOnlyTheFieldBaseInit) {
  CountingField game;
  game.SetGameDesc(&desc);
  game.game_params = {"particle:fx_test", "effect_dx:3.5"};
  EXPECT_TRUE(game.InitFinished());
  // A count still at 0 shows that the call does not go through the overridden Init, while the
  // parameters are read all the same.
  EXPECT_EQ(game.own_inits, 0);
  EXPECT_EQ(game.particle, "fx_test");
  EXPECT_EQ(game.effect_dx, 3.5f);
  EXPECT_EQ(game.effect_coeff, 500.0f) << "without the parameter the default speed stays";
}

}  // namespace
