// A .prf survives a failing write at any step and a process killed at any
// moment while rewriting it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "support/KillWhileWriting.h"

namespace fs = std::filesystem;

namespace {

using ProfileCrashTest = PlayerFolderTest;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

SafeWriteStep g_FailingStep = SafeWriteStep::Create;
bool FailAtStep(SafeWriteStep step) { return step == g_FailingStep; }

TEST_F(ProfileCrashTest, AFailedRewriteKeepsTheOldFileReadable) {
  TProfile profile;
  ASSERT_TRUE(profile.Create(u"Kim", "Novice"));
  profile.options.music_volume = 10;
  ASSERT_TRUE(profile.WritePrf());
  const fs::path file = Profiles() / "Kim/Kim.prf";
  const std::string old = ReadFileText(file);

  SetSafeWriteFaultHook(&FailAtStep);
  for (SafeWriteStep step :
       {SafeWriteStep::Create, SafeWriteStep::Write, SafeWriteStep::Sync, SafeWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    g_FailingStep = step;
    m_Log.lines.clear();
    profile.options.music_volume = 20;
    profile.rank_name = std::string(3000, 'x');
    EXPECT_FALSE(profile.WritePrf());
    EXPECT_TRUE(Logged("Can't write"));
    EXPECT_EQ(ReadFileText(file), old);
    EXPECT_EQ(Names(file.parent_path()), std::set<std::string>{"Kim.prf"});
  }
  SetSafeWriteFaultHook(nullptr);
  TProfile read;
  ASSERT_TRUE(read.ReadPrf(file));
  EXPECT_EQ(read.options.music_volume, 10);
  EXPECT_EQ(read.rank_name, "Novice");
}

// Version k of the profile: its rank name and volume tell it apart, and the
// file sizes differ, so a torn file cannot pass for a version.
TProfile Version(int k) {
  TProfile profile;
  profile.name = u"Kim";
  profile.rank_name = std::string(1 + 700 * k, static_cast<char>('a' + k));
  profile.options.music_volume = k;
  profile.options.sound_volume = 100 - k;
  return profile;
}

TEST_F(ProfileCrashTest, KilledRewritesAlwaysLeaveAVersionThatWasWritten) {
  constexpr int kVersions = 3;
  ASSERT_TRUE(Version(0).WritePrf());
  const fs::path file = Profiles() / "Kim/Kim.prf";
  KillWhileWriting(
      50, 20240611, 3000,
      [](uint64_t i) { static_cast<void>(Version(static_cast<int>(i % kVersions)).WritePrf()); },
      [&] {
        TProfile read;
        ASSERT_TRUE(read.ReadPrf(file));
        const int k = read.options.music_volume;
        ASSERT_TRUE(k >= 0 && k < kVersions) << k;
        const TProfile expected = Version(k);
        EXPECT_EQ(read.rank_name, expected.rank_name);
        EXPECT_EQ(read.options.sound_volume, expected.options.sound_volume);
      });
  // What a kill left behind is only temporary files, which start-up removes.
  RemoveStaleTemporaryFiles(file.parent_path());
  EXPECT_EQ(Names(file.parent_path()), std::set<std::string>{"Kim.prf"});
}

}  // namespace
