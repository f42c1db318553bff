// Descriptors of the resource manager: one named declaration of a resource
// script each, holding its parameters and creating the resource on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/EngineTypes.h"
#include "engine/TextureHandle.h"

class Engine_Impl;
class engResourceSet;
class engQuadSprite;
class engFrameAnimation;
class engBitmapFont;
class engSpriteParticles;
class engWarpMesh;
class engTextTable;
struct engRenderTarget;

// The manager's lists, one per kind; a kind word's token code minus 11.
enum EResourceList : int {
  RES_SCRIPT = 0,
  RES_RESOURCE = 1,
  RES_TEXTURE = 2,
  RES_EFFECT = 3,
  RES_MUSIC = 4,
  RES_STREAM = 5,
  RES_TARGET = 6,
  RES_SPRITE = 7,
  RES_ANIMATION = 8,
  RES_FONT = 9,
  RES_PARTICLE = 10,
  RES_DISTORT = 11,
  RES_STRINGTABLE = 12,
  RES_LIST_COUNT = 13,
};

// The created resource as one value: an object pointer or an engine handle,
// 0 while nothing is created.
using ResHandle = std::uintptr_t;

class ResDesc {
 public:
  ResDesc();
  virtual ~ResDesc();
  ResDesc(const ResDesc&) = delete;
  ResDesc& operator=(const ResDesc&) = delete;

  // The resource, created on the first call; 0 when it cannot be made.
  virtual ResHandle Get(engResourceSet& manager);
  // Releases the resource; the next Get creates it again.
  virtual void Free() = 0;
  // Takes the group and the kind's own fields of a declared base of the same
  // kind; the created resource is never shared.
  virtual void InheritFrom(const ResDesc& base);

  std::string name;
  int resgroup = 0;

 protected:
  Engine_Impl* m_Engine = nullptr;
};

// The declaration fields of each kind, kept apart from the created resource
// so that a declaration can copy them from its base.
struct RFileFields {
  std::string fileName;
};
struct RTextureFields {
  std::string fileName;
  bool mipmap = false;
};
struct RMusicFields {
  std::string fileName;
  int amplify = 50;
};
struct RTargetFields {
  int width = 256;
  int height = 256;
  bool zbuffer = false;
};
struct RSpriteFields {
  std::string texture;
  float rectX = 0.0f, rectY = 0.0f, rectWidth = 0.0f, rectHeight = 0.0f;
  float hotX = 0.0f, hotY = 0.0f;
  int blend = BLEND_DEFAULT;
  uint32_t colour = 0xFFFFFFFF;
  float z = 0.5f;
  bool flipX = false, flipY = false;
};
struct RAnimationFields {
  int frames = 1;
  float fps = 12.0f;
  int mode = 4;  // forward, no ping-pong, looping
  float pauseMin = 0.0f, pauseMax = 0.0f;
};
struct RFontFields {
  std::string fileName;
  bool mipmap = false;
  int blend = BLEND_DEFAULT;
  uint32_t colour = 0xFFFFFFFF;
  float z = 0.5f;
  float scale = 1.0f;
  float proportion = 1.0f;
  float tracking = 0.0f;
  float spacing = 1.0f;
  float rotation = 0.0f;
};
struct RParticleFields {
  std::string fileName;
  std::string sprite;
};
struct RDistortFields {
  std::string texture;
  float rectX = 0.0f, rectY = 0.0f, rectWidth = 0.0f, rectHeight = 0.0f;
  int columns = 2, rows = 2;
  int blend = BLEND_DEFAULT;
  uint32_t colour = 0xFFFFFFFF;
  float z = 0.5f;
};

// Records that a script was parsed during the current load.
class RScript : public ResDesc {
 public:
  void Free() override {}
};

class RResource : public ResDesc, public RFileFields {
 public:
  ~RResource() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  void* GetData();

  void* handle = nullptr;  // the engine's buffer, given back with Resource_Free
};

class RTexture : public ResDesc, public RTextureFields {
 public:
  ~RTexture() override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  // Loads the texture when the handle holds none; the handle itself.
  virtual engTextureHandle GetTextureHandle();

  engTextureHandle texture;
};

class REffect : public ResDesc, public RFileFields {
 public:
  ~REffect() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engEffect GetEffect();

  engEffect handle = 0;
};

class RMusic : public ResDesc, public RMusicFields {
 public:
  ~RMusic() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engMusic GetMusic();

  engMusic handle = 0;
};

class RStream : public ResDesc, public RFileFields {
 public:
  ~RStream() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engStream GetStream();

  engStream handle = 0;
};

class RTarget : public ResDesc, public RTargetFields {
 public:
  ~RTarget() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engRenderTarget* GetTarget();

  engRenderTarget* handle = nullptr;  // owned by the engine, given back with Target_Free
};

class RSprite : public ResDesc, public RSpriteFields {
 public:
  RSprite();
  ~RSprite() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engQuadSprite* GetSprite(engResourceSet& manager);

  std::unique_ptr<engQuadSprite> handle;

 protected:
  // Colour, depth, blend, hot spot and flips on a new sprite or animation.
  void ApplySettings(engQuadSprite& sprite) const;
};

class RAnimation : public RSprite, public RAnimationFields {
 public:
  RAnimation();
  ~RAnimation() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engFrameAnimation* GetAnimation(engResourceSet& manager);

  std::unique_ptr<engFrameAnimation> animation;
};

class RFont : public ResDesc, public RFontFields {
 public:
  RFont();
  ~RFont() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engBitmapFont* GetFont();

  std::unique_ptr<engBitmapFont> handle;
};

class RParticle : public ResDesc, public RParticleFields {
 public:
  RParticle();
  ~RParticle() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engSpriteParticles* GetParticleSystem(engResourceSet& manager);

  std::unique_ptr<engSpriteParticles> handle;
};

class RDistort : public ResDesc, public RDistortFields {
 public:
  RDistort();
  ~RDistort() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engWarpMesh* GetDistortionMesh(engResourceSet& manager);

  std::unique_ptr<engWarpMesh> handle;
};

class RStringTable : public ResDesc, public RFileFields {
 public:
  RStringTable();
  ~RStringTable() override;
  ResHandle Get(engResourceSet& manager) override;
  void Free() override;
  void InheritFrom(const ResDesc& base) override;
  engTextTable* GetStringTable();

  std::unique_ptr<engTextTable> handle;
};

// A new descriptor of the list's kind with its start values.
std::unique_ptr<ResDesc> CreateDescriptor(int list);

// Key under which data names are compared: either separator, any ASCII letter
// case, empty and "." components dropped, as the file resolver maps them.
// Nothing when the resolver refuses the name (absolute, drive or "..").
std::optional<std::string> ResourceNameKey(std::string_view name);
// The name stays below the data root; a refused one is logged as unloadable.
[[nodiscard]] bool ResourceNameAllowed(Engine_Impl& engine, std::string_view name);
