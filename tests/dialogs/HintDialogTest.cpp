// The hint pop-up: its point test on the background's alpha, the two empty
// frames after showing, the arrow's swing speed and the kill box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintDialog.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "gui/CheckBox.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "tests/dialogs/HintLayer.h"

namespace {

constexpr int kLeftButton = 1;

// A test gets the pop-up from Load, gives it sprites from resources and drives it through the
// kit's frames with Kim as the current profile. Dialogs and profiles sit in global managers, so
// the destructor clears the profiles for the next test.
class HintDialogTest : public testing::Test {
 protected:
  HintDialogTest() {
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
  }
  ~HintDialogTest() override { g_ProfileManager.Clear(); }

  // An ASSERT macro needs a void function, so a failed load is just recorded here. A missing
  // dialog, or one of another type, comes back as null for the caller to check.
  CHintDialog* Load() {
    EXPECT_TRUE(LoadHintLayer(kit));
    return dynamic_cast<CHintDialog*>(g_GuiManager.GetDialog(GL_HIDING, "hint_splash"));
  }
  // A fixture sprite whose size is known (the script gives none).
  engQuadSprite Sized(const char* name, float width, float height) {
    engQuadSprite* loaded = resources.GetSprite(name);
    EXPECT_NE(loaded, nullptr);
    // The copy shares the loaded sprite's texture but has its own size, which need not match the
    // name. SetBackground takes an address, so a test keeps the returned sprite in a local until
    // it ends.
    return engQuadSprite(loaded->quad.tex, 0.0f, 0.0f, width, height);
  }
  bool Drew(const char* sprite) const {
    const std::vector<TDrawn> log = kit.DrawLog();
    return std::any_of(log.begin(), log.end(), [&](const TDrawn& d) { return d.what == sprite; });
  }

  GuiTestKit kit;
  engResourceSet resources{GuiTestKit::kResources};
};

TEST_F(HintDialogTest, ThePointTestFollowsTheBackgroundsAlpha) {
  CHintDialog* splash = Load();
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(splash->ContainsPoint(11.0f, 21.0f)) << "no background";
  engQuadSprite back = Sized("spt_4x4", 4.0f, 4.0f);  // columns 0 and 1 opaque
  splash->SetBackground(&back);
  splash->SetBackgroundPosition({10.0f, 20.0f});
  // The 4 by 4 background at 10, 20 covers x from 10 up to but not including 14, and y likewise
  // from 20 to 24. 11.5 - 10 = 1.5 falls in opaque column 1, 12 - 10 = 2 falls in column 2 and
  // misses, and 14 - 10 = 4 is past the edge.
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{10.0f, 20.0f, true},  {11.5f, 23.5f, true}, {12.0f, 21.0f, false},
               {13.5f, 21.0f, false}, {9.5f, 21.0f, false}, {11.0f, 19.5f, false},
               {14.0f, 21.0f, false}, {11.0f, 24.0f, false}};
  for (const auto& c : cases)
    EXPECT_EQ(splash->ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(HintDialogTest, TheFirstTwoFramesAfterShowingStayEmpty) {
  CHintDialog* splash = Load();
  ASSERT_NE(splash, nullptr);
  engQuadSprite back = Sized("spt_100x50", 100.0f, 50.0f);
  splash->SetBackground(&back);
  splash->SetBackgroundPosition({200.0f, 100.0f});
  splash->Show();
  for (int frame = 0; frame < 2; ++frame) {
    kit.RunFrame({});
    EXPECT_FALSE(Drew("spt_100x50")) << frame;
  }
  kit.RunFrame({});
  EXPECT_TRUE(Drew("spt_100x50"));
  TRECT rect;
  splash->GetRect(&rect);
  // The size comes from the background, but its position 200, 100 does not show in the rectangle.
  EXPECT_EQ(rect, (TRECT{0, 0, 100, 50}));
}

// A player presses a button where it is drawn: over the background, not at
// its place inside the pop-up.
TEST_F(HintDialogTest, AButtonIsPressedWhereItIsDrawn) {
  CHintDialog* splash = Load();
  ASSERT_NE(splash, nullptr);
  // The fixture's toolbar opens as a modal dialog, which would take the input.
  g_GuiManager.HideModalDialog(
      dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "right_menu")));
  engQuadSprite back = Sized("spt_100x50", 400.0f, 200.0f);
  splash->SetBackground(&back);
  splash->SetBackgroundPosition({300.0f, 200.0f});
  for (const char* button : {"button_ok", "button_yes", "button_skip"})
    splash->SetButtonShown(button, false);
  splash->SetButtonPosition("button_no", {190.0f, 140.0f});
  splash->SetEnabled(true);
  splash->Show();
  kit.ListenToAllEvents();
  const TPostedEvent activated{GUI_CHANNEL_INTERFACE, GE_ACTIVATE, splash->FindChild("button_no")};
  // One click takes three frames: the pointer arrives, the button goes down, the button comes up.
  // Clearing the events first makes the count that of this click alone.
  const auto clickAt = [&](float x, float y) {
    kit.events.clear();
    kit.RunFrame({x, y});
    kit.RunFrame({x, y, {kLeftButton}, {}, {kLeftButton}});
    kit.RunFrame({x, y, {}, {kLeftButton}});
    return std::count(kit.events.begin(), kit.events.end(), activated);
  };
  // 222, 156 lies left of and above the background, which starts at 300, 200.
  EXPECT_EQ(clickAt(190.0f + 32.0f, 140.0f + 16.0f), 0) << "inside the pop-up's own frame";
  // 300 + 190 = 490 and 200 + 140 = 340 give the button's place on the screen.
  EXPECT_EQ(clickAt(490.0f + 32.0f, 340.0f + 16.0f), 1) << "where the button is drawn";
}

TEST_F(HintDialogTest, TheArrowSwingsAt333TimesItsCoefficientPixelsASecond) {
  CHintDialog* splash = Load();
  ASSERT_NE(splash, nullptr);
  splash->SetArrow(resources.GetSprite("spt_64x32"), {300.0f, 300.0f}, 0.0f);
  splash->SetArrowSwing(100.0f, 0.05f);
  splash->Show();
  kit.RunFrame({}, 0.1f);
  kit.RunFrame({}, 0.1f);  // the two empty frames
  for (int frame = 0; frame < 10; ++frame) kit.RunFrame({}, 0.1f);
  // A frame moves the arrow 333 * 0.05 * 0.1 = 1.665 pixels, so ten frames give 16.65. The two
  // empty frames add nothing, and the swing of 100 is far from its end.
  EXPECT_NEAR(splash->GetArrowPosition().x, 316.65f, 0.01f);
  EXPECT_FLOAT_EQ(splash->GetArrowPosition().y, 300.0f);
  EXPECT_TRUE(splash->IsArrowForward());

  // A short swing turns at its end and comes back along its own direction.
  splash->SetArrow(resources.GetSprite("spt_64x32"), {300.0f, 300.0f}, 1.5707964f);
  // The quarter turn points the swing along y. Show is not called again, so the arrow moves from
  // the first frame: 1.665, then 3.33, which is cut to the length 3.
  splash->SetArrowSwing(3.0f, 0.05f);
  kit.RunFrame({}, 0.1f);
  kit.RunFrame({}, 0.1f);  // arrives at the end of the swing
  EXPECT_FALSE(splash->IsArrowForward());
  EXPECT_NEAR(splash->GetArrowPosition().y, 303.0f, 0.01f);
  EXPECT_NEAR(splash->GetArrowPosition().x, 300.0f, 0.01f);
  kit.RunFrame({}, 0.1f);
  // 303 - 1.665: the way back starts from the cut position, not from 303.33.
  EXPECT_NEAR(splash->GetArrowPosition().y, 301.335f, 0.01f);
}

TEST_F(HintDialogTest, TheKillBoxEndsTheHintsOfTheProfile) {
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    CHintDialog* splash = Load();
    ASSERT_NE(splash, nullptr);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Set again in each round, so the unticked one proves that Close leaves the 1 alone.
    profile->progress.hints_enabled = 1;
    kit.ListenToAllEvents();
    kit.events.clear();
    splash->Show();
    dynamic_cast<CCheckBox*>(splash->FindChild("ch_kill_tutorial"))->SetChecked(checked);
    splash->Close(true);
    EXPECT_FALSE(splash->IsVisible());
    EXPECT_EQ(profile->progress.hints_enabled, checked ? 0 : 1);
    // The sender is the pop-up itself; when button_no ends the hints in the engine's tests, it is
    // the manager.
    const TPostedEvent closed{GUI_CHANNEL_GAME, GME_HINT_CLOSED, splash};
    EXPECT_EQ(std::count(kit.events.begin(), kit.events.end(), closed), checked ? 1 : 0);
  }

  // Without a profile the pop-up stays open.
  CHintDialog* splash = Load();
  splash->Show();
  g_ProfileManager.Clear();
  splash->Close(true);
  EXPECT_TRUE(splash->IsVisible());
}

}  // namespace
