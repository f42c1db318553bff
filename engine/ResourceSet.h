// The resource manager: declares named resources from a resource script and
// creates each one the first time it is asked for, or loads and declares
// plain files on request.
#pragma once

#include <array>
#include <forward_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/ResourceDescriptors.h"
#include "engine/TextureHandle.h"

class Engine_Impl;

class engResourceSet {
 public:
  // Without a script the manager starts empty.
  explicit engResourceSet(const char* scriptName = nullptr);
  ~engResourceSet();
  engResourceSet(const engResourceSet&) = delete;
  engResourceSet& operator=(const engResourceSet&) = delete;

  // Forgets every declaration (freeing its resource), then loads the script.
  void ChangeScript(const char* scriptName);
  // Creates the group's resources (0: all) in list order until one fails.
  [[nodiscard]] bool Precache(int group = 0);
  // Loads every declared texture not loaded yet, their files read and
  // decoded on worker threads at once; names a load would refuse are left
  // to it.
  void PrecacheTextures();
  // The same for the textures of the named sprites only.
  void PrecacheTextures(const std::vector<std::string>& spriteNames);
  // Frees the group's resources (0: all); the declarations stay.
  void Purge(int group = 0);

  // The one object of a declared name, created on first use; callers share
  // it and never delete it. Null for an undeclared name.
  [[nodiscard]] engQuadSprite* GetSprite(std::string_view name);
  [[nodiscard]] engFrameAnimation* GetAnimation(std::string_view name);
  [[nodiscard]] engBitmapFont* GetFont(std::string_view name);
  [[nodiscard]] engRenderTarget* GetTarget(std::string_view name);
  [[nodiscard]] engSpriteParticles* GetParticleSystem(std::string_view name);
  [[nodiscard]] engWarpMesh* GetDistortionMesh(std::string_view name);

  // Declared names give their resource; other names are loaded as files and,
  // when that works, declared under the name in the given group.
  [[nodiscard]] engTextureHandle GetTexture(std::string_view name, int group = 0);
  [[nodiscard]] void* GetResource(std::string_view name, int group = 0);
  [[nodiscard]] engEffect GetEffect(std::string_view name, int group = 0);
  [[nodiscard]] engMusic GetMusic(std::string_view name, int group = 0);
  [[nodiscard]] engStream GetStream(std::string_view name, int group = 0);
  // Always gives a table: a missing file declares an empty one.
  [[nodiscard]] engTextTable* GetStringTable(std::string_view name, int group = 0);

  // Deletes a sprite that GetSprite handed out; the next GetSprite of its
  // name makes a new one. Other pointers are ignored.
  void FreeSprite(engQuadSprite* sprite);
  // Frees declared textures that no sprite or other holder shares any more.
  void PurgeUnusedTextures();

  // Used by the script parser: the newest descriptor of a name in one list,
  // and adding a descriptor at the head of its list.
  ResDesc* Find(int list, std::string_view name) const;
  ResDesc& Add(int list, std::unique_ptr<ResDesc> descriptor);

 private:
  using DescList = std::forward_list<std::unique_ptr<ResDesc>>;

  void LoadScript(const char* scriptName);
  void PrecacheTextures(const std::vector<RTexture*>& textures);
  void FreeAll();
  template <class T>
  T* FindAs(int list, std::string_view name) const {
    return static_cast<T*>(Find(list, name));
  }
  // The declared resource of the kind, else the named file loaded and kept
  // under a new descriptor of its name; empty when neither can be had.
  template <class T, class Handle, class Load>
  Handle DeclaredOrLoaded(int list, std::string_view name, int group, Handle (T::*get)(),
                          Load load);

  // Lookups by name happen every frame (animations, sprites): each list has
  // an index of its newest descriptor per name.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using NameIndex = std::unordered_map<std::string, ResDesc*, NameHash, std::equal_to<>>;

  Engine_Impl* m_Engine = nullptr;
  std::array<DescList, RES_LIST_COUNT> m_Lists;
  std::array<NameIndex, RES_LIST_COUNT> m_Index;
};
