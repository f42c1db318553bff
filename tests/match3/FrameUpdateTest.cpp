// The board's frame in scripted frames of 1/60 s: the opening bounce, the
// clicks text, the restart splash, the tutorials, the level end, the Ctrl
// peek, a turn with the button held, and which types cascade.
#include <algorithm>

#include "BoardGameFixture.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "match3/Match3Board.h"
#include "world/GameFlowQueries.h"

namespace {

constexpr int kCtrl = 17;

int Plays(const std::vector<std::string>& sounds, const std::string& name) {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

}  // namespace

// Adds waiting, tile laying and inventory counting to the board game fixture. Time passes here by
// running frames, so the durations below are frame counts times 1/60 s.
class FrameUpdateTest : public BoardGameFixture {
 protected:
  // Frames until the condition holds; the seconds it took, -1 when it never
  // did within the limit.
  template <class Condition>
  float SecondsUntil(Condition condition, int limit = 1200, const TFrameInput& input = {}) {
    // The condition is tested before each frame: one that already holds gives 0, and one that
    // comes true after 90 frames gives 1.5. The default limit of 1200 frames is 20 s. Since a
    // timeout gives -1, a lower bound of 0 or more on the result also catches the timeout.
    for (int i = 0; i < limit; ++i) {
      if (condition()) return static_cast<float>(i) * kFrame;
      Frames(1, input);
    }
    return -1.0f;
  }

  // Replaces the tiles by letters in cell order: R red, G green, B blue,
  // O gold.
  void Lay(const std::string& layout) {
    for (int i = 0; i < game->board.CellCount(); ++i) {
      // The old tile leaves the scene and its map entry goes before a new one is created for the
      // same cell, so no entry is left pointing at a removed object.
      if (CMatch3WorldObject* old = game->board.GetTileAt(i))
        g_WorldObjectRegistry.RemoveObjectFromScene(old, true);
      game->board.tiles.erase(i);
      const char c = layout[static_cast<size_t>(i)];
      const char* name = c == 'R' ? "red" : c == 'G' ? "green" : c == 'B' ? "blue" : "gold";
      // A failed ASSERT leaves this helper but not the calling test, which goes on with a partly
      // laid board.
      ASSERT_NE(game->board.CreateTile(i, name), nullptr);
    }
    g_WorldObjectRegistry.Update(0.0f);
  }

  // Counts matching entries rather than stopping at the first, so an item given twice shows up as
  // 2.
  int ItemCount(const std::string& name) {
    int count = 0;
    for (const TInventoryItemState& item : Location().items)
      if (item.name == name) ++count;
    return count;
  }
};

TEST_F(FrameUpdateTest, TheOpeningBounceHoldsTheFrameAndTheClicksTextNeverGoesBelowZero) {
  LoadHud();
  ASSERT_NE(Start({"click_limit:10"}), nullptr);
  const engVector scattered = game->board.tiles.begin()->second->position;
  // The expectations sit inside the condition so that they run before every frame of the bounce,
  // and once more after the frame that ends it.
  const float bounce = SecondsUntil([&] {
    // Nothing else of the frame runs meanwhile.
    EXPECT_EQ(game->tutorial_delay, 1.8f);
    EXPECT_EQ(game->board.tiles.begin()->second->position, scattered);
    return !game->pop_in;
  });
  EXPECT_GT(bounce, 0.5f);
  EXPECT_LT(bounce, 0.7f);
  EXPECT_GT(game->board_alpha, 200.0f);
  EXPECT_EQ(game->board.scale, 1.0f);

  // With a limit of 10, 4 used clicks leave 6 and 10 leave 0; 12 would give -2 and must still read
  // 0. The special state begins at exactly 10.
  for (int used : {4, 10, 12}) {
    game->board.saved.current_clicks = used;
    Frames(1);
    const auto* text = dynamic_cast<CText*>(Control("clicks_text"));
    ASSERT_NE(text, nullptr);
    const std::u16string expected = used == 4 ? u"6" : u"0";
    EXPECT_EQ(text->GetText(), expected) << used;
    EXPECT_EQ(game->IsSpecialStateActive(), used >= 10) << used;
  }
}

TEST_F(FrameUpdateTest, TheRestartSplashShowsAtMostOncePerFifteenSecondsWithoutALimit) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  PopIn();
  CBaseGui* splash = Control("restart_splash");
  // Set by hand in place of a real dead end. The frame that shows the splash also clears the flag,
  // so the flag tells below when the splash came.
  game->board.no_moves = true;
  Frames(1);
  EXPECT_TRUE(splash->IsVisible());
  EXPECT_FALSE(game->board.no_moves);
  splash->SetVisible(false);

  game->board.no_moves = true;
  // The flag stays set while the splash is held back. The limit of 20 s leaves room for the 15 s
  // wait.
  const float again = SecondsUntil([&] { return !game->board.no_moves; }, 1200);
  EXPECT_GT(again, 14.9f);
  EXPECT_LT(again, 15.1f);

  // A click limit, or a negative one, keeps it away.
  for (const char* limit : {"click_limit:5", "click_limit:-1"}) {
    ASSERT_NE(Start({limit}), nullptr);
    PopIn();
    // The flag remaining set after a second shows that no splash consumed it. A limit of -1 counts
    // as a limit here, unlike a missing one.
    game->board.no_moves = true;
    Frames(60);
    EXPECT_TRUE(game->board.no_moves) << limit;
  }
}

TEST_F(FrameUpdateTest, TutorialsShowOncePerTypeAndPerInventoryItem) {
  // Describes one page for game type 1 and one for the compass. The key has none, which the last
  // part of the test depends on.
  m3.bench.kit.AddFile("data/scripts/Game/tutorial.xml",
                       "<Tutorial_Desc><Array><tutorial><game_type>1</game_type></tutorial>"
                       "<tutorial><inventory_obj>compass</inventory_obj></tutorial>"
                       "</Array></Tutorial_Desc>");
  LoadHud();
  CBaseGui* hintSplash = Control("hint_splash");
  CBaseGui* modePage = Control("tutorial_splash");
  CBaseGui* itemPage = Control("tutorial_hint_splash");
  TProgress& progress = m3.bench.Profile().progress;

  // Hints off, or the hint pop-up enabled, hold the pages back.
  progress.hints_enabled = 0;
  ASSERT_NE(Start({"game_type:1"}), nullptr);
  // 2.5 s outlasts the opening bounce, under 0.7 s, plus the tutorial delay of 1.8 s, so the pages
  // are held back by the setting and not by the clock.
  Frames(150);
  EXPECT_TRUE(progress.shown_tutorials.empty());
  progress.hints_enabled = 1;
  hintSplash->SetEnabled(true);
  strip.current = "compass";
  Frames(10);
  EXPECT_TRUE(progress.shown_tutorials.empty());
  EXPECT_TRUE(progress.string_list.empty());
  hintSplash->SetEnabled(false);
  // So does the in-game menu, which the board plays on under.
  const auto installed = g_GameFlowQueries.isSystemDialogOpen;
  g_GameFlowQueries.isSystemDialogOpen = [](const CGameController* controller) {
    return controller == nullptr;
  };
  Frames(10);
  EXPECT_TRUE(progress.shown_tutorials.empty());
  EXPECT_TRUE(progress.string_list.empty());
  // The query is global, so it is put back before the pages are expected. Only EXPECTs stand in
  // between, and they do not leave the test early.
  g_GameFlowQueries.isSystemDialogOpen = installed;

  const float shown = SecondsUntil([&] { return modePage->IsVisible(); });
  EXPECT_GE(shown, 0.0f);
  EXPECT_EQ(progress.shown_tutorials, std::vector<int32_t>{1});
  EXPECT_TRUE(itemPage->IsVisible());
  EXPECT_EQ(progress.string_list, std::vector<std::string>{"compass"});

  // Once each: a new board of the same type and item shows nothing.
  for (CBaseGui* page : {modePage, itemPage}) {
    Frames(30);
    dynamic_cast<CXDialog*>(page)->Close(true);
    Frames(30);
    ASSERT_FALSE(page->IsVisible());
  }
  ASSERT_NE(Start({"game_type:1"}), nullptr);
  Frames(180);
  EXPECT_FALSE(modePage->IsVisible());
  EXPECT_FALSE(itemPage->IsVisible());
  // An item without a page is noted but shows none.
  strip.current = "key";
  Frames(1);
  EXPECT_EQ(progress.string_list, (std::vector<std::string>{"compass", "key"}));
  EXPECT_FALSE(itemPage->IsVisible());
}

TEST_F(FrameUpdateTest, TheLevelEndFliesTheArtefactOnceThenTheBoardLeaves) {
  LoadHud();
  for (bool midTransition : {false, true}) {
    SCOPED_TRACE(midTransition ? "mid-transition" : "at play");
    Location().items.clear();
    // The sound log runs on through both passes, so each pass compares with the count it started
    // from.
    const int before = Plays(m3.bench.Sounds(), "end_level_artefact");
    ASSERT_NE(Start({"game_type:0", "bonus_artefact:compass"}), nullptr);
    PopIn();
    Frames(5);
    // Activating the group button starts a change of mode, so the level end arrives while that is
    // still running.
    if (midTransition) g_GuiEventRegistry.Dispatch(0, GE_ACTIVATE, Control("group_btn"));
    g_LevelEndShown = true;
    const engVector first = game->board.tiles.begin()->second->position;
    // The tolerance of 0.05 s is three frames.
    const float artefact = SecondsUntil([&] { return game->artefact_given; });
    EXPECT_NEAR(artefact, 1.5f, 0.05f);
    EXPECT_TRUE(game->board.goal_reached);
    EXPECT_EQ(ItemCount("compass"), 1);
    if (!midTransition) {
      // The tiles wait 1.2 s before they fly out.
      EXPECT_NE(game->board.tiles.begin()->second->position, first);
    }
    const float leaving = SecondsUntil([&] { return game->board_leaving; });
    EXPECT_GT(leaving, 0.0f);
    // Two more seconds give the artefact a chance to be sent twice; one sound and one item show
    // that it was not.
    Frames(120);
    EXPECT_EQ(Plays(m3.bench.Sounds(), "end_level_artefact") - before, 1);
    EXPECT_EQ(ItemCount("compass"), 1);
    EXPECT_TRUE(game->board.goal_reached);
    EXPECT_EQ(game->board_alpha, 0.0f);
    // This global outlives the board. Left set, the next pass would start with its level already
    // ended.
    g_LevelEndShown = false;
  }
}

TEST_F(FrameUpdateTest, TheExitWaitsForTheEndWaitAndThenForTheTilesToArrive) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  PopIn();
  Frames(5);
  g_LevelEndShown = true;
  const engVector first = game->board.tiles.begin()->second->position;
  const float flying =
      SecondsUntil([&] { return game->board.tiles.begin()->second->position != first; });
  EXPECT_NEAR(flying, 1.2f, 0.05f);
  // Counted from the moment the tiles began to move, not from the level end.
  const float leaving = SecondsUntil([&] { return game->board_leaving; });
  // The tiles reach the point below the screen, then 0.5 s more.
  EXPECT_GT(leaving, 0.5f);
  for (const auto& [cell, tile] : game->board.tiles) {
    const engVector to(512.0f, 1000.0f);
    // Arrival is tested loosely: tiles may stop up to 200 from the shared target instead of piling
    // up on it.
    EXPECT_LE((tile->position - to).Length(), 200.0f);
  }
}

TEST_F(FrameUpdateTest, AnEmptyArtefactSendsNothingButWinsTheLevel) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  PopIn();
  Frames(5);
  const size_t items = Location().items.size();
  g_LevelEndShown = true;
  // No artefact was named at the start, yet artefact_given must still be set, since the rest of
  // the level end waits for it. The bound also rejects a timeout.
  EXPECT_GT(SecondsUntil([&] { return game->board.goal_reached && game->artefact_given; }), 1.4f);
  EXPECT_EQ(Location().items.size(), items);
  EXPECT_EQ(Plays(m3.bench.Sounds(), "end_level_artefact"), 0);
}

TEST_F(FrameUpdateTest, ReleasingCtrlRestoresTheTilesAfterAPeek) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  const auto allAt = [&](float alpha) {
    for (const auto& [cell, tile] : game->board.tiles)
      if (tile->draw_alpha != alpha) return false;
    return true;
  };
  // A new board's tiles come up within seconds.
  EXPECT_GT(SecondsUntil([&] { return allAt(255.0f); }, 600), 0.0f);
  TFrameInput ctrl;
  ctrl.held = {kCtrl};
  // The peek runs twice a frame: 400 down and 200 up per second.
  const float faded = SecondsUntil([&] { return allAt(0.0f); }, 600, ctrl);
  EXPECT_GT(faded, 0.5f);
  EXPECT_LT(faded, 0.8f);
  const float restored = SecondsUntil([&] { return allAt(255.0f); }, 600);
  EXPECT_GT(restored, 1.1f);
  EXPECT_LT(restored, 1.5f);
}

TEST_F(FrameUpdateTest, AHeldButtonIsStoredInEveryFrameOfATurn) {
  LoadHud();
  ASSERT_NE(Start({}), nullptr);
  PopIn();
  Frames(5);
  // The button starts up, so a true value later can come from nothing but the held frames.
  ASSERT_FALSE(game->prev_held);
  game->RotateField(true);
  TFrameInput held;
  held.held = {1};
  held.mouseX = held.mouseY = 900.0f;
  int turning = 0;
  for (int i = 0; i < 120 && game->board.angle != game->board.target_angle; ++i) {
    Frames(1, held);
    // The frame that completes the turn is left out, because the rules for a running turn no
    // longer apply to it.
    if (game->board.angle == game->board.target_angle) break;
    ++turning;
    EXPECT_TRUE(game->prev_held) << i;
    EXPECT_EQ(game->board.action_state, 0);
  }
  // Without this, a turn that never started would skip the loop and pass.
  EXPECT_GT(turning, 0);
}

TEST_F(FrameUpdateTest, OnlyClassicAndStretchBoardsCascade) {
  // Four letters to a row: RRRG, GBOB, BOGO, OGBG. The top row holds the one run, so a cascade has
  // to begin at cell 0.
  const std::string layout = "RRRGGBOBBOGOOGBG";
  const struct {
    int type;
    bool cascades;
  } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
  LoadHud(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Location().location_extra = -1;
    ASSERT_NE(Start({"game_type:" + std::to_string(c.type)}), nullptr);
    PopIn();
    Frames(3);
    Lay(layout);
    CMatch3WorldObject* first = game->board.GetTileAt(0);
    Frames(2);
    // The pointers are compared and never followed, since a cascade may already have destroyed the
    // first tile.
    EXPECT_EQ(game->board.GetTileAt(0) != first, c.cascades);
  }
}
