// The board's start-up, its parameters and counter displays, the change of
// game type and the transition from the old board to the new one.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "app/player/ControllerFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ViewTransform.h"
#include "games/GameHudQueries.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/CheckBox.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Sets a board up from its parameters and profile, and swaps it for a new one when the game type
// changes. Init reads the parameters, builds the field, hides the tiles beyond the screen edges
// and binds the mode buttons and counter displays. ChangeGameType moves the current tiles into
// old_tiles and builds the new field at once, so both sets exist together for a while.
// UpdateBoardTransition then carries board_state through fly-out, cross-fade and settling to play,
// deleting the old tiles when the fade is done.
constexpr int kHudLayer = 2;
// The mode buttons by the game type they choose.
constexpr const char* kModeButtonNames[] = {"classic_btn", "group_btn", "spend_btn", "stretch_btn",
                                            "gun_btn"};
// Indexed by game type like the buttons above, but without a gun entry, so the skip list and the
// random choice in Init do not reach that type.
constexpr const char* kSkipNames[] = {"classic", "group", "spend", "stretch"};
// Upper objects join the old tiles under keys from here on.
constexpr int kOldUpperKey = 10000;
// The point below the screen the leaving tiles fly to.
const engVector kExitPoint(512.0f, 1000.0f);

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(kHudLayer, name); }

// Without a profile there is no volume to play at, so nothing sounds.
void PlaySound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    (void)g_SoundManager.Play(name, false, profile->options.sound_volume, true);
}

void SaveProfile() {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) (void)profile->SaveOrLoad(false);
}

// The value of the entry whose key (the text before ':') is exactly the
// name: "game_accept" is also part of "game_accept_param".
std::string ExactParam(const std::vector<std::string>& params, const std::string& name) {
  for (const std::string& entry : params) {
    const size_t colon = entry.find(':');
    // For "game_accept" the entry "game_accept_param:5" has its colon at 17, so all 17 characters
    // are compared and differ. The first matching entry wins, and its value may hold further
    // colons.
    if (colon != std::string::npos && entry.compare(0, colon, name) == 0)
      return entry.substr(colon + 1);
  }
  return {};
}

// The world point under a point of the screen.
engVector ViewPointToWorld(const engVector& screen) {
  return {screen.x + g_ViewTransform.offsetX, screen.y - g_ViewTransform.offsetY};
}

// The first animation of the description's "base_default" binding, made and
// playing; -1 without one.
int BaseDefaultAnimation(const THidingObjectDesc* desc) {
  if (!desc) return -1;
  for (const TWorldAnimBind& bind : desc->animation_descs)
    if (bind.name == "base_default" && !bind.states.empty()) {
      // Each call makes a new instance, so the caller has to keep the id in order to release it.
      const int id = g_AnimationLibrary.Create(bind.states.front().c_str());
      (void)g_AnimationLibrary.Play(id, true, false, false);
      return id;
    }
  return -1;
}

}  // namespace

// The type is stored in the location's location_extra; -1 means that none is remembered, or that
// there is no profile.
int CMatch3::RememberedType() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? profile->progress.GetLocationState(g_CurrentPlayer).location_extra : -1;
}

void CMatch3::RememberType(int type) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->progress.GetLocationState(g_CurrentPlayer).location_extra = type;
}

void CMatch3::ReadParameters() {
  const std::string goal = ExactParam(game_params, "game_accept");
  board.goal_kind = TMatch3Board::FindGoalKind(goal);
  // The board still starts with an unknown goal, but TestGoal then does nothing.
  if (board.goal_kind == -1)
    g_Engine->System_Log("Match-3 board '%s': unknown goal '%s'",
                         game_desc ? game_desc->path.c_str() : "", goal.c_str());
  board.goal_amount = GetIntParam("game_accept_param");
  board.game_type = GetIntParam("game_type");
  board.no_spawn = GetIntParam("no_spawn");
  click_limit = GetIntParam("click_limit");
  bonus_artefact = GetParam("bonus_artefact");
  // A 0 leaves the value as it was, so none of these three can be set to 0 by a parameter.
  if (const int v = GetIntParam("bonus_score_coeff")) board.bonus_score_coeff = v;
  if (const int v = GetIntParam("one_counter_score")) board.one_counter_score = v;
  if (const int v = GetIntParam("retry_score_coeff")) retry_score_coeff = v;
  rotation_disabled = GetIntParam("disable_rotate") != 0;
}

bool CMatch3::Init() {
  (void)CPuzzleGame::Init();
  g_HintEvents.level_accepted = false;
  board.fall_speed = board.policy.start_fall_speed;

  ReadParameters();
  if (g_ProfileManager.GetCurrentProfile()) {
    // The first visit stores the type from the parameters; later visits take the stored type over
    // them.
    const int remembered = RememberedType();
    if (remembered == -1)
      RememberType(board.game_type);
    else
      board.game_type = remembered;
  }
  if (board.desc.particle_effect_id != -1) g_ParticleManager.Start(board.desc.particle_effect_id);
  if (CBaseGui* exit = Layer2("exit_splash"))
    if (CBaseGui* ok = exit->FindChild("button_ok"))
      ok->SetEnabled(!(game_desc && game_desc->no_active_continue));
  // Made only once, so a repeated Init does not create a second instance.
  if (arrow_spend == -1) {
    arrow_spend = g_AnimationLibrary.Create("arrow_spend");
    (void)g_AnimationLibrary.Play(arrow_spend, true, false, false);
  }
  for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
    if (CBaseGui* button = Layer2(name)) {
      button->SetVisible(board.game_type != M3_GAME_GUN);
      button->SetEnabled(false);
    }

  board.BuildField();
  const std::string finds = GetParam("finds");
  // Needs the tiles that BuildField has just placed.
  ScatterTiles();
  board.gun_steps = board.desc.gun_default_strings - 1;

  for (int type = 0; type < static_cast<int>(std::size(kModeButtonNames)); ++type) {
    // A layout may lack some of these buttons; their entries stay null and are skipped below.
    mode_buttons[type] = Layer2(kModeButtonNames[type]);
    if (mode_buttons[type])
      g_GuiEventRegistry.Subscribe(0, GE_ACTIVATE, mode_buttons[type], this,
                                   &CMatch3::OnModeButton);
  }
  SetModeButtonsEnabledOf(true);
  // Must come before the displays are bound, because those are matched by the names in the
  // counters.
  if (board.counters.empty()) BuildFindCandidates(finds);
  BindCounterDisplays();

  const std::string skip = GetParam("skip_types");
  std::vector<int> allowed;
  for (int type = 0; type < static_cast<int>(std::size(kSkipNames)); ++type) {
    CBaseGui* button = mode_buttons[type];
    if (!button) continue;
    // A plain substring search, so the names in the list may be separated in any way.
    button->SetEnabled(skip.find(kSkipNames[type]) == std::string::npos);
    if (button->IsEnabled()) allowed.push_back(type);
  }
  bool listed = false;
  for (int type : allowed) listed = listed || type == board.game_type;
  // A type that is not offered is replaced by a random allowed one, which is remembered too. If no
  // button is enabled, the type stays as it is.
  if (!allowed.empty() && !listed) {
    board.game_type = allowed[static_cast<size_t>(
        g_Engine->Random_IntInRange(0, static_cast<int>(allowed.size()) - 1))];
    RememberType(board.game_type);
  }
  // The range check guards the array index, and the cast gives null for a missing button or one
  // that is no check box.
  if (board.game_type >= 0 && board.game_type < static_cast<int>(std::size(kSkipNames)))
    if (auto* box = dynamic_cast<CCheckBox*>(mode_buttons[board.game_type])) box->SetChecked(true);

  border_sprite = g_WorldObjectRegistry.GetLocationSprite(board.desc.border_spt);
  dynamic_border_sprite = g_WorldObjectRegistry.GetLocationSprite(board.desc.dynamic_border_spt);
  no_active_sprites.clear();
  // An entry without a sprite name still adds a null, so the indices match those of
  // bonus_special_array.
  for (const TBonusesSpecArray& entry : board.desc.bonus_special_array)
    no_active_sprites.push_back(
        entry.no_active_cell_spt.empty()
            ? nullptr
            : g_WorldObjectRegistry.GetLocationSprite(entry.no_active_cell_spt));
  SaveProfile();
  PlaySound("level_start");

  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    TProgress& progress = profile->progress;
    // The hint is raised once per profile, because the seen mark is set along with it.
    if (board.goal_kind == GOAL_PAIR_CELLS && !progress.match3_mode6_seen) {
      progress.match3_mode6_seen = 1;
      g_HintEvents.first_pair_game = true;
    }
    if (board.goal_kind == GOAL_FALLEN_CELLS && !progress.match3_mode5_seen) {
      progress.match3_mode5_seen = 1;
      g_HintEvents.first_fallen_game = true;
    }
  }

  g_ViewTransform.offsetX = board.desc.start_origin.x;
  // The y offset is negated because the conversion to world points subtracts it: an origin of
  // (100, 50) gives offsets 100 and -50, and screen point (0, 0) maps to (100, 50).
  g_ViewTransform.offsetY = -board.desc.start_origin.y;

  const std::string* effects[2] = {&board.desc.back_fx, &board.desc.back_fx_up};
  const engVector* places[2] = {&board.desc.back_fx_pos, &board.desc.back_fx_up_pos};
  for (int k = 0; k < 2 && board.policy.back_effects; ++k) {
    // The effect of an earlier start is deleted first, before its id is overwritten.
    g_ParticleManager.Delete(back_fx[k]);
    back_fx[k] = g_ParticleManager.Create(effects[k]->c_str());
    if (back_fx[k] != -1) g_ParticleManager.SetPosition(back_fx[k], places[k], true);
  }

  // The static inventory of the board stands in layer 2; nothing else
  // shows it while the board runs.
  if (IInventoryStrip* strip = FindInventoryStrip(); strip && strip->InLayer())
    if (CBaseGui* inventory = Layer2("inventory")) {
      inventory->SetVisible(true);
      inventory->SetEnabled(true);
      inventory_shown = true;
    }
  return true;
}

void CMatch3::CollectUsedIds(std::set<int>& ids) {
  ids.clear();
  for (const TCellCounterGui& display : board.desc.find_counters_interface_pos)
    if (display.index != -1) ids.insert(display.index);
}

void CMatch3::BuildFindList() {
  board.counters.clear();
  board.counters_needed.clear();
  // A type in both lists takes its needed count from find_names, which is read last.
  for (const std::vector<TFindEntry>* list : {&starred_find_names, &find_names})
    for (const TFindEntry& entry : *list) {
      board.counters.try_emplace(entry.type, 0);
      board.counters_needed[entry.type] = entry.count;
    }
  // A restored board goes on counting from its saved amounts; a saved name
  // the list no longer holds counts nothing.
  if (!board.restored) return;
  const TMatch3Serialize& saved = board.saved;
  // The two saved lists run in parallel, so reading stops at the shorter one, and negative amounts
  // become 0.
  for (size_t k = 0; k < saved.counters_finding.size() && k < saved.counters_finding_int.size();
       ++k)
    if (const auto it = board.counters.find(saved.counters_finding[k]); it != board.counters.end())
      it->second = std::max(0, saved.counters_finding_int[k]);
}

void CMatch3::BindCounterDisplays() {
  std::vector<TCellCounterGui>& displays = board.desc.find_counters_interface_pos;
  // Starts again from empty displays at their described positions; those without a matching
  // counter stay that way.
  counter_displays.assign(displays.size(), TMatch3CounterDisplay{});
  for (size_t k = 0; k < displays.size(); ++k) counter_displays[k].position = displays[k].position;
  for (const auto& [name, counted] : board.counters) {
    const THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(name.c_str());
    for (size_t k = 0; k < displays.size(); ++k) {
      if (displays[k].counter_type != name) continue;
      // Each display holds, and releases, its own instance.
      displays[k].anim_id = BaseDefaultAnimation(desc);
      TMatch3CounterDisplay& shown = counter_displays[k];
      shown.back = desc ? desc->left_gui_back_image : nullptr;
      shown.fill = desc ? desc->left_gui_norm_image : nullptr;
      shown.counter = name;
      engVector circle;
      // A display with an index moves to its circle counter when that can be found, and otherwise
      // keeps its described position.
      if (displays[k].index != -1 && QueryCircleCounterPosition(displays[k].index, circle))
        shown.position = circle;
    }
  }
}

// Sends each tile to the screen corner of its quarter: on an 8 by 8 board cell 10 (column 2, row
// 1) goes to (-10, -10) and cell 63 to (1034, 1034). All of them start invisible.
void CMatch3::ScatterTiles() {
  for (auto& [cell, tile] : board.tiles) {
    if (!tile || board.width < 1) continue;
    const int col = cell % board.width;
    const int row = cell / board.width;
    tile->SetPosition(col < board.width / 2 ? -10.0f : 1034.0f,
                      row < board.height / 2 ? -10.0f : 1034.0f);
    tile->draw_alpha = 0.0f;
  }
  tile_alpha = 0.0f;
}

void CMatch3::OnModeButton(void* sender, void* context) {
  // The context is the board that Init passed when subscribing.
  static_cast<CMatch3*>(context)->ChangeGameType(static_cast<CBaseGui*>(sender));
}

void CMatch3::ChangeGameType(CBaseGui* sender) {
  int type = board.game_type;
  // Without a sender the current type starts over; a sender that matches no mode button selects
  // type 0.
  if (sender) {
    type = 0;
    for (int k = 0; k < static_cast<int>(std::size(kModeButtonNames)); ++k)
      if (sender == mode_buttons[k] || sender->GetName() == kModeButtonNames[k]) type = k;
  }
  // Cleared before the new field is built, since BuildFindList would otherwise take up the saved
  // amounts.
  board.restored = false;
  if (!board.policy.quiet_mode_change) board.no_moves = false;
  board.saved.current_clicks = 0;
  RememberType(type);
  SaveProfile();

  // The pointers into the old board go first, because its tiles are deleted at the end of the
  // transition.
  board.selected_tile = nullptr;
  board.hover_tile = nullptr;
  chain.clear();
  group_selection.clear();
  stretch_tiles.clear();
  board.stretch_state = 0;
  board.action_state = 0;
  swap_a = swap_b = nullptr;
  DropGunShot();
  gun_loaded = false;
  gun_timer = 0.0f;
  if (board.gun_tile) g_WorldObjectRegistry.RemoveObjectFromScene(board.gun_tile, true);
  board.gun_tile = nullptr;
  for (int& colour : board.saved.objects_matrix) colour = -1;

  // Tiles of an earlier change still on their way are dropped first.
  DeleteOldTiles();
  for (const auto& [cell, tile] : board.tiles)
    if (tile) old_tiles[cell] = tile;
  // Upper objects share cell numbers with tiles, so they get keys of their own and do not
  // overwrite them. The high start also puts them last in the map's order.
  int key = kOldUpperKey;
  for (const auto& [cell, upper] : board.upper_objects)
    if (upper) old_tiles[key++] = upper;
  // Nothing is deleted here: old_tiles now holds these objects, and DeleteOldTiles removes them
  // later.
  board.tiles.clear();
  board.upper_objects.clear();
  board.ResetHint();
  board.EndHint();
  for (int& hits : board.hits_done) hits = 0;
  board_state = M3_BOARD_FLY_OUT;
  play_time = 0.0f;
  // Only the amounts are reset; the names stay, so the displays can be bound to them again.
  for (auto& [name, counted] : board.counters) counted = 0;
  g_LevelScore = 0;
  board.game_type = type;
  board.BuildField();
  if (!board.policy.quiet_mode_change) PlaySound("change_game_type");
}

// Moves each living tile one step and tells whether all are within reach of their targets. The
// reach may be wide: with 500, a tile 400 above the exit already counts as out. An empty map gives
// true.
bool CMatch3::FlyTilesOut(std::map<int, CMatch3WorldObject*>& from, float reach) {
  const engVector exit = ViewPointToWorld(kExitPoint);
  // The board's centre, halfway between its first and last cells, sides the
  // corners.
  engVector centre;
  if (board.policy.leave_to_corners) {
    engVector first, last;
    (void)board.CellCentre(0, first);
    (void)board.CellCentre(board.CellCount() - 1, last);
    centre = {(first.x + last.x) / 2.0f, (first.y + last.y) / 2.0f};
  }
  bool near = true;
  for (auto& [key, tile] : from) {
    if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) continue;
    engVector target = exit;
    if (board.policy.leave_to_corners) target = LeavingCorner(tile->position, centre);
    engVector at = tile->position;
    (void)MovePointTowards(&at, &target, 2.0f * board.tile_speed);
    tile->SetPosition(at.x, at.y);
    if ((at - target).Length() > reach) near = false;
  }
  // At speed 0 the tiles would never arrive, so the wait ends at once.
  return near || board.tile_speed == 0.0f;
}

// Pairs the tiles by their order in the two maps, not by cell: the third new tile takes the place
// of the third old one. New tiles beyond the last old one keep their positions.
void CMatch3::FollowOldTiles() {
  auto old = old_tiles.begin();
  for (auto& [cell, tile] : board.tiles) {
    if (old == old_tiles.end()) break;
    CMatch3WorldObject* from = old->second;
    if (tile && from && g_WorldObjectRegistry.ContainsObject(from))
      tile->SetPosition(from->position.x, from->position.y);
    // Advances even past an empty or dead entry, so the later pairs do not shift.
    ++old;
  }
}

void CMatch3::PrepareNewBoard() {
  // Has to come before binding, which overwrites the animation ids that are to be released.
  ReleaseCounterAnimations();
  BindCounterDisplays();
  FollowOldTiles();
}

bool CMatch3::CrossFadeBoards() {
  bool fading = false;
  for (auto& [key, tile] : old_tiles) {
    if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) continue;
    // The move stands left of the "or" so that it runs for every tile; the other way round, the
    // first fading tile would stop the rest from changing.
    fading = MoveTowardsValue(&tile->draw_alpha, 0.0f, 500.0f) || fading;
  }
  for (auto& [cell, tile] : board.tiles) {
    if (!tile) continue;
    fading = MoveTowardsValue(&tile->draw_alpha, 255.0f, 500.0f) || fading;
  }
  return !fading;
}

// Tiles already gone from the registry are skipped, and the map is emptied so that no dead pointer
// stays behind.
void CMatch3::DeleteOldTiles() {
  for (auto& [key, tile] : old_tiles)
    if (tile && g_WorldObjectRegistry.ContainsObject(tile))
      g_WorldObjectRegistry.RemoveObjectFromScene(tile, true);
  old_tiles.clear();
}

// Returns true while the transition is still running, and false once the board is in play.
bool CMatch3::UpdateBoardTransition() {
  switch (board_state) {
    case M3_BOARD_FLY_OUT:
      // The fade starts once all old tiles are within 500 of their targets, not when they arrive.
      if (FlyTilesOut(old_tiles, 500.0f)) {
        PrepareNewBoard();
        board_state = M3_BOARD_CROSS_FADE;
      }
      return true;
    case M3_BOARD_CROSS_FADE:
      (void)FlyTilesOut(old_tiles, 500.0f);
      // The new tiles ride along with the old ones while they fade in, so they set off for their
      // cells from where the old ones ended.
      FollowOldTiles();
      if (CrossFadeBoards()) {
        DeleteOldTiles();
        // Doubles the speed for the way back to the cells; it returns to 1 when the last tile has
        // settled.
        board.tile_speed = 2.0f;
        board_state = M3_BOARD_SETTLE;
      }
      return true;
    case M3_BOARD_SETTLE:
      if (!board.GlideTilesToCells()) {
        board_state = M3_BOARD_PLAY;
        board.tile_speed = 1.0f;
      }
      return true;
    default:
      // Resets the speed on every pass in play, so no faster value outlasts a transition.
      board.tile_speed = 1.0f;
      return false;
  }
}
