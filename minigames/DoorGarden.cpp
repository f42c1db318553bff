/*
 * Lets the player drag items onto beds, where an item turns into one of the bed's kind. An
 * element's mutex is its kind, or from kBedBase upwards a bed for kind mutex - kBedBase. Update
 * takes an item, previews the kind of the bed it crosses, and at the release either reveals a
 * hidden element of that kind or flies the item back. Nothing is created: elements are only shown
 * and hidden, so the shown flags are the whole saved state. EndMove closes each move and tests the
 * solution.
 */
#include "minigames/DoorGarden.h"

#include <algorithm>
#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kHitAlpha = 0.1f;

// An element's first state picture is the one used here for drawing and for bed hits; null when it
// has none.
engQuadSprite* FirstPicture(const TSpriteStates& e) {
  return e.states_sprites.empty() ? nullptr : e.states_sprites.front();
}

}  // namespace

CDoorGarden::CDoorGarden() { game_type = GAME_DOOR_GARDEN; }

// Returns false in every case, so a check can log and leave in one statement.
bool CDoorGarden::Refuse(const char* path, const char* reason, int element) const {
  if (g_Engine)
    g_Engine->System_LogRefusal("Garden door description %s refused: element %d %s", path, element,
                                reason);
  return false;
}

bool CDoorGarden::LoadDescription(const char* path) {
  bool loaded = CTemplateMiniGame::LoadDescription(path);
  auto& elements = desc.Sprites_Desc_States;
  held = -1;
  grab_offset = engVector();
  shown_kind = -1;
  mode = kIdle;
  dragging = false;
  kind_list.clear();
  for (size_t i = 0; i < elements.size(); ++i) {
    TSpriteStates& e = elements[i];
    e.shown = e.mutex == 0;
    // A kind enters the list only when all lower kinds are already there, so kinds must first
    // appear in rising order. Mutexes 0, 0, 1, 2 give the indices 0, 2, 3; with 0, 2, 1 kind 2 is
    // passed over and the description is refused below.
    if (e.mutex == static_cast<int>(kind_list.size())) kind_list.push_back(static_cast<int>(i));
  }
  // A coefficient of zero would leave a returning item hanging, so it counts as 1.
  speed = desc.coeff_swap == 0.0f ? 1.0f : desc.coeff_swap;
  if (!loaded) return false;

  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    const int index = static_cast<int>(i);
    if (e.mutex < 0) return Refuse(path, "has a negative mutex", index);
    if (e.mutex < kBedBase && static_cast<size_t>(e.mutex) >= kind_list.size())
      return Refuse(path, "is of a kind the kind list lacks", index);
    if (e.mutex >= kBedBase && !FirstPicture(e))
      return Refuse(path, "is a bed without a picture", index);
  }
  for (const int i : kind_list)
    if (!FirstPicture(elements[static_cast<size_t>(i)]))
      return Refuse(path, "heads its kind without a picture", i);
  // SolvedTest counts only kinds below max_count, so a longer points list could never be met.
  if (desc.points.size() > static_cast<size_t>(std::max(desc.max_count, 0))) {
    if (g_Engine)
      g_Engine->System_LogRefusal(
          "Garden door description %s refused: points longer than max_count", path);
    return false;
  }
  return true;
}

int CDoorGarden::BedKindUnder(const engVector& point) const {
  const engVector local = point - board.field_data.position;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.mutex < kBedBase) continue;
    const engQuadSprite* picture = FirstPicture(e);
    if (!picture) continue;
    // Moves the point into the picture's own coordinates by undoing the field origin and the bed's
    // place and adding the hot spot. With the field at x 100, a bed at 200 and a hot spot of 32, a
    // point at 310 falls on picture x 42.
    const engVector at = local - e.position + engVector(picture->hotX, picture->hotY);
    if (SpriteAlphaHitTest(picture, at, 0.0f, kHitAlpha, false, true, true))
      return e.mutex - kBedBase;
  }
  return -1;
}

// Shows the first hidden element of the kind and in exchange hides the held one, back at its start
// place, where a later drop can reveal it again. When none is hidden nothing changes and the
// caller sends the item back.
bool CDoorGarden::RevealNextOfKind(int kind) {
  auto& elements = desc.Sprites_Desc_States;
  if (kind < 0 || held < 0) return false;
  for (TSpriteStates& e : elements)
    if (e.mutex == kind && !e.shown) {
      e.shown = true;
      TSpriteStates& item = elements[static_cast<size_t>(held)];
      item.position = item.start_position;
      item.shown = false;
      return true;
    }
  return false;
}

// Entry j of points asks in its y for an exact number of shown elements of kind j: y values 2 and
// 1 need two of kind 0 and one of kind 1. Kinds without an entry may have any number.
bool CDoorGarden::SolvedTest() const {
  const size_t kinds = static_cast<size_t>(std::max(desc.max_count, 0));
  std::vector<int> counts(kinds, 0);
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.shown && e.mutex >= 0 && static_cast<size_t>(e.mutex) < kinds)
      ++counts[static_cast<size_t>(e.mutex)];
  for (size_t j = 0; j < desc.points.size(); ++j)
    if (j >= kinds || static_cast<float>(counts[j]) != desc.points[j].y) return false;
  return true;
}

void CDoorGarden::FlyBack(const engVector& mouse) {
  TSpriteStates& item = desc.Sprites_Desc_States[static_cast<size_t>(held)];
  item.shown = true;
  // Puts the item where it was dropped. With the field at (100, 0), a grab offset of (5, 10) and
  // the mouse at (300, 200) it lands at (195, 190), and the flight starts there without a jump.
  item.position = mouse - board.field_data.position - grab_offset;
  dragging = false;
  mode = kFlyingBack;
}

// Reached after a successful drop and after a flight home, so both ways leave the same idle state.
void CDoorGarden::EndMove() {
  grab_offset = engVector();
  held = -1;
  mode = kIdle;
  shown_kind = -1;
  dragging = false;
  solved = SolvedTest();
}

void CDoorGarden::Update(float /*dt*/) {
  auto& elements = desc.Sprites_Desc_States;
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  TSpriteStates* over = HitTestElement(mouse, nullptr);
  if (over) SetElementCursor(over);

  if (mode == kIdle) {
    if (g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton) && over && held < 0) {
      if (over->shown && over->mutex >= 0 && over->mutex < kBedBase) {
        held = static_cast<int>(over - elements.data());
        // Field-relative, as the drop and the dragged picture use it.
        grab_offset = mouse - board.field_data.position - over->position;
        mode = kDragging;
        shown_kind = over->mutex;
        // The dragged item becomes the representative of its kind, so Render draws its own picture
        // under the pointer and not that of another element of the kind.
        if (static_cast<size_t>(shown_kind) < kind_list.size())
          kind_list[static_cast<size_t>(shown_kind)] = held;
        // Hidden so that Render does not also draw it at its old place; SaveState still counts it
        // as shown.
        over->shown = false;
        dragging = true;
      }
    }
  } else if (mode == kDragging && held >= 0) {
    // Crossing a bed of another kind changes the dragged picture to that kind, and it keeps this
    // look after leaving the bed until another bed changes it.
    const int c = BedKindUnder(mouse);
    if (c != -1 && shown_kind >= 0 && static_cast<size_t>(shown_kind) < kind_list.size() &&
        c != elements[static_cast<size_t>(kind_list[static_cast<size_t>(shown_kind)])].mutex)
      shown_kind = c;
    if (g_Engine && g_Engine->Input_KeyWentUp(kLeftButton)) {
      // The item's own kind is ruled out before the reveal: the held item is hidden itself, so
      // RevealNextOfKind could choose it and then hide it again.
      const int r = BedKindUnder(mouse);
      // Used up only where a hidden picture of the bed's kind is left to
      // show; else it would be lost.
      if (r == -1 || r == elements[static_cast<size_t>(held)].mutex || r >= kBedBase ||
          !RevealNextOfKind(r)) {
        FlyBack(mouse);
      } else {
        EndMove();
      }
    }
  } else if (mode == kFlyingBack && held >= 0) {
    TSpriteStates& item = elements[static_cast<size_t>(held)];
    engVector target = item.start_position;
    // No new item can be taken until the flight ends, because only the idle mode reads the button.
    if (MovePointTowards(&item.position, &target, speed)) return;
    item.shown = true;
    EndMove();
  }
}

void CDoorGarden::Render() {
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  // The window's openness becomes the alpha byte over white, so the door fades with its window:
  // 128 gives 0x80FFFFFF.
  const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
  const engVector& origin = board.field_data.position;
  const auto& elements = desc.Sprites_Desc_States;
  for (const TSpriteStates& e : elements) {
    engQuadSprite* picture = FirstPicture(e);
    // Beds are only hit-tested.
    if (!e.shown || !picture || e.mutex >= kBedBase) continue;
    const engVector at = origin + e.position;
    DrawSpriteEx(picture, at.x, at.y, e.angle, e.scale, e.scale, &colour, nullptr);
  }
  // Drawn after the elements, so the dragged picture lies on top of them.
  if (!dragging || held < 0 || shown_kind < 0 || shown_kind >= desc.max_count ||
      static_cast<size_t>(shown_kind) >= kind_list.size())
    return;
  if (engQuadSprite* picture =
          FirstPicture(elements[static_cast<size_t>(kind_list[static_cast<size_t>(shown_kind)])])) {
    engVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // The grab offset is relative to the item, so taking it from the mouse gives a screen position
    // with no field origin to add.
    const engVector at = mouse - grab_offset;
    DrawSpriteEx(picture, at.x, at.y, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
  }
}

std::string CDoorGarden::SaveState() {
  TSerializeIntArray state;
  const auto& elements = desc.Sprites_Desc_States;
  // An item being dragged is saved as shown, because its drop is not decided yet; a restore then
  // has it back among the shown ones.
  for (size_t i = 0; i < elements.size(); ++i)
    state.int_array.push_back(
        elements[i].shown || (mode == kDragging && static_cast<int>(i) == held) ? 1 : 0);
  return WriteStateText(state);
}

bool CDoorGarden::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  // Text with fewer flags leaves the remaining elements as they are, and surplus flags are
  // ignored.
  const size_t count = std::min(elements.size(), state.int_array.size());
  for (size_t i = 0; i < count; ++i) elements[i].shown = state.int_array[i] != 0;
  held = -1;
  grab_offset = engVector();
  shown_kind = -1;
  mode = kIdle;
  dragging = false;
  // A door saved solved has nothing left to drop: it completes as restored.
  solved = SolvedTest();
  return true;
}
