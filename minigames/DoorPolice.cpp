/*
 * Turns mouse input into beam moves and keeps the list of targets they hit. Update takes a beam
 * with BeamUnder, moves or turns it and calls RecomputeHitTargets, which gets its geometry from
 * BeamEnds, TargetDisc and LineDistance; Render then reads the hits. The list is derived from the
 * beams' places and angles, so Update and LoadState work it out again after changing either.
 * Completion is tested only when a held beam is released, so a state loaded with its targets hit
 * still waits for that.
 */
#include "minigames/DoorPolice.h"

#include <algorithm>
#include <cmath>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/CurrentGame.h"
#include "games/GameType.h"
#include "gui/CursorSet.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "minigames/TurningLimits.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SpriteFlower.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kTurn = 6.2831855f;
constexpr int kDefaultCursor = 0, kHiddenCursor = -1;

engQuadSprite* FirstPicture(const TSpriteStates& e) {
  return e.states_sprites.empty() ? nullptr : e.states_sprites.front();
}

}  // namespace

CDoorPolice::CDoorPolice() { game_type = GAME_DOOR_POLICE; }

CDoorPolice::~CDoorPolice() {
  // Update locks the hint button in each playing frame, so the lock has to be lifted when the game
  // goes away.
  LockHintButton(false);
  g_ParticleManager.Delete(accept_effect);
}

bool CDoorPolice::LoadDescription(const char* path) {
  bool loaded = CTemplateMiniGame::LoadDescription(path);
  const auto& elements = desc.Sprites_Desc_States;
  // LoadState turns down values beyond the saved range, so a door starting with one could save a
  // state it would not take back.
  if (const int beyond = FirstBeyondSavedRange(elements, true); loaded && beyond >= 0) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Beam door description %s refused: element %d out of range", path,
                                  beyond);
    loaded = false;
  }
  if (loaded && !WithinSavedRange(board.field_data.position)) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Beam door description %s refused: field out of range", path);
    loaded = false;
  }
  target_count = static_cast<int>(std::count_if(
      elements.begin(), elements.end(), [](const TSpriteStates& e) { return e.mutex == kTarget; }));
  // Reset after a refusal too, so that no element index from an earlier description stays in hits
  // or held.
  hits.clear();
  held = -1;
  mode = kPlaying;
  finish_timer = 0.0f;
  // The -1 test keeps an effect made by an earlier load; a second one would overwrite the only
  // handle the destructor deletes.
  if (accept_effect == -1 && !desc.accept_particle.empty())
    accept_effect = g_ParticleManager.Create(desc.accept_particle.c_str());
  return loaded;
}

// Half the width goes to each side of the position: 100 wide at (200, 50) with angle 0 gives (150,
// 50) and (250, 50). Without a picture both ends fall on the position.
void CDoorPolice::BeamEnds(const TSpriteStates& beam, engVector* p1, engVector* p2) {
  const engQuadSprite* picture = FirstPicture(beam);
  const float half = picture ? picture->width / 2.0f : 0.0f;
  const engVector along = engVector(half, 0.0f).Rotate(beam.angle);
  *p1 = beam.position - along;
  *p2 = beam.position + along;
}

void CDoorPolice::TargetDisc(const TSpriteStates& target, engVector* centre, float* radius) {
  // Taking off the hot spot gives the picture's corner, and half its size leads on to the middle:
  // position (100, 100), hot spot (10, 10) and size 40 by 60 give centre (110, 120) and radius 20.
  const engQuadSprite* picture = FirstPicture(target);
  if (!picture) {
    *centre = target.position;
    *radius = 0.0f;
    return;
  }
  *centre = target.position - engVector(picture->hotX, picture->hotY) +
            engVector(picture->width / 2.0f, picture->height / 2.0f);
  *radius = std::min(picture->width, picture->height) / 2.0f;
}

float CDoorPolice::LineDistance(const engVector& a, const engVector& b, const engVector& point) {
  const engVector line = b - a, to = point - a;
  // The distance is the length from a to the point times the sine of the angle between that way
  // and the line. For a (0, 0), b (10, 0) and point (3, 4) the length is 5 and the sine 0.8 in
  // size, which gives 4.
  const float between = std::atan2(line.y, line.x) - std::atan2(to.y, to.x);
  return std::fabs(std::sin(between)) * std::sqrt(to.x * to.x + to.y * to.y);
}

void CDoorPolice::RecomputeHitTargets() {
  hits.clear();
  const auto& elements = desc.Sprites_Desc_States;
  for (const TSpriteStates& beam : elements) {
    if (beam.mutex != kBeam || !FirstPicture(beam)) continue;
    engVector p1, p2;
    BeamEnds(beam, &p1, &p2);
    for (size_t i = 0; i < elements.size(); ++i) {
      const TSpriteStates& target = elements[i];
      if (target.mutex != kTarget || !FirstPicture(target)) continue;
      engVector centre;
      float radius = 0.0f;
      TargetDisc(target, &centre, &radius);
      const int index = static_cast<int>(i);
      // A line that just grazes the disc counts: radius 20 at distance 20 is a hit. The search
      // keeps a target crossed by two beams from entering twice, which would upset the comparison
      // of hits.size() with target_count.
      if (radius >= LineDistance(p1, p2, centre) &&
          std::find(hits.begin(), hits.end(), index) == hits.end())
        hits.push_back(index);
    }
  }
}

int CDoorPolice::BeamUnder(const engVector& point) {
  auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    TSpriteStates& e = elements[i];
    if (e.mutex != kBeam) continue;
    // The picture test turns the point back about the hot spot, the beam's
    // middle.
    if (ElementHit(e, TestSpriteOf(e), point, e.angle)) return static_cast<int>(i);
  }
  return -1;
}

void CDoorPolice::PlaySound(const std::string& name) const {
  // The volume comes from the current profile, so without one nothing is played.
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile || name.empty()) return;
  static_cast<void>(g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true));
}

void CDoorPolice::SetCursorIndex(int index) {
  cursor_index = index;
  if (g_CurrentGame) g_CurrentGame->cursor_index = index;
  g_CursorSet.SetCursor(index);
}

void CDoorPolice::Update(float dt) {
  g_ParticleManager.UpdateEmitter(dt, accept_effect);
  // Nothing in Update leaves this mode, and input is no longer read in it. The timer has to pass
  // steam_time, not just reach it.
  if (mode == kFinished) {
    finish_timer += dt;
    if (desc.steam_time < finish_timer) solved = true;
    return;
  }
  LockHintButton(true);
  auto& elements = desc.Sprites_Desc_States;
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  const engVector movement = mouse - previous_mouse;
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  const bool wentUp = g_Engine && g_Engine->Input_KeyWentUp(kLeftButton);
  bool grabbed = false;
  // The press is handled before the release, so both arriving in one frame still make a click.
  if (wentDown && held < 0) {
    held = BeamUnder(mouse);
    grabbed = held >= 0;
    if (grabbed) grab_position = elements[static_cast<size_t>(held)].position;
  }
  if (wentUp && held >= 0) {
    TSpriteStates& beam = elements[static_cast<size_t>(held)];
    // An unchanged position marks a click. A beam dragged away and put back on exactly the same
    // spot is therefore turned as well.
    if (beam.position.x == grab_position.x && beam.position.y == grab_position.y &&
        desc.type_no_demo) {
      beam.angle += kClickTurn;
      // One subtraction is enough for an angle that was below a full turn, as the step is an
      // eighth: 5.5 becomes 6.285 and then about 0.002.
      if (beam.angle >= kTurn) beam.angle -= kTurn;
      PlaySound(beam.user_sound_rotate);
      // A beam turned into place counts at this release.
      RecomputeHitTargets();
    } else {
      PlaySound(beam.user_sound_place);
    }
    // The hits are up to date on both ways here: a turn has just recomputed them, a drag did so at
    // each move.
    if (static_cast<int>(hits.size()) == target_count) {
      mode = kFinished;
      g_ParticleManager.SetPosition(accept_effect, &desc.arroy_pos, true);
      g_ParticleManager.Start(accept_effect);
    }
    held = -1;
    SetCursorIndex(kDefaultCursor);
  }
  // After a release held is already -1, so the same frame goes on to the hover test.
  if (held >= 0) {
    SetCursorIndex(kHiddenCursor);
    // A beam moves from where it was taken, not by the way to the press.
    if (!grabbed && (movement.x != 0.0f || movement.y != 0.0f)) {
      TSpriteStates& beam = elements[static_cast<size_t>(held)];
      // Never beyond what a saved state holds.
      constexpr float kMax = kMaxSavedCoordinate;
      beam.position = {std::clamp(beam.position.x + movement.x, -kMax, kMax),
                       std::clamp(beam.position.y + movement.y, -kMax, kMax)};
      RecomputeHitTargets();
    }
  } else {
    const int over = BeamUnder(mouse);
    if (over >= 0) SetElementCursor(&elements[static_cast<size_t>(over)]);
  }
  // Kept up without a held beam too, so that movement is one frame's step and not the way since
  // the last drag.
  previous_mouse = mouse;
}

void CDoorPolice::Render() {
  CTemplateMiniGame::Render();
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  // The openness fills the top byte over white: 128 gives 0x80FFFFFF.
  const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
  const engVector& origin = board.field_data.position;
  const auto& elements = desc.Sprites_Desc_States;
  for (const int i : hits) {
    if (i < 0 || static_cast<size_t>(i) >= elements.size()) continue;
    const TSpriteStates& target = elements[static_cast<size_t>(i)];
    if (engQuadSprite* picture = FirstPicture(target)) {
      const engVector at = origin + target.position;
      DrawSpriteEx(picture, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
    }
  }
  g_ParticleManager.Render(accept_effect, &alpha, false);
}

std::string CDoorPolice::SaveState() {
  std::vector<TSpriteFlower> state;
  // One entry per element in list order, because LoadState matches them by index and does not read
  // the name.
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    TSpriteFlower entry;
    entry.spt_name = e.States.empty() ? std::string() : e.States.front();
    entry.coord = e.position;
    entry.angle = e.angle;
    state.push_back(std::move(entry));
  }
  return WriteStateText(state);
}

bool CDoorPolice::LoadState(const char* text) {
  std::vector<TSpriteFlower> state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  const size_t count = std::min(elements.size(), state.size());
  // A pass of its own, so that a bad value late in the list cannot leave earlier elements already
  // moved.
  for (size_t i = 0; i < count; ++i)
    if (!WithinSavedRange(state[i].coord.x) || !WithinSavedRange(state[i].coord.y) ||
        !WithinSavedRange(state[i].angle))
      return false;
  for (size_t i = 0; i < count; ++i) {
    elements[i].position = state[i].coord;
    elements[i].angle = state[i].angle;
  }
  // A beam in hand is let go, since its grab_position belongs to the place it had before the load.
  held = -1;
  RecomputeHitTargets();
  return true;
}
