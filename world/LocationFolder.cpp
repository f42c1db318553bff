/*
 * Loads a location's folder for play or for the editor, or creates a new one. LoadLocationFolder
 * reads the description into a local record, works on it according to the mode and, on success,
 * moves the result into the target. Creating makes the folders and writes the scene; loading goes
 * either to one game in the editor or to the whole location's objects and texts.
 */
#include "world/LocationFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/player/ControllerFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Localization.h"
#include "engine/ResourceSet.h"
#include "engine/ViewTransform.h"
#include "media/BackScreen.h"
#include "media/LocationMusic.h"
#include "world/ControllerState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/DataPath.h"
#include "xml/HOScene.h"

namespace {

const std::string kMaps = "data/Maps/";

// The name becomes one folder under data/Maps/, so separators and dots are refused: "../x" fails
// at its first character.
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Nine digits at most, so the later atoi cannot overflow: 999999999 fits a 32-bit int, while ten
// digits may not. Signs are refused, so "-1" fails.
bool IsDecimal(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void Log(const char* format, const std::string& name) {
  if (g_Engine) g_Engine->System_LogRefusal(format, name.c_str());
}

// An existing folder counts as success: create_directories then returns false without setting the
// error, so the error code decides.
bool MakeFolder(const std::string& name) {
  std::string path;
  if (!ResolveDataPath(name, path)) return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) Log("Location folder \"%s\" not created", name);
  return !error;
}

// Mode 2: the folders of the new location and its first scene.
bool CreateLocation(const std::string& name, int sub, int game, TLocation& read) {
  const std::string root = kMaps + name;
  const std::string subFolder = root + "/Subs/Sub" + std::to_string(sub);
  // The folders come before the scene, which is saved inside one of them. The chain stops at the
  // first failure, and folders already made stay.
  if (!MakeFolder(root) || !MakeFolder(root + "/Subs") || !MakeFolder(subFolder) ||
      !MakeFolder(root + "/Dialogs"))
    return false;
  // Named as the games name their scenes; the resolver finds the folder
  // made above whatever the letter case.
  const std::string scene =
      root + "/Subs/sub" + std::to_string(sub) + "/game" + std::to_string(game) + ".xml";
  if (!SaveSceneFile(scene.c_str())) {
    Log("Scene \"%s\" not written", scene);
    return false;
  }
  if (TPlayerBlockDesc* block = read.FindPlayerBlock(g_CurrentPlayer))
    block->global_map = root + "/Global_Map.xml";
  return true;
}

// Mode 3 with a sub-location: the editor's load of one game.
bool LoadEditorGame(TLocation& read, TSubLocation& sub, int game) {
  g_EditorResources = std::make_unique<engResourceSet>(read.Resources.c_str());
  // Emptied before the game is looked up, so a missing game does not leave the former backgrounds
  // on the layer.
  g_BackScreen.backLayer.Setup(nullptr, nullptr, 0, nullptr);
  TGame* record = sub.FindGame(game);
  if (!record) return false;
  std::vector<engQuadSprite*> backgrounds;
  record->BuildBackgroundSprites(g_EditorResources.get(), backgrounds);
  g_BackScreen.backLayer.Setup(backgrounds.empty() ? nullptr : backgrounds[0],
                               backgrounds.size() > 1 ? backgrounds[1] : nullptr, 0, nullptr);
  g_ViewTransform.boundX = record->back_width;
  g_ViewTransform.boundY = record->back_height;
  // A scene that fails to load is only logged; false from this function means that the game was
  // not found.
  if (!LoadSceneFile(record->path.c_str(), nullptr)) Log("Scene \"%s\" not loaded", record->path);
  return true;
}

}  // namespace

bool LoadLocationFolder(int mode, const char* name, const char* subText, int game,
                        TLocation* target, const VfsFileReader& vfs) {
  if (!name || !subText) return false;
  if (mode == kLocationFolderCreate && (!IsPlainName(name) || !IsDecimal(subText))) {
    Log("Location \"%s\" not created: a plain name and a sub-location number are needed", name);
    return false;
  }
  // Cleared before any reading, so after a later failure the target holds no sub-locations instead
  // of stale ones.
  if (target) target->Location.clear();
  const std::string folder = kMaps + name;
  TLocation read;
  // A location without main.xml is read as an empty one.
  (void)ReadLocationDocument(name, g_CurrentPlayer, &read, vfs);
  read.TechName = name;
  const int n = std::atoi(subText);

  if (mode == kLocationFolderCreate) {
    if (!CreateLocation(name, n, game, read)) return false;
  } else if (mode == kLocationFolderLoad) {
    for (TSubLocation& sub : read.Location)
      for (TGame& record : sub.Games) record.full_path = record.path;
    if (g_SceneLoadCancel) return false;
    // Null for "-1", which asks for the whole location, and also for a number the location does
    // not have. Both load the objects and texts below, but the unknown number then ends in false.
    TSubLocation* sub = std::string_view(subText) == "-1" ? nullptr : read.FindSubLocation(n);
    if (sub) {
      if (!LoadEditorGame(read, *sub, game)) return false;
    } else {
      const std::string objectsXml = folder + "/Objects.xml";
      const std::string objectsRes = folder + "/Objects.res";
      g_WorldObjectRegistry.LoadLocationObjects(objectsXml.c_str(), objectsRes.c_str());
      // Tested again because the request can arrive while the objects load.
      if (g_SceneLoadCancel) return false;
      g_Localization.Load((folder + "/Localization.xml").c_str());
      if (!target || std::string_view(subText) != "-1") return false;
      *target = std::move(read);
      return true;
    }
  }
  read.Resources = folder + "/main.res";
  // Reached after a creation or a single game's load, not after a whole location's. Target fields
  // not named here keep their values.
  if (target) {
    target->Players_Desc_Blocks = std::move(read.Players_Desc_Blocks);
    target->Resources = std::move(read.Resources);
    target->Location = std::move(read.Location);
    target->TechName = std::move(read.TechName);
    target->LevelSpritesPath = std::move(read.LevelSpritesPath);
    target->MusicArray = std::move(read.MusicArray);
    // Only a load into the current location changes the music; another target leaves it alone.
    if (target == &g_CurrentLocation) SetLocationMusicTracks(target->MusicArray);
  }
  return true;
}
