// The match-3 board game (type code 14; the mini-window board, type 51,
// is the same class with the mini policy): a puzzle-family game holding the
// board model. Its members live by theme: Match3Game.cpp (loading and
// destruction), Match3LifeCycle.cpp (start-up, the type change and the board
// transition), Match3Update.cpp (the frame and the level end),
// Match3Render.cpp (the drawing passes, counters, scroll aids),
// Match3Wrap.cpp (the wrap geometry of a stretch drag), Match3Input.cpp (the
// input pass with the classic, group and spend steps), Match3Swap.cpp (the
// swap and the action states), Match3Stretch.cpp (the row and column drag),
// Match3Gun.cpp (the gun and its shot) and Match3Bonus.cpp (inventory bonus
// items dragged onto the board).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/PuzzleGame.h"
#include "match3/Match3Board.h"

class CBaseGui;
class IInventoryStrip;
class CMatch3WorldObject;
class engQuadSprite;

// A counter display of "find_counters_interface_pos" as bound at start-up:
// where it draws, its two pictures and the counter it shows (by type name;
// empty: no link).
struct TMatch3CounterDisplay {
  engVector position;
  engQuadSprite* back = nullptr;
  engQuadSprite* fill = nullptr;
  std::string counter;
};

// The piece of a counter's fill picture drawn for a percentage: its texture
// rectangle and how far below the display's place it is drawn.
struct TCounterFillCut {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  float drop = 0.0f;
};

// The board states of a type change: play, old tiles leave, boards
// cross-fade, new tiles settle.
enum EMatch3BoardState {
  M3_BOARD_PLAY = 0,
  M3_BOARD_FLY_OUT = 1,
  M3_BOARD_CROSS_FADE = 2,
  M3_BOARD_SETTLE = 3,
};

class CMatch3 : public CPuzzleGame {
 public:
  explicit CMatch3(const TMatch3Policy& policy = TMatch3Policy::Main());
  // Releases what the board made (animations, emitters, subscriptions, its
  // fields and tiles) and hides the mode, rotate and static inventory
  // controls it showed.
  ~CMatch3() override;

  bool IsMatch3Game() const override { return true; }
  // A fresh start: the restored flag cleared, the record's description read.
  [[nodiscard]] bool LoadGame(TGame* desc) override;
  // The state text over the description of the game record's own path.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;
  bool LoadDescription(const char* path) override { return board.LoadDescription(path); }
  std::string SaveState() override { return board.SaveState(); }
  // The board's state text into the record (not the picture puzzle's).
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override {
    return board.SaveStateToRecord(record);
  }
  bool LoadState(const char* text) override { return board.LoadState(text); }
  // No move animation runs while the action state is 0.
  bool IsRunning() override { return board.action_state == 0; }
  // The board's goal test is the completion the controller ends the level
  // on; the developer's finish sets the completed flag beside it.
  bool IsCompleted() override { return board.goal_reached || solved; }
  bool IsGoalReached() override { return IsCompleted(); }
  void RotateField(bool direction) override { board.RotateField(direction); }

  // ---- Life cycle (Match3LifeCycle.cpp).
  bool Init() override;
  // The click limit is used up.
  bool IsSpecialStateActive() override { return out_of_clicks; }
  void CollectUsedIds(std::set<int>& ids) override;
  // The counters map from the find candidates: one entry per name.
  void BuildFindList() override;
  // Deals the board again in the current type.
  void ResetGameMode() override { ChangeGameType(nullptr); }
  // The parameters of the record into the board and the game.
  void ReadParameters();
  void BindCounterDisplays();
  void ScatterTiles();
  // A mode button (or null: the current type) starts the board transition.
  void ChangeGameType(CBaseGui* sender);
  static void OnModeButton(void* sender, void* context);
  // One frame of board states 1 to 3; true while the transition runs.
  bool UpdateBoardTransition();
  // Moves the tiles of the map toward the point below the screen; true when
  // every one is within reach of it.
  bool FlyTilesOut(std::map<int, CMatch3WorldObject*>& from, float reach);
  // The corner outside the screen on the point's side of the centre (world).
  static engVector LeavingCorner(const engVector& at, const engVector& centre) {
    return {at.x < centre.x ? -30.0f : 1030.0f, at.y < centre.y ? -30.0f : 800.0f};
  }
  void PrepareNewBoard();
  // The new tiles take the places of their paired old ones.
  void FollowOldTiles();
  bool CrossFadeBoards();
  void DeleteOldTiles();
  // The location state's remembered type, -1 without a profile.
  static int RememberedType();
  static void RememberType(int type);

  // ---- Frame (Match3Update.cpp).
  void Update(float dt) override;
  // The flights, then the sets of parts that have landed become uses.
  void UpdateEffects(float dt) override;
  bool UpdateBoardPopIn(float dt);
  void UpdateBackEffects(float dt);
  void UpdateRestartSplash();
  void ShowModeTutorial();
  void ShowInventoryTutorial();
  // The level-end steps; true when the frame ends with them.
  void UpdateArtefact();
  bool UpdateLevelExit();
  void UpdateCtrlPeek();
  void SyncUpperObjects();
  // "ButtonHint" of the game's menu takes the state; nothing without it.
  void SetHintButtonState(int state);

  // ---- Inventory bonuses (Match3Bonus.cpp).
  // One frame of a bonus item dragged from the strip: aiming while it is
  // carried, its effect on the release. True while an item is carried.
  bool UpdateInventoryBonus();
  // The tiles of the square of radius cells round the world point into
  // aimed, its empty cells with hits left into counters; true when a tile
  // was aimed.
  bool AimBonusArea(const engVector& world, int radius, std::map<CMatch3WorldObject*, int>& aimed,
                    std::set<int>& counters);
  static void QueueAimedRemovals(std::map<CMatch3WorldObject*, int>& pending,
                                 const std::map<CMatch3WorldObject*, int>& aimed);
  // The strip bonuses come from: layer 2's "inventory", or under the mini
  // policy the toolbar panel's unless the level shows it in layer 2; null
  // without it.
  IInventoryStrip* FindBoardStrip() const;
  // Takes one use of the held item out of the current inventory.
  void ConsumeHeldBonus();
  // Direct bonuses: the aimed tiles go now, each one taken scoring.
  void RemoveAimedTiles();
  void PlayBonusAcceptedAnimation(const THidingObjectDesc& desc, const engVector& screen);
  // The screen point is over an opaque pixel of the board's frame.
  bool IsMouseOverBorder(const engVector& screen) const;
  // Advances the accepted animations; finished ones are released.
  void UpdateAcceptedAnimations(float dt);
  // Once no accepted animation plays: the queued tiles go and the queued
  // counter cells take a hit each.
  void ApplyBonusQueues();
  bool GetItemUseLimit(const THidingObjectDesc* desc, int& count) override;

  // ---- Input (Match3Input.cpp). One pass: the pointer's tile, the type's
  // step, spawning, the fall check, timed blocks and the goal test.
  void HandleInput(bool allowFallStart);
  // The tile under a screen point turned into the world by the view offset;
  // cell, when given, gets the cell under it (-1 off the board) even when
  // no tile stands there.
  CMatch3WorldObject* GetTileAtPoint(const engVector& screen, int* cell = nullptr);
  // The cell a tile of the map stands in, -1 for none.
  int CellOf(const CMatch3WorldObject* tile) const;
  // The tile takes the resting look of its cell.
  void RestTile(CMatch3WorldObject* tile);
  void ClassicClick(CMatch3WorldObject* under, int cell);
  void GroupStep(CMatch3WorldObject* under, int minimum);
  void GroupClick(CMatch3WorldObject* under, bool isHeld, int minimum);
  void SpendStep(CMatch3WorldObject* under, int cell, bool pressed, int minimum);
  void EvaluateChain(int minimum);
  // Resting looks and stopped pulses for the whole chain, then empty.
  void ClearChain();
  // Drops the chain's entries after the position, one by one from the end.
  void TrimChain(size_t position);
  void ClearGroupSelection(std::set<CMatch3WorldObject*>& set);
  // Replaces the runs by one run of the tiles and removes it.
  void RemoveAsOneRun(const std::set<CMatch3WorldObject*>& set);

  // ---- Swap (Match3Swap.cpp).
  void StartSwap(CMatch3WorldObject* a, CMatch3WorldObject* b);
  // One frame of action states 1 to 5 (3 and 4: the falls of the mini
  // policy).
  void UpdateActionState();
  void SwapTilesInMap(CMatch3WorldObject* a, CMatch3WorldObject* b);
  // Counts a removal since the last swap; every removal after the swap's own
  // adds retry_score_coeff times the number of removals before it (15, 30, …).
  void ScoreCascade();

  // ---- Stretch drag (Match3Stretch.cpp).
  void StretchStep(CMatch3WorldObject* under, const engVector& pointer, bool isHeld);
  // axis 0 column, 1 row.
  bool IsLineDraggable(int axis, int col, int row) const;
  void DragLineTile(const engVector& pointer);
  // The line's tiles are keyed to the cells under their positions; false,
  // with the keys unchanged, when two would share a cell or one is off it.
  bool ReassignDraggedTiles();
  void PlaceLineByOffset();
  // The line forgets tiles gone from the scene or leaving the board.
  void DropLeavingTiles();

  // ---- Gun (Match3Gun.cpp).
  void UpdateGun(float dt);
  void UpdateGunShot();
  // Takes the flying shot out of the scene.
  void DropGunShot();

  // ---- Drawing (Match3Render.cpp).
  void Render() override;
  void RenderTop() override;
  void RenderOverlay() override;
  void RenderSceneExtras() override;
  void RenderBoard();
  void RenderCounters();
  // The fill rises from the bottom, or grows from the left.
  static TCounterFillCut CutCounterFill(float tx, float ty, float tw, float th, float pct,
                                        bool fromLeft);
  void ReleaseCounterAnimations();
  CMatch3WorldObject* GetChainTile(int k) const;
  bool HandleMouseButtons() override;
  bool IsOverScrollArrow() const;
  void RenderScrollArrows();
  bool GetScrollSnap(engVector* correction) override;
  // The fade of the game as the controller draws it: the window's opening
  // for a board in the mini-game window, else the level's cross-fade.
  float GameAlpha() const;

  // ---- Wrap geometry (Match3Wrap.cpp).
  void WrapPosition(engVector& out, const engVector& point, const engVector& direction);
  bool StepAlongLine(const engVector& src, engVector& dst, const engVector& direction, int a,
                     int b);
  void ClipTileToBoard(CMatch3WorldObject* tile, const engVector& direction, const engVector& point,
                       bool flag);

  TMatch3Board board;

  // ---- Parameters.
  int click_limit = -1;
  int retry_score_coeff = 15;
  bool rotation_disabled = false;
  std::string bonus_artefact;

  // ---- Board state and timers.
  int board_state = M3_BOARD_PLAY;
  float tutorial_delay = 1.8f;
  float level_end_delay = 0.0f;
  float end_wait = 0.0f;
  float exit_wait = 0.0f;
  bool exit_waiting = false;  // the end wait has started
  float restart_timer = 0.0f;
  bool out_of_clicks = false;
  bool artefact_given = false;
  bool pop_in = true;
  // The policy's wait before the bounce; the frame stops while it runs.
  float pop_in_wait = 0.0f;
  int pop_in_step = 0;
  float board_scale = 1000.0f;  // thousandths
  float board_alpha = 0.0f;
  bool board_leaving = false;
  float ctrl_fade = 0.0f;
  float tile_alpha = 0.0f;  // the drawing's tile alpha level
  float back_fx_timer[2] = {0.0f, 0.0f};
  int back_fx[2] = {-1, -1};
  bool held = false;
  bool prev_held = false;
  bool level_end_seen = false;
  bool shuffling = false;

  // ---- Controls and pictures of layer 2 and the location.
  CBaseGui* mode_buttons[5] = {};  // by the game type each chooses
  int arrow_spend = -1;
  engQuadSprite* border_sprite = nullptr;
  engQuadSprite* dynamic_border_sprite = nullptr;
  // The "no_active_cell_spt" marks, one per special bonus entry (null none).
  std::vector<engQuadSprite*> no_active_sprites;
  bool inventory_shown = false;  // the static inventory, shown by Init

  // ---- Type change.
  std::map<int, CMatch3WorldObject*> old_tiles;
  std::vector<TMatch3CounterDisplay> counter_displays;
  // The spend chain and the cells of a stretch drag.
  std::vector<CMatch3WorldObject*> chain;
  std::set<int> dragged_cells;
  int stretch_axis = 0;  // 0 column, 1 row
  CMatch3WorldObject* gun_shot = nullptr;
  bool gun_loaded = false;

  // ---- Input state.
  // The held state the next input pass takes as the previous one: the
  // frame's at its start, then the pass's own, so a second pass in one
  // frame sees no new press or release.
  bool input_prev = false;
  // The group under the pointer (group type), the chain at its evaluation
  // (spend) or the tiles highlighted in a stretch drag.
  std::set<CMatch3WorldObject*> group_selection;
  CMatch3WorldObject* swap_a = nullptr;
  CMatch3WorldObject* swap_b = nullptr;
  engVector swap_from_a, swap_from_b;
  float swap_speed = 0.7f;
  float swap_factor = 1000.0f;  // thousandths
  // Cascades since the last swap's own removal; 0 before one.
  int cascade_count = 0;
  // A dragged line's tile with its cell at the start of the drag and now.
  struct TDraggedTile {
    CMatch3WorldObject* tile = nullptr;
    int start = -1;
    int now = -1;
  };
  std::vector<TDraggedTile> stretch_tiles;
  int stretch_line = 0;
  engVector press_point;
  engVector drag_offset;
  float gun_timer = 0.0f;
  bool gun_anim_done = true;
  bool gun_anim_just_done = false;
  // ---- Inventory bonuses.
  // The description of the carried item, found once per drag.
  const THidingObjectDesc* held_bonus = nullptr;
  std::string held_slot;
  // Tiles (with their cells) the carried item would take, and the empty
  // cells with hits left it would hit.
  std::map<CMatch3WorldObject*, int> aimed;
  std::set<int> aimed_counters;
  // Queued by a released item, applied after its animation.
  std::map<CMatch3WorldObject*, int> pending_removals;
  std::set<int> counter_hits;
  // The one-shot animations of released items, at world points.
  struct TAcceptedAnim {
    engVector at;
    int id = -1;
  };
  std::vector<TAcceptedAnim> accepted_anims;
};
