// The combination safe: presses turn a dial to its next picture (fresh
// presses only), a dial with accept_good_state locks when right, the click,
// the chime and the two-second effect, completion, the hint button, and the
// saved pictures (restored, out-of-range ones refused); the mini-games'
// registration by type code.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "games/BaseGame.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "minigames/EnergyChain.h"
#include "minigames/GameEyes.h"
#include "minigames/MiniGameRegistry.h"
#include "minigames/OpenDoorGame.h"
#include "minigames/OpenSafeGame.h"

namespace {

// Turns picture dials by clicks at their centres and checks state_index, the sounds, the effect
// and completion. Dial builds an element that starts at first_state and is right at need_state;
// Make puts such dials into a new game, and Restore makes another game of the same description
// from saved text. The hint button belongs to the right menu, not to the game, which holds it
// disabled during play and has to give it back.
class OpenSafe : public MiniGameBench {
 public:
  // A dial of "el_a" pictures (100 x 50) at (x, 0).
  static TSpriteStates Dial(float x, int pictures, int first, int need) {
    // The pictures all use one sprite, so a turn shows in state_index alone; 3 pictures give the
    // indices 0 to 2.
    TSpriteStates e = Element(x, 0, std::vector<std::string>(size_t(pictures), "el_a"));
    e.first_state = first;
    e.need_state = need;
    e.user_sound1 = "click";
    e.user_sound2 = "chime";
    e.particle_fx = "fx_test";
    return e;
  }
  CButton* Hint() {
    auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
    return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
  }
};

TEST_F(OpenSafe, PressesTurnDialsOncePerFreshPress) {
  auto game = Make<COpenSafeGame>({Dial(0, 3, 2, 1), Dial(200, 3, 0, 1)});
  TSpriteStates& first = game->desc.Sprites_Desc_States[0];
  EXPECT_EQ(first.state_index, 2) << "starts at first_state";
  Click(*game, {50, 25});
  EXPECT_EQ(first.state_index, 0) << "past the last picture comes the first";
  // Held over the dial for many frames: one turn.
  Frame(*game, {50, 25, {1}, {}, {1}});
  for (int i = 0; i < 10; ++i) Frame(*game, {50, 25, {}, {}, {1}});
  Frame(*game, {50, 25, {}, {1}, {}});
  EXPECT_EQ(first.state_index, 1);
  // Each turn makes one sound: the click for 2 to 0, and the chime in its place for 0 to 1, the
  // needed picture.
  EXPECT_EQ(bench.Sounds(), (std::vector<std::string>{"click", "chime"}));
  EXPECT_FALSE(game->IsCompleted()) << "the second dial is not right yet";
  ASSERT_NE(Hint(), nullptr);
  EXPECT_EQ(Hint()->GetButtonState(), BS_DISABLED);
  Click(*game, {250, 25});
  EXPECT_TRUE(game->IsCompleted());
  game.reset();
  EXPECT_EQ(Hint()->GetButtonState(), BS_NORMAL) << "given back";
}

TEST_F(OpenSafe, RightDialWithAcceptGoodStateLocksAndSparklesForTwoSeconds) {
  TSpriteStates dial = Dial(0, 3, 0, 1);
  dial.accept_good_state = true;
  // The second dial stays wrong, so the game is not solved and goes on running while the first is
  // tested.
  auto game = Make<COpenSafeGame>({dial, Dial(200, 3, 0, 2)});
  TSpriteStates& locked = game->desc.Sprites_Desc_States[0];
  Click(*game, {50, 25});
  EXPECT_EQ(locked.state_index, 1);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"chime"});
  auto has = [&](const char* entry) {
    return std::find(bench.emitters.begin(), bench.emitters.end(), entry) != bench.emitters.end();
  };
  EXPECT_TRUE(has("start fx_test"));
  Click(*game, {50, 25});
  EXPECT_EQ(locked.state_index, 1) << "locked once right";
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"chime"});
  // The effect is stopped 2 s after the dial came right.
  for (int i = 0; i < 110; ++i) Frame(*game);
  // The limit is checked from both sides: not yet stopped after 110 frames, stopped after 130.
  EXPECT_FALSE(has("stop fx_test")) << "1.9 s";
  for (int i = 0; i < 20; ++i) Frame(*game);
  EXPECT_TRUE(has("stop fx_test"));
}

TEST_F(OpenSafe, SavedPicturesRestoreAndOutOfRangeOnesAreRefused) {
  auto game = Make<COpenSafeGame>({Dial(0, 4, 0, 3), Dial(200, 4, 0, 2)});
  Click(*game, {50, 25});
  Click(*game, {50, 25});
  Click(*game, {250, 25});
  const std::string text = game->SaveState();
  bool restored = false;
  auto back = Restore<COpenSafeGame>(text, &restored);
  EXPECT_TRUE(restored) << text;
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].state_index, 2);
  EXPECT_EQ(back->desc.Sprites_Desc_States[1].state_index, 1);
  EXPECT_FALSE(back->IsCompleted());

  // A valid 1 stands before the bad value while dial 0 is at 2, so a load that applied values as
  // it read them would show. With four pictures, 4 is one past the last index.
  for (const char* list : {"-1", "4"}) {
    const std::string bad = "<Serialize><int_array><param>1</param><param>" + std::string(list) +
                            "</param></int_array></Serialize>";
    EXPECT_FALSE(back->LoadState(bad.c_str())) << list;
    EXPECT_EQ(back->desc.Sprites_Desc_States[0].state_index, 2) << "nothing applied";
    EXPECT_EQ(back->desc.Sprites_Desc_States[1].state_index, 1);
  }
  // A solved safe comes back solved.
  auto solved = Restore<COpenSafeGame>(
      "<Serialize><int_array><param>3</param><param>2</param></int_array></Serialize>", &restored);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(solved->IsCompleted());
}

TEST_F(OpenSafe, TypeCodesMakeTheMiniGames) {
  RegisterMiniGames();
  // dynamic_cast gives null both for no game and for a game of another class, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<COpenSafeGame*>(MakeGame(GAME_OPEN_SAFE_GAME).get()), nullptr);
  EXPECT_NE(dynamic_cast<COpenDoorGame*>(MakeGame(GAME_OPEN_DOOR_GAME).get()), nullptr);
  EXPECT_NE(dynamic_cast<CEnergyChain*>(MakeGame(GAME_ENERGY_CHAIN).get()), nullptr);
  EXPECT_NE(dynamic_cast<CGameEyes*>(MakeGame(GAME_EYES).get()), nullptr);
  // Empties the shared registry again; the checks above are EXPECTs, so this line is reached even
  // when one of them fails.
  ClearGameTypes();
}

}  // namespace
