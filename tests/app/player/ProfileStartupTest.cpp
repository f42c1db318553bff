// Start-up of the profile manager over the files a player's folder can hold:
// which profiles exist, which is current, what options.cfg says afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/player/PlayerFolderFixture.h"
#include "app/player/ProfileManager.h"
#include "engine/TextConvert.h"

namespace fs = std::filesystem;

namespace {

// Runs the manager's start-up over a table of folder contents and compares the profiles, the
// current one, the files and the debug log with what each row expects. A row carries both its
// input and its expectations, and the loop clears what the row before left on disk and in the
// globals. Two smaller tests cover unusable default names and left-over temporary files. The ranks
// here are listed highest first, and a new profile with score 0 still gets Novice, the one
// threshold it reaches.
constexpr const char* kRanks =
    "<Ranks><Rank><Name>Expert</Name><MinScores>1000</MinScores></Rank>"
    "<Rank><Name>Novice</Name><MinScores>0</MinScores></Rank></Ranks>";

// The manager keeps names in UTF-16, while the table needs them in UTF-8 for paths and file
// contents.
std::string Utf8(const std::u16string& text) {
  std::string utf8;
  WideToUtf8(text, utf8);
  return utf8;
}

// One start-up: the state before it, then the expected result. Defaults let a row name only what
// matters to it; after, present and absent check just the files they list.
struct StartupCase {
  const char* title;
  std::map<std::string, std::string> files = {};  // below the Profiles folder
  bool ranks = true;
  // Copied to g_NewProfileRequested. The row that sets it expects Player to be made afresh, with
  // its volume back at 33 instead of 77 and its .save gone, while Bob's file stays as it was.
  bool newProfile = false;
  // Passes null for both XDG_DATA_HOME and HOME and turns the debug log off; the profile must then
  // live in memory only.
  bool noUserFolder = false;
  // Expected:
  std::vector<std::u16string> profiles = {};
  std::u16string current = {};
  std::string rank = {};  // of the current profile
  int32_t music = 0;      // music_volume of the current profile
  // Expected g_FirstProfilePending. It is true in the rows where a new Player is made although
  // options.cfg already existed, and false on a first run without that file.
  bool pending = false;
  std::map<std::string, std::string> after = {};  // file contents below the Profiles folder
  std::vector<std::string> present = {};
  std::vector<std::string> absent = {};
};

using StartupTest = PlayerFolderTest;

TEST_F(StartupTest, Scenarios) {
  // These two names sort differently by unit and by code point. As UTF-16 units 0xD83D comes
  // before 0xFF21, so the emoji is first; by code point, or as UTF-8 bytes, U+FF21 would be. The
  // row with both expects the emoji first, and current too, since the name in options.cfg has no
  // profile.
  const std::u16string emoji = u"\U0001F600";  // a surrogate pair: 0xD83D first
  const std::u16string wideA = u"\uFF21";      // one unit, 0xFF21, a higher code point
  // A music volume of 33 marks a newly made Player. The files in the table store other volumes, so
  // a profile read from disk cannot be mistaken for a new one.
  const StartupCase cases[] = {
      {.title = "first run",
       .profiles = {u"Player"},
       .current = u"Player",
       .rank = "Novice",
       .music = 33,
       .after = {{"options.cfg", Sized("Player")}},
       .present = {"Player/Player.prf"}},
      {.title = "options.cfg without profiles",
       .files = {{"options.cfg", Sized("Gone")}},
       .profiles = {u"Player"},
       .current = u"Player",
       .rank = "Novice",
       .music = 33,
       .pending = true,
       .after = {{"options.cfg", Sized("Player")}}},
      {.title = "options.cfg naming a deleted profile",
       .files = {{"options.cfg", Sized("Gone")},
                 {Utf8(wideA) + "/" + Utf8(wideA) + ".prf", PrfBytes(Utf8(wideA), "Expert", 2)},
                 {Utf8(emoji) + "/" + Utf8(emoji) + ".prf", PrfBytes(Utf8(emoji), "Expert", 3)}},
       .profiles = {emoji, wideA},
       .current = emoji,
       .rank = "Expert",
       .music = 3,
       .after = {{"options.cfg", Sized(Utf8(emoji))}}},
      // A .prf is read only when it is its stored name's own file; the
      // others stay as they are.
      {.title = "files storing another folder's name",
       .files = {{"options.cfg", Sized("Bob")},
                 {"a/a.prf", PrfBytes("Bob", "Novice", 10)},
                 {"b/b.prf", PrfBytes("Bob", "Expert", 20)},
                 {"b/Bob.prf", PrfBytes("Bob", "Expert", 30)},
                 {"Cy/Cy.prf", PrfBytes("Cy", "Expert", 40)},
                 {"Cy/Cy.prf.old.prf", PrfBytes("Cy", "Novice", 50)},
                 {"Cy/old.prf", PrfBytes("Cy", "Novice", 60)}},
       .profiles = {u"Cy"},
       .current = u"Cy",
       .rank = "Expert",
       .music = 40,
       .after = {{"a/a.prf", PrfBytes("Bob", "Novice", 10)},
                 {"b/b.prf", PrfBytes("Bob", "Expert", 20)},
                 {"b/Bob.prf", PrfBytes("Bob", "Expert", 30)},
                 {"Cy/Cy.prf", PrfBytes("Cy", "Expert", 40)},
                 {"Cy/Cy.prf.old.prf", PrfBytes("Cy", "Novice", 50)},
                 {"Cy/old.prf", PrfBytes("Cy", "Novice", 60)},
                 {"options.cfg", Sized("Cy")}}},
      {.title = "stray file and folder without .prf",
       .files = {{"stray.prf", PrfBytes("Stray", "Expert", 5)}, {"Empty/notes.txt", "x"}},
       .profiles = {u"Player"},
       .current = u"Player",
       .rank = "Novice",
       .music = 33},
      {.title = "newprofile",
       .files = {{"options.cfg", Sized("Bob")},
                 {"Bob/Bob.prf", PrfBytes("Bob", "Expert", 20)},
                 {"Player/Player.prf", PrfBytes("Player", "Expert", 77)},
                 {"Player/Player.save", "progress"}},
       .newProfile = true,
       .profiles = {u"Player"},
       .current = u"Player",
       .rank = "Novice",
       .music = 33,
       .pending = true,
       .after = {{"Bob/Bob.prf", PrfBytes("Bob", "Expert", 20)}, {"options.cfg", Sized("Player")}},
       .present = {"Player/Player.prf"},
       .absent = {"Player/Player.save"}},
      {.title = "empty rank list",
       .ranks = false,
       .profiles = {u"Player"},
       .current = u"Player",
       .rank = "",
       .music = 33},
      {.title = "no user folder",
       .noUserFolder = true,
       .profiles = {u"Player"},
       .current = u"Player",
       .rank = "Novice",
       .music = 33},
  };
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.title);
    Reset();
    m_Log.lines.clear();
    fs::remove_all(m_Temp.Path() / "share");
    fs::remove(Root() / "debug_adv.log");
    // The rank file must go as well, or the row with an empty rank list would load the one written
    // for the row before.
    fs::remove(Root() / "Data/Scripts/Game/RankProfiles.xml");
    for (const auto& [name, bytes] : c.files) WriteProfileFile(name, bytes);
    if (c.ranks) WriteRanks(kRanks);
    // Both flags are set in every round, so a value from an earlier row cannot carry over.
    g_NewProfileRequested = c.newProfile;
    g_DebugLogEnabled = !c.noUserFolder;
    {
      // The two variables are held for Startup alone; the block ends before the checks.
      ScopedEnv data("XDG_DATA_HOME", c.noUserFolder ? nullptr : (m_Temp.Path() / "share").c_str());
      ScopedEnv home("HOME", c.noUserFolder ? nullptr : (m_Temp.Path() / "home").c_str());
      g_ProfileManager.Startup();
    }

    std::vector<std::u16string> names;
    // The order of the list is part of the expectation, since the first profile becomes current
    // when the stored name has none.
    for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) names.push_back(name);
    EXPECT_EQ(names, c.profiles);
    const TProfile* current = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, c.current);
    EXPECT_EQ(current->rank_name, c.rank);
    EXPECT_EQ(current->options.music_volume, c.music);
    EXPECT_EQ(g_FirstProfilePending, c.pending);
    for (const auto& [name, bytes] : c.after)
      EXPECT_EQ(ReadFileText(Profiles() / name), bytes) << name;
    for (const std::string& name : c.present) EXPECT_TRUE(fs::exists(Profiles() / name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(Profiles() / name)) << name;

    const std::string debug = ReadFileText(Root() / "debug_adv.log");
    // The message must appear exactly when the rank file is absent. Without a user folder the text
    // read is "<missing>", which does not contain it, and that row has ranks, so both sides are
    // false.
    EXPECT_EQ(debug.find("Error: No Rank Array! Crash! :)") != std::string::npos, !c.ranks);
    if (c.noUserFolder) {
      // Nothing written anywhere: no debug log, no Profiles folder in the
      // working folder, nothing in the user's folders.
      EXPECT_EQ(debug, "<missing>");
      EXPECT_FALSE(fs::exists(Root() / "Profiles"));
      EXPECT_FALSE(fs::exists(m_Temp.Path() / "share"));
      EXPECT_FALSE(fs::exists(m_Temp.Path() / "home"));
      EXPECT_TRUE(Logged("in memory only"));
    } else {
      EXPECT_NE(debug.find(" : , PROF:"), std::string::npos);
    }
  }
}

// With no profile on disk, start-up makes one from the default name. A name that cannot be a
// folder must leave no current profile, not one stored elsewhere.
TEST_F(StartupTest, UnusableDefaultNameCreatesNoProfile) {
  for (const char* name : {"", "..", "a/b"}) {
    SCOPED_TRACE(name);
    Reset();
    // Set before Startup, which takes the name of the first profile from here.
    g_GameParams.default_player_name = name;
    g_ProfileManager.Startup();
    EXPECT_EQ(g_ProfileManager.GetCurrentProfile(), nullptr);
    EXPECT_TRUE(Logged("no usable profile name"));
  }
}

// An interrupted write can leave its temporary file beside a .prf or beside options.cfg, so the
// clean-up has to cover the Profiles folder and the profile folders in it, and spare the real
// file.
TEST_F(StartupTest, StaleTemporaryFilesAreRemoved) {
  WriteProfileFile("Bob/Bob.prf", PrfBytes("Bob", "Novice", 1));
  WriteProfileFile("Bob/.safewrite-Ab12Cd", "half a file");
  WriteProfileFile(".safewrite-xY34zW", "half a file");
  g_ProfileManager.Startup();
  EXPECT_FALSE(fs::exists(Profiles() / "Bob/.safewrite-Ab12Cd"));
  EXPECT_FALSE(fs::exists(Profiles() / ".safewrite-xY34zW"));
  EXPECT_TRUE(fs::exists(Profiles() / "Bob/Bob.prf"));
}

}  // namespace
