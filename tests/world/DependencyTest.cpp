// Sub-location dependencies: texts to conditions, conditions against a
// profile, the location lookups and the level title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

using Conditions = std::map<int, std::vector<TDependencyCondition>>;

// Stands in for a running match-3 board; LevelTitle compares it with a plain CBaseGame, for which
// no title is shown.
class Match3Game : public CBaseGame {
 public:
  bool IsMatch3Game() const override { return true; }
};

class Dependencies : public testing::Test {
 protected:
  void SetUp() override {
    g_ProfileManager.Clear();
    TProfile record;
    record.name = u"tester";
    // Points into the manager's own storage, so it must not be used after
    // g_ProfileManager.Clear().
    profile = &g_ProfileManager.AddProfile(record);
    g_CurrentPlayer = 0;
  }
  void TearDown() override {
    g_ProfileManager.Clear();
    g_SubLocationDependencies.clear();
    g_GlobalMapLook = TGlobalMapAdvanced{};
    g_CurrentGame = nullptr;
    g_CurrentLocation = TLocation{};
  }
  // Gives the conditions stored for a single sub-location, number 4. No entry and an empty entry
  // both come back as an empty map. The table runs texts one after another, so each build also has
  // to drop what the one before it stored.
  static Conditions Parse(const std::vector<std::string>& texts) {
    TLocation location;
    TSubLocation sub;
    sub.n = 4;
    sub.enable_work_dependes = texts;
    location.Location.push_back(sub);
    BuildSubLocationDependencies(location);
    const auto it = g_SubLocationDependencies.find(4);
    return it == g_SubLocationDependencies.end() ? Conditions{} : it->second;
  }
  // Creates the record on first use and writes the key into it as well, so the map key and
  // sub_location_number agree.
  TGameProgress& Record(int sub) {
    TGameProgress& record = profile->progress.sub_location_progress[sub];
    record.sub_location_number = sub;
    return record;
  }

  TProfile* profile = nullptr;
};

TEST_F(Dependencies, TextsToConditions) {
  // The map key is the condition kind: 0 subloc, 1 game, 2 sub, 3 window, 4 finish_window, 5
  // min_emotion. Kind names are found anywhere in the text, so "finish_window:chest" also counts
  // as a window condition and gives both 3 and 4. Kinds 1 and 2 need a bar after the value, even
  // with nothing behind it.
  const struct {
    const char* text;
    Conditions expected;
  } cases[] = {
      {"subloc:3", {{0, {{"3", ""}}}}},  // also "sub", dropped without a bar
      {"game:2", {}},
      {"game:2|0", {{1, {{"2", "0"}}}}},
      {"sub:door|", {{2, {{"door", ""}}}}},
      {"sub:door", {}},
      {"finish_window:chest", {{3, {{"chest", ""}}}, {4, {{"chest", ""}}}}},
      {"min_emotion:40", {{5, {{"40", ""}}}}},
      {"max_emotion:", {}},  // empty value
      {"mood:40", {}},       // no kind name
      {"subloc 3", {}},      // no colon
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse({c.text}), c.expected) << c.text;
  EXPECT_EQ(FindKeyedValue(nullptr, "game:1"), "");
  // The key may stand inside a longer word, and other text may come between it and the colon; the
  // value is what follows the colon.
  EXPECT_EQ(FindKeyedValue("game", "xgame x:1|2"), "1|2");
  std::string first = "kept", second = "kept";
  // 7 is no known kind: the split is refused and the output text keeps its old value.
  EXPECT_FALSE(SplitDependencyText(7, "x", first, second));
  EXPECT_EQ(first, "kept");
}

TEST_F(Dependencies, ConditionsAgainstTheProfile) {
  TGameProgress& two = Record(2);
  // Sub-location 2 stands at game 1, so game 0 counts as passed (1 > 0) and game 1 does not.
  // Sub-location 5 is done, which satisfies any game number, even 9.
  two.game_number = 1;
  Record(5).sub_location_done = 1;
  // Lets the sub condition {"gate", "7"} pass by its number although no condition is named "gate";
  // "door" passes by its name.
  Record(6).sub_game_ids = {7};
  profile->progress.condition_names = {"door"};
  // A window condition is met by the name being listed, even with flag 0; finish_window also needs
  // the flag set, so "chest" fails it and "box" passes.
  profile->progress.condition_flags = {{"chest", 0}, {"box", 1}};
  // Both emotion limits include their own value: a mood of 70 passes a minimum and a maximum of
  // 70, and fails a minimum of 71 and a maximum of 69.
  profile->progress.GetLocationState(0).mood = 70;
  const struct {
    int kind;
    TDependencyCondition condition;
    bool result;
    bool emotionOk;
  } cases[] = {
      {DEPENDENCY_SUBLOC, {"5", ""}, true, true},
      {DEPENDENCY_SUBLOC, {"2", ""}, false, true},
      {DEPENDENCY_GAME, {"2", "0"}, true, true},
      {DEPENDENCY_GAME, {"2", "1"}, false, true},
      {DEPENDENCY_GAME, {"5", "9"}, true, true},  // finished
      {DEPENDENCY_GAME, {"3", "0"}, false, true},
      {DEPENDENCY_SUB, {"gate", "7"}, true, true},
      {DEPENDENCY_SUB, {"door", ""}, true, true},
      {DEPENDENCY_SUB, {"gate", ""}, false, true},
      {DEPENDENCY_WINDOW, {"chest", ""}, true, true},
      {DEPENDENCY_FINISH_WINDOW, {"chest", ""}, false, true},
      {DEPENDENCY_FINISH_WINDOW, {"box", ""}, true, true},
      {DEPENDENCY_MIN_EMOTION, {"70", ""}, true, true},
      {DEPENDENCY_MIN_EMOTION, {"71", ""}, false, false},
      {DEPENDENCY_MAX_EMOTION, {"70", ""}, true, true},
      {DEPENDENCY_MAX_EMOTION, {"69", ""}, false, false},
      {9, {"1", ""}, false, true},
  };
  for (const auto& c : cases) {
    // Starts false so that the expected true values must be written by the call itself; further
    // down it starts true to prove the opposite.
    bool emotionOk = false;
    EXPECT_EQ(CheckSubLocationCondition(c.kind, c.condition, emotionOk), c.result)
        << c.kind << " " << c.condition.first;
    EXPECT_EQ(emotionOk, c.emotionOk) << c.kind << " " << c.condition.first;
  }
  profile->progress.GetLocationState(0).mood = 71;
  bool emotionOk = true;
  EXPECT_FALSE(CheckSubLocationCondition(DEPENDENCY_MAX_EMOTION, {"70", ""}, emotionOk));
  EXPECT_FALSE(emotionOk);

  g_ProfileManager.Clear();
  // Without any profile the condition counts as not met, though the same one passed above.
  EXPECT_FALSE(CheckSubLocationCondition(DEPENDENCY_WINDOW, {"chest", ""}, emotionOk));
}

TEST_F(Dependencies, SubLocationTests) {
  TLocation location;
  for (int n : {1, 2}) {
    TSubLocation sub;
    sub.n = n;
    location.Location.push_back(sub);
  }
  // Sub-location 2 needs sub-location 1 done and a mood of at least 80. Sub-location 1 has no
  // conditions and is open from the start.
  location.Location[1].enable_work_dependes = {"subloc:1", "min_emotion:80"};
  BuildSubLocationDependencies(location);
  bool emotionOk = true;
  EXPECT_TRUE(AreSubLocationDependenciesMet(1, location, emotionOk));
  EXPECT_FALSE(AreSubLocationDependenciesMet(3, location, emotionOk));  // not in the location
  EXPECT_TRUE(emotionOk);
  EXPECT_FALSE(AreSubLocationDependenciesMet(2, location, emotionOk));
  EXPECT_TRUE(emotionOk);  // progress failed first
  Record(1).sub_location_done = 1;
  // Progress is met now, so the mood is what fails, and emotionOk tells the caller so.
  EXPECT_FALSE(AreSubLocationDependenciesMet(2, location, emotionOk));
  EXPECT_FALSE(emotionOk);
  profile->progress.GetLocationState(0).mood = 90;
  emotionOk = true;
  EXPECT_TRUE(AreSubLocationDependenciesMet(2, location, emotionOk));
}

TEST_F(Dependencies, LevelTitle) {
  // The title asks the games layer which game plays.
  InstallPlayedGames();
  // Both ends of a range belong to it: levels 0 to 2 read "early", 3 to 5 "late", and 6 lies in
  // neither, which gives an empty title.
  g_GlobalMapLook.Level_Text = {{0, 2, "", {}, "early"}, {3, 5, "", {}, "late"}};
  EXPECT_EQ(GetCurrentLevelTitle(), u"early");  // no record: the first
  profile->progress.current_sub_location = 1;
  const struct {
    int level;
    const char16_t* title;
  } cases[] = {{0, u"early"}, {2, u"early"}, {3, u"late"}, {5, u"late"}, {6, u""}};
  for (const auto& c : cases) {
    Record(1).game_number = c.level;
    EXPECT_EQ(GetCurrentLevelTitle(), c.title) << c.level;
  }
  Match3Game board;
  g_CurrentGame = &board;
  // Level 4 lies in 3 to 5, so the board shows "late"; the plain game below gets no title at the
  // same level.
  Record(1).game_number = 4;
  EXPECT_EQ(GetCurrentLevelTitle(), u"late");
  CBaseGame scene;
  g_CurrentGame = &scene;
  EXPECT_EQ(GetCurrentLevelTitle(), u"");
}

// Gives the two overrides a world object needs to be created here; the trigger test fills in just
// the description and the state.
class TypedObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

TEST_F(Dependencies, LocationLookupsAndTriggers) {
  TSubLocation sub;
  sub.n = 3;
  for (int n : {0, 1, 2}) {
    TGame game;
    game.n = n;
    // Game 0 gets another type, so the first scene game is game 1 and not simply the first in the
    // list.
    game.game_type = n == 0 ? 5 : 1;
    sub.Games.push_back(game);
  }
  TSubGameDesc entry;
  entry.clk_object = "door";
  entry.state = 1;
  sub.Games[1].subgames.push_back(entry);
  g_CurrentLocation.Location.push_back(sub);
  EXPECT_EQ(g_CurrentLocation.FindSubLocation(3)->FindFirstSceneGame()->n, 1);
  EXPECT_EQ(g_CurrentLocation.FindSubLocation(4), nullptr);

  TGameProgress record;
  // 2 is the last game of the sub-location. Being the last is not enough without the done mark,
  // and the mark is not enough for game 1.
  record.game_number = 2;
  EXPECT_FALSE(IsLastGameOfSubLocation(3, record));  // not marked
  record.sub_location_done = 1;
  EXPECT_TRUE(IsLastGameOfSubLocation(3, record));
  record.game_number = 1;
  EXPECT_FALSE(IsLastGameOfSubLocation(3, record));

  // The trigger check looks at the sub-games of the current game in the current sub-location, so
  // both numbers must lead to the game that holds the "door" entry.
  g_CurrentSubLocation = 3;
  g_CurrentGameNumber = 1;
  THidingObjectDesc desc;
  desc.type = "door";
  // Two states make 1 the last index, so an out-of-range current_state of 5 counts as 1 and
  // matches the entry's state.
  desc.states.resize(2);
  TypedObject object;
  object.description = &desc;
  object.current_state = 5;  // past the end: the last state
  EXPECT_TRUE(IsSubGameTrigger(&object));
  for (const char* type : {"Door", "door ", "doo"}) {
    desc.type = type;
    EXPECT_FALSE(IsSubGameTrigger(&object)) << type;
  }
  // The explicit length keeps the zero byte and the x in the string. A comparison that stopped at
  // the zero would take it for "door".
  desc.type = std::string("door\0x", 6);
  EXPECT_FALSE(IsSubGameTrigger(&object));
  // The sub-location has no game 9, so there are no sub-games to match and the same object
  // triggers nothing.
  g_CurrentGameNumber = 9;
  desc.type = "door";
  EXPECT_FALSE(IsSubGameTrigger(&object));
  EXPECT_EQ(GetGameSubGames(9), nullptr);
}

}  // namespace
