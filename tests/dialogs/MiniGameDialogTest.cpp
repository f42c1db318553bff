// The main menu's mini-game groups: closed without a reached entry, opened by
// the first flagged entry of each group up to the last reached one, with
// their captions; a click on an open group starts the mini-game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/MiniGameDialog.h"
#include "dialogs/MiniGameGroup.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "world/LevelList.h"
#include "world/MiniGameList.h"
#include "world/SceneRequest.h"

namespace {

// Drives the group dialog against six button and caption pairs built from in-memory XML. A test
// fills the global entry list, sets the player's location and calls Show(), after which buttons
// and captions are read back. Clicks go through the event registry, and their effects are seen in
// the recorded scene requests, two globals and the kit's posted events. The dialog is looked up
// once in the constructor, so a test must check the pointer before using the helpers.
class MiniGameDialogTest : public testing::Test {
 protected:
  MiniGameDialogTest() {
    // A player without a location reads the .save: none here.
    g_GamePath.clear();
    std::string body = "<ctrls>";
    for (int group = 1; group <= 6; ++group) {
      const std::string n = std::to_string(group);
      body += "<ctrl><type>Button</type><name>G" + n +
              "</name><width>10</width><height>10</height><sprites><spt>spt_4x4</spt>"
              "<spt>spt_64x32</spt><spt>spt_4x4</spt><spt>spt_4x4</spt><spt>spt_100x50</spt>"
              "</sprites></ctrl><ctrl><type>Text</type><name>GT" +
              n + "</name><font_name>fnt_test</font_name><default_text>old</default_text></ctrl>";
    }
    kit.AddFile("Gui/groups.xml", GuiTestKit::GuiFile(body + "</ctrls>"));
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load lets
    // it run on and the tests check dialog themselves. The ext_path file has to be added before
    // this.
    EXPECT_TRUE(kit.LoadLayer(
        GL_MAIN_MENU, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CMiniGameDialog</class_name>"
                                          "<type>Dialog</type><name>mini_games_dialog</name>"
                                          "<visible>0</visible><enable>0</enable>"
                                          "<ext_path>Gui/groups.xml</ext_path></ctrl></ctrls>")));
    dialog =
        dynamic_cast<CMiniGameDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "mini_games_dialog"));
    g_LevelList.Assign({{"village", false}, {"forest", false}, {"castle", false}});
    g_SceneSwitchRequest = [this](int id, bool now) { requests.emplace_back(id, now); };
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
  }
  // These globals outlive the fixture. The scene hook captures this, and the chosen entry points
  // into the list cleared here, so leaving either set would hand the next test a dangling pointer.
  ~MiniGameDialogTest() override {
    g_GamePath.clear();
    g_SceneSwitchRequest = nullptr;
    g_ProfileManager.Clear();
    g_LevelList.Assign({});
    g_MiniGameList.entries.clear();
    g_MiniGameGroup = -1;
    g_ChosenMiniGameEntry = nullptr;
  }

  // Tests hold the returned reference across later calls and compare its address, so entries must
  // be a container whose emplace_back keeps references to elements valid.
  static TMiniGameEntry& Add(bool flagged, int group, int level, const char* text) {
    TMiniGameEntry& entry = g_MiniGameList.entries.emplace_back();
    entry.listed = flagged ? 1 : 0;
    entry.group = group;
    entry.level = level;
    entry.level_text = text;
    return entry;
  }
  // Needs a current profile, since the pointer is used unchecked. The tests call Show() afterwards
  // to have the dialog take up the new location.
  static void Reach(const char* location) {
    g_ProfileManager.GetCurrentProfile()->progress.location_name = location;
  }
  CButton* Group(int group) const {
    std::string name = "G";
    name += std::to_string(group);
    return dynamic_cast<CButton*>(dialog->FindChild(name.c_str()));
  }
  std::u16string Caption(int group) const {
    return dynamic_cast<CText*>(dialog->FindChild(("GT" + std::to_string(group)).c_str()))
        ->GetText();
  }
  void Click(int group) {
    g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, Group(group));
  }
  // Counts exactly one OK event from this dialog, so a doubled close fails as well as a missing
  // one.
  bool ClosedOk() const {
    return std::count(kit.events.begin(), kit.events.end(),
                      TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK,
                                   static_cast<CXDialog*>(dialog)}) == 1;
  }

  // Declaration order matters: the directory must exist before the variable points at it, and both
  // come before the kit and the profile added in the constructor body.
  TempDir home;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  GuiTestKit kit;
  CMiniGameDialog* dialog = nullptr;
  std::vector<std::pair<int, bool>> requests;
};

TEST_F(MiniGameDialogTest, WithoutAReachedEntryEveryGroupIsClosedAndDeaf) {
  ASSERT_NE(dialog, nullptr);
  Add(true, 1, 1, "Lane at dusk");
  // An empty location and one absent from the level list must both count as nothing reached,
  // although a flagged level 1 entry exists.
  for (const char* location : {"", "lake"}) {
    Reach(location);
    dialog->Show();
    for (int group = 1; group <= 6; ++group) {
      EXPECT_FALSE(Group(group)->IsEnabled()) << group;
      // A disabled button shows its closed picture.
      EXPECT_EQ(Group(group)->GetCurrentStateIndex(), BS_DISABLED) << group;
      EXPECT_EQ(Caption(group), u"") << group;
      Click(group);
    }
  }
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(g_MiniGameGroup, -1);
  EXPECT_FALSE(ClosedOk());
}

TEST_F(MiniGameDialogTest, TheFirstFlaggedEntryOfAReachedGroupOpensIt) {
  ASSERT_NE(dialog, nullptr);
  // Unflagged and first in the list: it must neither open a group nor add to the totals in the
  // captions.
  Add(false, 0, 1, "Lane");
  TMiniGameEntry& dusk = Add(true, 1, 1, "Lane at dusk");
  Add(true, 1, 1, "Lane at dawn");  // a later entry of the same group
  TMiniGameEntry& yard = Add(true, 2, 1, "Yard by lamplight");
  Add(true, 2, 2, "Yard at noon");
  Add(true, 3, 2, "Forest at dusk");  // wholly after the village's last entry
  Reach("village");
  dialog->Show();
  EXPECT_EQ(dialog->GroupEntry(1), &dusk);
  EXPECT_EQ(dialog->GroupEntry(2), &yard);
  EXPECT_EQ(Caption(1), u"Lane at dusk (1/2)");
  // The second number counts the group's flagged entries, including "Yard at noon", which lies
  // beyond the village.
  EXPECT_EQ(Caption(2), u"Yard by lamplight (1/2)");
  for (int group : {1, 2}) {
    EXPECT_TRUE(Group(group)->IsEnabled());
    EXPECT_EQ(Group(group)->GetCurrentStateIndex(), 0);
  }
  for (int group : {3, 4, 5, 6}) {
    EXPECT_FALSE(Group(group)->IsEnabled()) << group;
    EXPECT_EQ(Caption(group), u"") << group;
  }

  Click(3);
  EXPECT_TRUE(requests.empty());
  Click(2);
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{2, false}}));
  EXPECT_EQ(g_MiniGameGroup, 2);
  EXPECT_EQ(g_ChosenMiniGameEntry, &yard);
  EXPECT_TRUE(ClosedOk());

  // The forest reaches group 3; without a player every group is closed.
  Reach("forest");
  dialog->Show();
  // Not "2 of 1": the entry has level 2, and its group holds one flagged entry.
  EXPECT_EQ(Caption(3), u"Forest at dusk (2/1)");
  g_ProfileManager.Clear();
  dialog->Show();
  EXPECT_EQ(dialog->GroupEntry(1), nullptr);
}

}  // namespace
