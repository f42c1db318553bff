// The slider: a click on the bar, a drag of the thumb to and past the end,
// SetPercent within 0..100, a bar without width, and the bar picture cut at
// the thumb.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/StatusCheck.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

// Drives a slider loaded from XML with simulated mouse frames and checks its percent, the thumb's
// position and the value-changed events it posts. Thumb x is relative to the bar, which starts at
// screen x 100, and the percent is that x times 100 over the width. Load clears the event log
// last, so Changes counts what the test itself caused. The tests send a hover frame before they
// press.
class StatusCheckTest : public testing::Test {
 protected:
  // A slider at (100, 300), 20 high, whose thumb (id 1) is a 10x20 button
  // at (0, thumbY).
  CStatusCheck* Load(int width, const std::string& more = "", int thumbY = 0) {
    // act_but_id in the control below picks the thumb by this id, so the two must agree. The
    // control's ext_path names this file, so it is added before the layer loads.
    kit.AddFile("Gui/slider.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Button</type><name>thumb</name><id>1</id>"
                                    "<pos x=\"0\" y=\"" +
                                    std::to_string(thumbY) +
                                    "\"/>"
                                    "<width>10</width><height>20</height><subtype>box</subtype>"
                                    "<sprites><spt>spt_4x4</spt></sprites></ctrl></ctrls>"));
    const std::string ctrl =
        "<ctrl><type>StatusCheck</type><name>slider</name><pos x=\"100\" y=\"300\"/><width>" +
        std::to_string(width) +
        "</width><height>20</height><sprites><spt>spt_200x100</spt></sprites>"
        "<ext_path>Gui/slider.xml</ext_path><act_but_id>1</act_but_id>" +
        more + "</ctrl>";
    // EXPECT, since the ASSERT forms need a function that returns void.
    EXPECT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls>" + ctrl + "</ctrls>")));
    auto* slider = dynamic_cast<CStatusCheck*>(g_GuiManager.GetDialog(GL_HIDING, "slider"));
    EXPECT_NE(slider, nullptr);
    if (slider) {
      EXPECT_NE(slider->GetThumb(), nullptr);
    }
    kit.events.clear();
    return slider;
  }
  void Frame(float x, std::set<int> down = {}, std::set<int> up = {}, std::set<int> held = {}) {
    // y 310 is the middle of the bar, which spans 300 to 320; x is a screen coordinate.
    kit.RunFrame({.mouseX = x, .mouseY = 310, .wentDown = down, .wentUp = up, .held = held});
  }
  void Click(float x) {
    // In the press frame the button is both newly down and held; the next frame reports its
    // release with nothing held.
    Frame(x, {1}, {}, {1});
    Frame(x, {}, {1});
  }
  int Changes(const CStatusCheck* slider) const {
    int count = 0;
    for (const TPostedEvent& posted : kit.events)
      if (posted.sender == slider && posted.event == GE_VALUE_CHANGED) ++count;
    return count;
  }

  GuiTestKit kit;
};

TEST_F(StatusCheckTest, BarClickSetsThePercentOnce) {
  CStatusCheck* slider = Load(200);
  Frame(174);
  Click(174);  // 37 % of 200 px
  EXPECT_EQ(slider->GetPercent(), 37);
  EXPECT_EQ(Changes(slider), 1);
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, 74.0f);
  Frame(174);
  // The thumb now starts at x 174, so this click meets its left edge. The value stays 37 and no
  // second event is posted.
  Click(174);
  EXPECT_EQ(slider->GetPercent(), 37);
  EXPECT_EQ(Changes(slider), 1);
}

TEST_F(StatusCheckTest, DragPastTheRightEndStopsAtOneHundred) {
  CStatusCheck* slider = Load(200);
  Frame(105);                // over the thumb
  Frame(105, {1}, {}, {1});  // pressed
  Frame(105, {}, {}, {1});   // the drag starts
  EXPECT_TRUE(slider->IsDragging());
  Frame(150, {}, {}, {1});
  // The thumb was gripped 5 px from its left edge, so it goes to 150 - 100 - 5 = 45. That is 22.5
  // %, cut to 22, while the thumb stays at 45 instead of snapping back to 44.
  EXPECT_EQ(slider->GetPercent(), 22);
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, 45.0f);
  Frame(400, {}, {}, {1});
  // 400 - 100 - 5 = 295 is limited to the bar's width of 200.
  EXPECT_EQ(slider->GetPercent(), 100);
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, 200.0f);
  const int changes = Changes(slider);
  EXPECT_EQ(changes, 2);
  // Moves beyond the end leave the value at 100, so neither they nor the release add an event.
  for (float x : {450.0f, 500.0f, 420.0f}) Frame(x, {}, {}, {1});
  Frame(500, {}, {1});
  EXPECT_EQ(Changes(slider), changes);
  EXPECT_EQ(slider->GetPercent(), 100);
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, 200.0f);
  EXPECT_FALSE(slider->IsDragging());
}

TEST_F(StatusCheckTest, SetPercentPlacesTheThumbWithinTheBar) {
  CStatusCheck* slider = Load(200, "<cur_pos_per>20</cur_pos_per>");
  EXPECT_EQ(slider->GetPercent(), 20);
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, 40.0f);
  const struct {
    int set, percent;
    float x;
  } rows[] = {{50, 50, 100.0f}, {150, 100, 200.0f}, {-5, 0, 0.0f}, {100, 100, 200.0f}};
  for (const auto& row : rows) {
    slider->SetPercent(row.set);
    EXPECT_EQ(slider->GetPercent(), row.percent) << row.set;
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, row.x) << row.set;
  }
  // Setting the value from code posts no event, unlike a click or a drag.
  EXPECT_EQ(Changes(slider), 0);
}

TEST_F(StatusCheckTest, BarWithoutWidthKeepsItsValue) {
  // The thumb lies below the bar, so the click reaches the bar itself.
  CStatusCheck* slider = Load(0, "<cur_pos_per>30</cur_pos_per>", 40);
  // A zero-width bar still contains its left edge, so the click arrives. A percent computed from
  // it would divide by zero; the old value must stay instead.
  ASSERT_TRUE(slider->Contains(100.0f, 310.0f));
  Frame(100);
  Click(100);
  EXPECT_EQ(slider->GetPercent(), 30);
  EXPECT_EQ(Changes(slider), 0);
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPos().x, 0.0f);
}

TEST_F(StatusCheckTest, BarPictureIsCutPastTheThumb) {
  CStatusCheck* slider = Load(200, "<width_edge>6</width_edge>");
  slider->SetPercent(50);
  Frame(900);
  // Without this flag the loop would pass when the bar picture was not drawn at all.
  bool drawn = false;
  for (const TDrawn& quad : kit.DrawLog()) {
    if (quad.what != "spt_200x100") continue;
    drawn = true;
    // 50 % of 200 is 100, plus the 6 of width_edge.
    EXPECT_NEAR(quad.width, 106.0f, 1.0f);  // the sprite's inset may take a texel
    EXPECT_NEAR(quad.height, 20.0f, 1.0f);
  }
  EXPECT_TRUE(drawn);
}

TEST_F(StatusCheckTest, CloneIsASliderOfItsOwn) {
  CStatusCheck* slider = Load(200, "<cur_pos_per>40</cur_pos_per>");
  const std::unique_ptr<CStatusCheck> copy = slider->CloneStatusCheck();
  EXPECT_EQ(copy->GetPercent(), 40);
  EXPECT_EQ(copy->GetThumb(), nullptr);  // no child container of the source's
}

}  // namespace
