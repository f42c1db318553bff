/*
 * Runs a puzzle in which pieces glide between linked places until each stands on its target.
 * Places and pieces share one element list and are told apart by mutex; a piece's first_state
 * holds the id of the place under it. LoadDescription parses the links and derives those ids from
 * the positions, and LoadState derives them again from the saved positions. Update then selects a
 * piece by index, starts a glide if the links allow it, and tests for the solution when the glide
 * ends.
 */
#include "minigames/MotionElement.h"

#include <algorithm>
#include <cstdlib>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "gui/InterfaceSound.h"
#include "minigames/TurningLimits.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kGlideSpeed = 1.0f;  // x 333 units per second

// Decides how first_state is to be read: a place's own id for mutex 0, the id of the place
// underneath for any other value.
bool IsPlace(const TSpriteStates& e) { return e.mutex == 0; }

}  // namespace

CMotionElement::CMotionElement() { game_type = GAME_MOTION_ELEMENT; }

// Update locks the hint button on every call, so the lock has to be undone when the game goes
// away.
CMotionElement::~CMotionElement() { LockHintButton(false); }

std::vector<int> CMotionElement::ParseNeighbours(const std::string& text) {
  std::vector<int> ids;
  size_t from = 0;
  // Only text closed by a bar is kept: "3|7|" gives 3 and 7, while "3|7" gives 3 alone. An empty
  // stretch between two bars reads as 0.
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
    ids.push_back(std::atoi(text.substr(from, bar - from).c_str()));
    from = bar + 1;
  }
  return ids;
}

const TSpriteStates* CMotionElement::PlaceAt(const engVector& point) const {
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (IsPlace(e) && e.position == point) return &e;
  return nullptr;
}

// Links are one-way: only the list of the place under the piece is read, so a way back needs an
// entry in the other place's list too. A piece on no place cannot move at all.
bool CMotionElement::CanMoveTo(const TSpriteStates& piece, int id) const {
  const TSpriteStates* place = PlaceAt(piece.position);
  return place && std::find(place->neighbor_ids.begin(), place->neighbor_ids.end(), id) !=
                      place->neighbor_ids.end();
}

// With no pieces in the list this is true.
bool CMotionElement::AllAtTarget() const {
  return std::all_of(
      desc.Sprites_Desc_States.begin(), desc.Sprites_Desc_States.end(),
      [](const TSpriteStates& e) { return IsPlace(e) || e.first_state == e.need_state; });
}

int CMotionElement::AssignPlaces() {
  // Remembers only the first stray piece but goes on, so the pieces after it still get their
  // places. A stray keeps the first_state it had.
  int stray = -1;
  auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (IsPlace(elements[i])) continue;
    if (const TSpriteStates* place = PlaceAt(elements[i].position))
      elements[i].first_state = place->first_state;
    else if (stray < 0)
      stray = static_cast<int>(i);
  }
  return stray;
}

bool CMotionElement::LoadDescription(const char* path) {
  bool loaded = CTemplateMiniGame::LoadDescription(path);
  selected = -1;
  move_state = 0;
  for (TSpriteStates& e : desc.Sprites_Desc_States) e.neighbor_ids = ParseNeighbours(e.neighbors);
  const int stray = AssignPlaces();
  // The rest period starts even when the load is refused below.
  guard_ms = NowMs();
  if (!loaded) return false;
  // Places are saved: each must read back.
  if (RefusedBeyondSavedRange(desc.Sprites_Desc_States, true, "Moving pieces", "element", path))
    return false;
  // A piece on no place could never move, and its saved place would not
  // read back.
  if (stray >= 0) {
    if (g_Engine)
      g_Engine->System_LogRefusal(
          "Moving pieces description %s refused: piece %d stands on no place", path, stray);
    return false;
  }
  return true;
}

// During a glide the piece's position is somewhere between two places, where AssignPlaces would
// find none on restore, so its destination is written instead.
std::string CMotionElement::SaveState() {
  TSerializeEngVectorArray state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) state.eng_vec_array.push_back(e.position);
  // A glide is finished in the save, as the piece's place already is.
  if (move_state == kMoving && selected >= 0 &&
      static_cast<size_t>(selected) < state.eng_vec_array.size())
    state.eng_vec_array[static_cast<size_t>(selected)] =
        desc.Sprites_Desc_States[static_cast<size_t>(selected)].collect_position;
  return WriteStateText(state);
}

bool CMotionElement::LoadState(const char* text) {
  TSerializeEngVectorArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  // Only the common length is applied: with 5 elements and 3 saved positions, the last 2 elements
  // stay where they are.
  const size_t count = std::min(elements.size(), state.eng_vec_array.size());
  for (size_t i = 0; i < count; ++i)
    if (!WithinSavedRange(state.eng_vec_array[i])) return false;
  // AssignPlaces works on the list itself, so the new positions must be written before they can be
  // judged. This copy brings back both the positions and the place ids if a piece turns out to be
  // stray.
  std::vector<TSpriteStates> before = elements;
  for (size_t i = 0; i < count; ++i)
    elements[i].position = elements[i].collect_position = state.eng_vec_array[i];
  // A piece judged from its description place would move from where it no
  // longer stands.
  if (const int stray = AssignPlaces(); stray >= 0) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Moving pieces state refused: piece %d stands on no place",
                                  stray);
    elements = std::move(before);
    return false;
  }
  selected = -1;
  move_state = 0;
  solved = AllAtTarget();
  return true;
}

void CMotionElement::Update(float /*dt*/) {
  LockHintButton(true);
  if (NowMs() - guard_ms < kLockoutMs) return;
  const bool pressed = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  auto& elements = desc.Sprites_Desc_States;
  // Takes the hover look off whatever the pointer has left; a selected piece, in state 3, is not
  // touched.
  for (TSpriteStates& e : elements)
    if (!e.states_sprites.empty() && (e.state_number == kIdle || e.state_number == kOver))
      SetElementState(&e, kIdle);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);
  if (over && !IsPlace(*over) && over->state_number <= kOver) SetElementState(over, kOver);

  if (move_state == kMoving) {
    if (selected < 0 || static_cast<size_t>(selected) >= elements.size()) {
      move_state = 0;
      selected = -1;
      return;
    }
    TSpriteStates& piece = elements[static_cast<size_t>(selected)];
    // Returning while the piece is still under way keeps clicks from selecting or sending anything
    // during a glide.
    if (MovePointTowards(&piece.position, &piece.collect_position, kGlideSpeed)) return;
    // PlaceAt compares positions with ==, so the piece takes the destination's coordinates
    // themselves.
    piece.position = piece.collect_position;
    move_state = 0;
    solved = AllAtTarget();
    SetElementState(&piece, kIdle);
    selected = -1;
  }
  if (move_state != 0 || !pressed || !over) return;
  if (!IsPlace(*over)) {
    if (selected >= 0 && static_cast<size_t>(selected) < elements.size())
      SetElementState(&elements[static_cast<size_t>(selected)], kIdle);
    // The pointer difference is the element's index in the list, which, unlike the pointer, stays
    // usable if the list is reallocated.
    selected = static_cast<int>(over - elements.data());
    SetElementState(over, kSelected);
    PlayInterfaceSound(over->user_sound1);
    return;
  }
  if (selected < 0 || static_cast<size_t>(selected) >= elements.size()) return;
  TSpriteStates& piece = elements[static_cast<size_t>(selected)];
  // A click on a place that is not linked leaves the piece selected, so the player can try another
  // one.
  if (!CanMoveTo(piece, over->first_state)) return;
  move_state = kMoving;
  piece.collect_position = over->position;
  // The place id changes at the start of the glide, ahead of the position, but solved is set only
  // on arrival.
  piece.first_state = over->first_state;
  PlayInterfaceSound(piece.user_sound2);
}
