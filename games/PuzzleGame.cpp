/*
 * Plays a swap puzzle on a grid in which a piece's number is the index of its home cell. Loading
 * reads the description into board, then deals field_cells from it or takes them from a saved
 * layout; Update and Render work on those two. Update turns a mouse release into a selection or a
 * swap, scores it and decides whether the board is solved. Render picks each piece's look from its
 * place, the hover and the selection. The description has to be loaded before cells are built or
 * checked, because the grid's geometry comes from it.
 */
#include "games/PuzzleGame.h"

#include <memory>

#include "app/player/GameProgress.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Geometry.h"
#include "engine/Localization.h"
#include "engine/ScreenSize.h"
#include "engine/TextFormat.h"
#include "engine/ViewDrawing.h"
#include "engine/WideFormat.h"
#include "games/FindWords.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "games/StrangePuzzleGame.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/SoundManager.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;
// Layer keys of the three piece looks.
constexpr int kHomeLook = 0, kAwayLook = 1, kOverLook = 2;

// White whose alpha follows the window's opening, so the board fades with it: 128 gives
// 0x80FFFFFF, and values outside 0 to 255 are clamped.
uint32_t WindowWhite() {
  const int alpha = g_WindowOpenness < 0 ? 0 : (g_WindowOpenness > 255 ? 255 : g_WindowOpenness);
  return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
}

// Null when there is no menu, no such child, or the child is not a button.
CButton* HintButtonOf(CXDialog* menu) {
  return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
}

}  // namespace

CPuzzleGame::CPuzzleGame() { game_type = GAME_PUZZLE_GAME; }

// Update disables the button every frame, so it is released here for the next game. right_menu
// must still be a live dialog or null at this point.
CPuzzleGame::~CPuzzleGame() {
  if (CButton* hint = HintButtonOf(right_menu)) hint->SetButtonState(BS_NORMAL);
}

bool CPuzzleGame::Init() {
  static_cast<void>(CFieldMiniGame::Init());  // answers true
  right_menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "right_menu"));
  time_per_click = GetIntParam("time_per_click");
  click_score = GetIntParam("click_score");
  best_time = GetIntParam("best_time");
  best_bonus = GetIntParam("best_bonus");
  second_best_time = GetIntParam("second_best_time");
  second_best_bonus = GetIntParam("second_best_bonus");
  no_bonus = GetIntParam("no_bonus");
  double_swap_bonus = GetIntParam("double_swap_bonus");
  if (right_menu) {
    place_desc = right_menu->FindChild("place_desc");
    if (auto* text = dynamic_cast<CText*>(place_desc))
      text->SetText(g_Localization.GetText(game_desc_local.c_str()));
  }
  return true;
}

bool CPuzzleGame::LoadDescription(const char* path) {
  if (!path) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kPuzzleDescRoot);
  if (!root) return false;
  // Starts as a copy of the current board, so members missing from the description keep their
  // present values and a refusal leaves board untouched.
  TPuzzleDesc read = board;
  // A member that does not read keeps its value; the board must still hold
  // its pieces.
  static_cast<void>(ReadFromElement(*root, &read));
  std::string reason;
  if (!FieldGeometryOf(read.field_data, nullptr, &reason)) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Puzzle description %s refused: %s", path, reason.c_str());
    return false;
  }
  // Committed only after the geometry check, which the later cell calculations rely on.
  board = std::move(read);
  over_back_sprite = g_WorldObjectRegistry.GetLocationSprite(board.over_back_image);
  return true;
}

bool CPuzzleGame::LoadGame(TGame* desc) {
  static_cast<void>(CFieldMiniGame::LoadGame(desc));  // a view that does not load stays empty
  const bool loaded = desc && LoadDescription(desc->path.c_str());
  // Runs even when the description did not load, dealing from whatever board then holds.
  ResetBoard();
  BuildFieldShape();
  return loaded;
}

// Adds to field_cells without emptying it, so callers clear the field first; otherwise cells of an
// earlier layout would remain.
void CPuzzleGame::BuildPieceLooks(const TFieldLayout& layout) {
  // Every piece takes part in the rules, also without a picture of a look.
  for (const auto& [cell, piece] : layout) field_cells[cell].piece = piece;
  BuildPieceSprites(board.field_data, layout, kHomeLook,
                    g_WorldObjectRegistry.GetLocationSprite(board.active_image));
  BuildPieceSprites(board.field_data, layout, kAwayLook,
                    g_WorldObjectRegistry.GetLocationSprite(board.inactive_image));
  BuildPieceSprites(board.field_data, layout, kOverLook,
                    g_WorldObjectRegistry.GetLocationSprite(board.over_image));
}

void CPuzzleGame::ResetBoard() {
  ClearField();
  BuildPieceLooks(BuildShuffledField(board.field_data));
}

// Returns false when the saved board was not used, although a freshly dealt one may be in place
// and playable. Without a record or a readable description it returns before touching the cells.
bool CPuzzleGame::RestoreFromRecord(const TGameProgress* record, bool replay) {
  if (!record) return false;
  static_cast<void>(CFindObject::RestoreFromRecord(record, replay));  // the board decides
  // The description comes from the game record, never from a text of the save.
  if (!game_desc || !LoadDescription(game_desc->path.c_str())) return false;
  // The layout is checked against board.field_data, so the description has to be loaded first.
  // LoadState leaves its result in loaded_cells, which is used again after the field is cleared.
  const bool ok = LoadState(record->initial_scene_text.c_str()) &&
                  IsCompleteLayout(loaded_cells, board.field_data);
  ClearField();
  if (ok)
    BuildPieceLooks(loaded_cells);
  else
    ResetBoard();  // a saved board that does not fit is dealt afresh
  BuildFieldShape();
  return ok;
}

bool CPuzzleGame::SaveStateToRecord(TGameProgress& record) {
  // An empty text does not overwrite what the record already holds.
  if (std::string text = SaveState(); !text.empty()) record.initial_scene_text = std::move(text);
  return false;
}

// Each output may be null. The position is written even when there is no sprite; the result tells
// whether there is one.
bool CPuzzleGame::GetOverlaySprite(engQuadSprite** sprite, float* x, float* y) {
  engQuadSprite* back = g_WorldObjectRegistry.GetLocationSprite(board.back_image);
  if (sprite) *sprite = back;
  const engVector at = board.field_data.position + board.back_position;
  if (x) *x = at.x;
  if (y) *y = at.y;
  return back != nullptr;
}

bool CPuzzleGame::IsGoalReached() {
  TFieldGeometry g;
  // An empty board counts as solved before the geometry is asked for; with pieces but no valid
  // geometry the goal is not reached.
  if (field_cells.empty()) return true;
  if (!FieldGeometryOf(board.field_data, &g)) return false;
  for (const auto& [cell, entry] : field_cells)
    if (GridIndexOf(cell.first, cell.second, g.columns, g.rows) != entry.piece) return false;
  return true;
}

// Unlike IsGoalReached, this leaves out pieces in flight, so the count can lag behind a board that
// is already solved.
int CPuzzleGame::PiecesAtHome() const {
  TFieldGeometry g;
  if (!FieldGeometryOf(board.field_data, &g)) return 0;
  int home = 0;
  for (const auto& [cell, entry] : field_cells)
    if (!IsMoving(entry.piece) &&
        GridIndexOf(cell.first, cell.second, g.columns, g.rows) == entry.piece)
      ++home;
  return home;
}

std::string CPuzzleGame::GetCounterText() const {
  return FormatText("(%d/%d)", PiecesAtHome(), board.field_data.segments);
}

// The fraction is cut off and the limits are exclusive. With best_time 60 and second_best_time
// 120, 59.9 seconds earns best_bonus, 60 earns second_best_bonus and 120 earns no_bonus.
void CPuzzleGame::AwardTimeBonus() {
  const int seconds = static_cast<int>(play_time);
  int points = no_bonus;
  if (seconds < best_time)
    points = best_bonus;
  else if (seconds < second_best_time)
    points = second_best_bonus;
  AddLevelScore(points, false);
}

void CPuzzleGame::Update(float dt) {
  CFieldMiniGame::Update(dt);
  // Puzzle games offer no hint.
  if (CButton* hint = HintButtonOf(right_menu)) hint->SetButtonState(BS_DISABLED);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  if (place_desc) place_desc->SetVisible(true);

  // Completion, never while a modal dialog is open.
  solved = IsGoalReached();
  // Entered on every frame while the board stays solved. Clearing the moving elements ends flights
  // still under way, and an open modal dialog only delays solved until it is closed.
  if (solved) {
    ReleaseElementEmitters();
    moving_elements.clear();
    CheckAchievements(ACHIEVEMENT_END);
    CheckAchievements(ACHIEVEMENT_SPEED);
    solved = !HasModalDialogs();
  }

  // The piece under the mouse; a click is taken on release.
  TFieldGeometry g;
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const TFieldCellKey cell = CellAt(mx, my, board.field_data);
  hovered_piece = -1;
  // The mouse may be off the board, so the cell is looked up with find, which adds no entry.
  const auto at = field_cells.find(cell);
  if (at != field_cells.end() && FieldGeometryOf(board.field_data, &g)) {
    const int p = at->second.piece;
    // With the base CellsDiffer, a piece already at home is neither highlighted nor clickable.
    if (CellsDiffer(GridIndexOf(cell.first, cell.second, g.columns, g.rows), p)) {
      hovered_piece = p;
      if (held_last_frame && !held) {
        // With piece 3 selected, clicking 7 swaps them and clicking 3 again deselects it. With
        // nothing selected, clicking 7 selects it.
        if (DiffersFromTarget(p)) {
          if (const TProfile* profile = g_ProfileManager.GetCurrentProfile();
              profile && !board.user_sound1.empty())
            static_cast<void>(g_SoundManager.Play(board.user_sound1.c_str(), false,
                                                  profile->options.sound_volume, true));
          const int home = SwapElements(selected_piece, p, board.field_data);
          if (home > 0) {
            // A swap that sends both pieces home raises the combo before scoring as well as after.
            // With combo 1, click_score 10 and double_swap_bonus 50 it earns 2 * 10 + 50 = 70 and
            // leaves the combo at 3; a single piece earns 10 and leaves it at 2.
            if (home > 1) ++combo_multiplier;
            if (AllowsCellMove())
              AddLevelScore(combo_multiplier * click_score + (home > 1 ? double_swap_bonus : 0),
                            false);
            combo_timer = static_cast<float>(time_per_click);
            ++combo_multiplier;
          }
          // The time bonus is given here, at the solving click, because the solved branch above
          // repeats every frame and would add it again and again.
          if (IsGoalReached()) {
            AwardTimeBonus();
            CheckAchievements(ACHIEVEMENT_END);
            CheckAchievements(ACHIEVEMENT_SPEED);
          }
          selected_piece = -1;
        } else {
          selected_piece = selected_piece == p ? -1 : p;
        }
      }
    }
  }

  if (place_desc) place_desc->SetVisible(true);
  // Each scoring swap sets the timer back to time_per_click; once that time has run out, the next
  // one starts from combo 1.
  combo_timer -= dt;
  if (combo_timer <= 0.0f) combo_multiplier = 1;
  // Stored after the click test, which needs the previous frame's value to notice a release.
  held_last_frame = held;
  // Shows the pieces still out of place: 16 segments with 13 at home give 3. Pieces in flight
  // count as missing.
  if (auto* text = dynamic_cast<CText*>(remaining_obj); text && list_game)
    text->SetText(FormatWideText(u"%d", board.field_data.segments - PiecesAtHome()));
}

void CPuzzleGame::Render() {
  CFieldMiniGame::Render();
  const uint32_t colour = WindowWhite();
  TFieldGeometry g;
  if (FieldGeometryOf(board.field_data, &g)) {
    const engVector& origin = board.field_data.position;
    for (const auto& [cell, entry] : field_cells) {
      const int p = entry.piece;
      if (IsMoving(p) && !elements_arrived) continue;  // the field draws it flying
      // The highlight wins over the home look, and the away look is what remains when neither
      // applies.
      int look = kAwayLook;
      if (p == hovered_piece || p == selected_piece)
        look = kOverLook;
      else if (GridIndexOf(cell.first, cell.second, g.columns, g.rows) == p)
        look = kHomeLook;
      const auto sprite = entry.sprites.find(look);
      // A piece without a picture for this look is not drawn, but it still takes part in the game.
      if (sprite == entry.sprites.end() || !sprite->second) continue;
      // Cells are spaced by the side length: with origin (100, 50) and side 64, cell (2, 1) is
      // drawn at (228, 114).
      DrawSpriteEx(sprite->second, origin.x + static_cast<float>(cell.first * g.side),
                   origin.y + static_cast<float>(cell.second * g.side), 0.0f, 1.0f, 0.0f, &colour,
                   nullptr);
    }
  }
  RenderMovingElements();
  // Drawn last, so it lies over both the resting and the flying pieces.
  if (over_back_sprite) {
    const engVector at = board.field_data.position + board.over_back_position;
    DrawSpriteEx(over_back_sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
  }
}

// Has to run before a game of one of these codes is created through the registry. The factories
// ignore the code they are passed, as each is bound to one class.
void RegisterWindowGames() {
  RegisterGameType(GAME_OBJECT_ACTION_GAME,
                   [](int) { return std::make_unique<CObjectActionGame>(); });
  RegisterGameType(GAME_PUZZLE_GAME, [](int) { return std::make_unique<CPuzzleGame>(); });
  RegisterGameType(GAME_FIND_WORDS, [](int) { return std::make_unique<CFindWords>(); });
  RegisterGameType(GAME_STRANGE_PUZZLE_GAME,
                   [](int) { return std::make_unique<CStrangePuzzleGame>(); });
}
