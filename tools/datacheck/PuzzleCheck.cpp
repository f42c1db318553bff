#include "PuzzleCheck.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "games/TemplateMiniGame.h"
#include "xml/SpriteStates.h"

namespace {

constexpr int kSafe = 17, kDoor = 26, kChain = 31, kEyes = 58;
constexpr size_t kDoorPictures = 4;  // drawn, normal, hover, selected
constexpr size_t kEyePictures = 3;   // at start, closed, open
constexpr int kLink = 0, kSource = 1, kTarget = 2, kConnector = 3;

// The template games' own description load; no game rules of its own.
class CDescriptionProbe : public CTemplateMiniGame {
 public:
  bool IsSolved() override { return false; }
};

std::string ElementName(size_t i) { return "Sprite " + std::to_string(i); }

// An eye's index list as the game cuts it: at every "|", each piece one index.
// Pieces that are not whole numbers are told as they stand.
void CheckIndexList(const std::string& text, const char* member, size_t i, size_t count,
                    TPuzzleCheck& out) {
  if (text.empty()) return;
  std::string_view rest = text;
  while (true) {
    const size_t bar = rest.find('|');
    const std::string piece(rest.substr(0, bar));
    char* end = nullptr;
    const long index = std::strtol(piece.c_str(), &end, 10);
    const std::string where = ElementName(i) + " <" + member + ">";
    if (piece.empty() || *end != '\0')
      out.faults.push_back({where, "\"" + piece + "\" in \"" + text + "\" is no eye index"});
    else if (index < 0 || static_cast<size_t>(index) >= count)
      out.faults.push_back(
          {where, "eye index " + piece + " of " + std::to_string(count) + " eyes is out of range"});
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
}

void CheckRules(const std::vector<TSpriteStates>& elements, int gameType, TPuzzleCheck& out) {
  const auto fault = [&out](size_t i, const std::string& why) {
    out.faults.push_back({ElementName(i), why});
  };
  const auto pictures = [](const TSpriteStates& e) { return static_cast<int>(e.States.size()); };
  switch (gameType) {
    case kSafe:
      for (size_t i = 0; i < elements.size(); ++i) {
        const TSpriteStates& e = elements[i];
        if (e.need_state < 0 || e.need_state >= pictures(e))
          fault(i, "need_state " + std::to_string(e.need_state) + " is not one of its " +
                       std::to_string(pictures(e)) + " pictures, so the safe never opens");
      }
      break;
    case kDoor: {
      std::vector<int> places;
      for (size_t i = 0; i < elements.size(); ++i) {
        const TSpriteStates& e = elements[i];
        if (e.States.size() < kDoorPictures)
          fault(i, "a panel needs four pictures (drawn, normal, hover, selected), it has " +
                       std::to_string(e.States.size()));
        places.push_back(e.need_state);
      }
      std::vector<int> sorted = places;
      std::sort(sorted.begin(), sorted.end());
      for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i)) {
          out.faults.push_back({"Sprites_Desc_States",
                                "the panels' need_states are not each place of the door once, "
                                "so the door never opens"});
          break;
        }
      break;
    }
    case kChain: {
      int sources = 0, targets = 0;
      for (size_t i = 0; i < elements.size(); ++i) {
        const TSpriteStates& e = elements[i];
        if (e.first_state < 0 || e.first_state >= pictures(e))
          fault(i, "first_state " + std::to_string(e.first_state) + " is not one of its " +
                       std::to_string(pictures(e)) + " pictures");
        if (e.mutex == kConnector && pictures(e) < 2)
          fault(i, "a connector needs a dark and a lit picture");
        if (e.mutex == kLink && pictures(e) < 2) fault(i, "a link with one picture never turns");
        sources += e.mutex == kSource ? 1 : 0;
        targets += e.mutex == kTarget ? 1 : 0;
      }
      if (sources != 1)
        out.faults.push_back(
            {"Sprites_Desc_States",
             "the chain needs one source (mutex 1), it has " + std::to_string(sources)});
      if (targets == 0)
        out.faults.push_back({"Sprites_Desc_States", "the chain has no target (mutex 2)"});
      break;
    }
    case kEyes:
      for (size_t i = 0; i < elements.size(); ++i) {
        const TSpriteStates& e = elements[i];
        if (e.States.size() < kEyePictures)
          fault(i, "an eye needs three pictures (at start, closed, open), it has " +
                       std::to_string(e.States.size()));
        CheckIndexList(e.neighbors, "neighbors", i, elements.size(), out);
        CheckIndexList(e.drop_spt, "drop_spt", i, elements.size(), out);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool IsCheckedPuzzleType(int gameType) {
  return gameType == kSafe || gameType == kDoor || gameType == kChain || gameType == kEyes;
}

TPuzzleCheck CheckPuzzleDescription(const std::string& path, int gameType) {
  TPuzzleCheck out;
  CDescriptionProbe probe;
  if (!probe.LoadDescription(path.c_str())) return out;
  out.read = true;
  const std::vector<TSpriteStates>& elements = probe.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    for (const std::string& name : e.States)
      out.pictures.push_back({ElementName(i) + " <States>", name});
    for (const std::string* sound : {&e.user_sound1, &e.user_sound2})
      if (!sound->empty()) out.sounds.push_back({ElementName(i) + " <user_sound>", *sound});
    if (!e.particle_fx.empty())
      out.effects.push_back({ElementName(i) + " <particle_fx>", e.particle_fx});
  }
  CheckRules(elements, gameType, out);
  return out;
}
