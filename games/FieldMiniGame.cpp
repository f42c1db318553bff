/*
 * Runs a two-stage mini-game: a view of objects to click through, then a board whose square pieces
 * change places in pairs. The progress state of the game record selects the view to load and
 * steers both update methods. Update serves the outer view until its action goal is reached, then
 * drives the board; UpdateMiniWindow runs the view's objects and advances the state.
 * FieldGeometryOf is the one source of the grid, so dealing, cutting, hit testing and swapping
 * agree on it. field_cells owns the piece sprites, and moving_elements borrows them while a swap
 * is animated.
 */
#include "games/FieldMiniGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <set>

#include "app/player/DeveloperFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Geometry.h"
#include "engine/GeometryMotion.h"
#include "engine/Localization.h"
#include "engine/QuadSprite.h"
#include "engine/ViewDrawing.h"
#include "games/GameHudQueries.h"
#include "games/InventoryStrip.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/MiniGameState.h"
#include "xml/MiniGameWordsSerialize.h"

namespace {

constexpr int kHudLayer = 2;
// A board of more pieces could not come back from a saved state.
constexpr long long kMaxBoardPieces = static_cast<long long>(kMaxStateListItems);

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(kHudLayer, name); }

// A null control is skipped, so the result of Layer2 can be passed in without a test.
void ShowAndEnable(CBaseGui* control, bool on) {
  if (!control) return;
  control->SetVisible(on);
  control->SetEnabled(on);
}

// A missing record gives -1, so tests written as "below 1" or "other than 0" accept it too.
int ProgressStateOf(const TGame* desc) { return desc ? QueryGameProgressState(desc->n) : -1; }

// White with the window's openness as its alpha byte: 128 gives 0x80FFFFFF. The clamp matters
// because 300 would lose its high bit in the shift and come out as alpha 44.
uint32_t WindowWhite() {
  return (static_cast<uint32_t>(std::clamp(g_WindowOpenness, 0, 255)) << 24) | 0xFFFFFFu;
}

float Distance(const engVector& a, const engVector& b) { return (b - a).Length(); }

}  // namespace

bool FieldGeometryOf(const TMiniGameField& field, TFieldGeometry* out, std::string* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (field.segments < 1) return refuse("segments below 1");
  if (field.segments > kMaxBoardPieces) return refuse("more pieces than a board holds");
  if (field.width < 1 || field.height < 1) return refuse("a board without width or height");
  const long long area = static_cast<long long>(field.width) * field.height;
  // The side is the truncated root of the truncated area per piece. For 600 x 400 and 24 pieces,
  // 240000 / 24 = 10000 gives side 100 and a 6 x 4 grid. For 500 x 400 and 6 pieces, 33333 gives
  // side 182 and a 2 x 2 grid, which is refused because 4 is not 6.
  const int side = static_cast<int>(std::sqrt(static_cast<double>(area / field.segments)));
  if (side < 1) return refuse("a side of 0");
  const int columns = field.width / side;
  const int rows = field.height / side;
  if (static_cast<long long>(columns) * rows != field.segments)
    return refuse("columns x rows differ from segments");
  if (out) *out = {side, columns, rows};
  return true;
}

bool IsCompleteLayout(const TFieldLayout& layout, const TMiniGameField& field) {
  TFieldGeometry g;
  if (!FieldGeometryOf(field, &g)) return false;
  // The map already keeps cells distinct, so once the count equals segments, turning away repeated
  // and out-of-range pieces is enough to prove that none is missing.
  if (layout.size() != static_cast<size_t>(field.segments)) return false;
  std::set<int> pieces;
  for (const auto& [cell, piece] : layout) {
    const auto [col, row] = cell;
    if (col < 0 || col >= g.columns || row < 0 || row >= g.rows) return false;
    if (piece < 0 || piece >= field.segments || !pieces.insert(piece).second) return false;
  }
  return true;
}

bool IsEightWayAngle(float a) {
  // The bounds are exclusive and nothing wraps around: 0.78 lies in the second band and 0.4 in
  // none, and 5.50, the same direction as -0.78, is turned down. Angles must therefore come in the
  // range -pi to pi.
  static constexpr float kBands[][2] = {{-0.05f, 0.05f},  {0.73f, 0.83f},  {1.52f, 1.62f},
                                        {2.30f, 2.40f},   {3.09f, 3.19f},  {-2.40f, -2.30f},
                                        {-1.62f, -1.52f}, {-0.83f, -0.73f}};
  for (const auto& band : kBands)
    if (a > band[0] && a < band[1]) return true;
  return false;
}

CFieldMiniGame::CFieldMiniGame() = default;

// Emitters are deleted while their ids are still in moving_elements. During destruction the
// virtual call runs this class's ReleaseElementEmitters, not a subclass's.
CFieldMiniGame::~CFieldMiniGame() {
  ClearField();
  ReleaseElementEmitters();
  moving_elements.clear();
}

// Turns the label on but does not hide it; a label without text is left as it is. Both update
// methods call this, so a label hidden in between comes back.
void CFieldMiniGame::ShowPlaceDesc() {
  if (!right_menu) return;
  if (auto* place = dynamic_cast<CText*>(right_menu->FindChild("place_desc"));
      place && !place->GetText().empty())
    place->SetVisible(true);
}

bool CFieldMiniGame::Init() {
  // UpdateMiniWindow calls Init again after the view's goal is reached, so everything here must
  // bear being run more than once.
  static_cast<void>(CObjectActionGame::Init());  // answers true
  particle = GetParam("particle");
  // Without "effect_coeff" the elements keep the default speed: at 0 they
  // would never reach their cells.
  if (const std::string speed = GetParam("effect_coeff"); !speed.empty())
    effect_coeff = static_cast<float>(std::atof(speed.c_str()));
  // Text without a number reads as 0, which leaves the particles at the flying piece's own
  // position.
  effect_dx = static_cast<float>(std::atof(GetParam("effect_dx").c_str()));
  effect_dy = static_cast<float>(std::atof(GetParam("effect_dy").c_str()));
  if (CBaseGui* skip = Layer2("SkipMiniWindowBtn")) {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    skip->SetEnabled(profile && profile->options.skip_allowed);
    skip->SetVisible(true);
  }
  if (right_menu)
    if (auto* place = dynamic_cast<CText*>(right_menu->FindChild("place_desc"))) {
      place->SetText(g_Localization.GetText(game_desc_local.c_str()));
      place->SetVisible(!place->GetText().empty());
    }
  return true;
}

// The qualified call keeps a subclass's Init from running here, unlike the plain Init call in
// UpdateMiniWindow.
bool CFieldMiniGame::InitFinished() {
  static_cast<void>(CFieldMiniGame::Init());
  return true;
}

// The qualified call is needed because this class's own IsGoalReached answers the solved flag
// instead.
bool CFieldMiniGame::IsActionGoalReached() { return CObjectActionGame::IsGoalReached(); }

bool CFieldMiniGame::IsGoalReachedForMode() {
  return QueryHasInnerView(this) ? IsGoalReached() : IsActionGoalReached();
}

// Works on a copy so that the caller's record keeps its path and full_path. The copy's full_path
// is emptied because it would still belong to the record's former path.
bool CFieldMiniGame::LoadView(TGame* desc, const std::string& view) {
  if (!desc) return false;
  TGame copy = *desc;
  copy.path = view;
  copy.full_path.clear();
  return CFindObject::LoadGame(&copy);
}

bool CFieldMiniGame::LoadTopView(TGame* desc) { return desc && LoadView(desc, desc->path_top); }

bool CFieldMiniGame::LoadInsideView(TGame* desc) {
  return desc && LoadView(desc, desc->path_inside);
}

bool CFieldMiniGame::LoadGame(TGame* desc) {
  if (!desc) return false;
  // A view that does not load leaves the window without its scene objects.
  switch (ProgressStateOf(desc)) {
    case 0:
      static_cast<void>(LoadTopView(desc));
      break;
    case 1:
      static_cast<void>(LoadInsideView(desc));
      break;
    default:
      break;
  }
  return true;
}

// Saves when the game is completed or its state is 1 or more, and also for a state of -1. In state
// 0 without completion the record stays untouched and the answer is false.
bool CFieldMiniGame::SaveOuterStateToRecord(TGameProgress& record) {
  if (IsCompleted() || ProgressStateOf(game_desc) < 1)
    return CFindObject::SaveStateToRecord(record);
  return false;
}

bool CFieldMiniGame::RestoreOuterFromRecord(const TGameProgress* record, bool replay) {
  if (!record) return false;
  const bool restored = CFindObject::RestoreFromRecord(record, replay);
  // A state other than 0 means the outer view is no longer being played, so the restored game
  // counts as completed.
  if (restored && ProgressStateOf(game_desc) != 0) SetCompleted(true);
  // With the flag cleared, Update goes on with the outer view but does not record the
  // pre-activation lists for the restored game.
  if (IsCompleted() && !action_goal_reached) mini_window_closed = false;
  return restored;
}

void CFieldMiniGame::UpdateMiniWindow(float dt) {
  if (g_DevKeyF4) {
    // The flag is cleared at once so that one key press acts a single time.
    g_WorldObjectRegistry.SetGameObjectsToLastState(this);
    g_DevKeyF4 = false;
  }
  ShowPlaceDesc();
  CBaseGame::Update(dt);
  int state = ProgressStateOf(game_desc);
  const bool top = state == 0 && game_desc && !game_desc->path_top.empty();
  const bool inside = state == 2 && game_desc && !game_desc->path_inside.empty();
  // The objects run in state 0 with a top view or in state 2 with an inside view. Otherwise the
  // base update above is all that happens.
  if (!top && !inside) return;
  CObjectActionGame::Update(dt);
  // Reaching the goal moves the record on. The objects are updated again under the new state, Init
  // sets up the parameters and the skip button anew, and the state is read again because the
  // button test below depends on it.
  if (action_goal_reached && state != 2) {
    AdvanceGameProgressStateOf(game_desc->n);
    CObjectActionGame::Update(dt);
    static_cast<void>(Init());  // answers true
    state = ProgressStateOf(game_desc);
  }
  ShowAndEnable(Layer2("CloseMiniWindowBtn"), true);
  // State 1 gets this far only through the step above, where Init has just set up the skip button;
  // in other states the button is hidden.
  if (state != 1) ShowAndEnable(Layer2("SkipMiniWindowBtn"), false);
}

void CFieldMiniGame::Update(float dt) {
  if (!game_desc) return;
  ShowPlaceDesc();
  // The outer view holds control while its window is open or the game is completed. The board code
  // below is reached once the action goal is met or while the window is finishing.
  if (!g_WindowFinishing && (IsCompleted() || IsMiniWindowOpen())) {
    // The goal was met in an earlier frame: this marks the game solved, closes the window and
    // leaves the board alone.
    if (action_goal_reached) {
      solved = true;
      mini_window_closed = true;
      return;
    }
    ShowAndEnable(Layer2("CloseMiniWindowBtn"), true);
    ShowAndEnable(Layer2("SkipMiniWindowBtn"), false);
    // The flag is still set on the first pass after a closed window. It is cleared after the
    // update, so later passes do not record the lists again.
    if (mini_window_closed) RecordPreActivationLists();
    CObjectActionGame::Update(dt);
    mini_window_closed = false;
    if (!action_goal_reached) return;
  }
  const int state = ProgressStateOf(game_desc);
  // The button is offered below state 3, except in state 2 when the game has an inside view. Until
  // the charge reaches 100 its enabled state is left alone, though it is shown.
  if (CBaseGui* skip = Layer2("SkipMiniWindowBtn");
      skip && state < 3 && (game_desc->path_inside.empty() || state != 2)) {
    if (g_SkipCharge >= 100.0f) {
      const TProfile* profile = g_ProfileManager.GetCurrentProfile();
      skip->SetEnabled(profile && profile->options.skip_allowed);
    }
    skip->SetVisible(true);
  }
  UpdateMovingElements(dt);
  // Inventory items have no use on the board, so a drag is ended each time. The strip is told
  // first, because the test reads the name that is emptied next.
  if (!g_DraggedInventoryItem.empty())
    if (IInventoryStrip* strip = FindInventoryStrip()) strip->CancelDrag(false);
  g_DraggedInventoryItem.clear();
}

void CFieldMiniGame::UpdateMovingElements(float dt) {
  // Two stages are tracked: all pieces have arrived, and all are done, which also needs their
  // particles to have died out. A piece still on its way clears both flags, while a living emitter
  // clears only allDone.
  bool allDone = true, allArrived = true;
  for (size_t i = 0; i < moving_elements.size(); ++i) {
    TMovingElement& e = moving_elements[i];
    if (e.emitter != -1) g_ParticleManager.UpdateEmitter(dt, e.emitter);
    if (MovePointTowards(&e.current, &e.target, effect_coeff)) {
      allDone = allArrived = false;
    } else if (e.emitter != -1 && g_ParticleManager.IsAlive(e.emitter)) {
      allDone = false;
      g_ParticleManager.Stop(e.emitter, false);  // its particles finish
    }
    if (i == 0) {
      // The first element's flight stands for all of them: 25 of 100 pixels flown gives 25. Start
      // and target at the same point count as 100, which avoids a division by zero.
      const float way = Distance(e.start, e.target);
      move_progress = way > 0.0f ? Distance(e.start, e.current) / way * 100.0f : 100.0f;
    }
  }
  elements_arrived = false;
  // Both flags are still true for an empty list, so without this return ResetSelection would run
  // in every idle frame.
  if (moving_elements.empty()) return;
  // From here RenderMovingElements stops drawing the flying sprites, while the emitters go on
  // until they are done. ResetSelection is repeated in each frame of that wait.
  if (allArrived) {
    ResetSelection();
    elements_arrived = true;
  }
  if (allDone) {
    ReleaseElementEmitters();
    moving_elements.clear();
    elements_arrived = false;
  }
}

void CFieldMiniGame::Render() {
  CObjectActionGame::Render();
  engQuadSprite* overlay = nullptr;
  float x = 0.0f, y = 0.0f;
  // The overlay is drawn after the scene so that it lies on top, and it fades with the window.
  if (GetOverlaySprite(&overlay, &x, &y) && overlay) {
    const uint32_t colour = WindowWhite();
    DrawSpriteInView(overlay, x, y, 0.0f, 1.0f, 1.0f, &colour);
  }
}

// Leaves out the overlay that Render adds.
void CFieldMiniGame::RenderInMiniWindow() { CObjectActionGame::Render(); }

void CFieldMiniGame::RenderMovingElements() {
  const uint32_t colour = WindowWhite();
  for (TMovingElement& e : moving_elements) {
    if (!elements_arrived && e.sprite)
      DrawSpriteEx(e.sprite, e.current.x, e.current.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
    if (e.emitter == -1) continue;
    const engVector at = e.current + engVector(effect_dx, effect_dy);
    g_ParticleManager.SetPosition(e.emitter, &at, false);
    // Scales the shared progress from 0 ... 100 to 0 ... 255: 50 gives 127. It is taken from the
    // first element, so all emitters get the same limit.
    const int limit = static_cast<int>(move_progress * 2.55f);
    g_ParticleManager.Render(e.emitter, &limit, false);
  }
}

TFieldCellKey CFieldMiniGame::CellAt(float x, float y, const TMiniGameField& field) {
  constexpr TFieldCellKey kNone{-1, -1};
  TFieldGeometry g;
  if (!FieldGeometryOf(field, &g)) return kNone;
  const float dx = x - field.position.x, dy = y - field.position.y;
  // Tested before the casts, which cut toward zero: a point half a pixel left of the board would
  // otherwise land in column 0. With side 100, an offset of (250, 30) gives cell (2, 0).
  if (dx < 0.0f || dy < 0.0f) return kNone;
  const int col = static_cast<int>(dx / static_cast<float>(g.side));
  const int row = static_cast<int>(dy / static_cast<float>(g.side));
  if (col < 0 || col >= g.columns || row < 0 || row >= g.rows) return kNone;
  return {col, row};
}

TFieldLayout CFieldMiniGame::BuildShuffledField(const TMiniGameField& field) {
  TFieldLayout layout;
  TFieldGeometry g;
  if (!FieldGeometryOf(field, &g)) return layout;
  const int count = field.segments;
  std::vector<int> pool(static_cast<size_t>(count));
  std::iota(pool.begin(), pool.end(), 0);
  // One piece has no other cell to go to: it is dealt at home.
  const bool shuffle = AllowsElementSwap() && count > 1;
  for (int row = 0; row < g.rows; ++row) {
    for (int col = 0; col < g.columns; ++col) {
      const int home = GridIndexOf(col, row, g.columns, g.rows);
      bool held = false;
      // The cell's own piece is taken out of the pool during the draw and put back afterwards, so
      // it cannot be dealt at home but stays available to later cells.
      if (shuffle)
        if (auto it = std::find(pool.begin(), pool.end(), home); it != pool.end()) {
          pool.erase(it);
          held = true;
        }
      // Take three cells with home pieces 0, 1, 2 that drew 1, then 0. The pool is empty once
      // piece 2 is held, so the last cell takes 1 and cell (0, 0) takes 2. The result 2, 0, 1
      // still has no piece at home.
      if (pool.empty()) {
        // Only this cell's own piece is left: it changes place with (0, 0)'s.
        layout[{col, row}] = layout[{0, 0}];
        layout[{0, 0}] = home;
        return layout;
      }
      // Without shuffling the pool is never shortened, so index home holds piece home and the
      // layout is the identity. Without an engine the first piece left is taken, which still
      // avoids the home cell.
      const int u = shuffle && g_Engine
                        ? g_Engine->Random_IntInRange(0, static_cast<int>(pool.size()) - 1)
                        : (shuffle ? 0 : home);
      layout[{col, row}] = pool[static_cast<size_t>(u)];
      if (shuffle) pool.erase(pool.begin() + u);
      if (held) pool.push_back(home);
    }
  }
  return layout;
}

void CFieldMiniGame::BuildPieceSprites(const TMiniGameField& field, const TFieldLayout& layout,
                                       int layer, engQuadSprite* picture) {
  TFieldGeometry g;
  if (!picture || !FieldGeometryOf(field, &g)) return;
  const float side = static_cast<float>(g.side);
  for (const auto& [key, piece] : layout) {
    std::pair<int, int> home;
    GridCellOf(home, piece, g.columns, g.rows);
    if (home.first < 0) continue;  // no piece of this board
    TFieldCell& cell = field_cells[key];
    cell.piece = piece;
    // Other layers of the cell are kept, so the method can run once per layer. An earlier sprite
    // under the same key is deleted before it is replaced.
    engQuadSprite*& sprite = cell.sprites[layer];
    delete sprite;
    // With side 100, a piece whose home is cell (2, 1) is cut 200 right of and 100 below the
    // picture's own texture origin, wherever the piece now stands.
    sprite = new engQuadSprite(picture->quad.tex, picture->texX + side * home.first,
                               picture->texY + side * home.second, side, side);
  }
}

// The map holds raw pointers, so the sprites must be deleted before it is emptied. Sprite pointers
// borrowed by moving_elements do not outlive this call.
void CFieldMiniGame::ClearField() {
  for (auto& [key, cell] : field_cells)
    for (auto& [layer, sprite] : cell.sprites) delete sprite;
  field_cells.clear();
}

// The two elements of a swap carry the two swapped piece numbers between them, so both pieces are
// reported as moving.
bool CFieldMiniGame::IsMoving(int piece) const {
  return std::any_of(moving_elements.begin(), moving_elements.end(),
                     [piece](const TMovingElement& e) { return e.piece == piece; });
}

int CFieldMiniGame::SwapElements(int key, int key2, const TMiniGameField& field) {
  // An unfinished flight is dropped first, and its emitters must go while the list still has their
  // ids. This and the sound happen even if the swap then fails and answers 0.
  ReleaseElementEmitters();
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play("mini_games_operations", false, profile->options.sound_volume, true));
  moving_elements.clear();
  TFieldGeometry g;
  if (!FieldGeometryOf(field, &g)) return 0;
  auto find = [this](int piece) {
    return std::find_if(field_cells.begin(), field_cells.end(),
                        [piece](const auto& entry) { return entry.second.piece == piece; });
  };
  const auto a = find(key), b = find(key2);
  if (a == field_cells.end() || b == field_cells.end()) return 0;
  // Piece and sprites change places together while the map keys stay, so a and b still name the
  // same two cells afterwards.
  std::swap(a->second, b->second);
  auto atHome = [&g](const TFieldCellKey& cell, int piece) {
    return GridIndexOf(cell.first, cell.second, g.columns, g.rows) == piece;
  };
  // Counted after the exchange: if pieces 3 and 5 stood on each other's home cells, the answer is
  // 2.
  const int home =
      (atHome(a->first, a->second.piece) ? 1 : 0) + (atHome(b->first, b->second.piece) ? 1 : 0);
  swapped = 1;
  auto pixel = [&field, &g](const TFieldCellKey& cell) {
    // The top-left corner of a cell: position (50, 20), side 100 and cell (2, 1) give (250, 120).
    return field.position + engVector(static_cast<float>(cell.first * g.side),
                                      static_cast<float>(cell.second * g.side));
  };
  // First the piece now in key2's old cell, then the one in key's old cell.
  for (const auto& [from, to, before] : {std::tuple{a, b, key2}, std::tuple{b, a, key}}) {
    TMovingElement e;
    // The sprite comes from the target cell because the exchange has already put the flying
    // piece's sprites there. The one with the lowest layer key is used.
    e.sprite = to->second.sprites.empty() ? nullptr : to->second.sprites.begin()->second;
    e.piece = before;
    e.start = e.current = pixel(from->first);
    e.target = pixel(to->first);
    e.emitter = particle.empty() ? -1 : g_ParticleManager.Create(particle.c_str());
    if (e.emitter != -1) g_ParticleManager.Start(e.emitter);
    moving_elements.push_back(e);
  }
  return home;
}

// Writes column, row and piece for each cell, such as 2, 1, 5. Sprites are not saved and have to
// be cut again with BuildPieceSprites.
std::string CFieldMiniGame::SaveState() {
  std::vector<TMiniGameFieldSerialize> items;
  items.reserve(field_cells.size());
  for (const auto& [key, cell] : field_cells) items.push_back({key.first, key.second, cell.piece});
  return WriteStateText(items);
}

// Parses into local lists first, so a failure leaves loaded_cells as it was. The live field_cells
// is not changed, a cell listed twice keeps its last piece, and IsCompleteLayout is the test of a
// layout against a board.
bool CFieldMiniGame::LoadState(const char* text) {
  std::vector<TMiniGameFieldSerialize> items;
  if (!text || !ReadMiniGameState(text, &items)) return false;
  TFieldLayout cells;
  for (const TMiniGameFieldSerialize& item : items) cells[{item.x, item.y}] = item.i;
  loaded_cells = std::move(cells);
  return true;
}

// The ids stay in the list afterwards, so callers must clear moving_elements before the emitters
// are used again.
void CFieldMiniGame::ReleaseElementEmitters() {
  for (TMovingElement& e : moving_elements) g_ParticleManager.Delete(e.emitter);
}

// Nothing here remembers an earlier call, so each call records the lists again; Update guards it
// with mini_window_closed.
void CFieldMiniGame::RecordPreActivationLists() {
  if (!game_desc) return;
  for (const TActivateObj& entry : game_desc->pre_activated_objects)
    RecordActivatedObject(entry.game_n, entry.type);
  for (const TActivateObj& entry : game_desc->pre_iterated_objects)
    RecordIteratedObject(entry.game_n, entry.type, entry.special_iter);
  for (const TActivateObj& entry : game_desc->pre_accepted_objects)
    RecordAcceptedObject(entry.game_n, entry.type);
}
