// Player files that cannot be read are kept aside before anything is written
// in their place, the log says why and the player is told once; a folder that
// cannot be written is told to the player once a run with the system's
// reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/player/GoldenSave.h"
#include "app/player/OptionsCfg.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileKeepAside.h"
#include "app/player/ProfileManager.h"
#include "app/player/ProfileNotice.h"

namespace fs = std::filesystem;

namespace {

// Damages player files on disk in many ways, lets the program read them or start over them, and
// checks four things: what the call returns, which bytes remain under which name, what was logged
// and what the player is told. The later tests make the folder itself unwritable instead. The
// fixture supplies temporary folders and the recorded log, and its Reset stands in for ending the
// program: it clears the profiles and notices in memory but leaves the disk alone. Notices are
// used up by taking them, so their order against the other checks matters.
constexpr const char* kRanks =
    "<Ranks><Rank><Name>Novice</Name><MinScores>0</MinScores></Rank>"
    "<Rank><Name>Seeker</Name><MinScores>1000</MinScores></Rank></Ranks>";
// The first four bytes, "this", read as a little-endian length give 1936287860, and 26 of the 30
// bytes follow them. The expected reasons below contain both numbers, so changing this text
// changes them too.
const std::string kGarbage = "this is no player file at all\n";

// An empty text means that no notice is waiting, so the loop drains the queue and a second call
// returns an empty list.
std::vector<std::u16string> TakeAllNotices() {
  std::vector<std::u16string> notices;
  for (std::u16string text = TakePlayerNotice(); !text.empty(); text = TakePlayerNotice())
    notices.push_back(text);
  return notices;
}

using PlayerFileDamage = PlayerFolderTest;

// A copy's name needs a file name, then ".damaged-", then digits up to the end: no digits, a
// letter after them or a missing dot each make it an ordinary name.
TEST_F(PlayerFileDamage, CopyNamesAreRecognised) {
  const struct {
    const char* name;
    bool copy;
  } cases[] = {
      {"Ann.prf.damaged-1", true},  {"options.cfg.damaged-12", true},
      {"Ann.save.damaged-", false}, {"Ann.prf.damaged-1x", false},
      {"Ann.prf", false},           {"damaged-1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDamagedCopyName(c.name), c.copy) << c.name;
}

// Number 1 is already taken, so the copy must become number 2 and the older copy must keep its
// content.
TEST_F(PlayerFileDamage, AFileIsKeptUnderTheFirstFreeNumberAndNothingIsReplaced) {
  WriteProfileFile("Ann/Ann.save", "first");
  WriteProfileFile("Ann/Ann.save.damaged-1", "older copy");
  const fs::path file = Profiles() / "Ann/Ann.save";
  EXPECT_EQ(KeepDamagedFile(file, "why", PlayerFileKind::Save),
            Profiles() / "Ann/Ann.save.damaged-2");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.save.damaged-1"), "older copy");
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.save.damaged-2"), "first");
  EXPECT_TRUE(Logged(file.string() + " refused: why; kept as " + file.string() + ".damaged-2"));
  EXPECT_EQ(TakeAllNotices(),
            std::vector<std::u16string>{
                u"Your saved game could not be read; a copy was kept as Ann.save.damaged-2."});

  // A folder in the file's place is left where it is.
  fs::create_directories(Profiles() / "Bob/Bob.prf");
  // An empty path tells the caller that nothing was kept aside, and in that case the player is
  // told nothing either.
  EXPECT_TRUE(KeepDamagedFile(Profiles() / "Bob/Bob.prf", "why", PlayerFileKind::Profile).empty());
  EXPECT_TRUE(fs::is_directory(Profiles() / "Bob/Bob.prf"));
  EXPECT_FALSE(HasPlayerNotice());
}

// Each reader over each kind of damage: false or empty, the bytes kept aside,
// the reason logged, one sentence for the player.
TEST_F(PlayerFileDamage, EveryReaderKeepsWhatItCannotRead) {
  WriteRanks(kRanks);
  // The path is relative and resolves because the fixture made its temporary root the working
  // folder and data root.
  ASSERT_TRUE(g_ProfileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
  const std::string prf = PrfBytes("Ann", "Novice", 50);
  const GoldenBytes golden = GoldenSaveBytes();
  const std::string cfg = Sized("Ann");
  struct Reader {
    const char* file;  // below the Profiles folder
    std::function<bool()> read;
    std::u16string sentence;  // before the copy's name
  };
  // The order .prf, .save, options.cfg must match the bytes and reasons arrays in the loop below,
  // which are picked by the same index.
  const Reader readers[] = {
      {"Ann/Ann.prf",
       [&] {
         TProfile profile;
         return profile.ReadPrf(Profiles() / "Ann/Ann.prf");
       },
       u"Your player settings could not be read; a copy was kept as "},
      {"Ann/Ann.save",
       [&] {
         TProfile profile;
         // LoadSave takes no path, so the profile needs its name for the file Ann/Ann.save to be
         // found.
         profile.name = u"Ann";
         return profile.LoadSave();
       },
       u"Your saved game could not be read; a copy was kept as "},
      {"options.cfg", [&] { return !ReadOptionsCfg().empty(); },
       u"The last player's name could not be read; a copy was kept as "},
  };
  struct Damage {
    const char* title;
    std::string prf, save, cfg;
    std::string prfReason, saveReason, cfgReason;
  };
  // The offsets follow from the sizes. The .prf is 7 bytes of name, 10 of rank and 32 of options,
  // 49 in all, so four extra bytes are reported at offset 49. Cut to 9 bytes, it leaves 2 of the 4
  // bytes of the rank's length at offset 7. options.cfg has 7 bytes; cut to 5, it promises a name
  // of 3 bytes and has 1.
  const Damage damages[] = {
      {"garbage", kGarbage, kGarbage, kGarbage,
       "field 'name' at offset 0: length 1936287860 beyond the 26 bytes left",
       "field 'header' at offset 0: length 1936287860 beyond the 26 bytes left",
       "field 'name' at offset 0: length 1936287860 beyond the 26 bytes left"},
      {"truncated", prf.substr(0, 9), golden.bytes.substr(0, golden.Offset("after money")),
       cfg.substr(0, 5), "field 'rank name' at offset 7: 4 bytes needed, 2 left",
       "the file ends at offset " + std::to_string(golden.Offset("after money")) +
           ", before its last field",
       "field 'name' at offset 0: length 3 beyond the 1 bytes left"},
      {"zero bytes", "", "", "", "field 'name' at offset 0: 4 bytes needed, 0 left",
       "field 'header' at offset 0: \"\" where \"7.7\" belongs",
       "field 'name' at offset 0: 4 bytes needed, 0 left"},
      {"wrong version", prf + Le32(7), Sized("7.6") + golden.bytes.substr(7), cfg + Le32(1),
       "field 'options' at offset 49: 4 bytes after the last field",
       "field 'header' at offset 0: \"7.6\" where \"7.7\" belongs",
       "field 'name' at offset 7: 4 bytes after the name"},
  };
  for (const Damage& damage : damages) {
    const std::string bytes[] = {damage.prf, damage.save, damage.cfg};
    const std::string reasons[] = {damage.prfReason, damage.saveReason, damage.cfgReason};
    for (size_t i = 0; i < std::size(readers); ++i) {
      const Reader& reader = readers[i];
      SCOPED_TRACE(std::string(damage.title) + " " + reader.file);
      // Without an empty folder the copies of earlier rounds would push the number past 1, and old
      // log lines or notices could satisfy the checks below.
      fs::remove_all(Profiles());
      m_Log.lines.clear();
      ResetPlayerNotices();
      // The player's other files, which must stay as they are.
      WriteProfileFile("Ann/Ann.prf", prf);
      WriteProfileFile("Ann/Ann.save", golden.bytes);
      WriteProfileFile("options.cfg", cfg);
      // Overwrites one of the three good files just written, so exactly one file is damaged per
      // round.
      WriteProfileFile(reader.file, bytes[i]);

      EXPECT_FALSE(reader.read());
      const fs::path file = Profiles() / reader.file;
      const fs::path copy = file.string() + ".damaged-1";
      EXPECT_FALSE(fs::exists(file));
      EXPECT_EQ(ReadFileText(copy), bytes[i]);
      EXPECT_TRUE(Logged(file.string() + " refused: " + reasons[i]));
      EXPECT_TRUE(Logged("; kept as " + copy.string()));
      std::u16string name;
      // Widening byte by byte is enough because these file names are plain ASCII.
      for (char c : copy.filename().string()) name += char16_t(c);
      EXPECT_EQ(TakeAllNotices(), std::vector<std::u16string>{reader.sentence + name + u"."});
      for (const auto& [other, content] : {std::pair<const char*, std::string>{"Ann/Ann.prf", prf},
                                           {"Ann/Ann.save", golden.bytes},
                                           {"options.cfg", cfg}}) {
        // The file under test has been moved aside, so only the other two are compared.
        if (std::string(other) == reader.file) continue;
        EXPECT_EQ(ReadFileText(Profiles() / other), content) << other;
      }
      // Read again: the file is missing now, which is no damage.
      EXPECT_FALSE(reader.read());
      EXPECT_FALSE(HasPlayerNotice());
    }
  }
}

// A .save of just four bytes holding a number is refused as a progress, yet it must stay in place
// untouched, with no copy and no notice, unlike the truncated save above.
TEST_F(PlayerFileDamage, TheMiniGameRecordIsNoDamagedSave) {
  WriteProfileFile("Ann/Ann.save", Le32(1500));
  TProfile profile;
  profile.name = u"Ann";
  EXPECT_FALSE(profile.LoadSave());
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.save"), Le32(1500));
  EXPECT_FALSE(HasPlayerNotice());
}

// Start-up over a damaged .prf beside other players: the player keeps the
// folder's .save under the folder's name, the others keep everything, and
// the copy is never read as a profile.
TEST_F(PlayerFileDamage, StartupMakesTheProfileAgainAndKeepsItsSave) {
  WriteRanks(kRanks);
  const GoldenBytes golden = GoldenSaveBytes();
  WriteProfileFile("Ann/Ann.prf", kGarbage);
  WriteProfileFile("Ann/Ann.save", golden.bytes);
  WriteProfileFile("Bob/Bob.prf", PrfBytes("Bob", "Seeker", 20));
  WriteProfileFile("Bob/Bob.save", golden.bytes);
  WriteProfileFile("options.cfg", Sized("Ann"));
  // options.cfg names Ann, so she must become the current profile even though her .prf has to be
  // made again.
  g_ProfileManager.Startup();

  ASSERT_EQ(g_ProfileManager.GetProfiles().size(), 2u);
  TProfile* ann = g_ProfileManager.GetCurrentProfile();
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->name, u"Ann");
  // The lowest rank, with MinScores 0, since her old rank was lost with the .prf.
  EXPECT_EQ(ann->rank_name, "Novice");
  EXPECT_EQ(ann->options.music_volume, 33);  // the defaults
  EXPECT_FALSE(g_FirstProfilePending);
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.prf.damaged-1"), kGarbage);
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.save"), golden.bytes);
  EXPECT_EQ(ReadFileText(Profiles() / "Bob/Bob.prf"), PrfBytes("Bob", "Seeker", 20));
  EXPECT_EQ(ReadFileText(Profiles() / "Bob/Bob.save"), golden.bytes);
  EXPECT_EQ(ReadFileText(Profiles() / "options.cfg"), Sized("Ann"));
  // Loading comes after the byte comparisons, so those show what start-up alone did to the files.
  ASSERT_TRUE(ann->LoadSave());
  EXPECT_EQ(ann->progress, GoldenProgress());
  EXPECT_EQ(TakeAllNotices().size(), 1u);

  // The next start reads the new .prf and tells nothing.
  Reset();
  g_ProfileManager.Startup();
  EXPECT_EQ(g_ProfileManager.GetProfiles().size(), 2u);
  EXPECT_FALSE(HasPlayerNotice());
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.prf.damaged-1"), kGarbage);
  // A second copy would mean that start-up had taken the new .prf, or the first copy, for a
  // damaged file.
  EXPECT_FALSE(fs::exists(Profiles() / "Ann/Ann.prf.damaged-2"));
}

// With no profile on disk the default player is created and options.cfg is written with that name,
// so the damaged file must be moved aside first or its bytes would be lost.
TEST_F(PlayerFileDamage, ADamagedOptionsCfgIsKeptEvenWithoutProfiles) {
  WriteProfileFile("options.cfg", kGarbage);
  g_ProfileManager.Startup();
  EXPECT_TRUE(g_FirstProfilePending);
  EXPECT_EQ(ReadFileText(Profiles() / "options.cfg.damaged-1"), kGarbage);
  EXPECT_EQ(ReadFileText(Profiles() / "options.cfg"), Sized("Player"));
  EXPECT_EQ(TakeAllNotices().size(), 1u);
}

// A path whose parent is a regular file cannot be written, whoever runs the
// test (root included).
TEST_F(PlayerFileDamage, AnUnwritableFolderIsToldOnceWithTheSystemsReason) {
  m_Temp.Write("blocker", "a file where a folder should be");
  // Overrides the fixture's data folder until the end of the test, so the second start below meets
  // the same obstacle.
  ScopedEnv data("XDG_DATA_HOME", (m_Temp.Path() / "blocker/share").c_str());
  g_ProfileManager.Startup();
  TProfile* player = g_ProfileManager.GetCurrentProfile();
  ASSERT_NE(player, nullptr);  // the game goes on in memory
  player->progress = GoldenProgress();
  // These two calls fail after start-up has already failed to write, yet only one notice may come
  // of it all.
  EXPECT_FALSE(player->SaveOrLoad(false));
  EXPECT_FALSE(player->WritePrf());
  EXPECT_TRUE(Logged("Can't write " + (m_Temp.Path() / "blocker/share").string()));
  EXPECT_TRUE(Logged("Not a directory"));
  // The log must carry the system's own reason and not a general one.
  EXPECT_FALSE(Logged("is no folder"));
  const std::vector<std::u16string> notices = TakeAllNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].rfind(u"Your progress cannot be saved: the folder ", 0), 0u);
  EXPECT_NE(notices[0].find(u"(Not a directory)."), std::u16string::npos);

  // A new run tells it again.
  Reset();
  g_ProfileManager.Startup();
  EXPECT_EQ(TakeAllNotices().size(), 1u);
}

// Write permission, which binds everyone but root: the folder exists and
// only the writes fail.
TEST_F(PlayerFileDamage, AReadOnlyFolderIsToldWithTheSystemsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // Start-up must come first: it creates the folder whose permissions are changed, and a notice
  // from it would spoil the count below.
  g_ProfileManager.Startup();
  ASSERT_FALSE(HasPlayerNotice());
  // Affects only the Profiles folder itself, not the folders inside it, so what fails is creating
  // or replacing entries directly in it.
  fs::permissions(Profiles(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  g_ProfileManager.SetCurrentProfile(u"Player");
  // Restored before the checks, because a failing ASSERT leaves the test at once and the entries
  // of a folder without write permission cannot be removed.
  fs::permissions(Profiles(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(Logged("Permission denied"));
  const std::vector<std::u16string> notices = TakeAllNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(u"Permission denied"), std::u16string::npos);
}

}  // namespace
