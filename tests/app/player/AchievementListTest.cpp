// The achievements list: what an "achievement" element gives, which of two
// of one name counts, when an award adds points, and that clearing gives the
// engine back every reference.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/player/AchievementList.h"
#include "app/player/LevelScore.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "engine/RecordingEngine.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "platform/modules/VfsModule.h"
#include "support/TempDir.h"

namespace {

// A game whose remaining time a test can set, which is what decides whether an award adds points.
class TimedGame : public CBaseGame {
 public:
  int32_t GetRemainingTime() const override { return remaining; }
  int32_t remaining = 30;
};

constexpr const char* kFile = "Data/Scripts/Game/Achievements/main.xml";

class AchievementListTest : public RecordingEngineTest {
 protected:
  void SetUp() override {
    RecordingEngineTest::SetUp();
    InstallLevelClockQuery();
    // The sprite script and its texture are registered before any load, since the list file names
    // this resource and looks up "star" in it.
    engine->files["Data/achievements.res"] =
        "Sprite star { texture = \"Data/star.png\" rect = 0, 0, 8, 8 }\n";
    engine->AddTextureFile("Data/star.png", 1, {8, 8, 8, 8});
    // Five elements: a full one, one with just a name, one with half a position and an unknown
    // sprite, a second "first" with another score, and an empty one.
    m_Root.Write(
        kFile,
        "<Achievements><Resources>Data/achievements.res</Resources>"
        "<achievement><name>first</name><sprite>star</sprite><score>50</score>"
        "<radius>2.5</radius><desc>tok_desc</desc><desc_name>tok_name</desc_name>"
        "<position><x>1</x><y>2</y></position><dlg_position><x>3</x><y>4</y></dlg_position>"
        "<particle>fx</particle><particle_pos><x>5</x><y>6</y></particle_pos></achievement>"
        "<achievement><name>bare</name></achievement>"
        "<achievement><name>half</name><position><x>9</x></position>"
        "<sprite>missing</sprite></achievement>"
        "<achievement><name>first</name><score>7</score></achievement>"
        "<achievement/>"
        "</Achievements>");
    // The list file lies in the temporary folder and is read through the module, so the module
    // must be loaded before the list.
    ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, m_Root.Path().c_str()));
    g_LevelScore = 0;
    m_OldEngine = g_Engine;
    g_Engine = engine;  // for the log
  }
  // The achievements go first, while the engine that owns their sprites is still there. The
  // current game is cleared because it may point to a local of the test that has already ended.
  void TearDown() override {
    g_Achievements.Clear();
    g_ProfileManager.Clear();
    g_CurrentGame = nullptr;
    g_LevelScore = 0;
    g_Engine = m_OldEngine;
    UnloadVfsModule();
    RecordingEngineTest::TearDown();
  }
  // Adds a profile that has already earned the given names. The award tests count on it being the
  // current one.
  static void AddCurrentProfile(std::initializer_list<const char*> achieved = {}) {
    TProfile profile;
    profile.name = u"Ann";
    for (const char* name : achieved) profile.progress.achievements.insert(name);
    g_ProfileManager.AddProfile(profile);
  }

  TempDir m_Root;
  Engine_Impl* m_OldEngine = nullptr;
};

TEST_F(AchievementListTest, ElementsLoadWhatTheyHold) {
  ASSERT_TRUE(g_Achievements.Load());
  // Neither the repeated name nor the missing one drops an element: the list keeps all five, and
  // only the lookup picks among them.
  ASSERT_EQ(g_Achievements.GetAchievements().size(), 5u);

  const TAchievement* first = g_Achievements.Find("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->score, 50);  // the first of two of that name
  ASSERT_NE(first->sprite, nullptr);
  EXPECT_EQ(first->sprite->width, 8.0f);
  EXPECT_EQ(first->radius, 2.5f);
  EXPECT_EQ(first->desc, u"tok_desc");  // a token the location does not know
  EXPECT_EQ(first->desc_name, u"tok_name");
  EXPECT_EQ(first->desc_find, u"");
  EXPECT_EQ(first->position, engVector(1, 2));
  EXPECT_EQ(first->dlg_position, engVector(3, 4));
  EXPECT_EQ(first->particle, "fx");
  EXPECT_EQ(first->particle_pos, engVector(5, 6));

  const TAchievement* bare = g_Achievements.Find("bare");
  ASSERT_NE(bare, nullptr);
  // An element with nothing but a name is still valid and gets a zero score and no sprite.
  EXPECT_EQ(bare->score, 0);
  EXPECT_EQ(bare->sprite, nullptr);

  const TAchievement* half = g_Achievements.Find("half");
  ASSERT_NE(half, nullptr);
  // A position counts only with both coordinates: x alone is 9 in the file, yet the result is (0,
  // 0) and not (9, 0).
  EXPECT_EQ(half->position, engVector(0, 0));
  // An unknown sprite name leaves the pointer null and keeps the element, so users of the list
  // must expect null.
  EXPECT_EQ(half->sprite, nullptr);
  EXPECT_NE(g_Achievements.Find(""), nullptr);  // the element without a name
  // The lookup is case-sensitive.
  EXPECT_EQ(g_Achievements.Find("FIRST"), nullptr);
}

TEST_F(AchievementListTest, AwardsAddTheScoreWhileAGameHasTime) {
  ASSERT_TRUE(g_Achievements.Load());
  TimedGame game;
  // The awarded flag and the points are separate results: an award may succeed and add nothing, as
  // when the time has run out or no game is set.
  struct Case {
    const char* title;
    bool profile;
    bool achieved;
    bool game;
    int32_t remaining;
    bool awarded;
    int32_t points;
  };
  const Case cases[] = {
      {"no profile", false, false, true, 30, false, 0},
      {"already achieved", true, true, true, 30, false, 0},
      {"time run out", true, false, true, 0, true, 0},
      {"no game", true, false, false, 30, true, 0},
      {"time left", true, false, true, 30, true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Profiles are cleared for each row, otherwise the name achieved in one row would block the
    // award in the later ones.
    g_ProfileManager.Clear();
    if (c.profile)
      AddCurrentProfile(c.achieved ? std::initializer_list<const char*>{"first"}
                                   : std::initializer_list<const char*>{});
    game.remaining = c.remaining;
    g_CurrentGame = c.game ? &game : nullptr;
    g_LevelScore = 0;
    EXPECT_EQ(g_Achievements.AwardByName("first"), c.awarded);
    EXPECT_EQ(g_LevelScore, c.points);
  }
  // The profile's set is filled at the level end only: a second award counts.
  EXPECT_TRUE(g_Achievements.AwardByName("first"));
  // The last row left 50 points, and the repeated award adds another 50.
  EXPECT_EQ(g_LevelScore, 100);
  EXPECT_FALSE(g_Achievements.AwardByName(""));
  EXPECT_FALSE(g_Achievements.AwardByName("none"));
  EXPECT_FALSE(g_Achievements.Award(nullptr));

  // Forced points count without a game; the sum saturates.
  g_CurrentGame = nullptr;
  // The return value is the amount added: 0 for unforced points without a game, while the forced
  // -5 takes 100 down to 95.
  EXPECT_EQ(AddLevelScore(5, false), 0);
  EXPECT_EQ(AddLevelScore(-5, true), -5);
  EXPECT_EQ(g_LevelScore, 95);
  // 95 plus INT_MAX would overflow, so the sum stops at INT_MAX, and a second addition leaves it
  // there.
  AddLevelScore(INT_MAX, true);
  AddLevelScore(INT_MAX, true);
  EXPECT_EQ(g_LevelScore, INT_MAX);
}

TEST_F(AchievementListTest, MissingFilesAndClearLeaveNothing) {
  ASSERT_TRUE(g_Achievements.Load());
  g_Achievements.Clear();
  EXPECT_TRUE(g_Achievements.GetAchievements().empty());
  // Emptying the list is not enough: the count of resource users must also be back at zero, or the
  // sprite has leaked a reference.
  EXPECT_EQ(RecordingEngine::Users(), 0);

  EXPECT_FALSE(g_Achievements.LoadFile("Data/none.xml"));
  EXPECT_FALSE(g_Achievements.LoadFile(nullptr));
  m_Root.Write("Data/noresources.xml",
               "<Achievements><achievement><name>a</name></achievement></Achievements>");
  // Without a resources element the whole file is refused, including the valid achievement in it.
  EXPECT_FALSE(g_Achievements.LoadFile("Data/noresources.xml"));
  EXPECT_TRUE(g_Achievements.GetAchievements().empty());
  // Two lines for three refusals: the null path is turned down without a message.
  EXPECT_EQ(engine->log, (std::vector<std::string>{
                             "Achievement file Data/none.xml not read: missing or no XML",
                             "Achievement file Data/noresources.xml refused: no \"Achievements\" "
                             "with \"Resources\""}));
  // With a profile present, the failed award can only come from the empty list and not from the
  // missing profile.
  AddCurrentProfile();
  EXPECT_FALSE(g_Achievements.AwardByName("a"));
}

}  // namespace
