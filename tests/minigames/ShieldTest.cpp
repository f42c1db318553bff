// The sliding shield: the limits on a slider's left edge (also with a hot
// spot inside the plate) and the arrows' disabled look at them, the arrow
// of another slider, which numbers are dragged and which tested, a press on
// a disabled arrow, the arrow's speed at any frame rate, the solved test
// at the release, and the hint button given back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "engine/ResourceSet.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "minigames/Shield.h"
#include "world/WorldObjectRegistry.h"

namespace {

class Shield : public TurningBench {
 public:
  // "plate_hot": the 200 x 100 picture with its hot spot 40 in.
  void SetUp() override {
    TurningBench::SetUp();
    bench.kit.Engine().files["Fixtures/puzzles.res"] +=
        "Sprite plate_hot { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 hotspot = "
        "40,0 }\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
  }
  static constexpr engVector kLimits{300,
                                     250};  // P: left edge at most 300, right edge at least 250
  // Slider m (200 wide) at x, row m; its arrows below it.
  static std::vector<TSpriteStates> Slider(int m, float x, const char* picture = "el_c") {
    TSpriteStates plate = Piece(m, {x, 150.0f * float(m)}, picture);
    plate.min_height = 100;
    plate.max_height = 120;
    std::vector<TSpriteStates> elements = {plate};
    for (int side = 0; side < 2; ++side) {
      TSpriteStates arrow = Element(600.0f + 150.0f * float(side), 150.0f * float(m),
                                    {"el_a", "el_a", "el_over", "el_press", "el_fin"});
      arrow.mutex = (m + 1) * 100 + side;
      elements.push_back(arrow);
    }
    return elements;
  }
  static engVector LeftArrow(int m) { return {650, 150.0f * float(m) + 25}; }
  static engVector RightArrow(int m) { return {800, 150.0f * float(m) + 25}; }
  std::unique_ptr<CShield> Make(std::vector<TSpriteStates> elements) {
    elements.push_back(Piece(50, {0, 700}, "el_c"));  // the frame
    return MakeWith<CShield>(elements, Points({kLimits}), "Puzzles/shield.xml");
  }
  static TSpriteStates& At(CShield& game, size_t i) { return game.desc.Sprites_Desc_States[i]; }
  CButton* Hint() {
    auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
    return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
  }
};

TEST_F(Shield, ArrowsStopTheLeftEdgeAtTheLimitsAndShowTheirDisabledLook) {
  struct Row {
    const char* picture;
    float hot;
  };
  for (const Row& row : {Row{"el_c", 0}, Row{"plate_hot", 40}}) {
    SCOPED_TRACE(row.picture);
    auto game = Make(Slider(0, 100 + row.hot, row.picture));
    TSpriteStates& plate = At(*game, 0);
    TSpriteStates& left = At(*game, 1);
    TSpriteStates& right = At(*game, 2);
    Hold(*game, RightArrow(0), 200);
    EXPECT_EQ(plate.position.x - row.hot, 300.0f);
    EXPECT_EQ(right.state_number, CShield::kDisabled);
    EXPECT_EQ(left.state_number, CShield::kNormal);
    Release(*game, RightArrow(0));
    Frame(*game, {RightArrow(0).x, RightArrow(0).y, {}, {}, {}});
    EXPECT_EQ(right.state_number, CShield::kDisabled) << "no hover look at the limit";
    // A press on the disabled arrow starts nothing.
    Press(*game, RightArrow(0));
    EXPECT_EQ(game->state, 0);
    Release(*game, RightArrow(0));
    Hold(*game, LeftArrow(0), 200);
    EXPECT_EQ(plate.position.x - row.hot, 50.0f) << "right edge at 250";
    EXPECT_EQ(left.state_number, CShield::kDisabled);
    EXPECT_EQ(right.state_number, CShield::kNormal);
  }
}

TEST_F(Shield, AnArrowMovesItsOwnSliderAtTheSameSpeedAtAnyFrameRate) {
  std::vector<TSpriteStates> two = Slider(0, 100);
  for (const TSpriteStates& e : Slider(1, 100)) two.push_back(e);
  for (const float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
    auto game = Make(two);
    for (long i = 0; i < std::lround(0.5f / dt); ++i)
      bench.Frame(*game, {RightArrow(1).x, RightArrow(1).y, {}, {}, {1}}, dt);
    EXPECT_EQ(At(*game, 0).position.x, 100.0f) << "slider 0 stays";
    EXPECT_NEAR(At(*game, 3).position.x, 160.0f, 0.01f) << "half a second at 120 a second";
    EXPECT_EQ(At(*game, 5).state_number, CShield::kPressed);
  }
}

TEST_F(Shield, SlidersUpTo19AreDraggedThoseBelow10Tested) {
  TSpriteStates twelve = Piece(12, {100, 300}, "el_c");
  TSpriteStates negative = Piece(-1, {100, 450}, "el_c");
  negative.min_height = 0;
  negative.max_height = 50;
  std::vector<TSpriteStates> elements = Slider(0, 110);
  elements.push_back(twelve);  // far from any range: never tested
  auto game = Make(elements);
  Frame(*game, {150, 350, {}, {}, {}});
  Press(*game, {150, 350});
  Hold(*game, {180, 350});
  Release(*game, {180, 350});
  EXPECT_EQ(At(*game, 3).position.x, 130.0f);
  EXPECT_TRUE(game->IsCompleted());

  elements.push_back(negative);
  auto tested = Make(elements);
  Frame(*tested, {150, 500, {}, {}, {}});
  Press(*tested, {150, 500});
  Hold(*tested, {190, 500});
  Release(*tested, {190, 500});
  EXPECT_EQ(At(*tested, 4).position.x, 100.0f) << "not dragged";
  EXPECT_FALSE(tested->IsCompleted()) << "tested, and out of its range";
}

TEST_F(Shield, SolvedOnlyAtTheRelease) {
  auto game = Make(Slider(0, 90));
  Frame(*game, {150, 50, {}, {}, {}});
  Press(*game, {150, 50});
  Hold(*game, {170, 50});
  EXPECT_EQ(At(*game, 0).position.x, 110.0f);
  EXPECT_FALSE(game->IsCompleted());
  Release(*game, {170, 50});
  EXPECT_TRUE(game->IsCompleted());
  Press(*game, {170, 50});
  Hold(*game, {230, 50});
  EXPECT_TRUE(game->IsCompleted()) << "kept until the release";
  Release(*game, {230, 50});
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(Shield, TheHintButtonIsLockedWhileTheGameLives) {
  ASSERT_NE(Hint(), nullptr);
  {
    auto game = Make(Slider(0, 100));
    Frame(*game);
    EXPECT_EQ(Hint()->GetButtonState(), BS_DISABLED);
  }
  EXPECT_EQ(Hint()->GetButtonState(), BS_NORMAL);
}

}  // namespace
