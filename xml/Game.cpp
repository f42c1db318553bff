/*
 * Binds a game record, its sub-games and their window blocks to XML member names, and looks up a
 * game's sprites in a resource set. Reading one game descends through all three bindings, since
 * subgames holds sub-game records and each of those holds a block. Fields that are not bound here
 * are run-time state, which a read leaves alone. BuildBackgroundSprites uses names that the read
 * filled in, so it comes after the read.
 */
#include "xml/Game.h"

#include "engine/ResourceSet.h"

void TGame::BindMembers(MemberTiXmlBinding<TGame>& b) {
  // These three must be in the file although the struct gives them defaults; a missing one ends
  // the read and leaves the later members as they were.
  b.Required("n", &TGame::n);
  b.Required("starting_default_game_n", &TGame::starting_default_game_n);
  b.Required("return_to_game_n", &TGame::return_to_game_n);
  b.Optional("time_wait_end", &TGame::time_wait_end);
  b.Optional("next_game", &TGame::next_game);
  b.Optional("Location", &TGame::Location);
  b.Optional("in_lab", &TGame::in_lab);
  b.Optional("no_active_continue", &TGame::no_active_continue);
  b.Optional("disable_lab", &TGame::disable_lab);
  b.Optional("alone_game", &TGame::alone_game);
  b.Optional("unique_name", &TGame::unique_name);
  b.Optional("sub_game", &TGame::sub_game);
  b.Optional("sub_game_translate", &TGame::sub_game_translate);
  b.Optional("title_game", &TGame::title_game);
  b.Optional("declaration_game", &TGame::declaration_game);
  b.Optional("level_time", &TGame::level_time);
  b.Required("path", &TGame::path);
  b.Optional("path_inside", &TGame::path_inside);
  b.Optional("path_top", &TGame::path_top);
  b.Optional("mini_game_wait_time", &TGame::mini_game_wait_time);
  b.Optional("hint_dialog", &TGame::hint_dialog);
  // Both sizes are required, so after a complete read the file's values have replaced the struct's
  // 1024 by 768.
  b.Required("back_width", &TGame::back_width);
  b.Required("back_height", &TGame::back_height);
  b.Optional("mask_exit", &TGame::mask_exit);
  b.Optional("mask_exit_pos", &TGame::mask_exit_pos);
  b.Optional("Backgrounds", &TGame::Backgrounds);
  b.Optional("inventory_state", &TGame::inventory_state);
  b.Optional("SoundsBack", &TGame::SoundsBack);
  b.Optional("game_cursor", &TGame::game_cursor);
  b.Optional("dialog_before", &TGame::dialog_before);
  b.Optional("dialog_after", &TGame::dialog_after);
  b.Optional("comics", &TGame::comics);
  b.Optional("game_type", &TGame::game_type);
  // A new record keeps 10 here when the file has no game_time.
  b.Optional("game_time", &TGame::game_time);
  b.Optional("game_params", &TGame::game_params);
  b.Optional("game_behavior", &TGame::game_behavior);
  b.Optional("palette_on", &TGame::palette_on);
  b.Optional("inventory_start", &TGame::inventory_start);
  b.Optional("game_capiton", &TGame::game_capiton);
  b.Optional("game_desc", &TGame::game_desc);
  b.Optional("game_desc_local", &TGame::game_desc_local);
  b.Optional("game_desc_local_inside", &TGame::game_desc_local_inside);
  b.Optional("game_desc_local_top", &TGame::game_desc_local_top);
  b.Optional("game_name_desc_global", &TGame::game_name_desc_global);
  b.Optional("subgames", &TGame::subgames);
  b.Optional("find_open_objects", &TGame::find_open_objects);
  b.Optional("hint_path_name", &TGame::hint_path_name);
  b.Optional("hint_path_res", &TGame::hint_path_res);
  b.Optional("wind_name", &TGame::wind_name);
  // This and kill_inventory share one record type whose list is required: the file may leave out
  // the whole block, but a block that is present needs its list.
  b.Optional("inventory_finish", &TGame::inventory_finish);
  b.Optional("kill_inventory", &TGame::kill_inventory);
  b.Optional("final_image", &TGame::final_image);
  // The six object lists from here to accepted_objects share TActivateObj: each entry needs a
  // type, while game_n and special_iter stay -1 when absent.
  b.Optional("pre_activated_objects", &TGame::pre_activated_objects);
  b.Optional("pre_iterated_objects", &TGame::pre_iterated_objects);
  b.Optional("pre_accepted_objects", &TGame::pre_accepted_objects);
  b.Optional("activated_objects", &TGame::activated_objects);
  b.Optional("iterated_objects", &TGame::iterated_objects);
  b.Optional("accepted_objects", &TGame::accepted_objects);
  b.Optional("game_desc_cheat", &TGame::game_desc_cheat);
  // When absent, exit_pos keeps the value copied from g_GameParams as the record was constructed;
  // later changes to the parameters do not reach it.
  b.Optional("exit_pos", &TGame::exit_pos);
  b.Optional("sprite_win", &TGame::sprite_win);
  b.Optional("pos_sprite_win", &TGame::pos_sprite_win);
  b.Optional("time_win", &TGame::time_win);
  b.Optional("particle_win", &TGame::particle_win);
  b.Optional("pos_particle_win", &TGame::pos_particle_win);
}

void TSubGameDesc::BindMembers(MemberTiXmlBinding<TSubGameDesc>& b) {
  // The only required member of a sub-game. Without the optional ones, a new record has -1 for
  // game and sublocation and 0 for state.
  b.Required("clk_object", &TSubGameDesc::clk_object);
  b.Optional("inventory_link", &TSubGameDesc::inventory_link);
  b.Optional("game", &TSubGameDesc::game);
  b.Optional("sublocation", &TSubGameDesc::sublocation);
  b.Optional("state", &TSubGameDesc::state);
  b.Optional("particle", &TSubGameDesc::particle);
  b.Optional("delta_pos", &TSubGameDesc::delta_pos);
  b.Optional("mini_window", &TSubGameDesc::mini_window);
  b.Optional("sub_game_block", &TSubGameDesc::sub_game_block);
  b.Optional("activated_objects", &TSubGameDesc::activated_objects);
  b.Optional("iterate_objects", &TSubGameDesc::iterate_objects);
  b.Optional("starting_origin_shift", &TSubGameDesc::starting_origin_shift);
  b.Optional("special_scale_delta", &TSubGameDesc::special_scale_delta);
  b.Optional("only_cursor", &TSubGameDesc::only_cursor);
}

void TSubGameBlock::BindMembers(MemberTiXmlBinding<TSubGameBlock>& b) {
  // Every member of the block is optional, so an empty block still reads and leaves the names
  // empty and category_mutex at 0.
  b.Optional("unique_name", &TSubGameBlock::unique_name);
  b.Optional("back_spt", &TSubGameBlock::back_spt);
  b.Optional("back_over_spt", &TSubGameBlock::back_over_spt);
  b.Optional("back_over_mg_special_spt", &TSubGameBlock::back_over_mg_special_spt);
  b.Optional("spt_back_minigame", &TSubGameBlock::spt_back_minigame);
  b.Optional("blur_back_spt", &TSubGameBlock::blur_back_spt);
  b.Optional("button_spt_active", &TSubGameBlock::button_spt_active);
  b.Optional("button_spt_over", &TSubGameBlock::button_spt_over);
  b.Optional("button_spt_press", &TSubGameBlock::button_spt_press);
  b.Optional("button_spt_disable", &TSubGameBlock::button_spt_disable);
  b.Optional("button_spt_maska", &TSubGameBlock::button_spt_maska);
  b.Optional("button_skip_spt_active", &TSubGameBlock::button_skip_spt_active);
  b.Optional("button_skip_spt_over", &TSubGameBlock::button_skip_spt_over);
  b.Optional("button_skip_spt_press", &TSubGameBlock::button_skip_spt_press);
  b.Optional("button_skip_spt_disable", &TSubGameBlock::button_skip_spt_disable);
  b.Optional("window_pos", &TSubGameBlock::window_pos);
  b.Optional("button_delta", &TSubGameBlock::button_delta);
  b.Optional("button_skip_delta", &TSubGameBlock::button_skip_delta);
  b.Optional("category_mutex", &TSubGameBlock::category_mutex);
}

void TGame::BuildBackgroundSprites(engResourceSet* resources, std::vector<engQuadSprite*>& out) {
  // Returning before the clear means that a call without resources keeps the earlier contents of
  // out and win_sprite.
  if (!resources) return;
  out.clear();
  // Names without a sprite are skipped, so positions in out can differ from those in Backgrounds:
  // if the second of three names is not found, the third sprite lands at index 1.
  for (const std::string& name : Backgrounds)
    if (engQuadSprite* sprite = resources->GetSprite(name)) out.push_back(sprite);
  // An empty name leaves win_sprite as it was, and a name the resources lack can make it null, so
  // test it before use.
  if (!sprite_win.empty()) win_sprite = resources->GetSprite(sprite_win);
}
