/*
 * Reads entries back from small archives made by WriteZip. ReadEntry walks an archive with
 * GoToFirst and GoToNext and compares names as PackEntryKey forms, so case and slash direction do
 * not matter. The fixture's archive has one plain entry, one encrypted entry and two that claim
 * false sizes; reading any of the last three must give null.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files/ZipReader.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

// Finds the entry whose key matches and reads it; null when absent.
void* ReadEntry(const std::string& archive, const std::string& name, uint32_t* size) {
  // The reader closes on return, but the buffer lives on and the caller frees it.
  ZipReader zip(archive);
  std::string entry;
  for (bool more = zip.GoToFirst(); more; more = zip.GoToNext())
    if (zip.CurrentName(entry) && PackEntryKey(entry) == PackEntryKey(name))
      return zip.ReadCurrent(nullptr, size);
  return nullptr;
}

TEST(PackEntryKey, UpperCasesAndUsesBackslashes) {
  EXPECT_EQ(PackEntryKey("data/Sprites/a.png"), "DATA\\SPRITES\\A.PNG");
  EXPECT_EQ(PackEntryKey("DATA\\SPRITES\\A.PNG"), "DATA\\SPRITES\\A.PNG");
}

class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last field is the claimed size, with -1 keeping the true one.
    ASSERT_TRUE(WriteZip(m_Archive, {{"data/text.txt", "hello zip", "", -1},
                                     {"secret.txt", "hidden", "pass", -1},
                                     {"short.bin", "12345", "", 10},
                                     {"huge.bin", "12345", "", 1024ll * 1024 * 1024}}));
  }

  // Must stay declared before m_Archive, whose initializer uses it.
  TempDir m_Dir;
  std::string m_Archive = (m_Dir.Path() / "pack.zip").string();
};

TEST_F(ZipReaderTest, ReadsAnEntryWholeWithATrailingZero) {
  uint32_t size = 0;
  char* data = static_cast<char*>(ReadEntry(m_Archive, "DATA\\TEXT.TXT", &size));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 9u);
  EXPECT_STREQ(data, "hello zip");
  std::free(data);
}

TEST_F(ZipReaderTest, EncryptedEntryDoesNotReadWithoutItsPassword) {
  uint32_t size = 0;
  EXPECT_EQ(ReadEntry(m_Archive, "secret.txt", &size), nullptr);
}

TEST_F(ZipReaderTest, DamagedSizesAreRefused) {
  // Refused reads must leave this 77 as it is.
  uint32_t size = 77;
  // Header claims more than the entry holds: a short read is a failure.
  EXPECT_EQ(ReadEntry(m_Archive, "short.bin", &size), nullptr);
  // Header claims an absurd size: refused before allocating.
  EXPECT_EQ(ReadEntry(m_Archive, "huge.bin", &size), nullptr);
  EXPECT_EQ(size, 77u);
}

TEST_F(ZipReaderTest, NotAZipDoesNotOpen) {
  EXPECT_FALSE(ZipReader(m_Dir.Write("plain.dat", "not a zip").string()).IsOpen());
  EXPECT_FALSE(ZipReader((m_Dir.Path() / "missing.zip").string()).IsOpen());
}

}  // namespace
