// Location, sub-location and game records: which defaults survive a read,
// dependency locks, dropped lists, and reading a location with its prompts.
#include <gtest/gtest.h>

#include <string>

#include "FakeVfs.h"
#include "XmlTestUtil.h"
#include "xml/Location.h"

namespace {

constexpr const char* kRequiredGame =
    "<n>4</n><starting_default_game_n>2</starting_default_game_n>"
    "<return_to_game_n>1</return_to_game_n><path>scene.xml</path>"
    "<back_width>2048</back_width><back_height>768</back_height>";

std::string Game(const std::string& body) { return "<Game>" + body + "</Game>"; }

// Records built in these tests take exit_pos from this parameter.
class GameRecord : public testing::Test {
 protected:
  void SetUp() override { g_GameParams.hint_exit_from_minigame_default_pos = {30, 40}; }
  void TearDown() override { g_GameParams = TGameParams{}; }
};

TEST(SubLocation, DefaultsAndLocksByWhatTheItemGives) {
  struct Case {
    const char* xml;
    bool reads;
    bool enableDefault;  // after the dependency locks
    int lockState;
  };
  const Case cases[] = {
      {"<s><n>3</n></s>", true, true, 0},
      // Games is offered to enable_default first, which is reset.
      {"<s><n>3</n><Games/></s>", true, false, 0},
      {"<s><n>3</n><enable_default>1</enable_default></s>", true, true, 0},
      {"<s><n>3</n><enable_default>0</enable_default></s>", true, false, 0},
      {"<s><n>3</n><enable_default>1</enable_default>"
       "<enable_dependes><param>1</param></enable_dependes></s>",
       true, false, 1},
      {"<s><n>3</n><enable_default>1</enable_default><enable_dependes/></s>", true, true, 0},
      {"<s><player_index>1</player_index></s>", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    TLocation location;
    location.Location.emplace_back();
    TSubLocation& sub = location.Location.back();
    EXPECT_EQ(ReadText(c.xml, &sub), c.reads);
    location.LockDependentSubLocations();
    EXPECT_EQ(sub.enable_default, c.enableDefault);
    EXPECT_EQ(sub.lock_state, c.lockState);
    EXPECT_EQ(sub.player_index, 0);
    EXPECT_EQ(sub.n, c.reads ? 3 : -1);
  }
}

TEST(SubLocation, LockLeavesSubLocationsWithoutDependenciesAlone) {
  TLocation location;
  location.Location.resize(2);
  location.Location[0].lock_state = 5;
  location.Location[0].enable_default = false;
  location.Location[1].enable_dependes = {0};
  location.LockDependentSubLocations();
  EXPECT_EQ(location.Location[0].lock_state, 5);
  EXPECT_FALSE(location.Location[0].enable_default);
  EXPECT_EQ(location.Location[1].lock_state, 1);
}

TEST_F(GameRecord, OnlyTheRequiredMembers) {
  TGame game;
  ASSERT_TRUE(ReadText(Game(kRequiredGame), &game));
  EXPECT_EQ(game.n, 4);
  EXPECT_EQ(game.starting_default_game_n, 2);
  EXPECT_EQ(game.path, "scene.xml");
  EXPECT_EQ(game.back_width, 2048.0f);
  // Declared between the required ones and not given: reset to zero.
  EXPECT_EQ(game.sub_game_translate, 0);
  // Declared after back_height: constructor defaults.
  EXPECT_EQ(game.game_time, 10);
  EXPECT_EQ(game.exit_pos, (engVector{30, 40}));
  EXPECT_TRUE(game.full_path.empty());
}

TEST_F(GameRecord, AGameWithoutBackWidthDropsTheWholeList) {
  TSubLocation sub;
  const std::string withoutWidth =
      "<n>5</n><starting_default_game_n>-1</starting_default_game_n>"
      "<return_to_game_n>-1</return_to_game_n><path>p</path><back_height>600</back_height>";
  EXPECT_TRUE(ReadText("<s><n>1</n><Games>" + Game(kRequiredGame) + Game(withoutWidth) +
                           "</Games><game_data>data</game_data></s>",
                       &sub));
  EXPECT_TRUE(sub.Games.empty());
  // Games is offered to game_data, which is reset; its own element is left over.
  EXPECT_TRUE(sub.game_data.empty());

  EXPECT_TRUE(ReadText(
      "<s><n>1</n><Games>" + Game(kRequiredGame) + "</Games><game_data>data</game_data></s>",
      &sub));
  ASSERT_EQ(sub.Games.size(), 1u);
  EXPECT_EQ(sub.game_data, "data");
}

TEST_F(GameRecord, InventoryFinishWithoutItsListKeepsItsDefaultsAndResetsTheRest) {
  TGame game;
  game.inventory_finish.image = "kept";
  ASSERT_TRUE(ReadText(Game(std::string(kRequiredGame) +
                            "<inventory_finish><image>img</image></inventory_finish>"
                            "<kill_inventory><list><action>key</action></list></kill_inventory>"
                            "<final_image>f</final_image>"),
                       &game));
  EXPECT_EQ(game.inventory_finish.image, "kept");
  EXPECT_TRUE(game.kill_inventory.list.empty());
  EXPECT_TRUE(game.final_image.empty());
  EXPECT_EQ(game.exit_pos, (engVector{0, 0}));
  EXPECT_EQ(game.game_time, 0);
}

TEST_F(GameRecord, ListItemsStartFromTheirOwnDefaults) {
  TGame game;
  ASSERT_TRUE(ReadText(
      Game(std::string(kRequiredGame) +
           "<subgames><subgame><clk_object>door</clk_object></subgame></subgames>"
           "<find_open_objects><block><find>key</find><open>box</open></block></find_open_objects>"
           "<inventory_finish><list><action>ring</action></list></inventory_finish>"
           "<pre_activated_objects><object><type>lamp</type></object></pre_activated_objects>"),
      &game));
  ASSERT_EQ(game.subgames.size(), 1u);
  EXPECT_EQ(game.subgames[0].clk_object, "door");
  EXPECT_EQ(game.subgames[0].game, -1);
  EXPECT_EQ(game.subgames[0].sublocation, -1);
  ASSERT_EQ(game.find_open_objects.size(), 1u);
  EXPECT_EQ(game.find_open_objects[0].open, "box");
  EXPECT_EQ(game.inventory_finish.list, std::vector<std::string>{"ring"});
  ASSERT_EQ(game.pre_activated_objects.size(), 1u);
  EXPECT_EQ(game.pre_activated_objects[0], (TActivateObj{"lamp", -1, -1}));

  // A sub-game without its clk_object drops the list: the member keeps what
  // it held before.
  const std::string broken =
      Game(std::string(kRequiredGame) + "<subgames><subgame><game>2</game></subgame></subgames>");
  EXPECT_TRUE(ReadText(broken, &game));
  ASSERT_EQ(game.subgames.size(), 1u);
  EXPECT_EQ(game.subgames[0].clk_object, "door");
  TGame fresh;
  EXPECT_TRUE(ReadText(broken, &fresh));
  EXPECT_TRUE(fresh.subgames.empty());
}

// Location documents come from the archive only.
class LocationDocument : public testing::Test {
 protected:
  void SetUp() override { FakeVfs::Reset(); }

  void WriteDisk(const char* name, const std::string& text) { m_Root.Write(name, text); }

  static std::string Block(int index, const char* promts) {
    return "<block><Name>P" + std::to_string(index) + "</Name><player_index>" +
           std::to_string(index) + "</player_index><global_map/><Promts>" + promts +
           "</Promts></block>";
  }
  static std::string Location(const std::string& blocks) {
    return "<Room><TechName>Tech</TechName><Resources>main.res</Resources>"
           "<Players_Desc_Blocks>" +
           blocks +
           "</Players_Desc_Blocks><Location><SubLocation><n>0</n></SubLocation>"
           "<SubLocation><n>1</n><enable_dependes><param>0</param></enable_dependes>"
           "</SubLocation></Location></Room>";
  }
  static constexpr const char* kMain = "data/Maps/Forest/main.xml";
  static constexpr const char* kPromts =
      "<Promts><promt><token>t1</token><caption>c</caption><text>x</text>"
      "<position><x>1</x><y>2</y></position></promt></Promts>";

 private:
  DataRootFolder m_Root;
};

TEST_F(LocationDocument, ReadsTheRecordLocksAndThePlayersPrompts) {
  FakeVfs::files[kMain] = Location(Block(0, "p0.xml") + Block(1, "p1.xml"));
  FakeVfs::files["p1.xml"] = kPromts;
  TLocation location;
  ASSERT_TRUE(ReadLocationDocument("Forest", 1, &location, kFakeVfs));
  EXPECT_EQ(location.TechName, "Tech");
  ASSERT_EQ(location.Location.size(), 2u);
  EXPECT_EQ(location.Location[1].lock_state, 1);
  EXPECT_TRUE(location.FindPlayerBlock(0)->promts.empty());
  ASSERT_EQ(location.FindPlayerBlock(1)->promts.size(), 1u);
  EXPECT_EQ(location.FindPlayerBlock(1)->promts[0], (TPromt{"t1", "c", "x", engVector{1, 2}}));
  EXPECT_EQ(location.FindPlayerBlock(2), nullptr);
}

TEST_F(LocationDocument, MissingDocumentOrRootFailsTheLoad) {
  TLocation location;
  // Present on disk only: not read.
  WriteDisk(kMain, Location(Block(0, "p0.xml")));
  EXPECT_FALSE(ReadLocationDocument("Forest", 0, &location, kFakeVfs));
  FakeVfs::files[kMain] = "<!-- nothing -->";
  EXPECT_FALSE(ReadLocationDocument("Forest", 0, &location, kFakeVfs));
  EXPECT_FALSE(ReadLocationDocument(nullptr, 0, &location, kFakeVfs));
  EXPECT_EQ(location, TLocation{});
}

TEST_F(LocationDocument, APlayerWithoutBlockGetsNoPrompts) {
  FakeVfs::files[kMain] = Location(Block(0, "p0.xml"));
  FakeVfs::files["p0.xml"] = kPromts;
  TLocation location;
  ASSERT_TRUE(ReadLocationDocument("Forest", 3, &location, kFakeVfs));
  EXPECT_TRUE(location.FindPlayerBlock(0)->promts.empty());
  EXPECT_EQ(FakeVfs::asked, std::vector<std::string>{kMain});
}

TEST_F(LocationDocument, PromptsRootMustBeNamedExactly) {
  FakeVfs::files[kMain] = Location(Block(0, "p0.xml"));
  FakeVfs::files["p0.xml"] =
      "<promts><promt><token>t1</token><caption>c</caption>"
      "<text>x</text><position><x>1</x><y>2</y></position>"
      "</promt></promts>";
  TLocation location;
  ASSERT_TRUE(ReadLocationDocument("Forest", 0, &location, kFakeVfs));
  EXPECT_TRUE(location.FindPlayerBlock(0)->promts.empty());
}

}  // namespace
