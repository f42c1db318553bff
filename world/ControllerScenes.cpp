/*
 * Loads a game's scene either from its file or from text saved in the current profile's progress.
 * Saved scenes are looked up by g_CurrentSubLocation and the game's number, so that global must be
 * set first.
 */
#include "world/ControllerScenes.h"

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "world/ControllerState.h"
#include "xml/Game.h"

bool LoadGameSceneFile(const TGame& game, THOScene& scene) {
  const std::string& path = game.full_path.empty() ? game.path : game.full_path;
  return ReadSceneFile(path.c_str(), scene);
}

bool LoadSavedScene(const TGame& game, THOScene& scene) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  std::string text;
  if (!profile || !profile->progress.FindGameStringInProgress(g_CurrentSubLocation, game.n, text))
    return false;
  // The second text is tried only when the first was found but could not be read; with no first
  // text the load has already failed.
  if (ReadSceneText(text.c_str(), scene)) return true;
  return LoadSavedSceneSecond(game, scene);
}

bool LoadSavedSceneSecond(const TGame& game, THOScene& scene) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  std::string text;
  if (!profile || !FindSecondSavedSceneText(profile->progress, g_CurrentSubLocation, game.n, text))
    return false;
  return ReadSceneText(text.c_str(), scene);
}

bool FindSecondSavedSceneText(const TProgress& progress, int subLocation, int gameNumber,
                              std::string& out) {
  // Cleared first, so a failed search leaves no old text behind.
  out.clear();
  const TGameProgress* record = progress.FindGameProgress(subLocation);
  if (!record) return false;
  const auto it = record->game_texts_outer.find(gameNumber);
  if (it == record->game_texts_outer.end()) return false;
  out = it->second;
  return true;
}
