/*
 * Loads the file module from its shared library and reads through it by name, first with no module
 * present, then from plain files, from a zip pack and from several threads. The loaded module sits
 * in the global g_VfsModule, which the free functions VfsReadFile and VfsFreeFile go through. The
 * fixture writes its files first, a test then adds a pack if it needs one and calls Load, and
 * TearDown unloads. Names are matched without regard to case or to the kind of slash.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/modules/VfsModule.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

// Gives the text of a file, or a marker when there is none, so that a missing file differs from an
// empty one. It also checks the zero byte after the counted data and gives the buffer back.
std::string Read(const char* name) {
  uint32_t size = 0;
  char* data = static_cast<char*>(VfsReadFile(name, &size));
  if (!data) return "<null>";
  std::string text(data, size);
  EXPECT_EQ(data[size], '\0');
  VfsFreeFile(data);
  return text;
}

TEST(VfsModuleMissing, ReadsNothingWithoutAModule) {
  ASSERT_EQ(g_VfsModule, nullptr);
  uint32_t size = 5;
  EXPECT_EQ(VfsReadFile("Data/a.txt", &size), nullptr);
  // Without a module the caller's size keeps its old value, so the result pointer has to be tested
  // before the size is used.
  EXPECT_EQ(size, 5u);
  VfsFreeFile(nullptr);
}

TEST(VfsModuleMissing, BadModulePathOrRootLeavesNoModule) {
  TempDir dir;
  EXPECT_FALSE(LoadVfsModule((dir.Path() / "libnone.so").c_str(), dir.Path().c_str()));
  EXPECT_EQ(g_VfsModule, nullptr);
  EXPECT_FALSE(LoadVfsModule(nullptr, dir.Path().c_str()));
  // A library without the entry.
  EXPECT_FALSE(LoadVfsModule("libz.so.1", dir.Path().c_str()));
  EXPECT_EQ(g_VfsModule, nullptr);
  // The module itself is good here and the root folder is missing, which must also leave the
  // global pointer null.
  EXPECT_FALSE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, (dir.Path() / "none").c_str()));
  EXPECT_EQ(g_VfsModule, nullptr);
}

class VfsModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir.Write("Data/Text.txt", "plain text");
    m_Dir.Write("Data/Both.txt", "disk copy");
  }
  void TearDown() override { UnloadVfsModule(); }

  void Load() {
    ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, m_Dir.Path().c_str()));
    ASSERT_NE(g_VfsModule, nullptr);
  }
  // Names mix case and slashes on purpose. One file also exists on disk with other text, and the
  // last entry pairs five bytes of data with the number 10, for which the reader must give
  // nothing.
  void WritePack() {
    ASSERT_TRUE(
        WriteZip(m_Dir.Path() / "packs/PACK.DAT", {{"data/sprites/a.png", "sprite bytes", "", -1},
                                                   {"Data\\Both.txt", "pack copy", "", -1},
                                                   {"data/short.bin", "12345", "", 10}}));
  }

  TempDir m_Dir;
};

TEST_F(VfsModuleTest, ServesPlainFilesWithoutAPack) {
  Load();
  EXPECT_FALSE(g_VfsModule->HasPack());
  EXPECT_EQ(Read("data\\TEXT.txt"), "plain text");
  EXPECT_EQ(Read("Data/none.txt"), "<null>");
  // The target exists, but a name with a parent step is refused, as is the absolute path of the
  // same file.
  EXPECT_EQ(Read("Data/../Data/Text.txt"), "<null>");
  EXPECT_EQ(Read((m_Dir.Path() / "Data/Text.txt").c_str()), "<null>");
  EXPECT_EQ(Read("Data"), "<null>");
  EXPECT_EQ(VfsReadFile(nullptr, nullptr), nullptr);
}

TEST_F(VfsModuleTest, NullSizeStillGivesAZeroTerminatedText) {
  Load();
  char* text = static_cast<char*>(VfsReadFile("Data/Text.txt"));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "plain text");
  // Operation 2 takes the address of the caller's pointer and clears it.
  void* buffer = text;
  g_VfsModule->FreeFile(&buffer);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(VfsModuleTest, ServesThePackFirstThenPlainFiles) {
  WritePack();
  Load();
  EXPECT_TRUE(g_VfsModule->HasPack());
  EXPECT_EQ(Read("DATA/Sprites/A.PNG"), "sprite bytes");
  EXPECT_EQ(Read("data/both.txt"), "pack copy");
  EXPECT_EQ(Read("Data/Text.txt"), "plain text");
  EXPECT_EQ(Read("data/short.bin"), "<null>");

  g_VfsModule->SetMode(VFS_MODE_PLAIN_FILES);
  EXPECT_FALSE(g_VfsModule->HasPack());
  // The same name now gives the disk copy, and a file found solely in the pack is gone until the
  // pack mode returns.
  EXPECT_EQ(Read("data/both.txt"), "disk copy");
  EXPECT_EQ(Read("DATA/Sprites/A.PNG"), "<null>");

  g_VfsModule->SetMode(VFS_MODE_PACK);
  EXPECT_EQ(Read("data/both.txt"), "pack copy");
}

TEST_F(VfsModuleTest, ReleaseStopsServing) {
  Load();
  g_VfsModule->Release(1);
  EXPECT_EQ(Read("Data/Text.txt"), "<null>");
}

TEST_F(VfsModuleTest, ReadsFromSeveralThreadsAtOnce) {
  std::string big(200000, '\0');
  // The pattern repeats after 23 letters, which divides no power-of-two block size, so a block
  // read from the wrong offset would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "Packs/pack.dat",
                       {{"Data/Big.bin", big, "", -1}, {"Data/Small.txt", "small", "", -1}}));
  m_Dir.Write("Data/Loose.txt", "loose");
  Load();

  // A slot per thread needs no lock, and the counts are read after the threads have been joined.
  std::vector<int> good(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i) {
        bool ok = Read("data\\big.bin") == big && Read("DATA/SMALL.TXT") == "small" &&
                  Read("data/loose.txt") == "loose";
        if (ok) ++good[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : good) EXPECT_EQ(count, 30);
}

}  // namespace
