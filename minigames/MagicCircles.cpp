/*
 * Drives the circles through idle, turning and gliding: Update takes hold of the circle under the
 * pointer, RotateByDrag turns it while the button is down, and on release SnapHeldCircle picks the
 * target the glide then reaches. In the extended variant a partner turns along with the opposite
 * sign. NormalizeCircleAngles ends a glide by putting the angles back on their grids, ready for
 * IsSolved. That test also writes circles_solved, which Update reads to stop taking input.
 */
#include "minigames/MagicCircles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "media/ParticleManager.h"
#include "minigames/AngleTools.h"
#include "minigames/TurningLimits.h"
#include "world/WindowState.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kTurn = angle_tools::kTurn;
constexpr float kFullTurnSlack = 0.01f;
constexpr float kDragScale = 1.28f;
// The glide moves thousandths of a radian: 1.5 rad/s, snapping within 0.001.
constexpr float kGlideScale = 1000.0f;
constexpr float kGlideSpeed = 1500.0f;

float StepOf(const TSpriteStates& circle) { return kTurn / static_cast<float>(circle.angles); }

// Whether two angles lie within the tolerance of each other round the circle.
bool NearRound(float a, float b, float tolerance) {
  // The shorter way round counts: 0.01 and 6.28 are 6.27 apart one way but 0.013 the other, so
  // they pass a tolerance of 0.02.
  const float apart = std::fmod(std::fabs(a - b), kTurn);
  return std::min(apart, kTurn - apart) <= tolerance;  // NaN fails
}

// Moves the angle on its glide; false once there.
bool Glide(float& angle, float target) {
  float scaled = angle * kGlideScale;
  const bool moving = MoveTowardsValue(&scaled, target * kGlideScale, kGlideSpeed);
  angle = scaled / kGlideScale;
  return moving;
}

}  // namespace

CMagicCircles::CMagicCircles() { game_type = GAME_MAGIC_CIRCLES; }

CMagicCircles::~CMagicCircles() {
  turning_sound.Stop(false);
  LockHintButton(false);
}

bool CMagicCircles::LoadDescription(const char* path) {
  // held points into the circle list, which is about to be loaded anew, so it is dropped first.
  held = nullptr;
  mode = kIdle;
  turning_sound.Stop(false);
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  auto& circles = desc.Sprites_Desc_States;
  // Must precede the loop, where StepOf divides by the step count.
  if (RefusedWithoutSteps(circles, "Circles", "circle", path)) return false;
  for (TSpriteStates& e : circles) {
    e.angle = StepOf(e) * static_cast<float>(e.first_angle);
    WrapFullTurn(e.angle);
    e.target_angle = e.angle;
  }
  // Comes after the loop because it judges the angles computed there.
  if (RefusedBeyondSavedRange(circles, false, "Circles", "circle", path)) return false;
  return loaded;
}

bool CMagicCircles::LoadState(const char* text) {
  if (!SharedLoadAngles(text)) return false;
  // Every circle rests where it stands.
  for (TSpriteStates& e : desc.Sprites_Desc_States) e.target_angle = e.angle;
  held = nullptr;
  mode = kIdle;
  turning_sound.Stop(false);
  return true;
}

TSpriteStates* CMagicCircles::PartnerOf(const TSpriteStates* circle) {
  auto& circles = desc.Sprites_Desc_States;
  if (!circle || !IsExtendedVariant() || circle->mutex < 0 ||
      static_cast<size_t>(circle->mutex) >= circles.size())
    return nullptr;
  TSpriteStates* partner = &circles[static_cast<size_t>(circle->mutex)];
  return partner == circle ? nullptr : partner;
}

void CMagicCircles::RotateByDrag(const engVector& pointer) {
  if (!held) return;
  const int shown = held->state_index;
  if (shown < 0 || static_cast<size_t>(shown) >= held->states_sprites.size() ||
      !held->states_sprites[static_cast<size_t>(shown)])
    return;
  const engVector d = previous_pointer - pointer;
  const float length = d.Length();
  const engVector centre = board.field_data.position + held->position;
  const float radius = (centre - pointer).Length();
  // On the centre the turn has no measure.
  if (length == 0.0f || !(radius >= 1.0f)) return;
  TSpriteStates* partner = PartnerOf(held);
  float turn = 0.0f;
  const float k = length / (radius * kDragScale);
  const engVector u(d.x / length, d.y / length);
  // The signs follow the side of the centre the pointer is on; on a diagonal, a move straight
  // outwards gives two parts that cancel.
  if (centre.y < pointer.y) turn += k * u.x;
  if (centre.y > pointer.y) turn -= k * u.x;
  if (centre.x < pointer.x) turn -= k * u.y;
  if (centre.x > pointer.x) turn += k * u.y;
  held->angle += turn;
  if (partner) partner->angle -= turn;
  // The partner takes the opposite full turn, so the sum of the two angles stays the same.
  if (held->angle > kTurn) {
    held->angle -= kTurn;
    if (partner) partner->angle += kTurn;
  } else if (held->angle < 0.0f) {
    held->angle += kTurn;
    if (partner) partner->angle -= kTurn;
  }
  // With the target at the angle, a circle released on a grid value, which the snap leaves alone,
  // has nowhere to glide.
  held->target_angle = held->angle;
}

void CMagicCircles::SnapHeldCircle() {
  if (!held) return;
  const float s = StepOf(*held), e = held->angle;
  if (!(e > 0.0f)) return;
  // The grid values c < e < b round the angle, c not beyond a full turn.
  const float k = std::floor(e / s);
  // With 12 steps and e = 1.2, k is 2, c is 1.047 and b is 1.571, so c is nearer and becomes the
  // target. A tie goes to b.
  float c = k * s, b = (k + 1.0f) * s;
  // Rounding can put k * s on the wrong side of e, so the pair shifts by one step to enclose it
  // again.
  if (c >= e) {
    b = c;
    c = (k - 1.0f) * s;
  } else if (b <= e) {
    c = b;
    b = (k + 2.0f) * s;
  }
  if (!(c < e && e < b) || c > kTurn) return;  // on a grid value
  held->target_angle = std::fabs(e - b) > std::fabs(e - c) ? c : b;
}

void CMagicCircles::WrapFullTurn(float& angle) {
  if (std::fabs(kTurn - angle) < kFullTurnSlack) angle = 0.0f;
}

void CMagicCircles::NormalizeCircleAngles() {
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.angle < 0.0f) {
      e.angle += kTurn;
    } else if (e.angle >= kTurn) {
      e.angle -= kTurn;
    }
    const float step = StepOf(e);
    float n = angle_tools::WholeSteps(e.angle / step);
    if (n == static_cast<float>(e.angles)) n = 0.0f;
    // Cut towards zero: step 5 of 12 is 2.618 and is stored as 2.61.
    e.angle = std::trunc(n * step * 100.0f) / 100.0f;
  }
}

float CMagicCircles::SolvedAngle(size_t i) const {
  const auto& circles = desc.Sprites_Desc_States;
  if (circles.empty() || i >= circles.size()) return 0.0f;
  const TSpriteStates& e = circles[i];
  float angle = std::fmod(
      circles.front().angle + StepOf(e) * static_cast<float>(e.need_delta_first_angle), kTurn);
  // fmod keeps the sign, so a negative step count can leave a negative angle.
  if (angle < 0.0f) angle += kTurn;
  // The cut of circle 0 can leave the sum just short of a full turn: with 12 steps, 5.75 + 0.5236
  // = 6.2736 becomes 0 here.
  WrapFullTurn(angle);
  return angle;
}

bool CMagicCircles::IsSolved() {
  const auto& circles = desc.Sprites_Desc_States;
  // A circle on its way is not yet where it stops.
  bool all = mode == kIdle;
  for (size_t i = 1; i < circles.size() && all; ++i)
    all = NearRound(circles[i].angle, SolvedAngle(i), kSolvedTolerance);
  circles_solved = all;
  if (all && !g_ParticleManager.IsAlive(desc.user_particle2_id)) {
    g_ParticleManager.Start(desc.user_particle2_id);
    effect_timer = kEffectSeconds;
  }
  return all;
}

void CMagicCircles::ApplyPresetState() {
  if (IsSolved()) return;
  auto& circles = desc.Sprites_Desc_States;
  for (size_t i = 1; i < circles.size(); ++i) circles[i].angle = SolvedAngle(i);
}

void CMagicCircles::Update(float dt) {
  const bool down = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);
  LockHintButton(true);
  // Counts down ahead of the solved return below, which would otherwise keep the effect from being
  // stopped.
  if (effect_timer > 0.0f) {
    effect_timer -= dt;
    if (effect_timer <= 0.0f) g_ParticleManager.Stop(desc.user_particle2_id, false);
  }
  if (circles_solved) {
    g_ParticleManager.UpdateEmitter(dt, desc.user_particle2_id);
    return;
  }
  switch (mode) {
    case kIdle:
      if (down && over) {
        held = over;
        mode = kTurning;
        turning_sound.name = held->press_sound;
        turning_sound.loop = true;
        if (!turning_sound.name.empty()) turning_sound.Start();
      }
      break;
    case kTurning:
      RotateByDrag(pointer);
      if (!down) {
        SnapHeldCircle();
        // The partner covers the same distance the other way: held going from 1.2 down to 1.047
        // sends it up by 0.153.
        if (TSpriteStates* partner = PartnerOf(held))
          partner->target_angle = partner->angle - (held->target_angle - held->angle);
        mode = kGliding;
      }
      break;
    case kGliding: {
      TSpriteStates* partner = PartnerOf(held);
      bool moving = held && Glide(held->angle, held->target_angle);
      // A separate test, so the partner moves in the same frame as the held circle; the glide ends
      // when both have arrived.
      if (partner && Glide(partner->angle, partner->target_angle)) moving = true;
      if (moving) break;
      if (held) WrapFullTurn(held->angle);
      if (partner) WrapFullTurn(partner->angle);
      held = nullptr;
      mode = kIdle;
      turning_sound.Stop(false);
      NormalizeCircleAngles();
      break;
    }
    default:
      held = nullptr;
      mode = kIdle;
      break;
  }
  // Stored after the switch because RotateByDrag needs the last frame's position; the frame that
  // takes hold sets the drag's start.
  previous_pointer = pointer;
  CTemplateMiniGame::Update(dt);
}

void CMagicCircles::Render() {
  CFieldMiniGame::Render();
  CTemplateMiniGame::Render();
  const int id = desc.user_particle2_id;
  const engVector at = board.field_data.position + desc.user_particle_fx_delta;
  g_ParticleManager.SetPosition(id, &at, true);
  const int window = std::clamp(g_WindowOpenness, 0, 255);
  g_ParticleManager.Render(id, &window, false);
}
