// A match-3 tile: an animated world object with thirteen looks chosen by the
// board's requests and a level, an idle cycle, the pulse while it is aimed
// at, an optional special effect and the effect shown while it moves.
#pragma once

#include <map>
#include <string>

#include "engine/Vector.h"
#include "world/AnimWorldObject.h"

// The looks, by the names of the tile's animation bindings. TILE_RESET is a
// request only and stands for TILE_BASE_DEFAULT.
enum EMatch3TileState {
  TILE_BASE_DEFAULT = 0,
  TILE_BASE_BLOCK = 1,
  TILE_BASE_BLOCK_NO_IMAGE = 2,
  TILE_IDLE = 3,
  TILE_OVER = 4,
  TILE_FALL = 5,
  TILE_OVER_ARTEFACT = 6,
  TILE_SELECTED = 7,
  TILE_BLOCKED = 8,
  TILE_BLOCKED_FREE = 9,
  TILE_BLOCKED_NO_IMAGE = 10,
  TILE_BLOCKED_NO_IMAGE_FREE = 11,
  TILE_ACCEPTED = 12,
  TILE_RESET = 13,
};

class CMatch3WorldObject : public CAnimWorldObject {
 public:
  ~CMatch3WorldObject() override;

  // The state of a binding name (exact), -1 for any other name.
  static int GetStateIndex(const std::string& name);

  // False without a description or without a "base_default" main
  // animation; the move effect comes from move_particle, else "TeleportFX".
  [[nodiscard]] bool LoadFromDescription(THidingObjectDesc* desc) override;
  void Render() override;
  void Update(float dt) override;
  // The base's start, then the special effect stops and goes.
  void StartAttachedParticle() override;
  // SetEffectTimer: arms the special effect to start after the seconds.
  void OnHook(float seconds) override;
  bool IsAnimationReady() override { return !main_finished; }
  // GetDrawScale: the pulse's scale while it is above 1 and the object's own
  // is at least 1, else the object's own.
  float GetAnimScale() override;
  void BuildAnimationStates() override;
  void ReleaseAnimationStates() override;

  // A request of the board; final looks refuse all but their sound.
  void SetState(int state, int level, bool keepSecond, bool keepMain);
  // Records the state as current and answers the animation of the level
  // (the last one past the end), -1 without one.
  int PickStateAnimation(int state, int level, bool second);
  void RollIdleTimer();
  void StopPulse() { pulse = false; }
  void SetEffectTimer(float seconds) { OnHook(seconds); }
  void StartMoveEffect();
  int GetTileState() const { return tile_state; }

  bool armed = false;
  bool idle_phase = false;
  float idle_timer = 0.0f;
  float idle_time_min = 0.0f;
  float idle_time_max = 0.0f;
  int rest_state = TILE_IDLE;
  bool accepted = false;
  int level = 0;
  bool pulse = false;
  bool main_finished = false;
  bool second_finished = false;
  float draw_scale = 0.0f;
  // Set by the board's renderer.
  bool skip_draw = false;
  bool keep_skip = false;
  bool draw_special = true;
  bool skipped_last = false;
  int special_effect = -1;  // none; 0 is another owner's emitter
  engVector special_offset;
  float effect_timer = 0.0f;
  std::map<int, TAnimStateIds> state_anims;
  int tile_state = TILE_IDLE;
  int move_effect = -1;

  // Kept by the board.
  int colour = -1;
  bool upper_object = false;
  // The cell's upper object, handed over when its block broke.
  CMatch3WorldObject* attached = nullptr;
  // The bonus item type of the entry that armed the tile; paid once, when
  // the tile is taken.
  std::string special_bonus;
};

// Lets the world-object registry create match-3 tiles (kind 2).
void InstallMatch3WorldObjects();
