#include "world/SpriteWorldObject.h"

#include "engine/GeometryMotion.h"
#include "engine/Mutex.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "media/AnimationLibrary.h"
#include "media/MutexGuard.h"
#include "world/ObjectImages.h"
#include "xml/HidingObjectDesc.h"

CSpriteWorldObject::~CSpriteWorldObject() {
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
  sprite_position = position;
}

void CSpriteWorldObject::ClearEffects() {
  crossfade_from = nullptr;
  crossfade_to = nullptr;
}

void CSpriteWorldObject::Update(float dt) {
  CWorldObject::Update(dt);
  if (effect_mode == 1) {
    found_effect.Update(dt);
    if (found_effect.IsFinished()) Detach();
  } else if (effect_mode == 2) {
    disappear_effect.Update(dt);
    if (disappear_effect.IsFinished()) effect_mode = 0;
  } else if (look_requested != look_shown) {
    look_shown = look_requested;
    look_anim_current = look_shown ? look_anim_first : look_anim_second;
    if (look_anim_current != -1) (void)g_AnimationLibrary.Play(look_anim_current, true, true, false);
  } else if (look_anim_current != -1) {
    g_AnimationLibrary.Update(look_anim_current, dt);
    // The first look animation is shown once; the second one stays.
    if (g_AnimationLibrary.LastUpdateFinished && look_shown) look_anim_current = -1;
  }
  crossfade_delay -= dt;
  if (crossfade_delay <= 0.0f && (crossfade_from || crossfade_to)) {
    MoveTowardsValue(&crossfade_alpha, 0.0f, 300.0f);
    if (crossfade_alpha <= 0.0f) ClearEffects();
  }
}

void CSpriteWorldObject::NextState() {
  hover_alpha = 0.0f;
  engQuadSprite* before = GetDisplayImage();
  crossfade_delay = 0.0f;
  bool fast = false;
  if (const TStateHidingObjDesc* state = GetCurrentState()) {
    fast = state->fast_iterate;
    crossfade_delay = state->translate_time;
  }
  CWorldObject::NextState();
  engQuadSprite* after = GetDisplayImage();
  if (before && after && before != after) {
    crossfade_from = before;
    crossfade_alpha = 255.0f;
    crossfade_to = after;
  }
  if (fast) {
    ClearEffects();
    crossfade_alpha = 0.0f;
  }
}

void CSpriteWorldObject::PutIntoNotebook() {
  const TStateHidingObjDesc* state = GetCurrentState();
  if (!state || !state->sprite_image || !state->second_image || IsEffectRunning()) return;
  crossfade_from = primary_look ? state->sprite_image : state->second_image;
  crossfade_to = primary_look ? state->second_image : state->sprite_image;
  crossfade_alpha = 255.0f;
  primary_look = !primary_look;
}

void CSpriteWorldObject::OnFound() {
  effect_mode = 1;
  THidingObjectDesc* desc = GetDescription();
  if (!desc) return;
  LoadDescriptionImages(desc, this);
  engQuadSprite* image = nullptr;
  if (const TStateHidingObjDesc* state = GetCurrentState()) image = state->effect_image;
  if (!image) image = GetDisplayImage();
  const std::string particle = desc->accept_particle.empty() ? "find_object" : desc->accept_particle;
  found_effect.Release();
  found_effect = CScaleFadeEffect(image, 1.2f, 350.5f, 500.0f, particle.c_str(), this, nullptr,
                                  10.0f, 255.0f, 0.0f, 0.0f, true, 999999.0f, 3.0f, false);
}

void CSpriteWorldObject::PlayDisappearEffect() {
  effect_mode = 2;
  disappear_effect.Release();
  disappear_effect = CScaleEffect(description ? description->sprite_image : nullptr, 120.0f, 700.0f);
}

bool CSpriteWorldObject::HitTest(float x, float y) {
  CMutexGuard guard(*g_GraphicsLock);
  engQuadSprite* sprite = GetSpriteLocked();
  if (!sprite) return false;
  const engVector local(x - position.x + sprite->hotX, y - position.y + sprite->hotY);
  const auto alphaTest = [&](const engQuadSprite* image) {
    return SpriteAlphaHitTest(image, local, rotation, 0.1f, false, true, true);
  };
  if (const TStateHidingObjDesc* state = GetCurrentState()) {
    if (!primary_look && state->second_mask_image) return alphaTest(state->second_mask_image);
    if (!state->mask_bits.empty()) return TestBitMask(state, local);
  }
  return alphaTest(sprite);
}
