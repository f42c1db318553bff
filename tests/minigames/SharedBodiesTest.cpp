// The bodies the template games share: the saved positions, first states
// and angles (round trip, refusals, the common prefix, exact floats and the
// range refusal), the element-only render, the angle steps and the hint
// button's lock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

// Ties IsSolved to the completed flag, so the shared bodies can run without the rules of a
// particular game.
class SharedGame : public CTemplateMiniGame {
 public:
  bool IsSolved() override { return CompletedFlag(); }
};

// One saved list: how it is written, read back and what it changes.
struct SavedList {
  const char* name;
  std::function<std::string(const SharedGame&)> save;
  std::function<bool(SharedGame&, const char*)> load;  // null: no shared load
  // The element's saved value as text, and a value to set it to.
  std::function<float(const TSpriteStates&)> value;
  std::function<void(TSpriteStates&, float)> set;
};

// One row for each kind of saved list, so a single test runs the same checks on all of them. For
// positions y is set to -x but only x is read back; the tests further down compare both
// coordinates. First states have no shared load, and the null becomes an empty std::function that
// the test asks about.
std::vector<SavedList> Lists() {
  return {
      {"positions", [](const SharedGame& g) { return g.SharedSaveElementPositions(); },
       [](SharedGame& g, const char* t) { return g.SharedLoadElementPositions(t); },
       [](const TSpriteStates& e) { return e.position.x; },
       [](TSpriteStates& e, float v) { e.position = engVector(v, -v); }},
      {"angles", [](const SharedGame& g) { return g.SharedSaveAngles(); },
       [](SharedGame& g, const char* t) { return g.SharedLoadAngles(t); },
       [](const TSpriteStates& e) { return e.angle; },
       [](TSpriteStates& e, float v) { e.angle = v; }},
      {"first states", [](const SharedGame& g) { return g.SharedSaveFirstStates(); }, nullptr,
       [](const TSpriteStates& e) { return static_cast<float>(e.first_state); },
       [](TSpriteStates& e, float v) { e.first_state = static_cast<int>(v); }},
  };
}

class SharedBodies : public MiniGameBench {
 public:
  std::unique_ptr<SharedGame> Game(size_t count) {
    auto game = std::make_unique<SharedGame>();
    // Element i stands at (10 * i, 5). The list is filled before PrepareElements runs, as that
    // call is given the whole list.
    for (size_t i = 0; i < count; ++i)
      game->desc.Sprites_Desc_States.push_back(Element(10.0f * float(i), 5.0f));
    game->PrepareElements(game->desc.Sprites_Desc_States);
    return game;
  }
  static std::vector<float> Values(const SharedGame& game, const SavedList& list) {
    std::vector<float> values;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States) values.push_back(list.value(e));
    return values;
  }
  // Writes one value per element from the front. There must not be more values than elements, as
  // the index is not checked.
  static void Set(SharedGame& game, const SavedList& list, std::vector<float> values) {
    for (size_t i = 0; i < values.size(); ++i)
      list.set(game.desc.Sprites_Desc_States[i], values[i]);
  }
};

TEST_F(SharedBodies, SavedListsRoundTripAndApplyTheirCommonPrefix) {
  for (const SavedList& list : Lists()) {
    SCOPED_TRACE(list.name);
    auto source = Game(3);
    Set(*source, list, {1, 2, 3});
    const std::string text = list.save(*source);
    ASSERT_NE(text.find("<Serialize>"), std::string::npos) << text;
    if (!list.load) {
      // Without a shared load the text goes through the state reader itself, which shows that it
      // holds an integer array in element order. The checks after this block need a load and are
      // skipped.
      TSerializeIntArray read;
      ASSERT_TRUE(ReadMiniGameState(text.c_str(), &read));
      EXPECT_EQ(read.int_array, (std::vector<int>{1, 2, 3}));
      continue;
    }
    auto same = Game(3);
    EXPECT_TRUE(list.load(*same, text.c_str()));
    EXPECT_EQ(Values(*same, list), (std::vector<float>{1, 2, 3}));

    // Fewer elements than entries, and more: the common prefix, true.
    auto fewer = Game(2);
    EXPECT_TRUE(list.load(*fewer, text.c_str()));
    EXPECT_EQ(Values(*fewer, list), (std::vector<float>{1, 2}));
    auto more = Game(4);
    Set(*more, list, {9, 9, 9, 9});
    EXPECT_TRUE(list.load(*more, text.c_str()));
    EXPECT_EQ(Values(*more, list), (std::vector<float>{1, 2, 3, 9}));

    // Refused texts change nothing.
    std::string lower = text;
    // 11 and 12 are the lengths of the opening and closing tags. Only their case changes, so the
    // refusal shows that the root's name is compared with its case.
    lower.replace(lower.find("<Serialize>"), 11, "<serialize>");
    lower.replace(lower.find("</Serialize>"), 12, "</serialize>");
    for (const char* refused : {lower.c_str(), "<Serialize><float_array", "<Other/>", "",
                                static_cast<const char*>(nullptr)}) {
      auto kept = Game(3);
      Set(*kept, list, {7, 7, 7});
      EXPECT_FALSE(list.load(*kept, refused)) << (refused ? refused : "null");
      EXPECT_EQ(Values(*kept, list), (std::vector<float>{7, 7, 7}));
    }

    // No elements: an empty array, and any valid text loads.
    auto none = Game(0);
    const std::string empty = list.save(*none);
    EXPECT_NE(empty.find("size=\"0\""), std::string::npos) << empty;
    // A common prefix of no elements is still a success: the load reports whether the text was
    // good, not whether anything changed.
    EXPECT_TRUE(list.load(*none, text.c_str()));
    EXPECT_TRUE(list.load(*none, empty.c_str()));
  }
}

TEST_F(SharedBodies, PositionsLoadTheRestPositionButNotTheStart) {
  auto source = Game(1);
  source->desc.Sprites_Desc_States[0].position = engVector(40, 60);
  const std::string text = source->SharedSaveElementPositions();
  auto game = Game(1);
  TSpriteStates& e = game->desc.Sprites_Desc_States[0];
  // Element 0 of Game stands at (0, 5). The load moves the position and the collect position to
  // (40, 60), while the start keeps the place the element was prepared with.
  ASSERT_TRUE(game->SharedLoadElementPositions(text.c_str()));
  EXPECT_EQ(e.position, engVector(40, 60));
  EXPECT_EQ(e.collect_position, engVector(40, 60));
  EXPECT_EQ(e.start_position, engVector(0, 5));
}

TEST_F(SharedBodies, SavedFloatsReadBackExactlyAndHugeOnesAreRefused) {
  // A float can need nine significant digits to come back from decimal text unchanged, so values
  // such as 1/3 would show a shorter form. -99999.5 is large but still within the accepted range.
  for (const float value : {0.7853982f, 1.0f / 3.0f, 1e-7f, -99999.5f}) {
    auto source = Game(1);
    source->desc.Sprites_Desc_States[0].angle = value;
    source->desc.Sprites_Desc_States[0].position = engVector(value, value);
    auto game = Game(1);
    ASSERT_TRUE(game->SharedLoadAngles(source->SharedSaveAngles().c_str())) << value;
    ASSERT_TRUE(game->SharedLoadElementPositions(source->SharedSaveElementPositions().c_str()));
    EXPECT_EQ(game->desc.Sprites_Desc_States[0].angle, value);
    EXPECT_EQ(game->desc.Sprites_Desc_States[0].position, engVector(value, value));
  }
  for (const float huge : {1e6f, -100001.0f}) {
    // The bad value sits in the second element, behind a good one. Element 0 must keep its angle
    // of 5 instead of taking the saved one, so the whole list has to be checked before the first
    // entry is applied.
    auto source = Game(2);
    source->desc.Sprites_Desc_States[1].angle = huge;
    source->desc.Sprites_Desc_States[1].position = engVector(0, huge);
    auto game = Game(2);
    game->desc.Sprites_Desc_States[0].angle = 5.0f;
    EXPECT_FALSE(game->SharedLoadAngles(source->SharedSaveAngles().c_str())) << huge;
    EXPECT_FALSE(game->SharedLoadElementPositions(source->SharedSaveElementPositions().c_str()));
    EXPECT_EQ(game->desc.Sprites_Desc_States[0].angle, 5.0f) << "nothing applied";
    EXPECT_EQ(game->desc.Sprites_Desc_States[0].position, engVector(0, 5));
  }
}

TEST_F(SharedBodies, ElementRenderSkipsElementsWithoutPicturesAndFadesWithTheWindow) {
  auto game = Game(0);
  game->desc.Sprites_Desc_States = {Element(10, 20), Element(0, 0, {"no_such_sprite"}),
                                    Element(30, 40, {"el_b"})};
  game->PrepareElements(game->desc.Sprites_Desc_States);
  game->desc.Sprites_Desc_States[2].scale = 2.0f;
  // An openness of 128 is 0x80, the alpha expected in each draw below, with the colour left white.
  g_WindowOpenness = 128;
  bench.kit.ClearDrawLog();
  game->SharedRenderElements();
  const std::vector<TDrawn> drawn = bench.kit.DrawLog();
  // The element whose sprite does not exist is passed over and does not stop the one after it from
  // being drawn.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].x, 10.0f);
  EXPECT_EQ(drawn[0].y, 20.0f);
  EXPECT_EQ(drawn[1].width, 128.0f) << "scaled";
  for (const TDrawn& d : drawn) EXPECT_EQ(d.argb, 0x80FFFFFFu);
}

TEST(AngleSteps, NormalizeAndStep) {
  // An angle below 0 gains a full turn: -0.1 + 6.2831855 = 6.1831855. Otherwise full turns are
  // taken off and the rest is cut, not rounded, to two decimals: 6.29 leaves 0.0068 and gives 0,
  // and 12.6 loses two turns, leaving 0.0336, which gives 0.03.
  struct Row {
    float in, out;
  };
  for (const Row& row :
       {Row{-0.1f, 6.1831855f}, Row{6.29f, 0.0f}, Row{12.6f, 0.03f}, Row{1.234f, 1.23f}}) {
    float angle = row.in;
    CTemplateMiniGame::NormalizeAngle(angle);
    EXPECT_FLOAT_EQ(angle, row.out) << row.in;
  }

  // The field taken is the signed change. With the target nearer than one step the value stays
  // where it is and false comes back; it is not moved onto the target, so 1.0 with target 1.05
  // ends at 1.0.
  struct Step {
    float value, target, step;
    bool moving;
    float after, taken;
  };
  for (const Step& s : {Step{1.0f, 1.0f, 0.1f, false, 1.0f, 0.0f},        // equal
                        Step{1.0f, 1.05f, 0.1f, false, 1.0f, 0.0f},       // within one step
                        Step{1.0f, 2.0f, 0.25f, true, 1.25f, 0.25f},      // up
                        Step{1.0f, 0.0f, 0.25f, true, 0.75f, -0.25f}}) {  // down
    float value = s.value, taken = 0.0f;
    EXPECT_EQ(CTemplateMiniGame::StepAngleTowards(value, s.target, s.step, &taken), s.moving)
        << s.value << " to " << s.target;
    EXPECT_FLOAT_EQ(value, s.after);
    EXPECT_FLOAT_EQ(taken, s.taken);
  }
}

TEST_F(SharedBodies, HintButtonLockKeepsItsPicture) {
  auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
  auto* hint = menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
  ASSERT_NE(hint, nullptr);
  // Read before the lock, as the reference for the picture the disabled button must still show.
  const int picture = hint->GetCurrentStateIndex();
  CTemplateMiniGame::LockHintButton(true);
  EXPECT_EQ(hint->GetButtonState(), BS_DISABLED);
  EXPECT_EQ(hint->GetCurrentStateIndex(), picture);
  CTemplateMiniGame::LockHintButton(false);
  EXPECT_EQ(hint->GetButtonState(), BS_NORMAL);
}

}  // namespace
