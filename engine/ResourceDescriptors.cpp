/*
 * Turns declared parameters into live engine objects on first request and lets them go again. A
 * getter returns its cached handle if there is one, otherwise it creates the object and stores it,
 * so a handle left empty by a failed load is tried again at the next request. Kinds with raw
 * engine handles give them back through the engine in Free, which their destructors also call; the
 * others own their object through a unique_ptr. Sprites, animations, particles and distortion
 * meshes get the texture or sprite they name from the manager.
 */
#include "engine/ResourceDescriptors.h"

#include <string>

#include "engine/BitmapFont.h"
#include "engine/Engine_Impl.h"
#include "engine/FrameAnimation.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/SpriteParticles.h"
#include "engine/TextTable.h"
#include "engine/WarpMesh.h"
#include "platform/files/PathResolver.h"
#include "platform/text/AsciiCase.h"

namespace {

// Whoever turns the value back into a pointer must use the exact type that went in:
// reinterpret_cast makes no adjustment between base and derived classes.
template <class T>
ResHandle AsHandle(T* object) {
  return reinterpret_cast<ResHandle>(object);
}

}  // namespace

// The key is the lower-cased parts joined by '/', so the parts Data and Main.TXT give
// data/main.txt. A name without parts gives an empty key, which still counts as a result, unlike
// nullopt.
std::optional<std::string> ResourceNameKey(std::string_view name) {
  if (PathResolver::IsAbsoluteName(name)) return std::nullopt;
  std::string key;
  for (std::string_view part : PathResolver::SplitName(name)) {
    // One ".." refuses the whole name, even where the path would end below the root, as in a/../b.
    if (part == "..") return std::nullopt;
    if (!key.empty()) key += '/';
    for (char c : part) key += AsciiLower(c);
  }
  return key;
}

bool ResourceNameAllowed(Engine_Impl& engine, std::string_view name) {
  if (ResourceNameKey(name)) return true;
  // The %s below needs a terminated string, which a string_view does not promise.
  const std::string text(name);
  engine.PostError("Can't load resource: %s", text.c_str());
  return false;
}

// ---- ResDesc

ResDesc::ResDesc() : m_Engine(GetEngineInterface(ENGINE_VERSION)) {}

// Runs after the derived destructor, whose Free still needs the engine, and gives back the
// reference taken in the constructor.
ResDesc::~ResDesc() { m_Engine->Interface_Release(); }

// Reached by the kinds that do not override it, RScript and RTexture. A texture is obtained
// through GetTextureHandle instead.
ResHandle ResDesc::Get(engResourceSet&) { return 0; }

void ResDesc::InheritFrom(const ResDesc& base) { resgroup = base.resgroup; }

// ---- RResource

RResource::~RResource() { Free(); }

ResHandle RResource::Get(engResourceSet&) { return AsHandle(GetData()); }

void* RResource::GetData() {
  // The cached handle is tested first, so a loaded resource skips the name check. A refused name
  // is logged again on every request, because nothing gets cached.
  if (!handle && ResourceNameAllowed(*m_Engine, fileName))
    handle = m_Engine->Resource_Load(fileName.c_str(), nullptr);
  return handle;
}

void RResource::Free() {
  if (handle) m_Engine->Resource_Free(handle);
  // Clearing the handle makes a second Free harmless, such as the destructor's after an explicit
  // one, and lets the next GetData load again.
  handle = nullptr;
}

void RResource::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  // Casting to the fields base makes the assignment copy the declaration alone; handle lies
  // outside it. The downcast of base is unchecked, so it must really be an RResource. The other
  // kinds follow the same pattern.
  static_cast<RFileFields&>(*this) = static_cast<const RResource&>(base);
}

// ---- RTexture

RTexture::~RTexture() { Free(); }

engTextureHandle RTexture::GetTextureHandle() {
  if (!texture && ResourceNameAllowed(*m_Engine, fileName))
    texture = m_Engine->Texture_Load(fileName.c_str(), 0, mipmap);
  return texture;
}

void RTexture::Free() {
  if (texture) m_Engine->Texture_Free(texture);
  // A default handle is the empty state that GetTextureHandle tests for.
  texture = engTextureHandle();
}

void RTexture::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RTextureFields&>(*this) = static_cast<const RTexture&>(base);
}

// ---- REffect

REffect::~REffect() { Free(); }

ResHandle REffect::Get(engResourceSet&) { return GetEffect(); }

engEffect REffect::GetEffect() {
  if (!handle && ResourceNameAllowed(*m_Engine, fileName))
    handle = m_Engine->Effect_Load(fileName.c_str(), 0);
  return handle;
}

void REffect::Free() {
  if (handle) m_Engine->Effect_Free(handle);
  handle = 0;
}

void REffect::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RFileFields&>(*this) = static_cast<const REffect&>(base);
}

// ---- RMusic

RMusic::~RMusic() { Free(); }

ResHandle RMusic::Get(engResourceSet&) { return GetMusic(); }

engMusic RMusic::GetMusic() {
  if (!handle && ResourceNameAllowed(*m_Engine, fileName)) {
    handle = m_Engine->Music_Load(fileName.c_str(), 0);
    // Applied once, right after loading; a later change of amplify reaches the music only after
    // Free and a new load.
    if (handle) m_Engine->Music_SetAmplify(handle, amplify);
  }
  return handle;
}

void RMusic::Free() {
  if (handle) m_Engine->Music_Free(handle);
  handle = 0;
}

void RMusic::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RMusicFields&>(*this) = static_cast<const RMusic&>(base);
}

// ---- RStream

RStream::~RStream() { Free(); }

ResHandle RStream::Get(engResourceSet&) { return GetStream(); }

engStream RStream::GetStream() {
  if (!handle && ResourceNameAllowed(*m_Engine, fileName))
    handle = m_Engine->Stream_Load(fileName.c_str(), 0);
  return handle;
}

void RStream::Free() {
  if (handle) m_Engine->Stream_Free(handle);
  handle = 0;
}

void RStream::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RFileFields&>(*this) = static_cast<const RStream&>(base);
}

// ---- RTarget

RTarget::~RTarget() { Free(); }

ResHandle RTarget::Get(engResourceSet&) { return AsHandle(GetTarget()); }

engRenderTarget* RTarget::GetTarget() {
  // There is no file and so no name to check. With the default fields this asks for a 256 by 256
  // target without a depth buffer.
  if (!handle) handle = m_Engine->Target_Create(width, height, zbuffer, false);
  return handle;
}

void RTarget::Free() {
  if (handle) m_Engine->Target_Free(handle);
  handle = nullptr;
}

void RTarget::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RTargetFields&>(*this) = static_cast<const RTarget&>(base);
}

// ---- RSprite

RSprite::RSprite() = default;
// Defined here, where engQuadSprite is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it. The same holds for the other kinds that own their
// object.
RSprite::~RSprite() = default;

ResHandle RSprite::Get(engResourceSet& manager) { return AsHandle(GetSprite(manager)); }

engQuadSprite* RSprite::GetSprite(engResourceSet& manager) {
  if (!handle) {
    // The texture is requested under this declaration's resgroup, so the sprite's group goes along
    // with the texture's name.
    handle = std::make_unique<engQuadSprite>(manager.GetTexture(texture, resgroup), rectX, rectY,
                                             rectWidth, rectHeight);
    ApplySettings(*handle);
  }
  return handle.get();
}

void RSprite::ApplySettings(engQuadSprite& sprite) const {
  sprite.SetColor(colour);
  sprite.SetZ(z);
  sprite.quad.blend = blend;
  sprite.hotX = hotX;
  sprite.hotY = hotY;
  sprite.SetFlip(flipX, flipY, false);
}

void RSprite::Free() { handle.reset(); }

void RSprite::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RSpriteFields&>(*this) = static_cast<const RSprite&>(base);
}

// ---- RAnimation

RAnimation::RAnimation() = default;
RAnimation::~RAnimation() = default;

ResHandle RAnimation::Get(engResourceSet& manager) { return AsHandle(GetAnimation(manager)); }

engFrameAnimation* RAnimation::GetAnimation(engResourceSet& manager) {
  if (!animation) {
    // Without frames or a positive rate the animation could never step.
    if (frames < 1 || !(fps > 0.0f)) {
      m_Engine->PostError("Animation %s has incorrect frames or fps.", name.c_str());
      // The member stays empty, so a later request checks the fields and logs again.
      return nullptr;
    }
    animation = std::make_unique<engFrameAnimation>(manager.GetTexture(texture, resgroup), frames,
                                                    fps, rectX, rectY, rectWidth, rectHeight);
    // engFrameAnimation converts to engQuadSprite, so the settings held in RSpriteFields apply
    // here just as they do to a plain sprite.
    ApplySettings(*animation);
    animation->SetPauseRange(pauseMin, pauseMax);
    animation->SetMode(mode, true);
  }
  return animation.get();
}

void RAnimation::Free() { animation.reset(); }

void RAnimation::InheritFrom(const ResDesc& base) {
  // An RAnimation is also an RSprite, so the sprite part can copy its fields from the same base
  // before the animation's own fields follow.
  RSprite::InheritFrom(base);
  static_cast<RAnimationFields&>(*this) = static_cast<const RAnimation&>(base);
}

// ---- RFont

RFont::RFont() = default;
RFont::~RFont() = default;

ResHandle RFont::Get(engResourceSet&) { return AsHandle(GetFont()); }

engBitmapFont* RFont::GetFont() {
  if (!handle && ResourceNameAllowed(*m_Engine, fileName)) {
    // The fields are read at creation only; editing them later does not reach a font that already
    // exists.
    handle = std::make_unique<engBitmapFont>(fileName.c_str(), mipmap);
    handle->SetColor(colour);
    handle->SetZ(z);
    handle->SetBlendMode(blend);
    handle->scale = scale;
    handle->proportion = proportion;
    handle->rotation = rotation;
    handle->tracking = tracking;
    handle->spacing = spacing;
  }
  return handle.get();
}

void RFont::Free() { handle.reset(); }

void RFont::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RFontFields&>(*this) = static_cast<const RFont&>(base);
}

// ---- RParticle

RParticle::RParticle() = default;
RParticle::~RParticle() = default;

ResHandle RParticle::Get(engResourceSet& manager) { return AsHandle(GetParticleSystem(manager)); }

engSpriteParticles* RParticle::GetParticleSystem(engResourceSet& manager) {
  if (!handle && ResourceNameAllowed(*m_Engine, fileName)) {
    // The object must exist before IsLoaded can be asked, so it is stored first and dropped again
    // on failure; the caller then gets null, not an unloaded system.
    handle = std::make_unique<engSpriteParticles>(fileName.c_str(), manager.GetSprite(sprite));
    // A refused particle file has logged why; the next request tries again.
    if (!handle->IsLoaded()) handle.reset();
  }
  return handle.get();
}

void RParticle::Free() { handle.reset(); }

void RParticle::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RParticleFields&>(*this) = static_cast<const RParticle&>(base);
}

// ---- RDistort

RDistort::RDistort() = default;
RDistort::~RDistort() = default;

ResHandle RDistort::Get(engResourceSet& manager) { return AsHandle(GetDistortionMesh(manager)); }

engWarpMesh* RDistort::GetDistortionMesh(engResourceSet& manager) {
  if (!handle) {
    // A grid needs two nodes each way to hold one cell.
    if (columns < 2 || rows < 2) {
      m_Engine->PostError("Distortion %s has incorrect mesh size.", name.c_str());
      return nullptr;
    }
    // The numbers count nodes, not cells: 3 columns and 4 rows of nodes enclose 2 by 3 cells.
    handle = std::make_unique<engWarpMesh>(columns, rows);
    handle->SetTexture(manager.GetTexture(texture, resgroup));
    handle->SetTextureRect(rectX, rectY, rectWidth, rectHeight);
    handle->SetBlendMode(blend);
    handle->Clear(colour, z);
  }
  return handle.get();
}

void RDistort::Free() { handle.reset(); }

void RDistort::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RDistortFields&>(*this) = static_cast<const RDistort&>(base);
}

// ---- RStringTable

RStringTable::RStringTable() = default;
RStringTable::~RStringTable() = default;

ResHandle RStringTable::Get(engResourceSet&) { return AsHandle(GetStringTable()); }

engTextTable* RStringTable::GetStringTable() {
  if (!handle) handle = std::make_unique<engTextTable>(fileName.c_str());
  return handle.get();
}

void RStringTable::Free() { handle.reset(); }

void RStringTable::InheritFrom(const ResDesc& base) {
  ResDesc::InheritFrom(base);
  static_cast<RFileFields&>(*this) = static_cast<const RStringTable&>(base);
}

// ----

std::unique_ptr<ResDesc> CreateDescriptor(int list) {
  // The class made for a list must be the one that InheritFrom and the script reader cast to for
  // that list, because those casts are unchecked. A new kind needs its case here as well as in the
  // reader.
  switch (list) {
    case RES_SCRIPT:
      return std::make_unique<RScript>();
    case RES_RESOURCE:
      return std::make_unique<RResource>();
    case RES_TEXTURE:
      return std::make_unique<RTexture>();
    case RES_EFFECT:
      return std::make_unique<REffect>();
    case RES_MUSIC:
      return std::make_unique<RMusic>();
    case RES_STREAM:
      return std::make_unique<RStream>();
    case RES_TARGET:
      return std::make_unique<RTarget>();
    case RES_SPRITE:
      return std::make_unique<RSprite>();
    case RES_ANIMATION:
      return std::make_unique<RAnimation>();
    case RES_FONT:
      return std::make_unique<RFont>();
    case RES_PARTICLE:
      return std::make_unique<RParticle>();
    case RES_DISTORT:
      return std::make_unique<RDistort>();
    case RES_STRINGTABLE:
      return std::make_unique<RStringTable>();
    default:
      // RES_LIST_COUNT and numbers outside the lists end here.
      return nullptr;
  }
}
