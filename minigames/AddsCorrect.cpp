/*
 * Runs the ingredient throwing as two small state machines that Update advances once a frame:
 * click_mode follows one ingredient from pick-up to throw, and effect_mode decides which of the
 * four emitters plays. A judged throw only sets effect_mode; UpdateSteam runs earlier in the
 * frame, so the puff starts one frame later. wanted and carried are indices into the description's
 * element list, and both are checked against its size before use. LoadDescription resets the
 * click, the count and the emitters. Render places the emitters and draws them between the field's
 * picture and the template's.
 */
#include "minigames/AddsCorrect.h"

#include <algorithm>
#include <cstdint>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/CurrentGame.h"
#include "games/GameType.h"
#include "gui/CursorSet.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/WindowState.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kHitAlpha = 0.1f;

int Create(const std::string& name) {
  return name.empty() ? -1 : g_ParticleManager.Create(name.c_str());
}

}  // namespace

CAddsCorrect::CAddsCorrect() { game_type = GAME_ADDS_CORRECT; }

CAddsCorrect::~CAddsCorrect() {
  DeleteEffects();
  // Given back solved or not: the scene's hint button is not the boiler's.
  LockHintButton(false);
}

void CAddsCorrect::DeleteEffects() {
  for (int* id : {&fire, &steam_default, &steam_right, &steam_wrong}) g_ParticleManager.Delete(*id);
}

void CAddsCorrect::DrawWanted() {
  const int count = static_cast<int>(desc.Sprites_Desc_States.size());
  // Both ends of the range can be drawn, so three elements give 0, 1 or 2, and the same ingredient
  // may come twice running. The fallback 0 need not name an element; Render checks it against the
  // list.
  wanted = count > 0 && g_Engine ? g_Engine->Random_IntInRange(0, count - 1) : 0;
}

bool CAddsCorrect::LoadDescription(const char* path) {
  // The result is kept for the end instead of tested here, so the emitters and counters of an
  // earlier description are cleared even when this load fails.
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  DeleteEffects();
  right_count = 0;
  click_mode = IDLE;
  carried = -1;
  effect_mode = FIRE;
  if (desc.Sprites_Desc_States.empty()) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Boiler description %s refused: no ingredients", path);
    return false;
  }
  fire = Create(desc.fire_anim);
  g_ParticleManager.Start(fire);
  steam_default = Create(desc.steam_def_anim);
  g_ParticleManager.Start(steam_default);
  steam_right = Create(desc.steam_right_anim);
  steam_wrong = Create(desc.steam_wrong_anim);
  steam_timer = desc.steam_time;
  DrawWanted();
  return loaded;
}

bool CAddsCorrect::IsOverBoiler(const engVector& point) const {
  const engQuadSprite* mask = mask_boiler_sprite;
  if (!mask) return false;
  // The top left corner of the mask, since the hit test wants a point relative to the picture.
  // With the field at (100, 50) and a hot spot of (20, 10) the corner is (80, 40), and a pointer
  // at (90, 45) is tested at (10, 5).
  const engVector at = board.field_data.position - engVector(mask->hotX, mask->hotY);
  return SpriteAlphaHitTest(mask, point - at, 0.0f, kHitAlpha, false, true, true);
}

void CAddsCorrect::PlaySound(const std::string& name) {
  if (name.empty()) return;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true));
}

void CAddsCorrect::UpdateSteam(float dt) {
  for (const int id : {fire, steam_default, steam_right, steam_wrong})
    g_ParticleManager.UpdateEmitter(dt, id);
  auto showOnly = [&](int shown) {
    for (const int id : {fire, steam_default, steam_right, steam_wrong})
      if (id != shown) g_ParticleManager.Stop(id, false);
    g_ParticleManager.Start(shown);
  };
  // The two steam modes last a single frame: they swap the emitter, refill the timer and pass to
  // STEAM_SHOWING, which leaves the emitters alone. With steam_time 2 and frames of 0.5 the fourth
  // showing frame sets FIRE, and the fire starts in the frame after it. A throw made meanwhile
  // starts the cycle again.
  switch (effect_mode) {
    case FIRE:
      showOnly(fire);
      break;
    case RIGHT_STEAM:
    case WRONG_STEAM:
      showOnly(effect_mode == RIGHT_STEAM ? steam_right : steam_wrong);
      steam_timer = desc.steam_time;
      effect_mode = STEAM_SHOWING;
      break;
    case STEAM_SHOWING:
      steam_timer -= dt;
      if (steam_timer <= 0.0f) effect_mode = FIRE;
      break;
    default:
      break;
  }
}

void CAddsCorrect::Update(float dt) {
  LockHintButton(true);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);
  TSpriteStates* over = HitTestElement(mouse, nullptr);
  SetElementCursor(over);
  UpdateSteam(dt);

  // True in the first frame of a press only, so a button kept down does not take and throw in
  // turn.
  const bool press = held && !held_last_frame;
  auto& elements = desc.Sprites_Desc_States;
  // One click mode a frame: the press that takes an ingredient is not
  // also the throw.
  if (click_mode == IDLE) {
    if (press && over) {
      carried = static_cast<int>(over - elements.data());
      click_mode = CARRYING;
    }
  } else if (click_mode == CARRYING) {
    // Replaces the cursor that SetElementCursor chose earlier in this frame, so it has to be
    // repeated while carrying.
    cursor_index = -1;
    if (g_CurrentGame) g_CurrentGame->cursor_index = -1;
    g_CursorSet.SetCursor(-1);
    if (press) {
      click_mode = IDLE;
      // A press beside the boiler lets the ingredient go at no cost: right_count and wanted stay
      // as they are.
      if (IsOverBoiler(mouse))
        click_mode = DROPPED;
      else
        carried = -1;
    }
  } else if (click_mode == DROPPED) {
    click_mode = IDLE;
    if (carried >= 0 && static_cast<size_t>(carried) < elements.size()) {
      const TSpriteStates& thrown = elements[static_cast<size_t>(carried)];
      if (carried == wanted) {
        effect_mode = RIGHT_STEAM;
        PlaySound(thrown.user_sound1);
        ++right_count;
      } else {
        effect_mode = WRONG_STEAM;
        PlaySound(thrown.user_sound2);
        // The count is a run, not a total: with max_count 5, four right throws and a wrong one
        // leave five still to make.
        right_count = 0;
      }
      DrawWanted();
    }
    carried = -1;
  }
  solved = IsSolved();
  held_last_frame = held;
  CTemplateMiniGame::Update(dt);
}

void CAddsCorrect::Render() {
  CFieldMiniGame::Render();
  const engVector& origin = board.field_data.position;
  // Clamped because the value is shifted into the top byte of the colour; 128 gives 0x80FFFFFF.
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  const uint32_t white = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
  auto& elements = desc.Sprites_Desc_States;
  if (wanted >= 0 && static_cast<size_t>(wanted) < elements.size())
    if (engQuadSprite* icon = elements[static_cast<size_t>(wanted)].icon_sprite) {
      const engVector at = origin + elements[static_cast<size_t>(wanted)].icon_position;
      DrawSpriteEx(icon, at.x, at.y, 0.0f, 1.0f, 0.0f, &white, nullptr);
    }
  const engVector fireAt = origin + desc.fire_position;
  const engVector steamAt = origin + desc.steam_position;
  g_ParticleManager.SetPosition(fire, &fireAt, true);
  for (const int id : {steam_default, steam_right, steam_wrong})
    g_ParticleManager.SetPosition(id, &steamAt, true);
  for (const int id : {fire, steam_default, steam_right, steam_wrong})
    g_ParticleManager.Render(id, &alpha, false);
  CTemplateMiniGame::Render();
  if (carried >= 0 && static_cast<size_t>(carried) < elements.size())
    if (engQuadSprite* drop = elements[static_cast<size_t>(carried)].drop_sprite) {
      // Drawn last to lie over everything else, at a pointer position read now rather than the one
      // Update saw.
      float mx = 0.0f, my = 0.0f;
      GetMousePos(&mx, &my);
      DrawSpriteEx(drop, mx, my, 0.0f, 1.0f, 0.0f, &white, nullptr);
    }
}
