// A process killed at any moment while it rewrites a .save, with the full
// progress or with the short mini-game record, leaves one of the files it
// wrote, never a mix.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/player/GoldenSave.h"
#include "app/player/MiniGameRecord.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "support/KillWhileWriting.h"
#include "world/MiniGameEntry.h"
#include "world/controller/MiniGameSave.h"

namespace fs = std::filesystem;

namespace {

// Interrupts a process while it rewrites Kim's .save and then checks that the file on disk is one
// complete version. Each writer alternates between two versions by the parity of its counter, and
// one small number in the file tells the check which version to compare with. The writers look Kim
// up in the manager, so SetUp adds the profile first.
class SaveCrash : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    ASSERT_TRUE(g_ProfileManager.AddProfile(u"Kim", "Novice"));
  }
};

// Two progresses of different sizes, told apart by their money.
TProgress Version(int k) {
  TProgress progress = GoldenProgress();
  progress.money = k;
  progress.notepad_text = std::string(3000 * (k + 1), static_cast<char>('a' + k));
  // One text grows with k while the other shrinks: 3000 and 10000 characters for 0, 6000 and 5000
  // for 1.
  progress.sub_location_progress[3].scene_text = std::string(5000 * (2 - k), 'x');
  return progress;
}

TEST_F(SaveCrash, KilledSavesAlwaysLeaveOneProgress) {
  KillWhileWriting(
      50, 20250525, 4000,
      [](uint64_t i) {
        TProfile* kim = g_ProfileManager.FindProfileNoCase(u"Kim");
        kim->progress = Version(static_cast<int>(i % 2));
        static_cast<void>(kim->SaveOrLoad(false));
      },
      [] {
        TProfile read;
        // The path of the .save follows from the name, so it is set before loading.
        read.name = u"Kim";
        ASSERT_TRUE(read.LoadSave());
        const int k = read.progress.money;
        ASSERT_TRUE(k == 0 || k == 1) << k;
        EXPECT_EQ(read.progress, Version(k));
      });
}

TEST_F(SaveCrash, KilledMiniGameRecordsAlwaysLeaveOneRecord) {
  const TMiniGameEntry entries[2] = {{"minigames/a.xml"}, {std::string(9000, 'b')}};
  KillWhileWriting(
      50, 20250525, 4000,
      [&](uint64_t i) {
        const int version = static_cast<int>(i % 2);
        TProfile* kim = g_ProfileManager.FindProfileNoCase(u"Kim");
        // The score doubles as the index of the entry written with it.
        kim->score = version;
        static_cast<void>(SaveMiniGameState(*kim, &entries[version]));
      },
      [&] {
        std::vector<uint8_t> bytes;
        const std::string text = ReadFileText(Profiles() / "Kim/Kim.save");
        bytes.assign(text.begin(), text.end());
        TMiniGameRecord record;
        std::string error;
        ASSERT_TRUE(DecodeMiniGameRecord(bytes, record, error)) << error;
        // Checked before the score is used as an index into entries.
        ASSERT_TRUE(record.score == 0 || record.score == 1) << record.score;
        EXPECT_EQ(record.media_path, entries[record.score].scene_path);
      });
}

}  // namespace
