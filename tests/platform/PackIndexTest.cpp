/*
 * Checks how names are looked up in a zip archive and what comes back for entries that cannot be
 * read. The fixture writes a small archive into a temporary directory, and the tests open it
 * through PackIndex and compare texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files/PackIndex.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

// Turns a null result into the text "<null>", so one table can hold successes and failures. The
// caller owns the returned buffer and releases it with std::free.
std::string Read(PackIndex& pack, const char* name) {
  uint32_t size = 0;
  void* data = pack.Read(name, &size);
  if (!data) return "<null>";
  std::string text(static_cast<const char*>(data), size);
  std::free(data);
  return text;
}

class PackIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteZip(m_Archive, {{"Data/a.txt", "first", "", -1},
                                     {"DATA\\A.TXT", "second of the name", "", -1},
                                     {"secret.txt", "hidden", "pass", -1},
                                     {"short.bin", "12345", "", 10}}));
  }

  TempDir m_Dir;
  // Must be declared after m_Dir: members are initialised in order of declaration, and this path
  // is built from the directory's.
  std::filesystem::path m_Archive = m_Dir.Path() / "pack.zip";
};

TEST_F(PackIndexTest, ReadsEntriesByTheirCompareKey) {
  PackIndex pack(m_Archive);
  ASSERT_TRUE(pack.IsOpen());
  // Four entries were written, but the first two differ only in case and slashes and share one
  // key.
  EXPECT_EQ(pack.Size(), 3u);
  const struct {
    const char* name;
    bool contained;
    const char* text;
  } cases[] = {{"data/A.txt", true, "first"},  // the first entry of a name wins
               {"DATA\\a.TXT", true, "first"},
               {"secret.txt", true, "<null>"},  // no password given
               {"short.bin", true, "<null>"},   // damaged entry
               {"none.txt", false, "<null>"}};
  for (const auto& c : cases) {
    // Contains answers from the index alone, so an entry whose data cannot be read still counts as
    // contained.
    EXPECT_EQ(pack.Contains(c.name), c.contained) << c.name;
    EXPECT_EQ(Read(pack, c.name), c.text) << c.name;
  }
}

TEST_F(PackIndexTest, OnlyZipsOpen) {
  EXPECT_FALSE(PackIndex(m_Dir.Write("plain.dat", "not a zip")).IsOpen());
  EXPECT_FALSE(PackIndex(m_Dir.Path() / "missing.zip").IsOpen());
}

}  // namespace
