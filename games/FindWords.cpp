/*
 * Runs a word search: mouse presses choose a straight run of letter cells, and the run is compared
 * with the lines of the find list. Update feeds the mouse to UpdateSelection, a small state
 * machine that rebuilds the selection and, on the second press, hands it to CheckSelectedWord. A
 * match goes into found_words, which BuildFindList then uses to leave the word out and Render to
 * light its cells and strike it through. The game counts as solved once the list has no lines.
 * LoadDescription has to supply the letters and the board before any of this has something to work
 * on.
 */
#include "games/FindWords.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/player/LevelScore.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Geometry.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "engine/TextFormat.h"
#include "engine/ViewDrawing.h"
#include "engine/WideFormat.h"
#include "games/GameType.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "xml/DescriptionFile.h"
#include "xml/MiniGameState.h"
#include "xml/MiniGameWordsSerialize.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kLitLook = 0, kDimLook = 1;
// The inset of a cell's square in the line test, and the line's half width.
constexpr float kCellInset = 4.0f, kLineHalfWidth = 0.1f;
// end_point while the mouse is over no cell.
constexpr float kNoEnd = -100.0f;

// The clamp keeps the value within one byte, so the shift into the top byte below neither loses
// bits nor wraps a negative number.
uint32_t WindowAlpha() { return static_cast<uint32_t>(std::clamp(g_WindowOpenness, 0, 255)); }

uint32_t WindowWhite() { return (WindowAlpha() << 24) | 0xFFFFFFu; }

// The colour's own top byte is masked off and the window's alpha takes its place: 0xFF102030 at an
// openness of 128 becomes 0x80102030.
uint32_t WindowColour(uint32_t rgb) { return (WindowAlpha() << 24) | (rgb & 0xFFFFFFu); }

CButton* HintButtonOf(CXDialog* menu) {
  return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
}

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  static_cast<void>(Utf8ToWide(text, wide));
  return wide;
}

// Turns round UTF-16 units, the same units by which letters is indexed.
std::u16string Reversed(std::u16string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

}  // namespace

CFindWords::CFindWords() {
  game_type = GAME_FIND_WORDS;
  // Starts with the marker for no cell, which Render tests before it draws the line being chosen.
  end_point = engVector(kNoEnd, kNoEnd);
}

CFindWords::~CFindWords() {
  // Undoes the disabling that Update repeats every frame; the button belongs to the menu and
  // outlives this game's use of it.
  if (CButton* hint = HintButtonOf(right_menu)) hint->SetButtonState(BS_NORMAL);
}

bool CFindWords::Init() {
  static_cast<void>(CPuzzleGame::Init());  // answers true
  const std::string finds = GetParam("finds");
  char_score = GetIntParam("char_score");
  BuildFindCandidates(finds);
  word_line_sprite = g_MainResources ? g_MainResources->GetSprite("spt_word_line") : nullptr;
  // The colours are copied from desc here, so the description has to be loaded by now; a load
  // after Init would leave the earlier colours in use.
  line_colour = desc.color_cast;
  found_line_colour = desc.color_stat;
  return true;
}

bool CFindWords::LoadDescription(const char* path) {
  if (!path) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kWordsDescRoot);
  if (!root) return false;
  // Reading goes into a copy, so a refusal further down leaves desc and letters as they were.
  TWordsDesc read = desc;
  static_cast<void>(ReadFromElement(*root, &read));  // a member that does not read keeps its value
  std::u16string readLetters = Wide(read.words);
  // Every letter cell needs its letter: a short text would be read past its end.
  if (read.Puzzle.field_data.segments > 0 &&
      readLetters.size() < static_cast<size_t>(read.Puzzle.field_data.segments)) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Word description %s refused: %zu letters for %d cells", path,
                                  readLetters.size(), read.Puzzle.field_data.segments);
    return false;
  }
  desc = std::move(read);
  letters = std::move(readLetters);
  // The move comes before the copy into board, so hit tests, line shapes and drawing all work in
  // the window's coordinates.
  desc.Puzzle.field_data.position = desc.Puzzle.field_data.position + window_back_pos;
  board = desc.Puzzle;
  mask_sprite = g_LocationResources ? g_LocationResources->GetSprite(desc.mask_spt) : nullptr;
  return true;
}

// Indices run along the rows. With 5 columns and a side of 40, index 7 is column 2, row 1, and its
// centre lies at (100, 60) from the board's position.
engVector CFindWords::CellCentre(int index) const {
  TFieldGeometry g;
  if (!FieldGeometryOf(board.field_data, &g) || index < 0 || index >= g.columns * g.rows) return {};
  const float side = static_cast<float>(g.side);
  return board.field_data.position +
         engVector(static_cast<float>(index % g.columns) * side + side / 2.0f,
                   static_cast<float>(index / g.columns) * side + side / 2.0f);
}

// The inset keeps a diagonal line off the cells beside it. With a side of 40 a square spans 4 to
// 36 in its cell, so a line crossing the shared corner at (40, 40) passes 4 units clear of both
// neighbours. The shapes hold absolute positions and must be rebuilt when the board or its cells
// change.
void CFindWords::BuildFieldShape() {
  cell_shapes.clear();
  TFieldGeometry g;
  if (!FieldGeometryOf(board.field_data, &g)) return;
  const float side = static_cast<float>(g.side);
  for (const auto& [cell, entry] : field_cells) {
    const float x = board.field_data.position.x + static_cast<float>(cell.first) * side;
    const float y = board.field_data.position.y + static_cast<float>(cell.second) * side;
    VMPolygon square;
    square.AddPoint(x + kCellInset, y + kCellInset);
    square.AddPoint(x + side - kCellInset, y + kCellInset);
    square.AddPoint(x + side - kCellInset, y + side - kCellInset);
    square.AddPoint(x + kCellInset, y + side - kCellInset);
    cell_shapes.emplace_back(entry.piece, std::move(square));
  }
}

void CFindWords::BuildFindList() {
  if (list_game) list_game->Clear();
  std::vector<std::u16string> found;
  // The keys keep the spelling in which the letters were picked, possibly backwards, so they are
  // lowered here and compared both ways below.
  for (const auto& [word, indices] : found_words) found.push_back(ToLowerWide(Wide(word)));
  for (const TFindEntry& entry : find_names) {
    // The limit is tested against the lines added so far, not the names passed over. With ten
    // names and a limit of six, finding a shown word brings the seventh name in.
    if (list_game &&
        (list_game->GetCount() >= find_count || list_game->GetCount() >= GetListCapacity()))
      break;
    const std::u16string name = Wide(entry.type);
    const std::u16string lower = ToLowerWide(name);
    const std::u16string backwards = Reversed(lower);
    if (std::any_of(found.begin(), found.end(),
                    [&](const std::u16string& word) { return word == lower || word == backwards; }))
      continue;
    if (list_game) static_cast<void>(list_game->AddText(name, 1, nullptr));
  }
}

std::string CFindWords::GetCounterText() const {
  return FormatText("(%d/%d)", static_cast<int>(found_words.size()), find_count);
}

// An index outside the text adds no letter, so the result can be shorter than the selection.
std::u16string CFindWords::SelectedWord() const {
  std::u16string word;
  for (const int index : selection)
    if (index >= 0 && static_cast<size_t>(index) < letters.size())
      word.push_back(letters[static_cast<size_t>(index)]);
  return word;
}

// Compares in lower case and both ways round, so a word may be picked from its last letter to its
// first. Without a list it returns at once and the selection stays.
void CFindWords::CheckSelectedWord() {
  if (!list_game) return;
  const std::u16string word = SelectedWord();
  const std::u16string lower = ToLowerWide(word);
  const std::u16string backwards = Reversed(lower);
  bool matched = false;
  for (int i = 0; i < list_game->GetCount() && !matched; ++i)
    if (const CListBoxBaseElement* line = list_game->GetItem(i)) {
      const std::u16string text = ToLowerWide(line->text);
      // The empty test stops a selection without letters from matching a line without text.
      matched = !word.empty() && (text == lower || text == backwards);
    }
  if (matched) {
    std::string key;
    static_cast<void>(WideToUtf8(word, key));
    // The set drops the picking order; Render needs only the cells and the smallest and largest
    // index. It must be filled before the selection is cleared below.
    found_words[key] = std::set<int>(selection.begin(), selection.end());
    // Five letters at a char_score of 10 add 50 points.
    AddLevelScore(static_cast<int>(selection.size()) * char_score, false);
    // Has to follow the entry in found_words, since the rebuilt list leaves out exactly the words
    // recorded there.
    BuildFindList();
    if (const TProfile* profile = g_ProfileManager.GetCurrentProfile();
        profile && !desc.user_sound1.empty())
      static_cast<void>(g_SoundManager.Play(desc.user_sound1.c_str(), false,
                                            profile->options.sound_volume, true));
  }
  selection.clear();
}

// Called once per frame. State 0 waits for a press on a letter cell, state 1 recomputes the run
// from the start cell to the cell under the mouse, and state 2 passes one frame before going idle.
// A second press off the cells or at a crooked angle still ends the choice: the selection is empty
// then, so nothing matches.
void CFindWords::UpdateSelection(bool freshPress, float mx, float my) {
  const TFieldCellKey cell = CellAt(mx, my, board.field_data);
  const auto at = field_cells.find(cell);
  switch (selection_state) {
    case 0:
      if (freshPress && at != field_cells.end()) {
        TFieldGeometry g;
        static_cast<void>(FieldGeometryOf(board.field_data, &g));
        start_cell = GridIndexOf(cell.first, cell.second, g.columns, g.rows);
        selection_state = 1;
        selection = {start_cell};
        start_point = end_point = engVector(mx, my);
      }
      break;
    case 1: {
      // A start without a valid index has no centre to measure from, so the choice is dropped.
      if (start_cell == -1) {
        selection_state = 0;
        break;
      }
      // Replaces the raw press position by the cell's centre. The angle below is then taken centre
      // to centre: two cells to the right with a side of 40 give (80, 0), where an off-centre
      // press would spoil the straight direction.
      start_point = CellCentre(start_cell);
      // The run is built anew each frame, so cells the mouse has left do not linger in it.
      selection.clear();
      end_point = engVector(kNoEnd, kNoEnd);
      if (at != field_cells.end()) {
        TFieldGeometry g;
        static_cast<void>(FieldGeometryOf(board.field_data, &g));
        end_point = CellCentre(GridIndexOf(cell.first, cell.second, g.columns, g.rows));
        const engVector v = end_point - start_point;
        if (IsEightWayAngle(v.Angle())) {
          BuildThickLinePolygon(selection_shape, start_point, end_point, kLineHalfWidth);
          std::vector<std::pair<float, int>> touched;
          // The squares come in the order of the cell map, which need not be the order along the
          // line, so the distance of each contact from the start is kept for sorting.
          for (const auto& [index, square] : cell_shapes) {
            engVector contact;
            if (square.Intersects(selection_shape, &contact, true, &start_point))
              touched.emplace_back((contact - start_point).Length(), index);
          }
          // Sorting by distance makes the letters read from the first press to the last: contacts
          // at 64, 0 and 24 become 0, 24 and 64.
          std::stable_sort(touched.begin(), touched.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
          for (const auto& [distance, index] : touched) selection.push_back(index);
        }
      }
      if (freshPress) {
        CheckSelectedWord();
        selection_state = 2;
      }
      break;
    }
    // A press that falls in this frame starts nothing; the next one can.
    case 2:
      selection_state = 0;
      break;
    default:
      break;
  }
}

void CFindWords::Update(float dt) {
  CBaseGame::Update(dt);
  if (CButton* hint = HintButtonOf(right_menu)) hint->SetButtonState(BS_DISABLED);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  // True only in the first frame of a press, so holding the button down does not count as the
  // second press.
  const bool freshPress = held && !mouse_held_last_frame;
  // Worked out again each frame from the list, so a list refilled later makes the game unsolved
  // again.
  if (list_game) solved = list_game->GetCount() == 0;
  if (solved) {
    CheckAchievements(ACHIEVEMENT_END);
    CheckAchievements(ACHIEVEMENT_SPEED);
    // An open modal dialog holds the goal back. With an empty list solved is set again next frame,
    // so the end is only delayed until the dialogs are closed.
    solved = !HasModalDialogs();
  }
  if (place_desc) place_desc->SetVisible(false);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  UpdateSelection(freshPress, mx, my);
  if (auto* text = dynamic_cast<CText*>(remaining_obj); text && list_game)
    text->SetText(FormatWideText(
        u"%d", static_cast<int>(find_names.size()) - static_cast<int>(found_words.size())));
  // Stored last, after freshPress has been derived from the previous frame's value.
  mouse_held_last_frame = held;
}

void CFindWords::Render() {
  CFieldMiniGame::Render();
  const uint32_t colour = WindowWhite();
  TFieldGeometry g;
  const bool grid = FieldGeometryOf(board.field_data, &g);
  const engVector& origin = board.field_data.position;
  if (grid) {
    for (const auto& [cell, entry] : field_cells) {
      const int k = entry.piece;
      if (IsMoving(k)) continue;
      // A cell is lit while it is in the current selection or belongs to a found word; the search
      // stops at the first word that holds it.
      bool lit = std::find(selection.begin(), selection.end(), k) != selection.end();
      for (auto it = found_words.begin(); !lit && it != found_words.end(); ++it)
        lit = it->second.count(k) > 0;
      const auto sprite = entry.sprites.find(lit ? kLitLook : kDimLook);
      if (sprite == entry.sprites.end() || !sprite->second) continue;
      DrawSpriteEx(sprite->second, origin.x + static_cast<float>(cell.first * g.side),
                   origin.y + static_cast<float>(cell.second * g.side), 0.0f, 1.0f, 0.0f, &colour,
                   nullptr);
    }
  }
  if (!word_line_sprite) return;
  // The end point only tells whether the mouse is over a cell; the line itself runs to the mouse
  // position.
  if (selection_state == 1 && end_point.x != kNoEnd) {
    float mx = 0.0f, my = 0.0f;
    GetMousePos(&mx, &my);
    const uint32_t line = WindowColour(line_colour);
    DrawSpriteAlongSegment(word_line_sprite, start_point.x, start_point.y, mx, my, &line);
  }
  if (!grid) return;
  // Found words in whole pixels: the last segment from the smallest index
  // covers the word.
  auto centre = [&](int index) {
    // Integer halves drop the fraction: a side of 35 puts the centre at 17, where CellCentre gives
    // 17.5.
    return engVector(origin.x + static_cast<float>((index % g.columns) * g.side + g.side / 2),
                     origin.y + static_cast<float>((index / g.columns) * g.side + g.side / 2));
  };
  const uint32_t found = WindowColour(found_line_colour);
  for (const auto& [word, indices] : found_words) {
    if (indices.empty()) continue;
    const engVector s = centre(*indices.begin());
    // For the indices 7, 12 and 17 the segments run 7 to 7, 7 to 12 and 7 to 17. On a straight run
    // the smallest index is one end of the word, so the last segment spans it whole.
    for (const int e : indices) {
      const engVector to = centre(e);
      DrawSpriteAlongSegment(word_line_sprite, s.x, s.y, to.x, to.y, &found);
    }
  }
}

std::string CFindWords::SaveState() {
  TMiniGameWordsSerialize state;
  for (const auto& [key, cell] : field_cells)
    state.fields.push_back({key.first, key.second, cell.piece});
  // The two lists run in parallel: entry i of the indices belongs to word i, and LoadState pairs
  // them by that position.
  for (const auto& [word, indices] : found_words) {
    state.findings.push_back(word);
    state.indicies.push_back({std::vector<int>(indices.begin(), indices.end())});
  }
  return WriteStateText(state);
}

// Text that cannot be read changes nothing. The find list is not rebuilt here, so restored words
// leave it when BuildFindList next runs.
bool CFindWords::LoadState(const char* text) {
  TMiniGameWordsSerialize state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  for (const TMiniGameFieldSerialize& item : state.fields) loaded_cells[{item.x, item.y}] = item.i;
  const int cells = board.field_data.segments;
  for (size_t i = 0; i < state.findings.size(); ++i) {
    // Keys are the words as found, valid UTF-8 (a bad byte of a save turns
    // into U+FFFD), so they save and load back unchanged.
    std::string key;
    static_cast<void>(WideToUtf8(Wide(state.findings[i]), key));
    std::set<int>& indices = found_words[key];
    // A word already present must not keep its former cells beside the saved ones.
    indices.clear();
    // A word saved without indices still counts as found, but lights no cell and gets no line.
    if (i >= state.indicies.size()) continue;
    for (const int index : state.indicies[i].indicies)
      if (index >= 0 && index < cells) indices.insert(index);
  }
  return true;
}
