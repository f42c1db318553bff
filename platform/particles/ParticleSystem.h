// The particle layer's system: loads effect files into emitters addressed by
// int ids, packs their images into atlases made by the device, and runs,
// moves, duplicates, deletes and draws the emitters. Ids are never reused
// in a run; a stale or deleted id finds nothing and -1 is no emitter.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/particles/AtlasPacker.h"
#include "platform/particles/Device.h"
#include "platform/particles/Emitter.h"
#include "platform/particles/Random.h"

inline constexpr int FX_NO_EMITTER = -1;
inline constexpr int FX_LOAD_FAILED = -2;

struct fxSettings {
  bool interpolation = true;  // births spread over each update step
  int loopMode = 1;           // loaded emitters: 0 play once, 1 loop, 2 as the file says
  int atlasWidth = 1024, atlasHeight = 1024;
  int atlasFrameStep = 1;       // free texels kept after each packed image
  float imageScale = 1.0f;      // images are packed at this scale,
  float imageScaleStep = 0.1f;  // made this much smaller while too big for an empty atlas
};

class fxSystem {
 public:
  fxSystem() = default;
  ~fxSystem();
  fxSystem(const fxSystem&) = delete;
  fxSystem& operator=(const fxSystem&) = delete;

  // The device is not owned; it makes every atlas.
  void Init(fxDevice* device, const fxSettings& settings);
  const fxSettings& Settings() const { return m_Settings; }
  // Seeds the system's stream, from which every new emitter seeds its own.
  void Seed(uint32_t seed) { m_Random.Seed(seed); }

  // Creates an emitter for every emitter of the file image in memory and
  // answers a file handle (1 or more), or -2 with LastError naming the
  // offset and the field. The bytes may go once this returns.
  [[nodiscard]] int LoadFile(const void* data, size_t size);
  const std::string& LastError() const { return m_Error; }
  // Packs every image that has no place yet. False when one could not be
  // placed or its load failed; its rectangle went back through the atlas's
  // clear callback and the next refresh tries again.
  [[nodiscard]] bool RefreshAtlases();
  // Forgets the file handles; emitters and their effects stay.
  void CloseFiles() { m_Files.clear(); }
  // Deletes every emitter, file, packed image and atlas, each atlas's
  // texture given back first, so the device can go. Ids go on counting:
  // none is handed out twice.
  void Clear();
  // The emitter the last successful LoadFile created last, or -1.
  int LastLoadedEmitter() const { return m_LastLoaded; }
  // After the device reports a loss: creates it again and reloads every image.
  void RestoreDevice();

  fxEmitter* Emitter(int id);
  bool Exists(int id) { return Emitter(id) != nullptr; }
  // 0, 1 or 2; 0 for no emitter.
  int GetState(int id);
  void SetState(int id, int state);
  // False when there is no emitter or it ended in this update (state 0).
  bool Update(int id, float milliseconds);
  void Move(int id, float x, float y, bool withParticles);
  void MoveWithTail(int id, float x, float y);
  bool GetPosition(int id, float& x, float& y);
  void SetDirection(int id, float degrees);
  void SetScale(int id, float scale);
  void SetLoop(int id, bool loop);
  // A new stopped emitter of the same effect and settings; -1 for no emitter.
  int Duplicate(int id);
  void Delete(int id);
  // Draws through the atlas callbacks, shifted by (dx, dy); alphaLimit, when
  // given, caps every particle's alpha.
  void Render(int id, const int* alphaLimit, float dx = 0.0f, float dy = 0.0f);

  // Walking one type of an emitter's particles: lock, take them one by one
  // (null after the last), move the one taken last, unlock. Updating,
  // stopping or deleting that emitter ends the walk.
  [[nodiscard]] bool LockParticles(int id, int type);
  const fxParticle* NextParticle();
  void MoveParticle(float x, float y);
  void UnlockParticles();

  size_t AtlasCount() const { return m_Atlases.size(); }

 private:
  struct AtlasSpace {
    fxAtlasPacker packer;
    std::vector<fxRect> returned;  // rectangles of failed loads, free again
  };
  bool PackImage(const fxImageDesc& image, fxImagePlacement& place);
  static fxImageChange ChangeOf(const fxImageDesc& image, const fxImagePlacement& place);
  void EndWalkOf(int id);
  int NewId() { return m_NextId++; }

  fxDevice* m_Device = nullptr;
  fxSettings m_Settings;
  fxRandom m_Random;
  std::string m_Error;
  int m_NextId = 1;
  int m_NextFile = 1;
  int m_LastLoaded = FX_NO_EMITTER;
  std::unordered_map<int, std::unique_ptr<fxEmitter>> m_Emitters;
  std::map<int, std::shared_ptr<fxEffectData>> m_Files;
  std::vector<std::weak_ptr<fxEffectData>> m_Effects;
  std::map<std::string, fxImagePlacement> m_PackedFiles;  // images by file name
  std::vector<std::unique_ptr<fxAtlas>> m_Atlases;
  std::vector<AtlasSpace> m_Spaces;
  int m_WalkId = FX_NO_EMITTER, m_WalkType = 0;
  size_t m_WalkNext = 0;
};
