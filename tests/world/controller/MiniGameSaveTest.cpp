// The short record of the stand-alone mini-game host, written in place of
// the profile's .save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/player/GoldenSave.h"
#include "app/player/MiniGameRecord.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/MiniGameGroup.h"
#include "world/MiniGameEntry.h"
#include "world/controller/MiniGameSave.h"
#include "xml/HOScene.h"

namespace fs = std::filesystem;

namespace {

// Saves the short mini-game record over a known save file and compares the bytes. A record is the
// score in four bytes, followed, when there is an entry, by the entry's path and the text of an
// empty scene with each byte shifted, both with their length in front. The tests build the
// expected bytes themselves and decode the written ones as well. A chosen group blocks the write,
// so TearDown sets the global group back to -1.
class MiniGameSave : public PlayerFolderTest {
 protected:
  void SetUp() override {
    PlayerFolderTest::SetUp();
    ASSERT_TRUE(g_ProfileManager.AddProfile(u"Kim", "Novice"));
    kim = g_ProfileManager.FindProfileNoCase(u"Kim");
    // Used twice: as the first four bytes of the record, and as a score above the 1000 that the
    // second rank needs.
    kim->score = 1500;
    WriteProfileFile("Kim/Kim.save", GoldenSaveBytes().bytes);
  }
  void TearDown() override {
    g_MiniGameGroup = -1;
    PlayerFolderTest::TearDown();
  }
  std::string SaveBytes() const { return ReadFileText(Profiles() / "Kim/Kim.save"); }

  TProfile* kim = nullptr;
};

TEST_F(MiniGameSave, NothingIsWrittenWhileAGroupIsChosen) {
  g_MiniGameGroup = 2;
  const TMiniGameEntry entry{"minigames/tag.xml"};
  EXPECT_FALSE(SaveMiniGameState(*kim, &entry));
  EXPECT_FALSE(SaveMiniGameState(*kim, nullptr));
  // Both calls are refused, with and without an entry, and the earlier file stays whole.
  EXPECT_EQ(SaveBytes(), GoldenSaveBytes().bytes);
}

TEST_F(MiniGameSave, WithoutAnEntryTheFileIsTheScore) {
  ASSERT_TRUE(SaveMiniGameState(*kim, nullptr));
  EXPECT_EQ(SaveBytes(), Le32(1500));
  // The full load rejects it, as it rejects every such record.
  const TProgress before = kim->progress;
  EXPECT_FALSE(kim->LoadSave());
  // A rejected file must not leave the profile half loaded.
  EXPECT_EQ(kim->progress, before);
  EXPECT_EQ(kim->score, 1500);
}

TEST_F(MiniGameSave, TheEntryKeepsItsPathAndTheShiftedEmptyScene) {
  std::unique_ptr<char[]> scene;
  ASSERT_TRUE(WriteEmptySceneText(&scene));
  std::string shifted = scene.get();
  // Goes through an unsigned byte, so the sum does not depend on whether char is signed.
  for (char& c : shifted) c = static_cast<char>(static_cast<uint8_t>(c) + kMiniGameTextShift);

  // The empty path shows that its length field is written even when no text follows.
  for (const std::string path : {"minigames/tag.xml", ""}) {
    const TMiniGameEntry entry{path};
    ASSERT_TRUE(SaveMiniGameState(*kim, &entry));
    const std::string bytes = SaveBytes();
    EXPECT_EQ(bytes, Le32(1500) + Sized(path) + Sized(shifted));

    TMiniGameRecord record;
    std::string error;
    ASSERT_TRUE(DecodeMiniGameRecord({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                     record, error))
        << error;
    // The decoder takes the shift off again and returns the plain scene text.
    EXPECT_EQ(record.state_text, scene.get());
    EXPECT_FALSE(kim->LoadSave());
  }
}

TEST_F(MiniGameSave, TheRankFollowsTheScore) {
  WriteRanks(
      "<Ranks><Rank><Name>Novice</Name><MinScores>0</MinScores></Rank>"
      "<Rank><Name>Seeker</Name><MinScores>1000</MinScores></Rank></Ranks>");
  ASSERT_TRUE(g_ProfileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
  ASSERT_TRUE(SaveMiniGameState(*kim, nullptr));
  // A fresh profile, so the rank can only come from the .prf file, which the save must have
  // written too.
  TProfile read;
  ASSERT_TRUE(read.ReadPrf(Profiles() / "Kim/Kim.prf"));
  EXPECT_EQ(read.rank_name, "Seeker");
}

TEST(MiniGameRecord, DamagedRecordsNameTheField) {
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"\x01\x00", "field 'score' at offset 0"},
      {Le32(1) + Le32(-1), "field 'media_path' at offset 4"},
      {Le32(1) + Sized("a") + Le32(50), "field 'state_text' at offset 9"},
      {Le32(1) + Sized("a") + Sized("b") + "x", "field 'end' at offset 14"},
  };
  for (const auto& c : cases) {
    TMiniGameRecord record;
    std::string error;
    EXPECT_FALSE(DecodeMiniGameRecord(
        {reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()}, record, error));
    // Compares only the start of the message, so the decoder may add details after the offset.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
