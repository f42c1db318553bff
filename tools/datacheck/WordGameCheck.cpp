/*
 * Checks one word search or strange puzzle record and gathers two kinds of result in a single
 * TObjectPuzzleCheck: faults as finished text, and the sprite, sound and effect names that remain
 * to be looked up. CheckWordGame loads the description and passes it, with that result, to the
 * checker the game type selects; the checkers only append. The word search runs in stages, grid
 * geometry, then letters, then listed words, and stops at the first stage that fails because the
 * next one builds on it. The strange puzzle has no such chain, so one bad piece does not keep the
 * others from being checked.
 */
#include "WordGameCheck.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/TextConvert.h"
#include "games/BaseGame.h"
#include "games/FieldMiniGame.h"
#include "games/GameType.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/PuzzleDesc.h"
#include "xml/WordsDesc.h"

namespace {

constexpr const char* kMainScript = "Data/main.res";
// The description does not name this sprite, so it is asked for with every word search and looked
// up in the main script, not the location's.
constexpr const char* kWordLine = "spt_word_line";

// The index counts from zero, so the first piece reads "Sprite 0 <States>".
std::string Where(size_t i, const char* member) {
  return "Sprite " + std::to_string(i) + " <" + member + ">";
}

// The names of a "finds" text as the game lists them: each piece up to its
// "," or "#"; pieces without "#" are not read.
std::vector<std::string> FindNames(std::string_view finds) {
  std::vector<std::string> names;
  for (;;) {
    // For the last piece find gives npos, and substr then takes all that is left.
    const size_t bar = finds.find('|');
    const std::string_view piece = finds.substr(0, bar);
    // "cat,3#a|dog#b|owl" gives "cat" and "dog": without a comma min falls back to the "#", and
    // "owl" has none. A piece that starts with "#" gives an empty name, which LiesInGrid later
    // turns down.
    if (const size_t hash = piece.find('#'); hash != std::string_view::npos)
      names.emplace_back(piece.substr(0, std::min(hash, piece.find(','))));
    // Must leave before the prefix is removed: npos + 1 wraps to 0, nothing would be cut off and
    // the loop would not end.
    if (bar == std::string_view::npos) break;
    finds.remove_prefix(bar + 1);
  }
  return names;
}

// Whether the word (lower case) lies in the grid from some cell along one of
// the eight directions; a word read backwards lies along the opposite one.
bool LiesInGrid(const std::u16string& grid, const TFieldGeometry& g, const std::u16string& word) {
  // An empty word would compare no letters and so count as found.
  if (word.empty()) return false;
  const int length = static_cast<int>(word.size());
  for (int start = 0; start < g.columns * g.rows; ++start)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        // A zero step would compare the whole word with one cell, so "aa" would match a single
        // "a".
        if (dx == 0 && dy == 0) continue;
        const int c0 = start % g.columns, r0 = start / g.columns;
        const int c1 = c0 + dx * (length - 1), r1 = r0 + dy * (length - 1);
        // The run is straight, so with the start on the grid it is enough to test the last cell.
        // On 10 columns a word of 4 going right fits from column 6 (ends at 9) but not from 7
        // (ends at 10). This also keeps a run from wrapping into the next row.
        if (c1 < 0 || c1 >= g.columns || r1 < 0 || r1 >= g.rows) continue;
        bool all = true;
        for (int k = 0; k < length && all; ++k)
          all = grid[size_t((r0 + dy * k) * g.columns + c0 + dx * k)] == word[size_t(k)];
        if (all) return true;
      }
  return false;
}

// The names are collected before the grid is examined, so they are handed back even when a bad
// grid ends the check early.
void ChecGAME_FIND_WORDS(const std::string& main, const std::string& element, const TGame& game,
                         const TWordsDesc& desc, const std::string& locationScript,
                         TObjectPuzzleCheck& out) {
  const std::string& path = game.path;
  for (const auto& [member, name] : {std::pair<const char*, const std::string*>{
                                         "Puzzle <inactive_image>", &desc.Puzzle.inactive_image},
                                     {"Puzzle <active_image>", &desc.Puzzle.active_image},
                                     {"Puzzle <over_image>", &desc.Puzzle.over_image}})
    if (!name->empty()) out.locationSprites.push_back({path, member, *name, {}});
  if (!desc.mask_spt.empty())
    out.sprites.push_back({path, "mask_spt", desc.mask_spt, locationScript});
  out.sprites.push_back({main, element, kWordLine, kMainScript});
  if (!desc.user_sound1.empty()) out.sounds.push_back({path, "user_sound1", desc.user_sound1, {}});

  TFieldGeometry g;
  std::string why;
  // The geometry is used only after success; the cell count and the divisions by the column count
  // in LiesInGrid depend on it.
  if (!FieldGeometryOf(desc.Puzzle.field_data, &g, &why)) {
    out.faults.push_back({path, "Puzzle <field_data>", why});
    return;
  }
  std::u16string letters;
  Utf8ToWide(desc.words, letters);
  const size_t cells = size_t(g.columns * g.rows);
  // Letters are counted after conversion, so one written in two UTF-8 bytes counts once. A grid of
  // 10 by 8 needs 80: 79 are a fault, while of 85 the last 5 are cut off below.
  if (letters.size() < cells) {
    out.faults.push_back({path, "words",
                          std::to_string(letters.size()) + " letters for " + std::to_string(cells) +
                              " cells: the game refuses the description"});
    return;
  }
  const std::u16string grid = ToLowerWide(letters.substr(0, cells));
  // The word list belongs to the record, not the description, so a missing word is reported under
  // main and element.
  for (const std::string& name : FindNames(LookUpGameParam(game.game_params, "finds"))) {
    std::u16string word;
    Utf8ToWide(name, word);
    // Both sides are lowered, so case makes no difference to the search.
    if (!LiesInGrid(grid, g, ToLowerWide(word)))
      out.faults.push_back({main, element + " <game_params> finds",
                            "word \"" + name + "\" lies in the grid of " + path +
                                " along none of the eight directions, so it is never found"});
  }
}

void ChecGAME_STRANGE_PUZZLE_GAME(const TGame& game, const TWordsDesc& desc,
                                  const std::string& locationScript, TObjectPuzzleCheck& out) {
  const std::string& path = game.path;
  const engVector origin = desc.Puzzle.field_data.position;
  const auto& pieces = desc.Sprites_Desc_States;
  // No return is needed here: the loop has nothing to do and the mask below is still handed back.
  if (pieces.empty())
    out.faults.push_back({path, "Sprites_Desc_States", "no piece: the puzzle is solved at once"});
  for (size_t i = 0; i < pieces.size(); ++i) {
    const TSpriteStates& e = pieces[i];
    if (e.States.empty())
      out.faults.push_back(
          {path, Where(i, "States"), "no picture: the piece can be neither seen nor picked"});
    for (const auto& [member, names] :
         {std::pair<const char*, const std::vector<std::string>*>{"States", &e.States},
          {"States_Press", &e.States_Press},
          {"States_Finished", &e.States_Finished}})
      for (const std::string& name : *names)
        out.locationSprites.push_back({path, Where(i, member), name, {}});
    if (!e.mask_spt.empty())
      out.locationSprites.push_back({path, Where(i, "mask_spt"), e.mask_spt, {}});
    for (const auto& [member, sound] :
         {std::pair<const char*, const std::string*>{"user_sound1", &e.user_sound1},
          {"user_sound2", &e.user_sound2},
          {"user_sound_rotate", &e.user_sound_rotate}})
      if (!sound->empty()) out.sounds.push_back({path, Where(i, member), *sound, {}});
    if (!e.particle_fx.empty())
      out.effects.push_back({path, Where(i, "particle_fx"), e.particle_fx, {}});
    // The target is relative to the field's position. With the field at 100,50 and a need_position
    // of 700,20 it is 800,70, which is off a board 800 wide because the right and bottom edges are
    // exclusive.
    const engVector target = origin + e.need_position;
    if (target.x < 0.0f || target.y < 0.0f || target.x >= game.back_width ||
        target.y >= game.back_height)
      out.faults.push_back({path, Where(i, "need_position"),
                            "target " + std::to_string(static_cast<int>(target.x)) + "," +
                                std::to_string(static_cast<int>(target.y)) + " lies off the " +
                                std::to_string(static_cast<int>(game.back_width)) + " by " +
                                std::to_string(static_cast<int>(game.back_height)) +
                                " board, so the piece is never laid home"});
  }
  if (!desc.mask_spt.empty())
    out.sprites.push_back({path, "mask_spt", desc.mask_spt, locationScript});
}

}  // namespace

bool IsWordGameType(int gameType) {
  return gameType == GAME_FIND_WORDS || gameType == GAME_STRANGE_PUZZLE_GAME;
}

TObjectPuzzleCheck CheckWordGame(const std::string& main, const std::string& element,
                                 const TGame& game, const std::string& locationScript) {
  TObjectPuzzleCheck out;
  TWordsDesc desc;
  // A description that was not read whole is not checked any further. The fault goes to the
  // record, since that is where the path is given.
  if (!ReadDescriptionFile(game.path.c_str(), "TWordsDesc", &desc)) {
    out.faults.push_back({main, element,
                          "description \"" + game.path +
                              "\" missing or not read whole as a "
                              "\"TWordsDesc\""});
    return out;
  }
  // Any type but the word search takes the second branch, so the caller must have asked
  // IsWordGameType first.
  if (game.game_type == GAME_FIND_WORDS)
    ChecGAME_FIND_WORDS(main, element, game, desc, locationScript, out);
  else
    ChecGAME_STRANGE_PUZZLE_GAME(game, desc, locationScript, out);
  return out;
}
