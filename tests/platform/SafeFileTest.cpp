// The crash-safe writer and the bounded reader of small files: a failure at
// any step leaves the old file whole and no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/SafeFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The result is a view of the caller's text and owns nothing, so the text has to outlive the call
// it is passed to.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string ReadText(const fs::path& path) {
  std::vector<uint8_t> bytes;
  // A failed read gives a marker that none of the tests write, so it cannot pass for an empty
  // file.
  if (ReadSmallFile(path, 1 << 20, bytes) != SmallFileStatus::Read) return "<unread>";
  return {bytes.begin(), bytes.end()};
}

// A sorted set makes comparisons independent of the order in which the folder is listed.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The step the hook makes fail.
std::optional<SafeWriteStep> g_FailingStep;
// An empty optional equals no step, so the installed hook lets a write through until a test picks
// one.
bool FailAt(SafeWriteStep step) { return g_FailingStep == step; }

class SafeFile : public testing::Test {
 protected:
  // The hook and the chosen step are global. Clearing them here covers a test that an ASSERT ended
  // early, so later tests do not inherit its failures.
  void TearDown() override {
    SetSafeWriteFaultHook(nullptr);
    g_FailingStep.reset();
  }
  TempDir m_Dir;
  // Built from m_Dir, which must therefore stay declared before it.
  fs::path m_File = m_Dir.Path() / "Bob.prf";
};

TEST_F(SafeFile, WritesAndReplacesLeavingOnlyTheFile) {
  std::string reason;
  ASSERT_TRUE(WriteFileSafely(m_File, Bytes("first version"), &reason)) << reason;
  ::chmod(m_File.c_str(), 0640);
  // A new file renamed over the old one would bring its own permissions, so the writer has to
  // carry over the 0640 set above.
  ASSERT_TRUE(WriteFileSafely(m_File, Bytes("second"), &reason)) << reason;
  EXPECT_EQ(ReadText(m_File), "second");
  EXPECT_EQ(Names(m_Dir.Path()), std::set<std::string>{"Bob.prf"});
  EXPECT_EQ(fs::status(m_File).permissions(), fs::perms(0640));
  ASSERT_TRUE(WriteFileSafely(m_File, Bytes(""), &reason)) << reason;
  EXPECT_EQ(ReadText(m_File), "");
}

TEST_F(SafeFile, AFailureAtAnyStepKeepsTheOldFileAndNoTemporary) {
  const std::string old(3000, 'o');  // long enough for a half-written temporary
  const std::string fresh(5000, 'n');
  struct Case {
    SafeWriteStep step;
    const char* reason;
  };
  const Case cases[] = {{SafeWriteStep::Create, "create: "},
                        {SafeWriteStep::Write, "write: "},
                        {SafeWriteStep::Sync, "sync: "},
                        {SafeWriteStep::Rename, "rename: "}};
  ASSERT_TRUE(WriteFileSafely(m_File, Bytes(old)));
  SetSafeWriteFaultHook(&FailAt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The steps before the chosen one really run. A failure at the rename therefore comes with a
    // finished temporary, which the writer must remove itself.
    g_FailingStep = c.step;
    std::string reason;
    EXPECT_FALSE(WriteFileSafely(m_File, Bytes(fresh), &reason));
    EXPECT_TRUE(reason.starts_with(c.reason)) << reason;
    EXPECT_EQ(ReadText(m_File), old);
    EXPECT_EQ(Names(m_Dir.Path()), std::set<std::string>{"Bob.prf"});

    // Without an old file none appears.
    EXPECT_FALSE(WriteFileSafely(m_Dir.Path() / "new.prf", Bytes(fresh)));
    EXPECT_EQ(Names(m_Dir.Path()), std::set<std::string>{"Bob.prf"});
  }
}

TEST_F(SafeFile, RefusedTargetsLeaveNothingBehind) {
  fs::create_directory(m_Dir.Path() / "folder");
  std::string reason;
  // These failures are real, without the hook. A file cannot be renamed over a folder, so that
  // write fails late, while a missing parent folder already stops the temporary from being
  // created.
  EXPECT_FALSE(WriteFileSafely(m_Dir.Path() / "folder", Bytes("x"), &reason));
  EXPECT_TRUE(reason.starts_with("rename: ")) << reason;
  EXPECT_FALSE(WriteFileSafely(m_Dir.Path() / "missing" / "a.prf", Bytes("x"), &reason));
  EXPECT_TRUE(reason.starts_with("create: ")) << reason;
  EXPECT_EQ(Names(m_Dir.Path()), std::set<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(m_Dir.Path() / "folder"));
}

TEST_F(SafeFile, StaleTemporariesAreRemovedAndNothingElse) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".safewrite-aZ09xy", true},  {".safewrite-abc", false},   {".safewrite-abcdefg", false},
      {".safewrite-ab.prf", false}, {"safewrite-abcdef", false}, {"Bob.prf", false},
  };
  for (const Case& c : cases) {
    // The accepted name has six letters or digits after the prefix. Three or seven characters are
    // refused, and so are six with a dot among them.
    EXPECT_EQ(IsSafeWriteTemporaryName(c.name), c.temporary) << c.name;
    m_Dir.Write(c.name, "x");
  }
  // A real temporary name never contains ".prf", which the profile walk
  // collects.
  SetSafeWriteFaultHook([](SafeWriteStep step) { return step == SafeWriteStep::Rename; });
  EXPECT_FALSE(WriteFileSafely(m_File, Bytes("x")));

  m_Dir.Write("elsewhere/keep", "x");
  // The link and the folder made next both carry names of the temporary form, yet they must stay.
  // The file behind the link shows that the cleanup does not reach through it.
  fs::create_directory_symlink(m_Dir.Path() / "elsewhere", m_Dir.Path() / ".safewrite-link00");
  fs::create_directory(m_Dir.Path() / ".safewrite-fold00");
  RemoveStaleTemporaryFiles(m_Dir.Path());
  std::set<std::string> expected{
      ".safewrite-abc", ".safewrite-abcdefg", ".safewrite-ab.prf", "safewrite-abcdef",
      "Bob.prf",        "elsewhere",          ".safewrite-link00", ".safewrite-fold00"};
  EXPECT_EQ(Names(m_Dir.Path()), expected);
  EXPECT_TRUE(fs::exists(m_Dir.Path() / "elsewhere" / "keep"));
}

TEST_F(SafeFile, SmallFileReadsAreBounded) {
  m_Dir.Write("five", "12345");
  fs::create_directory(m_Dir.Path() / "folder");
  // The stale byte shows that a read replaces the vector instead of adding to it: five bytes must
  // come out, not six.
  std::vector<uint8_t> bytes{1};
  EXPECT_EQ(ReadSmallFile(m_Dir.Path() / "five", 5, bytes), SmallFileStatus::Read);
  EXPECT_EQ(bytes.size(), 5u);
  // The limit is inclusive: five bytes pass a limit of 5. At 4 the read is refused whole, with the
  // vector emptied and no first part handed over.
  EXPECT_EQ(ReadSmallFile(m_Dir.Path() / "five", 4, bytes), SmallFileStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadSmallFile(m_Dir.Path() / "none", 4, bytes), SmallFileStatus::Missing);
  EXPECT_EQ(ReadSmallFile(m_Dir.Path() / "folder", 4, bytes), SmallFileStatus::Unreadable);
}

}  // namespace
