/*
 * Runs a board of discs turned by dragging, as a state machine in Update: a press over a disc sets
 * held, dragging adds the pointer's turn to its angle, and release starts a glide that ends with
 * every disc snapped and the solved flag worked out again. The turns of drag and glide are passed
 * on to the held disc's partner. The angles live in the description's element list and held points
 * into that list, so loads and restores clear it.
 */
#include "minigames/GameRotateDisc.h"

#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/AngleTools.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;

float StepOf(const TSpriteStates& disc) {
  return angle_tools::kTurn / static_cast<float>(disc.angles);
}

}  // namespace

CGameRotateDisc::CGameRotateDisc() { game_type = GAME_ROTATE_DISC; }

CGameRotateDisc::~CGameRotateDisc() { LockHintButton(false); }

bool CGameRotateDisc::LoadDescription(const char* path) {
  held = nullptr;
  mode = kIdle;
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  auto& discs = desc.Sprites_Desc_States;
  // Must come before StepOf, which divides by angles. With 8 angles and a first_angle of 3 a disc
  // then starts three eighths of a turn on.
  if (RefusedWithoutSteps(discs, "Disc", "disc", path)) return false;
  for (TSpriteStates& e : discs) e.angle = StepOf(e) * static_cast<float>(e.first_angle);
  if (RefusedBeyondSavedRange(discs, false, "Disc", "disc", path)) return false;
  load_ms = NowMs();
  // A glide needs a speed towards its target.
  glide_speed = desc.coeff_swap > 0.0f ? desc.coeff_swap : 1.0f;
  return loaded;
}

bool CGameRotateDisc::LoadState(const char* text) {
  if (!SharedLoadAngles(text)) return false;
  held = nullptr;
  mode = kIdle;
  return true;
}

float CGameRotateDisc::SnapAngleToStep(const TSpriteStates& disc) {
  return angle_tools::SnapToStep(disc.angle, StepOf(disc));
}

float CGameRotateDisc::DragAngleDelta(const TSpriteStates& disc, const engVector& pointer,
                                      const engVector& previous) const {
  // Disc positions are relative to the field, so its position is added to bring the centre into
  // the pointer's coordinates.
  return angle_tools::DragAngleDelta(board.field_data.position + disc.position, pointer, previous);
}

TSpriteStates* CGameRotateDisc::PartnerOf(const TSpriteStates& disc) {
  auto& discs = desc.Sprites_Desc_States;
  if (disc.mutex < 0 || static_cast<size_t>(disc.mutex) >= discs.size()) return nullptr;
  TSpriteStates* partner = &discs[static_cast<size_t>(disc.mutex)];
  // A disc is never its own partner: it would turn twice or not at all.
  return partner == &disc ? nullptr : partner;
}

// The test has no lower bound, so Update snaps and normalizes the angles before asking. The
// negated comparison makes a NaN angle count as not at zero.
bool CGameRotateDisc::AllDiscsAtZero() const {
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (!(e.angle <= kAtZero)) return false;
  return true;
}

// Goes one link only: the partner's own partner stays still. Without a held disc nothing turns.
void CGameRotateDisc::TurnPartner(float d) {
  if (TSpriteStates* partner = held ? PartnerOf(*held) : nullptr)
    partner->angle += held->accept_good_state ? d : -d;
}

void CGameRotateDisc::Update(float dt) {
  LockHintButton(true);
  if (NowMs() - load_ms < kLockoutMs) return;
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);
  switch (mode) {
    case kIdle:
      if (over && g_Engine && g_Engine->Input_KeyWentDown(kLeftButton)) {
        held = over;
        mode = kDragging;
      }
      break;
    case kDragging:
      if (pointer.x != previous_pointer.x || pointer.y != previous_pointer.y) {
        const float d = DragAngleDelta(*held, pointer, previous_pointer);
        held->angle += d;
        TurnPartner(d);
      }
      if (g_Engine && g_Engine->Input_KeyWentUp(kLeftButton)) {
        NormalizeAngle(held->angle);
        held->target_angle = SnapAngleToStep(*held);
        mode = kGliding;
      }
      break;
    case kGliding: {
      float moved = 0.0f;
      if (StepAngleTowards(held->angle, held->target_angle, glide_speed * dt, &moved)) {
        TurnPartner(moved);
        break;
      }
      // The partner may have a different grid, so every disc is snapped, not just the held one.
      // Normalizing comes second because rounding can reach a whole turn: 7.6 steps of 8 becomes
      // 8, far above kAtZero.
      for (TSpriteStates& e : desc.Sprites_Desc_States) {
        e.angle = SnapAngleToStep(e);
        NormalizeAngle(e.angle);
      }
      mode = kIdle;
      held = nullptr;
      solved = AllDiscsAtZero();
      break;
    }
    default:
      mode = kIdle;
      held = nullptr;
      break;
  }
  previous_pointer = pointer;
}
