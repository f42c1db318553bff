// What a hidden-object scene draws and runs over its objects: hint arrows
// and particle hints, the task markers, the penalty and win effects, the
// camera glide over a wide background and the background sounds.
#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "games/FalseClickEffect.h"
#include "games/FindObject.h"
#include "games/GameHudQueries.h"
#include "games/InventoryStrip.h"
#include "games/ParticleHint.h"
#include "gui/AnimObject.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/DraggedObject.h"
#include "world/WorldObject.h"
#include "xml/Game.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
#include "xml/Location.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;
constexpr float kTranslateArrowSpeed = 1500.0f;
// Nearer than this the glide slows to a quarter of its speed.
constexpr float kGlideSlowDistance = 350.0f;
constexpr float kGlideSlowFactor = 0.25f;
constexpr float kGlideSlowRate = 7500.0f;

// Multiplies the view offset by the game's scale while it lives.
class ScaledViewOffset {
 public:
  // The old offsets are saved before scaling and put back as they were, not divided back, so a
  // scale of 0 is undone too and no rounding error builds up.
  explicit ScaledViewOffset(float scale)
      : m_X(g_ViewTransform.offsetX), m_Y(g_ViewTransform.offsetY) {
    g_ViewTransform.offsetX *= scale;
    g_ViewTransform.offsetY *= scale;
  }
  ~ScaledViewOffset() {
    g_ViewTransform.offsetX = m_X;
    g_ViewTransform.offsetY = m_Y;
  }
  // A copy would restore the offsets a second time, possibly after they had been changed, so
  // copying is ruled out.
  ScaledViewOffset(const ScaledViewOffset&) = delete;
  ScaledViewOffset& operator=(const ScaledViewOffset&) = delete;

 private:
  float m_X, m_Y;
};

}  // namespace

// While an object is carried the cursor is left alone; RenderOverlay applies the same condition.
void CFindObject::Render() {
  CBaseGame::Render();
  if (!combine_drag_object.object) g_CursorSet.SetCursor(cursor_index);
}

// hint_arrow_shown suppresses both particle hints at once. Otherwise each effect draws when its
// state is not 0, and gets an off-screen arrow only while its target object is set.
void CFindObject::RenderUpperLayer() {
  CBaseGame::RenderUpperLayer();
  if (hint_arrow_shown) return;
  if (hint_effect && hint_effect->GetState() != 0) {
    hint_effect->Render();
    if (hint_target.object) DrawOffscreenHintArrowOf(hint_effect->GetPosition());
  }
  if (hint_effect2 && hint_effect2->GetState() != 0) {
    hint_effect2->Render();
    if (hint_second_target.object) DrawOffscreenHintArrowOf(hint_effect2->GetPosition());
  }
}

void CFindObject::RenderOverlay() {
  {
    // The scaled offset holds for this block alone. The emitters and the win plaque below are
    // drawn after it has been restored.
    const ScaledViewOffset scaled(game_scale);
    // A click ends the particle hint's display until the next hint.
    if (g_Engine && g_Engine->Input_KeyWentDown(kLeftButton)) {
      // Setting the flag makes RenderUpperLayer return early. The effects themselves are kept, and
      // UpdateEffects still advances them while hint_running is 1.
      hint_target = {};
      hint_arrow_shown = true;
    }
    for (const THintArrow& arrow : hint_arrows) {
      if (arrow.alpha <= 0.0f) continue;
      DrawOffscreenHintArrowOf(arrow.pos);
      const engVector at = g_ViewTransform.ToScreen(arrow.pos);
      const int alpha = static_cast<int>(arrow.alpha);
      g_AnimationLibrary.Render(hint_arrow_anim, at.x, at.y, arrow.rotation, nullptr, &alpha);
    }
  }
  if (!combine_drag_object.object) g_CursorSet.SetCursor(cursor_index);
  for (auto& [ref, emitter] : object_emitters) {
    // The reference may outlive its object, so the registry is asked before the pointer is
    // followed.
    if (!g_WorldObjectRegistry.ContainsObject(ref)) continue;
    // The position is the picture's corner; half the size is added to centre the emitter. At x 100
    // with a picture 60 wide, it goes to 130.
    engVector at = ref.object->position;
    if (const engQuadSprite* picture = ref.object->GetSprite())
      at = at + engVector(picture->width / 2.0f, picture->height / 2.0f);
    g_ParticleManager.SetPosition(emitter, &at, true);
    g_ParticleManager.Render(emitter, nullptr, false);
  }
  g_ParticleManager.SetPosition(g_FalseClickEmitter, &g_FalseClickFxPos, true);
  g_ParticleManager.Render(g_FalseClickEmitter, nullptr, false);
  UpdateObjectInfoOverlay();
  DrawDevGameList();
  // The win plaque and its sparks while the win pause runs.
  if (win_wait_state != 1 || !game_desc) return;
  if (engQuadSprite* plaque = game_desc->win_sprite)
    DrawSpriteEx(plaque, game_desc->pos_sprite_win.x, game_desc->pos_sprite_win.y, 0.0f, 1.0f, 0.0f,
                 nullptr, nullptr);
  g_ParticleManager.Render(game_desc->win_emitter, nullptr, false);
}

void CFindObject::UpdateEffects(float dt) {
  CBaseGame::UpdateEffects(dt);
  UpdateCameraGlide();
  // The index advances only when nothing was erased, because erasing moves the next arrow into the
  // same slot.
  for (size_t i = 0; i < hint_arrows.size();) {
    THintArrow& arrow = hint_arrows[i];
    arrow.life -= dt;
    // MoveTowardsValue returns false once the value has arrived. Life runs down during the fade-in
    // too, but an arrow starts to fade only when it is fully opaque and its life is over, so even
    // a very short life shows the whole rise. A new arrow at alpha 0 survives the removal test
    // because it is still rising.
    const bool rested = !MoveTowardsValue(&arrow.alpha, arrow.rising ? 255.0f : 0.0f,
                                          g_GameParams.coeff_int_alpha_hint_arrow);
    if (rested && arrow.life <= 0.0f) arrow.rising = false;
    if (!arrow.rising && arrow.alpha <= 0.0f) {
      hint_arrows.erase(hint_arrows.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  // The animation is shared, so it is advanced once per update and not once per arrow; otherwise
  // more arrows would play it faster.
  if (!hint_arrows.empty()) g_AnimationLibrary.Update(hint_arrow_anim, dt);
  static_cast<void>(MoveTowardsValue(
      &translate_arrow_alpha, translate_arrow_at_cursor ? 255.0f : 0.0f, kTranslateArrowSpeed));
  if (hint_running == 1) {
    hint_effect_time -= dt;
    if (hint_effect) hint_effect->Update(dt);
    if (hint_effect2) hint_effect2->Update(dt);
  }
  // The open menu lets go of whatever the scene carries.
  if (const CBaseGui* menu = g_GuiManager.GetDialog(kHudLayer, "menu_dialog");
      menu && menu->IsVisible()) {
    // The alpha is restored only if the object is still in the registry, but the reference is
    // cleared either way, so no stale pointer remains in it.
    if (combine_drag_object.object) {
      if (IInventoryStrip* strip = FindInventoryStrip()) strip->SetUsedUp();
      if (g_WorldObjectRegistry.ContainsObject(combine_drag_object))
        combine_drag_object.object->draw_alpha = 255.0f;
      combine_drag_object = {};
    }
    g_DraggedSpriteObject = nullptr;
  }
}

// A reset does not remove the older arrows; it turns them to fading and UpdateEffects erases them
// at alpha 0. The new arrow starts transparent and rises.
void CFindObject::AddHintArrow(const engVector& pos, float rotation, bool reset) {
  if (reset)
    for (THintArrow& arrow : hint_arrows) arrow.rising = false;
  hint_arrows.push_back({pos, rotation, 0.0f, true, g_GameParams.life_time_hint_arrow});
}

void CFindObject::UpdateVisibleObjects() {
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  if (!sub) return;
  for (const TSubGameDesc& q : sub_games) {
    // An entry into another sub-location names a game of that one: it is a
    // passage whatever the current sub-location holds.
    const TGame* record = sub->FindGame(q.game);
    if (q.sublocation == -1 && (!record || !record->Location)) continue;
    CWorldObject* object = g_WorldObjectRegistry.FindGameObjectByType(q.clk_object, this);
    // The hotspot gets an arrow only in the state its sub-game entry asks for; the arrow's place
    // and rotation come from that state.
    if (!object || object->current_state != q.state) continue;
    const TStateHidingObjDesc* state = object->GetCurrentState();
    if (!state) continue;
    const float x = state->arrow_hint_pos.x;
    const float left = g_ViewTransform.offsetX;
    // Only x is tested, with both edges included: offset 300 and a view 1024 wide accept 300 to
    // 1324.
    if (left <= x && x <= left + static_cast<float>(g_ViewTransform.width))
      AddHintArrow(state->arrow_hint_pos, state->arrow_hint_rot, false);
  }
}

// Switches between two ends: from offset 0 it heads for half the background width, from anywhere
// else back to 0. A background 2048 wide gives 1024. A call during a glide is ignored, so the
// direction cannot flip midway.
void CFindObject::StartCameraGlide() {
  if (camera_glide_active == 1) return;
  camera_glide_active = 1;
  const float half = game_desc ? game_desc->back_width / 2.0f : 0.0f;
  camera_glide_target =
      g_ViewTransform.offsetX == 0.0f ? engVector(half, 0.0f) : engVector(0.0f, 0.0f);
  camera_glide_speed = g_GameParams.scroll_int_coeff;
}

void CFindObject::UpdateCameraGlide() {
  // While this game is the parent game the glide only pauses: the active flag stays set and the
  // movement goes on later.
  if (camera_glide_active != 1 || g_ParentGame == this) return;
  engVector offset(g_ViewTransform.offsetX, g_ViewTransform.offsetY);
  if (!MovePointTowards(&offset, &camera_glide_target, camera_glide_speed / 1000.0f))
    camera_glide_active = 0;
  g_ViewTransform.offsetX = offset.x;
  g_ViewTransform.offsetY = offset.y;
  const engVector left = camera_glide_target - offset;
  // Measured after the step, so the lower speed takes effect from the next call. With
  // scroll_int_coeff 2000 the speed falls gradually to 500.
  if (std::sqrt(left.x * left.x + left.y * left.y) < kGlideSlowDistance)
    static_cast<void>(MoveTowardsValue(
        &camera_glide_speed, g_GameParams.scroll_int_coeff * kGlideSlowFactor, kGlideSlowRate));
}

// Alternates between playing and waiting. When a one-shot ends, the pause and the next sound are
// both drawn at once; the sound then starts when the timer drops below zero. An index of -1 or one
// past the list keeps everything silent.
void CFindObject::UpdateBackgroundSounds(float dt) {
  back_sound_timer -= dt;
  if (!game_desc || back_sound_index == -1) return;
  std::vector<TSoundDesc>& sounds = game_desc->SoundsBack.sounds;
  if (back_sound_index >= static_cast<int>(sounds.size())) return;
  TSoundDesc& sound = sounds[static_cast<size_t>(back_sound_index)];
  if (back_sound_playing) {
    sound.Update(dt);
    if (sound.IsOneShotPlaying()) return;
    back_sound_playing = false;
    // Without an engine nothing is drawn, so the index stays as it is and the same sound comes up
    // again.
    if (!g_Engine) return;
    const TSoundArray& back = game_desc->SoundsBack;
    back_sound_timer = g_Engine->Random_FloatInRange(back.min_limit_time, back.max_limit_time);
    const int count = static_cast<int>(sounds.size());
    if (count == 1) {
      back_sound_index = g_Engine->Random_IntInRange(0, 0);
    } else {
      // One of the others: a draw over count - 1 skips the current one.
      const int pick = g_Engine->Random_IntInRange(0, count - 2);
      // With four sounds and index 2 the draw gives 0, 1 or 2, which become 0, 1 or 3.
      back_sound_index = pick >= back_sound_index ? pick + 1 : pick;
    }
  } else if (back_sound_timer < 0.0f) {
    sound.Start();
    back_sound_playing = true;
  }
}

// Stops every sound of the list, not just the current one, in both its one-shot and its regular
// playback.
void CFindObject::StopBackgroundSounds() {
  if (!game_desc) return;
  for (TSoundDesc& sound : game_desc->SoundsBack.sounds) {
    sound.StopOneShot(true);
    sound.Stop(true);
  }
}

// The first three sprites and the target are required, s4 is optional. Old states are released
// first, since AddState would otherwise add to them.
void BuildAnimStatesFromSprites(engQuadSprite* s1, engQuadSprite* s2, engQuadSprite* s3,
                                engQuadSprite* s4, CAnimObject* target, engQuadSprite* mask) {
  if (!s1 || !s2 || !s3 || !target) return;
  target->Release();
  // The button's own rectangle: a sprite cut from an atlas keeps its size,
  // not its place in the texture.
  const TGuiRect rect{0, 0, static_cast<int>(s1->width), static_cast<int>(s1->height)};
  // The order sets the state order. s3 is passed twice and fills two states in a row, so s4, when
  // given, comes fifth.
  for (engQuadSprite* sprite : {s1, s2, s3, s3, s4})
    if (sprite) static_cast<void>(target->AddState(TAnimFrame(sprite), mask));
  target->SetRect(rect.left, rect.top, rect.width, rect.height);
  target->SetLoadedSize(rect);
}
