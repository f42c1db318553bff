#include "world/controller/ProgressStore.h"

#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "world/LevelList.h"
#include "xml/Location.h"

namespace {

// The last non-empty of the record's initial, scene and sub-game texts.
const std::string& LastStateText(const TGameProgress& record) {
  if (!record.sub_game_text.empty()) return record.sub_game_text;
  if (!record.scene_text.empty()) return record.scene_text;
  return record.initial_scene_text;
}

}  // namespace

void StoreGameProgress(TProfile& profile, TLocation* location, TSubLocation* sub_location,
                       TGame* game_desc, bool level_end) {
  if (g_FreePlayMode || !location || !sub_location || !game_desc || !game_desc->window_game) return;
  CBaseGame& game = *game_desc->window_game;
  TProgress& p = profile.progress;

  // This profile's own score: a store never takes another player's.
  p.saved_score = profile.score;
  // Without the player's block the time stays as it was.
  if (const TPlayerBlockDesc* block = location->FindPlayerBlock(g_CurrentPlayer))
    p.GetLocationState(g_CurrentPlayer).game_time = block->game_time;
  if (g_CompletingLevel)
    p.achievements.insert(game.achieved_names.begin(), game.achieved_names.end());
  if (g_SwitchingGame) game.stored_value = game.stored_value_reset;

  TGameProgress t;
  t.game_number = game_desc->n;
  t.sub_location_number = sub_location->n;
  t.sub_location_lock = static_cast<uint8_t>(sub_location->lock_state);
  t.sub_location_done = sub_location->finished ? 1 : 0;
  t.level_score = g_LevelScore;
  t.game_play_time = game_desc->game_time;
  t.caption = game_desc->game_capiton;
  t.name_desc = game_desc->game_name_desc_global;
  t.saved_float = game_desc->saved_float;
  t.is_sub_game = game_desc->sub_game ? 1 : 0;
  // The guide's step: the game's own, also while a window runs its script.
  t.game_counter = game.saved_hint_position != -1 ? game.saved_hint_position : game.hint_position;
  t.game_stored_value = game.stored_value;
  t.sub_game_ids = game_desc->sub_game_ids;
  t.counter_text = game.GetCounterText();
  t.found_names = game.achieved_names;
  t.game_state_flag = game.state_flag;

  const TGameProgress* e = p.FindGameProgress(sub_location->n);
  // A sub-location with a guide asks for the hint trigger until its end
  // clears the request.
  t.game_flag_a = e ? e->game_flag_a : !game_desc->hint_path_name.empty();
  if (e) {
    t.game_texts = e->game_texts;
    t.view_offsets = e->view_offsets;
    t.game_texts_outer = e->game_texts_outer;
    t.game_states = e->game_states;
    t.carried_number = e->carried_number;
    t.name_game_pairs = e->name_game_pairs;
    t.game_times = e->game_times;
    t.game_values_a = e->game_values_a;
    t.game_values_b = e->game_values_b;
    t.done_games = e->done_games;
    // The sub-games won in the sub-location stay won whichever of its games
    // saves: a hub that starts afresh after a won sub-game has not read them.
    t.sub_game_ids.insert(e->sub_game_ids.begin(), e->sub_game_ids.end());
  }
  for (const auto& [object, number] : game.name_table)
    if (number == game_desc->n) t.name_game_pairs[{object, number}] = number;

  static_cast<void>(game.SaveStateToRecord(t));  // what it keeps is in the record
  // Taken before the steps below change t: the texts filed per game are the
  // ones the game has just produced.
  const TGameProgress c1 = t;
  TGameProgress c3 = t;
  game.SaveOuterStateToRecord(c3);

  const bool listScene = game.IsListScene() && !game_desc->alone_game;
  if (!listScene && !game_desc->sub_game && !t.initial_scene_text.empty() && e)
    t.scene_text = e->scene_text;
  const bool alt = level_end && game.SaveAltStateToRecord(t);
  if (!(level_end && listScene && (alt || !game_desc->sub_game)) && e)
    t.list_scene_text = e->list_scene_text;
  if (listScene) t.list_scene_text = t.scene_text;
  if (game_desc->sub_game && g_ProgressStoreEnabled)
    t.sub_game_text = t.transient_text;
  else if (e && !e->sub_game_text.empty())
    t.sub_game_text = e->sub_game_text;

  const int32_t key =
      game_desc->return_to_game_n != -1 ? game_desc->return_to_game_n : game_desc->n;
  t.game_texts[key] = LastStateText(c1);
  t.game_texts_outer[key] = LastStateText(c3);

  for (const auto& [number, value] : game.sub_game_values) t.game_times[number] = value;
  t.game_times[game_desc->n] = game.stored_value;
  for (const auto& [number, value] : game.sub_game_skip_times) t.game_values_a[number] = value;
  for (const auto& [number, value] : game.sub_game_line_percents) t.game_values_b[number] = value;
  t.view_offsets[game_desc->n] = {g_ViewTransform.offsetX, g_ViewTransform.offsetY};

  p.sub_location_progress.insert_or_assign(sub_location->n, std::move(t));

  p.previous_location_name =
      p.story_completed ? location->TechName : g_LevelList.GetPreviousName(location->TechName);
  p.location_name = location->TechName;
  profile.Save();
}
