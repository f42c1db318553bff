#include "match3/Match3Game.h"

#include "app/player/GameProgress.h"
#include "xml/Game.h"

CMatch3::CMatch3(const TMatch3Policy& policy) {
  board.policy = policy;
  board.game = this;
}

bool CMatch3::LoadGame(TGame* desc) {
  if (!desc) return false;
  return board.LoadGame(desc->path.c_str());
}

bool CMatch3::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record || !game_desc) return false;
  return board.RestoreFromState(record->initial_scene_text.c_str(), game_desc->path.c_str());
}
