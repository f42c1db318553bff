// Game parameters: the default table, the root check and the read rules
// that decide which defaults survive a file.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "FakeVfs.h"
#include "XmlTestUtil.h"
#include "xml/GameParams.h"
#include "xml/GameParamsCheck.h"

namespace {

// Each case starts from a fresh record, an empty archive and an empty data root.
class GameParams : public testing::Test {
 protected:
  // g_GameParams is a global that Load fills, so it and the archive are put back before each case;
  // otherwise one test's values would show up in the next one's checks.
  void SetUp() override {
    FakeVfs::Reset();
    g_GameParams = TGameParams{};
  }
  // Restored after the case as well, so other tests in the same program that read g_GameParams do
  // not see the last loaded file.
  void TearDown() override { g_GameParams = TGameParams{}; }

  // Puts text in the archive under one fixed path, replacing what an earlier call left there, and
  // returns the loader's own result. It does not touch g_GameParams first, so a test that loads
  // twice and needs defaults the second time must assign TGameParams{} itself.
  static bool Load(const std::string& text) {
    FakeVfs::files["Data/Game_Param.xml"] = text;
    return LoadGameParams("Data/Game_Param.xml", kFakeVfs);
  }

 private:
  // googletest builds a new fixture object for each test, so this member gives each one its own
  // data root, already in place when SetUp runs. No test here writes to it; the texts come from
  // the archive.
  DataRootFolder m_Root;
};

// Every bound member at its zero value, as a file that names only a late
// member leaves the earlier ones.
template <class T>
void ResetAllMembers(T& record) {
  // The downcast is needed to reach Members(), so T must be a record bound through a member list.
  // Fields left out of the binding are not touched and keep what record already holds.
  for (const auto& member : static_cast<const MemberTiXmlBinding<T>*>(GetBinding<T>())->Members())
    member->ResetMember(&record);
}

// Every member in declared order with its default as the writer prints it;
// null where the default is the member's zero value (then nothing is written).
struct DefaultCase {
  // Compared with GetTag(0) and used to build the expected element, so spelling and case must
  // match the binding exactly.
  const char* tag;
  // Compared as characters, not as a number: a default of 1.3 must be given as 1.3, and 1.30 would
  // fail.
  const char* text;
};
// Row i is compared with member i of the binding, so a member added, removed or moved there needs
// the same change here at the same position. The order matters beyond this table, because reading
// goes by declared position too.
constexpr DefaultCase kDefaults[] = {
    {"default_player_name", nullptr},
    {"random_list", nullptr},
    {"max_list_profiles", nullptr},
    {"wait_time_for_game_end", nullptr},
    {"default_window_width", nullptr},
    {"default_window_height", nullptr},
    {"loading_position", nullptr},
    {"minigames_threaded_load", nullptr},
    {"no_end_dialog", nullptr},
    {"only_match3_dlg", nullptr},
    {"delta_status", nullptr},
    {"vertical_toolbar", nullptr},
    {"play_logo", nullptr},
    {"skip_logo_by_lbm", nullptr},
    {"global_map", "1"},
    {"inventory_always_on_top", nullptr},
    {"show_object_pickup_dialog", nullptr},
    {"object_pickup_dialog_mask_test", nullptr},
    {"object_to_inventory_speed", "1.3"},
    {"authorize_menu_behavior", nullptr},
    {"game_name", nullptr},
    {"company", nullptr},
    {"publisher", nullptr},
    {"game_tech_name", nullptr},
    {"black_alpha", "128"},
    {"time_pos", nullptr},
    {"time_particle", nullptr},
    {"time_particle_pos", nullptr},
    {"Bubbles", nullptr},
    {"global_map_hint_anim", nullptr},
    {"global_map_hint_spt", nullptr},
    {"pos_anim_hint", nullptr},
    {"pos_spt_hint", nullptr},
    {"hint_exit_from_minigame_default_pos", nullptr},
    {"hint_radius", nullptr},
    {"default_settings", nullptr},
    {"particle_to_inventory", nullptr},
    {"movie_name", nullptr},
    {"movie_name_first", nullptr},
    {"music_movie_first_name", nullptr},
    {"music_movie_name", nullptr},
    {"default_continue_pos", nullptr},
    {"bonus_continue_pos", nullptr},
    {"bonus_btn_disabled", nullptr},
    {"ThunderStorm", nullptr},
    {"life_time_hint_arrow", nullptr},
    {"coeff_int_alpha_hint_arrow", nullptr},
    {"click_anim_alpha_change_factor", "300"},
    {"Cursors_Anims", nullptr},
    {"Cursors_Particles", nullptr},
    {"Cursors_Particles_delta", nullptr},
    {"wait_time_skip_line", nullptr},
    {"procent_line_int", nullptr},
    {"coeff_speed_dialog_open", "250"},
    {"list_particle_accept", nullptr},
    {"free_game_max_count_objs", nullptr},
    {"finding_with_lantern_alpha", "255"},
    {"max_false_clicks", nullptr},
    {"false_clicks_fx", nullptr},
    {"false_clicks_fx_pos", nullptr},
    {"time_blocked_false_clicks", nullptr},
    {"speed_cursor_coeff", nullptr},
    {"level_normal_max_clicks", nullptr},
    {"level_normal_clicks_fx", nullptr},
    {"level_normal_clicks_fx_pos", nullptr},
    {"level_normal_time_blocked_clicks", nullptr},
    {"level_normal_speed_cursor_coeff", nullptr},
    {"level_hard_max_clicks", nullptr},
    {"level_hard_clicks_fx", nullptr},
    {"level_hard_clicks_fx_pos", nullptr},
    {"level_hard_time_blocked_clicks", nullptr},
    {"level_hard_speed_cursor_coeff", nullptr},
    {"hint_charge_time", nullptr},
    {"first_hint_charge_time", nullptr},
    {"delta_hint_anim", nullptr},
    {"allow_hide_object_dialog_by_lbm", nullptr},
    {"first_inventory_kill", nullptr},
    {"inventory_type", nullptr},
    {"inventory_back_up", nullptr},
    {"inventory_per_create", nullptr},
    {"inventory_elements_shift", nullptr},
    {"inventory_elements_shift_revert_xo", nullptr},
    {"inventory_xcount_elements_shift", nullptr},
    {"match3_elements_objects_inventory", nullptr},
    {"scale_particle", nullptr},
    {"last_movie_system", nullptr},
    {"scroll_int_coeff", nullptr},
    {"trans_area_ignore_inventory", nullptr},
    {"add_to_notebook_particle", nullptr},
    {"notebook_particle_pos", nullptr},
    {"add_to_notebook_anim", nullptr},
    {"notebook_anim_pos", nullptr},
    {"add_to_notebook_anim2", nullptr},
    {"notebook_anim2_pos", nullptr},
    {"anim_notebook_open", nullptr},
    {"anim_notebook_open_pos", nullptr},
    {"anim_notebook_close", nullptr},
    {"anim_notebook_close_pos", nullptr},
    {"add_to_loading_anim", nullptr},
    {"loading_anim_pos", nullptr},
    {"void_click_fx", nullptr},
    {"mini_window_coeff_open", "200"},
    {"pages_notebook_first", nullptr},
    {"particle_menu", nullptr},
    {"particle_menu_pos", nullptr},
    {"particle_get_hint_active", nullptr},
    {"particle_get_hint_no_active", nullptr},
    {"particle_get_hint_pos", nullptr},
    {"particle_get_hint_speed", "200"},
    {"particle_get_hint_turnoff_on_found_item", nullptr},
    {"alpha_kill", nullptr},
    {"skip_ctrl_match3", nullptr},
    {"dialog_timeByText_coeff", "0.1"},
    {"hard_level_dialog", nullptr},
    {"norm_level_skip_coeff", "1"},
    {"norm_level_hint_coeff", "1"},
    {"edge_field_mask", nullptr},
    {"list_object_up", nullptr},
    {"alpha_translate", nullptr},
    {"drug_no_cursor", nullptr},
    {"max_visible_elements_rever_xo", nullptr},
    {"global_map_curent_anim", nullptr},
    {"global_map_curent_anim_pos", nullptr},
    {"fallen_counters_coeff", "1"},
    {"fill_artefacts_coeff", nullptr},
    {"null_artefacts_coeff", nullptr},
    {"alpha_word", "128"},
    {"delay_skip", nullptr},
    {"delete_profile", nullptr},
    {"achiev_dlg_pos", nullptr},
    {"achiev_dlg_y_offset", "10"},
    {"achiev_dlg_life_time", "4"},
    {"hidden_object_fly", nullptr},
    {"advertisement_site", nullptr},
};

// Loads a root without children, then writes each member alone under a fresh parent and compares
// the text with its row. This checks tag, order, optionality and default in one pass.
TEST_F(GameParams, EmptyRootGivesExactlyTheDefaultTable) {
  g_GameParams.global_map = false;  // the load must not be what sets the defaults
  g_GameParams = TGameParams{};
  ASSERT_TRUE(Load("<Game_Params/>"));

  const auto& members =
      static_cast<const MemberTiXmlBinding<TGameParams>*>(GetBinding<TGameParams>())->Members();
  // Stops the test on a count mismatch, since the loop indexes kDefaults by the member's position
  // and would run past its end if the binding had more members than the table.
  ASSERT_EQ(members.size(), std::size(kDefaults));
  for (size_t i = 0; i < members.size(); ++i) {
    const DefaultCase& expected = kDefaults[i];
    SCOPED_TRACE(expected.tag);
    EXPECT_STREQ(members[i]->GetTag(0), expected.tag);
    EXPECT_TRUE(members[i]->IsOptional());
    TiXmlElement parent("p");
    // Writing must report success even when nothing is written. For global_map the parent ends up
    // holding one global_map element with the text 1; for default_player_name, whose row has null,
    // the parent stays empty.
    EXPECT_TRUE(members[i]->WriteMember(&parent, g_GameParams));
    const std::string written = expected.text ? "<p><" + std::string(expected.tag) + ">" +
                                                    expected.text + "</" + expected.tag + "></p>"
                                              : "<p />";
    EXPECT_EQ(Compact(parent), written);
  }

  // Nested records equal their own defaults, so their members are checked here.
  EXPECT_EQ(WriteCompact(g_GameParams.default_settings),
            "<r><music_volume>0</music_volume><sound_volume>0</sound_volume>"
            "<full_screen>0</full_screen><custom_cursor>0</custom_cursor></r>");
  // Nothing at all is written for the mask at its defaults, whereas default_settings above prints
  // four zeros, because required members are written whatever their value.
  EXPECT_EQ(WriteCompact(g_GameParams.edge_field_mask), "<r />");
  // Neither left_on nor cursor_anim_ids has a row in the table or shows up in the written text, so
  // they are checked directly.
  EXPECT_EQ(g_GameParams.edge_field_mask.left_on, nullptr);
  EXPECT_TRUE(g_GameParams.cursor_anim_ids.empty());
}

TEST_F(GameParams, NestedRecordsDeclareTheirMembersInOrder) {
  // wide_screen must be true to appear here: it is optional and, as the previous test shows, left
  // out of the text when false.
  TDefSettings settings{1, 2, true, true, true};
  EXPECT_EQ(WriteCompact(settings),
            "<r><music_volume>1</music_volume><sound_volume>2</sound_volume>"
            "<full_screen>1</full_screen><custom_cursor>1</custom_cursor>"
            "<wide_screen>1</wide_screen></r>");
  // custom_cursor is required, so a text that stops at full_screen is refused as a whole.
  TDefSettings partial;
  EXPECT_FALSE(
      ReadText("<r><music_volume>1</music_volume><sound_volume>2</sound_volume>"
               "<full_screen>1</full_screen></r>",
               &partial));

  // The sprites and positions all get different values, with lower case for the plain sprites and
  // upper case for the _on ones, so two members bound to each other's tags would change the text.
  TEdgeFieldMask mask;
  mask.use = true;
  mask.pos_left = {1, 2};
  mask.pos_top = {3, 4};
  mask.pos_right = {5, 6};
  mask.pos_bottom = {7, 8};
  mask.left_spt = "l";
  mask.top_spt = "t";
  mask.right_spt = "r";
  mask.bottom_spt = "b";
  mask.left_spt_on = "L";
  mask.top_spt_on = "T";
  mask.right_spt_on = "R";
  mask.bottom_spt_on = "B";
  mask.camera_coeff = 0.5f;
  EXPECT_EQ(WriteCompact(mask),
            "<r><use>1</use><pos_left><x>1</x><y>2</y></pos_left>"
            "<pos_top><x>3</x><y>4</y></pos_top><pos_right><x>5</x><y>6</y></pos_right>"
            "<pos_bottom><x>7</x><y>8</y></pos_bottom><left_spt>l</left_spt>"
            "<top_spt>t</top_spt><right_spt>r</right_spt><bottom_spt>b</bottom_spt>"
            "<left_spt_on>L</left_spt_on><top_spt_on>T</top_spt_on>"
            "<right_spt_on>R</right_spt_on><bottom_spt_on>B</bottom_spt_on>"
            "<camera_coeff>0.5</camera_coeff></r>");

  // pos is required, so the second text is refused although its name is good. The root is called
  // desc here and r elsewhere; ReadText does not depend on it.
  TThunderStormAuthorize light;
  EXPECT_TRUE(ReadText("<desc><name>flash</name><pos><x>10</x><y>20</y></pos></desc>", &light));
  EXPECT_EQ(light, (TThunderStormAuthorize{"flash", {10, 20}}));
  EXPECT_FALSE(ReadText("<desc><name>flash</name></desc>", &light));
}

// The value 7 is neither the default 128 nor the 64 in the texts, so it shows that a refused root
// stores nothing and does not restore defaults either. The first root differs in case and the
// second by a suffix, so a comparison that ignored case or looked at the beginning alone would
// fail here.
TEST_F(GameParams, RootMustBeNamedExactly) {
  g_GameParams.black_alpha = 7.0f;
  EXPECT_FALSE(Load("<game_params><black_alpha>64</black_alpha></game_params>"));
  EXPECT_EQ(g_GameParams.black_alpha, 7.0f);
  EXPECT_FALSE(Load("<Game_Params_2><black_alpha>64</black_alpha></Game_Params_2>"));
  EXPECT_EQ(g_GameParams.black_alpha, 7.0f);
}

// SetUp has emptied the archive and nothing is added, so the load returns false. The defaults
// checked are those SetUp assigned, which the failed load must leave alone.
TEST_F(GameParams, MissingFileKeepsTheDefaults) {
  EXPECT_FALSE(LoadGameParams("Data/Game_Param.xml", kFakeVfs));
  EXPECT_EQ(g_GameParams, TGameParams{});
}

// An optional member passed over on the way to a later match is reset. A file that names one
// member therefore has to give each nonzero default declared before it, or lose it: here
// global_map falls from 1 to 0.
TEST_F(GameParams, ALateMemberResetsTheEarlierOnes) {
  ASSERT_TRUE(Load("<Game_Params><black_alpha>64</black_alpha></Game_Params>"));
  EXPECT_EQ(g_GameParams.black_alpha, 64.0f);
  // Declared before black_alpha and not given: reset to zero.
  EXPECT_FALSE(g_GameParams.global_map);
  // Its default is 1.3, so the zero comes from the reset.
  EXPECT_EQ(g_GameParams.object_to_inventory_speed, 0.0f);
  // Declared after it: defaults kept.
  EXPECT_EQ(g_GameParams.click_anim_alpha_change_factor, 300.0f);
  EXPECT_EQ(g_GameParams.achiev_dlg_y_offset, 10);

  // Back to the defaults first, since the zeros left by the previous load would hide whether this
  // one resets anything. advertisement_site is the last row of the table, so all other members
  // come before it and the expected record is all zeros plus that one string.
  g_GameParams = TGameParams{};
  ASSERT_TRUE(Load("<Game_Params><advertisement_site>ad.html</advertisement_site></Game_Params>"));
  TGameParams zero;
  ResetAllMembers(zero);
  zero.advertisement_site = "ad.html";
  EXPECT_EQ(g_GameParams, zero);
}

TEST_F(GameParams, AValueThatFailsToReadKeepsItsMemberAndTheLoadSucceeds) {
  g_GameParams.default_settings.music_volume = 40;
  // default_settings lacks its required sound_volume; the element is then
  // offered to the following members, which do not match it.
  ASSERT_TRUE(
      Load("<Game_Params><default_settings><music_volume>5</music_volume>"
           "</default_settings><movie_name>m</movie_name></Game_Params>"));
  // The 5 in the file does not get through: a nested record that fails to read leaves the member
  // as it was, not half filled.
  EXPECT_EQ(g_GameParams.default_settings.music_volume, 40);
  EXPECT_TRUE(g_GameParams.movie_name.empty());
  // Its default is 4. The refused element was offered to each following member, this one included,
  // and reset them to zero on the way. That used up the member list, so nothing was left to take
  // movie_name.
  EXPECT_EQ(g_GameParams.achiev_dlg_life_time, 0.0f);
}

// The members are matched by position, so a file may load and still lose
// every member after one out of place; the check names where that starts.
TEST_F(GameParams, TheFirstUntakenMemberIsNamed) {
  // The body goes inside the root element; untaken is the tag expected back, empty when each
  // element found its member.
  struct Case {
    const char* body;
    const char* untaken;
  };
  const Case cases[] = {
      {"", ""},
      {"<global_map>1</global_map><black_alpha>64</black_alpha>", ""},
      // Out of order: black_alpha is taken, global_map after it is not.
      {"<black_alpha>64</black_alpha><global_map>1</global_map><movie_name>m</movie_name>",
       "global_map"},
      {"<no_such_member>1</no_such_member><black_alpha>64</black_alpha>", "no_such_member"},
      // A value that fails to read is left untaken too.
      {"<default_settings><music_volume>5</music_volume></default_settings>"
       "<movie_name>m</movie_name>",
       "default_settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string text = std::string("<Game_Params>") + c.body + "</Game_Params>";
    // The load succeeds in each case, even where elements are lost, so its result alone cannot
    // reveal a misplaced member. In the third case black_alpha is taken, global_map then matches
    // none of the members after it, and movie_name is lost as well; the check names the first of
    // the two.
    EXPECT_TRUE(Load(text));
    EXPECT_EQ(UntakenGameParam("Data/Game_Param.xml", kFakeVfs), c.untaken);
  }
  // With a wrong root the check returns an empty name instead of naming x, so an empty result does
  // not prove that the file loads.
  FakeVfs::files["Data/Game_Param.xml"] = "<game_params><x/></game_params>";
  EXPECT_EQ(UntakenGameParam("Data/Game_Param.xml", kFakeVfs), "");
}

}  // namespace
