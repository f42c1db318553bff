/*
 * Keeps engine render targets in a map by name, filled from an XML list or one at a time, and
 * hands out pointers to the stored entries. A target and its sprite change together: FreeTarget
 * empties both, SetTarget fills both, and loading, creating and restoring are built from that
 * pair. Neither helper takes the lock; the calling method must already hold it.
 */
#include "engine/RenderTargetList.h"

#include <tinyxml.h>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/XmlText.h"

CRenderTargetList g_RenderTargets;

namespace {

// A missing or non-numeric attribute counts as 0, so an item with Width="wide" is passed over by
// the size check in Load.
int IntAttribute(const TiXmlElement* element, const char* name) {
  int value = 0;
  if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS) value = 0;
  return value;
}

// The entry holds the new target, and its sprite (made once) shows the
// target's whole texture.
void SetTarget(TRenderTargetEntry& entry, engRenderTarget* target, int width, int height,
               bool displayFormat) {
  entry.width = width;
  entry.height = height;
  entry.target = target;
  entry.displayFormat = displayFormat;
  const engTextureHandle texture = g_Engine->Target_GetTexture(target);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (!entry.sprite) {
    entry.sprite = std::make_unique<engQuadSprite>(texture, 0.0f, 0.0f, w, h);
    return;
  }
  entry.sprite->SetTexture(texture);
  entry.sprite->SetTextureRect(0.0f, 0.0f, w, h, true);
}

}  // namespace

void CRenderTargetList::FreeTarget(TRenderTargetEntry& entry) {
  if (entry.target) g_Engine->Target_Free(entry.target);
  entry.target = nullptr;
  // The texture belonged to the target just freed, so the sprite must let go of it; the sprite
  // object itself stays.
  if (entry.sprite) entry.sprite->SetTexture(engTextureHandle());
}

bool CRenderTargetList::Load() {
  TiXmlDocument document;
  if (!LoadXmlFromPack("Data/Scripts/System/RenderTargets/RTList.xml", document)) return false;
  return Load(document);
}

bool CRenderTargetList::Load(const TiXmlDocument& document) {
  const TiXmlElement* root = document.FirstChildElement("Targets");
  if (!root) return false;
  const std::lock_guard guard(m_Lock);
  for (const TiXmlElement* item = root->FirstChildElement("Item"); item;
       item = item->NextSiblingElement("Item")) {
    const char* name = item->Attribute("name");
    if (!name) continue;
    const int width = IntAttribute(item, "Width");
    const int height = IntAttribute(item, "Height");
    const bool original = IntAttribute(item, "Original") != 0;
    if (width == 0 || height == 0) continue;
    engRenderTarget* target = g_Engine->Target_Create(width, height, true, original);
    if (!target) continue;
    // A later item of the same name replaces the earlier one in place.
    TRenderTargetEntry& entry = m_Entries[name];
    // The new target already exists here, so an item whose target could not be made has left the
    // earlier entry untouched. For a new name the entry is still empty and this does nothing.
    FreeTarget(entry);
    SetTarget(entry, target, width, height, original);
  }
  return true;
}

bool CRenderTargetList::Create(const char* name, int32_t width, int32_t height) {
  if (!name) return false;
  const std::lock_guard guard(m_Lock);
  if (m_Entries.count(name)) return false;
  engRenderTarget* target = g_Engine->Target_Create(width, height, false, true);
  if (!target) return false;
  // Inserted only once the target exists; a failed attempt leaves the name free.
  SetTarget(m_Entries[name], target, width, height, true);
  return true;
}

TRenderTargetEntry* CRenderTargetList::Find(const char* name) {
  if (!name) return nullptr;
  const std::lock_guard guard(m_Lock);
  const auto it = m_Entries.find(name);
  // Map nodes keep their address when others are added, so the pointer outlives the lock.
  return it == m_Entries.end() ? nullptr : &it->second;
}

void CRenderTargetList::FreeAll() {
  const std::lock_guard guard(m_Lock);
  for (auto& [name, entry] : m_Entries) {
    FreeTarget(entry);
    entry.sprite.reset();
  }
}

void CRenderTargetList::Restore() {
  const std::lock_guard guard(m_Lock);
  // The old targets are released before the first new one is requested; size and format stay in
  // the entry for the second pass.
  for (auto& [name, entry] : m_Entries) FreeTarget(entry);
  for (auto& [name, entry] : m_Entries) {
    engRenderTarget* target =
        g_Engine->Target_Create(entry.width, entry.height, true, entry.displayFormat);
    SetTarget(entry, target, entry.width, entry.height, entry.displayFormat);
  }
}
