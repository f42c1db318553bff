// The find lists of a game: the candidates from the "finds" parameter (or
// from the location's objects in free play), the choice of the list, the
// lines of "list_game" and the test whether a clicked object is listed.
//
// A line's active flag is the list item's `available` (an inactive line is
// drawn at the game parameter alpha_word and plays its "list_line"
// animation) and its done flag is `hold_last_frame` (that animation rests on
// its last, crossed-out frame).
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/Localization.h"
#include "engine/RandomHelpers.h"
#include "engine/WideFormat.h"
#include "games/BaseGame.h"
#include "gui/BaseListBox.h"
#include "gui/ListBoxBaseElement.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

std::string g_LastFoundType;

namespace {

constexpr float kActiveLineAlpha = 255.0f;
constexpr float kInactiveLineAlpha = 128.0f;
constexpr int kNoColumnRuleKind = 4;  // the differences game lists in every column
// High enough that find_count does not normally shorten a free-play list; free_game_max_count_objs
// limits the number of types there instead.
constexpr int kFreePlayFindCount = 10000;

// The value of the leading decimal digits, 0 when there are none; digits
// past int's range read as its largest value.
int LeadingNumber(std::string_view text) {
  // from_chars would accept a leading minus, so the digit test comes first and "-3" reads as 0.
  // Text behind the digits is ignored, which is why "2*" reads as 2 without removing the star.
  if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // On overflow from_chars leaves value untouched, so the largest int has to be returned
  // explicitly.
  return result.ec == std::errc::result_out_of_range ? INT_MAX : value;
}

// An index of [0, size) drawn with RandomIntOrLow; size must not be 0.
size_t RandomIndex(size_t size) {
  const int drawn = RandomIntOrLow(0, static_cast<int>(size) - 1);
  // Forces the draw into range whatever the helper returns, since callers index with it directly.
  return std::clamp<size_t>(static_cast<size_t>(std::max(drawn, 0)), 0, size - 1);
}

// Removes entries while there are more than limit: a random one with
// random_list, else the first.
void TrimTo(std::vector<TFindEntry>& entries, long long limit) {
  // The size is compared as a signed number: against an unsigned -1 nothing would be removed,
  // while here a negative limit empties the list. Without random_list, five entries and a limit of
  // 3 lose the first two.
  while (!entries.empty() && static_cast<long long>(entries.size()) > limit) {
    const size_t at = g_GameParams.random_list ? RandomIndex(entries.size()) : 0;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

bool HasType(const std::vector<TFindEntry>& entries, const std::string& type) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const TFindEntry& e) { return e.type == type; });
}

// The player's current emotion value; false without a profile.
bool CurrentEmotion(int& value) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  value = profile->progress.GetLocationState(g_CurrentPlayer).mood;
  return true;
}

bool AdmitsEmotion(const THidingObjectDesc& desc, int emotion) {
  return desc.min_emotion <= emotion && emotion <= desc.max_emotion;
}

engBitmapFont* LineFont(const THidingObjectDesc& desc) {
  if (!g_MainResources || desc.alternative_font.empty()) return nullptr;
  return g_MainResources->GetFont(desc.alternative_font);
}

}  // namespace

void CBaseGame::BuildFindCandidates(const std::string& finds) {
  starred_find_names.clear();
  find_names.clear();
  if (g_FreePlayMode) {
    std::map<std::string, int> counts;
    for (const auto& [id, field] : g_WorldObjectRegistry.fields)
      for (const auto& object : field.objects) {
        // Objects with a combi_mutex above 0 and decor are not things to look for in free play.
        // The rest are added up by type over all fields, so each type becomes one candidate, in
        // string order.
        if (object->combi_mutex > 0) continue;
        const THidingObjectDesc* desc = object->GetDescription();
        if (!desc || desc->decor) continue;
        ++counts[desc->type];
      }
    for (const auto& [type, count] : counts) find_names.push_back({type, count});
    // A negative maximum counts as none.
    TrimTo(find_names, std::max(g_GameParams.free_game_max_count_objs, 0));
    find_count = kFreePlayFindCount;
  } else {
    // For "key,red#2*|cup#1" this gives the starred candidate key with count 2 and extra text red,
    // then the plain candidate cup with count 1. A piece without '#' is dropped, so an empty text
    // adds nothing.
    std::string_view rest = finds;
    for (;;) {
      const size_t bar = rest.find('|');
      const std::string_view piece = rest.substr(0, bar);
      const size_t comma = piece.find(',');
      const size_t hash = piece.find('#');
      if (hash != std::string_view::npos) {
        std::string_view extra;
        if (comma != std::string_view::npos)
          extra =
              hash > comma ? piece.substr(comma + 1, hash - comma - 1) : piece.substr(comma + 1);
        const int count = LeadingNumber(piece.substr(hash + 1));
        const std::string type(piece.substr(0, comma != std::string_view::npos ? comma : hash));
        auto& list = piece.back() == '*' ? starred_find_names : find_names;
        list.push_back({type, count});
        find_name_extras.push_back({type, std::string(extra)});
      }
      // The exit test stands after the piece is handled because the last piece has no '|' behind
      // it.
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  }
  BuildFindList();
}

// Works on copies of the candidates, so it can be called again, and with random_list each call may
// choose differently. Without list_game the find list ends up empty.
void CBaseGame::BuildFindList() {
  listed_count = 0;
  find_list.clear();
  std::set<std::string> unavailable, starredUnavailable;
  if (list_game) {
    list_game->Clear();
    const auto keepAvailable = [this](std::vector<TFindEntry>& entries,
                                      std::set<std::string>& dropped) {
      std::erase_if(entries, [&](const TFindEntry& e) {
        if (IsNameAvailable(e.type)) return false;
        dropped.insert(e.type);
        return true;
      });
    };
    // Starred candidates lose only the types that do not suit the player's emotion value; the
    // trimming to find_count below applies to the plain ones alone.
    std::vector<TFindEntry> starred = starred_find_names;
    keepAvailable(starred, starredUnavailable);
    std::vector<TFindEntry> chosen = find_names;
    keepAvailable(chosen, unavailable);
    // A negative find_count removes every entry, never more.
    TrimTo(chosen, find_count);
    if (chosen.size() >= 2 && g_GameParams.random_list)
      std::swap(chosen.front(), chosen[RandomIndex(chosen.size())]);
    // Starred entries go to the front, where the place limit below reaches them first. Inserting
    // one by one reverses them: starred a, b and plain c give b, a, c.
    for (const TFindEntry& entry : starred) chosen.insert(chosen.begin(), entry);

    std::vector<TFindEntry> all = starred_find_names;
    all.insert(all.end(), find_names.begin(), find_names.end());
    long long found = 0;
    for (const auto& [type, value] : found_counts) found += value;
    long long skipped = 0;
    // The limit is the number of finds still open, and each barred entry raises it by one so that
    // it costs no place. With find_count 5, two finds and one barred entry, four entries are
    // visited and three can be listed.
    for (size_t n = 0;
         n < chosen.size() && static_cast<long long>(n) < find_count - found + skipped; ++n) {
      const TFindEntry& entry = chosen[n];
      // One candidate entry with a count of 0 bars its type, even where another entry of that type
      // has a positive count.
      const bool barred = std::any_of(all.begin(), all.end(), [&](const TFindEntry& e) {
        return e.type == entry.type && e.count <= 0;
      });
      if (barred) {
        ++skipped;
        continue;
      }
      if (g_WorldObjectRegistry.FindObject(entry.type)) find_list.push_back(entry);
    }
  }
  // This compares the number of distinct types found, not the sum of their finds.
  if (static_cast<long long>(found_counts.size()) >= find_count) find_list.clear();

  for (TFindEntry& entry : find_list)
    if (THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(entry.type)) {
      // The count from the parameter is replaced by the number of objects this game really holds;
      // the result can be ignored because CountMatches sets the count to 0 when it finds none.
      int present = 0;
      (void)CountMatches(desc, present, this);
      entry.count = present;
    }

  // The surplus over find_count goes from the back, one object at a time.
  long long total = 0;
  for (const TFindEntry& entry : find_list) total += entry.count;
  // Counts 2, 1, 3 with find_count 4 become 2, 1, 1: the last entry gives up its objects first and
  // is erased only when its final one goes.
  while (total > find_count) {
    const auto last = std::find_if(find_list.rbegin(), find_list.rend(),
                                   [](const TFindEntry& e) { return e.count > 0; });
    // Ends the loop when no entry has an object left to give, as with a negative find_count, which
    // even a total of 0 exceeds.
    if (last == find_list.rend()) break;
    // base() of a reverse iterator lies one past its element, so the next iterator's base is the
    // entry itself.
    if (last->count > 1)
      --last->count;
    else
      find_list.erase(std::next(last).base());
    --total;
  }

  // Added after the cut, with count 0, so these types take no place from the others and
  // AddListLine makes their lines inactive.
  for (const std::string& type : unavailable) find_list.push_back({type, 0});
  for (const std::string& type : starredUnavailable) find_list.push_back({type, 0});
  RefreshFindListPanel();
}

void CBaseGame::RefreshFindListPanel() {
  if (!list_game) return;
  listed_count = 0;
  found_total = 0;
  list_game->Clear();
  list_game->SetMaxShown(list_capacity);
  // Finds of types outside the candidate lists do not use up find_count. The sum must be ready
  // before any line is added, because AddListLine reads found_total.
  for (const auto& [type, value] : found_counts)
    if (HasType(find_names, type) || HasType(starred_find_names, type)) found_total += value;
  if (found_total >= find_count) return;

  bool wentThrough = true;
  for (const TFindEntry& entry : find_list) {
    // AddListLine raises listed_count, so the test is repeated before each entry.
    if (listed_count >= find_count - found_total) {
      wentThrough = false;
      break;
    }
    if (THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(entry.type))
      AddListLine(desc, list_game, entry.count);
  }
  SortFindListLines();
  // Cleared only after the loop, because AddListLine compares against it. If the loop stopped
  // early, the line of that type may not have been reached, so the name is kept for the next
  // refresh.
  if (wentThrough) g_LastFoundType.clear();
}

void CBaseGame::AddListLine(THidingObjectDesc* desc, CBaseListBox* list, int count) {
  if (!desc || !list) return;
  const std::u16string name = g_Localization.GetText(desc->name_desc.c_str());
  engBitmapFont* font = LineFont(*desc);
  int present = 0;
  if (CountMatches(desc, present, this)) {
    int n = std::min(count, present);
    // Taken before the cap below, which changes the number shown but not whether the line is
    // active.
    const bool active = n > 0;
    std::u16string text = name;
    if (n > 0) {
      const int remaining = find_count - found_total;
      // With find_count 10, six finds and three objects already listed, an entry of 2 is cut to 1,
      // and its text then carries no number.
      if (listed_count + n > remaining) n = std::max(remaining - listed_count, 0);
      listed_count += n;
      if (n > 1) text = FormatWideText(u"%ls \u2116%d", name.c_str(), n);
    }
    if (CListBoxBaseElement* line = list->AddTextWithIcon(text, desc, font, n)) {
      line->SetAnimation("list_line");
      line->available = active;
      line->alpha = active ? kActiveLineAlpha : kInactiveLineAlpha;
    }
    return;
  }
  // No object of the type is left in this game.
  if (CListBoxBaseElement* line = list->AddTextWithIcon(name, desc, font, -1)) {
    line->SetAnimation("list_line");
    line->alpha = kInactiveLineAlpha;
    line->available = false;
    // Types finished earlier rest on the crossed-out frame at once; the one found last is left to
    // play the animation and gets the particle.
    if (g_LastFoundType != desc->type)
      line->hold_last_frame = true;
    else
      line->SetParticle(g_GameParams.list_particle_accept);
  }
}

bool CBaseGame::IsObjectEligible(CWorldObject* object) {
  if (!object || !list_game) return false;
  if (!object->GetInventoryCastObj().empty()) return false;
  const THidingObjectDesc* own = object->GetDescription();
  if (!own) return false;
  const auto listsType = [&](int index) {
    const CListBoxBaseElement* line = list_game->GetItem(index);
    return line && line->description && line->description->type == own->type;
  };
  const int lines = list_game->GetCount();
  // Lines are counted from 1 here, so with ten to a column a line at 11 refuses the object. This
  // pass runs first, so a later-column line wins over one in the first column.
  if (g_GameParams.vertical_toolbar && game_type != kNoColumnRuleKind)
    for (int i = 1; i <= lines; ++i)
      if (listsType(i - 1) && i > list_game->GetMaxInColumn()) return false;
  for (int i = 0; i < lines; ++i)
    if (listsType(i)) return true;
  return false;
}

// No owner is passed to the lookup, so objects of other games count too, unlike in CountMatches.
// Without a profile no type is available, and BuildFindList then lists every candidate with count
// 0.
bool CBaseGame::IsNameAvailable(const std::string& type) {
  int emotion = 0;
  if (!CurrentEmotion(emotion)) return false;
  std::vector<CWorldObject*> objects;
  if (!g_WorldObjectRegistry.CollectByType(type, objects)) return false;
  return std::any_of(objects.begin(), objects.end(), [&](CWorldObject* object) {
    const THidingObjectDesc* desc = object->GetDescription();
    return desc && AdmitsEmotion(*desc, emotion);
  });
}

bool CBaseGame::CountMatches(THidingObjectDesc* desc, int& count, CBaseGame* owner) {
  count = 0;
  if (!desc) return false;
  std::vector<CWorldObject*> objects;
  // The false result is what makes AddListLine treat the type as finished.
  if (!g_WorldObjectRegistry.CollectByType(desc->type, objects, owner)) return false;
  count = static_cast<int>(objects.size());
  return true;
}

int CBaseGame::GetFoundCount(THidingObjectDesc* desc) {
  if (!desc) return 0;
  const auto it = found_counts.find(desc->type);
  return it == found_counts.end() ? 0 : it->second;
}

bool CBaseGame::IsInEmotionRange(CWorldObject* object) {
  const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
  int emotion = 0;
  // The order matters: the description is tested before its use, and emotion is read only once
  // CurrentEmotion has set it.
  return desc && CurrentEmotion(emotion) && AdmitsEmotion(*desc, emotion);
}

void CBaseGame::SortFindListLines() {
  if (!list_game || !g_GameParams.vertical_toolbar) return;
  // Each inactive line goes behind the rest; the lines keep their order.
  const int lines = list_game->GetCount();
  int at = 0;
  // The number of steps is fixed in advance so that moved lines are not visited again. After a
  // move the next line slides into position at, so at stays. With A and C inactive, A B C D
  // becomes B D A C.
  for (int checked = 0; checked < lines; ++checked) {
    const CListBoxBaseElement* line = list_game->GetItem(at);
    if (line && !line->available)
      list_game->MoveItemToEnd(at);
    else
      ++at;
  }
}
