/*
 * Checks the board's rules for movement by calling them directly on small boards, without a
 * running game. Build makes a board from a string of cell kinds and a string of tiles, one
 * character a cell and row by row; the test then sets the state it needs, makes a call and reads
 * the board's fields. The fall map, from a tile's cell to the cell it moves into, is the main
 * result and covers one step only. Around it stand the field's turn, which decides the way down,
 * the divider that opens and closes on a timer, and tiles that rise instead of falling.
 */
#include <cmath>
#include <map>

#include "match3/RulesFixture.h"

namespace {

using FallMapTest = RulesFixture;

constexpr float kPi = 3.1415927f;

TEST_F(FallMapTest, TurnsSetOrientationTargetAndScale) {
  m3.bench.kit.AddManagerSound("rotate_field");
  Build(Desc(3, 3, "111111111"), "RGBGBRBRG");

  // Requests add up before any of the turn is shown: each adds a quarter to the target, giving pi,
  // while the angle still rests at 0, so the whole pi remains. Passing true turns the other way,
  // which takes the orientation from 2 to 3.
  board.RotateField(false);
  board.RotateField(false);
  EXPECT_EQ(board.orientation, 2);
  EXPECT_NEAR(board.target_angle, kPi, 1e-5f);
  EXPECT_NEAR(board.turn_remaining, kPi, 1e-5f);
  EXPECT_EQ(m3.bench.Sounds(), (std::vector<std::string>{"rotate_field", "rotate_field"}));
  board.RotateField(true);
  EXPECT_EQ(board.orientation, 3);

  // Half a turn done: drawn at half size.
  board.angle = 0.0f;
  board.target_angle = kPi / 2.0f;
  // This holds the length of the turn as measured at the request, not what is left at the moment.
  // With pi/4 of pi/2 done the scale is 0.5.
  board.turn_remaining = kPi / 2.0f;
  board.angle = kPi / 4.0f;
  board.UpdateTurn();
  EXPECT_NEAR(board.scale, 0.5f, 1e-3f);

  // A quarter turn from rest takes about 0.47 s at 60 frames a second.
  board.angle = board.target_angle = 0.0f;
  board.turn_remaining = 0.0f;
  board.RotateField(true);
  int frames = 0;
  // The exact comparison needs the turn to end precisely on its target; the cap stops the loop if
  // it steps past it.
  while (board.angle != board.target_angle && frames < 1000) {
    board.UpdateTurn();
    ++frames;
    // A second request mid-turn measures the rest anew.
    if (frames == 10) {
      const float before = board.angle;
      // Turning back sets the target to 0 again, so the rest is just the distance covered so far.
      // The next call restores the first target, and the frame count still measures one quarter
      // turn.
      board.RotateField(false);
      EXPECT_NEAR(board.turn_remaining, std::fabs(0.0f - before), 1e-5f);
      board.RotateField(true);
    }
  }
  EXPECT_NEAR(frames / 60.0f, 0.47f, 0.02f);
  board.UpdateTurn();
  EXPECT_EQ(board.scale, 1.0f);
}

TEST_F(FallMapTest, FallMapFollowsTheOrientation) {
  // In a 3 x 3 board cell is row * 3 + column. In the first case column 0 reads R, G, gap, so cell
  // 3 falls to 6 and cell 0 to 3 in the same step.
  struct Case {
    const char* what;
    int orientation;
    std::string words, layout;
    std::map<int, int> falls;
  };
  const std::vector<Case> cases = {
      {"o 0: a stack above a bottom gap moves in one step",
       0,
       "111111111",
       "RBGGRB.GR",
       {{0, 3}, {3, 6}}},
      {"o 2: one tile a step toward row 0", 2, "111111111", ".BGGRBRGR", {{3, 0}}},
      {"o 1: one tile a step toward column 0", 1, "111111111", ".RGGRBRGB", {{1, 0}}},
      {"o 3: a stack moves toward the last column in one step",
       3,
       "111111111",
       "RG.GRBRGB",
       {{0, 1}, {1, 2}}},
      {"blocked, hard-blocked and wall tiles with hits stay", 0, "235111111", "CSW...RGB", {}},
      {"a tile beside a closed side B slides into the gap below it",
       0,
       "101111111",
       "R.GB.OGRP",
       {{0, 4}}},
      {"with both sides open it waits", 0, "111111111", "R.GB.OGRP", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWordsDesc desc = Desc(3, 3, c.words);
    // Gives the cells of row 0 one hit each, which keeps the blocked kinds there closed.
    desc.iterations_matrix = "111000000";
    Build(desc, c.layout);
    board.orientation = c.orientation;
    // The result has to agree with the map: true exactly when some tile falls.
    EXPECT_EQ(board.BuildFallMap(), !c.falls.empty());
    EXPECT_EQ(board.fall_map, c.falls);
  }
}

TEST_F(FallMapTest, AcceptedAndCoveredTilesDoNotFall) {
  Build(Desc(3, 3, "111111111"), "RGB...OPR");
  board.GetTileAt(0)->SetState(TILE_ACCEPTED, 0, false, false);
  CMatch3WorldObject* cover = board.GetTileAt(6);
  // Tiles 0, 1 and 2 all have a gap below. The first is accepted and the second carries an
  // attached object, so 2 to 5 is the only fall left.
  board.GetTileAt(1)->attached = cover;
  EXPECT_TRUE(board.BuildFallMap());
  EXPECT_EQ(board.fall_map, (std::map<int, int>{{2, 5}}));
}

TEST_F(FallMapTest, AKeyLeavesOnlyAboveHolesToTheEdge) {
  struct Case {
    const char* words;
    bool leaves;
  };
  // One column: a tile, the key, a hole, then a real cell or another hole
  // within H - 1 cells of the tile.
  for (const Case& c : {Case{"1101", false}, Case{"1100", true}}) {
    SCOPED_TRACE(c.words);
    Build(Desc(1, 4, c.words), "RK..");
    // Fetched before the map is built, because building it already takes a leaving key off its
    // cell.
    CMatch3WorldObject* key = board.GetTileAt(1);
    (void)board.BuildFallMap();
    EXPECT_EQ(board.fallen_objects.contains(key), c.leaves);
    EXPECT_EQ(board.GetTileAt(1) == key, !c.leaves);
    board.fallen_objects.clear();
  }
  // At the last real row the key leaves and the tile above takes its cell.
  Build(Desc(1, 3, "111"), ".RK");
  CMatch3WorldObject* key = board.GetTileAt(2);
  EXPECT_TRUE(board.BuildFallMap());
  EXPECT_TRUE(board.fallen_objects.contains(key));
  EXPECT_EQ(board.fall_map, (std::map<int, int>{{1, 2}}));
}

TEST_F(FallMapTest, DividerOpensClosesAndJoinsCellsAboveTheThreshold) {
  TWordsDesc desc = Desc(3, 1, "161");
  desc.divide_anim_arroy = "m3_gate";
  // Equal limits leave one possible closed time, 1 second, where a range would make the test
  // depend on chance.
  desc.divide_min_lim = desc.divide_max_lim = 1.0f;
  desc.divide_life_Time = 2.0f;
  Build(desc, "R.G");
  ASSERT_NE(board.divider_anim, -1);
  m3.bench.kit.Engine().frameDelta = 0.5f;
  // The steps add up to 0.5 s closed, open at 1 s, still open at 2 s and closed at 3 s, when the 2
  // seconds of open time are over. The timer then starts again from the closed time.
  board.UpdateDivider(0.5f);
  EXPECT_FALSE(board.divider_open);
  EXPECT_EQ(board.divider_level, 0.0f);
  board.UpdateDivider(0.5f);
  EXPECT_TRUE(board.divider_open);
  EXPECT_NEAR(board.divider_level, 50.0f, 1e-3f);
  board.UpdateDivider(1.0f);
  EXPECT_TRUE(board.divider_open);
  board.UpdateDivider(1.0f);
  EXPECT_FALSE(board.divider_open);
  EXPECT_EQ(board.divider_timer, 1.0f);

  board.divider_level = 0.01f;
  // Cells 0 and 2 lie two columns apart with the divider between them, so they count as neighbours
  // only while it is raised past the threshold.
  EXPECT_FALSE(board.AreCellsAdjacent(0, 2, 0, 0));
  board.divider_level = 0.02f;
  EXPECT_TRUE(board.AreCellsAdjacent(0, 2, 0, 0));
}

TEST_F(FallMapTest, GunTilesRiseIntoFreeCellsAbove) {
  Build(Desc(2, 3, "111111"), "R...GB");
  CMatch3WorldObject* red = board.GetTileAt(0);
  CMatch3WorldObject* green = board.GetTileAt(4);
  // One call lifts by one row: cell 4 goes to 2 and cell 5 to 3, although cell 1 above that is
  // free as well. Red is in the top row and stays.
  EXPECT_TRUE(board.RiseGunTiles());
  EXPECT_TRUE(board.tiles_moved);
  EXPECT_EQ(board.GetTileAt(0), red);
  EXPECT_EQ(board.GetTileAt(2), green);
  EXPECT_EQ(board.GetTileAt(4), nullptr);
  EXPECT_NE(board.GetTileAt(3), nullptr);
}

}  // namespace
