// The images of world objects: one cache of textures by file and of sprites
// by image name, both counted, which the main thread and the preloader
// thread fill; the loading of a description's images and hit masks.
// Everything here is read and written under g_GraphicsLock (recursive).
#pragma once

#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QuadSprite.h"
#include "engine/TextureHandle.h"

struct THidingObjectDesc;
class CWorldObject;

struct TCachedTexture {
  engTextureHandle texture;
  int uses = 0;
  std::string path;  // the file as read
  int width = 0, height = 0;  // the image in the file
};

struct TCachedImage {
  std::unique_ptr<engQuadSprite> image;
  int uses = 0;
  std::string texture_file;  // its entry in g_TextureCache
};

extern std::map<std::string, TCachedImage> g_ImageCache;
extern std::map<std::string, TCachedTexture> g_TextureCache;

// Takes one use of the named image (and of its texture), made from a sprite
// of the location's "Objects.res" or from the file of that name. *out gets
// the image, null when none was made; true when it has a texture.
[[nodiscard]] bool LoadCachedImage(const std::string& name, engQuadSprite** out,
                                   bool clip_textures, std::string* out_file);
// Gives back one use of the image and of its texture; the last use frees
// them, clears every description pointer to the image and *slot.
void ReleaseCachedImage(const std::string& name, engQuadSprite** slot);
// Clears every pointer to the image in the location's descriptions.
void ForgetImageInDescriptions(engQuadSprite* image);
// Loads the missing images and hit masks of a description and its states.
// The uses taken for a requesting object are its own, returned by its
// ReleaseStates; without a requester (the preloader) they stay the caller's.
void LoadDescriptionImages(THidingObjectDesc* desc, CWorldObject* requester);
// The mask files of a texture path: the path up to a dot after its last
// separator ("a/b.c/img.png" -> "a/b.c/img"); empty without such a dot.
std::string HitMaskBase(const std::string& texture_path);
// The bytes of a data file through the file system module; a name that is
// not below the data root (absolute, "..") is refused and logged. *found
// tells whether the file was there.
std::vector<std::uint8_t> ReadDataBytes(const std::string& name, bool* found);
