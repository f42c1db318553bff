// The controller's frame: the phase machine on a scripted placeholder game,
// the cross-fade, the zoom, the shake and the hint charge.
#include <gtest/gtest.h>

#include "app/DeveloperFlags.h"
#include "app/LevelScore.h"
#include "app/Profile.h"
#include "app/ProfileManager.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "support/GuiTestKit.h"
#include "world/ControllerFlags.h"
#include "world/ControllerState.h"
#include "world/CurrentGame.h"
#include "world/GameController.h"
#include "world/SceneRequest.h"
#include "xml/GameParams.h"

namespace {

// A game whose answers the test sets per frame.
class ScriptedGame : public CBaseGame {
 public:
  // Completion and the goal are answered from one flag, so a test cannot have one without the
  // other.
  bool IsCompleted() override { return completed; }
  bool IsGoalReached() override { return completed; }
  bool IsSpecialStateActive() override { return special; }
  bool completed = false, special = false;
};

class ControllerPhaseTest : public ::testing::Test {
 protected:
  // The current name can be chosen only after the profile is added. The controller's score and
  // story progress go to this profile, and Profile() reads them back.
  void SetUp() override {
    TProfile profile;
    profile.name = u"Kim";
    profile.options.sound_volume = 50;
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    // Tests compare names from this list with kit.ManagerPlays(), so a sound expected there
    // belongs here too.
    for (const char* name : {"level_end", "game_results", "game_end", "subgame_click"})
      kit.AddManagerSound(name);
    game.SetGameDesc(&record);
    g_CurrentGame = &game;
    g_CurrentGameDesc = &record;
    g_PlayHeld = false;
    g_LevelScore = 0;
    // Tests write their own waits, fade mode and hint time into the global parameters; this copy
    // lets TearDown put them back.
    m_SavedParams = g_GameParams;
  }
  void TearDown() override {
    g_GameParams = m_SavedParams;
    g_CurrentGame = nullptr;
    g_CurrentGameDesc = nullptr;
    // Null after a cross-fade that ran to its end, and deleting null does nothing. It matters when
    // the loop gave up at its frame limit and the parent is still there.
    delete g_ParentGame;
    g_ParentGame = nullptr;
    g_CrossFade = 255.0f;
    g_FastHint = false;
    g_ShakeActive = false;
    g_LevelMode = LEVEL_MODE_NONE;
    g_ProfileManager.Clear();
  }
  // Valid between SetUp and the Clear in TearDown; the pointer is dereferenced without a check.
  TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }

  GuiTestKit kit;
  TGame record;
  ScriptedGame game;
  CGameController controller;

 private:
  TGameParams m_SavedParams;
};

TEST_F(ControllerPhaseTest, WonLevelWaitsAndAddsItsScoreOnce) {
  struct Case {
    int returnTo;
    float timeWaitEnd, paramWait;
    int framesInPhase4;  // at 0.1 s a frame
  };
  // A game to return to (3) ends phase 4 in one frame despite the 5 s waits. With -1 the record's
  // own wait counts: 0.35 s is passed at 0.4 s, the fourth frame, and the 9 s parameter is
  // ignored. A record wait of 0 falls back to the parameter: 0.25 s is passed at 0.3 s, the third
  // frame.
  const Case cases[] = {{3, 5.0f, 5.0f, 1}, {-1, 0.35f, 9.0f, 4}, {-1, 0.0f, 0.25f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returnTo);
    record.return_to_game_n = c.returnTo;
    record.time_wait_end = c.timeWaitEnd;
    g_GameParams.wait_time_for_game_end = c.paramWait;
    Profile().score = 100;
    g_LevelScore = 40;
    controller.phase = 2;
    game.completed = false;
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 2);
    game.completed = true;
    g_FlyingObjectCount = 1;  // a flight in the air holds the win back
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 2);
    g_FlyingObjectCount = 0;
    controller.Update(0.1f);
    EXPECT_EQ(controller.phase, 4);
    // 100 + 40: the level score is added on the frame that enters phase 4. The same sum is checked
    // again after the wait, so a second addition on a later frame would show as 180.
    EXPECT_EQ(Profile().score, 140);
    int frames = 0;
    // The limit of 100 frames turns a phase that never ends into a failed count instead of a hang.
    while (controller.phase == 4 && frames < 100) {
      controller.Update(0.1f);
      EXPECT_TRUE(g_LevelEndShown);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesInPhase4);
    // Phase 0, then the next story step: none left with the game completed
    // leads to the after-level phase.
    EXPECT_EQ(controller.phase, 6);
    EXPECT_EQ(Profile().score, 140);
    const std::vector<std::string> plays = kit.ManagerPlays();
    // Has to be an ASSERT: with fewer than three plays, end() - 3 would point before the start of
    // the vector.
    ASSERT_GE(plays.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(plays.end() - 3, plays.end()),
              (std::vector<std::string>{"level_end", "game_end", "game_results"}));
  }
}

TEST_F(ControllerPhaseTest, SpecialStateAndRequestsChooseTheirPhases) {
  game.special = true;
  // The special state takes the machine from phase 3 to 7 in one frame, with the results sound.
  controller.phase = 3;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 7);
  EXPECT_EQ(kit.ManagerPlays().back(), "game_results");
  game.special = false;

  // A requested game that the level does not reach is dropped.
  game.next_game_request = 8;
  controller.phase = 2;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 10);
  // The game's request is withdrawn here by the test; requested_game is the controller's own
  // field, and the frame that goes back to phase 2 must leave it at -1.
  game.next_game_request = -1;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 2);
  EXPECT_EQ(controller.requested_game, -1);

  // Without a game the machine rests.
  g_CurrentGame = nullptr;
  controller.Update(0.1f);
  EXPECT_EQ(controller.phase, 0);
}

TEST_F(ControllerPhaseTest, CrossFadeSpeedAndTheParentGoes) {
  struct Case {
    bool alphaTranslate;
    int frames;  // at 0.04 s a frame
  };
  // Without alpha_translate one frame of 0.04 s completes the fade. With it seven frames (0.28 s)
  // are too few and the eighth (0.32 s) completes it.
  for (const Case c : {Case{false, 1}, Case{true, 8}}) {
    g_GameParams.alpha_translate = c.alphaTranslate;
    // Update has to set the pointer back to null when the fade is done; the loop below waits for
    // that.
    g_ParentGame = new ScriptedGame();
    g_CrossFade = 0.0f;
    controller.phase = 2;
    int frames = 0;
    while (g_ParentGame && frames < 100) {
      controller.Update(0.04f);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    // An exact comparison: the fade must stop on 255 itself, not a step beyond it.
    EXPECT_EQ(g_CrossFade, 255.0f);
  }
}

TEST_F(ControllerPhaseTest, ZoomReachesItsScaleAndMovesOn) {
  controller.phase = 15;
  game.game_scale = 1.0f;
  int frames = 0;
  // At 0.01 s a frame the zoom has 10 s to grow from 1.0 to 1.3 before the loop gives up.
  while (controller.phase == 15 && frames < 1000) {
    controller.Update(0.01f);
    ++frames;
  }
  EXPECT_EQ(controller.phase, 10);
  EXPECT_FLOAT_EQ(game.game_scale, 1.3f);
  EXPECT_FALSE(g_CameraScrollAllowed);
}

TEST_F(ControllerPhaseTest, ShakeEndsAtItsBaseAndTheScaleSettles) {
  // A fixed seed makes the random shaking the same on every run.
  kit.Engine().Random_Seed(99);
  g_ViewTransform.offsetX = 40.0f;
  g_ViewTransform.offsetY = -12.0f;
  controller.shake_base = engVector(40.0f, -12.0f);
  controller.shake_strength = 2.0f;
  g_ShakeActive = true;
  // The shake and the return of the scale may end on different frames, so the loop runs until both
  // are over, for at most 20 s of game time.
  for (int frame = 0; frame < 2000 && (g_ShakeActive || controller.restore_game_scale); ++frame)
    controller.Update(0.01f);
  EXPECT_FALSE(g_ShakeActive);
  // Compared exactly: the offsets must be set back to the base, as a remainder of the last random
  // step would shift the view for good.
  EXPECT_EQ(g_ViewTransform.offsetX, 40.0f);
  EXPECT_EQ(g_ViewTransform.offsetY, -12.0f);
  EXPECT_FLOAT_EQ(game.game_scale, 1.0f);
}

TEST_F(ControllerPhaseTest, FastHintKeepsTheChargeFull) {
  g_GameParams.hint_charge_time = 30.0f;
  g_HintCharge = 0.0f;
  controller.phase = 2;
  // A normal frame adds its own length to the charge, 0 + 0.1; with g_FastHint one frame fills it
  // to hint_charge_time.
  controller.Update(0.1f);
  EXPECT_FLOAT_EQ(g_HintCharge, 0.1f);
  g_FastHint = true;
  controller.Update(0.1f);
  EXPECT_FLOAT_EQ(g_HintCharge, 30.0f);
}

TEST_F(ControllerPhaseTest, LastLocationWithoutComicsEndsInTheMainMenu) {
  std::vector<std::pair<int, bool>> requests;
  const auto saved = g_SceneSwitchRequest;
  // The handler holds a reference to the local list, so the saved one is put back before the test
  // returns.
  g_SceneSwitchRequest = [&requests](int id, bool now) { requests.emplace_back(id, now); };
  controller.phase = 14;
  for (int frame = 0; frame < 100 && controller.phase == 14; ++frame) controller.Update(0.1f);
  g_SceneSwitchRequest = saved;
  EXPECT_EQ(g_LevelMode, LEVEL_MODE_LOCATION_FINISHED);
  EXPECT_EQ(Profile().progress.story_completed, 1);
  // One single request is expected over all the frames, so a phase that asked again on a later
  // frame would fail here.
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{kSceneMainMenu, false}}));
}

}  // namespace
