// The find lists of a game: the "finds" text, the choice of the list from
// the candidates, the trimming to find_count, the lines of "list_game" and
// their order, and which clicked objects the list admits.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/ListBoxBaseElement.h"
#include "support/GuiTestKit.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HOScene.h"

void PrintTo(const TFindEntry& entry, std::ostream* out) {
  *out << entry.type << ':' << entry.count;
}

namespace {

class TypedObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// What a line shows: its text, number and flags.
struct TLine {
  std::u16string text;
  int number = -1;
  bool active = true;
  bool done = false;
  bool operator==(const TLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TLine& line) {
  out << '"';
  for (char16_t c : line.text) out << (c < 128 ? char(c) : '?');
  return out << "\" #" << line.number << (line.active ? " active" : "")
             << (line.done ? " done" : "");
}

class FindList : public testing::Test {
 protected:
  void SetUp() override {
    saved_params = g_GameParams;
    g_GameParams.random_list = false;
    g_GameParams.vertical_toolbar = false;
    g_GameParams.list_particle_accept = "fx_test";
    g_FreePlayMode = false;
    g_LastFoundType.clear();
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    Mood(50);
    // "list_game": two rows to a column.
    ASSERT_TRUE(kit.LoadLayer(
        2, GuiTestKit::GuiFile("<ctrls><ctrl><type>ListBox</type><name>list_game</name>"
                               "<width>300</width><height>60</height>"
                               "<max_in_column>2</max_in_column></ctrl></ctrls>")));
    list = dynamic_cast<CBaseListBox*>(g_GuiManager.GetDialog(2, "list_game"));
    ASSERT_NE(list, nullptr);
    game.list_game = list;
    for (const char* type : {"cup", "vase", "key", "lamp", "a", "b", "x", "ghost", "rug"}) {
      THidingObjectDesc desc;
      desc.name = std::string("d_") + type;
      desc.type = type;
      desc.name_desc = std::string("n_") + type;
      desc.states.resize(1);
      if (desc.type == "ghost") desc.min_emotion = 90;  // out of the player's range
      desc.decor = desc.type == "rug";
      registry.AddDescription(desc);
    }
    TWorldField field;
    own_field = registry.AddField(field, &game);
    other_field = registry.AddField(field, nullptr);
  }
  void TearDown() override {
    registry.DeleteAllFields();
    registry.Clear();
    g_ProfileManager.Clear();
    g_GameParams = saved_params;
    g_FreePlayMode = false;
    g_LastFoundType.clear();
  }
  void Mood(int value) {
    g_ProfileManager.GetCurrentProfile()->progress.GetLocationState(g_CurrentPlayer).mood = value;
  }
  // count objects of the type in the field.
  TypedObject* Put(const std::string& type, int count = 1, TWorldFieldGroup* field = nullptr) {
    TypedObject* last = nullptr;
    for (int i = 0; i < count; ++i) {
      auto object = std::make_unique<TypedObject>();
      last = object.get();
      last->description = registry.FindObject(type);
      (field ? field : own_field)->objects.insert(std::move(object));
    }
    return last;
  }
  std::vector<TLine> Lines() const {
    std::vector<TLine> lines;
    for (int i = 0; i < list->GetCount(); ++i) {
      const CListBoxBaseElement* item = list->GetItem(i);
      lines.push_back({item->text, item->number, item->available, item->hold_last_frame});
      EXPECT_EQ(item->alpha, item->available ? 255.0f : 128.0f) << lines.back();
      EXPECT_EQ(item->description, registry.FindObject(item->description->type));
    }
    return lines;
  }

  GuiTestKit kit;
  CWorldObjectRegistry& registry = g_WorldObjectRegistry;
  CBaseGame game;
  CBaseListBox* list = nullptr;
  TWorldFieldGroup* own_field = nullptr;
  TWorldFieldGroup* other_field = nullptr;
  TGameParams saved_params;
};

TEST_F(FindList, FindsTextGivesTheCandidatesAndExtras) {
  const struct {
    const char* finds;
    std::vector<TFindEntry> plain, starred;
    std::vector<TFindNameExtra> extras;
  } cases[] = {
      {"cup#2", {{"cup", 2}}, {}, {{"cup", ""}}},
      {"lamp,gold#1*", {}, {{"lamp", 1}}, {{"lamp", "gold"}}},
      {"cup#2|vase#1|key#1*",
       {{"cup", 2}, {"vase", 1}},
       {{"key", 1}},
       {{"cup", ""}, {"vase", ""}, {"key", ""}}},
      // Pieces without '#' add nothing anywhere, empty ones included.
      {"cup|vase,blue|", {}, {}, {}},
      {"", {}, {}, {}},
      // '#' before ',': the type runs to the ',' and the extra is what follows it.
      {"cup#2,gold", {{"cup#2", 2}}, {}, {{"cup#2", "gold"}}},
      {"a,b,c#3", {{"a", 3}}, {}, {{"a", "b,c"}}},
      // Only leading digits count; past int's range the count is the largest int.
      {"vase#x|key#4b|lamp#-2",
       {{"vase", 0}, {"key", 4}, {"lamp", 0}},
       {},
       {{"vase", ""}, {"key", ""}, {"lamp", ""}}},
      {"cup#99999999999", {{"cup", INT_MAX}}, {}, {{"cup", ""}}},
  };
  for (const auto& c : cases) {
    CBaseGame fresh;
    fresh.BuildFindCandidates(c.finds);
    EXPECT_EQ(fresh.find_names, c.plain) << c.finds;
    EXPECT_EQ(fresh.starred_find_names, c.starred) << c.finds;
    EXPECT_EQ(fresh.find_name_extras, c.extras) << c.finds;
    EXPECT_TRUE(fresh.find_list.empty()) << c.finds;  // no list control
  }
  // A second call replaces the candidates; the extras add up.
  CBaseGame again;
  again.BuildFindCandidates("cup#1");
  again.BuildFindCandidates("vase#2");
  EXPECT_EQ(again.find_names, (std::vector<TFindEntry>{{"vase", 2}}));
  EXPECT_EQ(again.find_name_extras.size(), 2u);
}

TEST_F(FindList, BuildChoosesStarredFirstKeepsFindCountAndTrimsTheSurplusFromTheBack) {
  Put("cup", 3);
  Put("vase");
  Put("key");
  Put("a");
  Put("b");
  Put("x");
  Put("ghost");
  Put("lamp", 2, other_field);  // another game's objects: not counted
  const struct {
    const char* finds;
    int find_count;
    std::map<std::string, int> found;
    std::vector<TFindEntry> expected;
  } cases[] = {
      // key put in front; key 1 + cup 3 exceed 2 by two, taken from cup.
      {"cup#2|vase#1|key#1*", 2, {}, {{"key", 1}, {"cup", 1}}},
      {"cup#2|vase#1|key#1*", 10, {}, {{"key", 1}, {"cup", 3}, {"vase", 1}}},
      {"cup#2|vase#1|key#1*", 4, {}, {{"key", 1}, {"cup", 3}}},
      // A surplus of one on a last count of 1 drops that entry.
      {"cup#1|vase#1", 3, {}, {{"cup", 3}}},
      // Two starred entries end in reverse order.
      {"a#1*|b#1*|cup#1", 5, {}, {{"b", 1}, {"a", 1}, {"cup", 3}}},
      // x#0 keeps every x out, and each one kept out widens the window.
      {"x#0*|vase#1|x#1|key#1", 3, {}, {{"vase", 1}, {"key", 1}}},
      // Unavailable types stay at the end with count 0 (plain ones, then
      // starred); a type without a description is one of them and gets no line.
      {"ghost#1*|cup#1|vase#1|nothing#1", 3, {}, {{"cup", 3}, {"nothing", 0}, {"ghost", 0}}},
      // Finds of a restored game narrow the window ...
      {"vase#1|key#1|cup#1", 3, {{"vase", 1}}, {{"vase", 1}, {"key", 1}}},
      // ... and as many found types as find_count empty the list.
      {"cup#1|vase#1", 2, {{"cup", 1}, {"key", 1}}, {}},
      // A count of lamp's objects in another game's field does not list it.
      {"lamp#1|vase#1", 5, {}, {{"lamp", 0}, {"vase", 1}}},
      // A negative find_count lists nothing (and does not remove past the end).
      {"cup#1|vase#1", -3, {}, {}},
      {"", 5, {}, {}},
  };
  for (const auto& c : cases) {
    game.find_count = c.find_count;
    game.found_counts = c.found;
    game.BuildFindCandidates(c.finds);
    EXPECT_EQ(game.find_list, c.expected) << c.finds << " / " << c.find_count;
  }
}

TEST_F(FindList, RandomListDrawsTheRemovedEntriesAndTheFirstOne) {
  for (const char* type : {"cup", "vase", "key", "a"}) Put(type);
  g_GameParams.random_list = true;
  game.find_count = 2;
  // Removals at 1 (vase) and 2 (a) of [cup vase key a], then cup swaps with index 1.
  kit.Engine().randomInts = {1, 2, 1};
  game.BuildFindCandidates("cup#1|vase#1|key#1|a#1");
  EXPECT_EQ(game.find_list, (std::vector<TFindEntry>{{"key", 1}, {"cup", 1}}));
}

TEST_F(FindList, FreePlayCountsTheSceneByTypeUpToItsMaximum) {
  g_FreePlayMode = true;
  Put("vase", 2);
  Put("cup", 1, other_field);  // every field counts
  Put("rug");                  // decor
  Put("key")->combi_mutex = 1;
  auto bare = std::make_unique<TypedObject>();  // no description
  own_field->objects.insert(std::move(bare));
  const struct {
    int max;
    std::vector<TFindEntry> expected;
  } cases[] = {
      {5, {{"cup", 1}, {"vase", 2}}},
      {1, {{"vase", 2}}},  // the first goes
      {0, {}},
      {-1, {}},  // a negative maximum ends with an empty list
  };
  for (const auto& c : cases) {
    g_GameParams.free_game_max_count_objs = c.max;
    game.find_count = 3;
    game.BuildFindCandidates("ignored#1");
    EXPECT_EQ(game.find_names, c.expected) << c.max;
    EXPECT_EQ(game.find_count, 10000);
  }
}

TEST_F(FindList, RefreshStopsAtWhatIsLeftToFind) {
  Put("cup", 3);
  Put("vase", 2);
  game.find_names = {{"cup", 2}, {"vase", 2}};
  game.find_list = game.find_names;
  game.find_count = 3;
  g_LastFoundType = "cup";
  const struct {
    std::map<std::string, int> found;
    std::vector<TLine> lines;
    bool lastFoundCleared;
  } cases[] = {
      {{}, {{u"n_cup \u21162", 2}, {u"n_vase", -1}}, true},
      // One cup found: the cup line takes the two left and vase is not reached.
      {{{"cup", 1}}, {{u"n_cup \u21162", 2}}, false},
      // Finds of a type the candidates do not hold do not count.
      {{{"key", 2}}, {{u"n_cup \u21162", 2}, {u"n_vase", -1}}, true},
      {{{"cup", 2}, {"vase", 1}}, {}, false},
  };
  for (const auto& c : cases) {
    g_LastFoundType = "cup";
    game.found_counts = c.found;
    list->AddText(u"stale", 1, nullptr);
    game.RefreshFindListPanel();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(list->GetMaxShown(), 20);
    EXPECT_EQ(g_LastFoundType.empty(), c.lastFoundCleared);
  }
  EXPECT_EQ(game.found_total, 3);
  game.list_game = nullptr;
  game.RefreshFindListPanel();  // without a list: nothing
}

TEST_F(FindList, LinesShowCountNumberAndState) {
  Put("cup", 3);
  Put("vase", 2);
  game.find_count = 100;
  const struct {
    const char* type;
    int count;
    const char* last_found;
    TLine line;
    bool particle;
  } cases[] = {
      {"cup", 3, "", {u"n_cup \u21163", 3}, false},
      {"cup", 5, "", {u"n_cup \u21163", 3}, false},  // lowered to the objects left
      {"cup", 1, "", {u"n_cup", -1}, false},
      {"cup", 0, "", {u"n_cup", 0, false}, false},  // unavailable type: inactive
      // No object left: crossed out, or the accept particle for the type just found.
      {"key", 1, "", {u"n_key", -1, false, true}, false},
      {"key", 1, "key", {u"n_key", -1, false, false}, true},
  };
  for (const auto& c : cases) {
    list->Clear();
    game.listed_count = 0;
    g_LastFoundType = c.last_found;
    game.AddListLine(registry.FindObject(c.type), list, c.count);
    ASSERT_EQ(list->GetCount(), 1) << c.type << c.count;
    EXPECT_EQ(Lines().front(), c.line) << c.type << c.count;
    EXPECT_EQ(list->GetItem(0)->GetEmitter() != -1, c.particle) << c.type << c.count;
  }
  // Only what is left to find is counted into lines.
  list->Clear();
  game.find_count = 4;
  game.found_total = 1;
  game.listed_count = 1;
  game.AddListLine(registry.FindObject("cup"), list, 3);
  EXPECT_EQ(Lines().front(), (TLine{u"n_cup \u21162", 2}));
  EXPECT_EQ(game.listed_count, 3);
  game.AddListLine(nullptr, list, 1);
  EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(FindList, VerticalToolbarPutsFinishedLinesLastInOrder) {
  Put("cup");
  Put("key");
  game.find_names = {{"vase", 1}, {"cup", 1}, {"lamp", 1}, {"key", 1}};
  game.find_list = game.find_names;
  for (const bool vertical : {false, true}) {
    g_GameParams.vertical_toolbar = vertical;
    game.RefreshFindListPanel();
    std::vector<std::u16string> texts;
    for (const TLine& line : Lines()) texts.push_back(line.text);
    const std::vector<std::u16string> expected =
        vertical ? std::vector<std::u16string>{u"n_cup", u"n_key", u"n_vase", u"n_lamp"}
                 : std::vector<std::u16string>{u"n_vase", u"n_cup", u"n_lamp", u"n_key"};
    EXPECT_EQ(texts, expected);
  }
}

TEST_F(FindList, EligibleObjectsHaveALineInTheFirstColumnOfAVerticalToolbar) {
  TypedObject* a = Put("a");
  TypedObject* b = Put("b");
  TypedObject* cup = Put("cup");
  TypedObject* vase = Put("vase");
  game.find_names = {{"a", 1}, {"b", 1}, {"cup", 1}};
  game.find_list = game.find_names;
  game.find_count = 10;
  game.RefreshFindListPanel();  // lines a, b | cup
  const struct {
    bool vertical;
    int kind;
    TypedObject* object;
    bool eligible;
  } cases[] = {
      {false, 0, cup, true},      {true, 0, cup, false}, {true, 4, cup, true},
      {true, 0, a, true},         {true, 0, b, true},    {false, 0, vase, false},
      {false, 0, nullptr, false},
  };
  for (const auto& c : cases) {
    g_GameParams.vertical_toolbar = c.vertical;
    game.game_type = c.kind;
    EXPECT_EQ(game.IsObjectEligible(c.object), c.eligible)
        << c.vertical << c.kind << (c.object ? c.object->GetTypeName() : "null");
  }
  // An object that goes to the inventory as another item is not a find.
  registry.FindObject("a")->states[0].inventory_cast_obj = "coin";
  EXPECT_FALSE(game.IsObjectEligible(a));
  game.list_game = nullptr;
  EXPECT_FALSE(game.IsObjectEligible(b));
}

TEST_F(FindList, EmotionRangeAndAvailability) {
  TypedObject* ghost = Put("ghost", 1, other_field);
  EXPECT_FALSE(game.IsInEmotionRange(ghost));
  EXPECT_FALSE(game.IsNameAvailable("ghost"));
  Mood(90);  // the bounds are included
  EXPECT_TRUE(game.IsInEmotionRange(ghost));
  EXPECT_TRUE(game.IsNameAvailable("ghost"));  // objects of any field count
  EXPECT_FALSE(game.IsNameAvailable("vase"));  // no objects
  EXPECT_FALSE(game.IsInEmotionRange(nullptr));
  g_ProfileManager.Clear();
  EXPECT_FALSE(game.IsInEmotionRange(ghost));
  EXPECT_FALSE(game.IsNameAvailable("ghost"));
}

}  // namespace
