// Faults a player meets in their files, through the real start-up on the
// bundled data: a .prf, .save or options.cfg that cannot be read is kept
// aside, the game starts, the main menu tells the player in one sentence and
// nothing else is lost; a player folder that cannot be written is told once
// with the system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/OptionsCfg.h"
#include "app/player/PrfFile.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "app/player/ProfileNotice.h"
#include "app/player/SaveFile.h"
#include "gui/Text.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF), char(bits >> 24)};
}

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) narrow += c < 0x80 ? char(c) : '?';
  return narrow;
}

// A player's stored files as the game writes them.
std::string PrfOf(const char16_t* name, const char* rank = "Lamplighter's Apprentice",
                  int32_t music = 40) {
  TProfile profile;
  profile.name = name;
  profile.rank_name = rank;
  profile.options.music_volume = music;
  profile.options.difficulty = 1;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePrf(profile, bytes));
  return Text(bytes);
}
std::string SaveOf(int32_t score) {
  TProgress progress;
  progress.location_name = "village";
  progress.money = 75;
  progress.saved_score = score;
  progress.achievements = {"first_lantern"};
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodeSave(progress, bytes, error)) << error;
  return Text(bytes);
}

// What the main menu showed: the notices in order, then the run quits.
struct TShown {
  std::vector<std::string> notices;
  std::string log;
  bool finished = false;
  std::string stuck;
};

class PlayerFilesScenario : public ScenarioTest {
 protected:
  // Game_Param.xml: publisher, company and game_tech_name.
  fs::path Profiles() const {
    return home.Path() / "Hearthlight Studio" / "Hearthlight Studio" / "emberwood" / "Profiles";
  }

  // Runs to the main menu and closes each notice with its OK button until
  // the menu stays quiet; with writeAfter, asks for a write then and checks
  // that no second notice comes.
  TShown Run(bool writeAfter = false) {
    TShown shown;
    int frame = 0;
    int quietUntil = 0;
    int closing = 0;
    CScript* self = nullptr;
    auto noticeOpen = [] { return ChildShown(GL_MAIN_MENU, "notice_dialog", "ok"); };
    std::vector<TStep> steps = {
        {"main menu",
         [&] {
           SkipToMenu(frame);
           return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
         },
         [&] { quietUntil = frame + 60; }},
        // Each notice is read and closed as it comes.
        {"notices",
         [&] {
           if (frame < closing) return false;
           if (noticeOpen()) {
             auto* text = dynamic_cast<CText*>(Child(GL_MAIN_MENU, "notice_dialog", "message"));
             shown.notices.push_back(text ? Narrow(text->GetText()) : "<no text>");
             const engVector at = ChildCenter(GL_MAIN_MENU, "notice_dialog", "ok");
             self->Click(at.x, at.y, frame);
             closing = frame + 30;
             quietUntil = frame + 60;
             return false;
           }
           return frame > quietUntil && !HasPlayerNotice();
         },
         [&] {
           if (!writeAfter) return;
           TProfile* profile = g_ProfileManager.GetCurrentProfile();
           ASSERT_NE(profile, nullptr);
           EXPECT_FALSE(profile->WritePrf());
           quietUntil = frame + 60;
         }},
        {"no second notice", [&] { return frame > quietUntil; },
         [&] {
           EXPECT_FALSE(noticeOpen());
           EXPECT_FALSE(HasPlayerNotice());
           RequestQuit();
         }},
    };
    CScript script(std::move(steps));
    self = &script;
    options.frameObserver = script.Observer(frame);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options), 0);
    shown.log = testing::internal::GetCapturedStderr();
    shown.finished = script.Finished();
    shown.stuck = script.Stuck();
    return shown;
  }
};

// Each file of the current player (Robin) damaged in each way, beside a
// second player (Wren) whose files must stay as they are.
TEST_F(PlayerFilesScenario, AnUnreadableFileIsKeptAsideAndTold) {
  const std::string robinPrf = PrfOf(u"Robin"), wrenPrf = PrfOf(u"Wren");
  const std::string robinSave = SaveOf(1200), wrenSave = SaveOf(300);
  const std::string cfg = Le32(5) + "Robin";
  const std::string garbage = "this is no player file at all\n";
  struct TFile {
    const char* path;  // below the Profiles folder
    std::string good;
    const char* sentence;
  };
  const TFile files[] = {
      {"Robin/Robin.prf", robinPrf,
       "Your player settings could not be read; a copy was kept as Robin.prf.damaged-1."},
      {"Robin/Robin.save", robinSave,
       "Your saved game could not be read; a copy was kept as Robin.save.damaged-1."},
      {"options.cfg", cfg,
       "The last player's name could not be read; a copy was kept as options.cfg.damaged-1."},
  };
  struct TDamage {
    const char* title;
    std::string bytes[3];  // for the .prf, the .save and options.cfg
  };
  const TDamage damages[] = {
      {"garbage", {garbage, garbage, garbage}},
      {"truncated", {robinPrf.substr(0, 12), robinSave.substr(0, 18), cfg.substr(0, 6)}},
      {"zero bytes", {"", "", ""}},
      {"wrong version", {robinPrf + Le32(2), Le32(3) + "7.6" + robinSave.substr(7), cfg + Le32(0)}},
  };
  for (const TDamage& damage : damages) {
    for (size_t i = 0; i < std::size(files); ++i) {
      const TFile& damaged = files[i];
      SCOPED_TRACE(std::string(damage.title) + " " + damaged.path);
      fs::remove_all(home.Path());
      fs::create_directories(home.Path());
      g_ProfileManager.Clear();
      for (const TFile& file : files) WriteFile(Profiles() / file.path, file.good);
      WriteFile(Profiles() / "Wren/Wren.prf", wrenPrf);
      WriteFile(Profiles() / "Wren/Wren.save", wrenSave);
      WriteFile(Profiles() / damaged.path, damage.bytes[i]);

      const TShown shown = Run();
      ASSERT_TRUE(shown.finished) << "stuck at: " << shown.stuck;
      EXPECT_EQ(shown.notices, std::vector<std::string>{damaged.sentence});
      const fs::path file = Profiles() / damaged.path;
      const fs::path copy = file.string() + ".damaged-1";
      EXPECT_EQ(ReadFile(copy), damage.bytes[i]);
      EXPECT_NE(shown.log.find(file.string() + " refused: "), std::string::npos) << shown.log;
      EXPECT_NE(shown.log.find("; kept as " + copy.string()), std::string::npos);
      // Nothing else lost: the other player's files and the player's others.
      EXPECT_EQ(ReadFile(Profiles() / "Wren/Wren.prf"), wrenPrf);
      EXPECT_EQ(ReadFile(Profiles() / "Wren/Wren.save"), wrenSave);
      for (const TFile& other : files) {
        // options.cfg names whoever is current after the run.
        if (&other == &damaged || std::string(other.path) == "options.cfg") continue;
        EXPECT_EQ(ReadFile(Profiles() / other.path), other.good) << other.path;
      }
      // Robin is still a player, with the progress a readable .save holds.
      TProfile* robin = g_ProfileManager.FindProfileNoCase(u"Robin");
      ASSERT_NE(robin, nullptr);
      if (std::string(damaged.path) != "Robin/Robin.save") {
        ASSERT_TRUE(robin->LoadSave());
        EXPECT_EQ(robin->progress.location_name, "village");
        EXPECT_EQ(robin->score, 1200);
      }
    }
  }
}

// The player folder's parent is a regular file, which stops every write
// whoever runs the game (root included).
TEST_F(PlayerFilesScenario, AnUnwritableFolderIsToldOnceWithTheSystemsReason) {
  WriteFile(home.Path() / "blocker", "a file where a folder should be");
  const fs::path data = home.Path() / "blocker" / "share";
  ScopedEnv blocked("XDG_DATA_HOME", data.c_str());
  const TShown shown = Run(true);
  ASSERT_TRUE(shown.finished) << "stuck at: " << shown.stuck;
  ASSERT_EQ(shown.notices.size(), 1u);
  EXPECT_EQ(shown.notices[0].rfind("Your progress cannot be saved: the folder " + data.string(), 0),
            0u)
      << shown.notices[0];
  EXPECT_NE(shown.notices[0].find("(Not a directory)."), std::string::npos) << shown.notices[0];
  EXPECT_NE(shown.log.find("Can't write " + data.string()), std::string::npos) << shown.log;
  EXPECT_NE(shown.log.find("Not a directory"), std::string::npos);
  EXPECT_EQ(shown.log.find("is no folder"), std::string::npos);
}

// Copies of a player's .prf elsewhere in the Profiles folder (a backup
// folder, a second copy beside the player's own, a folder's own file naming
// another player) are neither read nor written: the player keeps their own
// rank and options, and every copy keeps its bytes, start after start.
TEST_F(PlayerFilesScenario, CopiesOfAPlayersFileAreLeftAlone) {
  const char16_t* zoe = u"Zo\u00EB";
  const std::string zoeUtf8 = "Zo\xC3\xAB";
  const std::string own = PrfOf(zoe, "Keeper of the Flame", 70);
  const std::string old = PrfOf(zoe, "Lamplighter's Apprentice", 10);
  const std::map<std::string, std::string> files = {
      {zoeUtf8 + "/" + zoeUtf8 + ".prf", own},
      {zoeUtf8 + "/" + zoeUtf8 + ".save", SaveOf(1200)},
      {zoeUtf8 + "/" + zoeUtf8 + " copy.prf", old},
      {"Backup/" + zoeUtf8 + ".prf", old},
      {"Backup/Backup.prf", old},
      {"options.cfg", Le32(int32_t(zoeUtf8.size())) + zoeUtf8},
  };
  for (const auto& [path, bytes] : files) WriteFile(Profiles() / path, bytes);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    g_ProfileManager.Clear();
    const TShown shown = Run();
    ASSERT_TRUE(shown.finished) << "stuck at: " << shown.stuck;
    EXPECT_TRUE(shown.notices.empty());
    for (const auto& [path, bytes] : files) EXPECT_EQ(ReadFile(Profiles() / path), bytes) << path;
    ASSERT_EQ(g_ProfileManager.GetProfiles().size(), 1u);
    const TProfile* current = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, zoe);
    EXPECT_EQ(current->rank_name, "Keeper of the Flame");
    EXPECT_EQ(current->options.music_volume, 70);
    const std::string backup = (Profiles() / "Backup/Backup.prf").string();
    EXPECT_NE(shown.log.find(backup + " refused: "), std::string::npos) << shown.log;
    const std::string stray = (Profiles() / "Backup" / (zoeUtf8 + ".prf")).string();
    EXPECT_NE(shown.log.find(stray + " not read"), std::string::npos) << shown.log;
  }
}

// Names holding the file names' endings and dots are players like any
// other: their .prf is the whole "<name>.prf", never their .save.
TEST_F(PlayerFilesScenario, NamesWithDotsAndEndingsKeepTheirPlayer) {
  const char16_t* names[] = {u"a.prf.b", u"end.prf", u"x.save", u"dots.in.a.name", u"..x"};
  std::map<std::string, std::string> files;
  for (const char16_t* name : names) {
    const std::string utf8 = Narrow(name);
    files[utf8 + "/" + utf8 + ".prf"] = PrfOf(name, "Keeper of the Flame", 55);
    files[utf8 + "/" + utf8 + ".save"] = SaveOf(900);
  }
  for (const auto& [path, bytes] : files) WriteFile(Profiles() / path, bytes);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    g_ProfileManager.Clear();
    const TShown shown = Run();
    ASSERT_TRUE(shown.finished) << "stuck at: " << shown.stuck;
    EXPECT_TRUE(shown.notices.empty());
    for (const auto& [path, bytes] : files) EXPECT_EQ(ReadFile(Profiles() / path), bytes) << path;
    EXPECT_EQ(g_ProfileManager.GetProfiles().size(), std::size(names));
    for (const char16_t* name : names) {
      SCOPED_TRACE(Narrow(name));
      TProfile* profile = g_ProfileManager.FindProfileNoCase(name);
      ASSERT_NE(profile, nullptr);
      EXPECT_EQ(profile->rank_name, "Keeper of the Flame");
      ASSERT_TRUE(profile->LoadSave());
      EXPECT_EQ(profile->score, 900);
    }
  }
}

}  // namespace
