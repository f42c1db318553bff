/*
 * Checks that DataRoot tracks the process's working folder until SetDataRoot fixes it, and that an
 * empty path undoes the fixing. Both the working folder and the data root belong to the whole
 * process, so the fixture moves into a temporary folder and restores both afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/DataRoot.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the case in a working folder of its own and puts everything back.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::current_path(m_Working.Path()); }
  void TearDown() override {
    SetDataRoot({});
    // Leaves the temporary folder before m_Working is destroyed, since some systems refuse to
    // remove a folder that is a process's current one.
    fs::current_path(m_OldWorking);
  }

  // Initialised when the fixture is constructed, which is before SetUp changes the folder.
  fs::path m_OldWorking = fs::current_path();
  TempDir m_Working;
};

TEST_F(DataRootTest, FollowsTheWorkingFolderUntilSet) {
  EXPECT_EQ(DataRoot(), fs::current_path());
  TempDir other;
  fs::current_path(other.Path());
  EXPECT_EQ(DataRoot(), fs::current_path());
  EXPECT_EQ(ProgramDataFiles().Root(), fs::current_path());
}

TEST_F(DataRootTest, ASetFolderStaysPutWhenTheWorkingFolderMoves) {
  m_Working.Write("game/Data/a.txt", "a");
  // Built before the folder moves, so it holds the absolute place that the relative "game" meant
  // at the time of the SetDataRoot call.
  const fs::path game = fs::current_path() / "game";
  SetDataRoot("game");
  TempDir other;
  fs::current_path(other.Path());
  EXPECT_EQ(DataRoot(), game);
  uint32_t size = 0;
  // The file was written as Data/a.txt, so this also needs a lookup that ignores case.
  char* data = static_cast<char*>(ProgramDataFiles().Read("DATA/A.TXT", &size));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data, size), "a");
  // The caller owns the buffer that Read returns and releases it with free.
  std::free(data);
  // Empty gives the default back.
  SetDataRoot({});
  EXPECT_EQ(DataRoot(), fs::current_path());
}

}  // namespace
