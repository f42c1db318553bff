/*
 * Fills a fresh record from the profile's score and, given an entry, its media path and an empty
 * scene text; if that text can't be made, it returns before the write call.
 */
#include "world/controller/MiniGameSave.h"

#include <memory>

#include "app/player/MiniGameRecord.h"
#include "app/player/Profile.h"
#include "dialogs/MiniGameGroup.h"
#include "world/MiniGameEntry.h"
#include "xml/HOScene.h"

bool SaveMiniGameState(TProfile& profile, const TMiniGameEntry* entry) {
  if (g_MiniGameGroup != -1) return false;
  TMiniGameRecord record;
  record.score = profile.score;
  if (entry) {
    std::unique_ptr<char[]> text;
    if (!WriteEmptySceneText(&text)) return false;
    record.has_entry = true;
    record.media_path = entry->GetMediaPath();
    record.state_text = text.get();
  }
  return profile.WriteMiniGameRecord(record);
}
