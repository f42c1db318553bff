// The boiler: right throws in a row solve it, a wrong one starts the count
// again, a press away from the boiler puts the ingredient back, the steam
// of the verdict (right or wrong) and the fire after steam_time, the press
// that takes an ingredient is not also its throw, the hint button given
// back unsolved, and a description without ingredients refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PressBench.h"
#include "media/ParticleManager.h"
#include "minigames/AddsCorrect.h"

namespace {

// The boiler's mouth: the opaque square 7..12 of "patch" at the origin.
const engVector kBoiler{10, 10};

class Boiler : public PressBench {
 public:
  void SetUp() override {
    PressBench::SetUp();
    // The fire and a third steam of their own, so each effect has its name.
    std::string list = "<magic_particles><array>";
    for (const char* name : {"fx_test", "Get_Hint", "Get_Hint_Move", "fire", "steam_wrong"}) {
      list += std::string("<particle><name>") + name + "</name><dir>Fixtures/" + name +
              ".fx</dir></particle>";
      bench.kit.AddFile(std::string("Fixtures/") + name + ".fx", GuiTestKit::QuietEffect(name));
    }
    bench.kit.AddFile(kParticleListFile, list + "</array></magic_particles>");
    ASSERT_TRUE(g_ParticleManager.LoadList(kParticleListFile));
  }
  // Three jars below the boiler (jar 0 over it with over), each with an
  // icon, a drop picture and its sounds.
  static std::vector<TSpriteStates> Jars(bool over = false) {
    std::vector<TSpriteStates> jars = Row(3);
    for (size_t i = 0; i < jars.size(); ++i) {
      jars[i].position.y = 100.0f;
      jars[i].icon_spt = "el_b";
      jars[i].drop_spt = "el_c";
      jars[i].user_sound1 = "click";
      jars[i].user_sound2 = "chime";
    }
    if (over) jars[0].position = engVector(0, 0);
    return jars;
  }
  static std::string Members(int count = 3) {
    return "<max_count>" + std::to_string(count) +
           "</max_count><mask_boiler>patch</mask_boiler><fire_anim>fire</fire_anim>"
           "<steam_def_anim>Get_Hint_Move</steam_def_anim><steam_right_anim>fx_test"
           "</steam_right_anim><steam_wrong_anim>steam_wrong</steam_wrong_anim>"
           "<steam_time>0.5</steam_time>";
  }
  static engVector Jar(size_t i) { return {150.0f * float(i) + 50.0f, 125.0f}; }
  void Throw(CAddsCorrect& game, size_t jar, engVector at = kBoiler) {
    Click(game, Jar(jar));
    Click(game, at);
    Frame(game);  // the verdict's effects start
  }
};

TEST_F(Boiler, RightThrowsInARowSolveAndAWrongOneStartsAgain) {
  auto game = MakeWith<CAddsCorrect>(Jars(), Members());
  Throw(*game, size_t(game->wanted));
  EXPECT_EQ(game->right_count, 1);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"click"});
  Throw(*game, size_t(game->wanted + 1) % 3);
  EXPECT_EQ(game->right_count, 0);
  EXPECT_EQ(bench.Sounds(), (std::vector<std::string>{"click", "chime"}));
  for (int right = 1; right <= 3; ++right) {
    EXPECT_FALSE(game->IsCompleted());
    Throw(*game, size_t(game->wanted));
    EXPECT_EQ(game->right_count, right);
  }
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(Boiler, PressAwayFromTheBoilerPutsTheIngredientBack) {
  auto game = MakeWith<CAddsCorrect>(Jars(), Members());
  const int wanted = game->wanted;
  Click(*game, Jar(1));
  EXPECT_EQ(game->carried, 1);
  EXPECT_EQ(game->click_mode, CAddsCorrect::CARRYING);
  bench.emitters.clear();
  Click(*game, {600, 400});
  Frame(*game);
  EXPECT_EQ(game->carried, -1);
  EXPECT_EQ(game->click_mode, CAddsCorrect::IDLE);
  EXPECT_EQ(game->effect_mode, CAddsCorrect::FIRE);
  EXPECT_EQ(game->wanted, wanted);
  EXPECT_TRUE(bench.Sounds().empty());
  EXPECT_FALSE(Emitted("start fx_test") || Emitted("start steam_wrong"));
}

TEST_F(Boiler, EachVerdictPuffsItsSteamThenTheFireComesBack) {
  struct Case {
    bool right;
    const char* steam;
    const char* other;
  };
  for (const Case& row :
       {Case{true, "fx_test", "steam_wrong"}, Case{false, "steam_wrong", "fx_test"}}) {
    SCOPED_TRACE(row.steam);
    auto game = MakeWith<CAddsCorrect>(Jars(), Members());
    for (int n = 0; n < 5; ++n) Frame(*game);
    bench.emitters.clear();
    Throw(*game, size_t(game->wanted + (row.right ? 0 : 1)) % 3);
    EXPECT_TRUE(Emitted(std::string("start ") + row.steam));
    EXPECT_FALSE(Emitted(std::string("start ") + row.other));
    EXPECT_TRUE(Emitted("stop fire"));
    EXPECT_TRUE(g_ParticleManager.IsAlive(row.right ? game->steam_right : game->steam_wrong));
    bench.emitters.clear();
    // The steam shows for 0.5 s (30 frames), then the fire again.
    for (int n = 0; n < 26; ++n) Frame(*game);
    EXPECT_FALSE(Emitted("start fire"));
    for (int n = 0; n < 6; ++n) Frame(*game);
    EXPECT_TRUE(Emitted("start fire"));
    EXPECT_TRUE(Emitted(std::string("stop ") + row.steam));
  }
}

TEST_F(Boiler, ThePressThatTakesAnIngredientDoesNotThrowIt) {
  auto game = MakeWith<CAddsCorrect>(Jars(true), Members());
  Click(*game, kBoiler);  // on jar 0, which stands over the boiler
  for (int n = 0; n < 10; ++n) Frame(*game, {kBoiler.x, kBoiler.y});
  EXPECT_EQ(game->click_mode, CAddsCorrect::CARRYING);
  EXPECT_EQ(game->carried, 0);
  EXPECT_TRUE(bench.Sounds().empty());
  Click(*game, kBoiler);
  EXPECT_EQ(bench.Sounds().size(), 1u) << "the second press throws";
  EXPECT_EQ(game->carried, -1);
}

TEST_F(Boiler, UnsolvedBoilerGivesTheHintButtonBack) {
  auto game = MakeWith<CAddsCorrect>(Jars(), Members());
  Frame(*game);
  ASSERT_NE(Hint(), nullptr);
  EXPECT_EQ(Hint()->GetButtonState(), BS_DISABLED);
  game.reset();
  EXPECT_EQ(Hint()->GetButtonState(), BS_NORMAL);
}

TEST_F(Boiler, DescriptionWithoutIngredientsIsRefused) {
  bool loaded = true;
  auto game = MakeWith<CAddsCorrect>({}, Members(), &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(Logged("Boiler", "no ingredients"));
  for (int n = 0; n < 3; ++n) Frame(*game);
  EXPECT_FALSE(game->IsCompleted());
  bool restored = true;
  auto back = Restore<CAddsCorrect>("", &restored);
  EXPECT_FALSE(restored) << "nothing is saved";
}

}  // namespace
