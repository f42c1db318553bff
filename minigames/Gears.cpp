/*
 * Lets gears be dragged onto axles and tests whether they form a meshing train. Update picks up a
 * gear, and on release DropGear looks for an axle, the gear goes back to held_start if none fits,
 * and the chain is searched again from axle 0. Gears and axles share the description's element
 * list; axles holds indices into it, so an axle number must go through that list to reach its
 * element. No link between gear and axle is stored: a gear is on an axle when their positions are
 * equal.
 */
#include "minigames/Gears.h"

#include <algorithm>
#include <cstdint>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "world/WindowState.h"

namespace {

constexpr int kLeftButton = 1;

engQuadSprite* FirstPicture(const TSpriteStates& e) {
  return e.states_sprites.empty() ? nullptr : e.states_sprites.front();
}

}  // namespace

CGears::CGears() { game_type = GAME_GEARS; }

bool CGears::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  // A second load (as after a refused restore) replaces the elements.
  axles.clear();
  held = -1;
  drag_state = kIdle;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == kAxle) axles.push_back(static_cast<int>(i));
  return loaded;
}

float CGears::Radius(const TSpriteStates& element) {
  const engQuadSprite* picture = FirstPicture(element);
  return picture ? picture->width * 0.5f : 0.0f;
}

float CGears::Overlap(const TSpriteStates& a, const TSpriteStates& b) {
  // Positive when the circles cut into each other, negative when there is a gap: radii 40 and 30
  // with centres 65 apart give 5.
  return Radius(a) + Radius(b) - (a.position - b.position).Length();
}

TSpriteStates* CGears::GearOnAxle(int axle) {
  if (axle < 0 || static_cast<size_t>(axle) >= axles.size()) return nullptr;
  auto& elements = desc.Sprites_Desc_States;
  const engVector& at = elements[static_cast<size_t>(axles[static_cast<size_t>(axle)])].position;
  // Exact comparison works for dropped gears because DropGear copies the axle's position into the
  // gear unchanged.
  for (TSpriteStates& e : elements)
    if (e.mutex == kGear && e.position == at) return &e;
  return nullptr;
}

// The gear must already stand at the axle's position, since the overlaps are measured from where
// it is now; DropGear moves it there before asking. Without a points entry only the other pins are
// checked, not the other gears.
bool CGears::FitsOnAxle(size_t gear, int axle) {
  const auto& elements = desc.Sprites_Desc_States;
  const TSpriteStates& g = elements[gear];
  for (size_t i = 0; i < axles.size(); ++i)
    if (static_cast<int>(i) != axle && Overlap(g, elements[static_cast<size_t>(axles[i])]) > 0.0f)
      return false;
  if (desc.points.empty()) return true;
  for (size_t i = 0; i < elements.size(); ++i)
    if (i != gear && elements[i].mutex == kGear && Overlap(g, elements[i]) > desc.points.front().y)
      return false;
  return true;
}

bool CGears::DropGear(const engVector& pointer) {
  if (held < 0) return false;
  TSpriteStates& gear = desc.Sprites_Desc_States[static_cast<size_t>(held)];
  // Taking off the grab offset and the field's position turns the pointer into the gear's own
  // position in field coordinates, comparable with the axles'.
  const engVector drop = pointer - grab_offset - board.field_data.position;
  float best = kDropReach;
  bool placed = false;
  for (size_t a = 0; a < axles.size(); ++a) {
    const int axle = static_cast<int>(a);
    if (GearOnAxle(axle)) continue;
    const engVector& at = desc.Sprites_Desc_States[static_cast<size_t>(axles[a])].position;
    const float distance = (at - drop).Length();
    // best starts at the reach and shrinks with each fitting axle. The comparison is strict, so of
    // two equally near axles the earlier one keeps the gear.
    if (!(distance < best)) continue;
    // This may already be a fitting axle found earlier in the loop, so a nearer one that fails
    // sends the gear back to the best place so far, not to where the drag began.
    const engVector before = gear.position;
    gear.position = at;
    if (!FitsOnAxle(static_cast<size_t>(held), axle)) {
      gear.position = before;
      continue;
    }
    placed = true;
    best = distance;
  }
  return placed;
}

bool CGears::IsChainFrom(int axle, int from) {
  std::set<int> visited;
  return ChainFrom(axle, from, visited);
}

// A depth-first search that stops at the first link to the last axle. The visited set is shared by
// the whole search; without it three gears meshing in a ring would recurse without end. Without a
// points entry there are no meshing limits and the answer is false.
bool CGears::ChainFrom(int axle, int from, std::set<int>& visited) {
  const TSpriteStates* here = GearOnAxle(axle);
  if (!here || desc.points.empty()) return false;
  visited.insert(axle);
  const engVector limits = desc.points.front();
  const int last = static_cast<int>(axles.size()) - 1;
  for (int b = 0; b <= last; ++b) {
    if (b == axle || b == from || visited.count(b)) continue;
    const TSpriteStates* there = GearOnAxle(b);
    if (!there) continue;
    const float x = Overlap(*here, *there);
    // With limits 2 and 8 an overlap of 5 meshes, while 1 is too loose and 9 too deep. The last
    // axle needs only a meshing gear on it, not a further link.
    if (limits.x <= x && x <= limits.y && (b == last || ChainFrom(b, axle, visited))) return true;
  }
  return false;
}

void CGears::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  if (!g_Engine) return;
  const bool down = g_Engine->Input_IsKeyHeld(kLeftButton);
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* under = HitTestElement(pointer, nullptr);
  if (under && under->mutex == kGear) SetElementCursor(under);
  auto& elements = desc.Sprites_Desc_States;
  if (drag_state == kIdle) {
    if (!down || !under || under->mutex != kGear) return;
    held = static_cast<int>(under - elements.data());
    drag_state = kHolding;
    // Where in the gear it was grabbed; Render and DropGear both subtract it, so the gear does not
    // jump to the pointer.
    grab_offset = pointer - under->position - board.field_data.position;
    held_start = under->position;
    // The element keeps its old position while dragged, so it is hidden there and Render draws it
    // at the pointer instead.
    under->shown = false;
  } else if (g_Engine->Input_KeyWentUp(kLeftButton) && held >= 0) {
    TSpriteStates& gear = elements[static_cast<size_t>(held)];
    if (!DropGear(pointer)) gear.position = held_start;
    gear.shown = true;
    held = -1;
    drag_state = kIdle;
    solved = IsChainFrom(0, 0);
  }
}

void CGears::Render() {
  CTemplateMiniGame::Render();
  // Clamped so that the value fits the top byte of the colour: 128 gives 0x80FFFFFF, white at
  // about half opacity.
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
  const auto& elements = desc.Sprites_Desc_States;
  if (held >= 0)
    if (engQuadSprite* picture = FirstPicture(elements[static_cast<size_t>(held)])) {
      engVector pointer;
      GetMousePos(&pointer.x, &pointer.y);
      // Already a screen position, as grab_offset was taken with the field's position removed, so
      // the origin is not added as it is for the pins.
      const engVector at = pointer - grab_offset;
      DrawSpriteEx(picture, at.x, at.y, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
    }
  const engVector& origin = board.field_data.position;
  for (const int axle : axles)
    if (engQuadSprite* pin = FirstPicture(elements[static_cast<size_t>(axle)])) {
      const engVector at = origin + elements[static_cast<size_t>(axle)].position;
      DrawSpriteEx(pin, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
    }
}
