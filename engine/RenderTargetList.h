// The program's off-screen render targets by name, each with a sprite of the
// target's size; declared in "Data/Scripts/System/RenderTargets/RTList.xml",
// re-created after the device comes back, freed at exit. The loader thread
// creates and finds entries while the main thread restores them, so every
// operation holds the list's lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/QuadSprite.h"

class TiXmlDocument;
struct engRenderTarget;

// Entries never move. Restore gives an entry a new target and points its
// sprite at the new texture in place, so pointers to the entry and to its
// sprite stay good until FreeAll; the target itself is read at the point of
// use, on the main thread, where restores happen.
struct TRenderTargetEntry {
  int32_t width = 0;
  int32_t height = 0;
  engRenderTarget* target = nullptr;      // null when freed
  std::unique_ptr<engQuadSprite> sprite;  // the target's texture, (0, 0, width, height)
  bool displayFormat = false;             // else 32-bit ARGB
};

class CRenderTargetList {
 public:
  // Reads the list file; true when it parsed whole and its root was found.
  [[nodiscard]] bool Load();
  [[nodiscard]] bool Load(const TiXmlDocument& document);
  // A new target without a depth buffer in the display format; false when
  // the name is taken or no target could be made.
  [[nodiscard]] bool Create(const char* name, int32_t width, int32_t height);
  // The entry of that name, or null.
  TRenderTargetEntry* Find(const char* name);
  // Frees every target and sprite; the entries stay.
  void FreeAll();
  // After the device came back: every target is made again, with a depth
  // buffer, and the entry's sprite shows it.
  void Restore();

 private:
  // Frees the target of an entry; its sprite is left without a texture.
  static void FreeTarget(TRenderTargetEntry& entry);

  std::mutex m_Lock;
  std::map<std::string, TRenderTargetEntry> m_Entries;
};

extern CRenderTargetList g_RenderTargets;
