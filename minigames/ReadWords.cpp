/*
 * Runs a word puzzle whose rows are shuffled words: LoadWordsFile reads the description,
 * LoadLetters fills the letter map with pictures, and BuildRows turns each usable word into a row
 * of pointers into that map. Update finds the hovered cell and turns a button release into a pick,
 * an unpick or an exchange through ApplyClick. An exchange starts two moving elements and hides
 * their two cells until ResetSelection clears swap_row; a row that now spells its word then fades,
 * and BuildFindList removes it. The game counts as solved once the find list is empty. Only the
 * solved words are saved, so a restore shuffles the rows anew.
 */
#include "minigames/ReadWords.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/player/GameProgress.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/Localization.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "engine/TextFormat.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "engine/WideFormat.h"
#include "games/CurrentGame.h"
#include "games/GameType.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CursorSet.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/MiniGameState.h"
#include "xml/SVecStringSerialize.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kInsideView = 1;
constexpr float kCursorAlphaThreshold = 0.1f;

// Null for a missing menu, a missing child and a child of another class alike, so callers need a
// single test.
CButton* HintButtonOf(CXDialog* menu) {
  return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
}

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  static_cast<void>(Utf8ToWide(text, wide));
  return wide;
}

std::string Narrow(const std::u16string& text) {
  std::string utf8;
  static_cast<void>(WideToUtf8(text, utf8));
  return utf8;
}

// The fields of a letter-set entry, split at every "|" (empty ones count).
std::vector<std::u16string> Fields(const std::u16string& entry) {
  // Starts with one empty field so the text before the first "|" has a place to go: "a|b||" gives
  // "a", "b" and two empty fields.
  std::vector<std::u16string> fields(1);
  for (const char16_t c : entry) {
    if (c == u'|')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}

void LogRefusal(const char* what, const std::string& path, const char* reason) {
  if (g_Engine) g_Engine->System_LogRefusal("%s %s refused: %s", what, path.c_str(), reason);
}

}  // namespace

CReadWords::CReadWords() { game_type = GAME_READ_WORDS; }

CReadWords::~CReadWords() {
  if (CButton* hint = HintButtonOf(right_menu)) hint->SetButtonState(BS_NORMAL);
  // The flying letters hold pictures of the set.
  ReleaseElementEmitters();
  // The moving elements and rows use sprites and cells they do not own, so they go first and
  // letter_resources, which the sprites came from, goes last.
  moving_elements.clear();
  rows.clear();
  letter_map.clear();
  letter_resources.reset();
}

bool CReadWords::InInsideView() const {
  return game_desc && QueryGameProgressState(game_desc->n) == kInsideView;
}

void CReadWords::PlayDescSound(const std::string& name) const {
  if (name.empty()) return;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true));
}

bool CReadWords::LoadWordsFile(const char* path) {
  if (!path) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kReadWordsDescRoot);
  if (!root) {
    LogRefusal("Letter game description", path, "another root");
    return false;
  }
  TReadWordsDesc read;
  static_cast<void>(ReadFromElement(*root, &read));  // a member that does not read stays empty
  // Replaced only once the root is accepted, so a file refused above leaves the earlier
  // description in place. LoadLetters takes its path from here, and BuildRows needs the filled
  // letter map, which fixes the order of the three steps.
  description = std::move(read);
  // Without letters every row would be empty and the empty list would end
  // the game at once.
  if (!LoadLetters()) {
    LogRefusal("Letter game description", path, "its letter set does not load");
    return false;
  }
  BuildRows();
  return true;
}

bool CReadWords::LoadLetters() {
  // The rows point into the letter map and its pictures.
  rows.clear();
  // Emitters go before the list is cleared, because the elements hold the emitter handles.
  ReleaseElementEmitters();
  moving_elements.clear();
  letter_map.clear();
  // Zero marks that no highlight picture has been seen yet; the size test after the loop relies on
  // it.
  cell_width = cell_height = 0.0f;
  const std::string& path = description.Letters;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path.c_str(), DescriptionSource::DiskThenVfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kLettersDescRoot);
  if (!root) {
    LogRefusal("Letter set", path, "another root");
    return false;
  }
  TLettersDesc set;
  static_cast<void>(ReadFromElement(*root, &set));
  // This frees the previous set and its sprites, which is safe for the layout only because
  // everything using them was cleared above.
  letter_resources = std::make_unique<engResourceSet>(set.Resources.c_str());
  for (const std::string& entry : set.Letters) {
    const std::vector<std::u16string> fields = Fields(Wide(entry));
    // A letter needs its letter and three picture names.
    if (fields.size() < 4 || fields[0].empty()) continue;
    auto sprite = [this](const std::u16string& name) {
      return letter_resources->GetSprite(WideToNarrowTruncate(name));
    };
    // Only the first character of the first field counts as the letter. A picture may be null
    // here; DrawnSprite passes that null on and its callers skip it.
    TLetterCell cell{sprite(fields[1]), sprite(fields[2]), sprite(fields[3]), fields[0][0]};
    // Each entry with a highlight picture overwrites the size, so the last one sets the grid for
    // the whole set.
    if (cell.highlight) {
      cell_width = cell.highlight->width;
      cell_height = cell.highlight->height;
    }
    // A letter listed twice keeps its later entry. Rows can hold pointers to these values because
    // a std::map does not move its nodes.
    letter_map[cell.letter] = cell;
  }
  // Written as a negated comparison so that a NaN size is refused too. The map is emptied on
  // refusal because Update takes an empty map to mean that an empty find list is no victory.
  if (!(cell_width > 0.0f) || !(cell_height > 0.0f)) {
    LogRefusal("Letter set", path, "no highlight picture of positive size");
    letter_map.clear();
    return false;
  }
  return true;
}

// Draws the remaining letters one by one at random. For "cat", draws of 0, 1 and 0 give "cta"; the
// first letter is still "c", so the first two change places and the result is "tca". Without an
// engine every draw is 0, which gives "act".
void CReadWords::ShuffleWord(std::u16string& text) {
  const std::u16string original = text;
  std::u16string result;
  while (!text.empty()) {
    const int i = g_Engine ? g_Engine->Random_IntInRange(0, static_cast<int>(text.size()) - 1) : 0;
    result.push_back(text[static_cast<size_t>(i)]);
    text.erase(static_cast<size_t>(i), 1);
  }
  text = std::move(result);
  if (text.size() > 1 && text[0] == original[0]) std::swap(text[0], text[1]);
}

// Only the looked-up character is lowered, not the keys, so the set must list its Latin letters in
// lower case: "Q" in a word finds the entry "q". Other alphabets must match exactly.
const TLetterCell* CReadWords::FindLetter(char16_t c) const {
  if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  const auto it = letter_map.find(c);
  return it == letter_map.end() ? nullptr : &it->second;
}

void CReadWords::BuildRows() {
  rows.clear();
  for (const std::string& text : description.words) {
    TLetterRow row;
    row.word = Wide(text);
    if (row.word.size() > kMaxWordLetters) continue;
    // The shuffle works on a copy, since row.word stays the spelling that later checks compare
    // with.
    std::u16string shuffled = row.word;
    ShuffleWord(shuffled);
    bool whole = true;
    for (const char16_t c : shuffled) {
      const TLetterCell* cell = FindLetter(c);
      if (!cell) {
        whole = false;
        break;
      }
      row.cells.push_back(cell);
    }
    // A word with even one letter missing from the set is dropped whole, because a shortened row
    // could never spell it. An empty word passes as a row without cells, which CollectSolvedRows
    // then counts as solved.
    if (whole) rows.push_back(std::move(row));
  }
}

// Centres the row in the area's width. With a width of 400 and four cells 50 wide, the row starts
// at (400 - 200) / 2 = 100, so cell 2 lies at 200. LetterAt repeats this sum in reverse and must
// change with it.
engVector CReadWords::GetLetterOffset(int row, int cell, int count) const {
  return {(description.width - static_cast<float>(count) * cell_width) * 0.5f +
              static_cast<float>(cell) * cell_width,
          static_cast<float>(row) * cell_height};
}

// The row must exist, as it is indexed without a check.
engVector CReadWords::CellPoint(int row, int cell) const {
  const int count = static_cast<int>(rows[static_cast<size_t>(row)].cells.size());
  return description.position + GetLetterOffset(row, cell, count);
}

// Heights above the area are refused first, because the cast rounds towards zero and would put a
// point just above it into row 0. With the area at 100 and cells 60 high, a height of 230 gives
// 2.17, hence row 2.
int CReadWords::RowAtY(float y) const {
  const float py = description.position.y;
  if (y < py || !(cell_height > 0.0f)) return -1;
  // Compared as a float first: a far point would not fit an int.
  const float r = (y - py) / cell_height;
  if (!(r < static_cast<float>(rows.size()))) return -1;
  return static_cast<int>(r);
}

// Leaves *cell untouched when it answers -1. Rows from find_count on are not drawn and so cannot
// be hit either. In an area 400 wide with four cells of 50, a point 230 from the left edge is 130
// into the row, and 130 / 50 = 2.6 gives cell 2.
int CReadWords::LetterAt(float x, float y, int* cell) const {
  const float px = description.position.x, py = description.position.y;
  const int r = RowAtY(y);
  if (r < 0 || r >= find_count) return -1;
  if (x < px || y < py || x > px + description.width || y > py + description.height) return -1;
  const size_t n = rows[static_cast<size_t>(r)].cells.size();
  const float dx = x - (px + (description.width - static_cast<float>(n) * cell_width) * 0.5f);
  if (dx < 0.0f || !(cell_width > 0.0f)) return -1;
  const float k = dx / cell_width;
  if (!(k < static_cast<float>(n))) return -1;
  if (cell) *cell = static_cast<int>(k);
  return r;
}

// Spells the row with the set's letters, whose case may differ from the word's, so comparisons
// lower both sides. A row out of range gives an empty text.
std::u16string CReadWords::GetRowText(int row) const {
  std::u16string text;
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return text;
  for (const TLetterCell* cell : rows[static_cast<size_t>(row)].cells) text.push_back(cell->letter);
  return text;
}

// Only the pointers change places; the cells themselves are shared by every row that uses the same
// letter. All three indices must be valid.
void CReadWords::SwapLetters(int row, int a, int b) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play("mini_games_operations", false, profile->options.sound_volume, true));
  std::vector<const TLetterCell*>& cells = rows[static_cast<size_t>(row)].cells;
  std::swap(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]);
}

// A click off the letters drops the pick. A first click, or one in another row, makes the hovered
// cell the pick; a second click on the same cell drops it. Only a different cell of the same row
// leads to an exchange.
void CReadWords::ApplyClick() {
  if (hover_row == -1 || hover_cell == -1) {
    pick_row = pick_cell = -1;
    return;
  }
  if (pick_row == -1 || pick_cell == -1 || pick_row != hover_row) {
    pick_row = hover_row;
    pick_cell = hover_cell;
    return;
  }
  if (pick_cell == hover_cell) {
    pick_row = pick_cell = -1;
    return;
  }
  // An exchange still in flight is cut short here, and its hidden cells come back when swap_row
  // and the two swap cells are overwritten below.
  ReleaseElementEmitters();
  moving_elements.clear();
  PlayDescSound(description.user_sound1);
  const int row = pick_row;
  SwapLetters(row, hover_cell, pick_cell);
  const engVector a = CellPoint(row, hover_cell), b = CellPoint(row, pick_cell);
  const std::vector<const TLetterCell*>& cells = rows[static_cast<size_t>(row)].cells;
  // The letters have already changed places, so each cell's new letter flies in from the other
  // point. With cell 0 picked and cell 3 clicked, cell 3 now holds the letter that stood in cell 0
  // and travels from there.
  for (const auto& [cell, from, to] : {std::tuple{hover_cell, b, a}, std::tuple{pick_cell, a, b}}) {
    TMovingElement e;
    e.sprite = cells[static_cast<size_t>(cell)]->normal;
    e.start = e.current = from;
    e.target = to;
    e.emitter = particle.empty() ? -1 : g_ParticleManager.Create(particle.c_str());
    if (e.emitter != -1) g_ParticleManager.Start(e.emitter);
    moving_elements.push_back(e);
  }
  // DrawnSprite leaves out these two cells, otherwise each letter would show at its target while
  // it is still flying there.
  swap_row = row;
  swap_cell_a = hover_cell;
  swap_cell_b = pick_cell;
  pick_row = pick_cell = -1;
  const TLetterRow& spelled = rows[static_cast<size_t>(row)];
  // Judged at the click, not at the landing. A five-letter word with a char_score of 10 earns 50.
  if (ToLowerWide(GetRowText(row)) == ToLowerWide(spelled.word)) {
    AddLevelScore(char_score * static_cast<int>(spelled.cells.size()), false);
    fading_row = row;
    PlayDescSound(description.user_sound2);
    fade_alpha = 255.0f;
    // Recorded at once, so a state saved during the fade already holds the word, although its row
    // stays until BuildFindList runs.
    solved_words.insert(Narrow(spelled.word));
  }
}

// Clearing swap_row makes both cells visible again and lets Update begin a waiting fade.
void CReadWords::ResetSelection() { swap_row = swap_cell_a = swap_cell_b = -1; }

// One letter, or a word such as "oo", spells itself however it is shuffled. A single letter could
// never be solved by an exchange, so the game could not end without this.
void CReadWords::CollectSolvedRows() {
  for (size_t r = 0; r < rows.size(); ++r)
    if (ToLowerWide(GetRowText(static_cast<int>(r))) == ToLowerWide(rows[r].word))
      solved_words.insert(Narrow(rows[r].word));
}

void CReadWords::BuildFindList() {
  if (!InInsideView()) {
    CFieldMiniGame::BuildFindList();
    return;
  }
  if (!list_game) return;
  list_game->Clear();
  // A removed row moves the following ones up: a pick or hover would name
  // other letters.
  const size_t before = rows.size();
  // Matches by spelling, so when a word occurs in several rows, solving one removes them all.
  std::erase_if(rows,
                [this](const TLetterRow& row) { return solved_words.count(Narrow(row.word)) > 0; });
  if (rows.size() != before) pick_row = pick_cell = hover_row = hover_cell = -1;
  std::vector<std::u16string> solved;
  for (const std::string& word : solved_words) solved.push_back(ToLowerWide(Wide(word)));
  for (const TLetterRow& row : rows) {
    const std::u16string lower = ToLowerWide(row.word);
    if (std::find(solved.begin(), solved.end(), lower) == solved.end())
      static_cast<void>(list_game->AddText(FormatWideText(u"%ls", row.word.c_str()), 1, nullptr));
    // The same find_count bounds drawing and hit testing, so the words further down wait until
    // rows above them are removed.
    if (list_game->GetCount() >= find_count) break;
  }
}

// With 3 words solved and 7 rows left this reads "(3/10)".
std::string CReadWords::GetCounterText() const {
  if (!InInsideView()) return CFieldMiniGame::GetCounterText();
  const int solved = static_cast<int>(solved_words.size());
  return FormatText("(%d/%d)", solved, solved + static_cast<int>(rows.size()));
}

bool CReadWords::Init() {
  static_cast<void>(CFieldMiniGame::Init());  // answers true
  if (!InInsideView()) return true;
  // Needs the rows already built by a load. It must run before BuildFindList, which removes the
  // rows it marks.
  CollectSolvedRows();
  BuildFindList();
  char_score = GetIntParam("char_score");
  fade_out_coeff = static_cast<float>(std::atof(GetParam("fade_out_coeff").c_str()));
  if (right_menu)
    if (CBaseGui* place = right_menu->FindChild("place_desc")) {
      place_desc = place;
      if (auto* text = dynamic_cast<CText*>(place))
        text->SetText(g_Localization.GetText(game_desc_local.c_str()));
    }
  return true;
}

// Null for a cell whose letter is in flight, whatever the hover or pick says, and for a letter
// without the wanted picture.
engQuadSprite* CReadWords::DrawnSprite(int row, int cell) const {
  if (row == swap_row && (cell == swap_cell_a || cell == swap_cell_b)) return nullptr;
  const TLetterCell* letter = rows[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)];
  const bool lit =
      (row == hover_row && cell == hover_cell) || (row == pick_row && cell == pick_cell);
  return lit ? letter->highlight : letter->normal;
}

// Tests the picture's pixels, not the cell's rectangle, so the clear parts around a letter leave
// the cursor alone. Update calls this before refreshing the hover, so the highlighted cell is
// still that of the last frame.
void CReadWords::UpdateLetterCursor(float x, float y) {
  if (description.cursor.empty()) return;
  for (int r = 0; r < static_cast<int>(rows.size()) && r < find_count; ++r)
    for (int k = 0; k < static_cast<int>(rows[static_cast<size_t>(r)].cells.size()); ++k) {
      engQuadSprite* sprite = DrawnSprite(r, k);
      if (!sprite || !SpriteAlphaHitTest(sprite, engVector(x, y) - CellPoint(r, k), 0.0f,
                                         kCursorAlphaThreshold, false, true, true))
        continue;
      const int index = g_CursorSet.FindCursor(description.cursor);
      cursor_index = index;
      if (g_CurrentGame) g_CurrentGame->cursor_index = index;
      g_CursorSet.SetCursor(index);
    }
}

void CReadWords::Update(float dt) {
  CFieldMiniGame::Update(dt);
  if (!InInsideView()) return;
  CBaseGame::Update(dt);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  UpdateLetterCursor(mx, my);
  CButton* hint = HintButtonOf(right_menu);
  // Disabled anew each frame, and set back to normal at the end only when the game is solved.
  if (hint) hint->SetButtonState(BS_DISABLED);

  // Without a letter set there are no rows to play: an empty list then says
  // nothing about the words.
  solved = false;
  if (list_game && !letter_map.empty()) solved = list_game->GetCount() == 0;
  if (solved) {
    CheckAchievements(ACHIEVEMENT_END);
    CheckAchievements(ACHIEVEMENT_SPEED);
    // An open modal dialog holds back completion, so IsCompleted answers true only after it has
    // closed.
    solved = !HasModalDialogs();
  }
  if (place_desc) place_desc->SetVisible(true);

  hover_cell = -1;
  hover_row = LetterAt(mx, my, &hover_cell);
  if (hover_row == -1) hover_cell = -1;
  // Acts on the release: held last frame and not now. The hover is refreshed just above, so the
  // click meets the cell under the pointer in this frame.
  if (!held && held_last_frame) ApplyClick();
  held_last_frame = held;

  // The fade waits for the exchanged letters to land. MoveTowardsValue changes fade_alpha as it
  // answers, so it must stand last in the condition; its false ends the fade and lets the row be
  // removed.
  if (fading_row != -1 && swap_row == -1 && !MoveTowardsValue(&fade_alpha, 0.0f, fade_out_coeff)) {
    fading_row = -1;
    BuildFindList();
  }
  if (auto* text = dynamic_cast<CText*>(remaining_obj); text && list_game)
    text->SetText(FormatWideText(u"%d", static_cast<int>(rows.size())));
  if (hint && solved) hint->SetButtonState(BS_NORMAL);
}

void CReadWords::Render() {
  CFieldMiniGame::Render();
  if (!InInsideView()) return;
  const int window = std::clamp(g_WindowOpenness, 0, 255);
  for (int r = 0; r < static_cast<int>(rows.size()) && r < find_count; ++r) {
    int alpha = window;
    // The smaller of the two wins, so a fading row never outshines a closing window. A fade_alpha
    // of 127.5 in a window at 200 gives 127, and the colour 0x7FFFFFFF.
    if (r == fading_row) alpha = std::min(window, static_cast<int>(std::max(fade_alpha, 0.0f)));
    const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
    for (int k = 0; k < static_cast<int>(rows[static_cast<size_t>(r)].cells.size()); ++k)
      if (engQuadSprite* sprite = DrawnSprite(r, k)) {
        const engVector at = CellPoint(r, k);
        DrawSpriteEx(sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
      }
  }
  // Drawn after the rows so that flying letters pass over them.
  RenderMovingElements();
}

bool CReadWords::LoadGame(TGame* desc) {
  static_cast<void>(CFieldMiniGame::LoadGame(desc));  // a view that does not load stays empty
  return desc && LoadWordsFile(desc->path.c_str());
}

bool CReadWords::SaveStateToRecord(TGameProgress& record) {
  // An empty state text leaves the record's earlier text as it was.
  if (std::string text = SaveState(); !text.empty()) record.initial_scene_text = std::move(text);
  return false;
}

bool CReadWords::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record || !game_desc || !LoadWordsFile(game_desc->path.c_str())) return false;
  // Comes after the rows are built and does not touch them; the rows of restored words go when
  // Init calls BuildFindList.
  return LoadState(record->initial_scene_text.c_str());
}

std::string CReadWords::SaveState() {
  TSVecStringSerialize state;
  for (const std::string& word : solved_words) {
    std::string text;
    // LoadState undoes this conversion with Utf8ToAnsi. The two must change together, or restored
    // words would no longer match the rows' words in BuildFindList.
    static_cast<void>(AnsiToUtf8(word, text));
    state.serialize_string.push_back(std::move(text));
  }
  return WriteStateText(state);
}

bool CReadWords::LoadState(const char* text) {
  TSVecStringSerialize state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  solved_words.clear();
  for (const std::string& saved : state.serialize_string) {
    std::string word;
    static_cast<void>(Utf8ToAnsi(saved, word));
    solved_words.insert(std::move(word));
  }
  return true;
}
