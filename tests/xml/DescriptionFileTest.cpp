// Description files: where they are read from, root checks and data names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExampleRecords.h"
#include "FakeVfs.h"
#include "engine/XmlText.h"
#include "support/TempDir.h"
#include "xml/DataPath.h"
#include "xml/DescriptionFile.h"

namespace {

// Checks how a description file becomes a record: the disk copy is tried first, then the archive,
// and a copy must parse whole and have the right root before its members are read. The fixture
// supplies a temporary data root and a fake archive that records which names it was asked for and
// how many buffers were given back. Log messages go through a hook into s_Log. The last tests
// cover how data names are resolved and how the data root is moved.
std::vector<std::string> s_Log;
// A plain function, because the hook takes its address. The text is stored as a string, so the
// message can be checked after the call that logged it.
void Capture(const char* text) { s_Log.emplace_back(text); }

// Runs each case in a fresh data root with an empty archive.
class DescriptionFile : public testing::Test {
 protected:
  // The archive and the log are static and outlive a test, so both are emptied before the hook is
  // set.
  void SetUp() override {
    FakeVfs::Reset();
    s_Log.clear();
    SetXmlLogHook(&Capture);
  }
  // Takes the hook off again, so that tests outside this fixture do not log into s_Log.
  void TearDown() override { SetXmlLogHook(nullptr); }

  void WriteDisk(const char* name, const std::string& text) { m_Root.Write(name, text); }

  template <class T>
  bool Read(const char* path, const char* root, T* record,
            DescriptionSource source = DescriptionSource::DiskThenVfs) {
    return ReadDescriptionFile(path, root, record, source, kFakeVfs);
  }

 private:
  // As a member it is built before SetUp and destroyed after TearDown, so the temporary folder is
  // in place for the whole test.
  DataRootFolder m_Root;
};

TEST_F(DescriptionFile, DiskCopyIsPreferred) {
  WriteDisk("Data/mixed.xml", "<Mixed><middle>1</middle></Mixed>");
  FakeVfs::files["Data/mixed.xml"] = "<Mixed><middle>2</middle></Mixed>";
  TMixed record;
  EXPECT_TRUE(Read("Data/mixed.xml", "Mixed", &record));
  EXPECT_EQ(record.middle, 1);
  // The archive was not even asked, so a good disk copy ends the search.
  EXPECT_EQ(FakeVfs::asked.size(), 0u);
}

TEST_F(DescriptionFile, ArchiveWhenNotOnDiskAndBufferGivenBack) {
  FakeVfs::files["Data\\mixed.xml"] = "<Mixed><middle>2</middle></Mixed>";
  TMixed record;
  // The archive is keyed by the name as given, backslash included, so the name must reach it
  // unchanged.
  EXPECT_TRUE(Read("Data\\mixed.xml", "Mixed", &record));
  EXPECT_EQ(record.middle, 2);
  EXPECT_EQ(FakeVfs::asked.size(), 1u);
  // One lookup, one buffer given back: the reader must return what the archive hands out after
  // parsing it.
  EXPECT_EQ(FakeVfs::freed, 1);
}

TEST_F(DescriptionFile, VfsOnlySkipsTheDisk) {
  WriteDisk("loc.xml", "<Mixed><middle>1</middle></Mixed>");
  FakeVfs::files["loc.xml"] = "<Mixed><middle>2</middle></Mixed>";
  TMixed record;
  // Both copies exist, so a value of 2 rather than 1 shows that the disk was passed over.
  EXPECT_TRUE(Read("loc.xml", "Mixed", &record, DescriptionSource::VfsOnly));
  EXPECT_EQ(record.middle, 2);
}

TEST_F(DescriptionFile, BackslashNamesFindDiskFiles) {
  WriteDisk("Data/Sub/mixed.xml", "<Mixed><middle>3</middle></Mixed>");
  TMixed record;
  EXPECT_TRUE(Read("Data\\Sub\\mixed.xml", "Mixed", &record));
  EXPECT_EQ(record.middle, 3);
}

TEST_F(DescriptionFile, BrokenDiskFileFallsBackToAFreshArchiveDocument) {
  // The disk copy parses in part; nothing of it may reach the record.
  WriteDisk("m.xml", "<Mixed><first>9</first><middle>1</middle><last>");
  FakeVfs::files["m.xml"] = "<Other/><Mixed><middle>2</middle></Mixed>";
  TMixed record;
  EXPECT_FALSE(Read("m.xml", "Mixed", &record));  // the archive copy's first element is "Other"
  EXPECT_EQ(record, TMixed{});
  FakeVfs::files["m.xml"] = "<Mixed><middle>2</middle></Mixed>";
  EXPECT_TRUE(Read("m.xml", "Mixed", &record));
  // A 9 here would mean that the first value of the broken disk copy had leaked into the fallback.
  EXPECT_EQ(record.first, 0);
  EXPECT_EQ(record.middle, 2);
}

// Both copies go through the data-file policy: a part is refused and logged
// with the file's name and the parser's line, unless the caller asks for it.
TEST_F(DescriptionFile, CopiesThatParseInPartAreRefusedAndLogged) {
  // The disk copy closes "last" with a different tag on its third line, and the archive copy lacks
  // the final bracket. Both fail, which leaves nothing to fall back on.
  WriteDisk("m.xml", "<Mixed>\n<middle>1</middle>\n<last>3</lost>\n</Mixed>");
  FakeVfs::files["m.xml"] = "<Mixed>\n<middle>2</middle>\n</Mixed";
  TMixed record;
  EXPECT_FALSE(Read("m.xml", "Mixed", &record));
  EXPECT_EQ(record, TMixed{});
  // One message per refused copy, the disk's first because it is tried first.
  ASSERT_EQ(s_Log.size(), 2u);
  EXPECT_EQ(s_Log[0], "Data file m.xml refused, line 3: Error reading end tag.");
  EXPECT_EQ(s_Log[1].rfind("Data file m.xml refused", 0), 0u) << s_Log[1];

  s_Log.clear();
  // Loading the document by hand allows Keep to be passed. VfsOnly leaves out the broken disk
  // copy, so a single message is logged.
  const auto part =
      LoadDescriptionDocument("m.xml", DescriptionSource::VfsOnly, kFakeVfs, XmlPartial::Keep);
  ASSERT_NE(part, nullptr);
  const TiXmlElement* root = DescriptionRoot(*part, "Mixed");
  ASSERT_NE(root, nullptr);
  // The archive copy breaks off after its middle element, so the kept part still holds enough for
  // a successful read.
  EXPECT_TRUE(ReadFromElement(*root, &record));
  EXPECT_EQ(record.middle, 2);
  ASSERT_EQ(s_Log.size(), 1u);
  EXPECT_EQ(s_Log[0].rfind("Data file m.xml used only in part", 0), 0u) << s_Log[0];
}

TEST_F(DescriptionFile, RootNameComparedExactly) {
  WriteDisk("m.xml", "<mixed><middle>1</middle></mixed>");
  TMixed record;
  EXPECT_FALSE(Read("m.xml", "Mixed", &record));
  // A name that is just the start of the root does not match either.
  EXPECT_FALSE(Read("m.xml", "mixe", &record));
  EXPECT_EQ(record, TMixed{});
  EXPECT_TRUE(Read("m.xml", "mixed", &record));
  // With a null root name the check is skipped and the first element is read whatever it is
  // called.
  EXPECT_TRUE(Read("m.xml", nullptr, &record));  // reader with no root name
}

TEST_F(DescriptionFile, FailingRecordReadIsReportedAndKeepsWhatWasRead) {
  WriteDisk("m.xml", "<Mixed><first>4</first></Mixed>");
  TMixed record;
  // Other tests read a record from middle alone, so it is the missing middle that fails here.
  // Members read before the failure stay set; a caller that needs the old values must read into a
  // separate record.
  EXPECT_FALSE(Read("m.xml", "Mixed", &record));
  EXPECT_EQ(record.first, 4);
  EXPECT_EQ(record.middle, 22);
}

TEST_F(DescriptionFile, NothingToReadLeavesRecordUntouched) {
  WriteDisk("empty.xml", "<?xml version=\"1.0\"?><!-- none -->");
  FakeVfs::files["Data/none.xml"] = "";
  // Four ways to have nothing: no name, a file in neither place, a document with a declaration and
  // a comment but no element, and an archive entry of zero length.
  const char* names[] = {nullptr, "missing.xml", "empty.xml", "Data/none.xml"};
  for (const char* name : names) {
    TMixed record;
    EXPECT_FALSE(Read(name, "Mixed", &record)) << (name ? name : "null");
    EXPECT_EQ(record, TMixed{});
  }
}

TEST_F(DescriptionFile, NamesLeavingTheDataRootAreRefused) {
  WriteDisk("inside/m.xml", "<Mixed><middle>1</middle></Mixed>");
  const std::string absolute = (std::filesystem::current_path() / "inside/m.xml").string();
  // An absolute path is refused even when it points inside the root, and so is a ".." that would
  // lead back inside. A backslash counts as a separator and a drive letter as absolute on any
  // platform.
  const char* names[] = {absolute.c_str(), "inside/../inside/m.xml", "..\\m.xml", "C:\\m.xml"};
  for (const char* name : names) {
    // The archive holds a good copy under the refused name, so a false result and an empty list of
    // asked names show that the refusal comes before either source is tried.
    FakeVfs::files[name] = "<Mixed><middle>2</middle></Mixed>";
    TMixed record;
    EXPECT_FALSE(Read(name, "Mixed", &record)) << name;
  }
  EXPECT_EQ(FakeVfs::asked.size(), 0u);
}

// Points the data root at a folder for one test and back to the working folder after.
class DataRootAt {
 public:
  explicit DataRootAt(const std::filesystem::path& root) { SetDataRoot(root); }
  ~DataRootAt() { SetDataRoot({}); }
  DataRootAt(const DataRootAt&) = delete;
  DataRootAt& operator=(const DataRootAt&) = delete;
};

TEST(DataPath, Resolution) {
  TempDir dir;
  dir.Write("Data/Game_Param.xml", "<Game_Params/>");
  dir.Write("Data/Scripts/A.xml", "<A/>");
  // Declared after dir and so destroyed before it: the data root is reset while the folder still
  // exists.
  DataRootAt root(dir.Path());
  // Names match without regard to case, both slashes separate, and "." or empty parts are dropped,
  // so "./DATA//game_param.xml" finds Data/Game_Param.xml. ".." is refused as a whole part, while
  // "a..b" is an ordinary name. "C:x.xml" is refused without any slash, and "./" because no name
  // is left.
  const struct {
    const char* name;
    const char* expected;  // below the root; null: refused
  } cases[] = {{"Data/Game_Param.xml", "Data/Game_Param.xml"},
               {"data\\SCRIPTS\\a.XML", "Data/Scripts/A.xml"},
               {"./DATA//game_param.xml", "Data/Game_Param.xml"},
               {"data/Missing.xml", "Data/Missing.xml"},  // the part that exists is matched
               {"a..b/c.xml", "a..b/c.xml"},
               {"", nullptr},
               {"/etc/passwd", nullptr},
               {"\\x.xml", nullptr},
               {"C:x.xml", nullptr},
               {"Data/../Data/Game_Param.xml", nullptr},
               {"Data/../../x", nullptr},
               {"..", nullptr},
               {"./", nullptr}};
  for (const auto& c : cases) {
    // A marker value, since a refused name must leave the output string as it was.
    std::string out = "unchanged";
    EXPECT_EQ(ResolveDataPath(c.name, out), c.expected != nullptr) << c.name;
    EXPECT_EQ(out, c.expected ? (dir.Path() / c.expected).string() : "unchanged") << c.name;
  }
}

TEST_F(DescriptionFile, MixedCaseNamesReachTheDiskFile) {
  WriteDisk("Data/Scripts/Mixed.xml", "<Mixed><middle>1</middle></Mixed>");
  const char* name = "data\\SCRIPTS\\mixed.XML";
  // Stored under the exact spelling asked for, so the archive could answer too; the value 1 shows
  // that the disk match, which ignores case, still comes first.
  FakeVfs::files[name] = "<Mixed><middle>2</middle></Mixed>";
  TMixed record;
  EXPECT_TRUE(Read(name, "Mixed", &record));
  EXPECT_EQ(record.middle, 1);
  EXPECT_EQ(FakeVfs::asked.size(), 0u);
}

TEST_F(DescriptionFile, DataRootCanBeSetApartFromTheWorkingFolder) {
  TempDir elsewhere;
  elsewhere.Write("Data/m.xml", "<Mixed><middle>5</middle></Mixed>");
  WriteDisk("Data/m.xml", "<Mixed><middle>1</middle></Mixed>");
  TMixed record;
  {
    // Lives for this block alone. When it ends, the same name resolves in the working folder again
    // and gives 1 instead of 5, so the root is looked up at each read.
    DataRootAt root(elsewhere.Path());
    EXPECT_TRUE(Read("DATA/M.xml", "Mixed", &record));
    EXPECT_EQ(record.middle, 5);
  }
  EXPECT_TRUE(Read("DATA/M.xml", "Mixed", &record));
  EXPECT_EQ(record.middle, 1);
}

}  // namespace
