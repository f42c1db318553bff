/*
 * Writes small files into a temporary directory and checks what ReadWholeFile gives back for them,
 * for a folder and for a missing path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files/WholeFile.h"
#include "support/TempDir.h"

namespace {

TEST(WholeFile, ReadsEveryByteWithAZeroAfterThem) {
  TempDir dir;
  // The explicit length 3 keeps the embedded zero, where a plain literal would end at "a".
  const std::string contents[] = {"", "text", std::string("a\0b", 3)};
  for (const std::string& text : contents) {
    const auto path = dir.Write("file.bin", text);
    uint32_t size = 99;
    char* data = static_cast<char*>(ReadWholeFile(path, &size));
    ASSERT_NE(data, nullptr) << text.size() << " bytes";
    EXPECT_EQ(std::string(data, size), text);
    EXPECT_EQ(data[size], '\0');
    std::free(data);
  }
  // The size pointer may be null.
  void* data = ReadWholeFile(dir.Path() / "file.bin", nullptr);
  EXPECT_NE(data, nullptr);
  std::free(data);
}

TEST(WholeFile, NothingForAFolderOrAMissingFile) {
  TempDir dir;
  dir.Write("Folder/inside.txt", "x");
  // A failed read must leave this 7 untouched.
  uint32_t size = 7;
  EXPECT_EQ(ReadWholeFile(dir.Path() / "Folder", &size), nullptr);
  EXPECT_EQ(ReadWholeFile(dir.Path() / "missing.txt", &size), nullptr);
  EXPECT_EQ(size, 7u);
}

}  // namespace
