/*
 * Loads one puzzle description and turns it into lists: the picture, sound and effect names for
 * the caller to look up, and the rules the description breaks. CheckPuzzleDescription is the way
 * in; it loads through a throwaway mini-game object, gathers the names from each sprite and from
 * the description itself, then runs the rule checks. Some games have their checks here, and the
 * other families are handed to their own modules. The findings end up in one result, in the order
 * the checks run. A failed load ends the work before any of this and leaves read false.
 */
#include "PuzzleCheck.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "CodePuzzleCheck.h"
#include "DialPuzzleCheck.h"
#include "MovingPuzzleCheck.h"
#include "PicturePuzzleCheck.h"
#include "PlacePuzzleCheck.h"
#include "SliderPuzzleCheck.h"
#include "TurningPuzzleCheck.h"
#include "dialogs/HintObjectDialog.h"
#include "games/TemplateMiniGame.h"
#include "xml/PaletteDesc.h"
#include "xml/SpriteStates.h"

namespace {

constexpr int kSafe = 17, kDoor = 26, kChain = 31, kEyes = 58;
constexpr int kMusicBox = 21, kBoiler = 22, kNotepad = 29, kFlower = 44;
constexpr int kPage = 0, kPreviousArrow = 1, kNextArrow = 2;
constexpr size_t kDoorPictures = 4;  // drawn, normal, hover, selected
constexpr size_t kEyePictures = 3;   // at start, closed, open
// Values of mutex in the chain. They overlap the notepad's, so a value means nothing without its
// game type.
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
  // An empty list is valid and names no eye, whereas "|" cuts into two empty pieces and both are
  // told.
  if (text.empty()) return;
  std::string_view rest = text;
  while (true) {
    const size_t bar = rest.find('|');
    // Without a further bar, bar is npos and substr takes the whole rest, so the last piece is
    // checked too. With 4 eyes, "0|4|x" passes 0, reports 4 as out of range and x as no index.
    const std::string piece(rest.substr(0, bar));
    char* end = nullptr;
    const long index = std::strtol(piece.c_str(), &end, 10);
    const std::string where = ElementName(i) + " <" + member + ">";
    // strtol leaves end at the first character it did not use, so "2a" is refused. The empty piece
    // needs its own test, since there end already stands on the closing zero.
    if (piece.empty() || *end != '\0')
      out.faults.push_back({where, "\"" + piece + "\" in \"" + text + "\" is no eye index"});
    else if (index < 0 || static_cast<size_t>(index) >= count)
      out.faults.push_back(
          {where, "eye index " + piece + " of " + std::to_string(count) + " eyes is out of range"});
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
}

// The answer as the sequence game reads it: cut at every blank, each piece
// read with C atoi rules, so an empty piece is element 0.
void CheckAnswer(const std::string& words, size_t count, TPuzzleCheck& out) {
  // The loop leaves only after a piece has been judged, so empty words still give one piece, read
  // as 0, which is out of range only when there are no elements.
  std::string_view rest = words;
  while (true) {
    const size_t blank = rest.find(' ');
    // Two blanks in a row count: "1  2" reads as 1, 0, 2, and text that is no number also becomes
    // 0.
    const std::string piece(rest.substr(0, blank));
    const long index = std::atol(piece.c_str());
    if (index < 0 || static_cast<size_t>(index) >= count)
      out.faults.push_back({"words", "answer index " + std::to_string(index) + " of " +
                                         std::to_string(count) +
                                         " elements is out of range, so the tune never ends"});
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
}

bool HasType(const std::vector<TPaletteElementXML>& list, int type) {
  return std::any_of(list.begin(), list.end(),
                     [type](const TPaletteElementXML& e) { return e.type == type; });
}

void CheckFlower(const std::vector<TSpriteStates>& elements, const TPaletteDesc* palette,
                 TPuzzleCheck& out) {
  // The set drops duplicates and sorts, so levels 0, 0, 1, 3 become 0, 1, 3 and the walk stops at
  // 3 with expected at 2.
  std::set<int> levels;
  for (const TSpriteStates& e : elements) levels.insert(e.mutex);
  int expected = 0;
  for (int level : levels) {
    // Only the first gap is told; past it each later level would differ from the count as well.
    if (level != expected) {
      out.faults.push_back({"Sprites_Desc_States",
                            "the levels (mutex) do not run from 0 without a gap: level " +
                                std::to_string(expected) +
                                " has no petal, so the flower is done before the later ones"});
      break;
    }
    ++expected;
  }
  // Told once for the whole flower. The palette tests in the loop below are skipped when it is
  // null, which avoids reading through null and spares a message per petal.
  if (!palette)
    out.faults.push_back({"Sprites_Desc_States",
                          "no palette description (the HUD's \"main_palette\"), so no petal "
                          "can be painted"});
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    if (palette && !HasType(palette->Brushes, e.brush))
      out.faults.push_back(
          {ElementName(i) + " <brush>", "brush " + std::to_string(e.brush) +
                                            " is not in the palette's description, so the petal is "
                                            "never painted"});
    if (palette && !HasType(palette->Paints, e.paint))
      out.faults.push_back(
          {ElementName(i) + " <paint>", "paint " + std::to_string(e.paint) +
                                            " is not in the palette's description, so the petal is "
                                            "never painted"});
    TDialogHintObj note;
    if (e.dialog.empty())
      out.faults.push_back({ElementName(i) + " <dialog>",
                            "no dialog: a press without its colour tells the player nothing"});
    else if (!ReadObjectNote(e.dialog, note))
      out.faults.push_back(
          {ElementName(i) + " <dialog>", "note \"" + e.dialog + "\" missing or not read whole"});
  }
}

// Each group is looked for on its own, so an empty list gives three messages; several elements of
// one group are accepted.
void CheckNotepad(const std::vector<TSpriteStates>& elements, TPuzzleCheck& out) {
  const auto has = [&elements](int group) {
    return std::any_of(elements.begin(), elements.end(),
                       [group](const TSpriteStates& e) { return e.mutex == group; });
  };
  if (!has(kPage))
    out.faults.push_back({"Sprites_Desc_States", "the notepad has no page (mutex 0)"});
  if (!has(kPreviousArrow))
    out.faults.push_back(
        {"Sprites_Desc_States", "the notepad has no previous-page arrow (mutex 1)"});
  if (!has(kNextArrow))
    out.faults.push_back({"Sprites_Desc_States", "the notepad has no next-page arrow (mutex 2)"});
}

// Judges only what is left empty. Names that are filled in are listed by CheckPuzzleDescription,
// for the caller to look up.
void CheckBoiler(const TWordsDesc& desc, TPuzzleCheck& out) {
  const std::vector<TSpriteStates>& elements = desc.Sprites_Desc_States;
  if (elements.empty())
    out.faults.push_back({"Sprites_Desc_States", "the boiler has no ingredient"});
  if (desc.mask_boiler.empty())
    out.faults.push_back(
        {"mask_boiler", "no picture of the boiler's mouth, so nothing is thrown in"});
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].icon_spt.empty())
      out.faults.push_back(
          {ElementName(i) + " <icon_spt>", "no icon, so the player cannot see when it is wanted"});
    if (elements[i].drop_spt.empty())
      out.faults.push_back({ElementName(i) + " <drop_spt>", "no picture to carry"});
  }
  const std::pair<const char*, const std::string*> effects[] = {
      {"fire_anim", &desc.fire_anim},
      {"steam_def_anim", &desc.steam_def_anim},
      {"steam_right_anim", &desc.steam_right_anim},
      {"steam_wrong_anim", &desc.steam_wrong_anim}};
  for (const auto& [member, name] : effects)
    if (name->empty()) out.faults.push_back({member, "no effect named"});
}

void CheckRules(const std::vector<TSpriteStates>& elements, int gameType, TPuzzleCheck& out) {
  const auto fault = [&out](size_t i, const std::string& why) {
    out.faults.push_back({ElementName(i), why});
  };
  // A signed count, so comparing it with need_state or first_state does not turn a negative value
  // into a large unsigned one.
  const auto pictures = [](const TSpriteStates& e) { return static_cast<int>(e.States.size()); };
  switch (gameType) {
    case kSafe:
      for (size_t i = 0; i < elements.size(); ++i) {
        const TSpriteStates& e = elements[i];
        // With 4 pictures the range is 0 to 3; an element without pictures fails for any value.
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
      // The need_states must be a permutation of 0 to n-1, and after sorting that means each value
      // equals its index. Three panels with 0, 2, 2 fail at index 1, and with 1, 2, 3 at index 0.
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
      // Exactly one source is required, while targets may be many, so only their absence is told.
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
        // For this game drop_spt holds a list of eyes, not a picture name, and both lists index
        // the same sprite list.
        CheckIndexList(e.neighbors, "neighbors", i, elements.size(), out);
        CheckIndexList(e.drop_spt, "drop_spt", i, elements.size(), out);
      }
      break;
    default:
      break;
  }
}

}  // namespace

// The list has to keep step with the switches in CheckRules and CheckPuzzleDescription: a type
// handled there but absent here is not announced to callers.
bool IsCheckedPuzzleType(int gameType) {
  return gameType == kSafe || gameType == kDoor || gameType == kChain || gameType == kEyes ||
         gameType == kMusicBox || gameType == kBoiler || gameType == kNotepad ||
         gameType == kFlower || IsTurningPuzzleType(gameType) || IsMovingPuzzleType(gameType) ||
         IsDialPuzzleType(gameType) || IsCodePuzzleType(gameType) || IsSliderPuzzleType(gameType) ||
         IsPlacePuzzleType(gameType) || IsPicturePuzzleType(gameType);
}

TPuzzleCheck CheckPuzzleDescription(const std::string& path, int gameType,
                                    const TPaletteDesc* palette, const TPictureLookup& pictures) {
  TPuzzleCheck out;
  CDescriptionProbe probe;
  // Returning here leaves read false and the lists empty, which a caller must not take for a
  // description without faults.
  if (!probe.LoadDescription(path.c_str())) return out;
  out.read = true;
  // desc and elements refer into probe, so probe has to live until the last check has run.
  const TWordsDesc& desc = probe.desc;
  const std::vector<TSpriteStates>& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"States", &e.States},
        {"States_Over", &e.States_Over},
        {"States_Press", &e.States_Press},
        {"States_Finished", &e.States_Finished}};
    for (const auto& [member, names] : lists)
      for (const std::string& name : *names)
        out.pictures.push_back({ElementName(i) + " <" + member + ">", name});
    // The eyes game reads drop_spt as indices; the boiler as a picture.
    const std::pair<const char*, const std::string*> singles[] = {
        {"mask_spt", &e.mask_spt},
        {"icon_spt", &e.icon_spt},
        {"drop_spt", gameType == kBoiler ? &e.drop_spt : nullptr}};
    for (const auto& [member, name] : singles)
      if (name && !name->empty())
        out.pictures.push_back({ElementName(i) + " <" + member + ">", *name});
    for (const std::string* sound : {&e.user_sound1, &e.user_sound2})
      if (!sound->empty()) out.sounds.push_back({ElementName(i) + " <user_sound>", *sound});
    if (!e.press_sound.empty())
      out.sounds.push_back({ElementName(i) + " <press_sound>", e.press_sound});
    if (!e.particle_fx.empty())
      out.effects.push_back({ElementName(i) + " <particle_fx>", e.particle_fx});
  }
  if (!desc.mask_boiler.empty()) out.pictures.push_back({"mask_boiler", desc.mask_boiler});
  if (!desc.mask_spt.empty()) out.locationPictures.push_back({"mask_spt", desc.mask_spt});
  // fire_anim is left out for the open lock, where it names a frame animation that CheckOpenLock
  // looks up itself.
  const std::pair<const char*, const std::string*> effects[] = {
      {"user_particle1", &desc.user_particle1},
      {"user_particle2", &desc.user_particle2},
      {"fire_anim", ReadsFireAnimAsAnimation(gameType) ? nullptr : &desc.fire_anim},
      {"steam_def_anim", &desc.steam_def_anim},
      {"steam_right_anim", &desc.steam_right_anim},
      {"steam_wrong_anim", &desc.steam_wrong_anim}};
  for (const auto& [member, name] : effects)
    if (name && !name->empty()) out.effects.push_back({member, *name});
  CheckRules(elements, gameType, out);
  switch (gameType) {
    case kMusicBox:
      CheckAnswer(desc.words, elements.size(), out);
      break;
    case kFlower:
      CheckFlower(elements, palette, out);
      break;
    case kNotepad:
      CheckNotepad(elements, out);
      break;
    case kBoiler:
      CheckBoiler(desc, out);
      break;
    default:
      break;
  }
  CheckTurningPuzzle(desc, gameType, out);
  if (IsDialPuzzleType(gameType)) CheckDialPuzzle(probe.board, desc, gameType, out);
  // This check returns its faults instead of adding to out; they are moved over, as the returned
  // list is not used again.
  for (auto& fault : CheckMovingPuzzle(desc, gameType)) out.faults.push_back(std::move(fault));
  if (IsCodePuzzleType(gameType)) CheckCodePuzzle(desc, gameType, out);
  CheckSliderPuzzle(desc, gameType, pictures, out);
  // No test of the type is needed in front: CheckPlacePuzzle returns without a change for types
  // that are not its own.
  CheckPlacePuzzle(desc, gameType, out);
  CheckPicturePuzzle(desc, gameType, pictures, out);
  return out;
}
