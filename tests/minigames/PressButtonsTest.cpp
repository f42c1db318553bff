// The press-buttons sequence: the answer text, the phases with and without
// the demonstration, the window of latest presses, the wrong verdict (smoke,
// flash, the demonstration again once the smoke is gone), the right one,
// both effects stopped 2 s after a verdict, the hint button, and the four
// sequence and carry games made by their type codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PressBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "media/ParticleManager.h"
#include "minigames/AddsCorrect.h"
#include "minigames/MiniGameRegistry.h"
#include "minigames/NotePadGame.h"
#include "minigames/PaletteFlower.h"
#include "minigames/PressButtonsGame.h"

namespace {

class PressButtons : public PressBench {
 public:
  // Smoke "Get_Hint" for a wrong sequence, sparkles "fx_test" for the right.
  static std::string Members(const char* words, bool noDemo) {
    return std::string("<user_particle1>Get_Hint</user_particle1>") +
           "<user_particle2>fx_test</user_particle2><wait_press_demo>0.1</wait_press_demo>" +
           "<wait_demo_step>0.2</wait_demo_step><pause_time>0.5</pause_time><words>" + words +
           "</words><type_no_demo>" + (noDemo ? "1" : "0") + "</type_no_demo>";
  }
  // Frames until the game takes input; the demonstrated elements in order.
  std::vector<int> Demonstration(CPressButtonsGame& game) {
    std::vector<int> shown;
    std::vector<float> timers(game.desc.Sprites_Desc_States.size(), 0.0f);
    for (int n = 0; n < 600 && game.phase != CPressButtonsGame::INPUT; ++n) {
      Frame(game);
      auto& elements = game.desc.Sprites_Desc_States;
      for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].kind == 2 && elements[i].press_timer > timers[i]) shown.push_back(int(i));
        timers[i] = elements[i].press_timer;
      }
    }
    return shown;
  }
};

TEST(PressAnswer, ParseTable) {
  struct Row {
    const char* text;
    std::vector<int> answer;
  };
  for (const Row& row : {Row{"3 1 2", {3, 1, 2}}, Row{"", {0}}, Row{"2  1", {2, 0, 1}},
                         Row{"x", {0}}, Row{"12abc 4", {12, 4}}, Row{"-1", {-1}}})
    EXPECT_EQ(CPressButtonsGame::ParseAnswer(row.text), row.answer) << row.text;
}

TEST_F(PressButtons, PhasesWithAndWithoutTheDemonstration) {
  struct Case {
    bool noDemo;
    std::vector<int> shown;
    std::vector<std::string> sounds;
  };
  for (const Case& row :
       {Case{false, {2, 0, 1}, {"chime", "chime", "chime"}}, Case{true, {}, {}}}) {
    SCOPED_TRACE(row.noDemo ? "no demonstration" : "demonstration");
    bench.kit.Engine().effectPlays.clear();
    auto game = MakeWith<CPressButtonsGame>(Row(3), Members("2 0 1", row.noDemo));
    EXPECT_EQ(game->phase, CPressButtonsGame::START_PAUSE);
    EXPECT_EQ(game->start_pause, row.noDemo ? 0.0f : 0.5f);
    // Nothing is demonstrated during the start pause.
    for (int n = 0; n < 25 && !row.noDemo; ++n) Frame(*game);
    if (!row.noDemo) {
      EXPECT_EQ(game->phase, CPressButtonsGame::START_PAUSE);
    }
    EXPECT_EQ(Demonstration(*game), row.shown);
    EXPECT_EQ(bench.Sounds(), row.sounds);
    EXPECT_EQ(game->phase, CPressButtonsGame::INPUT);
    // A wrong full sequence: a verdict only with the demonstration.
    for (size_t i : {0u, 1u, 2u}) ASSERT_TRUE(Press(*game, i));
    EXPECT_EQ(game->phase, row.noDemo ? CPressButtonsGame::INPUT : CPressButtonsGame::WRONG);
    EXPECT_FALSE(game->IsCompleted());
  }
}

TEST_F(PressButtons, WithoutDemonstrationTheLatestPressesSolve) {
  auto game = MakeWith<CPressButtonsGame>(Row(6), Members("3 1 2", true));
  ASSERT_TRUE(Until(*game, [&] { return game->phase == CPressButtonsGame::INPUT; }));
  for (size_t i : {5u, 3u, 1u}) {
    ASSERT_TRUE(Press(*game, i));
    EXPECT_FALSE(game->IsCompleted()) << i;
  }
  ASSERT_TRUE(Press(*game, 2));
  EXPECT_EQ(game->pressed, (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(PressButtons, WrongSequenceFlashesAndReplaysAfterTheSmoke) {
  auto game = MakeWith<CPressButtonsGame>(Row(3), Members("2 0 1", false));
  ASSERT_EQ(Demonstration(*game), (std::vector<int>{2, 0, 1}));
  ASSERT_NE(Hint(), nullptr);
  EXPECT_EQ(Hint()->GetButtonState(), BS_DISABLED);
  for (size_t i : {0u, 1u}) ASSERT_TRUE(Press(*game, i));
  EXPECT_EQ(game->pressed, (std::vector<int>{0, 1}));
  ASSERT_TRUE(Press(*game, 2));
  EXPECT_TRUE(game->pressed.empty());
  EXPECT_TRUE(Emitted("start Get_Hint"));
  EXPECT_EQ(game->demo_position, 0);

  // The mask rises to 255 and falls to 0 at 500 a second (about 0.51 s
  // each way), then the demonstration starts again.
  float peak = 0.0f;
  int frames = 0;
  while (game->phase == CPressButtonsGame::WRONG && frames < 200) {
    Frame(*game);
    peak = std::max(peak, game->mask_alpha);
    ++frames;
  }
  EXPECT_EQ(peak, 255.0f);
  EXPECT_EQ(game->mask_alpha, 0.0f);
  EXPECT_NEAR(frames, 62, 3);
  ASSERT_EQ(game->phase, CPressButtonsGame::DEMO);
  // The smoke still plays: the demonstration waits for it.
  EXPECT_TRUE(g_ParticleManager.IsAlive(game->desc.user_particle1_id));
  for (int n = 0; n < 30; ++n) Frame(*game);
  EXPECT_EQ(game->demo_position, 0);
  EXPECT_EQ(Demonstration(*game), (std::vector<int>{2, 0, 1})) << "from the first entry";
  EXPECT_FALSE(g_ParticleManager.IsAlive(game->desc.user_particle1_id));
}

TEST_F(PressButtons, RightSequenceSparklesForTwoSecondsAndFreesTheHint) {
  auto game = MakeWith<CPressButtonsGame>(Row(3), Members("2 0 1", false));
  Demonstration(*game);
  for (size_t i : {2u, 0u, 1u}) ASSERT_TRUE(Press(*game, i));
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_TRUE(Emitted("start fx_test"));
  const int sparkles = game->desc.user_particle2_id;
  EXPECT_TRUE(g_ParticleManager.IsAlive(sparkles));
  Frame(*game);
  EXPECT_EQ(Hint()->GetButtonState(), BS_NORMAL);
  // Stopped (interrupted, not cut) once 2 s have run since the verdict.
  int frames = 0;
  while (!Emitted("stop fx_test") && frames < 200) {
    Frame(*game);
    ++frames;
  }
  EXPECT_NEAR(frames, 118, 3);
}

TEST_F(PressButtons, DemonstratedIndexBeyondTheElementsTakesAStep) {
  auto game = MakeWith<CPressButtonsGame>(Row(2), Members("7 1", false));
  EXPECT_EQ(Demonstration(*game), std::vector<int>{1});
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"chime"});
  // Element 1 waited the step of the index that showed nothing.
  EXPECT_EQ(game->phase, CPressButtonsGame::INPUT);
}

TEST_F(PressButtons, TypeCodesMakeTheSequenceAndCarryGames) {
  RegisterMiniGames();
  EXPECT_NE(dynamic_cast<CPressButtonsGame*>(MakeGame(GAME_PRESS_BUTTONS_GAME).get()), nullptr);
  EXPECT_NE(dynamic_cast<CPaletteFlower*>(MakeGame(GAME_PALETTE_FLOWER).get()), nullptr);
  EXPECT_NE(dynamic_cast<CNotePadGame*>(MakeGame(GAME_NOTE_PAD_GAME).get()), nullptr);
  EXPECT_NE(dynamic_cast<CAddsCorrect*>(MakeGame(GAME_ADDS_CORRECT).get()), nullptr);
  ClearGameTypes();
}

}  // namespace
