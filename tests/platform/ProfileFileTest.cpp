/*
 * Checks looking up and storing string values by section and key in an ini-style text file, with a
 * temporary folder set up anew for each test. Lookups run on text placed in the file directly;
 * writes are checked against the file's exact text and then through the lookup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/files/ProfileFile.h"
#include "support/TempDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProfileFileTest : public ::testing::Test {
 protected:
  TempDir m_Dir;
  std::string m_File = (m_Dir.Path() / "game.ini").string();
};

TEST_F(ProfileFileTest, LooksUpSectionsAndKeysIgnoringCase) {
  m_Dir.Write("game.ini",
              "; comment=1\r\n[Video]\r\n  Width = 1024 \r\nTitle=\"My Game\"\r\n"
              "Empty=\r\n\r\n[Sound]\r\nWidth=5\r\n");
  EXPECT_EQ(ReadProfileString(m_File, "video", "WIDTH"), "1024");
  EXPECT_EQ(ReadProfileString(m_File, "VIDEO", "title"), "My Game");
  // A key with nothing after its equals sign gives an empty string, which is not the same as the
  // missing value that an absent key, section or file gives below.
  EXPECT_EQ(ReadProfileString(m_File, "Video", "Empty"), "");
  EXPECT_EQ(ReadProfileString(m_File, "Sound", "Width"), "5");
  EXPECT_FALSE(ReadProfileString(m_File, "Video", "Height"));
  EXPECT_FALSE(ReadProfileString(m_File, "Missing", "Width"));
  EXPECT_FALSE(ReadProfileString(m_File, "", "comment"));
  EXPECT_FALSE(ReadProfileString((m_Dir.Path() / "none.ini").string(), "Video", "Width"));
}

TEST_F(ProfileFileTest, WritesReplaceAddAndRemoveKeys) {
  ASSERT_TRUE(WriteProfileString(m_File, "Video", "Width", "800"));
  ASSERT_TRUE(WriteProfileString(m_File, "Sound", "Volume", "50"));
  ASSERT_TRUE(WriteProfileString(m_File, "video", "HEIGHT", "600"));
  // The section and key match in another letter case, so the value is replaced in place. The key
  // takes the latest spelling, width, while the section header keeps the first, Video.
  ASSERT_TRUE(WriteProfileString(m_File, "VIDEO", "width", "1024"));
  EXPECT_EQ(ReadAll(m_File), "[Video]\nwidth=1024\nHEIGHT=600\n\n[Sound]\nVolume=50\n");

  ASSERT_TRUE(WriteProfileString(m_File, "Video", "Width", nullptr));
  EXPECT_FALSE(ReadProfileString(m_File, "Video", "Width"));
  EXPECT_EQ(ReadProfileString(m_File, "Video", "Height"), "600");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ProfileFileTest, UnwritableFileReportsFailure) {
  EXPECT_FALSE(WriteProfileString((m_Dir.Path() / "no/such/folder.ini").string(), "A", "B", "C"));
}

}  // namespace
