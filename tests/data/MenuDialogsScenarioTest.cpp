// The main menu's dialogs through the real program on the bundled data:
// the first-start name prompt, the players made, renamed and deleted in the
// profile dialog, the settings acting at once and kept in the .prf, the
// records in score order, the cabinet with its tool tip, and a restart that
// finds the player and their settings again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/AchievementList.h"
#include "app/player/Profile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileManager.h"
#include "dialogs/AchievementsDialog.h"
#include "dialogs/NewProfileDialog.h"
#include "dialogs/ProfileDialog.h"
#include "dialogs/RecordsDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "gui/BaseListBox.h"
#include "gui/CheckBox.h"
#include "gui/EditField.h"
#include "gui/ModalDialogs.h"
#include "gui/StatusCheck.h"
#include "gui/Text.h"
#include "gui/ToolTip.h"

namespace {

namespace fs = std::filesystem;

// Character code of carriage return, sent to commit the name typed into the profile list's own
// row.
constexpr int kEnter = 13;

// Fixture whose steps capture this and read self and frame only when the script calls them, so a
// step list can be built while self is still null. Steps run in order and hand values on through
// waitUntil and musicBefore.
class MenuDialogsScenario : public ScenarioTest {
 protected:
  fs::path Profiles() const {
    // The tests look at the player files here directly, so a check on them does not depend on what
    // the running program holds in memory.
    return home.Path() / "Hearthlight Studio" / "Hearthlight Studio" / "emberwood" / "Profiles";
  }
  // An options.cfg naming a player whose folder is gone: start-up makes the
  // placeholder player and asks for a name.
  void FirstStart() const {
    // Opening an ofstream does not create missing folders, so the path has to exist before
    // options.cfg is written.
    fs::create_directories(Profiles());
    const std::string name = "Gone";
    std::ofstream out(Profiles() / "options.cfg", std::ios::binary);
    // The name is stored as a four-byte length, low byte first, and then its characters: "Gone"
    // gives 4, 0, 0, 0 and four letters. Only the low byte is filled, which is enough for a short
    // name.
    const char length[4] = {char(name.size()), 0, 0, 0};
    out.write(length, 4);
    out << name;
  }

  // RunScript fills in self and keeps frame current; the steps dereference self, so they may only
  // run through here.
  bool Run(std::vector<TStep> steps) { return RunScript(std::move(steps), self, frame); }
  void ClickOn(const CBaseGui* control) {
    // ASSERT_NE leaves only this helper: a missing control is recorded as a failure and nothing is
    // clicked, but the calling step carries on.
    ASSERT_NE(control, nullptr);
    const engVector at = control->GetCenter();
    self->Click(at.x, at.y, frame);
  }
  // A step that types the text as the window layer gives it, a character
  // every third frame, and is ready once all are typed and taken.
  TStep Typing(std::string name, std::u16string text, std::function<void()> then = {}) {
    // The position lives behind a shared pointer because std::function may copy the closure; every
    // copy then advances the same count, and the closure needs no mutable state of its own.
    auto next = std::make_shared<size_t>(0);
    return {std::move(name),
            [this, next, text] {
              // Only frames divisible by three act. With "Mia" starting at frame 3, the letters go
              // out at 3, 6 and 9 and the step is ready at 12, so the last letter has had three
              // frames to be taken before the next action.
              if (frame % 3 != 0) return false;
              if (*next == text.size()) return true;
              const char16_t c = text[(*next)++];
              // The character travels both as the key code and as the typed character in the last
              // argument; a backspace in the text goes the same way as a letter.
              PostWindowEvent(platEventType::KeyDown, int(c), 0, 0, c);
              PostWindowEvent(platEventType::KeyUp, int(c), 0, 0, c);
              return false;
            },
            std::move(then)};
  }
  void Shot(const char* name) {
    const fs::path shot = shots.Path() / name;
    // A screenshot that cannot be written fails the test and returns before KeepShots is given a
    // path to a file that is not there.
    ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
    KeepShots({shot});
  }
  static CBaseGui* Menu(const char* name) { return Control(GL_MAIN_MENU, name); }
  static CBaseGui* In(const char* dialog, const char* name) {
    return Child(GL_MAIN_MENU, dialog, name);
  }
  // The dialog is open and idle (its appear effect done).
  static bool Open(const char* dialog) {
    // The cast gives null for an absent control or one of another type, so the answer is then
    // false and a waiting step simply polls again.
    const auto* shown = dynamic_cast<const CXDialog*>(Menu(dialog));
    return InLayer(GL_MAIN_MENU) && shown && shown->IsVisible() &&
           shown->GetDialogState() == DS_IDLE;
  }
  // Null until the profile dialog's list can be found; the step that waits for a row to type into
  // tests this first, and later steps rely on it.
  static CBaseListBox* List() {
    return dynamic_cast<CBaseListBox*>(In("profile_dialog", "list_profiles"));
  }
  // Names come in the iteration order of the manager's container, so a comparison with more than
  // one name would depend on that order.
  static std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) names.push_back(name);
    return names;
  }

  CScript* self = nullptr;
  int frame = 0;
  // Frame number that a step's action sets for a following step to wait past. One field is enough
  // because the steps run one after another.
  int waitUntil = 0;
  // Holds two values in turn: the slider's percentage before the click, then the volume read from
  // the saved .prf, which the check after the restart needs.
  int musicBefore = 0;
};

// Each step builds on the state the last one left: Mia is made, Zoe is added, renamed to Ada and
// deleted, and Mia stays as the player whose settings, record and achievement are checked. Moving
// a step breaks those after it.
TEST_F(MenuDialogsScenario, EachDialogOpensFromTheMenuAndActs) {
  FirstStart();
  std::vector<TStep> steps = {
      {"first start asks for a name",
       [this] {
         SkipToMenu(frame);
         return Open("new_profile_dialog");
       },
       [this] {
         auto* field = dynamic_cast<CEditField*>(In("new_profile_dialog", "edit_profile"));
         ASSERT_NE(field, nullptr);
         EXPECT_EQ(field->GetTextWithoutCaret(), u"Player");
         // The suggested name is drawn in the second font; the same field is checked for the first
         // font once real text has replaced it.
         EXPECT_EQ(field->GetFont(), field->GetSecondFont());
         // With no player yet there is nothing to go back to, so the prompt can only be left by
         // giving a name.
         EXPECT_FALSE(In("new_profile_dialog", "button_cancel")->IsEnabled());
         waitUntil = frame + 120;
       }},
      // The menu comes out of black first.
      {"the prompt in sight", [this] { return frame > waitUntil; },
       [this] { Shot("new_profile.png"); }},
      Typing("typing", u"Mia"),
      {"typing replaces the suggestion",
       [] {
         auto* field = dynamic_cast<CEditField*>(In("new_profile_dialog", "edit_profile"));
         return field->GetTextWithoutCaret() == u"Mia";
       },
       [this] {
         auto* field = dynamic_cast<CEditField*>(In("new_profile_dialog", "edit_profile"));
         EXPECT_EQ(field->GetFont(), field->GetFirstFont());
         ClickOn(In("new_profile_dialog", "button_ok"));
       }},
      {"the player is made",
       [] { return !Shown(GL_MAIN_MENU, "new_profile_dialog") && Shown(GL_MAIN_MENU, "Play"); },
       [this] {
         // An exact comparison, so it also shows that neither the placeholder player nor "Gone"
         // remains in the list.
         EXPECT_EQ(Names(), std::vector<std::u16string>{u"Mia"});
         EXPECT_TRUE(fs::exists(Profiles() / "Mia" / "Mia.prf"));
         ClickOn(Menu("ch_profile"));
       }},
      {"profiles", [] { return Open("profile_dialog"); },
       [this] { ClickOn(In("profile_dialog", "button_new")); }},
      {"a row to type into", [] { return List() && List()->GetState() == LS_EDITING; }, {}},
      Typing("a second name", u"Zoe", [this] { self->Key(kEnter, frame); }),
      {"a second player typed inline",
       [] { return g_ProfileManager.GetProfiles().count(u"Zoe") != 0; },
       [this] {
         Shot("profiles.png");
         // The row just typed must be the selected one, because the rename button pressed next is
         // meant to act on Zoe.
         EXPECT_EQ(List()->GetItem(List()->GetSelected())->text, u"Zoe");
         ClickOn(In("profile_dialog", "button_rename"));
       }},
      {"rename", [] { return Open("edit_profile_dialog"); }, {}},
      Typing("the old name erased", u"\b\b\b"),
      Typing("the new name", u"Ada", [this] { waitUntil = frame + 10; }),
      {"the new name typed",
       [this] {
         // Three backspaces took away the three letters of "Zoe", so finding exactly "Ada" proves
         // that both the erasing and the typing arrived.
         auto* field = dynamic_cast<CEditField*>(In("edit_profile_dialog", "edit_profile"));
         return frame > waitUntil && field->GetTextWithoutCaret() == u"Ada";
       },
       [this] { ClickOn(In("edit_profile_dialog", "button_ok")); }},
      {"renamed",
       [] {
         return !Shown(GL_MAIN_MENU, "edit_profile_dialog") &&
                g_ProfileManager.GetProfiles().count(u"Ada") != 0;
       },
       [this] {
         // Renaming has to carry the files along: the old folder is gone, and both the new folder
         // and the .prf inside it bear the new name.
         EXPECT_FALSE(fs::exists(Profiles() / "Zoe"));
         EXPECT_TRUE(fs::exists(Profiles() / "Ada" / "Ada.prf"));
         // The row is found by its text, so the test does not depend on where the list puts a
         // renamed player.
         for (int i = 0; i < List()->GetCount(); ++i)
           if (List()->GetItem(i)->text == u"Ada") List()->SetSelected(i);
         ClickOn(In("profile_dialog", "button_delete"));
       }},
      {"asked before deleting", [] { return Open("delete_profile_confirm_dialog"); },
       [this] { ClickOn(In("delete_profile_confirm_dialog", "ok")); }},
      {"deleted", [] { return g_ProfileManager.GetProfiles().count(u"Ada") == 0; },
       [this] {
         EXPECT_FALSE(fs::exists(Profiles() / "Ada"));
         // Ada's row is gone, so Mia is selected explicitly before OK, which is expected to make
         // the selected player current.
         for (int i = 0; i < List()->GetCount(); ++i)
           if (List()->GetItem(i)->text == u"Mia") List()->SetSelected(i);
         ClickOn(In("profile_dialog", "button_ok"));
       }},
      {"settings", [] { return !Shown(GL_MAIN_MENU, "profile_dialog") && !HasModalDialogs(); },
       [this] {
         // The later steps read and change the current profile's options and compare them with
         // Mia.prf, so Mia has to be current from here on.
         EXPECT_EQ(g_ProfileManager.GetCurrentName(), u"Mia");
         ClickOn(Menu("Settings"));
       }},
      {"the music slider", [] { return Open("setting_dialog"); },
       [this] {
         auto* slider = dynamic_cast<CStatusCheck*>(In("setting_dialog", "music_status_check"));
         // The next step waits for a percentage different from this one, so the starting volume
         // must not be the value a click a quarter along gives.
         musicBefore = slider->GetPercent();
         // A press on the bar, a quarter along.
         const TGuiRect rect = slider->GetRect();
         self->Click(slider->GetPos().x + float(rect.width) * 0.25f,
                     slider->GetPos().y + float(rect.height) / 2.0f, frame);
       }},
      {"its text follows",
       [this] {
         auto* slider = dynamic_cast<CStatusCheck*>(In("setting_dialog", "music_status_check"));
         auto* text = dynamic_cast<CText*>(In("setting_dialog", "music_perc"));
         // Builds the expected label from the slider itself, for example "25%" for 25. Digits and
         // the percent sign are ASCII, so copying the characters one by one into UTF-16 is enough.
         const std::string percent = std::to_string(slider->GetPercent()) + "%";
         return slider->GetPercent() != musicBefore &&
                text->GetText() == std::u16string(percent.begin(), percent.end());
       },
       [this] {
         // Checked while the dialog is still open: the volume reaches the profile's options at
         // once, without waiting for OK.
         EXPECT_EQ(
             g_ProfileManager.GetCurrentProfile()->options.music_volume,
             dynamic_cast<CStatusCheck*>(In("setting_dialog", "music_status_check"))->GetPercent());
         ClickOn(In("setting_dialog", "ch_fullscreen"));
       }},
      {"full screen",
       [] {
         // Both sides must agree, the option in the profile and the engine's own window state;
         // either alone could change without the other.
         return g_ProfileManager.GetCurrentProfile()->options.full_screen &&
                !g_Engine->System_GetStateBool(STATE_WINDOWED);
       },
       [this] {
         Shot("settings.png");
         ClickOn(In("setting_dialog", "ok"));
       }},
      {"kept", [] { return !Shown(GL_MAIN_MENU, "setting_dialog") && !HasModalDialogs(); },
       [this] {
         // A fresh profile read from disk, so the checks see what OK wrote and not the live
         // object.
         TProfile stored;
         ASSERT_TRUE(stored.ReadPrf(Profiles() / "Mia" / "Mia.prf"));
         EXPECT_EQ(stored.options.full_screen, 1);
         // From here the field holds the saved volume, the one the restarted program must come up
         // with.
         musicBefore = stored.options.music_volume;
         ClickOn(Menu("Settings"));
       }},
      {"a change cancelled", [] { return Open("setting_dialog"); },
       [this] { ClickOn(In("setting_dialog", "ch_play_back")); }},
      {"ticked",
       [] {
         // Unlike the volume and full screen, this box changes on screen while the profile's
         // option keeps its old value, so the two differ until the dialog is closed.
         return dynamic_cast<CCheckBox*>(In("setting_dialog", "ch_play_back")) != nullptr &&
                dynamic_cast<CCheckBox*>(In("setting_dialog", "ch_play_back"))->IsChecked() !=
                    bool(g_ProfileManager.GetCurrentProfile()->options.play_back);
       },
       [this] { ClickOn(In("setting_dialog", "cancel")); }},
      {"records", [] { return !Shown(GL_MAIN_MENU, "setting_dialog") && !HasModalDialogs(); },
       [this] {
         TProfile stored;
         ASSERT_TRUE(stored.ReadPrf(Profiles() / "Mia" / "Mia.prf"));
         // After Cancel, the file and the live profile must still hold the same value.
         EXPECT_EQ(stored.options.play_back,
                   g_ProfileManager.GetCurrentProfile()->options.play_back);
         // Two saves: Ola beats Mia, who has earned the first lantern.
         ASSERT_TRUE(g_ProfileManager.AddProfile(u"Ola", ""));
         // The score also tells the two players apart inside the loop: 300 is Mia, who gets the
         // achievement, and 900 is Ola, who gets none.
         for (const auto& [name, score] : {std::pair{u"Mia", 300}, std::pair{u"Ola", 900}}) {
           TProfile* profile = g_ProfileManager.FindProfileNoCase(name);
           profile->progress.location_name = "village";
           profile->progress.saved_score = score;
           if (score == 300) profile->progress.achievements = {"lamplighter"};
           ASSERT_TRUE(profile->SaveOrLoad(false));
         }
         ClickOn(Menu("Rating"));
       }},
      {"records in score order", [] { return Open("records"); },
       [this] {
         auto* records = dynamic_cast<CRecordsDialog*>(Menu("records"));
         // Stops this action before the rows are indexed. Exactly two also means the deleted Ada
         // has left no record.
         ASSERT_EQ(records->GetRows().size(), 2u);
         // Ola was added after Mia and follows her alphabetically, so only ordering by score, 900
         // before 300, puts her first.
         EXPECT_EQ(records->GetRows()[0].name, u"Ola");
         EXPECT_EQ(records->GetRows()[1].name, u"Mia");
         Shot("records.png");
         ClickOn(In("records", "ok"));
       }},
      {"achievements", [] { return !Shown(GL_MAIN_MENU, "records") && !HasModalDialogs(); },
       [this] { ClickOn(Menu("Achievments")); }},
      {"the cabinet", [] { return Open("achievements_dialog"); },
       [this] {
         auto* cabinet = dynamic_cast<CAchievementsDialog*>(Menu("achievements_dialog"));
         // Guards the front() below, and shows that the single achievement given to Mia is the one
         // listed.
         ASSERT_EQ(cabinet->GetListed().size(), 1u);
         const engVector at = cabinet->GetListed().front()->position;
         // The pointer is only moved there, without a click, since hovering is what should bring
         // up the tool tip.
         PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
       }},
      {"its tool tip",
       [] {
         // The tool tip may not exist yet on the first polls, so the pointer is tested before its
         // visibility.
         auto* cabinet = dynamic_cast<CAchievementsDialog*>(Menu("achievements_dialog"));
         return cabinet->GetToolTip() && cabinet->GetToolTip()->IsVisible();
       },
       [this] { waitUntil = frame + 5; }},
      {"seen", [this] { return frame > waitUntil; },
       [this] {
         Shot("achievements.png");
         ClickOn(In("achievements_dialog", "ok"));
       }},
      {"the cabinet closed",
       [] { return !Shown(GL_MAIN_MENU, "achievements_dialog") && InLayer(GL_MAIN_MENU); },
       [] { RequestQuit(); }},
  };
  ASSERT_TRUE(Run(std::move(steps)));

  // A restart finds Mia current with her settings from the .prf.
  g_ProfileManager.Clear();
  // The profile manager is a global that outlives the first run, hence the clearing above: what
  // the second run knows must come from the files. These locals start with values that fail the
  // checks below if the step never runs.
  int volume = -1;
  bool full = false;
  std::u16string current;
  ASSERT_TRUE(Run({{"menu again",
                    [this] {
                      SkipToMenu(frame);
                      return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
                    },
                    [&] {
                      const TProfile* profile = g_ProfileManager.GetCurrentProfile();
                      // Copied out while the program is running, because the comparisons are made
                      // only after it has ended.
                      current = profile->name;
                      volume = profile->options.music_volume;
                      full = profile->options.full_screen;
                      // The same start-up asked for a name when the player's folder was missing;
                      // with Mia's files in place it must not.
                      EXPECT_FALSE(Shown(GL_MAIN_MENU, "new_profile_dialog"));
                      RequestQuit();
                    }}}));
  EXPECT_EQ(current, u"Mia");
  // musicBefore was read from Mia.prf after the first OK; the later visit to the settings was
  // cancelled, so the volume must be unchanged.
  EXPECT_EQ(volume, musicBefore);
  EXPECT_TRUE(full);
}

}  // namespace
