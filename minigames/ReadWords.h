// The letter rows word game (type code 12) in the mini-game window: each row
// holds the letters of one word of its description, shuffled; two letters of
// a row are exchanged by clicking one and then the other, and a row that
// spells its word (whatever the case) scores, fades and lets the next word
// move up. Complete when no word is left. It plays in the inside view
// (progress state 1); the other views are the field base's.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "games/FieldMiniGame.h"
#include "xml/ReadWordsDesc.h"

class CBaseGui;
class engQuadSprite;
class engResourceSet;

// One letter of the set with its pictures (null when the script has none).
struct TLetterCell {
  engQuadSprite* normal = nullptr;
  engQuadSprite* second = nullptr;  // kept, never drawn
  engQuadSprite* highlight = nullptr;
  char16_t letter = 0;
};

// A row of the game: its word as written and the letters shown, in order.
struct TLetterRow {
  std::u16string word;
  std::vector<const TLetterCell*> cells;
};

class CReadWords : public CFieldMiniGame {
 public:
  // Longer words are left out: they would not fit a row, and the shuffle
  // takes time in the square of the length.
  static constexpr size_t kMaxWordLetters = 64;

  CReadWords();
  // Puts the HUD's "ButtonHint" back to its normal look.
  ~CReadWords() override;

  // The field Init; in the inside view also the solved rows, the find list,
  // "char_score", "fade_out_coeff" and the place text.
  bool Init() override;            // 1
  void Update(float dt) override;  // 4
  void Render() override;          // 8
  bool IsCompleted() override { return solved; }
  // The field base's views, then the description of the record's path.
  [[nodiscard]] bool LoadGame(TGame* desc) override;  // 18
  // The solved words into initial_scene_text; always false.
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override;  // 34
  // The description of the game record's path (never a path of the save),
  // then the saved solved words.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  // "(solved/solved + rows)".
  std::string GetCounterText() const override;  // 47
  // The rows' words not solved yet, up to find_count lines.
  void BuildFindList() override;  // 62
  // The solved words as a "Serialize" text.
  std::string SaveState() override;  // 77
  // The solved words of a "Serialize" text; false, words kept, when it does
  // not read.
  bool LoadState(const char* text) override;  // 78
  // The exchange has landed.
  void ResetSelection() override;  // 82

  // The pointer's cursor while it is over a drawn letter.
  virtual void UpdateLetterCursor(float x, float y);

  // Reads the description and builds the rows; false (logged with the file)
  // when the description or its letter set does not read.
  [[nodiscard]] bool LoadWordsFile(const char* path);
  // Reads the letter set named by the description's Letters; false for a
  // missing file, another root, or a set without a highlight picture of
  // positive size (the cell size of the layout and the hit test).
  [[nodiscard]] bool LoadLetters();
  void BuildRows();
  // Shuffles in place; the first letter of a word of two or more never
  // stays first.
  void ShuffleWord(std::u16string& text);
  // The cell of the character with "A" to "Z" lowered; null when none.
  const TLetterCell* FindLetter(char16_t c) const;
  // The offset of a cell of a row of n cells from the area's corner.
  engVector GetLetterOffset(int row, int cell, int count) const;
  // The row under the height, -1 when none.
  int RowAtY(float y) const;
  // The row and (in *cell) cell under the point, -1 when none.
  int LetterAt(float x, float y, int* cell) const;
  std::u16string GetRowText(int row) const;
  void SwapLetters(int row, int a, int b);
  // The click of this frame on the hovered letter.
  void ApplyClick();
  // Rows that already spell their word count as solved.
  void CollectSolvedRows();

  TReadWordsDesc description;
  std::unique_ptr<engResourceSet> letter_resources;
  std::map<char16_t, TLetterCell> letter_map;
  std::vector<TLetterRow> rows;
  float cell_width = 0.0f;
  float cell_height = 0.0f;
  int hover_row = -1, hover_cell = -1;
  int pick_row = -1, pick_cell = -1;
  bool held_last_frame = false;
  int swap_row = -1, swap_cell_a = -1, swap_cell_b = -1;
  std::set<std::string> solved_words;  // UTF-8
  int char_score = 0;
  CBaseGui* place_desc = nullptr;
  int fading_row = -1;
  float fade_alpha = 1000.0f;
  float fade_out_coeff = 0.0f;

 private:
  bool InInsideView() const;
  // The screen point of a cell.
  engVector CellPoint(int row, int cell) const;
  // The picture a cell is drawn with this frame, null when it is not drawn.
  engQuadSprite* DrawnSprite(int row, int cell) const;
  void PlayDescSound(const std::string& name) const;
};
