// What the workshop's scenario tests read of the running game: its objects,
// the workshop's hidden-object game, the inventory strip and the profile's
// items.
#pragma once

#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/InventoryStrip.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/InventoryEntryList.h"

// The scene's objects of that name, in field order.
inline std::vector<CWorldObject*> SceneObjects(const std::string& name) {
  std::vector<CWorldObject*> found;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->GetName() == name) found.push_back(object.get());
  return found;
}

inline CWorldObject* SceneObject(const std::string& name) {
  const std::vector<CWorldObject*> found = SceneObjects(name);
  return found.empty() ? nullptr : found.front();
}

// The current game while it is the workshop's.
inline CFindObject* Workshop() {
  auto* game = dynamic_cast<CFindObject*>(g_CurrentGame);
  return game && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "workshop" ? game : nullptr;
}

inline int Slot(const std::string& item) {
  IInventoryStrip* strip = FindInventoryStrip();
  return strip ? strip->SlotIndex(item) : -1;
}

inline int HoldState() {
  IInventoryStrip* strip = FindInventoryStrip();
  return strip ? strip->HoldState() : -1;
}

// Where a player takes an item of the strip: the middle of its icon.
inline engVector SlotCenter(const std::string& item) {
  IInventoryStrip* strip = FindInventoryStrip();
  const int index = strip ? strip->SlotIndex(item) : -1;
  return index < 0 ? engVector(-1.0f, -1.0f)
                   : strip->SlotPos(index, true) + engVector(24.0f, 24.0f);
}

// The profile holds the item.
inline bool Held(const std::string& item) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile && FindInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items,
                                       item) != nullptr;
}

// The item is in the strip and every flight has landed.
inline bool Landed(const std::string& item) {
  const CFindObject* game = Workshop();
  return game && Slot(item) >= 0 && g_FlyingObjectCount == 0 && game->flying_objects.empty();
}

inline int Plays(const char* sound) { return g_SoundManager.PlayCount(sound); }
