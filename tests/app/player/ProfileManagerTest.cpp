// Profile operations on disk: adding, renaming (the folder moves with its
// .save), removing (never following links), and the names that may become
// folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/player/PlayerFolderFixture.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileManager.h"

namespace fs = std::filesystem;

namespace {

// Drives the profile manager through its life on disk: adding, looking up, choosing, renaming and
// removing, with checks on both its list and the files below Profiles(). The first test uses a
// manager of its own and needs no folder; the others share g_ProfileManager. Steps within a test
// build on each other, so a rename or removal acts on the folder that the lines before it left.
TEST(ProfileManager, CurrentFallsBackToFirstNameAndNullWhenEmpty) {
  CProfileManager manager;
  EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
  TProfile bob;
  bob.name = u"Bob";
  TProfile ann;
  ann.name = u"Ann";
  manager.AddProfile(bob);
  manager.AddProfile(ann);
  // A name without a profile is accepted here. The look-up then falls back to the first profile in
  // name order, so Ann is found although Bob was added first.
  manager.SetCurrentName(u"Nobody");
  ASSERT_NE(manager.GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager.GetCurrentProfile()->name, u"Ann");
  manager.SetCurrentName(u"Bob");
  EXPECT_EQ(manager.GetCurrentProfile()->name, u"Bob");
}

using ProfileOperations = PlayerFolderTest;

TEST_F(ProfileOperations, RenameMovesTheFolderAndKeepsTheSaveBytes) {
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Bob", "Novice"));
  // Progress that was never loaded in this run.
  const std::string save = std::string(
                               "\x03\0\0\0"
                               "7.7",
                               7) +
                           std::string("\xFF\x00\x01", 3);
  // The save holds zero bytes, so its two pieces are built with explicit lengths: 4 + 3 bytes,
  // then 3 more. A plain C string would end after the first byte.
  WriteProfileFile("Bob/Bob.save", save);
  WriteProfileFile("Bob/notes.txt", "kept");

  ASSERT_TRUE(g_ProfileManager.RenameProfile(u"Bob", u"Robert"));
  EXPECT_FALSE(fs::exists(Profiles() / "Bob"));
  EXPECT_EQ(ReadFileText(Profiles() / "Robert/Robert.save"), save);
  EXPECT_EQ(ReadFileText(Profiles() / "Robert/notes.txt"), "kept");
  // The .prf takes the new name along with its folder. Start-up reads a .prf only when its path
  // fits the name stored inside, so a left-over Bob.prf would be a dead file.
  EXPECT_FALSE(fs::exists(Profiles() / "Robert/Bob.prf"));
  TProfile read;
  ASSERT_TRUE(read.ReadPrf(Profiles() / "Robert/Robert.prf"));
  EXPECT_EQ(read.name, u"Robert");
  EXPECT_EQ(g_ProfileManager.FindProfileNoCase(u"Bob"), nullptr);

  // Only the letter case changes: nothing is deleted.
  ASSERT_TRUE(g_ProfileManager.RenameProfile(u"Robert", u"robert"));
  // Where the file system ignores letter case, the old and new paths are one folder. A rename that
  // cleared its target first would lose the save.
  EXPECT_EQ(ReadFileText(Profiles() / "robert/robert.save"), save);
  ASSERT_TRUE(read.ReadPrf(Profiles() / "robert/robert.prf"));
  EXPECT_EQ(read.name, u"robert");

  // A taken name or a missing profile is refused.
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Ann", "Novice"));
  EXPECT_FALSE(g_ProfileManager.RenameProfile(u"robert", u"Ann"));
  EXPECT_FALSE(g_ProfileManager.RenameProfile(u"Nobody", u"Zed"));
  EXPECT_EQ(ReadFileText(Profiles() / "robert/robert.save"), save);
}

TEST_F(ProfileOperations, OnlyPlainFolderNamesAreAddedOrGiven) {
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Bob", "Novice"));
  const std::u16string refused[] = {
      u"..",
      u".",
      u"a/b",
      u"a\\b",
      u"",
      u"options.cfg",
      u"Thumbs.db",
      u".svn",
      std::u16string(u"a\0b", 3),
      u"\xD800x",  // a zero unit, an unpaired surrogate
      std::u16string(251, u'n'),
      std::u16string(84, u'\u20AC'),  // 251 and 252 UTF-8 bytes
  };
  // Each name must fail in the check itself and in both operations that would turn it into a
  // folder. options.cfg is on the list because the manager keeps its own file at that path.
  for (const std::u16string& name : refused) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_FALSE(IsPlainProfileName(name));
    EXPECT_FALSE(g_ProfileManager.AddProfile(name, "Novice"));
    EXPECT_FALSE(g_ProfileManager.RenameProfile(u"Bob", name));
  }
  EXPECT_EQ(g_ProfileManager.GetProfiles().size(), 1u);
  EXPECT_TRUE(fs::exists(Profiles() / "Bob/Bob.prf"));
  EXPECT_FALSE(fs::exists(Profiles().parent_path() / ".prf"));

  // The longest name whose "<name>.save" still fits a file name.
  const std::u16string longest(250, u'n');
  // 250 bytes plus the 5 of ".save" make 255. The limit counts UTF-8 bytes, not units: 84 euro
  // signs take 3 bytes each, 252 in all, and are refused above.
  ASSERT_TRUE(g_ProfileManager.AddProfile(longest, "Novice"));
  const std::string utf8(250, 'n');
  EXPECT_TRUE(fs::exists(Profiles() / utf8 / (utf8 + ".prf")));
}

TEST_F(ProfileOperations, RemoveDeletesLinksNotTheirTargets) {
  m_Temp.Write("outside/keep.txt", "x");
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Bob", "Novice"));
  WriteProfileFile("Bob/Bob.save", "progress");
  WriteProfileFile("Bob/sub/deep.txt", "x");
  fs::create_directory_symlink(m_Temp.Path() / "outside", Profiles() / "Bob/sub/folder-link");
  fs::create_symlink(m_Temp.Path() / "outside/keep.txt", Profiles() / "Bob/file-link");

  g_ProfileManager.RemoveProfile(u"Bob");
  EXPECT_FALSE(fs::exists(fs::symlink_status(Profiles() / "Bob")));
  EXPECT_EQ(g_ProfileManager.FindProfileNoCase(u"Bob"), nullptr);
  EXPECT_EQ(ReadFileText(m_Temp.Path() / "outside/keep.txt"), "x");

  // A profile folder that is itself a link: the link goes, its target stays.
  TProfile eve;
  eve.name = u"Eve";
  g_ProfileManager.AddProfile(eve);
  // Creating the link fails if the path exists. It works because adding a ready TProfile only
  // enters it in the list, while adding by name and rank also writes a folder.
  fs::create_directory_symlink(m_Temp.Path() / "outside", Profiles() / "Eve");
  g_ProfileManager.RemoveProfile(u"Eve");
  // symlink_status looks at the link itself; a plain exists would follow it to the target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Profiles() / "Eve")));
  EXPECT_EQ(ReadFileText(m_Temp.Path() / "outside/keep.txt"), "x");

  // A delete walk never starts outside the Profiles folder.
  ScanProfileFolder(m_Temp.Path() / "outside", u"", SCAN_DELETE);
  // This path begins with the Profiles folder but climbs three levels out of it, so comparing the
  // leading text alone would not stop the walk.
  ScanProfileFolder(Profiles() / ".." / ".." / ".." / "outside", u"", SCAN_DELETE);
  EXPECT_EQ(ReadFileText(m_Temp.Path() / "outside/keep.txt"), "x");
}

TEST_F(ProfileOperations, ThumbsDbKeepsTheFolderOfARemovedProfile) {
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Bob", "Novice"));
  WriteProfileFile("Bob/Thumbs.db", "thumbs");
  g_ProfileManager.RemoveProfile(u"Bob");
  // The profile leaves the list even though its folder has to stay for Thumbs.db.
  EXPECT_EQ(g_ProfileManager.GetProfiles().size(), 0u);
  EXPECT_FALSE(fs::exists(Profiles() / "Bob/Bob.prf"));
  EXPECT_EQ(ReadFileText(Profiles() / "Bob/Thumbs.db"), "thumbs");
}

TEST_F(ProfileOperations, FindAndChooseProfiles) {
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Bob", "Novice"));
  ASSERT_TRUE(g_ProfileManager.AddProfile(u"Ann", "Novice"));
  const TProfile* bob = g_ProfileManager.FindProfileNoCase(u"BOB");
  ASSERT_NE(bob, nullptr);
  EXPECT_EQ(bob->name, u"Bob");
  EXPECT_EQ(g_ProfileManager.FindProfileNoCase(u"Carl"), nullptr);

  // Choosing a profile also writes its name to options.cfg. The match is exact, so "bob" below
  // does not select Bob and clears the current name instead.
  g_ProfileManager.SetCurrentProfile(u"Bob");
  EXPECT_EQ(ReadFileText(Profiles() / "options.cfg"), Sized("Bob"));
  // A name of no profile leaves none current and options.cfg as it was.
  g_ProfileManager.SetCurrentProfile(u"bob");
  EXPECT_EQ(g_ProfileManager.GetCurrentName(), u"");
  EXPECT_EQ(ReadFileText(Profiles() / "options.cfg"), Sized("Bob"));
  EXPECT_TRUE(g_ProfileManager.OptionsCfgExists());

  // SetCurrentName stores the text unchecked. ClearMissingCurrent then keeps it if a profile
  // matches in any letter case, without correcting the spelling to "Bob".
  g_ProfileManager.SetCurrentName(u"bob");
  g_ProfileManager.ClearMissingCurrent();  // found ignoring case
  EXPECT_EQ(g_ProfileManager.GetCurrentName(), u"bob");
  g_ProfileManager.SetCurrentName(u"Carl");
  g_ProfileManager.ClearMissingCurrent();
  EXPECT_EQ(g_ProfileManager.GetCurrentName(), u"");
}

}  // namespace
