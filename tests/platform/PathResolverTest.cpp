/*
 * Checks how names written with any case and either slash are turned into real paths below one
 * root folder. Each test gets a fresh temporary tree and a resolver over it, and a log hook
 * collects messages in a shared list. Names that are merely missing must give nothing and stay
 * silent, while names that leave the root must be refused and logged, for reading and for writing
 * alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/files/PathResolver.h"
#include "support/TempDir.h"

namespace {

// The hook is a plain function pointer and cannot carry state, so the messages go to a global that
// SetUp empties.
std::vector<std::string> g_Logged;
void CaptureLog(const char* text) { g_Logged.emplace_back(text); }

class PathResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Logged.clear();
    SetPathLogHook(&CaptureLog);
    m_Dir.Write("Data/Sprites/A.png", "sprite");
    m_Dir.Write("Data/Same.txt", "upper");
    // Data and data are two folders here, which takes a file system that tells case apart.
    m_Dir.Write("data/Same.txt", "lower");
  }
  void TearDown() override { SetPathLogHook(nullptr); }

  TempDir m_Dir;
  // Built from m_Dir, so it has to be declared after it.
  PathResolver m_Resolver{m_Dir.Path()};
};

TEST_F(PathResolverTest, AnyCaseAndEitherSeparatorFindTheFile) {
  const char* names[] = {"Data/Sprites/A.png", "data/sprites/a.PNG", "DATA\\SPRITES\\A.PNG",
                         "Data/Sprites\\a.png", "./Data//Sprites/a.png"};
  for (const char* name : names) {
    auto path = m_Resolver.Resolve(name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(*path, m_Dir.Path() / "Data/Sprites/A.png") << name;
  }
  EXPECT_TRUE(g_Logged.empty());
}

TEST_F(PathResolverTest, ExactSpellingWinsOverOtherCase) {
  EXPECT_EQ(*m_Resolver.Resolve("data/Same.txt"), m_Dir.Path() / "data/Same.txt");
  EXPECT_EQ(*m_Resolver.Resolve("Data\\same.TXT"), m_Dir.Path() / "Data/Same.txt");
  // No exact folder: the choice is stable (byte order).
  EXPECT_EQ(*m_Resolver.Resolve("DATA/Same.txt"), m_Dir.Path() / "Data/Same.txt");
}

TEST_F(PathResolverTest, MissingNamesGiveNothingQuietly) {
  EXPECT_FALSE(m_Resolver.Resolve("Data/Sprites/B.png"));
  // A.png is a file, so nothing can lie below it.
  EXPECT_FALSE(m_Resolver.Resolve("Data/Sprites/A.png/more"));
  EXPECT_FALSE(m_Resolver.Resolve(""));
  EXPECT_TRUE(g_Logged.empty());
}

TEST_F(PathResolverTest, NamesLeavingTheRootAreRefusedAndLogged) {
  // The last name would end up inside the root again, yet its ".." is refused all the same.
  const char* names[] = {
      "../outside.txt",     "Data/../../outside.txt",  "Data/..", "/etc/passwd", "\\Data\\Same.txt",
      "C:\\Data\\Same.txt", "Data\\..\\Data\\Same.txt"};
  for (const char* name : names) {
    g_Logged.clear();
    EXPECT_FALSE(m_Resolver.Resolve(name)) << name;
    EXPECT_FALSE(m_Resolver.ResolveForWriting(name)) << name;
    // One message from each of the two calls.
    EXPECT_EQ(g_Logged.size(), 2u) << name;
  }
}

TEST_F(PathResolverTest, WritingNamesMatchTheExistingPartOnly) {
  // Existing folders take their spelling from the disk; New/b.txt does not exist and keeps its
  // own.
  EXPECT_EQ(*m_Resolver.ResolveForWriting("DATA/SPRITES/New/b.txt"),
            m_Dir.Path() / "Data/Sprites/New/b.txt");
  EXPECT_EQ(*m_Resolver.ResolveForWriting("data\\sprites\\a.png"),
            m_Dir.Path() / "Data/Sprites/A.png");
}

TEST_F(PathResolverTest, ResolvesFromSeveralThreads) {
  std::vector<std::thread> threads;
  std::vector<int> found(4, 0);
  for (int t = 0; t < 4; ++t) {
    // Each thread counts in its own element, and the counts are read after the joins, so no lock
    // is needed.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i)
        if (m_Resolver.Resolve("data\\sprites\\a.png") == m_Dir.Path() / "Data/Sprites/A.png")
          ++found[t];
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : found) EXPECT_EQ(count, 200);
}

}  // namespace
