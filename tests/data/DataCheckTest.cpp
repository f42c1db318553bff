// datacheck on the bundled data set, and on copies with one fault each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DataCheck.h"
#include "DataCopy.h"
#include "support/ScopedEnv.h"

namespace {

// A problem a broken copy must produce: its file, its element, and words of
// its message.
struct TExpectedProblem {
  std::string file;
  std::string element;
  std::string words;
};

// The problems are exactly the expected ones, in this order.
void ExpectProblemsInOrder(const std::vector<TDataProblem>& problems,
                           const std::vector<TExpectedProblem>& expected) {
  ASSERT_EQ(problems.size(), expected.size()) << DescribeProblems(problems);
  for (size_t i = 0; i < problems.size(); ++i) {
    EXPECT_EQ(problems[i].file, expected[i].file) << DescribeProblems(problems);
    EXPECT_EQ(problems[i].element, expected[i].element) << DescribeProblems(problems);
    EXPECT_NE(problems[i].message.find(expected[i].words), std::string::npos)
        << DescribeProblems(problems);
  }
}

namespace fs = std::filesystem;

TEST(DataCheck, TheBundledDataSetPasses) {
  const std::vector<TDataProblem> problems =
      CheckDataFolder(ENGINE_BUILD_DIR, ENGINE_VFS_MODULE_PATH);
  EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
}

TEST(DataCheck, AMisspeltSpriteAndAMissingSoundAreNamedWithTheirFileAndElement) {
  const CDataCopy copy;
  ASSERT_TRUE(copy.Replace("Data/Gui/Authorize/AuthorizeInterface.xml", "<spt>spt_btn_play</spt>",
                           "<spt>spt_btn_plya</spt>"));
  fs::remove(copy.Root() / "Data/Sounds/button_press.wav");

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ASSERT_EQ(problems.size(), 2u) << DescribeProblems(problems);
  EXPECT_EQ(problems[0].file, "Data/Scripts/Sounds/SettingsSounds.xml");
  EXPECT_EQ(problems[0].element, "Item \"button_press\"");
  EXPECT_NE(problems[0].message.find("Data/Sounds/button_press.wav"), std::string::npos);
  EXPECT_EQ(problems[1].file, "Data/Gui/Authorize/AuthorizeInterface.xml");
  EXPECT_EQ(problems[1].element, "ctrl \"Play\" <spt>");
  EXPECT_NE(problems[1].message.find("spt_btn_plya"), std::string::npos);
}

// A sound cut short keeps a header that reads: it is decoded to its end, so
// the cut is found, in the file itself and where the sound list names it.
TEST(DataCheck, ASoundCutShortIsNamed) {
  const CDataCopy copy;
  fs::resize_file(copy.Root() / "Data/Sounds/button_press.wav", 100);

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ASSERT_EQ(problems.size(), 2u) << DescribeProblems(problems);
  EXPECT_EQ(problems[0].file, "Data/Sounds/button_press.wav");
  EXPECT_EQ(problems[1].file, "Data/Scripts/Sounds/SettingsSounds.xml");
  EXPECT_EQ(problems[1].element, "Item \"button_press\"");
  for (const TDataProblem& problem : problems)
    EXPECT_NE(problem.message.find("button_press.wav"), std::string::npos)
        << DescribeProblems(problems);
}

// The check opens no display, so the window layer has nothing to say even
// where no display or runtime folder is set; a data file the readers refuse
// is told once, however many readers and spellings of its name reach it.
TEST(DataCheck, StderrTellsEachRefusedFileOnceAndNothingElse) {
  const CDataCopy copy;
  std::ofstream(copy.Root() / "Data/Scripts/Game/Circles.xml", std::ios::trunc) << "<broken";
  const ScopedEnv video("SDL_VIDEODRIVER", nullptr), audio("SDL_AUDIODRIVER", nullptr),
      display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      runtime("XDG_RUNTIME_DIR", nullptr);

  testing::internal::CaptureStderr();
  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("Circles.xml refused"), std::string::npos) << told;
  EXPECT_FALSE(problems.empty());
}

// Controls draw their sprite cut from the texture's top-left corner to their
// own size: a sheet cell elsewhere, or a control without a size, shows wrong.
TEST(DataCheck, ControlSpritesOffTheCornerAndControlsWithoutSizeAreNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(copy.Replace("Data/Gui/Authorize/Authorize.res",
                           "Sprite spt_btn_help { texture = tex_btn_help rect = 0,0,240,50 }",
                           "Sprite spt_btn_help { texture = tex_btn_help rect = 0,10,240,40 }"));
  ASSERT_TRUE(copy.Replace("Data/Gui/IntroScene/main.xml", "<height>44</height>", ""));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ASSERT_EQ(problems.size(), 2u) << DescribeProblems(problems);
  EXPECT_EQ(problems[0].file, "Data/Gui/IntroScene/main.xml");
  EXPECT_EQ(problems[0].element, "ctrl \"ButtonSkip\" <height>");
  EXPECT_EQ(problems[1].file, "Data/Gui/Authorize/Authorize.res");
  EXPECT_EQ(problems[1].element, "Sprite \"spt_btn_help\"");
}

// A dialog made by its class but typed otherwise draws among the plain
// controls, under the dimming its own modal show brings; a hidden dialog
// left enabled counts as open, so Escape closes it instead of acting.
TEST(DataCheck, DialogWithoutItsTypeAndHiddenEnabledDialogAreNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(copy.Replace("Data/Gui/Hiding/main.xml",
                           "<class_name>CGlobalMapHidingDialog</class_name><type>Dialog</type>",
                           "<class_name>CGlobalMapHidingDialog</class_name>"));
  ASSERT_TRUE(copy.Replace(
      "Data/Gui/Authorize/AuthorizeInterface.xml",
      "<name>exit_dialog</name><pos x=\"0\" y=\"0\"/><visible>0</visible><enable>0</enable>",
      "<name>exit_dialog</name><pos x=\"0\" y=\"0\"/><visible>0</visible>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ASSERT_EQ(problems.size(), 2u) << DescribeProblems(problems);
  EXPECT_EQ(problems[0].file, "Data/Gui/Authorize/AuthorizeInterface.xml");
  EXPECT_EQ(problems[0].element, "ctrl \"exit_dialog\" <visible>");
  EXPECT_EQ(problems[1].file, "Data/Gui/Hiding/main.xml");
  EXPECT_EQ(problems[1].element, "ctrl \"global_map_dialog\" <class_name>");
}

}  // namespace

// The loading screen, the animations and the achievements are followed too:
// a loading sprite gone, a frame strip longer than its picture, an
// achievement's effect not in the list.
TEST(DataCheck, LoadingScreenAnimationAndAchievementFaultsAreNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(copy.Replace("Data/Scripts/Scenes/Loading.res", "Sprite spt_canvas_loading_line",
                           "Sprite spt_canvas_loading_lien"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Animations/Animations.res", "frames = 8 fps = 9",
                           "frames = 12 fps = 9"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Game/Achievements/main.xml",
                           "<particle>find_object</particle>",
                           "<particle>find_objects</particle>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ASSERT_EQ(problems.size(), 3u) << DescribeProblems(problems);
  EXPECT_EQ(problems[0].file, "Data/Scripts/Animations/Animations.res");
  EXPECT_EQ(problems[0].element, "Animation \"anim_loading_lantern\"");
  EXPECT_EQ(problems[1].file, "Data/main.res");
  EXPECT_EQ(problems[1].element, "loading screen");
  EXPECT_NE(problems[1].message.find("spt_canvas_loading_line"), std::string::npos);
  EXPECT_EQ(problems[2].file, "Data/Scripts/Game/Achievements/main.xml");
  EXPECT_EQ(problems[2].element, "achievement \"lamplighter\" <particle>");
}

// The location folder is followed from the level list: a state sprite without
// a rectangle (drawn as nothing) and a state picture gone are named.
TEST(DataCheck, LocationSpriteWithoutRectangleAndMissingStatePictureAreNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(
      copy.Replace("Data/Maps/village/Objects.res",
                   "Sprite spt_chest { texture = \"Data/Maps/village/Images/chest.png\" "
                   "rect = 0,0,150,120 }",
                   "Sprite spt_chest { texture = \"Data/Maps/village/Images/chest.png\" }"));
  fs::remove(copy.Root() / "Data/Maps/village/Images/teapot_found.png");

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  std::string found;
  for (const TDataProblem& problem : problems) found += problem.element + "|";
  EXPECT_NE(found.find("Sprite \"spt_chest\""), std::string::npos) << DescribeProblems(problems);
  EXPECT_NE(found.find("Sprite \"spt_teapot_found\""), std::string::npos)
      << DescribeProblems(problems);
}

// The wall clock, the HUD's circles and the global objects panel are followed
// to what they name: a clock animation not in the list (the scene's animated
// clock then draws nothing and is dropped), a counter strip longer than its
// picture, a misspelt circle animation, a panel font gone and a caption that
// names no object type of a location.
TEST(DataCheck, AnimatedObjectCircleAndPanelFaultsAreNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(copy.Replace("Data/Maps/village/Objects/wall_clock.xml", "<states><i>wall_clock</i>",
                           "<states><i>wall_clok</i>"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Animations/Animations.res", "frames = 10 fps = 12",
                           "frames = 11 fps = 12"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Game/Circles.xml", "<Circle_Open>circle_counter<",
                           "<Circle_Open>circle_countr<"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Global_Object/GlobalObjectFind.xml",
                           "<font>Data/Fonts/small.fnt</font>",
                           "<font>Data/Fonts/smal.fnt</font>"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Global_Object/GlobalObjectFind.xml", "<name>ring</name>",
                           "<name>rings</name>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Data/Scripts/Animations/Animations.res", "Animation \"anim_circle_counter\""},
      {"Data/Maps/village/Objects/wall_clock.xml", "animation_descs \"idle\" <states>"},
      {"data/Maps/village/Subs/sub0/game0.xml", "object \"wall_clock\""},
      {"data/Scripts/Game/Circles.xml", "Circle_Open"},
      {"Data/Scripts/Global_Object/GlobalObjectFind.xml", "Object \"coin\" <font>"},
      {"Data/Scripts/Global_Object/GlobalObjectFind.xml", "Object \"rings\""},
  };
  ASSERT_EQ(problems.size(), expected.size()) << DescribeProblems(problems);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(problems[i].file, expected[i].first) << DescribeProblems(problems);
    EXPECT_EQ(problems[i].element, expected[i].second) << DescribeProblems(problems);
  }
}

// A game record's parameters as the game reads them, and the effects and
// animation every game makes.
TEST(DataCheck, GameRecordParameterFaultsAreNamed) {
  const CDataCopy copy;
  const char* main = "Data/Maps/village/main.xml";
  ASSERT_TRUE(copy.Replace(main, "<i>find_count:13</i>", ""));
  ASSERT_TRUE(copy.Replace(main, "|teapot#1|", "|teapot|"));
  ASSERT_TRUE(copy.Replace(main, "time#90%workshop_time", "time#90%workshop_tim"));
  ASSERT_TRUE(copy.Replace(main, "|count#5%", "|cuont#5%"));
  ASSERT_TRUE(copy.Replace(main, "attentiveness$5#%sharp_eye", "attentiveness$5%sharp_eye"));
  ASSERT_TRUE(copy.Replace(main, "%swift_seeker", "%swift"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Particles/magic.xml", "<name>Get_Hint_Move<",
                           "<name>Get_Hint_Mvoe<"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Animations/Animations.xml", "<name>translate_arrow<",
                           "<name>translate_arow<"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Data/Scripts/Particles/magic.xml", "Get_Hint_Move"},
      {"Data/Scripts/Animations/Animations.xml", "translate_arrow"},
      {"finds", "find_count"},
      {"finds", "teapot"},
      {"promts", "cuont#5%workshop_half"},
      {"promts", "workshop_tim"},
      {"achievements", "attentiveness$5%sharp_eye"},
      {"achievements", "swift"},
  };
  ASSERT_EQ(problems.size(), expected.size()) << DescribeProblems(problems);
  for (size_t i = 0; i < expected.size(); ++i) {
    const TDataProblem& p = problems[i];
    if (i >= 2) {
      EXPECT_EQ(p.file, "data/Maps/village/main.xml") << DescribeProblems(problems);
      EXPECT_EQ(p.element, "sub 0 game 0 \"" + expected[i].first + "\"")
          << DescribeProblems(problems);
    } else {
      EXPECT_EQ(p.file, expected[i].first) << DescribeProblems(problems);
    }
    EXPECT_NE(p.message.find(expected[i].second), std::string::npos) << DescribeProblems(problems);
  }
}

// The workshop's hint script and the tutorial pages as the step engine and
// the tutorial dialog read them.
TEST(DataCheck, HintAndTutorialFaultsAreNamed) {
  const CDataCopy copy;
  const char* hints = "Data/Scripts/Hints/workshop.xml";
  ASSERT_TRUE(copy.Replace(hints, "<close_type>FIND_OBJ<", "<close_type>ET_FIND_OBJ<"));
  ASSERT_TRUE(copy.Replace(hints, "<image_spt>spt_hint_key<", "<image_spt>spt_hint_kye<"));
  ASSERT_TRUE(copy.Replace(hints, "<text>hint_chest<", "<text>hint_chset<"));
  // The classic page made the bomb's: the groups page, now of type 0, hides
  // behind it, and the bomb's own page behind that.
  const char* tutorial = "Data/Scripts/Game/tutorial.xml";
  ASSERT_TRUE(copy.Replace(tutorial, "<inventory_obj></inventory_obj><text_caption>Classic<",
                           "<inventory_obj>bomb</inventory_obj><text_caption>Classic<"));
  ASSERT_TRUE(copy.Replace(tutorial, "<game_type>1<", "<game_type>0<"));
  ASSERT_TRUE(copy.Replace(tutorial, "<game_type>3<", "<game_type>2<"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {hints, "Block 0 step 1", "\"ET_FIND_OBJ\" is no hint event"},
      {hints, "Block 0 step 2", "no sprite \"spt_hint_kye\""},
      {hints, "Block 0 step 2", "\"hint_chset\" is no title"},
      {"data/scripts/Game/tutorial.xml", "tutorial 1", "game type 0 has a page already"},
      {"data/scripts/Game/tutorial.xml", "tutorial 3", "game type 2 has a page already"},
      {"data/scripts/Game/tutorial.xml", "tutorial 5", "\"bomb\" has a page already"},
  };
  ExpectProblemsInOrder(problems, expected);
}

// The hidden-object game's data: a listed count the scene cannot give, a
// listed type the location does not describe, the win plaque and effect, the
// false-click sets and the find list with its row.
TEST(DataCheck, HiddenObjectGameFaultsAreNamed) {
  const CDataCopy copy;
  const char* main = "Data/Maps/village/main.xml";
  ASSERT_TRUE(copy.Replace(main, "|cup#2|", "|cup#3|"));
  ASSERT_TRUE(copy.Replace(main, "|recipe#1|", "|recipes#1|"));
  ASSERT_TRUE(copy.Replace(main, "<sprite_win>spt_win_plaque<", "<sprite_win>spt_win_plauqe<"));
  ASSERT_TRUE(copy.Replace(main, "<particle_win>win_sparks<", "<particle_win>win_sprks<"));
  ASSERT_TRUE(copy.Replace("Data/Game_Param.xml",
                           "<level_normal_clicks_fx>false_click</level_normal_clicks_fx>", ""));
  ASSERT_TRUE(copy.Replace("Data/Game_Param.xml", "<level_hard_clicks_fx>false_click<",
                           "<level_hard_clicks_fx>false_clik<"));
  ASSERT_TRUE(copy.Replace("Data/Gui/Hiding/list_game.xml", "<id>1</id>", "<id>3</id>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {"Data/Game_Param.xml", "level_normal_clicks_fx", "has no effect"},
      {"Data/Game_Param.xml", "level_hard_clicks_fx", "\"false_clik\" is not in the effect list"},
      {"data/Maps/village/main.xml", "sub 0 game 0 <sprite_win>", "spt_win_plauqe"},
      {"data/Maps/village/main.xml", "sub 0 game 0 <particle_win>", "\"win_sprks\""},
      {"data/Maps/village/Subs/sub0/game0.xml", "finds of sub 0 game 0",
       "\"cup\" is listed 3 times, the scene places 2"},
      {"data/Maps/village/main.xml", "sub 0 game 0 \"finds\"", "\"recipes\" has no description"},
      {"Data/Gui/Hiding/toolbar.xml", "list_game", "no row template"},
  };
  ExpectProblemsInOrder(problems, expected);
}

// Parameters are matched by position: one out of order still loads, and
// every member after it silently keeps its default.
TEST(DataCheck, AGameParameterOutOfOrderIsNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(copy.Replace("Data/Game_Param.xml",
                           "<alpha_word>128</alpha_word>\n  <delay_skip>1.5</delay_skip>",
                           "<delay_skip>1.5</delay_skip>\n  <alpha_word>128</alpha_word>"));
  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ExpectProblemsInOrder(problems, {{"Data/Game_Param.xml", "alpha_word", "out of order"}});
}

// The books: a task taller than a page, a state's task the task file does not
// have, a notepad sprite and a guide caption that are not in their scripts.
TEST(DataCheck, NotepadAndBookFaultsAreNamed) {
  const CDataCopy copy;
  const char* tasks = "Data/Scripts/Notepad/task.xml";
  ASSERT_TRUE(copy.Replace(tasks, "<simbol_column>10<", "<simbol_column>1<"));
  ASSERT_TRUE(copy.Replace("Data/Maps/village/Objects/chest.xml", "<add_task>2<", "<add_task>9<"));
  ASSERT_TRUE(
      copy.Replace("Data/Scripts/Notepad/pages.xml", "<name>spt_sketch3<", "<name>spt_skecth3<"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/StrategyGuide/pictures.xml", "<text>spt_guide_caption2<",
                           "<text>spt_guide_captoin2<"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {tasks, "task 0", "taller than a page"},
      {tasks, "task 1", "taller than a page"},
      {tasks, "task 4", "taller than a page"},
      {"Data/Maps/village/Objects/chest.xml", "state 1 <add_task>", "task 9 is not a task"},
      {"Data/Scripts/Notepad/pages.xml", "page \"spt_skecth3\"", "no sprite \"spt_skecth3\""},
      {"Data/Scripts/StrategyGuide/pictures.xml", "picture <text>",
       "no sprite \"spt_guide_captoin2\""},
  };
  ExpectProblemsInOrder(problems, expected);
}

// An object note: a title that is not a text of the location and a
// picture entry whose sprite is not in the note's script.
TEST(DataCheck, ObjectNoteFaultsAreNamed) {
  const CDataCopy copy;
  const char* note = "Data/Scripts/Objects/Notes/pattern_book.xml";
  ASSERT_TRUE(copy.Replace(note, "<i>note_pattern_book</i>",
                           "<i>note_patern_book</i><i>note_pattern_book|spt_hint_nope</i>"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {note, "list_text \"note_patern_book\"", "no text in"},
      {note, "list_text \"note_pattern_book\"", "no sprite \"spt_hint_nope\""},
  };
  ExpectProblemsInOrder(problems, expected);
}

// The inventory's data: a pick-up dialog without its size, an item a state
// hands out, a combination's result and a drag's target that name no
// description, an icon that is not in the script, an item that reaches the
// strip without an icon, and a wait that is not a number of seconds.
TEST(DataCheck, InventoryItemAndActionFaultsAreNamed) {
  const CDataCopy copy;
  const std::string objects = "Data/Maps/village/Objects/";
  const auto file = [&](const char* name) { return objects + name + ".xml"; };
  ASSERT_TRUE(copy.Replace("Data/Gui/Hiding/main.xml",
                           "<name>Get_Object</name><pos x=\"232\" y=\"202\"/><width>560</width>",
                           "<name>Get_Object</name><pos x=\"232\" y=\"202\"/>"));
  ASSERT_TRUE(copy.Replace(file("chest").c_str(), ">lantern glass<", ">lantern glas<"));
  ASSERT_TRUE(copy.Replace(file("lantern_frame").c_str(), "<sprite_icon>spt_lantern_frame_icon<",
                           "<sprite_icon>spt_lantern_frame_icn<"));
  ASSERT_TRUE(copy.Replace(file("lantern_glass").c_str(), "<combi_result>lantern<",
                           "<combi_result>lanter<"));
  ASSERT_TRUE(copy.Replace(file("wick").c_str(), "<sprite_icon>spt_wick_icon</sprite_icon>", ""));
  ASSERT_TRUE(copy.Replace(file("kettle").c_str(), "<mode_param>2.5<", "<mode_param>2,5s<"));
  ASSERT_TRUE(
      copy.Replace(file("firewood").c_str(), "<mode_param>hearth_log<", "<mode_param>hearth<"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {"Data/Gui/Hiding/main.xml", "ctrl \"Get_Object\"", "no width and height"},
      {file("lantern_frame"), "sprite_icon", "spt_lantern_frame_icn"},
      {file("kettle"), "state 2 WaitTime <mode_param>", "\"2,5s\" is not a number of seconds"},
      {file("chest"), "state 1 <inventory_add_obj>", "\"lantern glas\" names no description"},
      {file("lantern_glass"), "combi_result", "\"lanter\" names no description"},
      {file("firewood"), "state 1 ActiveDrag <mode_param>", "\"hearth\" names no description"},
      {file("wick"), "sprite_icon", "reaches the inventory strip without an icon"},
  };
  ExpectProblemsInOrder(problems, expected);
}

// The story's conversations, wherever they are named: a PersDialog state
// naming no file, a button's conversation whose speech the location does
// not translate, told once though the folder holds it too; a card picture
// for a part of no global object.
TEST(DataCheck, StoryConversationAndCardFaultsAreNamed) {
  const CDataCopy copy;
  ASSERT_TRUE(
      copy.Replace("Data/Maps/village/Objects/cat.xml", "Dialogs/cat.xml", "Dialogs/kat.xml"));
  ASSERT_TRUE(copy.Replace("Data/Maps/village/Dialogs/shop.xml", "<speech>talk_shop_1<",
                           "<speech>talk_shop_9<"));
  ASSERT_TRUE(copy.Replace("Data/Scripts/Global_Object/Global_Object.xml", "<part_name>relic_foot<",
                           "<part_name>relic_feet<"));

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {"Data/Maps/village/Objects/cat.xml", "state 1 PersDialog <mode_param>",
       "conversation \"Data/Maps/village/Dialogs/kat.xml\" missing"},
      {"data/Maps/village/Dialogs/shop.xml", "Dialog 1 Conversation 1",
       "speech \"talk_shop_9\" is not in"},
      {"Data/Scripts/Global_Object/Global_Object.xml", "image \"relic_feet\"",
       "is not a part of any global object"},
  };
  ExpectProblemsInOrder(problems, expected);
}

// The village map's faults are named in its file: a sign to a room the block
// lacks, a spot of no sub-location, a start game its sub-location does not
// have and a skin's picture misspelt.
TEST(DataCheck, LocationMapFaultsAreNamed) {
  const CDataCopy copy;
  const char* map = "Data/Maps/village/Global_Map.xml";
  ASSERT_TRUE(copy.Replace(map, "<dst_room>1</dst_room>", "<dst_room>5</dst_room>"));
  ASSERT_TRUE(copy.Replace(map, "<start_game>0</start_game>", "<start_game>7</start_game>"));
  ASSERT_TRUE(copy.Replace(map, "<sprite>spt_map_garden_over</sprite>",
                           "<sprite>spt_map_gardn_over</sprite>"));
  ASSERT_TRUE(copy.Replace(map, "<sub_location>1</sub_location><start_game>50</start_game>",
                           "<sub_location>9</sub_location><start_game>50</start_game>"));
  ASSERT_TRUE(copy.Replace(map,
                           "<default_name_desc>The courtyard garden</default_name_desc><n>1</n>",
                           "<default_name_desc>The courtyard garden</default_name_desc><n>9</n>"));
  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {map, "room 0 <dst_room>", "no room 5"},
      {map, "room 0 sub \"workshop\" <start_game>", "no game 7 in sub-location 0"},
      {map, "room 0 sub \"garden\" <n>", "no sub-location 9"},
      {map, "room 0 sub \"garden\"", "no sprite \"spt_map_gardn_over\""},
  };
  ExpectProblemsInOrder(problems, expected);
}

// Stacked wide buttons of the mini-game layer hit by their circles: a press
// on one clicks the other too.
TEST(DataCheck, MiniGameLayerButtonsTakingAnothersCentreAreNamed) {
  const CDataCopy copy;
  const char* map = "Data/Gui/Dialogs/Global_Map_Dialog/level_map.xml";
  const char* help = "Data/Gui/Base/help.xml";
  ASSERT_TRUE(copy.Replace(map, "<name>Help</name><subtype>box</subtype>", "<name>Help</name>"));
  ASSERT_TRUE(copy.Replace(help, "<name>ok</name><subtype>box</subtype>", "<name>ok</name>"));
  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  ExpectProblemsInOrder(problems,
                        {{help, "ctrl \"ok\"", "circle takes the centre of \"button_promting\""},
                         {map, "ctrl \"Help\"", "circle takes the centre of \"Menu\""}});
}

TEST(DataCheck, MiniGameModeFaultsAreNamed) {
  const CDataCopy copy;
  const char* list = "Data/Scripts/Game/MiniGames.xml";
  ASSERT_TRUE(copy.Replace(list, "<scene>Data/Scripts/Game/MiniGames/garden_noon.xml</scene>",
                           "<scene>Data/Scripts/Game/MiniGames/garden_night.xml</scene>"));
  ASSERT_TRUE(copy.Replace(list, "<background_sprite>spt_mg_workroom</background_sprite>",
                           "<background_sprite>spt_mg_workrom</background_sprite>"));
  ASSERT_TRUE(copy.Replace(list, "<group>6</group>", "<group>7</group>"));
  ASSERT_TRUE(copy.Replace(list, "<level>5</level>", "<level>0</level>"));
  const char* levels = "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml";
  ASSERT_TRUE(copy.Replace(levels, "<coords><x>", "<coords><x>-"));
  ASSERT_TRUE(copy.Replace("Data/main.res", "Sprite spt_cloud ", "Sprite spt_clod "));
  ASSERT_TRUE(copy.Replace("Data/Game_Param.xml", "<bonus_continue_pos><x>160</x>",
                           "<bonus_continue_pos><x>400</x>"));
  const char* layer = "Data/Gui/Base/MainIntarface.xml";
  ASSERT_TRUE(copy.Replace(layer, "<name>level_map_dialog</name>", "<name>level_map</name>"));
  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  const std::vector<TExpectedProblem> expected = {
      {layer, "ctrls", "no control \"level_map_dialog\""},
      {list, "entry 4 <scene>", "garden_night.xml"},
      {list, "entry 6", "no sprite \"spt_mg_workrom\""},
      {list, "entry 10 <level>", "counts from 1"},
      {list, "entry 11 <group>", "group from 1 to 6"},
      {levels, "level 1", "off the screen"},
      {"Data/main.res", "the mini-game mode", "no sprite \"spt_cloud\""},
      {"Data/Game_Param.xml", "bonus_continue_pos", "Data/Gui/Base/MainIntarface.xml"},
      {"Data/Game_Param.xml", "bonus_continue_pos", "Data/Gui/Hiding/main.xml"},
  };
  ExpectProblemsInOrder(problems, expected);
}
