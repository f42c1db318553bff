// The images and hit masks of a world object's states.
#include <algorithm>
#include <cstring>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "media/MutexGuard.h"
#include "platform/modules/VfsModule.h"
#include "world/ObjectImages.h"
#include "world/WorldObject.h"
#include "xml/DataPath.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Reads four bytes, lowest first: 01 02 00 00 gives 1 + 2 * 256 = 513, and FF FF FF FF gives -1.
// The caller must ensure that at + 4 does not exceed the size.
int32_t ReadInt32(const std::vector<std::uint8_t>& bytes, size_t at) {
  const uint32_t value = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                         uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
  int32_t result = 0;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

}  // namespace

// Tries the mask file, then a mask picture, then the sprite. A file that exists but is refused
// ends the search, leaving the state's mask as it was.
void CWorldObject::LoadHitMask(TStateHidingObjDesc& state, const std::string& texture_file) {
  const std::string base = HitMaskBase(texture_file);
  bool found = false;
  const std::vector<std::uint8_t> bytes = ReadDataBytes(base + ".bin", &found);
  if (found) {
    static constexpr char kMagic[6] = {'b', 'm', 'a', 's', 'k', '\0'};
    // The header takes 14 bytes: the 6-byte mark, the width at 6 and the height at 10. The size is
    // tested first because the comparison and both reads depend on it.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), kMagic, 6) != 0) {
      if (g_Engine)
        g_Engine->System_LogRefusal("Hit mask \"%s.bin\" refused: %s", base.c_str(),
                                    "not a mask file");
      return;
    }
    const int32_t width = ReadInt32(bytes, 6), height = ReadInt32(bytes, 10);
    if (width <= 0 || height <= 0) {
      if (g_Engine)
        g_Engine->System_LogRefusal("Hit mask \"%s.bin\" refused: %s", base.c_str(),
                                    "no width or height");
      return;
    }
    // A bit array shorter than width x height is kept: bits past it read clear.
    std::vector<std::uint8_t> bits(bytes.begin() + 14, bytes.end());
    // Reading and copying are done by now, so the lock is held just while the mask fields change
    // together.
    CMutexGuard guard(*g_GraphicsLock);
    state.mask_width = static_cast<float>(width);
    state.mask_height = static_cast<float>(height);
    state.mask_origin = engVector(0.0f, 0.0f);
    state.mask_bits = std::move(bits);
    return;
  }
  std::string maskName;
  bool haveImage = false;
  {
    CMutexGuard guard(*g_GraphicsLock);
    // Name and presence are copied under the lock, which is let go before any image is loaded.
    haveImage = state.mask_image != nullptr;
    maskName = state.mask_sprite;
  }
  if (!haveImage) {
    engQuadSprite* image = nullptr;
    if (!maskName.empty()) {
      (void)LoadCachedImage(maskName, &image, false, nullptr);
    } else {
      // For a base of "door" this tries "door-mask.dds", then "door-mask.png". If both fail, the
      // name ends up empty and so does the state's mask_sprite.
      for (const char* extension : {"dds", "png"}) {
        maskName = base + "-mask." + extension;
        if (LoadCachedImage(maskName, &image, false, nullptr) && image) break;
        // A failed load may still have filled the slot; that use is given back before the next
        // try.
        if (image) ReleaseCachedImage(maskName, &image);
        image = nullptr;
        maskName.clear();
      }
    }
    CMutexGuard guard(*g_GraphicsLock);
    state.mask_sprite = maskName;
    state.mask_image = image;
  }
  engQuadSprite* maskImage = nullptr;
  engQuadSprite* spriteImage = nullptr;
  {
    CMutexGuard guard(*g_GraphicsLock);
    maskImage = state.mask_image;
    spriteImage = state.sprite_image;
  }
  if (maskImage) {
    state.BuildHitMaskFromAlpha(maskImage);
    CMutexGuard guard(*g_GraphicsLock);
    // The bits now hold the shape, so the picture's cache use is returned, whether it was loaded
    // here or earlier. GetMaskImage then gives null and GetSpriteLocked moves on to the sprite.
    ReleaseCachedImage(state.mask_sprite, &state.mask_image);
    state.mask_image = nullptr;
  } else if (spriteImage) {
    state.BuildHitMaskFromAlpha(spriteImage);
  }
}

void CWorldObject::TakeImageUses(THidingObjectDesc& desc, const std::vector<std::string>& loaded) {
  // On later calls the description's images are already counted, so just the newly loaded uses are
  // added.
  if (m_ImageUsesTaken) {
    m_ImageUses.insert(m_ImageUses.end(), loaded.begin(), loaded.end());
    return;
  }
  m_ImageUsesTaken = true;
  std::vector<std::string> held;
  {
    CMutexGuard guard(*g_GraphicsLock);
    const auto note = [&held](const std::string& name, engQuadSprite* slot) {
      // A name counts once for each filled slot, so a picture used by two states is noted twice.
      if (slot && !name.empty()) held.push_back(name);
    };
    note(desc.sprite, desc.sprite_image);
    for (const TStateHidingObjDesc& state : desc.states) {
      note(state.sprite, state.sprite_image);
      note(state.over_sprite, state.over_image);
      note(state.sprite_effect, state.effect_image);
    }
  }
  m_ImageUses = loaded;
  std::vector<std::string> own = loaded;
  for (const std::string& name : held) {
    // Each loaded use covers one held slot. With held a, a, b and loaded a, the first a is
    // matched, then a and b are loaded once more, and m_ImageUses ends as a, a, b.
    auto it = std::find(own.begin(), own.end(), name);
    if (it != own.end()) {
      own.erase(it);
      continue;
    }
    engQuadSprite* image = nullptr;
    // A filled slot counts as a use even when the load reports failure, so ReleaseStates gives it
    // back too.
    if (LoadCachedImage(name, &image, desc.clip_textures, nullptr) || image)
      m_ImageUses.push_back(name);
  }
}

engQuadSprite* CWorldObject::GetSprite() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || desc->loading.IsSet()) return nullptr;
  CMutexGuard guard(*g_GraphicsLock);
  // A description mask picture with a texture takes precedence over every state's sprite.
  if (desc->mask_image && desc->mask_image->quad.tex) return desc->mask_image;
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->sprite_image : nullptr;
}

engQuadSprite* CWorldObject::GetSpriteLocked() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc) return nullptr;
  CMutexGuard guard(*g_GraphicsLock);
  // Unlike in GetSprite, the loading flag is tested under the lock, and a state's mask picture
  // with a texture comes before its sprite.
  if (desc->loading.IsSet()) return nullptr;
  if (desc->mask_image && desc->mask_image->quad.tex) return desc->mask_image;
  const TStateHidingObjDesc* state = GetCurrentState();
  if (!state) return nullptr;
  if (state->mask_image && state->mask_image->quad.tex) return state->mask_image;
  return state->sprite_image;
}

engQuadSprite* CWorldObject::GetDisplayImage() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || desc->loading.IsSet()) return nullptr;
  CMutexGuard guard(*g_GraphicsLock);
  const TStateHidingObjDesc* state = GetCurrentState();
  // The description's own sprite stands in when there is no current state or it has no picture.
  if (!state || !state->sprite_image) return desc->sprite_image;
  if (!primary_look && state->second_image) return state->second_image;
  return state->sprite_image;
}

engQuadSprite* CWorldObject::GetOverImage() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || desc->loading.IsSet()) return nullptr;
  CMutexGuard guard(*g_GraphicsLock);
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->over_image : nullptr;
}

engQuadSprite* CWorldObject::GetCurrentImage() {
  CMutexGuard guard(*g_GraphicsLock);
  const TStateHidingObjDesc* state = GetCurrentState();
  if (!state) return nullptr;
  // The drag picture wins; the sprite serves states without one.
  return state->drag_image ? state->drag_image : state->sprite_image;
}

engQuadSprite* CWorldObject::GetMaskImage() {
  CMutexGuard guard(*g_GraphicsLock);
  const TStateHidingObjDesc* state = GetCurrentState();
  return state ? state->mask_image : nullptr;
}
