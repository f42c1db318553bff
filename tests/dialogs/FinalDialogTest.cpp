// The final picture: three seconds, a press or Enter end it; a second Show
// neither restarts nor reopens it.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/FinalDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

// Mouse buttons and keys go into the same wentDown list of a frame, so these two codes share one
// number space.
constexpr int kLeftButton = 1;
constexpr int kEnter = 13;

class FinalDialogTest : public testing::Test {
 protected:
  FinalDialogTest() {
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CFinalDialog</class_name>"
                                       "<type>Dialog</type><name>FinalDialog</name>"
                                       "<visible>0</visible><enable>0</enable></ctrl></ctrls>")));
    picture = dynamic_cast<CFinalDialog*>(g_GuiManager.GetDialog(GL_HIDING, "FinalDialog"));
  }
  // Counts the OK events in the kit's whole list, so a caller that reuses the dialog clears
  // kit.events first.
  int OkCount() const {
    return int(std::count(kit.events.begin(), kit.events.end(),
                          TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, picture}));
  }

  GuiTestKit kit;
  CFinalDialog* picture = nullptr;
};

TEST_F(FinalDialogTest, EndsAfterThreeSecondsOrOnAPressOrEnter) {
  struct Case {
    const char* what;
    TFrameInput input;
    // The frame run before the loop is not counted: left alone, 0.5 s plus 5 loop frames of 0.5 s
    // make the 3.0 s, while a press ends it in that first frame and gives 0.
    int framesShown;  // frames of 0.5 s it stays up
  };
  for (const Case& c : {Case{"left alone", {}, 5}, Case{"pressed", {.wentDown = {kLeftButton}}, 0},
                        Case{"Enter", {.wentDown = {kEnter}}, 0}}) {
    SCOPED_TRACE(c.what);
    // One dialog serves all three cases; an OK left from the case before would make the count 2.
    kit.events.clear();
    ASSERT_NE(picture, nullptr);
    picture->Show();
    int frames = 0;
    // The first frame already takes a press.
    kit.RunFrame(c.input, 0.5f);
    // The cap of 20 frames turns a picture that never ends into a failed comparison instead of an
    // endless loop.
    while (picture->IsVisible() && frames < 20) {
      ++frames;
      kit.RunFrame({}, 0.5f);
    }
    EXPECT_EQ(frames, c.framesShown);
    EXPECT_FALSE(picture->IsActive());
    EXPECT_EQ(OkCount(), 1);
  }
}

TEST_F(FinalDialogTest, ASecondShowChangesNothing) {
  picture->Show();
  kit.RunFrame({}, 2.0f);
  picture->Show();
  EXPECT_EQ(picture->GetTimer(), 2.0f);
  // 2.0 s and 1.0 s add up to the full three. Had the second Show restarted the timer, it would
  // stand at 1.0 here and the picture would still be up.
  kit.RunFrame({}, 1.0f);
  EXPECT_FALSE(picture->IsVisible());
  EXPECT_EQ(OkCount(), 1);
}

}  // namespace
