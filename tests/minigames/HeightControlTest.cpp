// Height control: input and hover looks held off for 300 ms after the
// load, the open interval a slider stays in, the offset kept after a
// refused move, the looks at a drop and on hover, the solved drop, the
// looks of a restored game, and the hint button given back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "minigames/HeightControlGame.h"

namespace {

class HeightControl : public TurningBench {
 public:
  // A weight (100 x 50 from its place) at x, y 200, between 100 and 300,
  // its mark at y 250 within 6.
  static TSpriteStates Weight(float x, float y = 200) {
    TSpriteStates e = Element(x, y, {"el_a", "el_a", "el_over", "el_fin"});
    e.min_height = 100;
    e.max_height = 300;
    e.need_position = {x, 250};
    e.min_length = 6;
    return e;
  }
  std::unique_ptr<CHeightControlGame> Make(const std::vector<TSpriteStates>& weights) {
    return MakeWith<CHeightControlGame>(weights, "", "Puzzles/height.xml");
  }
  // Frames past the input guard, the pointer away.
  void Wait(CHeightControlGame& game) {
    for (int i = 0; i < 20; ++i) Frame(game, {900, 900, {}, {}, {}});
  }
  // A drag of the weight at x from y (its top) by the moves, a frame each,
  // released at the last.
  void Drag(CHeightControlGame& game, float x, float y, const std::vector<float>& moves) {
    Press(game, {x + 50, y + 25});
    float at = y + 25;
    for (float m : moves) Hold(game, {x + 50, at += m});
    Release(game, {x + 50, at});
  }
  static TSpriteStates& At(CHeightControlGame& game, size_t i) {
    return game.desc.Sprites_Desc_States[i];
  }
  CButton* Hint() {
    auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
    return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
  }
};

TEST_F(HeightControl, ClicksAndHoverWaitFor300Ms) {
  auto game = Make({Weight(0)});
  Frame(*game, {50, 225, {}, {}, {}});
  EXPECT_EQ(At(*game, 0).state_number, 0) << "no hover look yet";
  Drag(*game, 0, 200, {10});
  EXPECT_EQ(At(*game, 0).position.y, 200.0f);
  Wait(*game);
  Frame(*game, {50, 225, {}, {}, {}});
  EXPECT_EQ(At(*game, 0).state_number, CHeightControlGame::kHover);
  Drag(*game, 0, 200, {10});
  EXPECT_EQ(At(*game, 0).position.y, 210.0f);
}

TEST_F(HeightControl, ASliderStaysInsideItsOpenIntervalAndKeepsItsOffset) {
  struct Row {
    std::vector<float> moves;
    float y;
  };
  for (const Row& row : {Row{{99.9f}, 299.9f}, Row{{100}, 200}, Row{{-100}, 200}, Row{{-99}, 101},
                         Row{{100, -10}, 190}}) {
    auto game = Make({Weight(0)});
    Wait(*game);
    Drag(*game, 0, 200, row.moves);
    EXPECT_NEAR(At(*game, 0).position.y, row.y, 1e-3f) << row.moves.front();
  }
}

TEST_F(HeightControl, DroppedAtItsMarkAWeightShowsLook3EvenHovered) {
  auto game = Make({Weight(0), Weight(200)});
  Wait(*game);
  Drag(*game, 0, 200, {46});  // 246: 4 from the mark
  EXPECT_EQ(At(*game, 0).state_number, CHeightControlGame::kAtTarget);
  for (const engVector at : {engVector{50, 271}, engVector{900, 900}, engVector{50, 271}}) {
    Frame(*game, {at.x, at.y, {}, {}, {}});
    EXPECT_EQ(At(*game, 0).state_number, CHeightControlGame::kAtTarget);
  }
  EXPECT_FALSE(game->IsCompleted());
  Drag(*game, 200, 200, {40});  // 240: beside the mark
  EXPECT_EQ(At(*game, 1).state_number, CHeightControlGame::kNormal);
  EXPECT_FALSE(game->IsCompleted());
  Drag(*game, 200, 240, {12});
  EXPECT_TRUE(game->IsCompleted());
  // The looks come back with a restored game.
  bool restored = false;
  auto back = Restore<CHeightControlGame>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(At(*back, 0).position.y, 246.0f);
  EXPECT_EQ(At(*back, 0).state_number, CHeightControlGame::kAtTarget);
  EXPECT_EQ(At(*back, 0).states_sprites[0], At(*back, 0).states_sprites[3]);
  Drag(*game, 0, 246, {-40});
  EXPECT_FALSE(game->IsCompleted()) << "dragged away again";
}

TEST_F(HeightControl, TheHintButtonIsGivenBackAfterTheGame) {
  ASSERT_NE(Hint(), nullptr);
  {
    auto game = Make({Weight(0)});
    Frame(*game);
    EXPECT_EQ(Hint()->GetButtonState(), BS_DISABLED);
  }
  EXPECT_EQ(Hint()->GetButtonState(), BS_NORMAL);
}

}  // namespace
