// The board's drawing on the recording engine: cell backgrounds and their
// tint, the hint, the spend chain's arrows, the divider, the gun, the
// counter displays; the wrap geometry, the camera snap, the right button and
// the clipped drawing of a tile.
#include <cmath>

#include "BoardGameFixture.h"
#include "engine/FrameAnimation.h"
#include "engine/ResourceSet.h"
#include "games/Camera.h"
#include "world/WindowState.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

// Backgrounds are told apart by their widths: the plain one 20, the five
// hit pictures 21 to 25 (all of "spt_200x100"); the counter display's back
// is "spt_64x32", its fill a 40 x 40 part of "spt_100x50".
const char* const kSprites =
    "Sprite cell_back { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,20,10 }\n"
    "Sprite check1 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,21,10 }\n"
    "Sprite check2 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,22,10 }\n"
    "Sprite check3 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,23,10 }\n"
    "Sprite check4 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,24,10 }\n"
    "Sprite check5 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,25,10 }\n"
    "Sprite counter_back { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
    "Sprite counter_fill { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,40,40 }\n";

}  // namespace

class BoardDrawTest : public BoardGameFixture {
 protected:
  BoardDrawTest() {
    m3.bench.kit.Engine().files["Fixtures/m3draw.res"] = kSprites;
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/m3draw.res");
  }
  ~BoardDrawTest() override {
    // The game goes first, while the resources it draws with still exist; the base destructor then
    // resets an empty pointer, which does nothing. The globals below outlive the fixture, so a
    // value left in them would reach the next test.
    game.reset();
    g_WorldObjectRegistry.location_resources.reset();
    g_DrawingWindowGame = false;
    g_CurrentMiniGame = nullptr;
    g_CrossFade = 255.0f;
    g_Camera.lastDelta = engVector();
  }

  static TWordsDesc Backgrounds(TWordsDesc desc) {
    desc.back_counter_spt = "cell_back";
    desc.back_counter_check_spt1 = "check1";
    desc.back_counter_check_spt2 = "check2";
    desc.back_counter_check_spt3 = "check3";
    desc.back_counter_check_spt4 = "check4";
    desc.back_counter_check_spt5 = "check5";
    return desc;
  }

  // Keeps the order of the log, so the k-th record is the k-th picture drawn. The animations the
  // fixture lists share one file, so they appear under the single name "anim_test" and are told
  // apart by place.
  std::vector<TDrawn> Drawn(const char* what) {
    std::vector<TDrawn> out;
    for (const TDrawn& d : m3.bench.kit.DrawLog())
      if (d.what == what) out.push_back(d);
    return out;
  }

  // The box a frame of the animation instance covers when drawn at p with
  // the angle at scale 1.
  static engVector BoxCorner(int id, const engVector& p, float angle) {
    TAnimationEntry* entry = nullptr;
    engFrameAnimation* frame = g_AnimationLibrary.GetInstanceAnimation(id, &entry);
    // EXPECT and a plain return stand here because ASSERT works only in functions returning void.
    // With no frame the point p comes back and no null pointer is read.
    EXPECT_NE(frame, nullptr);
    if (!frame || !entry) return p;
    engVector least(1e9f, 1e9f);
    for (const engVector corner :
         {engVector(0.0f, 0.0f), engVector(entry->frameWidth, 0.0f),
          engVector(0.0f, entry->frameHeight), engVector(entry->frameWidth, entry->frameHeight)}) {
      // Corners are measured from the hot point, the part of the frame that lands on p, and then
      // turned; the least x and y give the box. A 10 x 4 frame with its hot point at 0, 0, turned
      // clockwise by a quarter, has corners at x 0 and -4, y 0 and 10, so its box starts at p.x -
      // 4, p.y.
      engVector v(corner.x - frame->hotX, corner.y - frame->hotY);
      v.Rotate(angle);
      least.x = std::min(least.x, p.x + v.x);
      least.y = std::min(least.y, p.y + v.y);
    }
    return least;
  }
};

TEST_F(BoardDrawTest, EachCellKindDrawsItsBackgroundAndSpentCountersStayUnturned) {
  LoadHud();
  TWordsDesc desc = Backgrounds(Desc(4, 2, "1 4 4 4\n4 4 4 0"));
  desc.iterations_matrix = "0 0 1 2\n5 6 3 0";
  ASSERT_NE(Start({}, desc), nullptr);
  PopIn();
  // Cell by cell: plain, spent counter, 1, 2 and 5 hits, 6 hits (none), 3
  // hits, no cell (none).
  const std::vector<float> widths = {20, 20, 21, 22, 25, 23};
  for (float angle : {0.0f, kHalfPi}) {
    SCOPED_TRACE(angle);
    game->board.angle = game->board.target_angle = angle;
    m3.bench.kit.ClearDrawLog();
    game->RenderTop();
    const std::vector<TDrawn> drawn = Drawn("spt_200x100");
    // Cells 5 and 7 draw nothing, so k counts pictures and not cells: k = 4 is cell 4 with 5 hits,
    // k = 5 is cell 6 with 3. A wrong count stops the test before widths is indexed past its end.
    ASSERT_EQ(drawn.size(), widths.size());
    for (size_t k = 0; k < drawn.size(); ++k) {
      // A turned board turns every background but the spent counter's.
      const bool turned = angle != 0.0f && k != 1;
      // The log holds the box on the screen, so a quarter turn swaps its sides: the 21 x 10
      // picture is logged 10 wide and 21 high.
      EXPECT_NEAR(turned ? drawn[k].height : drawn[k].width, widths[k], 0.01f) << k;
      EXPECT_NEAR(turned ? drawn[k].width : drawn[k].height, 10.0f, 0.01f) << k;
    }
  }
}

TEST_F(BoardDrawTest, TheTintFollowsTheGameAlphaOnlyWhereItShould) {
  LoadHud();
  ASSERT_NE(Start({}, Backgrounds(Desc())), nullptr);
  PopIn();
  // In the bounce row the lesser of 180 and this 100 would be 100, so the expected 180 proves that
  // the board alpha is left out there.
  game->board_alpha = 100.0f;
  const struct {
    bool window, drawingWindow, popIn, leaving;
    float crossFade;
    int alpha;
  } cases[] = {
      {false, false, false, false, 180.0f, 255},  // no tint at play
      {false, true, false, false, 180.0f, 100},   // the lesser of game and board alpha
      {false, false, true, false, 180.0f, 180},   // the bounce takes the game alpha
      {false, false, false, true, 90.0f, 90},     // so does leaving
      {true, true, false, false, 255.0f, 60},     // a window board: its opening
  };
  g_WindowOpenness = 60;
  for (const auto& c : cases) {
    g_CurrentMiniGame = c.window ? game.get() : nullptr;
    g_DrawingWindowGame = c.drawingWindow;
    game->pop_in = c.popIn;
    game->board_leaving = c.leaving;
    g_CrossFade = c.crossFade;
    m3.bench.kit.ClearDrawLog();
    game->RenderTop();
    const std::vector<TDrawn> drawn = Drawn("spt_200x100");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(static_cast<int>(drawn.front().argb >> 24), c.alpha) << c.alpha;
  }
  game->pop_in = false;
}

TEST_F(BoardDrawTest, TheHintMarksItsMoveAndGroupCells) {
  LoadHud();
  TWordsDesc desc = Desc();
  desc.hint_anim = "m3_hint";
  ASSERT_NE(Start({}, desc), nullptr);
  PopIn();
  game->board.hint_shown = true;
  // The four numbers are two columns and then two rows, so the move joins cells (1, 0) and (2, 0).
  // The group entry is cell (3, 1) with -1 for the partner it lacks, which gives one mark instead
  // of two.
  game->board.hint_move = TMatch3Move{1, 2, 0, 0};
  game->board.hint_group = {TMatch3Move{3, -1, 1, -1}};
  m3.bench.kit.ClearDrawLog();
  game->RenderTop();
  std::vector<float> xs, ys;
  for (const TDrawn& d : Drawn("anim_test")) {
    xs.push_back(d.x);
    ys.push_back(d.y);
  }
  const int id = game->board.hint_anim;
  ASSERT_EQ(xs.size(), 3u);
  // Top left corners of the marked cells: the board starts at 100, 100 and a cell is 10 x 10, so
  // column 3 of row 1 gives 130, 110.
  const engVector corners[] = {{110.0f, 100.0f}, {120.0f, 100.0f}, {130.0f, 110.0f}};
  for (size_t i = 0; i < 3; ++i) {
    const engVector at = BoxCorner(id, corners[i], 0.0f);
    EXPECT_NEAR(xs[i], at.x, 0.01f) << i;
    EXPECT_NEAR(ys[i], at.y, 0.01f) << i;
  }
  // The move and the group stay set, so the flag alone must hide the marks.
  game->board.hint_shown = false;
  m3.bench.kit.ClearDrawLog();
  game->RenderTop();
  EXPECT_TRUE(Drawn("anim_test").empty());
}

TEST_F(BoardDrawTest, AChainOfThreeShowsTwoArrowsTowardTheNextTile) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  PopIn();
  // Cells (0, 0) -> (1, 0) -> (1, 1): right, then down.
  game->chain = {game->board.GetTileAt(0), game->board.GetTileAt(1), game->board.GetTileAt(5)};
  m3.bench.kit.ClearDrawLog();
  // This call draws no tiles. They share the arrows' picture, so a tile drawn here would add to
  // the two records counted below.
  game->RenderBoard();
  const std::vector<TDrawn> drawn = Drawn("anim_test");
  ASSERT_EQ(drawn.size(), 2u);
  // An arrow lies in the middle of the edge between its tile and the next. Cell (0, 0) meets (1,
  // 0) at 110, 105, and cell (1, 0) meets (1, 1) at 115, 110, where a quarter turn points the
  // arrow down.
  const engVector right = BoxCorner(game->arrow_spend, engVector(110.0f, 105.0f), 0.0f);
  const engVector down = BoxCorner(game->arrow_spend, engVector(115.0f, 110.0f), kHalfPi);
  EXPECT_NEAR(drawn[0].x, right.x, 0.01f);
  EXPECT_NEAR(drawn[0].y, right.y, 0.01f);
  EXPECT_NEAR(drawn[1].x, down.x, 0.01f);
  EXPECT_NEAR(drawn[1].y, down.y, 0.01f);
  EXPECT_EQ(game->GetChainTile(2), game->board.GetTileAt(5));
  EXPECT_EQ(game->GetChainTile(3), nullptr);
}

TEST_F(BoardDrawTest, TheDividerShowsAtItsLevelAndTheGunUnderThePointer) {
  LoadHud(false);
  TWordsDesc desc = Desc();
  desc.divide_anim_arroy = "m3_gate";
  desc.arroy_pos = engVector(50.0f, 60.0f);
  desc.gun_anim = "m3_sling";
  desc.gun_delta_pos = engVector(0.0f, 20.0f);
  ASSERT_NE(Start({"game_type:4"}, desc), nullptr);
  PopIn();
  // The level is both the switch and the alpha: at 100 the divider is drawn with alpha 100, at 0
  // it is not drawn.
  for (float level : {100.0f, 0.0f}) {
    game->board.divider_level = level;
    m3.bench.kit.ClearDrawLog();
    game->RenderBoard();
    const engVector divider = BoxCorner(game->board.divider_anim, engVector(50.0f, 60.0f), 0.0f);
    int seen = 0;
    // The gun is logged under the same name, so the divider is recognised by its place.
    for (const TDrawn& d : Drawn("anim_test"))
      if (std::fabs(d.x - divider.x) < 0.01f && std::fabs(d.y - divider.y) < 0.01f) {
        ++seen;
        EXPECT_EQ(static_cast<int>(d.argb >> 24), 100);
      }
    EXPECT_EQ(seen, level > 0.0f ? 1 : 0);
  }
  // The gun stands under the column of the pointer, at the last row's
  // centre plus its offset; past the board it keeps to the last column.
  const std::pair<float, float> columns[] = {{127.0f, 125.0f}, {500.0f, 135.0f}};
  // Columns start at 100 and are 10 wide: 127 lies in column 2 with centre 125, and 500 is held to
  // column 3 with centre 135. The height of 155 is the centre of row 3, 135, plus the offset of
  // 20; the pointer's own height of 300 plays no part.
  for (const auto& [mouseX, gunX] : columns) {
    TFrameInput input;
    input.mouseX = mouseX;
    input.mouseY = 300.0f;
    m3.bench.kit.RunFrame(input, kFrame);
    m3.bench.kit.ClearDrawLog();
    game->RenderBoard();
    const engVector gun = BoxCorner(game->board.gun_anim, engVector(gunX, 155.0f), 0.0f);
    int seen = 0;
    for (const TDrawn& d : Drawn("anim_test"))
      if (std::fabs(d.x - gun.x) < 0.01f && std::fabs(d.y - gun.y) < 0.01f) ++seen;
    EXPECT_EQ(seen, 1) << mouseX;
  }
}

TEST_F(BoardDrawTest, CountersFillFromTheBottomAndANeedOfNothingShowsFull) {
  LoadHud();
  TWordsDesc desc = Desc();
  TCellCounterGui display;
  display.position = engVector(300.0f, 400.0f);
  display.counter_type = "red";
  desc.find_counters_interface_pos = {display};
  THidingObjectDesc* red = g_WorldObjectRegistry.FindDescription("red");
  ASSERT_NE(red, nullptr);
  red->left_gui_back_image = g_WorldObjectRegistry.GetLocationSprite("counter_back");
  red->left_gui_norm_image = g_WorldObjectRegistry.GetLocationSprite("counter_fill");
  ASSERT_NE(Start({"finds:red#4"}, desc), nullptr);
  ASSERT_EQ(game->board.counters_needed["red"], 4);
  const struct {
    int counted, needed;
    float shown;
  } cases[] = {{3, 4, 30.0f}, {6, 4, 40.0f}, {0, 4, 0.0f}, {0, 0, 40.0f}};
  // The 40 x 40 fill is cut to the share reached and stands on the bottom edge at 440: 3 of 4
  // gives height 30 and top 410. 6 of 4 is held to 40, and 0 of 4 is still logged, with height 0.
  // A need of 0 has no share to divide and shows full.
  for (const auto& c : cases) {
    game->board.counters["red"] = c.counted;
    game->board.counters_needed["red"] = c.needed;
    m3.bench.kit.ClearDrawLog();
    game->RenderCounters();
    const std::vector<TDrawn> back = Drawn("spt_64x32");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].x, 300.0f);
    EXPECT_EQ(back[0].y, 400.0f);
    const std::vector<TDrawn> fill = Drawn("spt_100x50");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_NEAR(fill[0].height, c.shown, 0.01f) << c.counted << "/" << c.needed;
    EXPECT_NEAR(fill[0].y, 440.0f - c.shown, 0.01f);
    // The picture's rectangle is whole again.
    EXPECT_EQ(red->left_gui_norm_image->height, 40.0f);
    // The next row draws this same sprite, so a cut left in it would spoil the share measured
    // there.
    EXPECT_EQ(red->left_gui_norm_image->texY, 0.0f);
  }
  // The 7 shows that the call empties the set it is given, and does not merely add nothing to it.
  std::set<int> ids = {7};
  game->CollectUsedIds(ids);
  EXPECT_TRUE(ids.empty());
}

TEST_F(BoardDrawTest, ADraggedTileWrapsToTheOtherEdgeInEveryOrientation) {
  LoadHud();
  ASSERT_NE(Start({}, Desc(4, 4, "2111111111111111")), nullptr);
  game->stretch_axis = 1;  // a row drag
  // The angle of each orientation (a left turn is o = 1).
  const float angles[] = {0.0f, -kHalfPi, -2 * kHalfPi, -3 * kHalfPi};
  const auto local = [&](float x, float y) {
    engVector v(x, y);
    v.Rotate(game->board.angle);
    return game->board.origin + v;
  };
  for (int o = 0; o < 4; ++o) {
    SCOPED_TRACE(o);
    game->board.orientation = o;
    game->board.angle = game->board.target_angle = angles[o];
    // The drag direction turns with the board, or the step off a blocked cell would leave the row.
    engVector along(1.0f, 0.0f);
    along.Rotate(angles[o]);
    // Half a cell past the right edge of the first row enters at its left:
    // on a blocked cell (raw 2 with hits), so it moves on along the drag.
    const engVector past = local(45.0f, 5.0f);
    engVector out;
    // The row is 40 long, so 45 wraps back to 5, the centre of cell 0. With a hit still needed
    // that cell is blocked, and the point moves one cell of 10 on along the drag, to 15.
    game->board.hits_needed[0] = 1;
    game->WrapPosition(out, past, along);
    const engVector second = local(15.0f, 5.0f);
    EXPECT_NEAR(out.x, second.x, 0.01f);
    EXPECT_NEAR(out.y, second.y, 0.01f);
    // A direction with nothing along the drag stops at once.
    game->WrapPosition(out, past, engVector(0.0f, 0.0f));
    const engVector first = local(5.0f, 5.0f);
    EXPECT_NEAR(out.x, first.x, 0.01f);
    EXPECT_NEAR(out.y, first.y, 0.01f);
    // An open first cell takes it.
    game->board.hits_needed[0] = 0;
    game->WrapPosition(out, past, along);
    EXPECT_NEAR(out.x, first.x, 0.01f);
    EXPECT_NEAR(out.y, first.y, 0.01f);
  }
}

TEST_F(BoardDrawTest, TheScrollSnapTurnsTheViewToWholeCells) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  // Offsets of 20 and -30 are whole cells of 10 and need no correction. With no step the view goes
  // back toward zero: 23 gets -3 to reach 20, -17 gets 7 to reach -10. A step away from zero
  // carries it on: 23 with step 4 gets 7 to reach 30, -17 with step -4 gets -3 to reach -20.
  const struct {
    float vx, vy, stepX, stepY;
    bool snaps;
    engVector correction;
  } cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f, false, {99.0f, 99.0f}},
      {20.0f, -30.0f, 5.0f, 5.0f, false, {99.0f, 99.0f}},
      {23.0f, 0.0f, 0.0f, 0.0f, true, {-3.0f, 99.0f}},
      {23.0f, 0.0f, 4.0f, 0.0f, true, {7.0f, 99.0f}},
      {0.0f, -17.0f, 0.0f, 0.0f, true, {99.0f, 7.0f}},
      {0.0f, -17.0f, 0.0f, -4.0f, true, {99.0f, -3.0f}},
  };
  for (const auto& c : cases) {
    g_ViewTransform.offsetX = c.vx;
    g_ViewTransform.offsetY = c.vy;
    g_Camera.lastDelta = engVector(c.stepX, c.stepY);
    // GetScrollSnap writes an axis only when it corrects it, so the 99 survives elsewhere; a
    // caller must give the vector its starting values.
    engVector correction(99.0f, 99.0f);
    EXPECT_EQ(game->GetScrollSnap(&correction), c.snaps) << c.vx << " " << c.vy;
    EXPECT_NEAR(correction.x, c.correction.x, 0.01f) << c.vx << " " << c.vy;
    EXPECT_NEAR(correction.y, c.correction.y, 0.01f) << c.vx << " " << c.vy;
  }
}

TEST_F(BoardDrawTest, TheRightButtonIsTakenEvenWithoutACursor) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  const int cursor = m3.bench.Cursor();
  TFrameInput none, right;
  right.held = {2};
  // A frame with no button comes first, so button 2 goes down between the two frames instead of
  // being held from the start.
  m3.bench.kit.RunFrame(none, kFrame);
  EXPECT_FALSE(game->HandleMouseButtons());
  m3.bench.kit.RunFrame(right, kFrame);
  EXPECT_TRUE(game->HandleMouseButtons());
  EXPECT_EQ(m3.bench.Cursor(), cursor);
}

TEST_F(BoardDrawTest, AClippedTileIsDrawnCutAndItsFramesComeBackWhole) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  PopIn();
  CMatch3WorldObject* tile = game->board.GetTileAt(0);
  ASSERT_NE(tile, nullptr);
  tile->draw_alpha = 255.0f;
  TAnimationEntry* entry = nullptr;
  engFrameAnimation* frame = g_AnimationLibrary.GetInstanceAnimation(tile->current_anim, &entry);
  ASSERT_NE(frame, nullptr);
  // The library hands out pointers to its own frame and entry, so a clip that changes them for one
  // drawing must put them back, or later drawings from them would be cut too.
  const float texX = frame->texX, hotX = frame->hotX, width = entry->frameWidth;

  m3.bench.kit.ClearDrawLog();
  // The qualified name calls the base class's drawing, whatever the tile's own class does, and
  // gives the uncut picture to measure against.
  tile->CAnimWorldObject::Render();
  const std::vector<TDrawn> whole = Drawn("anim_test");
  ASSERT_FALSE(whole.empty());
  const struct {
    float dirX;
    float shift;
  } cases[] = {{1.0f, 0.0f}, {-1.0f, 0.5f}};
  for (const auto& c : cases) {
    m3.bench.kit.ClearDrawLog();
    // The call draws at once, so no Render follows. Half the width is kept here: with direction 1
    // the left half stays in its place, with -1 the right half is drawn, half a width further
    // right.
    tile->SetAnimationClip(50.0f, 80.0f, engVector(c.dirX, 0.0f));
    const std::vector<TDrawn> cut = Drawn("anim_test");
    ASSERT_EQ(cut.size(), whole.size());
    EXPECT_NEAR(cut[0].width, whole[0].width / 2, 0.01f) << c.dirX;
    EXPECT_NEAR(cut[0].height, whole[0].height, 0.01f) << c.dirX;
    EXPECT_NEAR(cut[0].x, whole[0].x + c.shift * whole[0].width, 0.01f) << c.dirX;
    EXPECT_EQ(frame->texX, texX);
    EXPECT_EQ(frame->hotX, hotX);
    EXPECT_EQ(entry->frameWidth, width);
  }
}
