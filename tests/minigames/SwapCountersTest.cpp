// The swap counters: picks from completed presses (the second made while
// the first shows its finished look), a pick put down by pressing it again,
// the exchange at coeff_swap with both trails placed behind the picks,
// exchanges each putting one jar home until every jar shows its finished
// look, a save mid-exchange storing both at their targets, and coeff_swap 0
// finishing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PressBench.h"
#include "media/ParticleManager.h"
#include "minigames/SwapCounters.h"

namespace {

class SwapCounters : public PressBench {
 public:
  // Jars 0, 1, 2 belonging on hooks 1, 2, 0; trails of "fx_test" 5, 5 off
  // the jars.
  std::unique_ptr<CSwapCounters> Rack(float coeff = 2.0f) {
    std::vector<TSpriteStates> jars = Row(3);
    for (size_t i = 0; i < jars.size(); ++i) {
      jars[i].need_position = Hook((i + 1) % 3);
      jars[i].min_length = 4.0f;
    }
    return MakeWith<CSwapCounters>(
        jars, "<coeff_swap>" + std::to_string(coeff) +
                  "</coeff_swap><user_particle2>fx_test</user_particle2>"
                  "<user_particle_fx_delta><x>5</x><y>5</y></user_particle_fx_delta>");
  }
  static const TSpriteStates& Jar(const CSwapCounters& game, size_t i) {
    return game.desc.Sprites_Desc_States[i];
  }
  static engVector Hook(size_t i) { return {150.0f * float(i), 0.0f}; }
  // The player's press on jar i where it hangs now.
  bool PressJar(CSwapCounters& game, size_t i) {
    TSpriteStates& e = game.desc.Sprites_Desc_States[i];
    const engVector at = e.position + engVector(50, 25);
    for (int n = 0; n < 60 && !(e.kind == 1 && e.fade == 255.0f); ++n) Frame(game, {at.x, at.y});
    if (e.kind != 1) return false;
    Click(game, at);
    for (int n = 0; n < 60 && e.kind == 2; ++n) Frame(game, {at.x, at.y});
    Frame(game, {-500.0f, -500.0f});
    return e.kind != 2;
  }
  void Exchange(CSwapCounters& game, size_t a, size_t b) {
    ASSERT_TRUE(PressJar(game, a));
    ASSERT_TRUE(PressJar(game, b));
    ASSERT_TRUE(game.exchanging);
    // Once solved the game stops moving anything.
    ASSERT_TRUE(Until(game, [&] { return !game.exchanging || game.IsCompleted(); }));
    Frame(game, {-500.0f, -500.0f});
  }
};

TEST_F(SwapCounters, TwoCompletedPressesExchangeTheJarsTrailingEffects) {
  auto game = Rack();
  ASSERT_TRUE(PressJar(*game, 0));
  EXPECT_EQ(game->first, 0);
  EXPECT_EQ(Jar(*game, 0).kind, CSwapCounters::kFinished);
  EXPECT_FALSE(game->exchanging);
  ASSERT_TRUE(PressJar(*game, 1)) << "the first pick's look does not block the second";
  EXPECT_EQ(game->second, 1);
  ASSERT_TRUE(game->exchanging);
  EXPECT_EQ(game->first_target, Hook(1));
  EXPECT_EQ(game->second_target, Hook(0));
  EXPECT_TRUE(Emitted("start fx_test"));

  // Two frames on, each trail stands behind its jar.
  Frame(*game, {-500, -500});
  Frame(*game, {-500, -500});
  for (const auto& [trail, jar] : {std::pair{game->trail1, 0}, std::pair{game->trail2, 1}}) {
    engVector at;
    g_ParticleManager.GetPosition(trail, at);
    EXPECT_EQ(at, Jar(*game, size_t(jar)).position + engVector(5, 5)) << jar;
  }
  EXPECT_GT(Jar(*game, 0).position.x, 0.0f);
  EXPECT_LT(Jar(*game, 0).position.x, 150.0f);

  ASSERT_TRUE(Until(*game, [&] { return !game->exchanging; }));
  EXPECT_EQ(Jar(*game, 0).position, Hook(1));
  EXPECT_EQ(Jar(*game, 1).position, Hook(0));
  EXPECT_EQ(game->first, -1);
  EXPECT_EQ(game->second, -1);
  EXPECT_EQ(Jar(*game, 0).kind, 0);
  EXPECT_TRUE(Emitted("stop fx_test"));
  EXPECT_FALSE(game->IsCompleted()) << "one jar home";
}

TEST_F(SwapCounters, EachJarHomeAndEveryJarShowsItsFinishedLook) {
  auto game = Rack();
  Exchange(*game, 0, 1);
  EXPECT_FALSE(game->IsCompleted());
  Exchange(*game, 1, 2);
  EXPECT_TRUE(game->IsCompleted());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Jar(*game, i).kind, CSwapCounters::kFinished) << i;
}

TEST_F(SwapCounters, PressingThePickAgainPutsItDown) {
  auto game = Rack();
  ASSERT_TRUE(PressJar(*game, 0));
  ASSERT_EQ(game->first, 0);
  Click(*game, Centre(0));
  EXPECT_EQ(game->first, -1);
  EXPECT_EQ(Jar(*game, 0).kind, 0);
  Frame(*game, {-500, -500});
  ASSERT_TRUE(PressJar(*game, 1));
  EXPECT_EQ(game->first, 1) << "a fresh first pick";
  EXPECT_FALSE(game->exchanging);
}

TEST_F(SwapCounters, ASaveMidExchangeStoresBothAtTheirTargets) {
  auto game = Rack();
  ASSERT_TRUE(PressJar(*game, 0));
  ASSERT_TRUE(PressJar(*game, 1));
  ASSERT_TRUE(game->exchanging);
  bool restored = false;
  auto back = Restore<CSwapCounters>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Jar(*back, 0).position, Hook(1));
  EXPECT_EQ(Jar(*back, 1).position, Hook(0));
  EXPECT_EQ(Jar(*back, 1).collect_position, Hook(0));
  // The running game ends its exchange on the next frame.
  Frame(*game, {-500, -500});
  EXPECT_FALSE(game->exchanging);
}

TEST_F(SwapCounters, CoeffSwapZeroStillFinishesTheExchange) {
  auto game = Rack(0.0f);
  EXPECT_EQ(game->Speed(), 1.0f);
  ASSERT_TRUE(PressJar(*game, 0));
  ASSERT_TRUE(PressJar(*game, 1));
  ASSERT_TRUE(Until(
      *game, [&] { return !game->exchanging; }, 120));
  EXPECT_EQ(Jar(*game, 0).position, Hook(1));
}

}  // namespace
