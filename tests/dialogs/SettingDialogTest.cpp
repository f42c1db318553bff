// The settings dialog: the controls show the player's options, the live
// changes, what OK stores (and writes), what Cancel puts back, the mouse
// kept in place across screen and cursor switches, and a small desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileManager.h"
#include "dialogs/SettingDialog.h"
#include "dialogs/SettingMouse.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "gui/CheckBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/StatusCheck.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

namespace fs = std::filesystem;

// Boxes are 64 wide and stand 70 apart by id, so they do not overlap: id 5 is at 450, id 12 at
// 940. Boxes of group 0 can be checked together, while those with the same other number exclude
// one another.
std::string Box(const char* name, int id, int group = 0) {
  return "<ctrl><type>CheckBox</type><name>" + std::string(name) + "</name><id>" +
         std::to_string(id) + "</id><pos x=\"" + std::to_string(100 + 70 * id) +
         "\" y=\"400\"/><width>64</width><height>32</height><mutex>" + std::to_string(group) +
         "</mutex><sprites><spt>spt_64x32</spt><spt>spt_64x32</spt><spt>spt_64x32</spt>"
         "<spt>spt_64x32</spt></sprites></ctrl>";
}

// The dialog and the tests find these controls by name. The three mode boxes form group 1, the
// other boxes stand alone.
std::string Controls() {
  std::string body = "<ctrls>";
  body +=
      "<ctrl><type>StatusCheck</type><name>music_status_check</name><id>1</id>"
      "<pos x=\"100\" y=\"100\"/><width>200</width><height>20</height></ctrl>"
      "<ctrl><type>StatusCheck</type><name>sound_status_check</name><id>2</id>"
      "<pos x=\"100\" y=\"200\"/><width>200</width><height>20</height></ctrl>"
      "<ctrl><type>Text</type><name>music_perc</name><id>3</id><pos x=\"320\" y=\"100\"/>"
      "<width>80</width><height>16</height><font_name>fnt_test</font_name></ctrl>"
      "<ctrl><type>Text</type><name>sound_perc</name><id>4</id><pos x=\"320\" y=\"200\"/>"
      "<width>80</width><height>16</height><font_name>fnt_test</font_name></ctrl>";
  body += Box("ch_fullscreen", 5) + Box("ch_custom_cur", 6) + Box("ch_widescreen", 7) +
          Box("ch_relax_mode", 8) + Box("ch_play_back", 9) + Box("ch_mode1", 10, 1) +
          Box("ch_mode2", 11, 1) + Box("ch_mode3", 12, 1);
  return body + "</ctrls>";
}

// TestDesktop is handed over as a plain function, so the size it reports is kept in globals that a
// test can change before it shows the dialog.
int g_DesktopWidth = 1920, g_DesktopHeight = 1080;

bool TestDesktop(int* width, int* height) {
  *width = g_DesktopWidth;
  *height = g_DesktopHeight;
  return true;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts with the dialog hidden and with one player, Kim, whose options are known both
// in memory and in the .prf.
class SettingDialogTest : public testing::Test {
 protected:
  SettingDialogTest() {
    g_GamePath.clear();
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    // Set again for each test, since the small desktop test changes both globals.
    g_DesktopWidth = 1920;
    g_DesktopHeight = 1080;
    CSettingDialog::SetDesktopSizeSource(&TestDesktop);
    kit.AddFile("Gui/settings.xml", GuiTestKit::GuiFile(Controls()));
    EXPECT_TRUE(kit.LoadLayer(
        GL_MAIN_MENU,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CSettingDialog</class_name>"
                            "<type>Dialog</type><name>setting_dialog</name><visible>0</visible>"
                            "<enable>0</enable><ext_path>Gui/settings.xml</ext_path></ctrl>"
                            "</ctrls>")));
    dialog = dynamic_cast<CSettingDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "setting_dialog"));
    EXPECT_TRUE(g_ProfileManager.AddProfile(u"Kim", ""));
    g_ProfileManager.SetCurrentProfile(u"Kim");
    profile = g_ProfileManager.GetCurrentProfile();
    // The values are chosen to tell the controls apart: two different volumes, and a mode of 1,
    // which stands for the second of the three boxes.
    TProfileOptions& options = profile->options;
    options.music_volume = 40;
    options.sound_volume = 70;
    options.full_screen = 0;
    options.system_cursor = 1;
    options.play_back = 1;
    options.relax_mode = 0;
    options.wide_screen = 0;
    options.match3_mode = 1;
    // Puts the options on disk before the test starts, so that there is a file to compare with
    // after Cancel.
    EXPECT_TRUE(profile->WritePrf());
    // The dialog turns ch_widescreen off while the engine is windowed, so the tests begin with
    // that state off, whatever the full_screen option says.
    g_Engine->System_SetStateBool(STATE_WINDOWED, false);
  }
  ~SettingDialogTest() override {
    // The source is global like the profiles, so it is taken back before the next test.
    CSettingDialog::SetDesktopSizeSource(nullptr);
    g_ProfileManager.Clear();
    g_GamePath.clear();
    g_GameParams = TGameParams{};
  }

  CCheckBox* Box(const char* name) const {
    return dynamic_cast<CCheckBox*>(dialog->FindChild(name));
  }
  CStatusCheck* Slider(const char* name) const {
    return dynamic_cast<CStatusCheck*>(dialog->FindChild(name));
  }
  std::u16string Text(const char* name) const {
    return dynamic_cast<CText*>(dialog->FindChild(name))->GetText();
  }
  // A click on the box as the player gives it: the box changes, then tells.
  void Click(const char* name) {
    CCheckBox* box = Box(name);
    // SetChecked alone changes only the box. The event after it is what makes the dialog act at
    // once.
    box->SetChecked(!box->IsChecked());
    PostGuiEvent(box, GE_ACTIVATE);
  }
  // The same two steps as in Click: the slider moves first, so the dialog reads the new percent
  // when the event arrives.
  void Drag(const char* name, int percent) {
    Slider(name)->SetPercent(percent);
    PostGuiEvent(Slider(name), GE_VALUE_CHANGED);
  }
  fs::path Prf() const { return GetProfileFolder(u"Kim") / "Kim.prf"; }

  GuiTestKit kit;
  TempDir home;
  // Needs home to be initialised already, so it has to stay below it.
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  CSettingDialog* dialog = nullptr;
  TProfile* profile = nullptr;
};

TEST_F(SettingDialogTest, ShowsTheOptionsAndTheSliderPercentsFollowEveryFrame) {
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  EXPECT_EQ(Slider("music_status_check")->GetPercent(), 40);
  EXPECT_EQ(Slider("sound_status_check")->GetPercent(), 70);
  // The mode counts from 0, so the stored 1 means ch_mode2, and the other two boxes of the group
  // must be clear.
  const std::vector<std::pair<const char*, bool>> boxes = {
      {"ch_fullscreen", false}, {"ch_custom_cur", true}, {"ch_widescreen", false},
      {"ch_relax_mode", false}, {"ch_play_back", true},  {"ch_mode1", false},
      {"ch_mode2", true},       {"ch_mode3", false}};
  for (const auto& [name, checked] : boxes) EXPECT_EQ(Box(name)->IsChecked(), checked) << name;

  // The volumes act at once and their texts follow before OK.
  Drag("music_status_check", 85);
  Drag("sound_status_check", 5);
  // The options change with the event, but the percent texts are brought up to date by a frame.
  kit.RunFrame({});
  EXPECT_EQ(Text("music_perc"), u"85%");
  EXPECT_EQ(Text("sound_perc"), u"5%");
  EXPECT_EQ(profile->options.music_volume, 85);
  EXPECT_EQ(profile->options.sound_volume, 5);
}

// The cases share one dialog, so each sets the options it depends on before Show and enables the
// boxes again at its end.
TEST_F(SettingDialogTest, OkStoresTheControlsAndWritesThePrf) {
  struct Case {
    const char* what;
    std::vector<const char*> modes;  // checked after Show, in this order
    bool fullScreenDisabled, wideDisabled;
    // Expected after OK. The mode is the position of the winning box counted from 0, so ch_mode3
    // gives 2.
    int mode;
    uint8_t full, wide;
  };
  const Case cases[] = {
      {"no mode box keeps the stored mode", {}, false, false, 1, 0, 1},
      {"one mode box", {"ch_mode3"}, false, false, 2, 0, 1},
      {"two mode boxes: the last of the three wins",
       {"ch_mode1", "ch_mode3"},
       false,
       false,
       2,
       0,
       1},
      {"full screen disabled means full screen", {"ch_mode2"}, true, false, 1, 1, 1},
      {"wide screen disabled keeps the stored value", {"ch_mode2"}, false, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has stored its own values here, so the starting point is set again. Show
    // then fills the controls from it.
    profile->options.match3_mode = 1;
    profile->options.full_screen = 0;
    profile->options.wide_screen = 0;
    dialog->Show();
    // Show has checked ch_mode2 for the stored mode 1, and without this it would take part in each
    // case.
    for (const char* name : {"ch_mode1", "ch_mode2", "ch_mode3"}) Box(name)->SetChecked(false);
    // A box checked while disabled stays checked when the next of its group
    // is checked.
    for (const char* name : c.modes) {
      Box(name)->SetChecked(true);
      Box(name)->SetEnabled(false);
    }
    // Enabled again before OK, so that only the check marks decide the mode.
    for (const char* name : c.modes) Box(name)->SetEnabled(true);
    // Checked in every case, so a stored 0 can come only from the box being disabled.
    Box("ch_widescreen")->SetChecked(true);
    Box("ch_relax_mode")->SetChecked(true);
    Box("ch_fullscreen")->SetEnabled(!c.fullScreenDisabled);
    // No frame may run between here and Close, because a frame sets the enabled state of
    // ch_widescreen anew.
    Box("ch_widescreen")->SetEnabled(!c.wideDisabled);
    // Set without the event that Drag posts, so in the first case only OK can bring the 12 into
    // the options.
    Slider("music_status_check")->SetPercent(12);
    dialog->Close(true);
    EXPECT_EQ(profile->options.match3_mode, c.mode);
    EXPECT_EQ(profile->options.full_screen, c.full);
    EXPECT_EQ(profile->options.wide_screen, c.wide);
    EXPECT_EQ(profile->options.relax_mode, 1);
    EXPECT_EQ(profile->options.music_volume, 12);
    // The .prf holds what was stored.
    TProfile reread;
    // Read into a separate profile, so that the values must come from the file and not from
    // memory.
    ASSERT_TRUE(reread.ReadPrf(Prf()));
    EXPECT_EQ(reread.options.match3_mode, c.mode);
    EXPECT_EQ(reread.options.music_volume, 12);
    Box("ch_fullscreen")->SetEnabled(true);
    Box("ch_widescreen")->SetEnabled(true);
  }
}

TEST_F(SettingDialogTest, CancelPutsBackWhatActedAtOnceAndWritesNothing) {
  // Taken before the dialog opens, so that any write up to the end of Cancel shows as a
  // difference.
  const std::string stored = FileBytes(Prf());
  dialog->Show();
  Drag("music_status_check", 90);
  Click("ch_fullscreen");
  Click("ch_widescreen");
  Click("ch_custom_cur");
  // Shows that the changes were really live; otherwise the checks after Cancel would hold without
  // anything being put back.
  EXPECT_EQ(profile->options.full_screen, 1);
  EXPECT_EQ(profile->options.music_volume, 90);
  dialog->Close(false);
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(profile->options.full_screen, 0);
  EXPECT_EQ(profile->options.wide_screen, 0);
  EXPECT_EQ(profile->options.system_cursor, 1);
  // Back to the 40 from the constructor, although the drag had already put 90 into the options.
  EXPECT_EQ(profile->options.music_volume, 40);
  EXPECT_EQ(FileBytes(Prf()), stored);
}

TEST_F(SettingDialogTest, TheMouseKeepsItsPlaceAcrossScreenAndCursorSwitches) {
  // The desktop size comes first, then the size of the game's picture. The margins are half the
  // difference: (1920 - 1024) / 2 = 448 and (1080 - 768) / 2 = 156.
  const TScreenSizes standard{1920, 1080, 1024, 768};
  const TScreenSizes wide{1920, 1080, 1280, 800};
  struct Case {
    TScreenSizes sizes;
    engVector window, full;      // full screen, drawn cursor
    engVector logical, desktop;  // full screen: drawn cursor, system cursor
  };
  const Case cases[] = {
      // Margins (448, 156); the drawn picture is 1.40625 times larger, 240 in.
      {standard, {500, 300}, {52, 144}, {512, 384}, {960, 540}},
      // Margins (320, 140); 1.35 times larger, 96 in.
      {wide, {640, 400}, {320, 260}, {640, 400}, {960, 540}},
  };
  for (const Case& c : cases) {
    // Entering full screen takes the margins away, 500 - 448 = 52 and 300 - 156 = 144, and leaving
    // adds them again. Whole numbers allow an exact comparison.
    EXPECT_EQ(MouseAfterFullScreenSwitch(c.window, true, c.sizes), c.full);
    EXPECT_EQ(MouseAfterFullScreenSwitch(c.full, false, c.sizes), c.window);
    // From the drawn to the system cursor the point is scaled and moved in: 512 * 1.40625 + 240 =
    // 960 and 384 * 1.40625 = 540. The scaling is why a small tolerance is allowed.
    const engVector desktop = MouseAfterCursorSwitch(c.logical, true, c.sizes);
    EXPECT_NEAR(desktop.x, c.desktop.x, 0.01f);
    EXPECT_NEAR(desktop.y, c.desktop.y, 0.01f);
    const engVector back = MouseAfterCursorSwitch(c.desktop, false, c.sizes);
    EXPECT_NEAR(back.x, c.logical.x, 0.01f);
    EXPECT_NEAR(back.y, c.logical.y, 0.01f);
  }

  // The boxes still switch the player's options.
  profile->options.system_cursor = 0;
  // Shown after the cursor option was set to 0, so both boxes start clear and one click on each
  // gives 1.
  dialog->Show();
  Click("ch_fullscreen");
  Click("ch_custom_cur");
  EXPECT_EQ(profile->options.full_screen, 1);
  EXPECT_EQ(profile->options.system_cursor, 1);
}

TEST_F(SettingDialogTest, ASmallDesktopOnlyLeadsIntoFullScreen) {
  // The desktop is lower than the 768 lines of the standard picture. It is set before Show so that
  // the dialog meets it from the start.
  g_DesktopWidth = 1024;
  g_DesktopHeight = 600;
  profile->options.full_screen = 1;
  dialog->Show();
  kit.RunFrame({});
  EXPECT_FALSE(Box("ch_fullscreen")->IsEnabled());
  // The box is disabled by now, and OK stores a disabled full screen box as full screen, so the
  // option stays 1.
  dialog->Close(true);
  EXPECT_EQ(profile->options.full_screen, 1);

  // In a window on that desktop the box leads into full screen.
  profile->options.full_screen = 0;
  dialog->Show();
  kit.RunFrame({});
  EXPECT_TRUE(Box("ch_fullscreen")->IsEnabled());
  // Wide screen is off while the game runs in a window.
  g_Engine->System_SetStateBool(STATE_WINDOWED, true);
  kit.RunFrame({});
  EXPECT_FALSE(Box("ch_widescreen")->IsEnabled());
  g_Engine->System_SetStateBool(STATE_WINDOWED, false);
  // Changed in the options directly, without a click, so the check mark seen after the frame must
  // have been taken from there.
  profile->options.wide_screen = 1;
  kit.RunFrame({});
  EXPECT_TRUE(Box("ch_widescreen")->IsEnabled());
  EXPECT_TRUE(Box("ch_widescreen")->IsChecked());
}

}  // namespace
