// A process killed at any moment while it rewrites a .save, with the full
// progress or with the short mini-game record, leaves one of the files it
// wrote, never a mix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "GoldenSave.h"
#include "PlayerFolderFixture.h"
#include "app/MiniGameRecord.h"
#include "app/Profile.h"
#include "app/ProfileManager.h"
#include "world/MiniGameEntry.h"

namespace fs = std::filesystem;

namespace {

class SaveCrash : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    ASSERT_TRUE(g_ProfileManager.AddProfile(u"Kim", "Novice"));
  }

  // A child writes version 0, 1, 0, ... until it is killed at a seeded
  // moment after its first write; check then reads what is left.
  void KillWhileWriting(const std::function<void(int version)>& write,
                        const std::function<void()>& check) {
    std::mt19937 random(20250525);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE(round);
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(ready[0]);
        for (uint64_t i = 0;; ++i) {
          write(static_cast<int>(i % 2));
          if (i == 0) {
            static_cast<void>(::write(ready[1], "r", 1));
            close(ready[1]);
          }
        }
      }
      close(ready[1]);
      pollfd wait{ready[0], POLLIN, 0};
      poll(&wait, 1, 5000);  // the child has written once, or is gone
      close(ready[0]);
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
      kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      check();
    }
  }
};

// Two progresses of different sizes, told apart by their money.
TProgress Version(int k) {
  TProgress progress = GoldenProgress();
  progress.money = k;
  progress.notepad_text = std::string(3000 * (k + 1), static_cast<char>('a' + k));
  progress.sub_location_progress[3].scene_text = std::string(5000 * (2 - k), 'x');
  return progress;
}

TEST_F(SaveCrash, KilledSavesAlwaysLeaveOneProgress) {
  KillWhileWriting(
      [](int version) {
        TProfile* kim = g_ProfileManager.FindProfileNoCase(u"Kim");
        kim->progress = Version(version);
        static_cast<void>(kim->SaveOrLoad(false));
      },
      [] {
        TProfile read;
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
      [&](int version) {
        TProfile* kim = g_ProfileManager.FindProfileNoCase(u"Kim");
        kim->score = version;
        static_cast<void>(kim->SaveMiniGameState(&entries[version]));
      },
      [&] {
        std::vector<uint8_t> bytes;
        const std::string text = ReadFileText(Profiles() / "Kim/Kim.save");
        bytes.assign(text.begin(), text.end());
        TMiniGameRecord record;
        std::string error;
        ASSERT_TRUE(DecodeMiniGameRecord(bytes, record, error)) << error;
        ASSERT_TRUE(record.score == 0 || record.score == 1) << record.score;
        EXPECT_EQ(record.media_path, entries[record.score].scene_path);
      });
}

}  // namespace
