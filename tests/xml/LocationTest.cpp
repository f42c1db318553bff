// Location, sub-location and game records: which defaults survive a read,
// dependency locks, dropped lists, and reading a location with its prompts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeVfs.h"
#include "XmlTestUtil.h"
#include "xml/Location.h"

namespace {

// Reads location, sub-location and game records from XML and checks which members are filled,
// reset or left alone. The record tests pass a text straight to ReadText, while the document tests
// put texts into FakeVfs::files and go through ReadLocationDocument, which also locks dependent
// sub-locations and loads one player's prompts. Most expectations follow from members being read
// in declaration order: an element that does not belong to the next member stays waiting and that
// member is reset, whereas members reached after the last element keep their defaults. Element
// order in the texts therefore matters as much as their content.
constexpr const char* kRequiredGame =
    "<n>4</n><starting_default_game_n>2</starting_default_game_n>"
    "<return_to_game_n>1</return_to_game_n><path>scene.xml</path>"
    "<back_width>2048</back_width><back_height>768</back_height>";

// Elements appended to kRequiredGame stand after back_height, so they can only fill members
// declared later than that one, and they have to follow the declaration order among themselves.
std::string Game(const std::string& body) { return "<Game>" + body + "</Game>"; }

// Records built in these tests take exit_pos from this parameter.
class GameRecord : public testing::Test {
 protected:
  // Runs before the test body, so a TGame declared inside a test sees these values. A TGame held
  // as a fixture member would be constructed earlier and miss them.
  void SetUp() override { g_GameParams.hint_exit_from_minigame_default_pos = {30, 40}; }
  // The parameters are global, so they go back to their defaults here and do not leak into tests
  // outside this fixture.
  void TearDown() override { g_GameParams = TGameParams{}; }
};

TEST(SubLocation, DefaultsAndLocksByWhatTheItemGives) {
  struct Case {
    const char* xml;
    // False only for the row without n, the one required member.
    bool reads;
    bool enableDefault;  // after the dependency locks
    int lockState;
  };
  // A sub-location with only n keeps enable_default true, because no element is left to be offered
  // to it. With enable_default 1 and one dependency, the read gives true and the lock then turns
  // it into false with lock_state 1. An empty enable_dependes counts as no dependency, so that row
  // stays enabled and unlocked.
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
    // The sub-location lives inside a location because the locking works on the location's list.
    // The reference taken next stays valid since nothing more is added to the vector.
    location.Location.emplace_back();
    TSubLocation& sub = location.Location.back();
    EXPECT_EQ(ReadText(c.xml, &sub), c.reads);
    // Runs after the failed read too; that record has no dependencies, so its defaults stay as
    // they are.
    location.LockDependentSubLocations();
    EXPECT_EQ(sub.enable_default, c.enableDefault);
    EXPECT_EQ(sub.lock_state, c.lockState);
    // Holds for the last row as well: its player_index of 1 is not stored, because the read fails
    // at the missing n before getting that far.
    EXPECT_EQ(sub.player_index, 0);
    // A failed read leaves n at its default of -1.
    EXPECT_EQ(sub.n, c.reads ? 3 : -1);
  }
}

TEST(SubLocation, LockLeavesSubLocationsWithoutDependenciesAlone) {
  TLocation location;
  location.Location.resize(2);
  // Values that locking itself would not produce, 5 instead of 0 or 1, show that an entry without
  // dependencies is skipped and not reset to an unlocked state.
  location.Location[0].lock_state = 5;
  location.Location[0].enable_default = false;
  // A single dependency is enough to lock the second entry, which starts from the default
  // lock_state.
  location.Location[1].enable_dependes = {0};
  location.LockDependentSubLocations();
  EXPECT_EQ(location.Location[0].lock_state, 5);
  EXPECT_FALSE(location.Location[0].enable_default);
  EXPECT_EQ(location.Location[1].lock_state, 1);
}

TEST_F(GameRecord, OnlyTheRequiredMembers) {
  // Built inside the test body, after SetUp, so exit_pos starts as {30, 40}. No element follows
  // back_height, which is why that value is still there after the read.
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
  // Here back_height arrives where the required back_width is due, so this game fails to read.
  const std::string withoutWidth =
      "<n>5</n><starting_default_game_n>-1</starting_default_game_n>"
      "<return_to_game_n>-1</return_to_game_n><path>p</path><back_height>600</back_height>";
  // The first game is complete, yet it is lost with the second: one failing item fails the list.
  // The sub-location itself still reads, because Games is not required.
  EXPECT_TRUE(ReadText("<s><n>1</n><Games>" + Game(kRequiredGame) + Game(withoutWidth) +
                           "</Games><game_data>data</game_data></s>",
                       &sub));
  EXPECT_TRUE(sub.Games.empty());
  // Games is offered to game_data, which is reset; its own element is left over.
  EXPECT_TRUE(sub.game_data.empty());

  // The same text without the incomplete game, read into the same record. Both the list and
  // game_data now arrive, so the losses above come from that one game.
  EXPECT_TRUE(ReadText(
      "<s><n>1</n><Games>" + Game(kRequiredGame) + "</Games><game_data>data</game_data></s>",
      &sub));
  ASSERT_EQ(sub.Games.size(), 1u);
  EXPECT_EQ(sub.game_data, "data");
}

TEST_F(GameRecord, InventoryFinishWithoutItsListKeepsItsDefaultsAndResetsTheRest) {
  TGame game;
  // Set before the read to tell three outcomes apart: "img" would mean a partly read record was
  // stored, an empty string that it was reset, and "kept" that it was left untouched.
  game.inventory_finish.image = "kept";
  // inventory_finish lacks its required list, so its element is never consumed. It stays in front
  // of kill_inventory and final_image, and both are reset although their own elements follow.
  ASSERT_TRUE(ReadText(Game(std::string(kRequiredGame) +
                            "<inventory_finish><image>img</image></inventory_finish>"
                            "<kill_inventory><list><action>key</action></list></kill_inventory>"
                            "<final_image>f</final_image>"),
                       &game));
  EXPECT_EQ(game.inventory_finish.image, "kept");
  EXPECT_TRUE(game.kill_inventory.list.empty());
  EXPECT_TRUE(game.final_image.empty());
  // Not the {30, 40} from the fixture: an element was still waiting when exit_pos was reached, so
  // it was reset. In the test with only the required members nothing was waiting, and the default
  // survived.
  EXPECT_EQ(game.exit_pos, (engVector{0, 0}));
  // game_time is declared before inventory_finish, but that element was already waiting at this
  // point, so the default of 10 becomes 0.
  EXPECT_EQ(game.game_time, 0);
}

TEST_F(GameRecord, ListItemsStartFromTheirOwnDefaults) {
  TGame game;
  // The four lists stand in declaration order. Each item gives only part of its members, and
  // inventory_finish gives only its list, which is enough for it to be stored.
  ASSERT_TRUE(ReadText(
      Game(std::string(kRequiredGame) +
           "<subgames><subgame><clk_object>door</clk_object></subgame></subgames>"
           "<find_open_objects><block><find>key</find><open>box</open></block></find_open_objects>"
           "<inventory_finish><list><action>ring</action></list></inventory_finish>"
           "<pre_activated_objects><object><type>lamp</type></object></pre_activated_objects>"),
      &game));
  ASSERT_EQ(game.subgames.size(), 1u);
  EXPECT_EQ(game.subgames[0].clk_object, "door");
  // -1 is the item's own default. The members that follow clk_object have no element left to reset
  // them to 0.
  EXPECT_EQ(game.subgames[0].game, -1);
  EXPECT_EQ(game.subgames[0].sublocation, -1);
  ASSERT_EQ(game.find_open_objects.size(), 1u);
  EXPECT_EQ(game.find_open_objects[0].open, "box");
  EXPECT_EQ(game.inventory_finish.list, std::vector<std::string>{"ring"});
  ASSERT_EQ(game.pre_activated_objects.size(), 1u);
  // The object gives only its type, so both numbers stay at -1.
  EXPECT_EQ(game.pre_activated_objects[0], (TActivateObj{"lamp", -1, -1}));

  // A sub-game without its clk_object drops the list: the member keeps what
  // it held before.
  const std::string broken =
      Game(std::string(kRequiredGame) + "<subgames><subgame><game>2</game></subgame></subgames>");
  // The game still reads, since subgames is not required. This game holds "door" from the read
  // above, so it shows that a failed list neither clears nor replaces the old one.
  EXPECT_TRUE(ReadText(broken, &game));
  ASSERT_EQ(game.subgames.size(), 1u);
  EXPECT_EQ(game.subgames[0].clk_object, "door");
  // A new record has nothing to keep, so the same text leaves its list empty.
  TGame fresh;
  EXPECT_TRUE(ReadText(broken, &fresh));
  EXPECT_TRUE(fresh.subgames.empty());
}

// A game of a location file with every member and every nested record, in
// the file's tag names; each value differs from its default.
constexpr const char* kFullGame = R"(<Game>
  <n>7</n><starting_default_game_n>3</starting_default_game_n>
  <return_to_game_n>2</return_to_game_n><time_wait_end>1.5</time_wait_end>
  <next_game>8</next_game><Location>1</Location><in_lab>1</in_lab>
  <no_active_continue>1</no_active_continue><disable_lab>1</disable_lab>
  <alone_game>1</alone_game><unique_name>mill_game</unique_name><sub_game>1</sub_game>
  <sub_game_translate>4</sub_game_translate><title_game>Mill</title_game>
  <declaration_game>decl</declaration_game><level_time>90</level_time>
  <path>mill.xml</path><path_inside>inside.xml</path_inside><path_top>top.xml</path_top>
  <mini_game_wait_time>2.5</mini_game_wait_time><hint_dialog>hint_dlg</hint_dialog>
  <back_width>2048</back_width><back_height>1536</back_height>
  <mask_exit>exit_mask</mask_exit><mask_exit_pos><x>11</x><y>12</y></mask_exit_pos>
  <Backgrounds size="2"><action>bg1</action><action>bg2</action></Backgrounds>
  <inventory_state>5</inventory_state>
  <SoundsBack>
    <sounds size="1"><sound><name>birds</name><loop>1</loop><period>1</period>
      <period_min>0.25</period_min><period_max>4</period_max></sound></sounds>
    <min_limit_time>3</min_limit_time><max_limit_time>6</max_limit_time>
  </SoundsBack>
  <game_cursor>hand</game_cursor><dialog_before>before</dialog_before>
  <dialog_after>after</dialog_after><comics size="1"><action>comic1</action></comics>
  <game_type>12</game_type><game_time>300</game_time>
  <game_params size="1"><action>p1</action></game_params>
  <game_behavior size="2"><action>dialog_before</action><action>game</action></game_behavior>
  <palette_on>1</palette_on><inventory_start size="1"><action>rope</action></inventory_start>
  <game_capiton>caption</game_capiton><game_desc>desc</game_desc>
  <game_desc_local>local</game_desc_local><game_desc_local_inside>local_in</game_desc_local_inside>
  <game_desc_local_top>local_top</game_desc_local_top>
  <game_name_desc_global>global</game_name_desc_global>
  <subgames size="1"><subgame>
    <clk_object>door</clk_object><inventory_link>1</inventory_link><game>2</game>
    <sublocation>1</sublocation><state>3</state><particle>sparkle</particle>
    <delta_pos><x>1</x><y>2</y></delta_pos><mini_window>1</mini_window>
    <sub_game_block>
      <unique_name>skin</unique_name><back_spt>b</back_spt><back_over_spt>bo</back_over_spt>
      <back_over_mg_special_spt>bos</back_over_mg_special_spt>
      <spt_back_minigame>bm</spt_back_minigame><blur_back_spt>blur</blur_back_spt>
      <button_spt_active>ba</button_spt_active><button_spt_over>bov</button_spt_over>
      <button_spt_press>bp</button_spt_press><button_spt_disable>bd</button_spt_disable>
      <button_spt_maska>bmask</button_spt_maska>
      <button_skip_spt_active>sa</button_skip_spt_active>
      <button_skip_spt_over>so</button_skip_spt_over>
      <button_skip_spt_press>sp</button_skip_spt_press>
      <button_skip_spt_disable>sd</button_skip_spt_disable>
      <window_pos><x>100</x><y>50</y></window_pos><button_delta><x>3</x><y>4</y></button_delta>
      <button_skip_delta><x>5</x><y>6</y></button_skip_delta>
      <category_mutex>9</category_mutex>
    </sub_game_block>
    <activated_objects size="1"><object><type>lamp</type><game_n>1</game_n>
      <special_iter>2</special_iter></object></activated_objects>
    <iterate_objects size="1"><object><type>wheel</type></object></iterate_objects>
    <starting_origin_shift><x>7</x><y>8</y></starting_origin_shift>
    <special_scale_delta><x>0.5</x><y>0.75</y></special_scale_delta>
    <only_cursor>1</only_cursor>
  </subgame></subgames>
  <find_open_objects size="1"><block>
    <find>key</find><open>chest</open><empty_click_text>empty</empty_click_text>
    <find_click_text>found</find_click_text><open_click_text>opened</open_click_text>
    <particle>glow</particle><dlg_pos><x>20</x><y>30</y></dlg_pos>
  </block></find_open_objects>
  <hint_path_name>hints.xml</hint_path_name><hint_path_res>hints.res</hint_path_res>
  <wind_name>breeze</wind_name>
  <inventory_finish><image>reward</image><delta_obj><x>40</x><y>50</y></delta_obj>
    <list size="1"><action>coin</action></list><title_text>t_title</title_text>
    <desc_text>t_desc</desc_text></inventory_finish>
  <kill_inventory><list size="1"><action>rope</action></list></kill_inventory>
  <final_image>final</final_image>
  <pre_activated_objects size="1"><object><type>a1</type></object></pre_activated_objects>
  <pre_iterated_objects size="1"><object><type>i1</type></object></pre_iterated_objects>
  <pre_accepted_objects size="1"><object><type>c1</type></object></pre_accepted_objects>
  <activated_objects size="1"><object><type>a2</type></object></activated_objects>
  <iterated_objects size="1"><object><type>i2</type></object></iterated_objects>
  <accepted_objects size="1"><object><type>c2</type></object></accepted_objects>
  <game_desc_cheat>cheat</game_desc_cheat><exit_pos><x>60</x><y>70</y></exit_pos>
  <sprite_win>win</sprite_win><pos_sprite_win><x>80</x><y>90</y></pos_sprite_win>
  <time_win>3.5</time_win><particle_win>fireworks</particle_win>
  <pos_particle_win><x>15</x><y>25</y></pos_particle_win>
</Game>)";

// Builds the whole record by hand and compares it in one step. A member added to TGame needs both
// an element at the matching place in kFullGame and a value here; otherwise a wrong tag name for
// it can go unnoticed.
TEST_F(GameRecord, ReadsEveryMemberFromTheFileTags) {
  TGame expected;
  expected.n = 7;
  expected.starting_default_game_n = 3;
  expected.return_to_game_n = 2;
  expected.time_wait_end = 1.5f;
  expected.next_game = 8;
  // Location is a flag in this record, unlike the list of the same name in TLocation.
  expected.Location = expected.in_lab = expected.no_active_continue = expected.disable_lab =
      expected.alone_game = expected.sub_game = expected.palette_on = true;
  expected.unique_name = "mill_game";
  expected.sub_game_translate = 4;
  expected.title_game = "Mill";
  expected.declaration_game = "decl";
  expected.level_time = 90;
  expected.path = "mill.xml";
  expected.path_inside = "inside.xml";
  expected.path_top = "top.xml";
  expected.mini_game_wait_time = 2.5f;
  expected.hint_dialog = "hint_dlg";
  expected.back_width = 2048;
  expected.back_height = 1536;
  expected.mask_exit = "exit_mask";
  expected.mask_exit_pos = {11, 12};
  expected.Backgrounds = {"bg1", "bg2"};
  expected.inventory_state = 5;
  TSoundDesc birds;
  birds.name = "birds";
  // period is a flag; the two limits that go with it are period_min and period_max.
  birds.loop = birds.period = true;
  birds.period_min = 0.25f;
  birds.period_max = 4;
  expected.SoundsBack.sounds = {birds};
  expected.SoundsBack.min_limit_time = 3;
  expected.SoundsBack.max_limit_time = 6;
  expected.game_cursor = "hand";
  expected.dialog_before = "before";
  expected.dialog_after = "after";
  expected.comics = {"comic1"};
  expected.game_type = 12;
  expected.game_time = 300;
  expected.game_params = {"p1"};
  expected.game_behavior = {"dialog_before", "game"};
  expected.inventory_start = {"rope"};
  expected.game_capiton = "caption";
  expected.game_desc = "desc";
  expected.game_desc_local = "local";
  expected.game_desc_local_inside = "local_in";
  expected.game_desc_local_top = "local_top";
  expected.game_name_desc_global = "global";

  TSubGameDesc door;
  door.clk_object = "door";
  door.inventory_link = door.mini_window = door.only_cursor = true;
  door.game = 2;
  door.sublocation = 1;
  door.state = 3;
  door.particle = "sparkle";
  door.delta_pos = {1, 2};
  // Designated initializers have to follow the declaration order of the struct, so this list runs
  // in the same order as the elements of sub_game_block.
  door.sub_game_block = {.unique_name = "skin",
                         .back_spt = "b",
                         .back_over_spt = "bo",
                         .back_over_mg_special_spt = "bos",
                         .spt_back_minigame = "bm",
                         .blur_back_spt = "blur",
                         .button_spt_active = "ba",
                         .button_spt_over = "bov",
                         .button_spt_press = "bp",
                         .button_spt_disable = "bd",
                         .button_spt_maska = "bmask",
                         .button_skip_spt_active = "sa",
                         .button_skip_spt_over = "so",
                         .button_skip_spt_press = "sp",
                         .button_skip_spt_disable = "sd",
                         .window_pos = {100, 50},
                         .button_delta = {3, 4},
                         .button_skip_delta = {5, 6},
                         .category_mutex = 9};
  // The values are type, game_n and special_iter, so lamp expects 1 and 2.
  door.activated_objects = {{"lamp", 1, 2}};
  // wheel is written with its type alone, so both numbers keep their default of -1. The same holds
  // for the six object lists further down.
  door.iterate_objects = {{"wheel", -1, -1}};
  door.starting_origin_shift = {7, 8};
  door.special_scale_delta = {0.5f, 0.75f};
  expected.subgames = {door};
  // Filled by position: find, open, the three click texts, particle and dlg_pos. Swapping two of
  // the strings would still compile and only show up as a failed comparison.
  expected.find_open_objects = {{"key", "chest", "empty", "found", "opened", "glow", {20, 30}}};
  expected.hint_path_name = "hints.xml";
  expected.hint_path_res = "hints.res";
  expected.wind_name = "breeze";
  // By position: image, delta_obj, list, title_text and desc_text.
  expected.inventory_finish = {"reward", {40, 50}, {"coin"}, "t_title", "t_desc"};
  expected.kill_inventory.list = {"rope"};
  expected.final_image = "final";
  expected.pre_activated_objects = {{"a1", -1, -1}};
  expected.pre_iterated_objects = {{"i1", -1, -1}};
  expected.pre_accepted_objects = {{"c1", -1, -1}};
  expected.activated_objects = {{"a2", -1, -1}};
  expected.iterated_objects = {{"i2", -1, -1}};
  expected.accepted_objects = {{"c2", -1, -1}};
  expected.game_desc_cheat = "cheat";
  // Replaces the {30, 40} that the constructor took from the fixture's parameter, so a lost
  // exit_pos element cannot pass by matching the default.
  expected.exit_pos = {60, 70};
  expected.sprite_win = "win";
  expected.pos_sprite_win = {80, 90};
  expected.time_win = 3.5f;
  expected.particle_win = "fireworks";
  expected.pos_particle_win = {15, 25};

  TGame game;
  ASSERT_TRUE(ReadText(kFullGame, &game));
  // The comparison gives a single yes or no, so the message writes out the record that was read to
  // help find the member that differs.
  EXPECT_TRUE(game == expected) << "read as " << WriteCompact(game);
}

// The size attributes agree with the number of items here. Shorter texts in these tests leave them
// out and still read, so the lists do not depend on them. enable_default is 0 because its default
// is true, and a skipped element would otherwise go unnoticed.
constexpr const char* kFullLocation = R"(<Room>
  <TechName>Forest</TechName><Resources>forest.res</Resources>
  <LevelSpritesPath>Levels/Forest</LevelSpritesPath>
  <MusicArray size="2"><action>day.ogg</action><action>night.ogg</action></MusicArray>
  <Players_Desc_Blocks size="1"><block>
    <Name>Anna</Name><player_index>2</player_index><global_map>map.xml</global_map>
    <Promts>promts.xml</Promts><game_time>600</game_time>
    <comics size="1"><action>intro</action></comics>
    <comics_end size="1"><action>outro</action></comics_end>
    <splash_title>Title</splash_title><splash_desc>Desc</splash_desc>
    <splash_time>2.5</splash_time><Default_SubLocation>3</Default_SubLocation>
    <Default_Game>4</Default_Game><start_game>5</start_game>
  </block></Players_Desc_Blocks>
  <Location size="1"><SubLocation>
    <n>6</n><player_index>2</player_index><enable_default>0</enable_default>
    <enable_dependes size="2"><param>1</param><param>2</param></enable_dependes>
    <enable_work_dependes size="1"><action>bridge</action></enable_work_dependes>
    <Games size="1"><Game><n>1</n><starting_default_game_n>0</starting_default_game_n>
      <return_to_game_n>0</return_to_game_n><path>scene.xml</path>
      <back_width>1024</back_width><back_height>768</back_height></Game></Games>
    <game_data>data.bin</game_data>
  </SubLocation></Location>
</Room>)";

TEST(LocationRecord, ReadsEveryMemberFromTheFileTags) {
  TLocation location;
  ASSERT_TRUE(ReadText(kFullLocation, &location));
  EXPECT_EQ(location.TechName, "Forest");
  EXPECT_EQ(location.Resources, "forest.res");
  EXPECT_EQ(location.LevelSpritesPath, "Levels/Forest");
  EXPECT_EQ(location.MusicArray, (std::vector<std::string>{"day.ogg", "night.ogg"}));

  // Stops the test on a wrong size, because the element is indexed below.
  ASSERT_EQ(location.Players_Desc_Blocks.size(), 1u);
  TPlayerBlockDesc block;
  block.Name = "Anna";
  block.player_index = 2;
  block.global_map = "map.xml";
  // Promts is just the path of the prompts document. The prompts themselves go into the separate
  // promts list, which ReadLocationDocument fills.
  block.Promts = "promts.xml";
  block.game_time = 600;
  block.comics = {"intro"};
  block.comics_end = {"outro"};
  block.splash_title = "Title";
  block.splash_desc = "Desc";
  block.splash_time = 2.5f;
  block.Default_SubLocation = 3;
  block.Default_Game = 4;
  block.start_game = 5;
  EXPECT_TRUE(location.Players_Desc_Blocks[0] == block)
      << "read as " << WriteCompact(location.Players_Desc_Blocks[0]);

  ASSERT_EQ(location.Location.size(), 1u);
  const TSubLocation& sub = location.Location[0];
  EXPECT_EQ(sub.n, 6);
  EXPECT_EQ(sub.player_index, 2);
  EXPECT_FALSE(sub.enable_default);
  EXPECT_EQ(sub.enable_dependes, (std::vector<int>{1, 2}));
  EXPECT_EQ(sub.enable_work_dependes, std::vector<std::string>{"bridge"});
  ASSERT_EQ(sub.Games.size(), 1u);
  EXPECT_EQ(sub.Games[0].path, "scene.xml");
  EXPECT_EQ(sub.game_data, "data.bin");
}

// Location documents come from the archive only.
class LocationDocument : public testing::Test {
 protected:
  // FakeVfs keeps its files and the names it was asked for in static members, so without the reset
  // one test would see the entries of another.
  void SetUp() override { FakeVfs::Reset(); }

  // Puts a file on disk instead of into FakeVfs::files, to show that a location present only there
  // is not found.
  void WriteDisk(const char* name, const std::string& text) { m_Root.Write(name, text); }

  // The index serves as both name and player_index: Block(1, "p1.xml") describes player P1 with
  // index 1, whose prompts are expected under the name p1.xml.
  static std::string Block(int index, const char* promts) {
    return "<block><Name>P" + std::to_string(index) + "</Name><player_index>" +
           std::to_string(index) + "</player_index><global_map/><Promts>" + promts +
           "</Promts></block>";
  }
  // Wraps the player blocks in a location with two sub-locations. The second depends on the first,
  // so a load that skips the locking step is visible in its lock_state.
  static std::string Location(const std::string& blocks) {
    return "<Room><TechName>Tech</TechName><Resources>main.res</Resources>"
           "<Players_Desc_Blocks>" +
           blocks +
           "</Players_Desc_Blocks><Location><SubLocation><n>0</n></SubLocation>"
           "<SubLocation><n>1</n><enable_dependes><param>0</param></enable_dependes>"
           "</SubLocation></Location></Room>";
  }
  // The name that ReadLocationDocument looks up when given "Forest"; the location name becomes the
  // folder.
  static constexpr const char* kMain = "data/Maps/Forest/main.xml";
  // One complete prompt, which reads as t1, c, x and the position {1, 2}.
  static constexpr const char* kPromts =
      "<Promts><promt><token>t1</token><caption>c</caption><text>x</text>"
      "<position><x>1</x><y>2</y></position></promt></Promts>";

 private:
  DataRootFolder m_Root;
};

TEST_F(LocationDocument, ReadsTheRecordLocksAndThePlayersPrompts) {
  // Both blocks name a prompts document, but only p1.xml exists, and player 1 is the one asked
  // for.
  FakeVfs::files[kMain] = Location(Block(0, "p0.xml") + Block(1, "p1.xml"));
  FakeVfs::files["p1.xml"] = kPromts;
  TLocation location;
  ASSERT_TRUE(ReadLocationDocument("Forest", 1, &location, kFakeVfs));
  EXPECT_EQ(location.TechName, "Tech");
  ASSERT_EQ(location.Location.size(), 2u);
  // The test does not lock anything itself, so this value comes from ReadLocationDocument.
  EXPECT_EQ(location.Location[1].lock_state, 1);
  // Block 0 is found but has no prompts: they are loaded only for the player passed in.
  EXPECT_TRUE(location.FindPlayerBlock(0)->promts.empty());
  ASSERT_EQ(location.FindPlayerBlock(1)->promts.size(), 1u);
  EXPECT_EQ(location.FindPlayerBlock(1)->promts[0], (TPromt{"t1", "c", "x", engVector{1, 2}}));
  // The lookup goes by player_index and gives null when no block has it, so callers have to check
  // before using the result.
  EXPECT_EQ(location.FindPlayerBlock(2), nullptr);
}

TEST_F(LocationDocument, MissingDocumentOrRootFailsTheLoad) {
  TLocation location;
  // Present on disk only: not read.
  WriteDisk(kMain, Location(Block(0, "p0.xml")));
  EXPECT_FALSE(ReadLocationDocument("Forest", 0, &location, kFakeVfs));
  // The document now exists but holds only a comment and no root element, which fails the load
  // just like a missing document.
  FakeVfs::files[kMain] = "<!-- nothing -->";
  EXPECT_FALSE(ReadLocationDocument("Forest", 0, &location, kFakeVfs));
  EXPECT_FALSE(ReadLocationDocument(nullptr, 0, &location, kFakeVfs));
  // The same record went through all three failing calls and still equals a new one, so a failed
  // load leaves nothing behind in it.
  EXPECT_EQ(location, TLocation{});
}

TEST_F(LocationDocument, APlayerWithoutBlockGetsNoPrompts) {
  FakeVfs::files[kMain] = Location(Block(0, "p0.xml"));
  FakeVfs::files["p0.xml"] = kPromts;
  TLocation location;
  // No block has index 3, yet the load succeeds: a player without a block is not an error.
  ASSERT_TRUE(ReadLocationDocument("Forest", 3, &location, kFakeVfs));
  EXPECT_TRUE(location.FindPlayerBlock(0)->promts.empty());
  // Only the main document was requested. p0.xml is available, so the empty prompts above mean
  // that it was never asked for, not that it could not be read.
  EXPECT_EQ(FakeVfs::asked, std::vector<std::string>{kMain});
}

TEST_F(LocationDocument, PromptsRootMustBeNamedExactly) {
  FakeVfs::files[kMain] = Location(Block(0, "p0.xml"));
  // Same content as kPromts except for the lower-case root name, so the name alone decides the
  // result.
  FakeVfs::files["p0.xml"] =
      "<promts><promt><token>t1</token><caption>c</caption>"
      "<text>x</text><position><x>1</x><y>2</y></position>"
      "</promt></promts>";
  TLocation location;
  // An unusable prompts document does not fail the load; the location is read and the player's
  // prompts stay empty.
  ASSERT_TRUE(ReadLocationDocument("Forest", 0, &location, kFakeVfs));
  EXPECT_TRUE(location.FindPlayerBlock(0)->promts.empty());
}

}  // namespace
