// Prompts and achievements of a game: the two trigger parsers, prompts
// queued by time, name and count and shown once per player, the
// achievements of each trigger kind, and the collected parts of global
// objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/player/AchievementList.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "gui/AchievementPopupQueue.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "xml/GlobalObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

TEST(TriggerParsers, KeepWellFormedPiecesInStringOrder) {
  // The kinds become numbers: time is 0, find is 1 and count is 2. A piece such as time#30%lamp is
  // stored under 0 with the key 30 and the value lamp.
  const struct {
    const char* text;
    TPromptTriggers prompts;
  } promptCases[] = {
      {"time#30%lamp|find#cup%look|count#5%half",
       {{0, {{"30", "lamp"}}}, {1, {{"cup", "look"}}}, {2, {{"5", "half"}}}}},
      {"time#5%a|time#5%a", {{0, {{"5", "a"}}}}},  // duplicates count once
      {"time#5%b|time#5%a", {{0, {{"5", "b"}}}}},  // the last in string order wins
      {"time#5", {}},                              // no '%'
      {"time%a", {}},                              // no '#'
      {"clock#5%a|Time#5%a", {}},                  // kinds compare exactly
      {"time$3#5%a", {}},                          // '$' is the achievements' only
      {"", {}},
  };
  for (const auto& c : promptCases) EXPECT_EQ(ParsePromptTriggerText(c.text), c.prompts) << c.text;

  // The key here is a pair, the text after '$' and the text after '#'. So attentiveness$3#%sharp
  // gives kind 2 with the key ("3", "") and the value sharp, and end#%done has both halves empty.
  // Of two equal keys the later in string order wins, cups over bowls. A piece without '#' or of
  // an unknown kind is dropped.
  const struct {
    const char* text;
    TAchievementTriggers achievements;
  } achievementCases[] = {
      {"attentiveness$3#%sharp|end#%done",
       {{2, {{{"3", ""}, "sharp"}}}, {0, {{{"", ""}, "done"}}}}},
      {"finds_all$10#cup%cups|finds_all$10#cup%bowls", {{4, {{{"10", "cup"}, "cups"}}}}},
      {"speed$60#50%fast", {{5, {{{"60", "50"}, "fast"}}}}},
      {"end$1%done|clicks$1#%x", {}},
  };
  for (const auto& c : achievementCases)
    EXPECT_EQ(ParseAchievementTriggerText(c.text), c.achievements) << c.text;
}

class Prompts : public testing::Test {
 protected:
  void SetUp() override {
    // The control file is added before the HUD is loaded, since the dialog is described by its
    // path.
    bench.AddControlFile("Gui/promt.xml",
                         GameBench::Text("caption_text") + GameBench::Text("desc_text"));
    ASSERT_TRUE(bench.LoadHud(GameBench::Dialog("promt_dialog", "CPromtDialog", "Gui/promt.xml")));
    dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "promt_dialog"));
    ASSERT_NE(dialog, nullptr);
    Context(game);
  }
  // Prefix, sub-location, game number and token join into the name the profile remembers, here
  // village_0_2_lamp. A second game given the same context therefore shares the memory of the
  // first.
  void Context(CBaseGame& g) {
    g.SetGameDesc(&desc);
    g.prompt_prefix = "village";
    g.prompt_sub_location = 0;
    g.prompt_game = 2;
    g.SetPromptList({{"lamp", "Lamp caption", "Lamp text", {40.0f, 60.0f}}});
  }
  std::u16string ChildText(const char* name) const {
    const auto* text = dynamic_cast<const CText*>(dialog->FindChild(name));
    // A missing child answers "?", so the comparison fails with a readable value instead of
    // following a null pointer.
    return text ? text->GetText() : u"?";
  }

  GameBench bench;
  TGame desc;
  CBaseGame game;
  CXDialog* dialog = nullptr;
};

TEST_F(Prompts, TimeKeysCompareAsStringsAndFireOneACall) {
  game.ParsePromptTriggers("time#5%five|time#10%ten|find#cup_01%cup|count#3%three");
  // A time of 6 releases the key 5, so the time need not match the key exactly. At 9 the key 10 is
  // not yet due, and at 10 it joins the queue.
  game.FirePromptByTime(6);
  EXPECT_EQ(game.prompt_queue, (std::vector<std::string>{"five"}));
  game.FirePromptByTime(9);
  EXPECT_EQ(game.prompt_queue.size(), 1u);
  game.FirePromptByTime(10);
  // Names must match in full: cup_02 releases nothing, while cup_01 does.
  game.FirePromptByName("cup_02");
  game.FirePromptByName("cup_01");
  game.FirePromptByName("cup_01");  // fired triggers are gone
  // A count of 2 does not reach the key 3, so three is queued by the second call.
  game.FirePromptByCount(2);
  game.FirePromptByCount(3);
  EXPECT_EQ(game.prompt_queue, (std::vector<std::string>{"five", "ten", "cup", "three"}));
}

TEST_F(Prompts, APromptIsShownOnceToAPlayerAcrossASaveAndReload) {
  game.ShowPrompt("lamp");
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(ChildText("caption_text"), u"Lamp caption");
  EXPECT_EQ(ChildText("desc_text"), u"Lamp text");
  EXPECT_EQ(dialog->GetPos(), engVector(40.0f, 60.0f));
  // The dialog is closed so that its visibility further down can come only from the second game.
  dialog->Close(true);

  ASSERT_TRUE(bench.ReloadProfile());
  EXPECT_EQ(bench.Profile().progress.story_names.count("village_0_2_lamp"), 1u);
  // A new game object has no memory of its own, so what holds the prompt back is the name in the
  // reloaded profile.
  CBaseGame again;
  Context(again);
  again.ShowPrompt("lamp");
  EXPECT_FALSE(dialog->IsVisible());

  // A token without a text shows nothing but is remembered all the same.
  again.ShowPrompt("ghost");
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(bench.Profile().progress.story_names.count("village_0_2_ghost"), 1u);
}

class Achievements : public testing::Test {
 protected:
  // Writes a list holding the names the triggers below use, each worth 10. The name "unknown" is
  // left out on purpose for the last case of the kinds test.
  void SetUp() override {
    std::string list = "<Achievements><Resources>Fixtures/bench.res</Resources>";
    for (const char* name :
         {"a3", "a6", "f0", "f2", "f150", "cups", "cups11", "fast", "faster", "done", "done2"})
      list += std::string("<achievement><name>") + name + "</name><score>10</score></achievement>";
    bench.kit.AddFile("Fixtures/achievements.xml", list + "</Achievements>");
    ASSERT_TRUE(g_Achievements.LoadFile("Fixtures/achievements.xml"));
    g_AchievementPopupQueue.OnLayerReleased();
    game.SetGameDesc(&desc);
  }
  void TearDown() override {
    // The list is global and outlives the fixture, so it is emptied for the tests that follow.
    g_Achievements.Clear();
    g_AchievementPopupQueue.OnLayerReleased();
  }
  // What the kind awards with the triggers: the names newly achieved.
  std::set<std::string> Award(const char* triggers, int kind) {
    // The names of the call before are cleared first, so the answer holds what this call alone
    // achieved.
    game.achieved_names.clear();
    game.ParseAchievementTriggers(triggers);
    game.CheckAchievements(kind);
    return game.achieved_names;
  }

  GameBench bench;
  TGame desc;
  CBaseGame game;
};

// An achievement the profile already holds is not awarded, so the cases below that expect a name
// each expect a different one. A new case should bring its own name to the list in SetUp.
TEST_F(Achievements, EachKindChoosesItsTrigger) {
  using Names = std::set<std::string>;
  const char* attentive = "attentiveness$3#%a3|attentiveness$6#%a6";
  const char* clicks = "false_clicks$0#%f0|false_clicks$2#%f2|false_clicks$150#%f150";
  const char* finds = "finds_all$10#cup%cups|finds_all$11#cup%cups11";
  const char* speed = "speed$100#50%fast|speed$40#50%faster";

  // The trigger value is a lower limit and the highest one reached is chosen: 5 reaches 3 but not
  // 6. With 2 neither is reached.
  game.attentiveness_count = 5;
  EXPECT_EQ(Award(attentive, ACHIEVEMENT_ATTENTIVENESS), Names{"a3"});
  game.attentiveness_count = 2;
  EXPECT_EQ(Award(attentive, ACHIEVEMENT_ATTENTIVENESS), Names{});

  // For false clicks the value is an upper limit and the tightest one still kept is chosen: 1 is
  // over 0 but within 2, so f2 is awarded and not f150.
  game.false_click_count = 1;
  EXPECT_EQ(Award(clicks, ACHIEVEMENT_FALSE_CLICKS), Names{"f2"});
  game.false_click_count = 0;
  EXPECT_EQ(Award(clicks, ACHIEVEMENT_FALSE_CLICKS), Names{"f0"});
  game.false_click_count = 120;  // 150 is beyond the bound
  EXPECT_EQ(Award(clicks, ACHIEVEMENT_FALSE_CLICKS), Names{});

  // The finds of this game and those in the profile are added, and the sum must equal the limit: 4
  // + 6 = 10 gives cups, 4 + 7 = 11 gives cups11, and 4 + 8 = 12 matches neither.
  game.found_counts["cup"] = 4;
  bench.Profile().progress.name_values["cup"] = 6;
  EXPECT_EQ(Award(finds, ACHIEVEMENT_FINDS_ALL), Names{"cups"});
  bench.Profile().progress.name_values["cup"] = 7;
  EXPECT_EQ(Award(finds, ACHIEVEMENT_FINDS_ALL), Names{"cups11"});
  bench.Profile().progress.name_values["cup"] = 8;
  EXPECT_EQ(Award(finds, ACHIEVEMENT_FINDS_ALL), Names{});

  // t / S * 100 <= S with t = 20 and S = 50: both qualify; the smaller limit wins.
  game.play_time = 20.0f;
  EXPECT_EQ(Award(speed, ACHIEVEMENT_SPEED), Names{"faster"});
  // The limit 100 is still kept at 60, so there it is the ratio, 120 against 50, that turns the
  // award away.
  game.play_time = 60.0f;  // above the limit 40; 60 / 50 * 100 > 50
  EXPECT_EQ(Award(speed, ACHIEVEMENT_SPEED), Names{});
  // A time of 0 against an S of 0 would put zero over zero in the ratio.
  game.play_time = 0.0f;
  EXPECT_EQ(Award("speed$100#0%fast", ACHIEVEMENT_SPEED), Names{});  // S = 0 awards nothing

  EXPECT_EQ(Award("end$2#%done2|end$1#%done", ACHIEVEMENT_END), Names{"done"});  // the first key
  // A find trigger is parsed, but checking that kind awards nothing.
  EXPECT_EQ(Award("find$1#cup%done", ACHIEVEMENT_FIND), Names{});
  // The trigger is well formed, but its achievement is not in the loaded list.
  EXPECT_EQ(Award("end#%unknown", ACHIEVEMENT_END), Names{});
}

TEST_F(Achievements, AnAchievementEarnedTwiceShowsOnePopUp) {
  game.AwardAchievementOnce("done");
  game.AwardAchievementOnce("done");
  // A pop-up may be waiting or already on screen, so both lists are added up.
  EXPECT_EQ(g_AchievementPopupQueue.GetPending().size() + g_AchievementPopupQueue.GetShown().size(),
            1u);
  EXPECT_EQ(game.achieved_names, (std::set<std::string>{"done"}));
  // One the profile already holds awards nothing at all.
  bench.Profile().progress.achievements.insert("fast");
  game.AwardAchievementOnce("fast");
  EXPECT_EQ(game.achieved_names.count("fast"), 0u);
}

// Shares one group of two parts, matched by the names left and right. Parts and group have
// different texts, and there are two sounds, so a test can tell a single find from the completed
// group.
class GlobalParts : public testing::Test {
 protected:
  void SetUp() override {
    bench.AddControlFile("Gui/global.xml", GameBench::Text("rich_text_congratulation") +
                                               GameBench::Text("rich_text_desc") +
                                               GameBench::Button("Data_Spt"));
    ASSERT_TRUE(
        bench.LoadHud(GameBench::Dialog("find_global_obj_dialog", nullptr, "Gui/global.xml")));
    dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "find_global_obj_dialog"));
    ASSERT_NE(dialog, nullptr);
    for (const char* sound : {"find_global_object", "find_global_object_full"})
      bench.kit.AddManagerSound(sound);
    group.name = "amulet";
    group.parts = {"left", "right"};
    group.desc = "amulet whole";
    group.scores = 40;
    left.name = "left";
    left.global_desc = "left half";
    right.name = "right";
    right.global_desc = "right half";
    // The reward is global, so a value left by another test is cleared first.
    g_GlobalObjectReward = 0;
  }
  std::u16string Desc() const {
    return dynamic_cast<const CText*>(dialog->FindChild("rich_text_desc"))->GetText();
  }

  GameBench bench;
  CBaseGame game;
  CXDialog* dialog = nullptr;
  TGlobalObject group;
  THidingObjectDesc left, right;
};

TEST_F(GlobalParts, TheFirstPartIsAnnouncedAndSavedARepeatChangesNothing) {
  game.FindGlobalObjectPart(&group, &left);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(Desc(), u"left half");
  EXPECT_EQ(bench.Sounds(), (std::vector<std::string>{"find_global_object"}));
  // The find is written to disk at once, without the test asking for a save; the reload then reads
  // it back.
  ASSERT_TRUE(std::filesystem::exists(bench.Profile().GetSavePath()));
  ASSERT_TRUE(bench.ReloadProfile());
  EXPECT_EQ(bench.Profile().progress.global_object_finds["amulet"],
            (std::set<std::string>{"left"}));

  // The dialog is closed and the save file removed, so that if either is there after the repeated
  // find, the repeat brought it back.
  dialog->Close(true);
  std::filesystem::remove(bench.Profile().GetSavePath());
  const int score = bench.Profile().score;
  game.FindGlobalObjectPart(&group, &left);
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(bench.Sounds().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(bench.Profile().GetSavePath()));
  EXPECT_EQ(bench.Profile().score, score);
}

TEST_F(GlobalParts, TheLastPartCompletesTheGroupWithItsScore) {
  game.FindGlobalObjectPart(&group, &left);
  dialog->Close(true);
  // The score is read between the two finds, so the difference of 40 belongs to completing the
  // group alone.
  const int score = bench.Profile().score;
  game.FindGlobalObjectPart(&group, &right);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(Desc(), u"amulet whole");
  EXPECT_EQ(bench.Sounds().back(), "find_global_object_full");
  EXPECT_EQ(bench.Profile().score, score + 40);
  EXPECT_EQ(g_GlobalObjectReward, 40);
  // After the reload both the parts and the raised score must come from the file, which shows that
  // the score was added before the save.
  ASSERT_TRUE(bench.ReloadProfile());
  EXPECT_EQ(bench.Profile().progress.global_object_finds["amulet"],
            (std::set<std::string>{"left", "right"}));
  EXPECT_EQ(bench.Profile().score, score + 40);
}

TEST_F(GlobalParts, NothingWithoutAPartAGroupOrAProfile) {
  game.FindGlobalObjectPart(nullptr, &left);
  game.FindGlobalObjectPart(&group, nullptr);
  // The profiles are cleared last, so the two calls before this lack nothing but their null
  // argument.
  g_ProfileManager.Clear();
  game.FindGlobalObjectPart(&group, &left);
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_TRUE(bench.Sounds().empty());
}

}  // namespace
