/*
 * Turns the board's look requests into animations for one tile and runs them through a cycle.
 * BuildAnimationStates keys the loaded bindings by state number, SetState decides whether a
 * request passes and has PickStateAnimation choose the main and second animation, and Update waits
 * for both to finish before it returns a passing look to the resting one. These methods share
 * tile_state, rest_state, idle_phase and the two finished flags, so their order of writes matters.
 * Render draws the tile and places its effects on the screen.
 */
#include "match3/Match3WorldObject.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ViewTransform.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

// The position in the table is the state's number, so the order must match EMatch3TileState:
// "fall" stands at 5, which is TILE_FALL.
constexpr std::array<const char*, 13> kStateNames = {
    "base_default", "base_block",   "base_block_no_image", "idle",
    "over",         "fall",         "over_artefact",       "selected",
    "blocked",      "blocked_free", "blocked_no_image",    "blocked_no_image_free",
    "accepted"};

bool IsBaseState(int s) { return s >= TILE_BASE_DEFAULT && s <= TILE_BASE_BLOCK_NO_IMAGE; }
bool IsIdleVariant(int s) {
  return s == TILE_IDLE || s == TILE_BLOCKED || s == TILE_BLOCKED_NO_IMAGE;
}
int IdleVariantOf(int s) {
  return s == TILE_BASE_BLOCK ? TILE_BLOCKED
                              : (s == TILE_BASE_BLOCK_NO_IMAGE ? TILE_BLOCKED_NO_IMAGE : TILE_IDLE);
}
// The looks after which requests are refused.
bool IsFinalState(int s) {
  return s == TILE_ACCEPTED || s == TILE_BLOCKED_FREE || s == TILE_BLOCKED_NO_IMAGE_FREE;
}

}  // namespace

// A virtual call in a destructor runs this class's own version, so state_anims is cleared together
// with the base's states.
CMatch3WorldObject::~CMatch3WorldObject() {
  g_ParticleManager.Delete(move_effect);
  ReleaseAnimationStates();
  g_ParticleManager.Delete(special_effect);
}

int CMatch3WorldObject::GetStateIndex(const std::string& name) {
  for (size_t i = 0; i < kStateNames.size(); ++i)
    if (name == kStateNames[i]) return static_cast<int>(i);
  return -1;
}

bool CMatch3WorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  if (!desc) return false;
  if (!CAnimWorldObject::LoadFromDescription(desc) || current_anim == -1) return false;
  g_ParticleManager.Delete(move_effect);
  // The two arms differ in type, so the result is a temporary string; the const reference keeps it
  // alive for the call below.
  const std::string& effect = desc->move_particle.empty() ? "TeleportFX" : desc->move_particle;
  move_effect = g_ParticleManager.Create(effect.c_str());
  return true;
}

void CMatch3WorldObject::BuildAnimationStates() {
  CAnimWorldObject::BuildAnimationStates();
  state_anims.clear();
  for (const auto& [name, ids] : anim_states) {
    const int state = GetStateIndex(name);
    if (state >= 0) state_anims[state] = ids;
  }
  // Only the resting look shows after building; the base's choice among the
  // bindings does not count for a tile.
  current_anim = -1;
  second_anim = -1;
  const auto base = state_anims.find(TILE_BASE_DEFAULT);
  if (base != state_anims.end() && !base->second.states.empty() &&
      base->second.states.front() != -1) {
    current_anim = base->second.states.front();
    rest_state = TILE_BASE_DEFAULT;
  }
}

void CMatch3WorldObject::ReleaseAnimationStates() {
  CAnimWorldObject::ReleaseAnimationStates();
  state_anims.clear();
}

// The state is recorded even when it has no animation, so Update can still finish a look without
// art. The level is clamped to the list: with three entries, level 5 takes index 2 and level -1
// takes index 0.
int CMatch3WorldObject::PickStateAnimation(int state, int lvl, bool second) {
  tile_state = state;
  const auto it = state_anims.find(state);
  if (it == state_anims.end()) return -1;
  const std::vector<int>& list = second ? it->second.states_second : it->second.states;
  if (list.empty()) return -1;
  return list[static_cast<size_t>(std::min(std::max(lvl, 0), static_cast<int>(list.size()) - 1))];
}

void CMatch3WorldObject::RollIdleTimer() {
  idle_timer = g_Engine->Random_FloatInRange(idle_time_min, idle_time_max);
}

void CMatch3WorldObject::OnHook(float seconds) {
  armed = true;
  effect_timer = seconds;
}

void CMatch3WorldObject::StartMoveEffect() {
  if (move_effect != -1) g_ParticleManager.Start(move_effect);
}

// With a frame_scale of 1, a draw_scale of 1.05 is shown as it is; with a frame_scale of 0.8 the
// result is 0.8, so a shrunken board also shrinks its aimed tile.
float CMatch3WorldObject::GetAnimScale() {
  return draw_scale > 1.0f && frame_scale >= 1.0f ? draw_scale : frame_scale;
}

void CMatch3WorldObject::StartAttachedParticle() {
  CAnimWorldObject::StartAttachedParticle();
  if (special_effect != -1) {
    g_ParticleManager.Stop(special_effect, true);
    g_ParticleManager.Delete(special_effect);
  }
}

void CMatch3WorldObject::SetState(int s, int lvl, bool keepSecond, bool keepMain) {
  const int c = tile_state;
  // A fall skips the sounds and leaves the pulse alone; only the final looks refuse it.
  if (s == TILE_FALL) {
    if (IsFinalState(c)) return;
  } else {
    if (c == TILE_SELECTED && (s == TILE_OVER_ARTEFACT || s == TILE_IDLE)) return;
    if (s == TILE_ACCEPTED && c != TILE_ACCEPTED)
      PlaySoundFx("accepted_counter", false, nullptr);
    else if (s == TILE_OVER && c != TILE_OVER)
      PlaySoundFx("over_counter", false, nullptr);
    else if ((s == TILE_SELECTED || s == TILE_OVER_ARTEFACT) && c != s)
      PlaySoundFx("select_counter", false, nullptr);
    // Refusal comes after the sounds, so a refused request can still be heard. A falling tile lets
    // only TILE_ACCEPTED through here.
    if (IsFinalState(c) || (c == TILE_FALL && s != TILE_ACCEPTED)) return;
    // Repeated aim requests stop here, so the look does not start over while the pulse lasts.
    if (s == TILE_OVER) {
      if (pulse) return;
      pulse = true;
    } else {
      pulse = false;
    }
  }
  level = std::max(lvl, 0);
  if (s == TILE_ACCEPTED) accepted = true;
  if (s == TILE_RESET) s = TILE_BASE_DEFAULT;
  if (s < 0 || s > TILE_ACCEPTED) return;

  // The look a list shows for the request; -1 when it keeps its animation.
  const auto pick = [&]() -> int {
    if (IsIdleVariant(s)) return -1;
    // During an idle phase a base request shows its idle counterpart: TILE_BASE_BLOCK (1) becomes
    // TILE_BLOCKED (8). A look outside the base ones ends the phase.
    if (IsBaseState(s)) return idle_phase ? IdleVariantOf(s) : s;
    idle_phase = false;
    return s;
  };
  if (!keepMain) {
    const int look = pick();
    if (look >= 0) current_anim = PickStateAnimation(look, level, false);
    if (s == TILE_ACCEPTED) StartAttachedParticle();
  }
  if (tile_state == TILE_FALL && current_anim != -1) {
    g_AnimationLibrary.Stop(current_anim);
    (void)g_AnimationLibrary.Play(current_anim, true, false, false);
  }
  if (!keepSecond) {
    const int look = pick();
    if (look >= 0) second_anim = PickStateAnimation(look, level, true);
  }
  // Remembered as the look to return to after an idle phase, a fall or a broken block.
  if (IsBaseState(s) && !keepMain) rest_state = s;
  main_finished = false;
  second_finished = false;
}

void CMatch3WorldObject::Update(float dt) {
  if (special_effect != -1) g_ParticleManager.UpdateEmitter(dt, special_effect);
  effect_timer -= dt;
  if (armed && effect_timer < 0.0f && special_effect != -1 &&
      !g_ParticleManager.IsAlive(special_effect))
    g_ParticleManager.Start(special_effect);

  // An animation the tile lacks counts as finished at once, so a tile
  // without art still cycles and an accepted one still leaves.
  const bool advancesMain = anim_phase == 1 && IsAnimationReady() && current_anim != -1;
  // Taken before the base's update, which may change the phase; a phase that only now became 1
  // must not count as finished.
  const bool wasRunning = anim_phase == 1;
  CAnimWorldObject::Update(dt);
  if (move_effect != -1) g_ParticleManager.UpdateEmitter(dt, move_effect);

  if (anim_phase == 1) {
    // LastUpdateFinished holds the result of the latest update, so the main animation's result is
    // read before second_anim is updated.
    if (wasRunning && !main_finished)
      main_finished = current_anim == -1 || (advancesMain && g_AnimationLibrary.LastUpdateFinished);
    if (!second_finished) {
      if (second_anim == -1) {
        second_finished = true;
      } else {
        g_AnimationLibrary.Update(second_anim, dt);
        if (wasRunning && g_AnimationLibrary.LastUpdateFinished) second_finished = true;
      }
    }
  }

  // While the pulse lasts the cycle stays open, and the finished flags wait for it to end.
  if (main_finished && second_finished && !pulse) {
    for (int id : {current_anim, second_anim}) {
      if (id == -1) continue;
      g_AnimationLibrary.Stop(id);
      (void)g_AnimationLibrary.Play(id, true, false, false);
    }
    anim_begin = anim_idle;
    main_finished = false;
    second_finished = false;
    anim_phase = 0;
    // The phase is cleared first; otherwise SetState would choose the idle counterpart again.
    if (idle_phase) {
      idle_phase = false;
      SetState(rest_state, level, false, false);
    }
    switch (tile_state) {
      case TILE_ACCEPTED:
        StopAttachedParticle();
        g_WorldObjectRegistry.FindMatch3Entry(this);
        break;
      // The block loses one level, from 2 to 1 for example, and never drops below 0. tile_state is
      // set directly because SetState refuses requests in a final look.
      case TILE_BLOCKED_FREE:
      case TILE_BLOCKED_NO_IMAGE_FREE:
        level = std::max(level - 1, 0);
        current_anim = -1;
        tile_state = rest_state;
        SetState(rest_state, level, false, false);
        break;
      // Leaving TILE_FALL by hand is needed here too, since SetState would refuse the resting
      // look.
      case TILE_FALL:
        tile_state = TILE_BASE_DEFAULT;
        SetState(rest_state, level, false, false);
        break;
      default:
        break;
    }
  }

  if (!idle_phase) {
    idle_timer -= dt;
    // Under TILE_OVER the timer keeps running below zero, so the idle phase can begin as soon as
    // that look is gone.
    if (idle_timer <= 0.0f && tile_state != TILE_OVER) {
      RollIdleTimer();
      idle_phase = true;
      SetState(rest_state, level, false, false);
    }
  }

  // The easing works in thousandths: a pulse moves the scale towards 1100, and without it the
  // target is frame_scale, 1000 at full size.
  float shown = draw_scale * 1000.0f;
  float target = (pulse ? 1.1f : frame_scale) * 1000.0f;
  MoveTowards(&shown, &target, 2000.0f);
  draw_scale = shown / 1000.0f;
}

void CMatch3WorldObject::Render() {
  if (!skip_draw) {
    CAnimWorldObject::Render();
    if (tile_state == TILE_BLOCKED_FREE || tile_state == TILE_BLOCKED_NO_IMAGE_FREE ||
        tile_state == TILE_ACCEPTED)
      g_WorldObjectRegistry.overlay_objects.insert(this);
  }
  skipped_last = skip_draw;
  // A skip lasts for one render unless keep_skip holds it; the effects below are drawn even then.
  if (!keep_skip) skip_draw = false;
  const CViewTransform& view = g_ViewTransform;
  const engVector screen(position.x - view.offsetX, position.y + view.offsetY);
  if (special_effect != -1 && draw_special) {
    const engVector at = screen + special_offset;
    g_ParticleManager.SetPosition(special_effect, &at, true);
    g_ParticleManager.Render(special_effect, nullptr, true);
  }
  if (move_effect != -1) {
    g_ParticleManager.SetPosition(move_effect, &screen, true);
    g_ParticleManager.Render(move_effect, nullptr, true);
  }
}

void InstallMatch3WorldObjects() {
  g_Match3ObjectMaker = []() -> std::unique_ptr<CWorldObject> {
    return std::make_unique<CMatch3WorldObject>();
  };
}
