// The word search (type code 11) shown in the mini-game window: a grid of
// letters whose words, listed in the HUD's find list, are chosen by a press
// on the first letter and one on the last along one of the eight straight
// directions. A listed word (either way round, whatever its case) is struck
// through, scores per letter and leaves the list; the list emptied solves
// the game. Its description record ("TWordsDesc") is also what the template
// games read.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/VMPolygon.h"
#include "engine/Vector.h"
#include "games/PuzzleGame.h"
#include "xml/WordsDesc.h"

class CFindWords : public CPuzzleGame {
 public:
  CFindWords();
  // Puts the HUD's "ButtonHint" back to its normal look.
  ~CFindWords() override;

  // The puzzle Init, then the "finds" list, "char_score", the word line
  // sprite and the line colours.
  bool Init() override;                             // 1
  void Update(float dt) override;                   // 4
  void Render() override;                           // 8
  bool IsGoalReached() override { return solved; }  // 14
  std::string GetCounterText() const override;      // 47
  // The "finds" names not found yet, up to find_count or the list's capacity.
  void BuildFindList() override;  // 62
  // Letters never move.
  int SwapElements(int, int, const TMiniGameField&) override { return 0; }  // 76
  // The letter cells, the found words and their letter indices.
  std::string SaveState() override;  // 77
  // Adds the saved cells to loaded_cells and the saved words to found_words;
  // letter indices off the board are dropped.
  bool LoadState(const char* text) override;           // 78
  bool AllowsElementSwap() override { return false; }  // 80
  std::string GetExtraText() override { return {}; }   // 81
  // Reads a "TWordsDesc" description (disk, then the file-system module)
  // into desc with the board origin moved by the window's back position;
  // false, desc kept, for a missing file, another root or fewer letters in
  // words than segments (logged with the file).
  bool LoadDescription(const char* path) override;  // 83
  // One inset square per letter cell for the line test.
  void BuildFieldShape() override;  // 87

  // The centre of a cell index in floating point; (0, 0) off the board.
  engVector CellCentre(int index) const;
  // The letters of the selection, in selection order.
  std::u16string SelectedWord() const;
  // Matches the selection against the list lines; on a match records the
  // word, scores and refills the list. The selection is emptied.
  void CheckSelectedWord();

  TWordsDesc desc;
  std::u16string letters;                // desc.words in UTF-16: letter i is letters[i]
  engQuadSprite* mask_sprite = nullptr;  // the description's mask_spt; not owned
  engQuadSprite* word_line_sprite = nullptr;
  int char_score = 0;
  int selection_state = 0;  // 0 idle, 1 choosing the last letter, 2 word just checked
  bool mouse_held_last_frame = false;
  int start_cell = -1;
  engVector start_point;
  std::vector<int> selection;  // nearest to the first letter first
  std::map<std::string, std::set<int>> found_words;
  std::vector<std::pair<int, VMPolygon>> cell_shapes;
  VMPolygon selection_shape;
  engVector end_point;
  uint32_t line_colour = 0;
  uint32_t found_line_colour = 0;

 private:
  void UpdateSelection(bool freshPress, float mx, float my);
};
