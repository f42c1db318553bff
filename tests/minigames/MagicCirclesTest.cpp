// The magic circles and the super magic circles: the held circle's snap
// (and the two decimals the glide leaves), the full-turn wrap, solved
// angles after real drags and glides and by the skip, the super partner
// turned back and its mirrored target, the pointer on the centre, the
// success effect started once and stopped after 2 s with no input after,
// and the looped press sound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/MagicCircles.h"
#include "minigames/SuperMagicCircles.h"

namespace {

class Circles : public TurningBench {
 public:
  static constexpr float kPi = 3.1415927f;
  static constexpr float kStep = 0.7853982f;  // of 8 a turn

  // Circles (boxes 100 x 50 about their centres) at (100 + 200 i, 100), of
  // 8 steps, at the first angles, with the hum as their press sound.
  static std::vector<TSpriteStates> Rings(const std::vector<int>& first) {
    std::vector<TSpriteStates> rings;
    for (size_t i = 0; i < first.size(); ++i) {
      rings.push_back(Piece(-1, Centre(i), "pivot_box"));
      rings.back().angles = 8;
      rings.back().first_angle = first[i];
      rings.back().press_sound = "click";
    }
    return rings;
  }
  template <class Game = CMagicCircles>
  std::unique_ptr<Game> Make(const std::vector<TSpriteStates>& rings) {
    return MakeWith<Game>(rings, "<user_particle2>fx_test</user_particle2>");
  }
  static engVector Centre(size_t i) { return {100.0f + 200.0f * float(i), 100.0f}; }
  static engVector Round(size_t i, float degrees, float r = 20.0f) {
    const float a = degrees * kPi / 180.0f;
    return Centre(i) + engVector(r * std::cos(a), r * std::sin(a));
  }
  engVector pointer;
  // Holds the button on circle i and moves round its centre in steps of 2
  // degrees until the circle has turned on by at least the angle (radians).
  void TurnBy(CMagicCircles& game, size_t i, float by) {
    pointer = Round(i, 0);
    Hold(game, pointer);
    ASSERT_EQ(game.mode, CMagicCircles::kTurning);
    const TSpriteStates& ring = game.desc.Sprites_Desc_States[i];
    float turned = 0.0f, last = ring.angle;
    for (float d = 2; d < 720 && turned < by; d += 2) {
      pointer = Round(i, d);
      Hold(game, pointer);
      float step = ring.angle - last;
      if (step < -kPi) step += 2.0f * kPi;
      turned += step;
      last = ring.angle;
    }
  }
  // The release where the pointer stands (unless done), then frames until
  // the glide is over.
  void LetGo(CMagicCircles& game) {
    if (game.mode == CMagicCircles::kTurning) Release(game, pointer);
    for (int n = 0; n < 600 && game.mode != CMagicCircles::kIdle; ++n) Frame(game);
    EXPECT_EQ(game.mode, CMagicCircles::kIdle);
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : bench.emitters) n += e == entry;
    return n;
  }
};

TEST_F(Circles, TheHeldCircleSnapsToTheNearerStepAndTheGlideLeavesTwoDecimals) {
  auto game = Make(Rings({0}));
  TSpriteStates& ring = game->desc.Sprites_Desc_States[0];
  game->held = &ring;
  struct Row {
    float angle, target;
  };
  for (const Row& row : {Row{0.39f, 0.0f}, Row{0.40f, kStep}, Row{kStep, kStep},
                         Row{2.0f * kStep, 2.0f * kStep}, Row{6.2f, 6.2831855f}}) {
    ring.angle = ring.target_angle = row.angle;
    game->SnapHeldCircle();
    EXPECT_EQ(ring.target_angle, row.target) << row.angle;
  }
  game->held = nullptr;

  ring.angle = ring.target_angle = 0.40f;
  Hold(*game, Centre(0));
  LetGo(*game);
  EXPECT_EQ(ring.angle, 0.78f);
}

TEST_F(Circles, AnAngleWithinAHundredthOfAFullTurnWrapsToZero) {
  struct Row {
    float angle, wrapped;
  };
  for (const Row& row : {Row{6.28f, 0.0f}, Row{6.275f, 0.0f}, Row{6.29f, 0.0f}, Row{6.27f, 6.27f},
                         Row{0.0f, 0.0f}}) {
    float angle = row.angle;
    CMagicCircles::WrapFullTurn(angle);
    EXPECT_EQ(angle, row.wrapped) << row.angle;
  }
  // A circle turned on past a full turn stands within one again.
  auto game = Make(Rings({7}));
  const TSpriteStates& ring = game->desc.Sprites_Desc_States[0];
  TurnBy(*game, 0, kStep + 0.05f);
  EXPECT_LT(ring.angle, 0.39f);
  EXPECT_GE(ring.angle, 0.0f);
  EXPECT_LE(ring.angle, 6.2831855f);
  LetGo(*game);
  EXPECT_EQ(ring.angle, 0.0f);
}

TEST_F(Circles, RealDragsAndGlidesSolveWithAndWithoutASetDelta) {
  struct Row {
    int reference, delta;
  };
  // The reference stands on an uncut grid value from the load; the turned
  // circle's angle is cut to two decimals by its glide.
  for (const Row& row : {Row{2, 0}, Row{0, 2}, Row{3, 2}}) {
    std::vector<TSpriteStates> rings = Rings({row.reference, 0});
    rings[1].need_delta_first_angle = row.delta;
    auto game = Make(rings);
    const TSpriteStates& ring = game->desc.Sprites_Desc_States[1];
    const float goal = float(row.reference + row.delta) * kStep;
    TurnBy(*game, 1, goal - kStep / 2.0f + 0.05f);
    LetGo(*game);
    EXPECT_NEAR(ring.angle, goal, 0.01f) << row.reference << " " << row.delta;
    Frame(*game);
    EXPECT_TRUE(game->IsCompleted()) << row.reference << " " << row.delta;
  }
  // One step short is not solved.
  std::vector<TSpriteStates> rings = Rings({0, 0});
  rings[1].need_delta_first_angle = 2;
  auto game = Make(rings);
  TurnBy(*game, 1, kStep / 2.0f + 0.05f);
  LetGo(*game);
  Frame(*game);
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(Circles, TheSkipSetsEveryCircleToItsSolvedAngle) {
  std::vector<TSpriteStates> rings = Rings({5, 1, 4});
  rings[1].need_delta_first_angle = 0;
  rings[2].need_delta_first_angle = 4;
  auto game = Make(rings);
  const auto& r = game->desc.Sprites_Desc_States;
  EXPECT_FALSE(game->IsSolved());
  game->ApplyPresetState();
  EXPECT_EQ(r[1].angle, r[0].angle);
  EXPECT_NEAR(r[2].angle, 1.0f * kStep, 1e-5f) << "nine steps on: one past the full turn";
  Frame(*game);
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(Circles, ASuperPartnerTurnsBackAndMirrorsTheSnap) {
  std::vector<TSpriteStates> rings = Rings({0, 4});
  rings[0].mutex = 1;
  rings[1].mutex = 1;  // itself: no partner
  auto game = Make<CSuperMagicCircles>(rings);
  const auto& r = game->desc.Sprites_Desc_States;
  TurnBy(*game, 0, 0.5f);
  const float turned = r[0].angle;
  EXPECT_NEAR(r[1].angle, 4.0f * kStep - turned, 1e-4f);
  // Released near 0.5, the held circle glides on to one step; its partner
  // by as much the other way.
  Release(*game, pointer);
  ASSERT_EQ(game->mode, CMagicCircles::kGliding);
  EXPECT_EQ(r[0].target_angle, kStep);
  EXPECT_NEAR(r[1].target_angle, 3.0f * kStep, 1e-4f);
  LetGo(*game);
  EXPECT_EQ(r[0].angle, 0.78f);
  EXPECT_EQ(r[1].angle, 2.35f);

  // Circle 1 names itself: it turns alone.
  TurnBy(*game, 1, 0.3f);
  EXPECT_EQ(r[0].angle, 0.78f);
}

TEST_F(Circles, ThePointerOnTheCentreTurnsNothing) {
  auto game = Make(Rings({1}));
  const TSpriteStates& ring = game->desc.Sprites_Desc_States[0];
  Hold(*game, Round(0, 0));
  Hold(*game, Centre(0));
  EXPECT_EQ(ring.angle, kStep);
  Hold(*game, Centre(0) + engVector(0.5f, 0.0f));
  EXPECT_EQ(ring.angle, kStep);
  Hold(*game, Round(0, 90));
  EXPECT_TRUE(std::isfinite(ring.angle));
  EXPECT_NE(ring.angle, kStep);
}

TEST_F(Circles, TheEffectPlaysOnceForTwoSecondsAndTheSolvedGameTakesNoInput) {
  auto game = Make(Rings({0, 3}));
  const auto& r = game->desc.Sprites_Desc_States;
  game->ApplyPresetState();
  Frame(*game);
  ASSERT_TRUE(game->IsCompleted());
  EXPECT_EQ(Count("start fx_test"), 1);
  int frames = 1;
  while (Count("stop fx_test") == 0 && frames < 300) {
    Frame(*game);
    ++frames;
  }
  EXPECT_NEAR(frames, 120, 2);
  for (int n = 0; n < 60; ++n) Frame(*game);
  EXPECT_EQ(Count("start fx_test"), 1);
  EXPECT_EQ(Count("stop fx_test"), 1);

  Hold(*game, Round(1, 0));
  for (float d = 2; d < 60; d += 2) Hold(*game, Round(1, d));
  EXPECT_EQ(game->mode, CMagicCircles::kIdle);
  EXPECT_EQ(r[1].angle, r[0].angle);
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(Circles, ThePressSoundLoopsFromTheGrabToTheGlidesEndOrTheGamesEnd) {
  auto game = Make(Rings({0, 3}));
  TurnBy(*game, 0, 0.3f);
  ASSERT_EQ(bench.kit.soundPlays, std::vector<std::string>{"click"});
  EXPECT_TRUE(bench.kit.soundEnds.empty());
  Release(*game, pointer);
  ASSERT_EQ(game->mode, CMagicCircles::kGliding);
  EXPECT_TRUE(bench.kit.soundEnds.empty()) << "still gliding";
  LetGo(*game);
  EXPECT_EQ(bench.kit.soundEnds, std::vector<int>{1});

  TurnBy(*game, 1, 0.3f);
  EXPECT_EQ(bench.kit.soundPlays, (std::vector<std::string>{"click", "click"}));
  game.reset();
  EXPECT_EQ(bench.kit.soundEnds, (std::vector<int>{1, 2}));
}

TEST_F(Circles, TheAnglesAndTargetsRestore) {
  auto game = Make(Rings({1, 2}));
  auto& r = game->desc.Sprites_Desc_States;
  r[0].angle = 0.1f;
  r[1].angle = 3.14f;
  bool restored = false;
  auto back = Restore<CMagicCircles>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  const auto& b = back->desc.Sprites_Desc_States;
  EXPECT_EQ(b[0].angle, 0.1f);
  EXPECT_EQ(b[0].target_angle, 0.1f);
  EXPECT_EQ(b[1].target_angle, 3.14f);
  EXPECT_EQ(back->SaveState(), game->SaveState());
  EXPECT_FALSE(
      back->LoadState("<Serialize><float_array size=\"1\"><param>1e30</param>"
                      "</float_array></Serialize>"));
  EXPECT_EQ(b[0].angle, 0.1f);
}

}  // namespace
