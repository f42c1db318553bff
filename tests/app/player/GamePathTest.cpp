// The per-user data folder and the exit-time actions that touch it: folder
// names from data, caching, and the guards of the data folder deletion.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ExitActions.h"
#include "app/player/DebugLog.h"
#include "app/player/DeleteFolderTree.h"
#include "app/player/GamePath.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "platform/shell/PlatShellOpen.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace fs = std::filesystem;

namespace {

// The user's data folder is a fresh temporary folder.
class GamePath : public testing::Test {
 protected:
  // The path is cached in a global, so a value left by an earlier test would hide the names set by
  // this one.
  void SetUp() override { g_GamePath.clear(); }
  void TearDown() override {
    g_GamePath.clear();
    g_GameParams = TGameParams{};
  }

  static void Name(const char* publisher, const char* company, const char* tech) {
    g_GameParams.publisher = publisher;
    g_GameParams.company = company;
    g_GameParams.game_tech_name = tech;
  }
  static std::u16string Wide(const fs::path& path) {
    std::u16string wide;
    Utf8ToWide(path.string(), wide);
    return wide;
  }
  // This folder does not exist at first, so the code under test has to create it along with the
  // game's own folders.
  fs::path Root() const { return m_Root.Path() / "share"; }

  TempDir m_Root;
  // Root() is called while the members are being built, so m_Root must stay declared before this
  // one.
  ScopedEnv m_Data{"XDG_DATA_HOME", Root().c_str()};
};

TEST(GameFolderName, OnlyPlainNamesPass) {
  struct Case {
    const char* name;
    bool plain;
  };
  // Just the exact names "." and ".." are special, so "..hidden" passes. A slash of either kind
  // fails a name wherever it stands.
  const Case cases[] = {
      {"Publisher", true}, {"My Game 2", true}, {"..hidden", true}, {"", false},     {".", false},
      {"..", false},       {"a/b", false},      {"a\\b", false},    {"/abs", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainFolderName(c.name), c.plain) << c.name;
  // The length is given because a plain C string would end at the zero byte and pass as "a".
  EXPECT_FALSE(IsPlainFolderName(std::string_view("a\0b", 3)));
}

TEST_F(GamePath, NestedFoldersAreCreatedAndTheResultCached) {
  Name("Pub", "Co", "Game");
  const fs::path expected = Root() / "Pub" / "Co" / "Game";
  EXPECT_EQ(GetGamePath(), Wide(expected));
  EXPECT_TRUE(fs::is_directory(expected));
  // New names have no effect while a path is cached; the tests that change names clear the cache
  // first.
  Name("Other", "", "");
  EXPECT_EQ(GetGamePath(), Wide(expected));
}

TEST_F(GamePath, EmptyAndUnsafeNamesAreLeftOut) {
  struct Case {
    const char* publisher;
    const char* company;
    const char* tech;
    fs::path relative;
  };
  // An unusable level is left out whole and the others close up: "..", "Co", "Game" gives
  // "Co/Game". Nothing is repaired, so "a\..\b" does not turn into "b".
  const Case cases[] = {
      {"", "", "", ""},
      {"", "Co", "", "Co"},
      {"..", "Co", "Game", "Co/Game"},
      {"Pub", "../../etc", "Game", "Pub/Game"},
      {"Pub", "Co", "a\\..\\b", "Pub/Co"},
      {".", "/", "..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative.string());
    g_GamePath.clear();
    Name(c.publisher, c.company, c.tech);
    // Joining an empty path would add a trailing slash and the strings would differ, so that case
    // compares with the root itself.
    const fs::path expected = c.relative.empty() ? Root() : Root() / c.relative;
    EXPECT_EQ(GetGamePath(), Wide(expected));
  }
  // This is where "../../etc" would have led from the publisher's folder.
  EXPECT_FALSE(fs::exists(m_Root.Path() / "etc"));
}

TEST_F(GamePath, RelativeDataHomeFallsBackToTheHomeFolder) {
  // These override the fixture's variable until the test ends. A relative data home is not used;
  // the usual place under the home folder takes over.
  ScopedEnv data("XDG_DATA_HOME", "relative/share");
  ScopedEnv home("HOME", m_Root.Path().c_str());
  Name("Pub", "", "");
  EXPECT_EQ(GetGamePath(), Wide(m_Root.Path() / ".local" / "share" / "Pub"));

  g_GamePath.clear();
  ScopedEnv noHome("HOME", nullptr);
  // With neither folder known the result is empty, and callers must be ready for that.
  EXPECT_EQ(GetGamePath(), u"");
  EXPECT_EQ(g_GamePath, u"");
}

TEST_F(GamePath, DebugLinesAreWrittenOnlyWithTheDebugLog) {
  const fs::path oldDir = fs::current_path();
  fs::create_directories(m_Root.Path() / "cwd");
  // The log is written to the working directory, so the test moves into a folder of its own to
  // find it there and leave nothing behind.
  fs::current_path(m_Root.Path() / "cwd");
  const fs::path log = m_Root.Path() / "cwd" / "debug_adv.log";
  Name("Pub", "", "Game");
  EXPECT_FALSE(GetGamePath().empty());
  EXPECT_FALSE(fs::exists(log));

  // The first call filled the cache, so it is emptied to make the second call go through the whole
  // path building.
  g_GamePath.clear();
  g_GameParams.game_tech_name.clear();
  g_GameParams.game_name = "Title";
  g_DebugLogEnabled = true;
  const std::u16string path = GetGamePath();
  g_DebugLogEnabled = false;
  // The directory and the log switch are put back before the first ASSERT, which could leave the
  // test early.
  fs::current_path(oldDir);

  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  std::ifstream in(log);
  std::vector<std::string> messages;
  for (std::string line; std::getline(in, line);) {
    // "h:m:s.ms : , message "
    const size_t at = line.find(" : , ");
    ASSERT_NE(at, std::string::npos) << line;
    ASSERT_TRUE(line.ends_with(" ")) << line;
    // Cuts off the five-character separator in front and the one space at the end. For "1:2:3.4 :
    // , End " the separator is at 7 and the size is 16, so 16 - 7 - 6 = 3 characters remain:
    // "End".
    messages.push_back(line.substr(at + 5, line.size() - at - 6));
  }
  std::string utf8Path;
  WideToUtf8(path, utf8Path);
  // The whole list is compared, so the order counts too, with the minor version before the major
  // one. For a system release such as "6.8.0" the minor is the number after the first dot, 8, and
  // the major is 6.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Start GetGamePath Func",
                          std::string("GetUserName(buffer,&size);: ") + user->pw_name,
                          "osvi.dwMinorVersion: " +
                              std::to_string(std::atoi(std::strchr(system.release, '.') + 1)),
                          "osvi.dwMajorVersion: " + std::to_string(std::atoi(system.release)),
                          "Path Profile: " + utf8Path,
                          "Profile Name: Title",
                          "End GetGamePath Func",
                      }));
}

TEST_F(GamePath, DeletionRemovesOnlyTheGamesOwnFolder) {
  Name("Pub", "Co", "Game");
  const fs::path game = Root() / "Pub" / "Co" / "Game";
  m_Root.Write("share/Pub/Co/Game/Profiles/Ann/Ann.prf", "x");
  m_Root.Write("share/Pub/Co/Game/Profiles/options.cfg", "x");
  m_Root.Write("share/Pub/Co/Other/keep.txt", "x");
  m_Root.Write("outside/keep.txt", "x");
  // The link leads out of the game folder. Deletion has to remove the link and leave what it
  // points to.
  fs::create_directory_symlink(m_Root.Path() / "outside", game / "Profiles" / "link");
  fs::permissions(game / "Profiles" / "Ann" / "Ann.prf", fs::perms::owner_read);
  // Removing an entry needs write permission on its folder, so for an ordinary user the deletion
  // has to get past this one to empty it.
  fs::permissions(game / "Profiles" / "Ann", fs::perms::owner_read | fs::perms::owner_exec);

  g_GameParams.delete_profile = false;
  RunExitActions();
  EXPECT_TRUE(fs::exists(game));

  g_GameParams.delete_profile = true;
  RunExitActions();
  // symlink_status looks at the entry itself, so even a dangling link left in its place would be
  // noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(game)));
  // A second game of the same company keeps its folder, so the deletion must not climb to the
  // shared parents.
  EXPECT_TRUE(fs::exists(Root() / "Pub" / "Co" / "Other" / "keep.txt"));
  EXPECT_TRUE(fs::exists(m_Root.Path() / "outside" / "keep.txt"));
}

TEST_F(GamePath, DeletionIsRefusedWithoutAGameFolderOfItsOwn) {
  m_Root.Write("share/other-app/data.txt", "x");
  // None of these names is usable, so the path would shrink to the data home itself, which holds
  // other programs' files too. The deletion has to refuse instead.
  const char* unsafeNames[][3] = {{"", "", ""}, {"..", ".", ""}, {"/", "..", "a/b"}};
  for (const auto& names : unsafeNames) {
    Name(names[0], names[1], names[2]);
    EXPECT_FALSE(DeleteGameDataFolder());
    EXPECT_TRUE(fs::exists(Root() / "other-app" / "data.txt"));
  }
  Name("Missing", "", "");
  // A usable name whose folder does not exist also gives false, as nothing was deleted.
  EXPECT_FALSE(DeleteGameDataFolder());
}

TEST_F(GamePath, DeletionNeverFollowsALinkOnTheWay) {
  m_Root.Write("elsewhere/Co/Game/data.txt", "x");
  fs::create_directories(Root());
  // The first folder on the way is a link, though the names themselves are plain. Checking names
  // is therefore not enough: each step of the path has to be looked at on disk.
  fs::create_directory_symlink(m_Root.Path() / "elsewhere", Root() / "Pub");
  Name("Pub", "Co", "Game");
  EXPECT_FALSE(DeleteGameDataFolder());
  EXPECT_TRUE(fs::exists(m_Root.Path() / "elsewhere" / "Co" / "Game" / "data.txt"));

  // The game folder itself a link.
  fs::create_directories(Root() / "Real" / "Co");
  fs::create_directory_symlink(m_Root.Path() / "elsewhere" / "Co" / "Game",
                               Root() / "Real" / "Co" / "Game");
  Name("Real", "Co", "Game");
  EXPECT_FALSE(DeleteGameDataFolder());
  // The lower-level function is called directly here, without the check in front of it, and must
  // still leave the link's target alone.
  DeleteFolderTree((Root() / "Real" / "Co" / "Game").string());
  EXPECT_TRUE(fs::exists(m_Root.Path() / "elsewhere" / "Co" / "Game" / "data.txt"));
}

// Records what the program asks the shell to open; nothing is started.
class ShellRecorder {
 public:
  ShellRecorder() {
    // The launcher keeps a pointer to this object, so the destructor takes it out again and
    // copying is forbidden. The answer is read at call time, which lets a test change it after
    // construction.
    platSetShellLauncher([this](const std::string& argument) {
      opened.push_back(argument);
      return accepts;
    });
  }
  ~ShellRecorder() { platSetShellLauncher({}); }
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;
  std::vector<std::string> opened;
  bool accepts = true;
};

// The page opens after the engine is gone, so no engine is needed.
TEST(AdvertisementSite, OpenedThroughThePlatformShellOpenOnlyWhenSet) {
  ShellRecorder shell;
  ASSERT_EQ(g_Engine, nullptr);
  EXPECT_FALSE(OpenAdvertisementSite());
  g_GameParams.advertisement_site = "https://example.com/more games";
  EXPECT_TRUE(OpenAdvertisementSite());
  // A file must lie inside the data root; one outside is refused unopened.
  g_GameParams.advertisement_site = "/etc/passwd";
  // The refusal comes before the shell is reached: the recorder still holds just the one page,
  // passed on with its space unchanged.
  EXPECT_FALSE(OpenAdvertisementSite());
  EXPECT_EQ(shell.opened, std::vector<std::string>{"https://example.com/more games"});
  // There is no fixture to reset the global parameters, so the test does it itself.
  g_GameParams = TGameParams{};
}

TEST(AdvertisementSite, APageTheShellRefusesIsToldAtExit) {
  ShellRecorder shell;
  shell.accepts = false;
  testing::internal::CaptureStderr();
  RunExitActions();  // no page: nothing to open, nothing to tell
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  g_GameParams.advertisement_site = "https://example.com/more";
  // Reading the captured text ended the first capture, so a new one is started for the second run.
  testing::internal::CaptureStderr();
  RunExitActions();
  // A page the shell turns down is reported with its address, and the exit goes on.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Can't open the advertisement page: https://example.com/more\n");
  g_GameParams = TGameParams{};
}

}  // namespace
