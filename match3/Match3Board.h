// The model every match-3 board stands on: the grid read from a "TWordsDesc"
// description (cell kinds, hits, bonuses, covers, upper objects), the tiles
// in their cells, the queries of the play rules, the field building and the
// saved state text. The members live in three files: Match3Board.cpp (the
// model, its queries and the description), Match3Field.cpp (field building
// and tile creation), Match3SavedState.cpp (the state text).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "media/WinkingEffect.h"
#include "xml/Match3Serialize.h"
#include "xml/WordsDesc.h"

class CBaseGame;
class CMatch3WorldObject;
class CWorldObject;
class engQuadSprite;
struct TGameProgress;
struct THidingObjectDesc;
struct TWorldFieldGroup;

// Cell kinds: the digit in "words" (raw type) and what GetCellKind answers.
enum ECellKind {
  CELL_NONE = 0,
  CELL_NORMAL = 1,
  CELL_BLOCKED = 2,
  CELL_HARD_BLOCKED = 3,
  CELL_COUNTER = 4,
  CELL_WALL = 5,
  CELL_DIVIDER = 6,
  CELL_FALLEN_DOWN = 7,
  CELL_TRAP = 8,
  CELL_ARTEFACT = 9,
  CELL_FIXED = 10,
};

// The five play modes.
enum EMatch3GameType {
  M3_GAME_CLASSIC = 0,
  M3_GAME_GROUP = 1,
  M3_GAME_SPEND = 2,
  M3_GAME_STRETCH = 3,
  M3_GAME_GUN = 4,
};

// Where the two boards (game types 14 and 51) differ in what the model does;
// each board reads its own record instead of keeping a copy of the code.
struct TMatch3Policy {
  // A new tile gets its special effect even from a switched-off entry.
  bool effect_ignores_switch_off = false;
  // Special timers are rolled for tiles on blocked and hard-blocked cells too.
  bool arm_blocked_cells = false;
  // Seconds the board waits at scale 0 before it bounces in.
  float pop_in_delay = 0.0f;
  // The strip stands in the toolbar panel unless the level puts it in
  // layer 2.
  bool strip_in_toolbar = false;
  // Bonus items act on tiles alone and at once: the aimed tiles go on the
  // release, counter cells are left alone, no burst plays and the cursor
  // stays drawn.
  bool direct_bonuses = false;
  // A use takes one item from the profile and, when none is left, the
  // dragged slot from the strip.
  bool use_takes_one_item = false;
  // Action states 3 (look for falls) and 4 (tiles falling) carry the falls;
  // the fall phase stays 0.
  bool falls_in_action_state = false;
  // The tile speed factor at game start; above 1 the first falls end at once.
  float start_fall_speed = 1.0f;
  // A new board's tiles jump to their cells until a pass moves nothing.
  bool snap_first_placement = true;
  // Leaving tiles fly to the nearest corner outside the screen instead of
  // below its middle.
  bool leave_to_corners = false;
  bool back_effects = true;
  // Ctrl fades the board out while held.
  bool ctrl_peek = true;
  // "ButtonHint" is disabled every frame and enabled by a won frame.
  bool drive_hint_button = false;
  // Counter fills grow from the left instead of rising from the bottom.
  bool fill_from_left = false;
  // A press on the selected classic tile keeps it selected.
  bool press_keeps_selection = false;
  // Falls at 1.1 (0.01 while Z is held, in any mode), with no diagonal
  // correction and no fall parameter.
  bool plain_fall_speed = false;
  // A removal leaves the hint timer, move and groups as they are.
  bool removal_keeps_hint = false;
  // Runs may pass through cells of the fall map and the cells below them.
  bool runs_through_falls = false;
  // A play-mode change is silent and keeps the no-moves flag.
  bool quiet_mode_change = false;
  // The per-mode tutorial shows whatever the profile's hints switch says.
  bool tutorial_ignores_hints = false;
  // The pointer picks the tile under it even in a cell of the fall map or
  // under the opaque part of the border.
  bool pick_over_falls = false;
  // A classic swap or step does not wait for a falling partner or cell.
  bool swap_with_falling = false;
  // A stretch drag starts on any row or column, whatever its cells hold.
  bool stretch_any_line = false;
  // The hint is any move or group: no gap-filling swaps and no test of
  // what the screen and the border show.
  bool hint_any_move = false;
  // Special cells pay parts only up to their entry's max; full sets stay
  // parts.
  bool collect_up_to_max = false;
  // The renderer leaves the tiles' special-effect draw flag alone.
  bool keep_effect_flag = false;
  // No tile falls into a blocked, hard-blocked or wall cell with hits
  // left, even an empty one.
  bool no_falls_into_blocks = false;

  static TMatch3Policy Main() { return {}; }
  static TMatch3Policy Mini() {
    TMatch3Policy p;
    p.effect_ignores_switch_off = p.arm_blocked_cells = true;
    p.pop_in_delay = 0.6f;
    p.strip_in_toolbar = p.direct_bonuses = p.use_takes_one_item = true;
    p.falls_in_action_state = true;
    p.start_fall_speed = 1000.0f;
    p.snap_first_placement = false;
    p.leave_to_corners = true;
    p.back_effects = p.ctrl_peek = false;
    p.drive_hint_button = p.fill_from_left = true;
    p.press_keeps_selection = p.plain_fall_speed = true;
    p.removal_keeps_hint = p.runs_through_falls = true;
    p.quiet_mode_change = p.tutorial_ignores_hints = true;
    p.pick_over_falls = p.swap_with_falling = p.stretch_any_line = true;
    p.hint_any_move = p.collect_up_to_max = p.keep_effect_flag = true;
    p.no_falls_into_blocks = true;
    return p;
  }
};

// The goal kinds, by the index of their "game_accept" name.
enum EMatch3Goal {
  GOAL_SCORES = 0,
  GOAL_CLEAR_CELLS = 1,
  GOAL_CLEAR_CELLS_CASUAL = 2,
  GOAL_FIND_OBJECTS = 3,
  GOAL_ACCEPTED_CELLS_CNT = 4,
  GOAL_FALLEN_CELLS = 5,
  GOAL_PAIR_CELLS = 6,
  GOAL_FIND_BONUS = 7,
  GOAL_SOLVE_ALL_PROBLEMS = 8,
};
inline constexpr const char* kMatch3GoalNames[] = {
    "scores",       "clear_cells", "clear_cells_casual", "find_objects",      "accepted_cells_cnt",
    "fallen_cells", "pair_cells",  "find_bonus",         "solve_all_problems"};

// One entry of a run: a colour (-1: a break) and a cell.
struct TMatch3RunEntry {
  int colour = -1;
  int cell = -1;
  bool operator==(const TMatch3RunEntry&) const = default;
};
using TMatch3Run = std::vector<TMatch3RunEntry>;

// A swap of two cells, or one hinted cell {col, -1, row, -1}; all -1: none.
struct TMatch3Move {
  int col1 = -1, col2 = -1, row1 = -1, row2 = -1;
  bool operator==(const TMatch3Move&) const = default;
};

// What the move search reads of every cell, gathered once per search:
// the tile's colour (-1 none or dimmed), whether the cell may take part in a swap
// (effective kind 1 or 4 with a tile), whether its tile may be offered
// (described, no artefact, no pair) and whether a run may grow through it.
struct TMatch3MoveGrid {
  std::vector<int> colour;
  std::vector<unsigned char> swap_kind, offered, grows;
};

// A cell's bonus animation: its instance (-1 none) and whether it shows.
struct TCellBonusAnim {
  int id = -1;
  bool shown = false;
};

// A colour a special cell may take: a description type and the colour index
// of the description it came from.
struct TColourCandidate {
  std::string type;
  int colour = -1;
};

// Bounds on what a description may ask for: more cells than a saved state
// may list cannot be restored.
inline constexpr int kMaxMatch3Cells = 4096;

class TMatch3Board {
 public:
  TMatch3Board() = default;
  ~TMatch3Board();
  TMatch3Board(const TMatch3Board&) = delete;
  TMatch3Board& operator=(const TMatch3Board&) = delete;

  // ---- Model and queries (Match3Board.cpp). "Inside": 0 <= col < W and
  // 0 <= row < H; a cell index is col + row * W.
  int CellCount() const { return static_cast<int>(raw_type.size()); }
  int CellIndex(int col, int row, bool unchecked = false) const {
    if (!unchecked && (col < 0 || col >= width || row < 0 || row >= height)) return -1;
    return col + row * width;
  }
  // The cell's corner: origin + R(angle) * (col * CW * S, row * CH * S).
  bool CellToPosition(int i, engVector& out, bool unchecked = false) const;
  // The corner plus half a cell, rotated and scaled alike.
  bool CellCentre(int i, engVector& out) const;
  // Fails for a point outside the board, also on its right and bottom edges
  // (col >= W or row >= H); the unchecked form answers any column and row.
  bool PointToCell(float x, float y, int& col, int& row, bool unchecked = false);
  int PointToCellIndex(float x, float y);
  // The effective kind; -1 outside.
  int GetCellKind(int i) const;
  int GetCellKindAt(int col, int row) const;
  int GetRemainingHits(int i) const;
  int GetBlockLevel(int i, bool afterHit) const;
  // A cell of a kind other than plain whose hits are not all done.
  bool HasHitsLeft(int i) const;
  int GetHitsDoneAt(int col, int row) const;
  bool CanCellMove(int col, int row) const;
  bool IsBlockKind(int i) const;
  bool IsSpecialCellType(int i) const;
  // Neighbours, or cells with only divider cells between them while the
  // divider shows.
  bool AreCellsAdjacent(int col1, int col2, int row1, int row2) const;
  bool IsCellBonusShown(int i) const;
  // Pays the cell's bonus once its animation shows: points or an item.
  bool CollectCellBonus(int i);
  CMatch3WorldObject* GetTileAt(int i) const;
  bool GetTileCell(const CMatch3WorldObject* tile, int& col, int& row) const;
  void CollectTileCell(int col, int row, std::map<CMatch3WorldObject*, int>& out) const;
  int FindColourIndex(const std::string& name) const;
  // The tile state shown after a hit on a cell of that effective kind.
  static int GetHitState(int kind);
  bool IsMouseOverGui() const;
  // The colour's description; null outside the list or without one.
  THidingObjectDesc* ColourDescription(int colour) const;

  // Reads the matrices in this order: words, iterations, bonus, alpha,
  // special object, fill. White space is no cell, in "words" and at the same
  // places in the other matrices. False, with nothing changed, when a
  // non-empty matrix other than the fill one ends before the last cell.
  bool ParseBoardMatrices(const std::string& words, const std::string& iterations,
                          const std::string& bonus, const std::string& alpha,
                          const std::string& special, const std::string& fill);
  // A fresh start: the restored flag cleared, the description loaded.
  bool LoadGame(const char* path);
  // False, logged with the file, and the board unchanged for a file that
  // cannot be read, another root, a size or cell size below 1, more than
  // kMaxMatch3Cells cells, a "words" without exactly W x H cells or a
  // matrix too short. The instances of an earlier load are released first.
  bool LoadDescription(const char* file);
  // Releases the hint, divider, gun, trap and bonus animation instances.
  void ReleaseAnimations();

  // ---- Field building and tile creation (Match3Field.cpp).
  void BuildField();
  // The colour of every cell before the tiles are made (-1: none), and the
  // kinds the build uses (exhausted blocks become plain cells).
  std::vector<int> DealColours(std::vector<int>& types);
  CMatch3WorldObject* CreateTile(int cell, const char* name);
  void CreateGunTile();
  void AssignFixedColours(std::vector<int>& colours, std::vector<int>& types);
  bool CollectSpecialCandidates(std::vector<TColourCandidate>& out, int rawType) const;
  // The plain colours in list order.
  std::vector<int> PlainColourPool() const;
  bool IsColourAllowedAt(const std::vector<int>& colours, int cell, int colour) const;
  bool IsFixedCounterType(const THidingObjectDesc* desc) const;
  bool FindFixedCounterAt(int cell, std::string& name) const;
  bool FindUpperObjectName(int cell, std::string& name) const;
  void AttachSpecialEffect(CMatch3WorldObject* tile) const;
  void RollSpecialTimer(CMatch3WorldObject* tile) const;
  // Takes duplicates on a tile's place out of the scene.
  void RemoveStrayObjects();
  // The cell's tile (and its upper object) shows the block state and level.
  void SetCellTileState(int cell, int state, int level);

  // ---- The saved state text (Match3SavedState.cpp).
  // Empty when the text could not be made.
  std::string SaveState();
  void BuildObjectsMatrix(std::vector<int>& out) const;
  // False for no text, no current profile, or a text not read whole.
  bool LoadState(const char* text);
  // The state text over the description at descPath (the game record's own
  // path). Refused, with the restored flag cleared, when the hits or bonus
  // lists do not have one entry per cell or the counter lists differ in
  // length.
  bool RestoreFromState(const char* text, const char* descPath);
  // The state text into the record's state text; always false.
  bool SaveStateToRecord(TGameProgress& record);

  // ---- Rotation, divider and fall map (Match3FallMap.cpp).
  // A quarter turn: left (true) turns the board against the clock.
  void RotateField(bool left);
  // One frame of the turn: the scale follows the turn, the angle moves on.
  void UpdateTurn();
  // One frame of the divider's closed and open cycle.
  void UpdateDivider(float dt);
  // The fall map of one step; true when a tile falls.
  bool BuildFallMap();
  void PlanCellFall(int col, int row);
  bool AddFall(int source, int target);
  // Gun mode: tiles rise into free cells above them; true when one rose.
  bool RiseGunTiles();
  // The cell one step from (col, row) in the orientation's direction: 0
  // down, 1 side A, 2 side B; -1 outside.
  int StepCell(int col, int row, int direction, int steps = 1) const;

  // ---- Falling, spawning and tile motion (Match3Motion.cpp).
  // The tile takes the look; the cell's upper object follows or is handed
  // over; an accepted tile on a hard-blocked cell is replaced at once.
  bool SetTileState(int cell, CMatch3WorldObject* tile, int state, int level);
  // The resting look of the cell's effective kind.
  int GetRestState(int cell) const;
  bool SpawnAtEntry(int col, int row);
  void SpawnTiles();
  // Phases 3 (look for falls) and 4 (tiles falling).
  void UpdateFallPhase(float dt);
  // The state the falls run on: the fall phase, or under the mini policy
  // the action state.
  int& FallState() { return policy.falls_in_action_state ? action_state : fall_phase; }
  bool MoveFallingTiles();
  void ApplyFallStep(std::set<CMatch3WorldObject*>& fallen);
  // Fallen-down objects that left the board drop out of sight.
  void UpdateLeavingObjects();
  bool GlideTilesToCells();
  // Gun mode: the spawn period gives one more fall-and-spawn step.
  void UpdateGunSteps(float dt, bool shotFlying, bool rose);
  // The input pass of the fall phases, run by the game that set it.
  void InputPass() {
    if (input_pass) input_pass();
  }

  // ---- Matches, removal and score (Match3Matches.cpp).
  // The profile's mode plus 3; 0 without a current profile.
  int MinimumRun() const;
  // The colour a cell gives a run, -1 when it breaks one (fall sources
  // aside).
  int RunColourAt(int cell) const;
  bool FindMatches();
  // The first run of the line that reaches the longest length.
  static TMatch3Run KeepLongestRun(const TMatch3Run& line, int longest);
  // Each tile of the runs is taken, counted, paid and scored once.
  void RemoveMatches();
  void AcceptCellBonus(int cell);
  // Takes the cell's tile, or a hit of its cover; false when nothing was
  // taken (no tile, or a special or paired tile unforced).
  bool RemoveTileAt(int cell, bool force);
  void PlayCounterHitAnimation(int cell);
  void CountDestroyedType(CMatch3WorldObject* tile);
  void ResetHint();
  void DestroyPairs();
  void UpdateTrapCells();
  void AdvanceTimedBlocks();
  // Every point of the board: forced without a current game and when the
  // current game is this board without a time limit; unforced otherwise.
  void AddScore(int points);
  // ---- Special bonus cells (Match3SpecialCells.cpp).
  // An armed tile flies its entry's bonus item from the world point into the
  // inventory, once; nothing for a tile not armed or an item not listed.
  void CollectSpecialCell(CMatch3WorldObject* tile, const engVector& at);
  // Once the parts of an item have landed, each full set of its entry's
  // max parts becomes one use.
  void MergeCollectedSets();

  // ---- Goals (Match3Goals.cpp).
  static int FindGoalKind(const std::string& name);
  bool IsGoalConditionMet(int kind) const;
  // Sets or clears goal_reached; only a settled board meets its goal.
  void TestGoal();

  // ---- Move search and hint (Match3MoveSearch.cpp).
  void UpdateHintTimer(float dt);
  void EndHint();
  void FindPossibleMoves();
  bool AddMoveCandidates(int col, int row, std::vector<TMatch3Move>& list, int colour, int skip1,
                         int skip2) const;
  void BuildMoveGrid(TMatch3MoveGrid& grid) const;
  bool AddMoveCandidates(const TMatch3MoveGrid& grid, int col, int row,
                         std::vector<TMatch3Move>& list, int colour, int skip1, int skip2) const;
  bool IsMoveVisible(const TMatch3Move& move) const;
  // One cell of a move: its centre on the screen and off the border.
  bool IsMoveCellVisible(int col, int row) const;
  void FindPossibleGroups();
  bool IsGroupVisible(const std::set<CMatch3WorldObject*>& group) const;
  // Same-coloured neighbours of the tile that may form a group.
  void FloodFillGroup(CMatch3WorldObject* tile, std::set<CMatch3WorldObject*>& group,
                      bool strict) const;
  // A world point on the screen and off the border's opaque pixels.
  bool IsScreenPointClear(const engVector& world) const;

  std::function<void()> input_pass;

  // ---- Description and geometry.
  TWordsDesc desc;
  std::string desc_file;
  TMatch3Policy policy;
  // The game the board belongs to: owner of its field, receiver of its flights.
  CBaseGame* game = nullptr;
  int width = 0, height = 0;
  int cell_width = 0, cell_height = 0;
  engVector origin;
  float scale = 1.0f;
  float angle = 0.0f;
  int orientation = 0;
  engVector last_unrotated;

  // ---- Per cell, all of one length.
  std::vector<int> raw_type;
  std::vector<int> hits_needed;
  std::vector<int> hits_done;
  std::vector<int> bonus_index;
  std::vector<int> bonus_state;  // 0 untaken, 1 being taken, 2 taken
  std::vector<TCellBonusAnim> bonus_anims;
  std::vector<int> alpha_flag;
  std::vector<int> upper_index;
  std::vector<int> fill;  // empty: every cell starts with a tile

  // ---- Board state.
  std::map<int, CMatch3WorldObject*> tiles;
  std::map<int, CMatch3WorldObject*> upper_objects;
  std::set<int> hard_blocked;
  std::set<std::string> fixed_counter_types;
  // Tiles that pay a bonus when removed; nothing fills it yet.
  std::set<CMatch3WorldObject*> bonus_tiles;
  TWorldFieldGroup* field = nullptr;
  int field_id = 0;
  engQuadSprite* back_counter = nullptr;
  engQuadSprite* back_counter_check[5] = {};
  CWinkingEffect prompt_wink;
  int hint_anim = -1;
  int divider_anim = -1;
  int gun_anim = -1;
  int trap_anim = -1;
  float divider_timer = 0.0f;
  float prompt_timer = 0.0f;
  float spawn_timer = 0.0f;
  int score = 0;  // the game's own score
  TMatch3Serialize saved;
  // The counters map of the play rules: name -> counted amount.
  std::map<std::string, int> counters;

  // ---- Members of the play rules that the model reads.
  int game_type = M3_GAME_CLASSIC;
  bool restored = false;
  bool restoring = false;
  float divider_level = 0.0f;  // 0 closed .. 255 open
  CMatch3WorldObject* gun_tile = nullptr;
  bool scoring = true;
  int stretch_state = 0;
  bool tiles_gliding = false;
  std::set<CWorldObject*> fallen_objects;
  // Bonus item types with parts in flight -> the parts a use takes.
  std::map<std::string, int> collected_sets;

  // ---- State of the play rules, with their start values.
  // 0 idle, 1 swapping, 2 swapping back, 3 and 4 the falls (mini policy),
  // 5 waiting for the release.
  int action_state = 0;
  int no_spawn = 0;
  int one_counter_score = 50;
  int bonus_score_coeff = 5;
  // Needed amounts of the counters map (the counted ones are in counters).
  std::map<std::string, int> counters_needed;
  CMatch3WorldObject* selected_tile = nullptr;
  CMatch3WorldObject* hover_tile = nullptr;
  // Turn.
  float target_angle = 0.0f;
  float turn_remaining = 0.0f;
  // Divider: the closed timer is divider_timer.
  bool divider_open = false;
  float divider_open_timer = 0.0f;
  // Falls.
  int fall_phase = 0;           // 0 none, 3 look for falls, 4 tiles falling
  std::map<int, int> fall_map;  // source cell -> target cell
  std::set<int> fall_targets;
  std::set<int> fall_sources;  // targets still being filled
  std::set<CMatch3WorldObject*> fallen_tiles;
  float fall_speed = 1.0f;
  float tile_speed = 1.0f;
  bool snap_tiles = true;
  int gun_steps = 0;
  bool tiles_moved = false;
  // Matches.
  std::vector<TMatch3Run> runs;
  std::vector<std::pair<int, int>> hit_animations;  // cell, instance
  // Goal.
  int goal_kind = -1;
  int goal_amount = 0;
  bool goal_reached = false;
  // Hint.
  TMatch3Move hint_move;
  std::vector<TMatch3Move> hint_group;
  bool hint_shown = false;
  float hint_life = 0.0f;
  bool no_moves = false;
  engQuadSprite* border = nullptr;
  // Scratch of the move search, kept to spare its allocations.
  TMatch3MoveGrid move_grid;
  std::vector<TMatch3Move> move_list, move_visible;
  std::vector<signed char> move_cell_visible;  // -1 not yet tested
};
