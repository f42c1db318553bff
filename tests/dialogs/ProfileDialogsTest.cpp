// The profile dialogs: one name table through the three ways a name is
// typed (the new-profile dialog, the edit dialog, the list itself), the
// profile limit, the last player, first start and the suggested name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileManager.h"
#include "dialogs/EditProfileDialog.h"
#include "dialogs/NewProfileDialog.h"
#include "dialogs/ProfileDialog.h"
#include "gui/BaseListBox.h"
#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

namespace fs = std::filesystem;

// Frame takes characters and keys in separate arguments: kEnter and kBackspace go in as
// characters, kLeftKey as a key.
constexpr int kEnter = 13, kBackspace = 8, kLeftKey = 37;

// The new and the edit dialog share this field. The slash is among its characters so that the case
// "a/b" can be typed in full, and the second font is there for the suggested name.
const char* const kNameField =
    "<ctrl><type>Edit</type><name>edit_profile</name><pos x=\"300\" y=\"300\"/>"
    "<width>300</width><height>20</height><font_name>fnt_test</font_name>"
    "<second_font_name>fnt_test_2</second_font_name>"
    "<available_chars>abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ "
    "/\xD0\x90\xD0\xBD\xD0\xB0"
    "</available_chars></ctrl>";

// The ids carry the meaning: 1 and 2 match the ok_id and cancel_id that Dialog writes, so buttons
// with other jobs need other ids.
std::string Button(const char* name, int id, int x) {
  return "<ctrl><type>Button</type><name>" + std::string(name) + "</name><id>" +
         std::to_string(id) + "</id><pos x=\"" + std::to_string(x) +
         "\" y=\"500\"/><width>64</width><height>32</height><sprites><spt>spt_64x32</spt>"
         "</sprites></ctrl>";
}

// A dialog starts hidden and disabled, and its controls come from the file in ext_path. The name
// is the one Get and Shown look it up by.
std::string Dialog(const char* cls, const char* name, const char* file) {
  return std::string("<ctrl><class_name>") + cls + "</class_name><type>Dialog</type><name>" + name +
         "</name><visible>0</visible><enable>0</enable><ok_id>1</ok_id>"
         "<cancel_id>2</cancel_id><ext_path>" +
         file + "</ext_path></ctrl>";
}

// The constructor only prepares the files and the parameters. A test calls LoadMenu first, then
// Players, and shows a dialog after that, so the dialog opens on the players of that test.
class ProfileDialogsTest : public testing::Test {
 protected:
  ProfileDialogsTest() {
    g_GamePath.clear();
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    g_GameParams.default_player_name = "Player";
    const std::string field = kNameField;
    const std::string okCancel = Button("button_ok", 1, 100) + Button("button_cancel", 2, 200);
    kit.AddFile("Gui/name.xml", GuiTestKit::GuiFile("<ctrls>" + field + okCancel + "</ctrls>"));
    kit.AddFile("Gui/note.xml", GuiTestKit::GuiFile("<ctrls>" + Button("ok", 1, 100) + "</ctrls>"));
    // The text_id 1 and edit_id 2 of the list refer to the controls inside Gui/list.xml, not to
    // the OK and Cancel buttons that have the same ids in this dialog.
    kit.AddFile("Gui/profiles.xml",
                GuiTestKit::GuiFile(
                    "<ctrls><ctrl><type>ListBox</type><name>list_profiles</name><id>10</id>"
                    "<pos x=\"300\" y=\"100\"/><width>300</width><height>200</height>"
                    "<ext_path>Gui/list.xml</ext_path><text_id>1</text_id><edit_id>2</edit_id>"
                    "<height_step>20</height_step></ctrl>" +
                    Button("button_new", 3, 300) + Button("button_rename", 4, 400) +
                    Button("button_delete", 5, 500) + okCancel + "</ctrls>"));
    // The list's edit field is the name field under the list's edit id.
    kit.AddFile(
        "Gui/list.xml",
        GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>row</name><id>1</id>"
                            "<width>200</width><height>16</height>"
                            "<font_name>fnt_test</font_name></ctrl>"
                            "<ctrl><type>Edit</type><name>edit</name><id>2</id>"
                            "<width>200</width><height>16</height>"
                            "<font_name>fnt_test</font_name><manual_render>1</manual_render>"
                            "<available_chars>abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS"
                            "TUVWXYZ /\xD0\x90\xD0\xBD\xD0\xB0</available_chars></ctrl>"
                            "</ctrls>"));
  }
  // These globals outlive the fixture, so what a test put there has to go before the next one. The
  // body runs before the members are destroyed, so the temporary home still exists while the
  // manager is cleared.
  ~ProfileDialogsTest() override {
    g_ProfileManager.Clear();
    g_GamePath.clear();
    g_GameParams = TGameParams{};
    g_FirstProfilePending = false;
  }

  // The main menu's layer; without the edit dialog a rename is typed into
  // the list.
  void LoadMenu(bool editDialog = true) {
    std::string body = "<ctrls>" + Dialog("CProfileDialog", "profile_dialog", "Gui/profiles.xml") +
                       Dialog("CNewProfileDialog", "new_profile_dialog", "Gui/name.xml") +
                       Dialog("CXDialog", "profile_already_exist_dialog", "Gui/note.xml") +
                       Dialog("CXDialog", "delete_profile_confirm_dialog", "Gui/note.xml");
    if (editDialog) body += Dialog("CEditProfileDialog", "edit_profile_dialog", "Gui/name.xml");
    // A failed assertion here leaves only LoadMenu; the test that called it runs on.
    ASSERT_TRUE(kit.LoadLayer(GL_MAIN_MENU, GuiTestKit::GuiFile(body + "</ctrls>")));
  }
  // Players made on disk; the first is current.
  static void Players(std::vector<std::u16string> names) {
    g_ProfileManager.Clear();
    // Clearing the manager leaves the question of old folders open, so they are removed too.
    // Otherwise players of an earlier case could still be on disk.
    fs::remove_all(GetProfilesFolder());
    for (const std::u16string& name : names) ASSERT_TRUE(g_ProfileManager.AddProfile(name, ""));
    if (!names.empty()) g_ProfileManager.SetCurrentProfile(names.front());
  }
  // The order is that of the manager's container, not the order of adding: Zed is added before
  // "Tom " and still comes after it in the expected lists.
  static std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) names.push_back(name);
    return names;
  }
  // Null when the dialog is of another class than T. Each call looks the dialog up anew, so no
  // pointer is kept across a second LoadMenu.
  template <class T>
  static T* Get(const char* name) {
    return dynamic_cast<T*>(g_GuiManager.GetDialog(GL_MAIN_MENU, name));
  }
  static CProfileDialog* Profiles() { return Get<CProfileDialog>("profile_dialog"); }
  static CNewProfileDialog* NewDialog() { return Get<CNewProfileDialog>("new_profile_dialog"); }
  static CEditProfileDialog* EditDialog() { return Get<CEditProfileDialog>("edit_profile_dialog"); }
  // A dialog that the layer does not hold counts as not shown.
  static bool Shown(const char* name) {
    const CBaseGui* dialog = g_GuiManager.GetDialog(GL_MAIN_MENU, name);
    return dialog && dialog->IsVisible();
  }
  static bool Enabled(CXDialog* dialog, const char* child) {
    const CBaseGui* control = dialog->FindChild(child);
    return control && control->IsEnabled();
  }
  // Works for the new and the edit dialog alike, as both are built from Gui/name.xml. The list has
  // an edit field of its own, which this does not reach.
  static CEditField* Field(CXDialog* dialog) {
    return dynamic_cast<CEditField*>(dialog->FindChild("edit_profile"));
  }
  // Without arguments a frame passes with no input, which gives the controls time to act on what
  // came before.
  void Frame(int chr = 0, int key = 0) { kit.RunFrame({.key = key, .chr = chr}); }
  // Each character in a frame of its own (the field takes UTF-16 units).
  void Type(const std::u16string& text) {
    for (char16_t c : text) Frame(c);
  }
  // Rows are found by their exact text because their order need not be that of Players. Without a
  // match the selection stays as it was.
  void SelectRow(const std::u16string& name) {
    CBaseListBox* list = Profiles()->GetList();
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItem(i)->text == name) list->SetSelected(i);
  }

  GuiTestKit kit;
  TempDir home;
  // Must stay below home, whose path it takes: members are initialised in the order they are
  // declared. It is also destroyed first, before the directory.
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
};

// Each case runs three times, once per way in, and every run loads the layer and makes the players
// again so that nothing carries over from the run before.
TEST_F(ProfileDialogsTest, OneNameTableThroughTheThreeWaysIn) {
  struct Case {
    const char16_t* typed;
    std::vector<std::u16string> players;  // the first is the one renamed
    // Expected names after each way in, written in the order in which Names returns them.
    std::vector<std::u16string> afterNew, afterEdit, afterInline;
    bool newStays, editStays, inlineStays;  // the dialog or the list still editing
  };
  // Three spaces make no player in any of the ways, although the dialogs accept the trailing space
  // of "Tom ".
  const Case cases[] = {
      {u"   ", {u"Zed"}, {u"Zed"}, {u"Zed"}, {u"Zed"}, true, true, true},
      // The dialogs keep what was typed; the list trims it.
      {u"Tom ", {u"Zed"}, {u"Tom ", u"Zed"}, {u"Tom "}, {u"Tom", u"Zed"}, false, false, false},
      // The player's own name in another case: only the edit dialog takes it.
      {u"Tom", {u"tom"}, {u"tom"}, {u"Tom"}, {u"tom"}, true, false, true},
      // No folder can be named so: the manager refuses and editing goes on.
      {u"a/b", {u"Zed"}, {u"Zed"}, {u"Zed"}, {u"Zed"}, true, true, true},
      // A new row whose name is taken is dropped.
      {u"Анна",
       {u"Zed", u"анна"},
       {u"Zed", u"анна"},
       {u"Zed", u"анна"},
       {u"Zed", u"анна"},
       true,
       true,
       false},
  };
  for (const Case& c : cases) {
    // The number counts from 0, so case 2 is the one that starts with the player "tom".
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));

    LoadMenu();
    Players(c.players);
    NewDialog()->Show();
    Type(c.typed);
    Frame(kEnter);
    EXPECT_EQ(Names(), c.afterNew) << "new dialog";
    EXPECT_EQ(Shown("new_profile_dialog"), c.newStays);
    // A refused name must leave the field ready for another try, not just the dialog open.
    if (c.newStays) {
      EXPECT_TRUE(Field(NewDialog())->IsEditing());
    } else {
      // The new player becomes the current one under exactly the typed name, for "Tom " with its
      // space.
      EXPECT_EQ(g_ProfileManager.GetCurrentName(), std::u16string(c.typed));
    }

    LoadMenu();
    Players(c.players);
    Profiles()->Show();
    SelectRow(c.players.front());
    // With the edit dialog in the layer, the rename opens it instead of an edit in the list.
    Profiles()->RenameSelected();
    ASSERT_TRUE(Shown("edit_profile_dialog"));
    // Emptied so that the typed text alone makes the new name, whatever the field opened with.
    Field(EditDialog())->SetText(u"");
    Type(c.typed);
    Frame(kEnter);
    EXPECT_EQ(Names(), c.afterEdit) << "edit dialog";
    EXPECT_EQ(Shown("edit_profile_dialog"), c.editStays);
    if (!c.editStays) {
      // The renamed player stays current and the list shows the new name.
      EXPECT_EQ(g_ProfileManager.GetCurrentName(), std::u16string(c.typed));
      // The row is read through the selection, so this also checks that the renamed player is
      // still the selected one.
      EXPECT_EQ(Profiles()->GetList()->GetItem(Profiles()->GetList()->GetSelected())->text,
                std::u16string(c.typed));
      EXPECT_TRUE(Enabled(Profiles(), "button_rename"));
    }

    // In the list a collision test applies to renames; new rows go through
    // the same table.
    LoadMenu(false);
    Players(c.players);
    Profiles()->Show();
    // Only the case with "tom" is run as a rename here; the others type their name into a new row.
    const bool rename = c.players.front() == u"tom";
    if (rename) {
      SelectRow(c.players.front());
      Profiles()->RenameSelected();
    } else {
      Profiles()->NewProfile();
    }
    Frame();  // the list begins the edit
    CBaseListBox* list = Profiles()->GetList();
    ASSERT_EQ(list->GetState(), LS_EDITING);
    // One backspace for each UTF-16 unit of the old name, three for "tom", so that "Tom" is typed
    // into an empty field.
    if (rename)
      for (size_t i = 0; i < c.players.front().size(); ++i) Frame(kBackspace);
    Type(c.typed);
    Frame(kEnter);
    Frame();
    EXPECT_EQ(Names(), c.afterInline) << "inline";
    // A refused edit may still be on its way back into editing, so the requested state counts as
    // editing too.
    EXPECT_EQ(list->GetState() == LS_EDITING || list->GetState() == LS_EDIT_REQUESTED,
              c.inlineStays);
    // No row stands for a player that does not exist.
    for (int i = 0; i < list->GetCount(); ++i) {
      const CListBoxBaseElement* item = list->GetItem(i);
      // The selected row is passed over because it may still be under edit, with a text that no
      // player has.
      if (item->data != 0 && i != list->GetSelected()) {
        EXPECT_TRUE(g_ProfileManager.GetProfiles().count(item->text));
      }
    }
    // Only the rename ends with the note, since "Tom" collides with the player's own "tom". The
    // new row with a taken name is dropped without it.
    EXPECT_EQ(Shown("profile_already_exist_dialog"), rename);
  }
}

TEST_F(ProfileDialogsTest, TheLimitDisablesNewAndTheLastPlayerIsKept) {
  LoadMenu();
  struct Case {
    int limit, players;
    bool newEnabled;
  };
  // A limit of 0 acts like five: four players leave the button enabled, five do not. With a limit
  // of 8, five players leave it enabled and eight do not.
  for (const Case c : {Case{0, 4, true}, Case{0, 5, false}, Case{8, 5, true}, Case{8, 8, false}}) {
    g_GameParams.max_list_profiles = c.limit;
    std::vector<std::u16string> names;
    for (int i = 0; i < c.players; ++i) {
      names.emplace_back(u"P");
      // Gives Pa, Pb and so on up to Ph for eight players, all different, so that each AddProfile
      // succeeds.
      names.back() += char16_t(u'a' + i);
    }
    Players(names);
    Profiles()->Show();
    EXPECT_EQ(Enabled(Profiles(), "button_new"), c.newEnabled) << c.limit << " " << c.players;
    const int rows = Profiles()->GetList()->GetCount();
    // Called directly and not through the button, so the limit has to hold in the method as well:
    // at the limit no row is added.
    Profiles()->NewProfile();
    EXPECT_EQ(Profiles()->GetList()->GetCount(), rows + (c.newEnabled ? 1 : 0));
    // Closed without OK, which ends the row just begun before the next case makes its own players.
    Profiles()->Close(false);
  }

  // One player and authorize_menu_behavior off: the confirmed delete does
  // nothing.
  g_GameParams.max_list_profiles = 0;
  Players({u"Solo"});
  Profiles()->Show();
  Profiles()->AskDelete();
  ASSERT_TRUE(Shown("delete_profile_confirm_dialog"));
  // Asking alone deletes nothing; the answer comes with the Close(true) below.
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Solo"});
  Get<CXDialog>("delete_profile_confirm_dialog")->Close(true);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Solo"});
  EXPECT_FALSE(Shown("new_profile_dialog"));
  EXPECT_TRUE(fs::exists(GetProfileFolder(u"Solo")));
}

TEST_F(ProfileDialogsTest, DeletingTheLastOpensTheNewDialogThatCannotBeCancelled) {
  LoadMenu();
  g_GameParams.authorize_menu_behavior = true;
  // Two players, so that the first delete leaves one and the second takes the last. Bob is not the
  // current player, Ann is.
  Players({u"Ann", u"Bob"});
  Profiles()->Show();
  SelectRow(u"Bob");
  Profiles()->AskDelete();
  Get<CXDialog>("delete_profile_confirm_dialog")->Close(true);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ann"});
  EXPECT_FALSE(fs::exists(GetProfileFolder(u"Bob")));
  EXPECT_EQ(Profiles()->GetList()->GetCount(), 1);
  EXPECT_FALSE(Shown("new_profile_dialog"));

  SelectRow(u"Ann");
  Profiles()->AskDelete();
  Get<CXDialog>("delete_profile_confirm_dialog")->Close(true);
  EXPECT_TRUE(Names().empty());
  ASSERT_TRUE(Shown("new_profile_dialog"));
  EXPECT_FALSE(Enabled(NewDialog(), "button_cancel"));
  // The suggestion is the default_player_name from the constructor. The text is read without the
  // caret, which would otherwise spoil the comparison.
  EXPECT_EQ(Field(NewDialog())->GetTextWithoutCaret(), u"Player");
  // Cancel is refused while nobody plays.
  NewDialog()->Close(false);
  EXPECT_TRUE(Shown("new_profile_dialog"));
  // Enter on the untouched suggestion accepts it as the name.
  Frame(kEnter);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Player"});
  EXPECT_FALSE(Shown("new_profile_dialog"));
  // The profile dialog under it shows the new player.
  ASSERT_EQ(Profiles()->GetList()->GetCount(), 1);
  EXPECT_EQ(Profiles()->GetList()->GetItem(0)->text, u"Player");
}

TEST_F(ProfileDialogsTest, FirstStartReplacesThePlaceholderWithTheTypedPlayer) {
  LoadMenu();
  Players({u"Player"});
  // Marks the player just made as a placeholder, which the first accepted name replaces instead of
  // joining.
  g_FirstProfilePending = true;
  NewDialog()->Show();
  NewDialog()->SetDefaultName();
  NewDialog()->EnableNameEdit(true);
  EXPECT_FALSE(Enabled(NewDialog(), "button_cancel"));
  // The first character replaces the whole suggestion, so the name becomes "Kim" and not
  // "PlayerKim".
  Type(u"Kim");
  Frame(kEnter);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Kim"});
  EXPECT_EQ(g_ProfileManager.GetCurrentName(), u"Kim");
  EXPECT_FALSE(g_FirstProfilePending);
  EXPECT_FALSE(fs::exists(GetProfileFolder(u"Player")));
  // The folder and the .prf in it both bear the player's name.
  EXPECT_TRUE(fs::exists(GetProfileFolder(u"Kim") / "Kim.prf"));

  // A refused name keeps the placeholder and the dialog.
  Players({u"Player"});
  g_FirstProfilePending = true;
  NewDialog()->Show();
  Type(u"a/b");
  Frame(kEnter);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Player"});
  EXPECT_TRUE(g_FirstProfilePending);
  EXPECT_TRUE(Shown("new_profile_dialog"));
}

TEST_F(ProfileDialogsTest, TheSuggestionShowsInTheSecondFontUntilTheFirstKey) {
  LoadMenu();
  Players({u"Zed"});
  struct Case {
    const char* what;
    int chr, key;
    const char16_t* after;
  };
  // The first key decides what becomes of "Player": a character replaces it, a backspace removes
  // all of it at once, and the left arrow turns it into ordinary text.
  for (const Case c : {Case{"typed", 'k', 0, u"k"}, Case{"deleted", kBackspace, 0, u""},
                       Case{"caret moved", 0, kLeftKey, u"Player"}}) {
    SCOPED_TRACE(c.what);
    NewDialog()->Show();
    NewDialog()->SetDefaultName();
    NewDialog()->EnableNameEdit(true);
    CEditField* field = Field(NewDialog());
    EXPECT_EQ(field->GetFont(), field->GetSecondFont());
    // The two fonts must differ, or the check above would hold even if the suggestion had no font
    // of its own.
    EXPECT_NE(field->GetFirstFont(), field->GetSecondFont());
    Frame(c.chr, c.key);
    EXPECT_EQ(field->GetTextWithoutCaret(), c.after);
    EXPECT_EQ(field->GetFont(), field->GetFirstFont());
    EXPECT_TRUE(field->IsEditing());
    // Later keys edit as usual.
    Type(u"ab");
    // After the left arrow this expects "Playerab": that first key only accepts the suggestion,
    // and the caret is still at the end.
    EXPECT_EQ(field->GetTextWithoutCaret(), std::u16string(c.after) + u"ab");
    // Cancel is possible here because Zed is playing.
    NewDialog()->Close(false);
    EXPECT_FALSE(Shown("new_profile_dialog"));
  }
}

}  // namespace
