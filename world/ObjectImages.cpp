/*
 * Serves object images from two counted caches: sprites by image name, and the textures they use
 * by file. LoadDescriptionImages goes through a description's slots, LoadSlot fills an empty one,
 * and LoadCachedImage finds or makes the sprite. A use taken by LoadCachedImage is given back by
 * one ReleaseCachedImage with the same name. Picture files are read and decoded without
 * g_GraphicsLock, so the caches and slots are looked at again once the lock is held.
 */
#include "world/ObjectImages.h"

#include <cstring>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "engine/TexturePixels.h"
#include "media/MutexGuard.h"
#include "platform/modules/VfsModule.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/DataPath.h"
#include "xml/HidingObjectDesc.h"

std::map<std::string, TCachedImage> g_ImageCache;
std::map<std::string, TCachedTexture> g_TextureCache;

namespace {

void Log(const char* format, const std::string& name, const char* reason) {
  if (g_Engine) g_Engine->System_LogRefusal(format, name.c_str(), reason);
}

}  // namespace

namespace {

bool IsSafeDataName(const std::string& name) {
  std::string resolved;
  if (ResolveDataPath(name, resolved)) return true;
  Log("Object image \"%s\" refused: %s", name, "not a name below the data root");
  return false;
}

}  // namespace

std::vector<std::uint8_t> ReadDataBytes(const std::string& name, bool* found) {
  *found = false;
  std::vector<std::uint8_t> bytes;
  if (name.empty() || !IsSafeDataName(name)) return bytes;
  uint32_t size = 0;
  void* data = VfsReadFile(name.c_str(), &size);
  if (!data) return bytes;
  *found = true;
  // The bytes are copied, so the module's buffer can go back to it at once and the caller has
  // nothing to free.
  bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
  VfsFreeFile(data);
  return bytes;
}

std::string HitMaskBase(const std::string& texture_path) {
  const size_t dot = texture_path.rfind('.');
  if (dot == std::string::npos) return {};
  const size_t separator = texture_path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: in "a/b.c/img" the dot is at 3 and the
  // separator at 5, so the result is empty.
  if (separator != std::string::npos && separator > dot) return {};
  return texture_path.substr(0, dot);
}

bool LoadCachedImage(const std::string& name, engQuadSprite** out, bool clip_textures,
                     std::string* out_file) {
  engResourceSet* resources = g_WorldObjectRegistry.location_resources.get();
  if (!resources || !out || name.empty()) return false;
  auto* sprite = static_cast<RSprite*>(resources->Find(RES_SPRITE, name));
  // This is the texture cache key. Sprites cut from the same texture share it and so share one
  // texture entry.
  const std::string file = sprite ? sprite->texture : name;

  engTextureHandle texture;
  std::string path;
  gfxImageInfo info;
  {
    CMutexGuard guard(*g_GraphicsLock);
    auto cached = g_TextureCache.find(file);
    if (cached != g_TextureCache.end()) {
      // The use is taken under this first lock; otherwise a release on another thread could free
      // the texture before the sprite below is made.
      ++cached->second.uses;
      texture = cached->second.texture;
      path = cached->second.path;
      info.width = cached->second.width;
      info.height = cached->second.height;
    }
  }
  // Stays empty when the cache had the texture, which tells the locked part below that there is
  // nothing to add.
  engTextureHandle loaded;
  if (!texture) {
    // Read and decoded outside the lock.
    auto* declared = static_cast<RTexture*>(resources->Find(RES_TEXTURE, file));
    // A declared texture name is translated to its file; an undeclared one is taken as the file
    // path itself.
    path = declared ? declared->fileName : file;
    bool found = false;
    const std::vector<std::uint8_t> bytes = ReadDataBytes(path, &found);
    if (!found) {
      *out = nullptr;
      return false;
    }
    loaded = LoadTextureFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), &info);
    if (!loaded) Log("Object image \"%s\" refused: %s", path, "not a readable picture");
  }

  CMutexGuard guard(*g_GraphicsLock);
  if (loaded) {
    // Another thread may have cached the file meanwhile: then its texture
    // is taken and this one freed.
    auto cached = g_TextureCache.find(file);
    if (cached != g_TextureCache.end()) {
      ++cached->second.uses;
      texture = cached->second.texture;
      path = cached->second.path;
      g_Engine->Texture_Free(loaded);
    } else {
      // The count starts at 1 for the present call.
      g_TextureCache[file] = TCachedTexture{loaded, 1, path, info.width, info.height};
      texture = loaded;
    }
  }
  // The path is reported even when the picture did not decode; a file that was not found has
  // already returned above and leaves *out_file alone.
  if (out_file) *out_file = path;
  if (!texture) {
    *out = nullptr;
    return false;
  }
  // A cached sprite is returned as its first request made it, so a different clip_textures value
  // has no effect here.
  auto entry = g_ImageCache.find(name);
  if (entry != g_ImageCache.end()) {
    ++entry->second.uses;
    *out = entry->second.image.get();
    return true;
  }
  // A declared sprite takes the size of its rectangle, a plain file the size of the whole picture.
  // The inset and hot spot below are set for declared sprites alone.
  const float width = sprite ? sprite->rectWidth : static_cast<float>(info.width);
  const float height = sprite ? sprite->rectHeight : static_cast<float>(info.height);
  auto image = std::make_unique<engQuadSprite>(texture, 0.0f, 0.0f, width, height);
  if (sprite) {
    if (clip_textures) {
      image->insetOn = true;
      image->inset = 0.5f;
    }
    image->hotX = sprite->hotX;
    image->hotY = sprite->hotY;
    image->SetTextureRect(sprite->rectX, sprite->rectY, sprite->rectWidth, sprite->rectHeight);
    image->quad.blend = sprite->blend;
  }
  *out = image.get();
  // The move passes on ownership but leaves the sprite at its address, so the pointer already put
  // in *out stays valid while the cache entry lives.
  g_ImageCache[name] = TCachedImage{std::move(image), 1, file};
  return true;
}

void ReleaseCachedImage(const std::string& name, engQuadSprite** slot) {
  if (name.empty() || !slot) return;
  CMutexGuard guard(*g_GraphicsLock);
  auto entry = g_ImageCache.find(name);
  if (entry == g_ImageCache.end()) {
    *slot = nullptr;
    return;
  }
  // A load takes one use of the sprite and one of its texture, so both counts drop together. Two
  // sprites on one file, used 2 and 1 times, hold that texture's count at 3.
  --entry->second.uses;
  auto texture = g_TextureCache.find(entry->second.texture_file);
  if (texture != g_TextureCache.end() && --texture->second.uses <= 0) {
    // The sprite still shares the handle; the device texture goes here.
    g_Engine->Texture_Free(texture->second.texture);
    g_TextureCache.erase(texture);
  }
  // While other uses remain, *slot keeps its pointer; callers must not take a null slot as the
  // sign that their use was returned.
  if (entry->second.uses <= 0) {
    *slot = nullptr;
    // The pointers in the descriptions go first, because erasing the entry destroys the sprite
    // they point to.
    ForgetImageInDescriptions(entry->second.image.get());
    g_ImageCache.erase(entry);
  }
}

void ForgetImageInDescriptions(engQuadSprite* image) {
  if (!image) return;
  // ReleaseCachedImage calls this with the lock already held, which works because the lock is
  // recursive.
  CMutexGuard guard(*g_GraphicsLock);
  const auto forget = [image](engQuadSprite*& slot) {
    if (slot == image) slot = nullptr;
  };
  for (auto& [name, desc] : g_WorldObjectRegistry.descriptions_by_name) {
    if (!desc) continue;
    forget(desc->sprite_image);
    for (TStateHidingObjDesc& state : desc->states) {
      forget(state.sprite_image);
      forget(state.over_image);
      forget(state.mask_image);
      forget(state.effect_image);
    }
  }
}

namespace {

// One image slot of a description: loaded when its name is set and the slot
// is empty; the use goes to the requester's list.
void LoadSlot(const std::string& name, engQuadSprite*& slot, bool clip, std::string* file,
              std::vector<std::string>* uses) {
  if (name.empty()) return;
  {
    // The block ends the lock before LoadCachedImage, which would otherwise hold up the other
    // thread while it reads a file.
    CMutexGuard guard(*g_GraphicsLock);
    if (slot) return;
  }
  engQuadSprite* image = nullptr;
  const bool made = LoadCachedImage(name, &image, clip, file);
  // A failed load leaves the slot empty, so the next call for this description tries again.
  if (!image) return;
  CMutexGuard guard(*g_GraphicsLock);
  if (slot) {
    // Filled meanwhile: this use is not needed.
    ReleaseCachedImage(name, &image);
    return;
  }
  slot = image;
  // Recorded only when this call filled the slot; a requester that finds it filled holds no use
  // and has none to return.
  if (uses) uses->push_back(name);
  (void)made;
}

}  // namespace

void LoadDescriptionImages(THidingObjectDesc* desc, CWorldObject* requester) {
  if (!desc) return;
  {
    CMutexGuard guard(*g_GraphicsLock);
    // When TryBegin refuses, the slots stay as they are, so callers must accept null images after
    // this function. Once it succeeds, control has to reach End at the bottom.
    if (!desc->loading.TryBegin()) return;
  }
  std::vector<std::string> loaded;
  std::vector<std::string>* uses = requester ? &loaded : nullptr;
  const bool clip = desc->clip_textures;
  LoadSlot(desc->sprite, desc->sprite_image, clip, nullptr, uses);
  for (TStateHidingObjDesc& state : desc->states) {
    std::string path;
    LoadSlot(state.sprite, state.sprite_image, clip, &path, uses);
    LoadSlot(state.over_sprite, state.over_image, clip, nullptr, uses);
    bool needsMask = false;
    {
      CMutexGuard guard(*g_GraphicsLock);
      // The flags are read under the lock, but LoadHitMask runs after it is released.
      needsMask = !state.no_sprite_mask && state.mask_bits.empty() && !state.mask_tried;
    }
    if (needsMask) {
      CWorldObject::LoadHitMask(state, path);
      CMutexGuard guard(*g_GraphicsLock);
      // Marked as tried only when the sprite is there; after a failed sprite load the mask gets
      // another chance.
      state.mask_tried = state.sprite_image != nullptr;
    }
    LoadSlot(state.sprite_effect, state.effect_image, clip, nullptr, uses);
  }
  // Handed over before End, while the description still counts as loading.
  if (requester) requester->TakeImageUses(*desc, loaded);
  CMutexGuard guard(*g_GraphicsLock);
  desc->loading.End();
}
