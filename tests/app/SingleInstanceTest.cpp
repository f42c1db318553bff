// One running copy: the lock's name from the title, a second start told to
// give way while it asks the first to come to the front, and a FIFO that
// takes nothing but its byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/SingleInstance.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// One character outside the kept set becomes one underscore, so nothing can act as a path
// separator or a parent step. "../../etc/passwd" starts with six such characters, hence the six
// underscores before "etc". An empty title would leave no file name at all and gets "game"
// instead, and the length stops at 64.
TEST(SingleInstanceName, KeepsPlainFileNameCharactersOnly) {
  const struct {
    std::u16string title;
    std::string name;
  } cases[] = {
      {u"Adventure", "Adventure"},
      {u"My Game-2_x", "My_Game-2_x"},
      {u"../../etc/passwd", "______etc_passwd"},
      {u"/", "_"},
      {u"Игра", "____"},
      {u"", "game"},
      {std::u16string(100, u'a'), std::string(64, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(SingleInstanceName(c.title), c.name);
}

TEST(SingleInstancePaths, RuntimeFolderElseTemporaryFolderWithTheUserId) {
  TempDir runtime;
  std::filesystem::path lock, fifo;
  {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    SingleInstancePaths(u"A b", &lock, &fifo);
    EXPECT_EQ(lock, runtime.Path() / "A_b.lock");
    EXPECT_EQ(fifo, runtime.Path() / "A_b.fifo");
  }
  // With no runtime folder the user id joins the name, so that two users' copies of one title do
  // not meet on the same file. The checks here cover the file names but not the folder.
  ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
  SingleInstancePaths(u"A b", &lock, &fifo);
  EXPECT_EQ(lock.filename(), "A_b-" + std::to_string(getuid()) + ".lock");
  EXPECT_EQ(fifo.filename(), "A_b-" + std::to_string(getuid()) + ".fifo");
}

TEST(SingleInstance, ASecondStartGivesWayAndAsksTheFirstToTheFrontOnce) {
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
  CSingleInstance first;
  ASSERT_EQ(first.Acquire(u"Game"), CSingleInstance::EResult::First);
  EXPECT_FALSE(first.TakeRaiseRequest());
  {
    // The second copy is destroyed before the request is read, so the request has to outlive its
    // sender.
    CSingleInstance second;
    EXPECT_EQ(second.Acquire(u"Game"), CSingleInstance::EResult::Running);
  }
  EXPECT_TRUE(first.TakeRaiseRequest());
  // Reading a request uses it up: one second start raises the window once.
  EXPECT_FALSE(first.TakeRaiseRequest());
  // Another title is another game.
  CSingleInstance other;
  EXPECT_EQ(other.Acquire(u"Other"), CSingleInstance::EResult::First);
}

TEST(SingleInstance, TheLockGoesWithItsHolder) {
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
  {
    CSingleInstance first;
    ASSERT_EQ(first.Acquire(u"Game"), CSingleInstance::EResult::First);
  }
  // The first holder's scope has ended, so its destructor alone must have given up the lock.
  CSingleInstance next;
  EXPECT_EQ(next.Acquire(u"Game"), CSingleInstance::EResult::First);
}

TEST(SingleInstance, TheFifoTakesOnlyItsByteAndAPlantedFileIsReplaced) {
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
  // A plain file where the FIFO goes.
  runtime.Write("Game.fifo", "not a fifo");
  CSingleInstance first;
  ASSERT_EQ(first.Acquire(u"Game"), CSingleInstance::EResult::First);
  struct stat info {};
  // lstat reports on the entry itself; stat would also accept a link that leads to a FIFO.
  ASSERT_EQ(lstat((runtime.Path() / "Game.fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  // A non-blocking open for writing fails when nobody has the FIFO open for reading, so a valid
  // descriptor also shows that the first copy keeps its read end open.
  const int fd = open((runtime.Path() / "Game.fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write(fd, "xyz\n", 4), 4);
  EXPECT_FALSE(first.TakeRaiseRequest());
  // The request byte is found between bytes that mean nothing, while the four bytes before it
  // raised no request.
  EXPECT_EQ(write(fd, "zRz", 3), 3);
  EXPECT_TRUE(first.TakeRaiseRequest());
  close(fd);
}

TEST(SingleInstance, ALinkInPlaceOfTheLockIsNotFollowed) {
  TempDir runtime, elsewhere;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
  const std::filesystem::path target = elsewhere.Write("victim", "keep");
  std::filesystem::create_symlink(target, runtime.Path() / "Game.lock");
  CSingleInstance copy;
  testing::internal::CaptureStderr();
  EXPECT_EQ(copy.Acquire(u"Game"), CSingleInstance::EResult::NoLock);
  // The refusal is told on stderr with the name of the lock file.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Game.lock"), std::string::npos);
  std::ifstream victim(target);
  std::string text;
  std::getline(victim, text);
  // Opening through the link with truncation would have emptied the target, so its text must still
  // be there.
  EXPECT_EQ(text, "keep");
}

}  // namespace
