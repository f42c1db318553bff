// Buttons and check boxes: the per-frame click protocol with its events,
// states, pictures, sounds and frame flags; enabling; the hit matrix of
// picture, mask, circle and box; check-box groups, locks and toggling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/FrameFlags.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

// A 64x32 control at (x, 100) of that type, pictures normal, hover, pressed.
std::string Control(const std::string& type, const std::string& name, float x,
                    const std::string& more = "") {
  // %g writes whole numbers without a fraction, so 100 comes out as "100". The unique name is the
  // name plus "_u"; it is the one that turns up among the clicked buttons.
  char pos[64];
  std::snprintf(pos, sizeof pos, "<pos x=\"%g\" y=\"100\"/>", double(x));
  return "<ctrl><type>" + type + "</type><name>" + name + "</name><unique_name>" + name +
         "_u</unique_name>" + pos +
         "<width>64</width><height>32</height><subtype>box</subtype>"
         "<sprites><spt>spt_64x32</spt><spt>spt_100x50</spt><spt>spt_200x100</spt></sprites>" +
         more + "</ctrl>";
}

// Fixture for one row of controls at y = 100. It also puts back the globals that buttons write to,
// since these outlive a test.
class ButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    // Interface sounds play only when there is a current player, so each test starts with a
    // profile.
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    g_ProfileManager.AddProfile(profile);
    for (const char* sound : {"button_click", "snd_press", "snd_over"}) kit.AddManagerSound(sound);
    ResetFlags();
  }
  void TearDown() override {
    g_ProfileManager.Clear();
    ResetFlags();
    g_HintEvents.clicked_buttons.clear();
    g_CursorSet.SetCursor(0);
  }
  // The state a frame starts from: the scene may take clicks, no button is under the mouse and
  // none was clicked.
  static void ResetFlags() {
    g_SceneClickEnabled = true;
    g_MouseOverButton = false;
    g_ClickedButtons.clear();
  }

  // Loads layer 2 with these controls; the one named "btn" or "box0" first.
  void Load(const std::string& ctrls) {
    ASSERT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>")));
  }
  template <class T>
  T* Find(const char* name) {
    // Null when there is no such control, and also when it is of another type.
    return dynamic_cast<T*>(g_GuiManager.GetDialog(GL_HIDING, name));
  }
  // One frame with the mouse at (x, 116).
  void Frame(float x, std::set<int> down = {}, std::set<int> up = {}, std::set<int> held = {}) {
    // y = 116 is the middle of a control that spans 100 to 132. A control at x = 100 reaches to
    // 164, so 130 is over it and 300 or 900 is not. 'held' is separate from 'down', so a press
    // frame passes both.
    kit.RunFrame({.mouseX = x, .mouseY = 116, .wentDown = down, .wentUp = up, .held = held});
  }
  // Hover, press and release at x, then the mouse leaves.
  void Click(float x) {
    // Four frames: the entry comes before the press, so hover and press are seen apart, and the
    // final frame far away lets a button settle into its resting state before the next click.
    Frame(x);
    Frame(x, {1}, {}, {1});
    Frame(x, {}, {1});
    Frame(900);
  }
  std::vector<int> EventsOf(const void* sender) const {
    std::vector<int> found;
    for (const TPostedEvent& posted : kit.events)
      if (posted.sender == sender && posted.channel == GUI_CHANNEL_INTERFACE)
        found.push_back(posted.event);
    return found;
  }
  // The first quad that is not text. With one control loaded that is its current picture; an empty
  // string means nothing was drawn.
  std::string Picture() const {
    for (const TDrawn& quad : kit.DrawLog())
      if (!quad.text) return quad.what;
    return "";
  }

  GuiTestKit kit;
};

// A press stays armed while the mouse is dragged out. The button then looks normal; coming back
// posts a second hover and shows the hover picture, not the pressed one, and the release over it
// still makes exactly one click.
TEST_F(ButtonTest, DragOutAndBackInClicksOnce) {
  Load(Control("Button", "btn", 100));
  auto* button = Find<CButton>("btn");
  ASSERT_NE(button, nullptr);
  kit.events.clear();

  Frame(130);
  EXPECT_EQ(EventsOf(button), std::vector<int>{GE_HOVER});
  EXPECT_EQ(button->GetButtonState(), BS_HOVER);
  EXPECT_EQ(Picture(), "spt_100x50");
  Frame(130, {1}, {}, {1});
  EXPECT_EQ(button->GetButtonState(), BS_PRESSED);
  EXPECT_EQ(Picture(), "spt_200x100");
  EXPECT_FALSE(g_SceneClickEnabled);
  Frame(300, {}, {}, {1});  // dragged out
  EXPECT_EQ(button->GetButtonState(), BS_NORMAL);
  EXPECT_EQ(Picture(), "spt_64x32");
  Frame(130, {}, {}, {1});  // back in
  EXPECT_EQ(button->GetButtonState(), BS_HOVER);
  EXPECT_EQ(EventsOf(button), (std::vector<int>{GE_HOVER, GE_HOVER}));
  Frame(131, {}, {1});
  EXPECT_EQ(EventsOf(button), (std::vector<int>{GE_HOVER, GE_HOVER, GE_ACTIVATE}));
  EXPECT_EQ(button->GetButtonState(), BS_HOVER);
  // The release uses up the press, so a further release could not click again.
  EXPECT_FALSE(button->IsArmed());

  EXPECT_FALSE(g_SceneClickEnabled);
  EXPECT_TRUE(g_MouseOverButton);
  // The click is noted under the unique name in two places: the set of clicked buttons and the one
  // kept for hints.
  EXPECT_EQ(g_ClickedButtons, std::set<std::string>{"btn_u"});
  EXPECT_EQ(g_HintEvents.clicked_buttons, std::set<std::string>{"btn_u"});
}

// The mouse that comes over the button with the press presses it; a press
// whose release the button never saw (it was not updated then) leaves it
// drawn unpressed and clicks nothing.
TEST_F(ButtonTest, QuickPressesAndReleasesOutOfSight) {
  Load(Control("Button", "btn", 100));
  auto* button = Find<CButton>("btn");
  ASSERT_NE(button, nullptr);
  kit.events.clear();
  // Arrival and press in one frame: the hover event is still posted, and the button goes straight
  // to pressed.
  Frame(130, {1}, {}, {1});
  EXPECT_EQ(button->GetButtonState(), BS_PRESSED);
  Frame(130, {}, {1});
  EXPECT_EQ(EventsOf(button), (std::vector<int>{GE_HOVER, GE_ACTIVATE}));

  kit.events.clear();
  Frame(130, {1}, {}, {1});
  // Unlike a press that was dragged out and back, one that never left keeps the pressed look while
  // the button is held.
  Frame(130, {}, {}, {1});  // still held: stays pressed
  EXPECT_EQ(button->GetButtonState(), BS_PRESSED);
  // Neither a release nor a held button is reported, so the release must have been missed. The
  // button drops the press and falls back to hover, and the late release in the next step finds
  // nothing to click.
  Frame(130);  // released meanwhile
  EXPECT_EQ(button->GetButtonState(), BS_HOVER);
  EXPECT_EQ(Picture(), "spt_100x50");
  Frame(130, {}, {1});
  EXPECT_TRUE(EventsOf(button).empty());
}

// The button went down at 300 and is merely held when the mouse arrives. That gives a hover event
// and the over flag, but the release does not click, and the scene keeps its own clicks because
// the button never took the press.
TEST_F(ButtonTest, PressBeganOutsideDoesNotClick) {
  Load(Control("Button", "btn", 100));
  auto* button = Find<CButton>("btn");
  kit.events.clear();
  Frame(300, {1}, {}, {1});
  Frame(130, {}, {}, {1});
  Frame(130, {}, {1});
  EXPECT_EQ(EventsOf(button), std::vector<int>{GE_HOVER});
  EXPECT_EQ(button->GetButtonState(), BS_HOVER);
  EXPECT_TRUE(g_SceneClickEnabled);
  EXPECT_TRUE(g_MouseOverButton);
  EXPECT_TRUE(g_ClickedButtons.empty());
}

// With this subsubtype the press itself changes nothing: no event, no pressed look and no block on
// scene clicks. The release activates the button and leaves it pressed.
TEST_F(ButtonTest, LatchingButtonActsOnTheRelease) {
  Load(Control("Button", "btn", 100, "<subsubtype>pressed</subsubtype>"));
  auto* button = Find<CButton>("btn");
  ASSERT_TRUE(button->IsLatching());
  Frame(130);
  kit.events.clear();
  Frame(130, {1}, {}, {1});
  EXPECT_TRUE(kit.events.empty());
  EXPECT_EQ(button->GetButtonState(), BS_HOVER);
  EXPECT_TRUE(g_SceneClickEnabled);
  Frame(130, {}, {1});
  EXPECT_EQ(EventsOf(button), std::vector<int>{GE_ACTIVATE});
  EXPECT_EQ(button->GetButtonState(), BS_PRESSED);
  // While latched, the button goes on reporting itself as under the mouse and blocking scene
  // clicks, even with the mouse at 300.
  Frame(300);  // stays pressed when the mouse leaves
  EXPECT_EQ(button->GetButtonState(), BS_PRESSED);
  EXPECT_FALSE(g_SceneClickEnabled);
  EXPECT_TRUE(g_MouseOverButton);
  EXPECT_EQ(g_ClickedButtons, std::set<std::string>{"btn_u"});
}

// A press sound replaces the default click sound instead of adding to it. A check box has no
// default sound, so two clicks on a plain one are silent, but it does play a press sound of its
// own.
TEST_F(ButtonTest, Sounds) {
  struct Row {
    const char* what;
    std::string ctrl;
    int clicks;
    std::vector<std::string> plays;
  };
  const std::vector<Row> rows = {
      {"press sound alone",
       Control("Button", "btn", 100, "<press_sound>snd_press</press_sound>"),
       1,
       {"snd_press"}},
      {"click sound without a press sound", Control("Button", "btn", 100), 1, {"button_click"}},
      {"over sound on entering",
       Control("Button", "btn", 100, "<over_sound>snd_over</over_sound>"),
       1,
       {"snd_over", "button_click"}},
      {"check box, checked and unchecked", Control("CheckBox", "btn", 100), 2, {}},
      {"check box with a press sound",
       Control("CheckBox", "btn", 100, "<press_sound>snd_press</press_sound>"),
       1,
       {"snd_press"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Load(row.ctrl);
    // Cleared after loading, so the plays counted are those of the clicks. The over sound comes
    // first because Click() enters the button a frame before it presses.
    kit.Engine().effectPlays.clear();
    for (int i = 0; i < row.clicks; ++i) Click(130);
    EXPECT_EQ(kit.ManagerPlays(), row.plays);
  }
  // Without a player nothing plays.
  g_ProfileManager.Clear();
  // The same over sound that played above stays silent once the profile is gone, and so does the
  // click.
  Load(Control("Button", "btn", 100, "<over_sound>snd_over</over_sound>"));
  kit.Engine().effectPlays.clear();
  Click(130);
  EXPECT_TRUE(kit.ManagerPlays().empty());
}

// Each row gives the enabled flag and state to start from, the new flag and the state expected.
// Enabling a button that is already enabled keeps its hover state; only a real change from
// disabled resets it to normal.
TEST_F(ButtonTest, SetEnabled) {
  struct Row {
    bool enabled;
    int state;
    bool to;
    int expected;
  };
  const Row rows[] = {
      {true, BS_HOVER, true, BS_HOVER},
      {true, BS_HOVER, false, BS_DISABLED},
      {false, BS_DISABLED, true, BS_NORMAL},
      {false, BS_DISABLED, false, BS_DISABLED},
  };
  Load(Control("Button", "btn", 100));
  auto* button = Find<CButton>("btn");
  for (const Row& row : rows) {
    // The flag comes first because setting it can change the state; the state of the row is then
    // put on top of it.
    button->SetEnabled(row.enabled);
    button->SetButtonState(row.state);
    button->SetEnabled(row.to);
    EXPECT_EQ(button->GetButtonState(), row.expected) << row.enabled << row.state << row.to;
  }
  // A disabled button ignores the mouse.
  button->SetEnabled(false);
  kit.events.clear();
  Click(130);
  EXPECT_TRUE(EventsOf(button).empty());
  EXPECT_FALSE(g_MouseOverButton);
}

// The hit matrix on a 16x16 picture whose 3x3 corners are transparent.
class ButtonHitTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    std::vector<uint32_t> pixels(256, 0xFFFFFFFFu);
    // Columns and rows 0 to 2 and 13 to 15 meet in the four corners, nine texels each. They keep
    // their white colour and lose just the alpha, so a test that looked at colour would not see
    // them.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if ((x < 3 || x > 12) && (y < 3 || y > 12)) pixels[size_t(y * 16 + x)] = 0x00FFFFFFu;
    kit.Engine().AddPixelTexture("Fixtures/spt_16.png", 16, 16, pixels);
    kit.Engine().AddPixelTexture("Fixtures/spt_16_solid.png", 16, 16,
                                 std::vector<uint32_t>(256, 0xFFFFFFFFu));
    kit.Engine().files["Fixtures/buttons.res"] =
        "Sprite spt_16 { texture = \"Fixtures/spt_16.png\" }\n"
        "Sprite spt_16_solid { texture = \"Fixtures/spt_16_solid.png\" }\n";
  }
  // The button covers (100, 200) to (116, 216). Its normal picture has the transparent corners and
  // its hover picture is solid, so the state decides which one a picture test reads.
  CButton* LoadButton(int layer, const std::string& more) {
    const std::string ctrl =
        "<ctrl><type>Button</type><name>btn</name><pos x=\"100\" y=\"200\"/>"
        "<width>16</width><height>16</height><sprites><spt>spt_16</spt><spt>spt_16_solid</spt>"
        "</sprites>" +
        more + "</ctrl>";
    EXPECT_TRUE(kit.LoadLayer(
        layer, GuiTestKit::GuiFile("<ctrls>" + ctrl + "</ctrls>", 0, 0, "Fixtures/buttons.res")));
    return dynamic_cast<CButton*>(g_GuiManager.GetDialog(layer, "btn"));
  }
};

// The corner point reads texel (0, 0), which is transparent, and lies about 10.6 from the centre,
// too far for a circle that fits the 16-pixel box. It is therefore a hit only when the box or the
// solid mask decides. The outside point is half a pixel past the right edge.
TEST_F(ButtonHitTest, Matrix) {
  struct Row {
    int layer;
    const char* kind;
    const char* shape;
    bool corner, centre, outside;
  };
  // On the main menu a plain button goes by its picture and a masked one by its mask, whatever the
  // shape; "standart" makes the shape decide. On the other layer the shape decides for plain and
  // masked buttons too. A "special" button misses the corner on both layers, even as a box.
  const Row rows[] = {
      {GL_MAIN_MENU, "", "circle", false, true, false},
      {GL_MAIN_MENU, "", "box", false, true, false},
      {GL_MAIN_MENU, "<standart>1</standart>", "circle", false, true, false},
      {GL_MAIN_MENU, "<standart>1</standart>", "box", true, true, false},
      {GL_MAIN_MENU, "<special>1</special>", "circle", false, true, false},
      {GL_MAIN_MENU, "<special>1</special>", "box", false, true, false},
      {GL_MAIN_MENU, "<mask_sprite>spt_16_solid</mask_sprite>", "circle", true, true, false},
      {GL_MAIN_MENU, "<mask_sprite>spt_16_solid</mask_sprite>", "box", true, true, false},
      {GL_HIDING, "", "circle", false, true, false},
      {GL_HIDING, "", "box", true, true, false},
      {GL_HIDING, "<standart>1</standart>", "circle", false, true, false},
      {GL_HIDING, "<standart>1</standart>", "box", true, true, false},
      {GL_HIDING, "<special>1</special>", "circle", false, true, false},
      {GL_HIDING, "<special>1</special>", "box", false, true, false},
      {GL_HIDING, "<mask_sprite>spt_16_solid</mask_sprite>", "circle", false, true, false},
      {GL_HIDING, "<mask_sprite>spt_16_solid</mask_sprite>", "box", true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.layer) + " " + row.kind + " " + row.shape);
    CButton* button =
        LoadButton(row.layer, std::string(row.kind) + "<subtype>" + row.shape + "</subtype>");
    ASSERT_NE(button, nullptr);
    kit.RunFrame({.mouseX = 900, .mouseY = 900});  // placed where it is drawn
    EXPECT_EQ(button->Contains(100.5f, 200.5f), row.corner);
    EXPECT_EQ(button->Contains(108.0f, 208.0f), row.centre);
    EXPECT_EQ(button->Contains(116.5f, 208.0f), row.outside);
  }
}

// Normally the hit area follows the picture being shown, so the solid hover picture turns the
// corner into a hit. With first_frame_test the area stays that of the first picture and the corner
// remains a miss.
TEST_F(ButtonHitTest, FirstFrameTestKeepsTheArea) {
  for (bool firstFrame : {false, true}) {
    SCOPED_TRACE(firstFrame);
    CButton* button =
        LoadButton(GL_MAIN_MENU, firstFrame ? "<first_frame_test>1</first_frame_test>" : "");
    ASSERT_NE(button, nullptr);
    kit.RunFrame({.mouseX = 900, .mouseY = 900});
    EXPECT_FALSE(button->Contains(100.5f, 200.5f));
    button->SetButtonState(BS_HOVER);  // the solid picture
    EXPECT_EQ(button->Contains(100.5f, 200.5f), !firstFrame);
  }
}

// Four boxes 100 apart and 64 wide, so they do not overlap: 0 and 1 share group 1, 2 is alone in
// group 2 and 3 has group 0.
class CheckBoxTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    Load(Control("CheckBox", "box0", 0, "<mutex>1</mutex>") +
         Control("CheckBox", "box1", 100, "<mutex>1</mutex>") +
         Control("CheckBox", "box2", 200, "<mutex>2</mutex>") +
         Control("CheckBox", "box3", 300, "<mutex>0</mutex>"));
    // The pointers belong to the loaded layer, so a test that loads the layer again must look the
    // boxes up again.
    for (int i = 0; i < 4; ++i) {
      box[i] = Find<CCheckBox>(("box" + std::to_string(i)).c_str());
      ASSERT_NE(box[i], nullptr);
    }
    kit.events.clear();
  }
  // A point 30 pixels into box i, for example 230 for the box that starts at 200.
  static float At(int i) { return 100.0f * float(i) + 30.0f; }
  std::vector<bool> Checked() const {
    std::vector<bool> checked;
    for (const CCheckBox* b : box) checked.push_back(b->IsChecked());
    return checked;
  }
  std::vector<int> States() const {
    std::vector<int> states;
    for (const CCheckBox* b : box) states.push_back(b->GetButtonState());
    return states;
  }

  CCheckBox* box[4] = {};
};

// Boxes 0, 2 and 3 can be checked together because no two share a group. Checking 1 then unchecks
// 0 and leaves the others. A checked box rests in the pressed state, an unchecked one in the
// normal state.
TEST_F(CheckBoxTest, CheckingUnchecksOnlyItsOwnGroup) {
  EXPECT_EQ(box[0]->GetGroup(), 1);
  EXPECT_EQ(box[3]->GetGroup(), 0);
  EXPECT_EQ(box[0]->GetHitShape(), 0);
  Click(At(0));
  Click(At(2));
  Click(At(3));
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, true, true}));
  Click(At(1));
  EXPECT_EQ(Checked(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(States(), (std::vector<int>{BS_NORMAL, BS_PRESSED, BS_PRESSED, BS_PRESSED}));
  // A second click unchecks.
  Click(At(3));
  // Two clicks but one hover event: the mouse entered twice, and the second time the box was
  // already checked, when entering posts no hover.
  EXPECT_FALSE(box[3]->IsChecked());
  EXPECT_EQ(box[3]->GetButtonState(), BS_NORMAL);
  EXPECT_EQ(EventsOf(box[3]), (std::vector<int>{GE_HOVER, GE_ACTIVATE, GE_ACTIVATE}));
}

// The group rule passes over a disabled box, so for a while both boxes are checked. It does not
// catch up when the box is enabled; it runs again on the next SetChecked(true), even though box 1
// is checked already.
TEST_F(CheckBoxTest, DisabledPartnerKeepsItsState) {
  box[0]->SetChecked(true);
  box[0]->SetEnabled(false);
  box[1]->SetChecked(true);
  EXPECT_EQ(box[0]->GetButtonState(), BS_DISABLED);
  EXPECT_TRUE(box[0]->IsChecked());
  box[0]->SetEnabled(true);
  box[1]->SetChecked(true);
  EXPECT_EQ(box[0]->GetButtonState(), BS_NORMAL);
  EXPECT_FALSE(box[0]->IsChecked());
}

// A locked and checked box takes no part in the click protocol: it stays checked, posts not even a
// hover and is not listed among the clicked buttons.
TEST_F(CheckBoxTest, LockedCheckedBoxIgnoresClicks) {
  box[0]->SetChecked(true);
  box[0]->SetLocked(true);
  Click(At(0));
  EXPECT_TRUE(box[0]->IsChecked());
  EXPECT_EQ(box[0]->GetButtonState(), BS_PRESSED);
  EXPECT_TRUE(EventsOf(box[0]).empty());
  EXPECT_TRUE(g_ClickedButtons.empty());
}

// Being unchecked by the group must leave box 0 just as a click of its own would. If some trace of
// the earlier check remained, the next click would be spent on undoing it.
TEST_F(CheckBoxTest, BoxUncheckedByItsGroupChecksAgainOnOneClick) {
  Click(At(0));
  Click(At(1));
  EXPECT_FALSE(box[0]->IsChecked());
  Click(At(0));
  EXPECT_TRUE(box[0]->IsChecked());
  EXPECT_EQ(box[0]->GetButtonState(), BS_PRESSED);
  EXPECT_FALSE(box[1]->IsChecked());
  EXPECT_EQ(box[1]->GetButtonState(), BS_NORMAL);
}

TEST_F(ButtonTest, CursorPropertyChoosesTheCursorWhileOver) {
  Load(Control("Button", "btn", 100, "<cursor>spt_cursor_hand</cursor>"));
  // The global points at a local game, so it has to be cleared before the test ends.
  CBaseGame game;
  g_CurrentGame = &game;
  Frame(130);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), CUR_HAND);
  EXPECT_EQ(game.cursor_index, CUR_HAND);
  // Put back by hand, so that the frame at 300 shows whether the button still chooses a cursor
  // when the mouse is elsewhere; it must stay at 0.
  g_CursorSet.SetCursor(0);
  Frame(300);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 0);
  g_CurrentGame = nullptr;
}

// The reading variant is stored under the plain button's name, so whoever reads the set has one
// name to look for. The set is global and is emptied on both sides of the test.
TEST(HintPosts, NotepadReadingCountsAsTheNotepadButton) {
  g_HintEvents.clicked_buttons.clear();
  PostHintButtonClick("NotepadBtnReading");
  EXPECT_EQ(g_HintEvents.clicked_buttons, std::set<std::string>{"NotepadBtn"});
  g_HintEvents.clicked_buttons.clear();
}

}  // namespace
