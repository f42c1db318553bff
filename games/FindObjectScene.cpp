// The hidden-object game's scene: loaded from the record's scene file, saved
// into and restored from the player's progress texts.
#include <memory>

#include "app/player/GameProgress.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "xml/Game.h"
#include "xml/HOScene.h"

bool CFindObject::LoadGame(TGame* desc) {
  if (!desc) return false;
  const std::string& path = desc->full_path.empty() ? desc->path : desc->full_path;
  // The scene file is a data name: the reader refuses one outside the data.
  const bool loaded = LoadSceneFile(path.c_str(), this);
  OnSceneLoaded();
  return loaded;
}

void CFindObject::SetRemainingTime(int32_t seconds) {
  // The limit GetRemainingTime counts from, so a restart keeps the time left.
  const int32_t limit = alt_time_limit > 0.0f ? static_cast<int32_t>(alt_time_limit) : time_limit;
  elapsed_time = static_cast<float>(limit - seconds);
}

bool CFindObject::SaveStateToRecord(TGameProgress& record) {
  std::unique_ptr<char[]> text;
  if (!SaveSceneToText(&text, this) || !text) return false;
  record.scene_text = text.get();
  record.initial_scene_text = text.get();
  return true;
}

bool CFindObject::SaveAltStateToRecord(TGameProgress& record) {
  std::unique_ptr<char[]> text;
  if (!SaveSceneToText(&text, this) || !text) return false;
  record.list_scene_text = text.get();
  return true;
}

bool CFindObject::RestoreFromRecord(const TGameProgress* record, bool replay) {
  if (!record) return false;
  const std::string* text = &record->scene_text;
  if (g_CurrentGameDesc && g_CurrentGameDesc->alone_game)
    text = &record->initial_scene_text;
  else if (replay && !sub_game_flag)
    text = &record->list_scene_text;
  return LoadSceneFromText(text->c_str(), this);
}
