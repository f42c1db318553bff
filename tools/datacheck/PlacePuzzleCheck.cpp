/*
 * Checks the descriptions of five game types against the rules that decide whether their boards
 * can be finished. CheckPlacePuzzle picks one check by type code, and that check walks the
 * description's sprite list, naming an element by its index there. The same field changes meaning
 * from check to check: mutex splits pegs from tokens, marks keyholes and key sets, or joins
 * glasses into pairs. Findings are appended to the caller's result. Only the open-lock check reads
 * further files, to follow its animation's name to the resource it plays.
 */
#include "PlacePuzzleCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FrameAnimation.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "engine/XmlText.h"
#include "xml/WordsDesc.h"

namespace {

constexpr int kCollectRight = 20, kSwapCounters = 24, kOpenLock = 27, kMotion = 53, kSwap = 59;
constexpr int kPlace = 0, kKeyhole = 10;
constexpr const char* kAnimationList = "Data/Scripts/Animations/Animations.xml";

std::string Where(size_t i, const char* member) {
  return "Sprite " + std::to_string(i) + " <" + member + ">";
}

std::string PointText(const engVector& p) {
  return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

const char* TextOf(const TiXmlElement* e) {
  const char* text = e ? e->GetText() : nullptr;
  return text ? text : "";
}

// The ids of a neighbours text as the game reads them: every piece followed
// by "|", read with C atoi rules; a last piece without "|" is not read.
std::vector<int> NeighbourIds(const std::string& text) {
  std::vector<int> ids;
  std::string_view rest = text;
  // Text after the last bar never reaches atoi: "3|5|7" gives 3 and 5, and "3||" gives 3 and 0,
  // because an empty piece reads as 0.
  for (size_t bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
    ids.push_back(std::atoi(std::string(rest.substr(0, bar)).c_str()));
    rest.remove_prefix(bar + 1);
  }
  return ids;
}

void CheckMotion(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  // emplace keeps the first peg of an id; the neighbours of a later peg with the same id are not
  // read.
  std::map<int, size_t> pegs;  // id -> element
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == kPlace) pegs.emplace(elements[i].first_state, i);
  // Grooves run one way: a 5 in peg 2's list lets a token go from 2 to 5, and the way back needs a
  // 2 in peg 5's list.
  std::map<int, std::vector<int>> grooves;
  for (const auto& [id, i] : pegs) {
    for (int to : NeighbourIds(elements[i].neighbors)) {
      if (!pegs.count(to))
        out.faults.push_back(
            {Where(i, "neighbors"),
             "id " + std::to_string(to) + " in \"" + elements[i].neighbors + "\" names no peg"});
      else
        grooves[id].push_back(to);
    }
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& token = elements[i];
    if (token.mutex == kPlace) continue;
    // The game gives a token the id of the first peg standing exactly under it.
    const auto on =
        std::find_if(elements.begin(), elements.end(), [&token](const TSpriteStates& e) {
          // Exact float equality, so a token even a fraction off counts as standing on no peg.
          return e.mutex == kPlace && e.position == token.position;
        });
    if (on == elements.end()) {
      out.faults.push_back(
          {Where(i, "position"), "the token at " + PointText(token.position) +
                                     " stands exactly on no peg, so it has no place to move from"});
      continue;
    }
    // Breadth-first walk from the token's own peg, which counts as reached, so a token that starts
    // on its target passes. Other tokens in the way are not considered: the walk tells whether a
    // route exists at all.
    std::set<int> reached = {on->first_state};
    std::deque<int> next = {on->first_state};
    while (!next.empty()) {
      const int id = next.front();
      next.pop_front();
      // Only an id that is new to the set is queued, which ends the walk on grooves that form a
      // ring. Indexing the map gives a peg without grooves an empty list.
      for (int to : grooves[id])
        if (reached.insert(to).second) next.push_back(to);
    }
    if (!pegs.count(token.need_state))
      out.faults.push_back({Where(i, "need_state"), "target " + std::to_string(token.need_state) +
                                                        " names no peg, so the board is never "
                                                        "solved"});
    else if (!reached.count(token.need_state))
      out.faults.push_back({Where(i, "need_state"),
                            "the grooves lead from peg " + std::to_string(on->first_state) +
                                " to no way onto target peg " + std::to_string(token.need_state)});
  }
}

// Whether the named animation of the list plays on for ever; empty when it
// does not, else what loops. Unknown names and unreadable files are told.
std::string AnimationLoops(const std::string& name, bool& listed) {
  listed = false;
  TiXmlDocument list;
  const TiXmlElement* root = nullptr;
  if (!LoadXmlFromPack(kAnimationList, list) || !(root = list.FirstChildElement("Animations")))
    return {};
  std::string path;
  // Stops at the first entry of that name with a path; an entry whose path is empty is passed
  // over.
  for (const TiXmlElement* a = root->FirstChildElement("Animation"); a && path.empty();
       a = a->NextSiblingElement("Animation"))
    if (name == TextOf(a->FirstChildElement("name"))) path = TextOf(a->FirstChildElement("path"));
  if (path.empty()) return {};
  listed = true;
  TiXmlDocument file;
  const TiXmlElement* resource = nullptr;
  if (!LoadXmlFromPack(path.c_str(), file) || !file.FirstChildElement("Animation") ||
      !(resource = file.FirstChildElement("Animation")->FirstChildElement("Resource")) ||
      !resource->Attribute("path"))
    return {};
  engResourceSet set(resource->Attribute("path"));
  // One looping part is enough, and its name becomes the answer for the message.
  for (const TiXmlElement* part = resource->FirstChildElement("part"); part;
       part = part->NextSiblingElement("part")) {
    const auto* animation = static_cast<const RAnimation*>(
        set.Find(RES_ANIMATION, TextOf(part->FirstChildElement("name"))));
    if (animation && (animation->mode & ANIM_LOOP)) return animation->name;
  }
  return {};
}

void CheckOpenLock(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  size_t holes = 0;
  std::map<int, int> sets;  // set -> keys
  bool keySeen = false, keyBeforeHoleTold = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (!e.States.empty()) out.cornerPictures.push_back({Where(i, "States"), e.States.front()});
    if (e.mutex == kKeyhole) {
      ++holes;
      if (keySeen && !keyBeforeHoleTold) {
        out.faults.push_back({Where(i, "mutex"),
                              "a keyhole after a key: the pick takes the topmost element, so a "
                              "keyhole over a key would be taken instead of it"});
        keyBeforeHoleTold = true;
      }
    } else {
      keySeen = true;
      // A key with mutex 0 belongs to no set and is not counted; 10 cannot name a set, because
      // that value marks a keyhole.
      if (e.mutex != 0) ++sets[e.mutex];
    }
  }
  std::vector<int> full;
  // A set is full with at least one key per hole: with 3 keyholes, a set of 3 keys is and a set of
  // 2 is not. Without the test for zero holes, each set would pass and a lock with nothing to fill
  // would look solvable.
  for (const auto& [set, keys] : sets)
    if (holes > 0 && static_cast<size_t>(keys) >= holes) full.push_back(set);
  const std::string holesText = std::to_string(holes) + (holes == 1 ? " keyhole" : " keyholes");
  if (full.empty())
    out.faults.push_back({"Sprites_Desc_States",
                          "no set has keys for all " + holesText + ", so the chest never opens"});
  else if (full.size() > 1)
    out.faults.push_back({"Sprites_Desc_States",
                          "sets " + std::to_string(full[0]) + " and " + std::to_string(full[1]) +
                              " both have keys for all " + holesText + ": one set opens it"});
  if (!desc.fire_anim.empty()) {
    bool listed = false;
    const std::string loops = AnimationLoops(desc.fire_anim, listed);
    if (!listed)
      out.faults.push_back(
          {"fire_anim", "animation \"" + desc.fire_anim + "\" is not in " + kAnimationList});
    else if (!loops.empty())
      out.faults.push_back({"fire_anim", "animation \"" + desc.fire_anim + "\" loops (" + loops +
                                             "): its play never ends, so the chest never opens"});
  }
}

void CheckSwap(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  std::map<int, size_t> ids;  // first_state -> first glass
  std::map<int, std::vector<size_t>> pairs;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (const auto [at, fresh] = ids.emplace(e.first_state, i); !fresh)
      out.faults.push_back(
          {Where(i, "first_state"), "first_state " + std::to_string(e.first_state) + " is Sprite " +
                                        std::to_string(at->second) +
                                        "'s as well: a restored row cannot tell them apart"});
    if (e.mutex != 0) pairs[e.mutex].push_back(i);
  }
  // Integer division: 7 elements allow pairs 1 to 3. Glasses with mutex 0 were left out of the map
  // and are not judged here.
  const int wholePairs = static_cast<int>(elements.size() / 2);
  for (const auto& [pair, glasses] : pairs)
    if (glasses.size() != 2 || pair < 1 || pair > wholePairs)
      out.faults.push_back(
          {Where(glasses.front(), "mutex"),
           "pair " + std::to_string(pair) + " is held by " + std::to_string(glasses.size()) +
               (glasses.size() == 1 ? " glass" : " glasses") + ", not two of pairs 1 to " +
               std::to_string(wholePairs) + ", so the row is never solved"});
  // Starts at the first slot without a point: 8 elements with 5 points give messages for slots 5,
  // 6 and 7, and surplus points are ignored.
  for (size_t slot = desc.points.size(); slot < elements.size(); ++slot)
    out.faults.push_back(
        {"points", "slot " + std::to_string(slot) + " has no bend vector, so its exchanges jump"});
}

// Exchanges only pass the start places round among the pieces, so the targets must be those same
// places, each used as often as it occurs.
void CheckExchange(const TWordsDesc& desc, TPuzzleCheck& out) {
  const auto& elements = desc.Sprites_Desc_States;
  std::multiset<std::pair<float, float>> places;
  for (const TSpriteStates& e : elements) places.insert({e.position.x, e.position.y});
  for (size_t i = 0; i < elements.size(); ++i) {
    const engVector& target = elements[i].need_position;
    const auto at = places.find({target.x, target.y});
    if (at != places.end()) {
      // Erasing through the iterator removes one copy, where erasing by value would drop equal
      // places too. With starts (10,10) and (20,20) and two targets (10,10), the first target uses
      // the place up and the second is reported.
      places.erase(at);
      continue;
    }
    out.faults.push_back({Where(i, "need_position"),
                          "target " + PointText(target) +
                              " is not a start place left over by the others: exchanges never "
                              "bring every piece home"});
  }
}

}  // namespace

bool IsPlacePuzzleType(int gameType) {
  return gameType == kCollectRight || gameType == kSwapCounters || gameType == kOpenLock ||
         gameType == kMotion || gameType == kSwap;
}

// CheckPuzzleDescription asks this so as not to list the name among the particle effects;
// CheckOpenLock looks it up in the animation list instead.
bool ReadsFireAnimAsAnimation(int gameType) { return gameType == kOpenLock; }

void CheckPlacePuzzle(const TWordsDesc& desc, int gameType, TPuzzleCheck& out) {
  switch (gameType) {
    case kMotion:
      CheckMotion(desc, out);
      break;
    case kOpenLock:
      CheckOpenLock(desc, out);
      break;
    case kSwap:
      CheckSwap(desc, out);
      break;
    case kSwapCounters:
    case kCollectRight:
      CheckExchange(desc, out);
      break;
    default:
      break;
  }
}
