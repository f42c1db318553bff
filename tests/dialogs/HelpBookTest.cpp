// The help book and the strategy guide: page buttons, a page turn waiting
// for the fade, a guide of one picture, enlarging and shrinking a picture,
// and a close while a picture is enlarged.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/BookFiles.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/StrategyGuide.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

constexpr int kLeftButton = 1;

// One button with four sprites, all the same picture, since the tests look at whether a button is
// shown and not at its state.
std::string Button(const char* name) {
  return std::string("<ctrl><type>Button</type><name>") + name +
         "</name><width>64</width><height>32</height><sprites><spt>spt_64x32</spt>"
         "<spt>spt_64x32</spt><spt>spt_64x32</spt><spt>spt_64x32</spt></sprites></ctrl>";
}

// Writes the wanted number of good pages and one more that names no sprite. A page count equal to
// count therefore also shows that the bad page was dropped.
std::string HelpPages(int count) {
  std::string pages = std::string("<pages><resources>") + GuiTestKit::kResources + "</resources>";
  // The names repeat after three, so in a book of three pages the last one, page 2, is
  // spt_200x100.
  const char* names[] = {"spt_64x32", "spt_100x50", "spt_200x100"};
  for (int i = 0; i < count; ++i)
    pages += std::string("<page><name>") + names[i % 3] + "</name></page>";
  return pages + "<page><name>not_a_sprite</name></page></pages>";
}

// Pictures at (100, 100) and (500, 100) of the book at (0, 0): 4 x 4, the
// left two columns opaque.
std::string GuidePictures(int count) {
  // The left picture covers x 100 to 104 and the right one 500 to 504, both from y 100, and the
  // presses in the tests are worked out from these corners.
  std::string file = std::string("<pictures><resources>") + GuiTestKit::kResources +
                     "</resources><left_x>100</left_x><left_y>100</left_y><rigth_x>500</rigth_x>"
                     "<rigth_y>100</rigth_y><dist_text>60</dist_text>";
  for (int i = 0; i < count; ++i)
    file += "<picture><name>spt_4x4</name><text>spt_64x32</text></picture>";
  // The empty picture at the end must be dropped on loading, so the guide holds count entries.
  return file + "<picture></picture></pictures>";
}

class BookTest : public testing::Test {
 protected:
  // The flag is a global that closing the guide sets, so it is cleared before and after each test.
  BookTest() { g_HintEvents.notebook_closed = false; }
  ~BookTest() override { g_HintEvents.notebook_closed = false; }

  template <class T>
  T* Load(const char* className, const char* name) {
    // Both books get the same set of children, including the notepad button, and each dialog
    // decides which of them it shows.
    std::string children =
        "<ctrls><ctrl><type>BackGround</type><name>BgBackGround</name><width>800</width>"
        "<height>600</height></ctrl><ctrl><type>BackGround</type><name>MainBackGround</name>"
        "</ctrl>";
    for (const char* button : {"button_next", "button_prev", "button_close", "button_notepad"})
      children += Button(button);
    kit.AddFile("Gui/book.xml", GuiTestKit::GuiFile(children + "</ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile(std::string("<ctrls><ctrl><class_name>") + className +
                                       "</class_name><type>Dialog</type><name>" + name +
                                       "</name><visible>0</visible><enable>0</enable>"
                                       "<ext_path>Gui/book.xml</ext_path></ctrl></ctrls>")));
    // Keeps the dialog for Shown, Click and Press-driven checks; Load has to run first, because
    // the pointer is null until then. The page or picture file must be added before Load as well.
    dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, name));
    return dynamic_cast<T*>(dialog);
  }
  // False can mean missing, hidden or disabled, so a test that expects false does not tell these
  // apart.
  bool Shown(const char* name) const {
    const CBaseGui* button = dialog->FindChild(name);
    return button && button->IsVisible() && button->IsEnabled();
  }
  // Sends the button's event directly, past the mouse and past visibility. A hidden button can be
  // clicked this way, which is how the tests check that the dialog itself refuses the turn.
  void Click(const char* name) {
    g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, dialog->FindChild(name));
  }
  // A real press for one frame, going through the hit test at that point: the button goes down and
  // is held in the same frame.
  void Press(float x, float y) {
    kit.RunFrame({.mouseX = x, .mouseY = y, .wentDown = {kLeftButton}, .held = {kLeftButton}});
  }

  GuiTestKit kit;
  CXDialog* dialog = nullptr;
};

TEST_F(BookTest, HelpPagesAndTheirButtons) {
  struct Case {
    int pages;
    bool next;
  };
  for (const Case& c : {Case{1, false}, Case{3, true}}) {
    SCOPED_TRACE(c.pages);
    // The second case replaces the file of the first under the same name, so the dialog is loaded
    // again for each case.
    kit.AddFile(kHelpPagesFile, HelpPages(c.pages));
    auto* help = Load<CHelpDialog>("CHelpDialog", "help_dialog");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetZOrder(), 50);
    EXPECT_EQ(help->GetPageCount(), c.pages);
    help->Show();
    EXPECT_EQ(Shown("button_next"), c.next);
    // Both cases open at the first page, which has nothing before it, so the previous button is
    // hidden whatever the page count.
    EXPECT_FALSE(Shown("button_prev"));
    // Drops the layer with its dialog, so that the next case loads a new one under the same name.
    g_GuiManager.ReleaseCurrentLayer();
  }
}

TEST_F(BookTest, TwoNextClicksWithinTheFadeTurnOnePage) {
  kit.AddFile(kHelpPagesFile, HelpPages(3));
  auto* help = Load<CHelpDialog>("CHelpDialog", "help_dialog");
  ASSERT_NE(help, nullptr);
  help->Show();
  Click("button_next");
  // No frame has run since the first click, so the fade is at its start and this click must be
  // ignored.
  Click("button_next");
  EXPECT_EQ(help->GetPage(), 1);
  kit.RunFrame({}, 0.25f);  // the fade is still above 0
  Click("button_next");
  EXPECT_EQ(help->GetPage(), 1);
  // Now 0.55 s have passed in all, the fade has reached 0 and the next click counts again. It
  // leads from page 1 to page 2, the last of three.
  kit.RunFrame({}, 0.3f);
  EXPECT_EQ(help->GetFadeLevel(), 0.0f);
  Click("button_next");
  EXPECT_EQ(help->GetPage(), 2);
  EXPECT_FALSE(Shown("button_next"));
  EXPECT_TRUE(Shown("button_prev"));
  // A long frame ends the second fade, so the page just turned to is drawn when the log is
  // searched.
  kit.RunFrame({}, 1.0f);
  EXPECT_TRUE([&] {
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.what == "spt_200x100") return true;
    return false;
  }());
  help->Close(false);
  EXPECT_FALSE(help->IsVisible());
}

TEST_F(BookTest, GuideWithOnePictureHasAnEmptyRightSideAndInertSpreadButtons) {
  kit.AddFile(kGuidePicturesFile, GuidePictures(1));
  auto* guide = Load<CStrategyGuide>("CStrategyGuide", "strategy_guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->GetZOrder(), 50);
  ASSERT_EQ(guide->GetEntries().size(), 1u);  // the empty entry is dropped
  guide->Show();
  EXPECT_FALSE(Shown("button_next"));
  EXPECT_FALSE(Shown("button_prev"));
  EXPECT_FALSE(Shown("button_notepad"));
  // The buttons are hidden, yet the events still arrive; the spread must stay at 0 in both
  // directions.
  Click("button_next");
  Click("button_prev");
  EXPECT_EQ(guide->GetSpread(), 0);
  kit.RunFrame({});
  int pictures = 0;
  // Each comparison adds 0 or 1, which counts the guide pictures drawn.
  for (const TDrawn& drawn : kit.DrawLog()) pictures += drawn.what == "spt_4x4";
  EXPECT_EQ(pictures, 1);
  // One pixel right and down from the right corner (500, 100), a point that enlarges a picture
  // when the guide has two.
  Press(501.0f, 101.0f);  // where a right picture would stand
  EXPECT_EQ(guide->GetEnlarged(), -1);
}

TEST_F(BookTest, APictureEnlargesRestsAndShrinksOnAPressInsideIt) {
  kit.AddFile(kGuidePicturesFile, GuidePictures(2));
  auto* guide = Load<CStrategyGuide>("CStrategyGuide", "strategy_guide");
  ASSERT_NE(guide, nullptr);
  guide->Show();
  EXPECT_TRUE(Shown("button_next"));
  // 503 - 500 gives column 3, and only columns 0 and 1 are opaque, so the press passes through.
  Press(503.0f, 101.0f);  // a transparent column of the right picture
  EXPECT_EQ(guide->GetEnlarged(), -1);
  // 501 - 500 gives column 1, an opaque one, so the same picture now takes the press.
  Press(501.0f, 101.0f);  // the right picture
  EXPECT_EQ(guide->GetEnlarged(), 1);
  EXPECT_EQ(guide->GetPhase(), CStrategyGuide::GROWING);
  Click("button_next");  // inert while enlarged
  EXPECT_EQ(guide->GetSpread(), 0);
  // One second is enough for the growth to end, with the scale at 2 and the picture's centre on
  // the book's.
  for (int i = 0; i < 10; ++i) kit.RunFrame({}, 0.1f);
  EXPECT_EQ(guide->GetPhase(), CStrategyGuide::RESTING);
  EXPECT_FLOAT_EQ(guide->GetEntries()[1].scale, 2.0f);
  EXPECT_EQ(guide->GetMovingCentre(), guide->GetBookCentre());
  Press(10.0f, 10.0f);  // outside the picture: it rests
  EXPECT_EQ(guide->GetPhase(), CStrategyGuide::RESTING);
  const engVector centre = guide->GetBookCentre();
  // The 4-pixel picture is now 8 wide and reaches 4 to each side, so 3 is inside; at its normal
  // size it would reach only 2. The point falls on a transparent column, (4 + 3) / 2 = 3.5, so
  // shrinking goes by the rectangle and not by opacity.
  Press(centre.x + 3.0f, centre.y);  // inside the doubled picture
  EXPECT_EQ(guide->GetPhase(), CStrategyGuide::SHRINKING);
  for (int i = 0; i < 10; ++i) kit.RunFrame({}, 0.1f);
  EXPECT_EQ(guide->GetEnlarged(), -1);
  EXPECT_FLOAT_EQ(guide->GetEntries()[1].scale, 1.0f);
  EXPECT_TRUE(guide->IsVisible());
  // Shrinking by a press only puts the picture back; the guide stays open and reports no close.
  EXPECT_FALSE(g_HintEvents.notebook_closed);
}

TEST_F(BookTest, CloseWhileEnlargedShrinksFirst) {
  kit.AddFile(kGuidePicturesFile, GuidePictures(2));
  auto* guide = Load<CStrategyGuide>("CStrategyGuide", "strategy_guide");
  ASSERT_NE(guide, nullptr);
  guide->Show();
  Press(101.0f, 102.0f);  // the left picture
  ASSERT_EQ(guide->GetEnlarged(), 0);
  for (int i = 0; i < 10; ++i) kit.RunFrame({}, 0.1f);
  // The close is put off while a picture is enlarged: the click starts the shrinking, and the
  // guide stays visible with the closed flag still unset.
  Click("button_close");
  EXPECT_TRUE(guide->IsVisible());
  EXPECT_EQ(guide->GetPhase(), CStrategyGuide::SHRINKING);
  EXPECT_FALSE(g_HintEvents.notebook_closed);
  // Stops at the frame in which the guide hides itself, with ten frames, one second, as the limit.
  for (int i = 0; i < 10 && guide->IsVisible(); ++i) kit.RunFrame({}, 0.1f);
  EXPECT_FALSE(guide->IsVisible());
  // The flag is set with the real close after the shrinking, not with the click, so those who wait
  // for it see the guide already gone.
  EXPECT_TRUE(g_HintEvents.notebook_closed);
  // The picture is back at normal size and none is enlarged, so the next opening would not start
  // with a half-shrunk picture.
  EXPECT_FLOAT_EQ(guide->GetEntries()[0].scale, 1.0f);
  EXPECT_EQ(guide->GetEnlarged(), -1);
}

}  // namespace
