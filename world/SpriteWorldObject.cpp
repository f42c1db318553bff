/*
 * Draws a scene object made of sprites, tests the mouse against it and runs its transitions.
 * Update advances the found effect, the disappear effect or the look animation, then the
 * cross-fade that NextState and PutIntoNotebook start. Render handles the hover first, loads empty
 * image slots, moves the position to its scaled place, draws and puts the position back.
 * effect_mode decides what is drawn: 0 the image, 1 the found effect, 2 the disappear effect. The
 * images belong to the shared cache and are only borrowed here.
 */
#include "world/SpriteWorldObject.h"

#include <algorithm>
#include <cstdint>

#include "app/player/DeveloperFlags.h"
#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "engine/Mutex.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "media/AnimationLibrary.h"
#include "media/LayeredMovie.h"
#include "media/MutexGuard.h"
#include "world/DraggedObject.h"
#include "world/ObjectAction.h"
#include "world/ObjectImages.h"
#include "world/TaskDisplay.h"
#include "world/WindowState.h"
#include "world/WorldGame.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

CSpriteWorldObject::~CSpriteWorldObject() {
  // -1 stands for no animation, so there is nothing to release.
  if (look_anim_first != -1) (void)g_AnimationLibrary.Release(look_anim_first, true);
  if (look_anim_second != -1) (void)g_AnimationLibrary.Release(look_anim_second, true);
}

bool CSpriteWorldObject::LoadFromDescription(THidingObjectDesc* desc) {
  description = desc;
  if (!CWorldObject::LoadFromDescription(desc)) return false;
  sprite_position = position;
  look_anim_first = g_AnimationLibrary.Create(desc->to_image_anim.c_str());
  look_anim_second = g_AnimationLibrary.Create(desc->to_shirt_anim.c_str());
  for (int id : {look_anim_first, look_anim_second})
    if (id != -1) (void)g_AnimationLibrary.Play(id, true, true, false);
  return true;
}

void CSpriteWorldObject::SetPosition(float x, float y) {
  position = engVector(x, y);
  // Effects are drawn at sprite_position, so it has to follow the object.
  sprite_position = position;
}

void CSpriteWorldObject::ClearEffects() {
  // The images are borrowed from the cache; dropping the pointers frees nothing.
  crossfade_from = nullptr;
  crossfade_to = nullptr;
}

void CSpriteWorldObject::Update(float dt) {
  CWorldObject::Update(dt);
  if (effect_mode == 1) {
    found_effect.Update(dt);
    // The found effect ends with the object being detached, so effect_mode is not set back to 0 as
    // it is for the disappear effect.
    if (found_effect.IsFinished()) Detach();
  } else if (effect_mode == 2) {
    disappear_effect.Update(dt);
    if (disappear_effect.IsFinished()) effect_mode = 0;
  } else if (look_requested != look_shown) {
    // A change of look requested during an effect is picked up here once effect_mode is neither 1
    // nor 2, because look_shown still differs until then.
    look_shown = look_requested;
    look_anim_current = look_shown ? look_anim_first : look_anim_second;
    if (look_anim_current != -1)
      (void)g_AnimationLibrary.Play(look_anim_current, true, true, false);
  } else if (look_anim_current != -1) {
    // LastUpdateFinished belongs to the library, not to one animation, so it must be read before
    // another animation is updated.
    g_AnimationLibrary.Update(look_anim_current, dt);
    // The first look animation is shown once; the second one stays.
    if (g_AnimationLibrary.LastUpdateFinished && look_shown) look_anim_current = -1;
  }
  crossfade_delay -= dt;
  // The delay holds the old image at full strength; the fade begins when it has run out.
  if (crossfade_delay <= 0.0f && (crossfade_from || crossfade_to)) {
    MoveTowardsValue(&crossfade_alpha, 0.0f, 300.0f);
    if (crossfade_alpha <= 0.0f) ClearEffects();
  }
}

void CSpriteWorldObject::NextState() {
  hover_alpha = 0.0f;
  // Must be read before the base call, after which GetDisplayImage answers for the new state.
  engQuadSprite* before = GetDisplayImage();
  crossfade_delay = 0.0f;
  bool fast = false;
  // The delay and the fast flag come from the state being left, not from the one being entered.
  if (const TStateHidingObjDesc* state = GetCurrentState()) {
    fast = state->fast_iterate;
    crossfade_delay = state->translate_time;
    // The object's entry in the game list is done.
    if (!state->linked_objects.empty()) MarkGameListEntry(GetDescription()->name_desc);
  }
  CWorldObject::NextState();
  engQuadSprite* after = GetDisplayImage();
  // Without two different images there is nothing to fade between, and the new state shows at once
  // unless an earlier fade is still running.
  if (before && after && before != after) {
    crossfade_from = before;
    crossfade_alpha = 255.0f;
    crossfade_to = after;
  }
  // Overrides the fade set up just above, so a fast state changes with a hard cut.
  if (fast) {
    ClearEffects();
    crossfade_alpha = 0.0f;
  }
}

void CSpriteWorldObject::PutIntoNotebook() {
  TStateHidingObjDesc* state = GetCurrentState();
  // A running fade blocks the next flip, which would otherwise swap the images halfway through.
  if (!state || IsEffectRunning()) return;
  {
    CMutexGuard guard(*g_GraphicsLock);
    if (!state->sprite_image || !state->second_image) return;
    // The fade goes from the look now shown to the other one; primary_look is turned over after
    // this, so the order matters.
    crossfade_from = primary_look ? state->sprite_image : state->second_image;
    crossfade_to = primary_look ? state->second_image : state->sprite_image;
  }
  crossfade_alpha = 255.0f;
  primary_look = !primary_look;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // iterate_notebook counts from 1 and 0 means no page, so 3 writes page 2. Without a profile the
  // value is kept, and a later flip can still write the page.
  if (state->iterate_notebook == 0 || !profile) return;
  WriteNotepadPage(*profile, state->iterate_notebook - 1);
  // Cleared so that flipping the object back and forth writes the page once.
  state->iterate_notebook = 0;
  // Its hint particle is no longer shown.
  state->particle.clear();
}

void CSpriteWorldObject::OnFound() {
  effect_mode = 1;
  THidingObjectDesc* desc = GetDescription();
  if (!desc) return;
  // The effect image may not be loaded yet, and it is read just below.
  LoadDescriptionImages(desc, this);
  engQuadSprite* image = nullptr;
  if (const TStateHidingObjDesc* state = GetCurrentState()) image = state->effect_image;
  // A state without an effect image uses the picture on display for the effect.
  if (!image) image = GetDisplayImage();
  const std::string particle =
      desc->accept_particle.empty() ? "find_object" : desc->accept_particle;
  found_effect.Release();
  found_effect = CScaleFadeEffect(image, 1.2f, 350.5f, 500.0f, particle.c_str(), this, nullptr,
                                  10.0f, 255.0f, 0.0f, 0.0f, true, 999999.0f, 3.0f, false);
}

void CSpriteWorldObject::PlayDisappearEffect() {
  effect_mode = 2;
  disappear_effect.Release();
  // Takes the description's own sprite, not the image of the current state.
  disappear_effect =
      CScaleEffect(description ? description->sprite_image : nullptr, 120.0f, 700.0f);
}

bool CSpriteWorldObject::HitTest(float x, float y) {
  // Held for the whole test, because the sprite and masks could otherwise be released on another
  // thread while they are read.
  CMutexGuard guard(*g_GraphicsLock);
  engQuadSprite* sprite = GetSpriteLocked();
  if (!sprite) return false;
  // Turns the point into the sprite's own coordinates. With the object at x 100 and hotX 20, a
  // point at 110 becomes 30. Rotation is not undone here; the alpha test receives it separately.
  const engVector local(x - position.x + sprite->hotX, y - position.y + sprite->hotY);
  const auto alphaTest = [&](const engQuadSprite* image) {
    return SpriteAlphaHitTest(image, local, rotation, 0.1f, false, true, true);
  };
  if (const TStateHidingObjDesc* state = GetCurrentState()) {
    // The second look's mask comes first, then the mask bits, then the alpha of the displayed
    // sprite. A second look without its own mask still uses the mask bits if there are some.
    if (!primary_look && state->second_mask_image) return alphaTest(state->second_mask_image);
    if (!state->mask_bits.empty()) return TestBitMask(state, local);
  }
  return alphaTest(sprite);
}

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int kAdditiveBlend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;

uint32_t WhiteAt(float alpha) {
  // The clamp keeps the value inside the top byte: 300 becomes 255 and gives 0xFFFFFFFF, while
  // 127.5 is cut to 127 and gives 0x7FFFFFFF.
  const float clamped = std::clamp(alpha, 0.0f, 255.0f);
  return (static_cast<uint32_t>(clamped) << 24) | 0xFFFFFFu;
}

// The sprite is shared by every object of its image, so its own blend mode
// is put back after the pass.
void DrawAdditive(engQuadSprite* image, const engVector& at, float rotation, float scale,
                  uint32_t colour, bool in_view) {
  const int kept = image->quad.blend;
  image->quad.blend = kAdditiveBlend;
  if (in_view)
    DrawSpriteInView(image, at.x, at.y, rotation, scale, 0.0f, &colour);
  else
    DrawSpriteEx(image, at.x, at.y, rotation, scale, 0.0f, &colour, nullptr);
  image->quad.blend = kept;
}

bool HighlightedAction(int action) {
  return action == static_cast<int>(EObjectAction::ToInventory) ||
         action == static_cast<int>(EObjectAction::Click) ||
         action == static_cast<int>(EObjectAction::DialogActive) ||
         action == static_cast<int>(EObjectAction::PersDialog);
}

}  // namespace

// Gives the sub-window frame only when that window is the one this object belongs to; without a
// frame the object is drawn in the scene's view.
std::optional<TSubWindowFrame> CSpriteWorldObject::OwnFrame() const {
  std::optional<TSubWindowFrame> frame = GetSubWindowFrame(g_RenderSubSubLocationDialog);
  // Objects of no sub-window (0) are never in a frame.
  if (!frame || sub_object == 0 || frame->window_id != sub_object) return std::nullopt;
  return frame;
}

void CSpriteWorldObject::UpdateHover(const std::optional<TSubWindowFrame>& frame) {
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  // The point a pick tests: world coordinates, or the frame's own.
  const engVector point = frame ? mouse - frame->position : g_ViewTransform.ToWorld(mouse);
  // An object without an over image does not react to the mouse here, and the hit test is spared.
  const bool over = GetOverImage() != nullptr && HitTest(point.x, point.y);
  // The sound waits for hover_alpha to be back at 0, so leaving and returning during the fade does
  // not play it again.
  if (over && hover_alpha == 0.0f) {
    const std::string sound = GetOverSound();
    if (!sound.empty()) PlaySoundFx(sound, false, nullptr);
  }
  MoveTowardsValue(&hover_alpha, over ? 255.0f : 0.0f, 400.0f);
}

void CSpriteWorldObject::Render() {
  // The return comes before UpdateHover, so a dragged or invisible object keeps its hover level
  // unchanged.
  if (this == g_DraggedSpriteObject || !visible) return;
  const std::optional<TSubWindowFrame> frame = OwnFrame();
  // Has to run before the position is scaled below: HitTest compares the mouse with position as it
  // stands.
  UpdateHover(frame);
  THidingObjectDesc* desc = GetDescription();
  // Repeated on each drawn frame, because a release elsewhere may have emptied a slot; slots
  // already filled are left alone.
  if (desc) LoadDescriptionImages(desc, this);
  found_effect.world = draw_in_view;

  // Scaled about the logical screen's centre (the back buffer's is off it in
  // full screen).
  const float keptOffsetX = g_ViewTransform.offsetX;
  const float keptOffsetY = g_ViewTransform.offsetY;
  const engVector keptPosition = position;
  const engVector half = LogicalScreenSize() * 0.5f;
  g_ViewTransform.offsetX *= scale;
  g_ViewTransform.offsetY *= scale;
  sprite_position = position;
  // Keeps the screen's centre fixed. With half 512 and scale 2, x 600 becomes 1200 - 512 = 688:
  // the distance of 88 from the centre has doubled to 176.
  position = position * scale - (half * scale - half);
  bool textured = false;
  if (desc) {
    CMutexGuard guard(*g_GraphicsLock);
    textured = desc->sprite_image && desc->sprite_image->quad.tex;
  }
  if (textured) {
    position = position * frame_scale;
    sprite_position = position;
  }
  if (frame) {
    // Adds half of the room left by scaling, so the content stays centred in the frame: with size
    // 400 and frame_scale 0.5 the margin is 100, and a middle point scaled from 200 to 100 lands
    // on 200 again.
    position = frame->position + frame->size * (0.5f * (1.0f - frame_scale)) + position;
    sprite_position = position;
  }

  const TStateHidingObjDesc* state = GetCurrentState();
  // A mode movie takes the place of the image until it has ended.
  const bool modeMoviePlaying =
      state && state->mode_movie_instance && !state->mode_movie_instance->ended;
  if (effect_mode == 0 && !modeMoviePlaying) DrawImage(frame);
  if (effect_mode == 1)
    found_effect.Render(sprite_position.x, sprite_position.y, rotation, nullptr, 1.0f, 255.0f);
  else if (effect_mode == 2)
    disappear_effect.Render(sprite_position.x, sprite_position.y, rotation, nullptr, 1.0f, 255.0f);

  // Holds for one drawn frame; whoever wants the alternate image must set the flag again before
  // the next.
  use_alternate_image = false;
  const int alphaLimit = g_DrawingWindowGame ? g_WindowOpenness : static_cast<int>(draw_alpha);
  RenderStateMedia(position.x, position.y, &alphaLimit);

  // sprite_position is not restored and keeps the place where the object was last drawn.
  position = keptPosition;
  g_ViewTransform.offsetX = keptOffsetX;
  g_ViewTransform.offsetY = keptOffsetY;
}

// Draws in one of four ways, in this order: look animation, cross-fade, image in a sub-window
// frame, image in the view with its over image and highlights. An earlier way ends the method, so
// the later passes do not run with it.
void CSpriteWorldObject::DrawImage(const std::optional<TSubWindowFrame>& frame) {
  THidingObjectDesc* desc = GetDescription();
  engQuadSprite* image = nullptr;
  if (use_alternate_image) {
    CMutexGuard guard(*g_GraphicsLock);
    image = desc ? desc->silhouette_image : nullptr;
  } else {
    image = GetDisplayImage();
  }
  if (look_anim_current != -1) {
    const engVector at = g_ViewTransform.ToScreen(position);
    g_AnimationLibrary.Render(look_anim_current, at.x, at.y, 0.0f, &scale, nullptr);
    return;
  }
  if (!image) return;
  // These values stay in the object after the call; Render uses frame_scale to place the object
  // and draw_in_view to set up the found effect when it next runs.
  if (frame) {
    frame_scale = frame->scale;
    draw_alpha = frame->alpha;
    draw_in_view = false;
  }
  // The fade sets its own alphas, so hover, hide_alpha and the window's openness do not limit it.
  if (IsEffectRunning()) {
    RenderCrossFade(position, frame.has_value());
    return;
  }
  const float base = g_DrawingWindowGame ? static_cast<float>(g_WindowOpenness) : draw_alpha;
  // The lowest limit wins: hover_alpha 100 leaves 155, so a base of 128 gives 128. A hidden object
  // is further capped by its description's hide_alpha.
  float alpha = std::min(255.0f - hover_alpha, base);
  if (hidden && desc) alpha = std::min(alpha, static_cast<float>(desc->hide_alpha));
  // A hidden object at alpha 0 shows nothing, no pass included.
  if (alpha <= 0.0f) return;
  if (frame) {
    const uint32_t colour = WhiteAt(alpha);
    DrawSpriteEx(image, position.x, position.y, rotation, frame_scale, 0.0f, &colour, nullptr);
    DrawAdditive(image, position, rotation, frame_scale, kOpaqueWhite, false);
    return;
  }
  // The larger factor is used, not the product: scale 1 with frame_scale 0.5 draws at 1.
  const float drawScale = std::max(scale, frame_scale);
  const uint32_t colour = WhiteAt(alpha);
  DrawSpriteInView(image, position.x, position.y, rotation, drawScale, 0.0f, &colour);
  const TStateHidingObjDesc* state = GetCurrentState();
  if (state && highlight_alpha > 0.0f &&
      (HighlightedAction(state->action) || !state->cursor.empty()))
    DrawAdditive(image, position, rotation, drawScale, WhiteAt(highlight_alpha), true);
  if (engQuadSprite* over = GetOverImage()) {
    // Scaled by the same base as the image, so the over image fades with its window: base 128 and
    // hover_alpha 100 give about 50.
    const float overAlpha = base / 255.0f * hover_alpha;
    if (overAlpha > 0.0f) {
      const uint32_t overColour = WhiteAt(overAlpha);
      DrawSpriteInView(over, position.x, position.y, rotation, drawScale, 0.0f, &overColour);
    }
  }
  // Tab in developer mode highlights what can be clicked or is wanted.
  if (g_DevToggleTab && (IsInteractive() ||
                         (g_PlayedGames.current() && g_PlayedGames.current()->IsInNameList(desc)) ||
                         HasWantedCombinationPartner(desc))) {
    if (engQuadSprite* mask = GetMaskImage())
      DrawAdditive(mask, position, rotation, drawScale, kOpaqueWhite, true);
    // Additive passes add up, so three of them make the object clearly brighter than one would.
    for (int pass = 0; pass < 3; ++pass)
      DrawAdditive(image, position, rotation, drawScale, kOpaqueWhite, true);
  }
}

void CSpriteWorldObject::RenderCrossFade(const engVector& pos, bool in_frame) {
  // Both images are needed; with one missing nothing is drawn.
  if (!crossfade_from || !crossfade_to) return;
  const float drawScale = std::max(scale, frame_scale);
  // The two alphas add up to 255: at crossfade_alpha 200 the old image has 200 and the new one 55.
  const uint32_t fromColour = WhiteAt(crossfade_alpha);
  const uint32_t toColour = WhiteAt(255.0f - crossfade_alpha);
  if (in_frame) {
    // Black first, so the frame's background does not show through.
    for (auto [image, colour] : {std::pair{crossfade_from, fromColour}, {crossfade_to, toColour}}) {
      DrawSpriteEx(image, pos.x, pos.y, rotation, drawScale, 0.0f, &kOpaqueBlack, nullptr);
      DrawSpriteEx(image, pos.x, pos.y, rotation, drawScale, 0.0f, &colour, nullptr);
    }
    return;
  }
  DrawSpriteInView(crossfade_from, pos.x, pos.y, rotation, drawScale, 0.0f, &fromColour);
  DrawSpriteInView(crossfade_to, pos.x, pos.y, rotation, drawScale, 0.0f, &toColour);
}

bool CSpriteWorldObject::HasWantedCombinationPartner(THidingObjectDesc*) {
  CWorldGame* played = g_PlayedGames.current();
  // 0 means no combination. Without this test the object would match others whose receiver_mutex
  // is also 0.
  if (combi_mutex == 0 || !played) return false;
  // Searches the objects of all registry fields, so the partner may stand in another field than
  // this object.
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->receiver_mutex == combi_mutex && played->IsInNameList(object->GetDescription()))
        return true;
  return false;
}
