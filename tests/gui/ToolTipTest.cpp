// The tool tip: the whole frame kept on the screen, the body grown to the
// description with the middle part cut to it, a modeless show, no hits.
#include <gtest/gtest.h>

#include <string>

#include "engine/ScreenSize.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/RichText.h"
#include "gui/ToolTip.h"
#include "support/GuiTestKit.h"

namespace {

// A frame part of that height, 200 wide.
std::string Part(const char* name, int height, float y) {
  return "<ctrl><type>BackGround</type><name>" + std::string(name) + "</name><pos x=\"0\" y=\"" +
         std::to_string(int(y)) + "\"/><width>200</width><height>" + std::to_string(height) +
         "</height><sprites><spt>spt_200x100</spt></sprites></ctrl>";
}

class ToolTipTest : public testing::Test {
 protected:
  // A 200 px wide tool tip: top 10, middle 50, bottom 12, the title and a
  // description at y 30 in the 16 px "fnt_test".
  void SetUp() override {
    kit.AddFile("Gui/tip.xml",
                GuiTestKit::GuiFile(
                    "<ctrls>" + Part("up", 10, 0) + Part("middle", 50, 10) + Part("down", 12, 60) +
                    "<ctrl><type>Text</type><name>title_text</name><width>200</width>"
                    "<height>20</height><font_name>fnt_test</font_name></ctrl>"
                    "<ctrl><type>RichText</type><name>desc_text</name><pos x=\"0\" y=\"30\"/>"
                    "<width>200</width><height>200</height><font_name>fnt_test</font_name>"
                    "</ctrl></ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CToolTip</class_name>"
                                       "<type>Dialog</type><name>tip</name><width>200</width>"
                                       "<height>100</height><visible>0</visible>"
                                       "<ext_path>Gui/tip.xml</ext_path></ctrl></ctrls>")));
    tip = dynamic_cast<CToolTip*>(g_GuiManager.GetDialog(GL_HIDING, "tip"));
    ASSERT_NE(tip, nullptr);
  }
  CToolTip* tip = nullptr;
  GuiTestKit kit;
};

TEST_F(ToolTipTest, TheDescriptionSetsTheBodyAndTheMiddle) {
  tip->SetDescription(u"one@two@three");
  EXPECT_FLOAT_EQ(tip->GetBodyHeight(), 30.0f + 3 * 16.0f);
  tip->Render();
  const CBaseGui* middle = tip->FindChild("middle");
  EXPECT_EQ(middle->GetRect().height, 78);
  EXPECT_FLOAT_EQ(middle->GetPos().y, 10.0f);
  EXPECT_FLOAT_EQ(tip->FindChild("down")->GetPos().y, 88.0f);
  tip->SetTitle(u"title");
  EXPECT_EQ(dynamic_cast<CText*>(tip->FindChild("title_text"))->GetText(), u"title");
}

TEST_F(ToolTipTest, TheWholeFrameStaysOnTheScreen) {
  tip->SetDescription(u"one@two@three");  // frame: 10 + 78 + 12 high
  const float right = float(g_LogicalScreenWidth - 200),
              bottom = float(g_LogicalScreenHeight - 100);
  struct TCase {
    float x, y, wantX, wantY;
  };
  const TCase cases[] = {
      {-10, -20, 0, 0},
      {50, 60, 50, 60},
      {2000, 60, right, 60},
      {50, 2000, 50, bottom},
      {right + 1, bottom + 1, right, bottom},
      {right, bottom, right, bottom},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    tip->Move(c.x, c.y);
    EXPECT_FLOAT_EQ(tip->GetPos().x, c.wantX);
    EXPECT_FLOAT_EQ(tip->GetPos().y, c.wantY);
  }
  // In full screen the back buffer is wider than the picture the tip is on.
  const int backBuffer = g_ScreenWidth;
  g_ScreenWidth = 1920;
  tip->Move(2000, 60);
  EXPECT_FLOAT_EQ(tip->GetPos().x, right);
  g_ScreenWidth = backBuffer;
}

TEST_F(ToolTipTest, ShowIsModelessAndNeverHit) {
  tip->Show();
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_TRUE(g_ModalDialogs.empty());
  EXPECT_EQ(g_GuiManager.GetActiveDialog(), tip);
  EXPECT_FALSE(tip->Contains(tip->GetPos().x + 5, tip->GetPos().y + 5));
  tip->Close(true);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_TRUE(g_ModalDialogs.empty());
}

}  // namespace
