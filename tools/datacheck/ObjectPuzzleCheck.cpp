/*
 * Checks a game record together with the description file its path names, for four kinds of
 * puzzle. CheckObjectPuzzle chooses the helper by game type, and each helper here reads the file
 * itself and stops after one fault when that fails, since the later rules need its data. Rules
 * that can be judged on the spot become faults, while names of sprites, sounds, effects and
 * animations are collected in the same result for the caller to resolve.
 */
#include "ObjectPuzzleCheck.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WindowGameCheck.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "games/BaseGame.h"
#include "games/FieldMiniGame.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/PuzzleDesc.h"
#include "xml/ReadWordsDesc.h"
#include "xml/WordsDesc.h"

namespace {

constexpr int kFifteen = 10, kLetterRows = 12, kMemory = 16;
constexpr int kFifteenSide = 4;

// The index counts from 0, so the fourth word is told as "words <i> 3".
std::string Item(const char* list, size_t i) {
  return std::string(list) + " <i> " + std::to_string(i);
}

// The conversion's status is dropped, and the result goes into messages and sprite names.
std::string Narrow(const std::u16string& text) {
  std::string out;
  static_cast<void>(WideToUtf8(text, out));
  return out;
}

// The letters of the set as the game keys them, with their highlight sizes.
struct TLetterSet {
  // The key is the first UTF-16 unit of an entry's letter field. The value is always true, and
  // CheckLetterRows asks only whether the key is there.
  std::map<char16_t, bool> letters;
  // Stays false when the set could not be read, so that CheckLetterRows skips its letter test
  // instead of faulting every word for one bad file.
  bool read = false;
};

// The letter set the description names: every entry of four fields, its
// three pictures in the set's script, and all highlights of one positive size.
TLetterSet CheckLetterSet(const std::string& description, const std::string& path,
                          const TScriptLookup& scripts, TObjectPuzzleCheck& out) {
  TLetterSet set;
  TLettersDesc letters;
  if (path.empty() || !ReadDescriptionFile(path.c_str(), kLettersDescRoot, &letters)) {
    out.faults.push_back(
        {description, "Letters",
         "letter set \"" + path + "\" missing or not read whole: the game refuses to start"});
    return set;
  }
  set.read = true;
  // The script may be null. The picture names are still handed back then, but no highlight sizes
  // can be compared.
  engResourceSet* script = scripts(path, "Resources", letters.Resources);
  const char* const looks[] = {"normal", "second", "highlight"};
  bool sized = false;
  float width = 0.0f, height = 0.0f;
  for (size_t i = 0; i < letters.Letters.size(); ++i) {
    const std::string where = Item("Letters", i);
    std::u16string entry;
    static_cast<void>(Utf8ToWide(letters.Letters[i], entry));
    // Starting with one field lets each bar open the next: "a|n|s|h" gives four fields, and
    // "a|n|s|" also gives four, the last one empty.
    std::vector<std::u16string> fields(1);
    for (char16_t c : entry)
      if (c == u'|')
        fields.emplace_back();
      else
        fields.back() += c;
    // An empty letter field is turned away here because its first unit is the key taken below.
    if (fields.size() != 4 || fields[0].empty()) {
      out.faults.push_back(
          {path, where,
           "\"" + letters.Letters[i] + "\" is not a letter and its three pictures split by \"|\""});
      continue;
    }
    set.letters[fields[0][0]] = true;
    for (size_t look = 0; look < 3; ++look) {
      // Field 0 is the letter, so the three pictures are fields 1 to 3.
      const std::string name = Narrow(fields[look + 1]);
      out.sprites.push_back({path, where + " " + looks[look], name, letters.Resources});
      const auto* sprite =
          script ? static_cast<const RSprite*>(script->Find(RES_SPRITE, name)) : nullptr;
      if (look != 2 || !sprite) continue;
      if (sprite->rectWidth <= 0.0f || sprite->rectHeight <= 0.0f) continue;  // told by the caller
      // The first highlight of positive size sets the measure for the rest, compared exactly.
      // After a 40 by 40 one, a later 40 by 42 is a fault.
      if (!sized) {
        sized = true;
        width = sprite->rectWidth;
        height = sprite->rectHeight;
      } else if (sprite->rectWidth != width || sprite->rectHeight != height) {
        out.faults.push_back(
            {path, where + " highlight",
             "\"" + name + "\" is " + std::to_string(static_cast<int>(sprite->rectWidth)) + " by " +
                 std::to_string(static_cast<int>(sprite->rectHeight)) + ", the other highlights " +
                 std::to_string(static_cast<int>(width)) + " by " +
                 std::to_string(static_cast<int>(height)) + ": the rows take one cell size"});
      }
    }
  }
  // Asked only when the script was found, because without it no size could have been read and this
  // fault would be misleading.
  if (script && !sized)
    out.faults.push_back({path, "Letters",
                          "no letter has a highlight picture of positive size: the game refuses "
                          "the set"});
  return set;
}

// Checks the description, then its letter set, then each word against that set, and last the
// record's own parameters. Faults inside the description are filed under its path, those of the
// record under main and element.
void CheckLetterRows(const std::string& main, const std::string& element, const TGame& game,
                     const TScriptLookup& scripts, TObjectPuzzleCheck& out) {
  const std::string& path = game.path;
  TReadWordsDesc desc;
  if (!ReadDescriptionFile(path.c_str(), kReadWordsDescRoot, &desc)) {
    out.faults.push_back(
        {main, element, "letter description \"" + path + "\" missing or not read whole"});
    return;
  }
  out.sounds.push_back({path, "user_sound1", desc.user_sound1, {}});
  out.sounds.push_back({path, "user_sound2", desc.user_sound2, {}});
  const TLetterSet set = CheckLetterSet(path, desc.Letters, scripts, out);
  // Maps each word in lower case to the index of the first word spelled so.
  std::map<std::u16string, size_t> spelled;
  for (size_t i = 0; i < desc.words.size(); ++i) {
    const std::string where = Item("words", i);
    std::u16string word;
    static_cast<void>(Utf8ToWide(desc.words[i], word));
    // An empty word still goes on to the duplicate test, so a second empty word gets two faults.
    if (word.empty()) out.faults.push_back({path, where, "an empty word is never shown"});
    for (char16_t c : word) {
      // Only A to Z are folded: "Cab" looks up c, a and b, so the set must list these letters in
      // lower case. A capital outside that range is looked up as it stands.
      const char16_t key = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
      if (set.read && !set.letters.count(key)) {
        out.faults.push_back({path, where,
                              "\"" + desc.words[i] + "\" has the letter \"" +
                                  Narrow(std::u16string(1, c)) +
                                  "\", which the set lacks: the word is left out"});
        // One missing letter is enough to leave the word out, so each word gets at most one such
        // fault.
        break;
      }
    }
    // try_emplace keeps the index already stored, so every later repeat is reported against the
    // first word. With "Cat" at 0 and "CAT" at 3, word 3 is told to be word 0.
    const auto [at, first] = spelled.try_emplace(ToLowerWide(word), i);
    if (!first)
      out.faults.push_back({path, where,
                            "\"" + desc.words[i] + "\" is word " + std::to_string(at->second) +
                                " but for case: spelling one removes both rows"});
  }
  const std::string params = element + " <game_params>";
  const std::string findCount = LookUpGameParam(game.game_params, "find_count");
  // atoi gives 0 for empty text and for text that does not start with a number, so these fall
  // under the same fault as a count of 0.
  if (std::atoi(findCount.c_str()) < 1)
    out.faults.push_back({main, params, "\"find_count\" below 1: no row is shown"});
  // These two are tested for being present, not for their values.
  for (const char* name : {"char_score", "fade_out_coeff"})
    if (LookUpGameParam(game.game_params, name).empty())
      out.faults.push_back({main, params, std::string("no \"") + name + "\""});
  out.effects.push_back(
      {main, params + " particle", LookUpGameParam(game.game_params, "particle"), {}});
}

void CheckFifteen(const std::string& main, const std::string& element, const TGame& game,
                  TObjectPuzzleCheck& out) {
  const std::string& path = game.path;
  TPuzzleDesc board;
  if (!ReadDescriptionFile(path.c_str(), kPuzzleDescRoot, &board)) {
    out.faults.push_back(
        {main, element, "puzzle description \"" + path + "\" missing or not read whole"});
    return;
  }
  TFieldGeometry g;
  // The grid is compared only after FieldGeometryOf has succeeded. The segments must number 4
  // times 4, that is 16, so that tile 15 is the last one and can be the gap.
  if (!FieldGeometryOf(board.field_data, &g) || g.columns != kFifteenSide ||
      g.rows != kFifteenSide || board.field_data.segments != kFifteenSide * kFifteenSide)
    out.faults.push_back(
        {path, "field_data", "the board is not 4 by 4 in 16 segments: the gap is tile 15"});
  const std::pair<const char*, const std::string*> pictures[] = {
      {"inactive_image", &board.inactive_image},
      {"active_image", &board.active_image},
      {"over_image", &board.over_image}};
  // The names are handed back even when empty or when the board above was at fault. Their script
  // stays blank because they are looked up among the location's sprites.
  for (const auto& [member, name] : pictures)
    out.locationSprites.push_back({path, member, *name, {}});
  out.sounds.push_back({path, "user_sound1", board.user_sound1, {}});
}

void CheckMemory(const std::string& main, const std::string& element, const TGame& game,
                 const TObjectLookup& objects, TObjectPuzzleCheck& out) {
  const std::string& path = game.path;
  TWordsDesc desc;
  if (!ReadDescriptionFile(path.c_str(), kWordsDescRoot, &desc)) {
    out.faults.push_back(
        {main, element, "card description \"" + path + "\" missing or not read whole"});
    return;
  }
  out.sounds.push_back({path, "Puzzle <user_sound1>", desc.Puzzle.user_sound1, {}});
  long pairs = 0;
  for (size_t i = 0; i < desc.Memory_Desc.size(); ++i) {
    const TMemoryDesc& kind = desc.Memory_Desc[i];
    const std::string where = "Memory_Desc <object_pair> " + std::to_string(i);
    // Counts of zero or less are left out so that they cannot cancel others: counts of 3, -1 and 2
    // make 5 pairs, which is 10 cards.
    if (kind.cnt > 0) pairs += kind.cnt;
    const THidingObjectDesc* card = objects(kind.name);
    // The kind's pairs are already counted at this point, so an unknown card still adds to the
    // cells the board must have.
    if (!card) {
      out.faults.push_back(
          {path, where, "no object description \"" + kind.name + "\": no card is made"});
      continue;
    }
    if (card->type != card->name)
      out.faults.push_back({path, where,
                            "the card \"" + kind.name + "\" has type \"" + card->type +
                                "\": a restored card is made by its type, which must be its name"});
    if (card->to_image_anim.empty() || card->to_shirt_anim.empty())
      out.faults.push_back({path, where,
                            "the card \"" + kind.name +
                                "\" lacks its turn to the face or to the back (to_image_anim, "
                                "to_shirt_anim)"});
    // Both names are handed on even when one is empty and has just been faulted.
    out.animations.push_back({path, where + " to_image_anim", card->to_image_anim, {}});
    out.animations.push_back({path, where + " to_shirt_anim", card->to_shirt_anim, {}});
  }
  if (pairs == 0)
    out.faults.push_back({path, "Memory_Desc", "no pair at all: the game is over at once"});
  const long cells = static_cast<long>(desc.width) * static_cast<long>(desc.height);
  // Each side is tested on its own because two negative sides would give a positive product. A 3
  // by 3 board has 9 cells and fails for 5 pairs, while a board with cells to spare passes.
  if (desc.width < 1 || desc.height < 1 || cells < 2 * pairs)
    out.faults.push_back({path, "width",
                          std::to_string(desc.width) + " by " + std::to_string(desc.height) +
                              " cells, fewer than the " + std::to_string(2 * pairs) + " cards"});
}

}  // namespace

bool IsObjectPuzzleType(int gameType) {
  return gameType == kFifteen || gameType == kLetterRows || gameType == kMemory ||
         IsPictureBoardType(gameType);
}

// A game type outside the four gives an empty result, the same as a record without faults, so
// IsObjectPuzzleType is needed to tell the two apart.
TObjectPuzzleCheck CheckObjectPuzzle(const std::string& main, const std::string& element,
                                     const TGame& game, const TScriptLookup& scripts,
                                     const TObjectLookup& objects) {
  TObjectPuzzleCheck out;
  if (game.game_type == kLetterRows) CheckLetterRows(main, element, game, scripts, out);
  if (game.game_type == kFifteen) CheckFifteen(main, element, game, out);
  if (game.game_type == kMemory) CheckMemory(main, element, game, objects, out);
  if (IsPictureBoardType(game.game_type)) CheckPictureBoard(main, element, game, out);
  return out;
}
