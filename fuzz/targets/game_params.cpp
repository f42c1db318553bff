// A game record's parameter list (one entry a line): every base parameter
// looked up, the "finds" text made into find candidates, the "promts" and
// "achievements" texts parsed. Lookups answer the tail of an entry; parsed
// triggers name only kinds of their tables.
#include <cstdlib>
#include <string>
#include <vector>

#include "games/BaseGame.h"
#include "support/FuzzTarget.h"

namespace {

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}

bool IsTailOfSome(const std::vector<std::string>& entries, const std::string& value) {
  if (value.empty()) return true;
  for (const std::string& entry : entries)
    if (entry.size() >= value.size() &&
        entry.compare(entry.size() - value.size(), value.size(), value) == 0)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBaseGame game;
  game.game_params = Lines(data, size);
  const std::string own = game.game_params.front().substr(0, game.game_params.front().find(':'));
  for (const char* name : {"find_count", "finds", "money", "promts", "achievements", own.c_str()})
    if (!IsTailOfSome(game.game_params, game.GetParam(name))) std::abort();
  if (!game.GetParam(nullptr).empty()) std::abort();

  game.find_count = game.GetIntParam("find_count");
  game.BuildFindCandidates(game.GetParam("finds"));
  if (game.find_names.size() + game.starred_find_names.size() != game.find_name_extras.size())
    std::abort();

  game.ParsePromptTriggers(game.GetParam("promts"));
  for (const auto& [kind, keys] : game.prompt_triggers)
    if (kind < 0 || kind >= int(std::size(PROMPT_TRIGGER_KINDS)) || keys.empty()) std::abort();
  game.ParseAchievementTriggers(game.GetParam("achievements"));
  for (const auto& [kind, keys] : game.achievement_triggers)
    if (kind < 0 || kind >= int(std::size(ACHIEVEMENT_TRIGGER_KINDS)) || keys.empty()) std::abort();
  for (int kind = 0; kind < int(std::size(ACHIEVEMENT_TRIGGER_KINDS)); ++kind)
    game.CheckAchievements(kind);
  for (int seconds : {0, 5, 100000}) game.FirePromptByTime(seconds);
  return 0;
}
