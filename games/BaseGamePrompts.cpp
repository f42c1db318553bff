// Prompts and achievements of a game: the "promts" and "achievements"
// parameters, prompts shown once per player, achievements awarded from the
// game's counters, and the parts of global objects the player collects.
#include <climits>
#include <cstdlib>
#include <set>
#include <string>

#include "app/player/AchievementList.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/Localization.h"
#include "engine/TextFormat.h"
#include "engine/TranslationTable.h"
#include "games/BaseGame.h"
#include "games/GameDialogs.h"
#include "gui/AchievementPopupQueue.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/SoundManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GlobalObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kHudLayer = 2;
// Values at or above these bounds never choose a trigger.
constexpr int kFalseClickBound = 100;
constexpr float kSpeedBound = 10000.0f;

// One piece "kind[$value]#param%target", cut apart; false when it has no
// '%' or no '#' or its kind is not in the table.
struct TPiece {
  int kind = -1;
  std::string value, param, target;
};

// Cuts from the right: the target after the first '%', then the param after '#', then the value
// after '$', so that only the kind's name is left. With readValue, "kind$3#apple%medal" gives
// value "3", param "apple" and target "medal". When it returns false, out may be partly filled and
// must not be used.
template <size_t N>
bool CutPiece(std::string piece, const char* const (&kinds)[N], bool readValue, TPiece& out) {
  const size_t percent = piece.find('%');
  if (percent == std::string::npos) return false;
  out.target = piece.substr(percent + 1);
  // Searched before the cut at '%', so a '#' inside the target counts too: "kind%a#b" passes with
  // an empty param and target "a#b". The size checks below tell that case apart.
  const size_t hash = piece.find('#');
  if (hash == std::string::npos) return false;
  piece.resize(percent);
  out.param = hash < piece.size() ? piece.substr(hash + 1) : std::string();
  if (hash < piece.size()) piece.resize(hash);
  out.value.clear();
  // Without readValue a '$' part stays in the name, which must then equal a table entry as a
  // whole.
  if (readValue) {
    const size_t dollar = piece.find('$');
    if (dollar != std::string::npos) {
      out.value = piece.substr(dollar + 1);
      piece.resize(dollar);
    }
  }
  for (size_t i = 0; i < N; ++i)
    if (piece == kinds[i]) {
      // The table index is the key of the trigger maps, so the order of the table must agree with
      // the ids that the FirePrompt methods and CheckAchievements look up.
      out.kind = static_cast<int>(i);
      return true;
    }
  return false;
}

// Splits at each '|'. The set drops repeated pieces and sorts the rest, so their order in the text
// is lost. Empty text gives one empty piece, which CutPiece refuses.
std::set<std::string> Pieces(const std::string& text) {
  std::set<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    pieces.insert(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return pieces;
    start = bar + 1;
  }
}

// The volume comes from the profile's options, so without a current profile nothing plays.
void PlaySoundByName(const char* name) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile)
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// Does nothing when the dialog is null, the child is missing or the child is not a CText.
void SetChildText(CXDialog* dialog, const char* name, const std::u16string& text) {
  if (auto* child = dynamic_cast<CText*>(dialog ? dialog->FindChild(name) : nullptr))
    child->SetText(text);
}

void SetChildSprite(CXDialog* dialog, const char* name, engQuadSprite* sprite) {
  if (CBaseGui* child = dialog ? dialog->FindChild(name) : nullptr) child->SetSprite(sprite);
}

}  // namespace

// Pieces with the same kind and param share one slot, and the one that sorts later wins:
// "kind#3%b" beats "kind#3%a" wherever they stand in the text.
TPromptTriggers ParsePromptTriggerText(const std::string& text) {
  TPromptTriggers triggers;
  for (const std::string& piece : Pieces(text)) {
    TPiece cut;
    if (CutPiece(piece, PROMPT_TRIGGER_KINDS, false, cut))
      triggers[cut.kind][cut.param] = cut.target;
  }
  return triggers;
}

// Value and param together form the key, so one param can carry several thresholds, each with its
// own achievement.
TAchievementTriggers ParseAchievementTriggerText(const std::string& text) {
  TAchievementTriggers triggers;
  for (const std::string& piece : Pieces(text)) {
    TPiece cut;
    if (CutPiece(piece, ACHIEVEMENT_TRIGGER_KINDS, true, cut))
      triggers[cut.kind][{cut.value, cut.param}] = cut.target;
  }
  return triggers;
}

// Queues at most one due prompt per call. With triggers at 10 and 20 and seconds at 25, one call
// queues one of them and the next call the other. A param that is not a number reads as 0.
void CBaseGame::FirePromptByTime(int seconds) {
  auto kind = prompt_triggers.find(0);
  if (kind == prompt_triggers.end()) return;
  for (auto entry = kind->second.begin(); entry != kind->second.end(); ++entry) {
    if (std::atoi(entry->first.c_str()) > seconds) continue;
    prompt_queue.push_back(entry->second);
    // Erasing invalidates the iterator, so the loop has to be left right after it.
    kind->second.erase(entry);
    return;
  }
}

void CBaseGame::FirePromptByName(const std::string& name) {
  auto kind = prompt_triggers.find(1);
  if (kind == prompt_triggers.end()) return;
  const auto entry = kind->second.find(name);
  if (entry == kind->second.end()) return;
  prompt_queue.push_back(entry->second);
  kind->second.erase(entry);
}

// The count is matched exactly and as text: a trigger "5" fires at 5 finds but not at 6, and "05"
// matches no count.
void CBaseGame::FirePromptByCount(int finds) {
  auto kind = prompt_triggers.find(2);
  if (kind == prompt_triggers.end()) return;
  const auto entry = kind->second.find(std::to_string(finds));
  if (entry == kind->second.end()) return;
  prompt_queue.push_back(entry->second);
  kind->second.erase(entry);
}

void CBaseGame::ShowPrompt(const std::string& token) {
  // Prefix "p", sub-location 2, game 1 and token "t" give "p_2_1_t", so the same token in another
  // game counts as a different prompt.
  const std::string key = FormatText("%s_%d_%d_%s", prompt_prefix.c_str(), prompt_sub_location,
                                     prompt_game, token.c_str());
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    // The key is stored and saved before the prompt is looked up, so a token counts as shown even
    // when no prompt or dialog is found for it. Without a profile nothing is remembered.
    if (!profile->progress.story_names.insert(key).second) return;
    profile->Save();
  }
  for (const TPromt& prompt : prompts) {
    if (prompt.token != token) continue;
    if (auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "promt_dialog"))) {
      SetPromtOf(dialog, prompt);
      dialog->Show();
    }
    return;
  }
}

void CBaseGame::CheckAchievements(int kind) {
  const auto found = achievement_triggers.find(kind);
  if (found == achievement_triggers.end() || found->second.empty()) return;
  const auto& triggers = found->second;
  std::string chosen;
  switch (kind) {
    case ACHIEVEMENT_END:
      chosen = triggers.begin()->second;
      break;
    case ACHIEVEMENT_ATTENTIVENESS: {
      // The highest threshold reached wins: with triggers 3, 5 and 10 and a count of 7, the one at
      // 5 is chosen.
      int best = -1;
      for (const auto& [key, name] : triggers) {
        const int v = std::atoi(key.first.c_str());
        if (v >= 0 && v <= attentiveness_count && v > best) {
          best = v;
          chosen = name;
        }
      }
      break;
    }
    case ACHIEVEMENT_FALSE_CLICKS: {
      // The tightest bound that still holds wins: with triggers 3, 5 and 10 and 4 false clicks,
      // the one at 5 is chosen.
      int best = INT_MAX;
      for (const auto& [key, name] : triggers) {
        const int v = std::atoi(key.first.c_str());
        if (false_click_count <= v && v < kFalseClickBound && v < best) {
          best = v;
          chosen = name;
        }
      }
      break;
    }
    case ACHIEVEMENT_FINDS_ALL: {
      const TProfile* profile = g_ProfileManager.GetCurrentProfile();
      if (!profile) return;
      // Per object type, the last trigger in (value, name) order whose value
      // is the type's total of finds.
      std::map<std::string, std::pair<std::string, std::string>> byType;
      for (const auto& [key, name] : triggers) {
        const auto here = found_counts.find(key.second);
        const auto before = profile->progress.name_values.find(key.second);
        // This game's finds are added to those in the profile. The total must equal the value
        // exactly: 3 here and 7 before match "10" but not "9".
        const int total = (here == found_counts.end() ? 0 : here->second) +
                          (before == profile->progress.name_values.end() ? 0 : before->second);
        if (std::atoi(key.first.c_str()) != total) continue;
        auto& kept = byType[key.second];
        if (kept.second.empty() || std::pair(key.first, name) > kept) kept = {key.first, name};
      }
      // Several types can reach their value at once, so this case awards by itself and returns
      // instead of using chosen.
      for (const auto& [type, award] : byType) AwardAchievementOnce(award.second);
      return;
    }
    case ACHIEVEMENT_SPEED: {
      // Of the triggers that pass, the one with the smallest limit wins. With limit 50 and share
      // 60, a play_time of 30 gives 50 and passes, while 40 gives about 66.7 and is refused.
      float best = kSpeedBound;
      for (const auto& [key, name] : triggers) {
        const float limit = static_cast<float>(std::atof(key.first.c_str()));
        const float share = static_cast<float>(std::atof(key.second.c_str()));
        // A share of 0 bounds nothing: such a trigger never awards.
        if (share == 0.0f || limit < play_time || play_time / share * 100.0f > share) continue;
        if (limit < best) {
          best = limit;
          chosen = name;
        }
      }
      break;
    }
    default:  // "find" triggers award nothing
      return;
  }
  if (!chosen.empty()) AwardAchievementOnce(chosen);
}

void CBaseGame::AwardAchievementOnce(const std::string& name) {
  // A refused award leaves the name out of achieved_names, so a later call can try again. Once the
  // name is in, no second popup is queued.
  if (!g_Achievements.AwardByName(name)) return;
  if (!achieved_names.insert(name).second) return;
  // The queue shows the list's own entry; it changes none of it.
  g_AchievementPopupQueue.Push(const_cast<TAchievement*>(g_Achievements.Find(name)));
}

void CBaseGame::FindGlobalObjectPart(const TGlobalObject* group, const THidingObjectDesc* part) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!group || !part || !profile) return;
  auto* dialog =
      dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "find_global_obj_dialog"));
  if (dialog)
    SetChildText(dialog, "rich_text_congratulation", g_Translations.Translate("congratulation"));
  // The set starts empty, so the group's first part is announced and saved
  // like every other.
  std::set<std::string>& collected = profile->progress.global_object_finds[group->name];
  // A part already collected ends here, which keeps its group's scores from being paid twice.
  if (!collected.insert(part->name).second) return;
  // The new part is already counted: in a group of three, the first two finds take this branch and
  // the third completes the group.
  if (collected.size() < group->parts.size()) {
    PlaySoundByName("find_global_object");
    if (dialog) {
      SetChildText(dialog, "rich_text_desc", g_Localization.GetText(part->global_desc.c_str()));
      SetChildSprite(dialog, "Data_Spt", g_WorldObjectRegistry.GetGlobalSprite(part->sprite_desc));
      dialog->Show();
    }
  } else {
    PlaySoundByName("find_global_object_full");
    if (dialog) SetChildText(dialog, "rich_text_desc", g_Localization.GetText(group->desc.c_str()));
    if (dialog)
      SetChildSprite(dialog, "Data_Spt", g_WorldObjectRegistry.GetGlobalSprite(group->sprite));
    profile->score += group->scores;
    profile->progress.saved_score += group->scores;
    g_GlobalObjectReward = group->scores;
    // Saves the scores before the dialog is shown; the Save at the end covers both branches.
    profile->Save();
    if (dialog) dialog->Show();
  }
  profile->Save();
}
