/*
 * Turns the dependency texts of a location into a table of conditions and tests them against the
 * current profile. BuildSubLocationDependencies must run for a location before
 * AreSubLocationDependenciesMet is asked about it, since a sub-location without table entries
 * counts as open. Each text is cut into key and value, split by kind and stored; the test then
 * walks the stored conditions. The remaining functions do not use the table: they read the current
 * location, game and profile from globals.
 */
#include "world/SubLocationDependencies.h"

#include <cstdlib>

#include "app/player/ControllerFlags.h"
#include "app/player/ProfileManager.h"
#include "engine/TextConvert.h"
#include "world/ControllerState.h"
#include "world/WorldGame.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

const char* const g_DependencyKindNames[kDependencyKindCount] = {
    "subloc", "game", "sub", "window", "finish_window", "min_emotion", "max_emotion"};
std::map<int, std::map<int, std::vector<TDependencyCondition>>> g_SubLocationDependencies;
TGlobalMapAdvanced g_GlobalMapLook;

namespace {

// Leading decimal digits as atoi reads them; 0 when there are none.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

std::string FindKeyedValue(const char* key, const std::string& text) {
  if (!key) return {};
  const size_t at = text.find(key);
  if (at == std::string::npos) return {};
  const size_t colon = text.find(':', at);
  if (colon == std::string::npos) return {};
  return text.substr(colon + 1);
}

bool SplitDependencyText(int kind, const std::string& value, std::string& first,
                         std::string& second) {
  if (kind == DEPENDENCY_GAME || kind == DEPENDENCY_SUB) {
    const size_t bar = value.find('|');
    if (bar == std::string::npos) return false;
    first = value.substr(0, bar);
    second = value.substr(bar + 1);
    return true;
  }
  if (kind < 0 || kind >= kDependencyKindCount) return false;
  first = value;
  return true;
}

void BuildSubLocationDependencies(const TLocation& location) {
  g_SubLocationDependencies.clear();
  for (const TSubLocation& sub : location.Location) {
    for (const std::string& text : sub.enable_work_dependes) {
      // Every kind is tried on every text because keys match as substrings. "subloc:12" also
      // matches "sub", but its value has no bar and is dropped there. "finish_window:a" is stored
      // under "window" too, where it adds nothing, as that test is the weaker one.
      for (int kind = 0; kind < kDependencyKindCount; ++kind) {
        const std::string value = FindKeyedValue(g_DependencyKindNames[kind], text);
        if (value.empty()) continue;
        TDependencyCondition condition;
        if (!SplitDependencyText(kind, value, condition.first, condition.second)) continue;
        g_SubLocationDependencies[sub.n][kind].push_back(std::move(condition));
      }
    }
  }
}

bool CheckSubLocationCondition(int kind, const TDependencyCondition& condition, bool& emotionOk) {
  emotionOk = true;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // Without a profile the condition fails, but emotionOk stays true, so the failure is not
  // reported as a mood problem.
  if (!profile) return false;
  TProgress& progress = profile->progress;
  switch (kind) {
    case DEPENDENCY_SUBLOC: {
      const TGameProgress* record = progress.FindGameProgress(Number(condition.first));
      return record && record->sub_location_done != 0;
    }
    case DEPENDENCY_GAME: {
      const TGameProgress* record = progress.FindGameProgress(Number(condition.first));
      // For "2|5" the record of sub-location 2 must have passed game 5: game_number 6 holds, while
      // 5 holds only once the sub-location is done.
      return record &&
             (record->game_number > Number(condition.second) || record->sub_location_done != 0);
    }
    case DEPENDENCY_SUB:
      // For "a|7" it is enough that some sub-location's progress lists sub-game 7; otherwise the
      // name "a" must be in condition_names. With nothing after the bar only the name counts.
      if (!condition.second.empty()) {
        const int game = Number(condition.second);
        for (const auto& [number, record] : progress.sub_location_progress)
          if (record.sub_game_ids.count(game)) return true;
      }
      return progress.condition_names.count(condition.first) != 0;
    case DEPENDENCY_WINDOW:
      // The presence of the name is enough here, whatever its value; the finish_window case below
      // also needs a value other than 0.
      return progress.condition_flags.count(condition.first) != 0;
    case DEPENDENCY_FINISH_WINDOW: {
      const auto it = progress.condition_flags.find(condition.first);
      return it != progress.condition_flags.end() && it->second != 0;
    }
    case DEPENDENCY_MIN_EMOTION:
    case DEPENDENCY_MAX_EMOTION: {
      const int mood = progress.GetLocationState(g_CurrentPlayer).mood;
      const int bound = Number(condition.first);
      // Both bounds are inclusive: a mood of 3 meets a minimum of 3 and a maximum of 3.
      const bool held = kind == DEPENDENCY_MIN_EMOTION ? mood >= bound : mood <= bound;
      if (!held) emotionOk = false;
      return held;
    }
    default:
      return false;
  }
}

// Kinds are tested in ascending order and the first failure ends the walk. The emotion kinds have
// the highest numbers, so emotionOk comes back false only when all other conditions held. It is
// left as the caller set it when no condition is tested.
bool AreSubLocationDependenciesMet(int subLocation, const TLocation& location, bool& emotionOk) {
  if (!location.FindSubLocation(subLocation)) return false;
  const auto entry = g_SubLocationDependencies.find(subLocation);
  if (entry == g_SubLocationDependencies.end()) return true;
  for (const auto& [kind, conditions] : entry->second)
    for (const TDependencyCondition& condition : conditions)
      if (!CheckSubLocationCondition(kind, condition, emotionOk)) return false;
  return true;
}

bool IsLastGameOfSubLocation(int subLocation, const TGameProgress& progress) {
  if (!progress.sub_location_lock && !progress.sub_location_done) return false;
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(subLocation);
  const TGame* game = sub ? sub->FindGame(progress.game_number) : nullptr;
  // Compares addresses, so the game found must be the very last element of Games, not just one
  // with an equal number.
  return game && game == &sub->Games.back();
}

std::u16string GetCurrentLevelTitle() {
  if (const CWorldGame* played = g_PlayedGames.current(); played && !played->IsMatch3Game())
    return {};
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const auto& texts = g_GlobalMapLook.Level_Text;
  if (!profile || texts.empty()) return {};
  const TGameProgress* record =
      profile->progress.FindGameProgress(profile->progress.current_sub_location);
  // Without a record for the current sub-location the first level's text is used. A record whose
  // game has no element gives an empty title instead.
  const std::string* text = &texts.front().text;
  if (record) {
    const TElementGlobalMap* element = FindGlobalMapElement(texts, record->game_number);
    if (!element) return {};
    text = &element->text;
  }
  std::u16string wide;
  if (!Utf8ToWide(*text, wide)) return {};
  return wide;
}

std::vector<TSubGameDesc>* GetGameSubGames(int gameNumber) {
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  TGame* game = sub ? sub->FindGame(gameNumber) : nullptr;
  return game ? &game->subgames : nullptr;
}

bool IsSubGameTrigger(CWorldObject* object) {
  if (!object) return false;
  const std::vector<TSubGameDesc>* subgames = GetGameSubGames(g_CurrentGameNumber);
  const THidingObjectDesc* desc = object->GetDescription();
  if (!subgames || !desc) return false;
  // The current state: the index lowered to the last state past the end.
  const int last = static_cast<int>(desc->states.size()) - 1;
  // With three states, a current_state of 5 is read as 2. An object without states keeps its index
  // unchanged.
  const int state = last >= 0 && object->current_state > last ? last : object->current_state;
  for (const TSubGameDesc& entry : *subgames)
    if (entry.clk_object == desc->type && entry.state == state) return true;
  return false;
}
