/*
 * Checks the engine's random numbers, timer getters, paths, resource loading, packs, file search
 * and ini values through a real engine object. The data root points at a temporary folder: a test
 * writes files or zips there, then asks the engine for them by name. Most loads go through the
 * fixture's Load helper, which turns a failure into a text that compares like file content, and
 * the reason is then read from System_GetErrorText. Several tests also set or read m_System and
 * m_Resources directly, to prepare a state or to look behind the public calls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine_Impl.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace {

// googletest builds a new fixture object for each test, so the temporary folder and the data root
// are set up before SetUp fetches the engine, and they outlive its release in TearDown.
class EngineResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Engine = GetEngineInterface(ENGINE_VERSION);
    ASSERT_NE(m_Engine, nullptr);
    // The closing slash lets tests append a relative name directly and matches what
    // Resource_MakePath(nullptr) returns.
    m_Folder = m_Dir.Path().string() + "/";
  }
  void TearDown() override { m_Engine->Interface_Release(); }

  // Loads a resource and returns its bytes as a string, so content and failure both fit one
  // comparison: a null result becomes "<null>". The bytes are copied by the reported size before
  // the buffer goes back to the engine.
  std::string Load(const char* name) {
    uint32_t size = 0;
    char* data = static_cast<char*>(m_Engine->Resource_Load(name, &size));
    if (!data) return "<null>";
    std::string text(data, size);
    // The buffer holds one zero byte past the reported size, which does not count it: "on disk"
    // has size 7 and data[7] is 0.
    EXPECT_EQ(data[size], '\0');
    m_Engine->Resource_Free(data);
    return text;
  }

  // Must stay declared before m_Root, whose initializer reads this path; destruction runs the
  // other way round, so the folder goes last.
  TempDir m_Dir;
  ScopedDataRoot m_Root{m_Dir.Path()};
  std::string m_Folder;
  Engine_Impl* m_Engine = nullptr;
};

// ---- random generator

TEST_F(EngineResourceTest, SeedOneGivesTheKnownSequence) {
  m_Engine->Random_Seed(1);
  EXPECT_EQ(m_Engine->Random_IntInRange(0, 9), 9);
  // The integer draw has already stepped the seed, so this is the second value after seeding with
  // 1.
  EXPECT_NEAR(m_Engine->Random_FloatInRange(0.0f, 1.0f), 0.7818f, 0.0001f);
}

TEST_F(EngineResourceTest, EmptyRangesGiveTheirBoundAndStillStepTheSeed) {
  m_Engine->Random_Seed(1);
  EXPECT_EQ(m_Engine->Random_IntInRange(5, 5), 5);
  // The draw above stepped the seed exactly like the 0..9 draw does.
  EXPECT_NEAR(m_Engine->Random_FloatInRange(0.0f, 1.0f), 0.7818f, 0.0001f);
  EXPECT_EQ(m_Engine->Random_FloatInRange(1.0f, 1.0f), 1.0f);
}

TEST_F(EngineResourceTest, InvertedAndFullRangesStayDefined) {
  m_Engine->Random_Seed(7);
  for (int i = 0; i < 50; ++i) {
    // A maximum below the minimum gives the first argument back instead of a value between the
    // two.
    EXPECT_EQ(m_Engine->Random_IntInRange(3, 2), 3);
    EXPECT_EQ(m_Engine->Random_IntInRange(10, -10), 10);
  }
  std::set<int> seen;
  // This range has 2^32 values, a width that wraps to 0 in 32 bits. A draw that collapsed to one
  // bound would leave a single value in the set, so more than 40 different ones out of 50 are
  // asked for.
  for (int i = 0; i < 50; ++i) seen.insert(m_Engine->Random_IntInRange(INT_MIN, INT_MAX));
  EXPECT_GT(seen.size(), 40u);
  for (int i = 0; i < 200; ++i) {
    int value = m_Engine->Random_IntInRange(-3, 3);
    EXPECT_GE(value, -3);
    EXPECT_LE(value, 3);
    float f = m_Engine->Random_FloatInRange(-2.0f, 4.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 4.0f);
  }
}

// ---- timer getters

TEST_F(EngineResourceTest, TimerGettersReadTheFrameLoopsValues) {
  // The values are put straight into the state, so no frame loop has to run and the getters can be
  // compared exactly.
  m_Engine->m_System.totalTime = 12.5f;
  m_Engine->m_System.frameDelta = 0.016f;
  m_Engine->m_System.framesPerSecond = 60;
  EXPECT_EQ(m_Engine->Timer_GetTotalTime(), 12.5f);
  EXPECT_EQ(m_Engine->Timer_GetFrameDelta(), 0.016f);
  EXPECT_EQ(m_Engine->Timer_GetFps(), 60);
}

// ---- paths

TEST_F(EngineResourceTest, MakePathBuildsBelowTheDataRoot) {
  EXPECT_STREQ(m_Engine->Resource_MakePath(nullptr), m_Folder.c_str());
  EXPECT_EQ(std::string(m_Engine->Resource_MakePath("Data\\Sprites/a.png")),
            m_Folder + "Data/Sprites/a.png");
  // A leading slash of either kind marks the name as absolute: it gets no data root in front, only
  // its separators are turned.
  EXPECT_STREQ(m_Engine->Resource_MakePath("/abs/file.txt"), "/abs/file.txt");
  EXPECT_STREQ(m_Engine->Resource_MakePath("\\abs\\file.txt"), "/abs/file.txt");
}

TEST_F(EngineResourceTest, DataRootDefaultsToTheWorkingFolder) {
  SetDataRoot({});
  std::string folder = m_Engine->Resource_MakePath(nullptr);
  EXPECT_EQ(folder, std::filesystem::current_path().string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// ---- loading from disk and hooks

TEST_F(EngineResourceTest, DiskNamesIgnoreCaseAndSeparator) {
  m_Dir.Write("Data/Text.txt", "on disk");
  // The file was written as Data/Text.txt, so the lookup has to fold case itself where the file
  // system tells it apart.
  EXPECT_EQ(Load("data\\TEXT.TXT"), "on disk");
  EXPECT_EQ(Load("./Data//Text.txt"), "on disk");
}

TEST_F(EngineResourceTest, NamesLeavingTheDataRootAreRefusedWithTheirReason) {
  m_Dir.Write("Data/Text.txt", "on disk");
  // Names an existing file, so a refusal can only come from the form of the name. The same holds
  // for the ".." case that leads back into Data.
  const std::string absolute = m_Folder + "Data/Text.txt";
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{absolute.c_str(), "absolute name refused"},
               {"\\Data\\Text.txt", "absolute name refused"},
               {"c:\\Data\\Text.txt", "absolute name refused"},
               {"Data/../Data/Text.txt", "name leaves the data root"},
               {"..\\outside.txt", "name leaves the data root"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.name), "<null>") << c.name;
    EXPECT_EQ(std::string(m_Engine->System_GetErrorText()),
              std::string("Can't load resource: ") + c.name + " (" + c.reason + ")");
  }
}

TEST_F(EngineResourceTest, MissingFileReportsTheCallersName) {
  EXPECT_EQ(Load("data\\none.txt"), "<null>");
  EXPECT_STREQ(m_Engine->System_GetErrorText(), "Can't load resource: data\\none.txt (missing)");
}

void* g_HookResult = nullptr;
const char* g_HookName = nullptr;
// Reports size 3 even when it returns null, so the engine has to judge success by the pointer. The
// name is kept to show what the hook was given.
void* NullOrFixedLoad(const char* name, uint32_t* size) {
  g_HookName = name;
  if (size) *size = 3;
  return g_HookResult;
}
std::vector<void*> g_Freed;
// Records the pointer without freeing it, because the buffer handed out in the test is a static
// array.
void RecordFree(void* data) { g_Freed.push_back(data); }

TEST_F(EngineResourceTest, LoadHookOverridesPacksAndDisk) {
  m_Dir.Write("Data/Text.txt", "on disk");
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "p.zip", {{"Data/Text.txt", "in pack", "", -1}}));
  ASSERT_TRUE(m_Engine->Resource_AttachPack("p.zip"));
  m_Engine->m_System.loadHook = &NullOrFixedLoad;
  m_Engine->m_System.freeHook = &RecordFree;

  g_HookResult = nullptr;
  // Both the pack and the disk hold this name, so a null answer shows that neither is tried once
  // the hook has declined.
  EXPECT_EQ(m_Engine->Resource_Load("Data/Text.txt"), nullptr);
  EXPECT_STREQ(g_HookName, "Data/Text.txt");
  // The hook tells no reason; the file on disk is there, so it was unreadable.
  EXPECT_STREQ(m_Engine->System_GetErrorText(), "Can't load resource: Data/Text.txt (unreadable)");
  EXPECT_EQ(m_Engine->Resource_Load("Data/None.txt"), nullptr);
  EXPECT_STREQ(m_Engine->System_GetErrorText(), "Can't load resource: Data/None.txt (missing)");

  static char fixed[] = "abc";
  g_HookResult = fixed;
  uint32_t size = 0;
  // The hook's own pointer comes back, not a copy, and its size is passed on.
  EXPECT_EQ(m_Engine->Resource_Load("Data/Text.txt", &size), fixed);
  EXPECT_EQ(size, 3u);

  g_Freed.clear();
  m_Engine->Resource_Free(fixed);
  m_Engine->Resource_Free(nullptr);
  // The free hook sees the null pointer too, so a hook has to cope with it.
  EXPECT_EQ(g_Freed, (std::vector<void*>{fixed, nullptr}));
}

// ---- packs

TEST_F(EngineResourceTest, PackNamesIgnoreCaseAndSeparator) {
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "Packs/pack.dat", {{"data/sprites/a.png", "A", "", -1}}));
  ASSERT_TRUE(m_Engine->Resource_AttachPack("packs\\PACK.dat"));
  EXPECT_EQ(Load("data/Sprites/a.png"), "A");
  EXPECT_EQ(Load("DATA\\SPRITES\\A.PNG"), "A");
}

// Lookup runs from the newest pack to the oldest and then to the disk. Taking the packs away again
// uncovers "two", "one" and "disk" in that order.
TEST_F(EngineResourceTest, LastAttachedPackWinsAndPacksComeBeforeDisk) {
  m_Dir.Write("same.txt", "disk");
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "one.zip", {{"same.txt", "one", "", -1}}));
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "two.zip", {{"SAME.TXT", "two", "", -1}}));
  ASSERT_TRUE(m_Engine->Resource_AttachPack("one.zip"));
  EXPECT_EQ(Load("same.txt"), "one");
  ASSERT_TRUE(m_Engine->Resource_AttachPack("two.zip"));
  EXPECT_EQ(Load("same.txt"), "two");
  m_Engine->Resource_RemovePack("TWO.ZIP");
  EXPECT_EQ(Load("same.txt"), "one");
  m_Engine->Resource_RemoveAllPacks();
  EXPECT_EQ(Load("same.txt"), "disk");
}

TEST_F(EngineResourceTest, SamePackAttachesOnce) {
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "packs/x.dat", {{"a.txt", "a", "", -1}}));
  EXPECT_TRUE(m_Engine->Resource_AttachPack("packs/x.dat"));
  // The second spelling folds to the same pack name, so it counts as a duplicate until the pack is
  // removed.
  EXPECT_FALSE(m_Engine->Resource_AttachPack("PACKS\\X.DAT"));
  m_Engine->Resource_RemovePack("Packs/X.dat");
  EXPECT_TRUE(m_Engine->Resource_AttachPack("PACKS\\X.DAT"));
  EXPECT_EQ(Load("a.txt"), "a");
}

TEST_F(EngineResourceTest, OnlyReadableZipsBelowTheRootAttach) {
  m_Dir.Write("plain.dat", "not a zip");
  EXPECT_FALSE(m_Engine->Resource_AttachPack("plain.dat"));
  EXPECT_FALSE(m_Engine->Resource_AttachPack("missing.dat"));
  EXPECT_FALSE(m_Engine->Resource_AttachPack(nullptr));
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "Packs/p.zip", {{"a.txt", "a", "", -1}}));
  // The zip itself is good and attaches by no other fault than its name: an absolute path is
  // refused, and so is one with ".." in it.
  EXPECT_FALSE(m_Engine->Resource_AttachPack((m_Folder + "Packs/p.zip").c_str()));
  EXPECT_STREQ(m_Engine->System_GetErrorText(),
               ("Can't attach pack: " + m_Folder + "Packs/p.zip (absolute name refused)").c_str());
  EXPECT_FALSE(m_Engine->Resource_AttachPack("Packs/../Packs/p.zip"));
  // A failed attach leaves no entry behind in the pack list.
  EXPECT_TRUE(m_Engine->m_Resources.packs.empty());
}

TEST_F(EngineResourceTest, PackIsOpenedAndIndexedOnceWhenAttached) {
  const std::filesystem::path pack = m_Dir.Path() / "Packs/pack.dat";
  // The first and third names differ only in case, so three entries give an index of two names,
  // and the first entry keeps the name: loads answer "A".
  ASSERT_TRUE(WriteZip(pack, {{"Data/a.txt", "A", "", -1},
                              {"Data/b.txt", "B", "", -1},
                              {"data/A.TXT", "second of a name", "", -1}}));
  ASSERT_TRUE(m_Engine->Resource_AttachPack("Packs/pack.dat"));
  ASSERT_EQ(m_Engine->m_Resources.packs.size(), 1u);
  EXPECT_EQ(m_Engine->m_Resources.packs[0].index->Size(), 2u);

  // Another archive takes the file's place: loads still read the one opened
  // at attach, through the index built then.
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "other.zip", {{"Data/c.txt", "C", "", -1}}));
  std::filesystem::rename(m_Dir.Path() / "other.zip", pack);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Load("data/a.txt"), "A");
    EXPECT_EQ(Load("DATA\\B.TXT"), "B");
    // Data/c.txt exists only in the archive that was moved into place, so finding it would mean
    // the path had been opened again.
    EXPECT_EQ(Load("Data/c.txt"), "<null>");
  }
}

TEST_F(EngineResourceTest, DriveNamesSkipThePacks) {
  // The entry would match the requested name once its separator is turned, so the refusal has to
  // come before the packs are searched.
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "p.zip", {{"c:/x.txt", "packed", "", -1}}));
  ASSERT_TRUE(m_Engine->Resource_AttachPack("p.zip"));
  EXPECT_EQ(Load("c:\\x.txt"), "<null>");
  EXPECT_STREQ(m_Engine->System_GetErrorText(),
               "Can't load resource: c:\\x.txt (absolute name refused)");
}

TEST_F(EngineResourceTest, DamagedPackEntryFailsWithoutFallingThrough) {
  m_Dir.Write("short.bin", "a whole file on disk");
  // Five bytes are stored, but the entries claim 10 and 1073741824. An entry found in a pack ends
  // the search even when it can't be read, so the whole short.bin on disk must not be used.
  ASSERT_TRUE(WriteZip(m_Dir.Path() / "p.zip",
                       {{"short.bin", "12345", "", 10}, {"huge.bin", "12345", "", 1ll << 30}}));
  ASSERT_TRUE(m_Engine->Resource_AttachPack("p.zip"));
  EXPECT_EQ(Load("short.bin"), "<null>");
  EXPECT_STREQ(m_Engine->System_GetErrorText(),
               "Can't load resource: short.bin (unreadable in its pack)");
  EXPECT_EQ(Load("huge.bin"), "<null>");
}

// ---- file search

class EngineSearchTest : public EngineResourceTest {
 protected:
  void SetUp() override {
    EngineResourceTest::SetUp();
    m_Dir.Write("Saves/a.txt", "");
    m_Dir.Write("Saves/B.TXT", "");
    m_Dir.Write("Saves/c.dat", "");
    // A folder that matches *.txt by name, so the kind of entry has to be checked as well as the
    // pattern.
    m_Dir.Write("Saves/Folder.txt/inner", "");
    m_Dir.Write("Saves/sub/inner", "");
  }

  // Collects a whole search: the first call passes the wildcard, later ones pass null until null
  // comes back. Each name is copied before the next call.
  std::vector<std::string> All(bool folders, const char* wildcard) {
    std::vector<std::string> names;
    auto next = [&](const char* w) {
      return folders ? m_Engine->Resource_EnumFolders(w) : m_Engine->Resource_EnumFiles(w);
    };
    for (const char* name = next(wildcard); name; name = next(nullptr)) names.emplace_back(name);
    return names;
  }
};

TEST_F(EngineSearchTest, FilesAndFoldersAreKeptApart) {
  // Case is ignored in the order as well: by plain character codes B.TXT would come before a.txt.
  EXPECT_EQ(All(false, "saves\\*.txt"), (std::vector<std::string>{"a.txt", "B.TXT"}));
  EXPECT_EQ(All(true, "SAVES/*"), (std::vector<std::string>{"Folder.txt", "sub"}));
  EXPECT_EQ(All(false, "Saves/*.*"), (std::vector<std::string>{"a.txt", "B.TXT", "c.dat"}));
  EXPECT_EQ(All(false, "Saves/?.dat"), (std::vector<std::string>{"c.dat"}));
  // A search takes an absolute wildcard, while Resource_Load refuses an absolute name.
  EXPECT_EQ(All(false, (m_Folder + "Saves/c.*").c_str()), (std::vector<std::string>{"c.dat"}));
}

TEST_F(EngineSearchTest, OneSearchIsSharedAndEndsCleanly) {
  EXPECT_EQ(m_Engine->Resource_EnumFiles(nullptr), nullptr);
  EXPECT_EQ(m_Engine->Resource_EnumFiles("Saves/*.none"), nullptr);
  EXPECT_EQ(m_Engine->Resource_EnumFiles(nullptr), nullptr);
  EXPECT_EQ(m_Engine->Resource_EnumFolders("NoSuchFolder/*"), nullptr);

  // Sorted: a.txt, B.TXT, c.dat, Folder.txt (folder), sub (folder).
  EXPECT_STREQ(m_Engine->Resource_EnumFiles("Saves/*"), "a.txt");
  // A null wildcard continues the one open search, whichever started it.
  EXPECT_STREQ(m_Engine->Resource_EnumFolders(nullptr), "Folder.txt");
  // The folder call passed over B.TXT and c.dat, and they don't come back. Only the folder sub is
  // left, so the file search ends here.
  EXPECT_EQ(m_Engine->Resource_EnumFiles(nullptr), nullptr);
  // A new wildcard starts over.
  EXPECT_STREQ(m_Engine->Resource_EnumFiles("Saves/*"), "a.txt");
  EXPECT_STREQ(m_Engine->Resource_EnumFiles(nullptr), "B.TXT");
  // c.dat had not been returned yet; closing drops it for both kinds of search.
  m_Engine->Resource_CloseSearch();
  EXPECT_EQ(m_Engine->Resource_EnumFiles(nullptr), nullptr);
  EXPECT_EQ(m_Engine->Resource_EnumFolders(nullptr), nullptr);
}

// ---- ini

TEST_F(EngineResourceTest, IniWithoutFileGivesDefaults) {
  // No ini file is set, so the write is dropped: the next read gives 9, not 5, and the folder
  // stays empty.
  m_Engine->Ini_SetInt("S", "K", 5);
  EXPECT_EQ(m_Engine->Ini_GetInt("S", "K", 9), 9);
  EXPECT_EQ(m_Engine->Ini_GetFloat("S", "K", 1.5f), 1.5f);
  EXPECT_STREQ(m_Engine->Ini_GetString("S", "K", "def"), "def");
  EXPECT_TRUE(std::filesystem::is_empty(m_Dir.Path()));
}

TEST_F(EngineResourceTest, IniWriteThatFailsIsPosted) {
  // A folder where the file should be cannot be replaced by the written file.
  std::filesystem::create_directory(m_Dir.Path() / "game.ini");
  m_Engine->m_System.iniFile = m_Folder + "game.ini";
  m_Engine->Ini_SetInt("Game", "Level", 3);
  EXPECT_EQ(std::string(m_Engine->System_GetErrorText()),
            "Can't write ini file: " + m_Folder + "game.ini [Game] Level");
}

TEST_F(EngineResourceTest, IniValuesRoundTrip) {
  m_Engine->m_System.iniFile = m_Folder + "game.ini";
  m_Engine->Ini_SetInt("Game", "Level", -12);
  m_Engine->Ini_SetFloat("Game", "Speed", 1.5f);
  m_Engine->Ini_SetString("Player", "Name", "Ann");
  EXPECT_EQ(m_Engine->Ini_GetInt("GAME", "level", 0), -12);
  EXPECT_EQ(m_Engine->Ini_GetFloat("game", "SPEED", 0.0f), 1.5f);
  // Floats are stored as text with six decimals, which a string read shows as it stands.
  EXPECT_STREQ(m_Engine->Ini_GetString("Game", "Speed", ""), "1.500000");
  EXPECT_STREQ(m_Engine->Ini_GetString("player", "name", "x"), "Ann");
  EXPECT_STREQ(m_Engine->Ini_GetString("Player", "Missing", "fallback"), "fallback");
}

TEST_F(EngineResourceTest, IniEmptyValueGivesDefaultAndTextGivesZero) {
  m_Dir.Write("game.ini", "[S]\nEmpty=\nWord=abc\nLead=42abc\n");
  m_Engine->m_System.iniFile = m_Folder + "game.ini";
  // An empty value counts as missing for numbers, but a string read returns it as empty instead of
  // using the default.
  EXPECT_EQ(m_Engine->Ini_GetInt("S", "Empty", 7), 7);
  EXPECT_EQ(m_Engine->Ini_GetFloat("S", "Empty", 2.5f), 2.5f);
  // Text that is there is parsed as far as its leading digits go: "abc" gives 0, not the default
  // 7, and "42abc" gives 42.
  EXPECT_EQ(m_Engine->Ini_GetInt("S", "Word", 7), 0);
  EXPECT_EQ(m_Engine->Ini_GetInt("S", "Lead", 7), 42);
  EXPECT_STREQ(m_Engine->Ini_GetString("S", "Empty", "def"), "");
}

}  // namespace
