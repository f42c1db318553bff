/*
 * Builds the key of the current location and player and stores it in the current profile.
 */
#include "world/LevelKey.h"

#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "world/ControllerState.h"

void RememberLevelKey() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  // A location "Harbour" with player 1 gives the key "Harbour1".
  profile->progress.level_keys.insert(g_CurrentLocation.TechName + std::to_string(g_CurrentPlayer));
  profile->Save();
}
