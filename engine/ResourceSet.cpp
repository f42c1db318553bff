/*
 * Keeps the descriptors of named resources in one owning list per kind, with an index from name to
 * descriptor beside each list. Script loading and the getters that load files on request both put
 * descriptors in through Add, and lookups by name go through Find, after which the descriptor
 * itself hands out its resource. The indexes hold plain pointers into the lists, so a list and its
 * index must be emptied together. Freeing a resource leaves its descriptor declared; only FreeAll
 * and the end of a script load remove descriptors.
 */
#include "engine/ResourceSet.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine_Impl.h"
#include "engine/ResourceScriptParser.h"
#include "engine/TextTable.h"

engResourceSet::engResourceSet(const char* scriptName)
    : m_Engine(GetEngineInterface(ENGINE_VERSION)) {
  LoadScript(scriptName);
}

engResourceSet::~engResourceSet() {
  // Resources go first, while the engine reference taken in the constructor is still held.
  FreeAll();
  m_Engine->Interface_Release();
}

void engResourceSet::ChangeScript(const char* scriptName) {
  FreeAll();
  LoadScript(scriptName);
}

void engResourceSet::LoadScript(const char* scriptName) {
  if (!scriptName) return;
  ParseResourceScript(*this, nullptr, scriptName);
  // The record of parsed scripts lasts one load.
  m_Lists[RES_SCRIPT].clear();
  // The index pointed at the descriptors just destroyed, so it has to go with them.
  m_Index[RES_SCRIPT].clear();
}

// In list order, so textures go before the sprites that share them.
void engResourceSet::FreeAll() {
  for (DescList& list : m_Lists) {
    for (std::unique_ptr<ResDesc>& desc : list) {
      desc->Free();
      // From here until the indexes are cleared below, their pointers to this descriptor dangle,
      // so nothing that Free runs may look up a name.
      desc.reset();
    }
    list.clear();
  }
  for (NameIndex& index : m_Index) index.clear();
}

// A failure stops the walk at once, and what was created before it stays loaded. Within a list the
// newest declaration comes first, because Add puts it at the head.
bool engResourceSet::Precache(int group) {
  for (DescList& list : m_Lists)
    for (std::unique_ptr<ResDesc>& desc : list)
      if ((group == 0 || desc->resgroup == group) && desc->Get(*this) == 0) return false;
  return true;
}

void engResourceSet::PrecacheTextures() {
  std::vector<RTexture*> textures;
  for (std::unique_ptr<ResDesc>& desc : m_Lists[RES_TEXTURE])
    textures.push_back(static_cast<RTexture*>(desc.get()));
  PrecacheTextures(textures);
}

void engResourceSet::PrecacheTextures(const std::vector<std::string>& spriteNames) {
  std::vector<RTexture*> textures;
  // Names with no declared sprite or texture are skipped. Two sprites on one texture give a single
  // request, since the texture is added only when not yet in the vector.
  for (const std::string& name : spriteNames)
    if (const RSprite* sprite = FindAs<RSprite>(RES_SPRITE, name))
      if (RTexture* texture = FindAs<RTexture>(RES_TEXTURE, sprite->texture))
        if (std::find(textures.begin(), textures.end(), texture) == textures.end())
          textures.push_back(texture);
  PrecacheTextures(textures);
}

// Both vectors grow in step, so descs[i] and requests[i] speak of the same texture; the last loop
// relies on the handles coming back in request order, one for each request.
void engResourceSet::PrecacheTextures(const std::vector<RTexture*>& textures) {
  std::vector<RTexture*> descs;
  std::vector<Engine_Impl::TextureRequest> requests;
  for (RTexture* texture : textures) {
    if (texture->texture || !ResourceNameKey(texture->fileName)) continue;
    descs.push_back(texture);
    requests.push_back({texture->fileName, texture->mipmap});
  }
  if (requests.empty()) return;
  std::vector<engTextureHandle> loaded = m_Engine->Texture_LoadAll(requests);
  for (size_t i = 0; i < descs.size(); ++i) descs[i]->texture = std::move(loaded[i]);
}

// Walks the lists rather than the indexes, so a descriptor hidden by a newer one of the same name
// is freed too.
void engResourceSet::Purge(int group) {
  for (DescList& list : m_Lists)
    for (std::unique_ptr<ResDesc>& desc : list)
      if (group == 0 || desc->resgroup == group) desc->Free();
}

ResDesc* engResourceSet::Find(int list, std::string_view name) const {
  // The hash and the comparison are transparent, so the lookup builds no temporary string.
  const NameIndex& index = m_Index[list];
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

ResDesc& engResourceSet::Add(int list, std::unique_ptr<ResDesc> descriptor) {
  m_Lists[list].push_front(std::move(descriptor));
  ResDesc& added = *m_Lists[list].front();
  // A repeated name moves the index entry to the newcomer, while the older descriptor stays in the
  // list. Adding "a" twice leaves two list entries and one index entry, for the second.
  m_Index[list].insert_or_assign(added.name, &added);
  return added;
}

engQuadSprite* engResourceSet::GetSprite(std::string_view name) {
  // FindAs casts without a check, so the list constant must match the descriptor type, here and in
  // the getters below.
  RSprite* desc = FindAs<RSprite>(RES_SPRITE, name);
  return desc ? desc->GetSprite(*this) : nullptr;
}

engFrameAnimation* engResourceSet::GetAnimation(std::string_view name) {
  RAnimation* desc = FindAs<RAnimation>(RES_ANIMATION, name);
  return desc ? desc->GetAnimation(*this) : nullptr;
}

engBitmapFont* engResourceSet::GetFont(std::string_view name) {
  RFont* desc = FindAs<RFont>(RES_FONT, name);
  return desc ? desc->GetFont() : nullptr;
}

engRenderTarget* engResourceSet::GetTarget(std::string_view name) {
  RTarget* desc = FindAs<RTarget>(RES_TARGET, name);
  return desc ? desc->GetTarget() : nullptr;
}

engSpriteParticles* engResourceSet::GetParticleSystem(std::string_view name) {
  RParticle* desc = FindAs<RParticle>(RES_PARTICLE, name);
  return desc ? desc->GetParticleSystem(*this) : nullptr;
}

engWarpMesh* engResourceSet::GetDistortionMesh(std::string_view name) {
  RDistort* desc = FindAs<RDistort>(RES_DISTORT, name);
  return desc ? desc->GetDistortionMesh(*this) : nullptr;
}

namespace {

// A descriptor made on request: the name is also its file name.
template <class T>
std::unique_ptr<T> MadeOnRequest(std::string_view name, int group) {
  auto desc = std::make_unique<T>();
  desc->name = name;
  desc->fileName = name;
  desc->resgroup = group;
  return desc;
}

}  // namespace

engTextureHandle engResourceSet::GetTexture(std::string_view name, int group) {
  // A declared name wins, and the group passed in is then ignored.
  if (RTexture* desc = FindAs<RTexture>(RES_TEXTURE, name)) return desc->GetTextureHandle();
  const std::string file(name);
  if (!ResourceNameAllowed(*m_Engine, file)) return engTextureHandle(nullptr);
  engTextureHandle texture = m_Engine->Texture_Load(file.c_str(), 0, false);
  // A failed load declares nothing, so the next call for the name tries the file again.
  if (!texture) return engTextureHandle(nullptr);
  auto desc = MadeOnRequest<RTexture>(name, group);
  desc->texture = texture;
  Add(RES_TEXTURE, std::move(desc));
  return texture;
}

// The member pointer given as `get` settles both the descriptor type and the handle type, and it
// serves only names already declared. For other names `load` runs first, and a descriptor is added
// only once it has given something.
template <class T, class Handle, class Load>
Handle engResourceSet::DeclaredOrLoaded(int list, std::string_view name, int group,
                                        Handle (T::*get)(), Load load) {
  if (T* desc = FindAs<T>(list, name)) return (desc->*get)();
  const std::string file(name);
  if (!ResourceNameAllowed(*m_Engine, file)) return Handle();
  const Handle loaded = load(file.c_str());
  if (!loaded) return Handle();
  auto desc = MadeOnRequest<T>(name, group);
  desc->handle = loaded;
  Add(list, std::move(desc));
  return loaded;
}

void* engResourceSet::GetResource(std::string_view name, int group) {
  return DeclaredOrLoaded(RES_RESOURCE, name, group, &RResource::GetData, [this](const char* file) {
    return m_Engine->Resource_Load(file, nullptr);
  });
}

engEffect engResourceSet::GetEffect(std::string_view name, int group) {
  return DeclaredOrLoaded(RES_EFFECT, name, group, &REffect::GetEffect,
                          [this](const char* file) { return m_Engine->Effect_Load(file, 0); });
}

engMusic engResourceSet::GetMusic(std::string_view name, int group) {
  return DeclaredOrLoaded(RES_MUSIC, name, group, &RMusic::GetMusic,
                          [this](const char* file) { return m_Engine->Music_Load(file, 0); });
}

engStream engResourceSet::GetStream(std::string_view name, int group) {
  return DeclaredOrLoaded(RES_STREAM, name, group, &RStream::GetStream,
                          [this](const char* file) { return m_Engine->Stream_Load(file, 0); });
}

engTextTable* engResourceSet::GetStringTable(std::string_view name, int group) {
  if (RStringTable* desc = FindAs<RStringTable>(RES_STRINGTABLE, name))
    return desc->GetStringTable();
  auto desc = MadeOnRequest<RStringTable>(name, group);
  desc->handle = std::make_unique<engTextTable>(desc->fileName.c_str());
  // Add has taken over the descriptor, so the table is read through the reference it returns. The
  // descriptor keeps ownership; the caller gets a plain pointer.
  return static_cast<RStringTable&>(Add(RES_STRINGTABLE, std::move(desc))).handle.get();
}

void engResourceSet::FreeSprite(engQuadSprite* sprite) {
  // A descriptor without a sprite holds null, so a null argument would otherwise match it.
  if (!sprite) return;
  for (std::unique_ptr<ResDesc>& desc : m_Lists[RES_SPRITE]) {
    auto& spriteDesc = static_cast<RSprite&>(*desc);
    // Only addresses are compared, so an unknown pointer is never followed.
    if (spriteDesc.handle.get() == sprite) {
      spriteDesc.Free();
      return;
    }
  }
}

void engResourceSet::PurgeUnusedTextures() {
  for (std::unique_ptr<ResDesc>& desc : m_Lists[RES_TEXTURE]) {
    // Taken by reference, since a copied handle would add a use and upset the count. With 2 uses
    // the texture is freed, with 3 it stays.
    auto& texture = static_cast<RTexture&>(*desc);
    const int count = texture.texture.UseCount();
    // The cache and the descriptor hold two uses; any further one is a holder.
    if (count > 0 && count <= 2) texture.Free();
  }
}
