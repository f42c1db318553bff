/*
 * Runs a door puzzle in which two chosen panels glide into each other's places. Update collects
 * two selections, records both positions, moves the panels, then swaps their list entries, so a
 * list index stands for a fixed place on the door. IsSolved, SaveState and LoadState all rest on
 * that: the panel at index i belongs there when its need_state is i. The selection is held as
 * pointers into the panel list and must be cleared before the list is replaced.
 */
#include "minigames/OpenDoorGame.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kNormalLook = 1, kHoverLook = 2, kSelectedLook = 3;
constexpr float kSwapSpeed = 1.0f;  // x 333 pixels per second

}  // namespace

COpenDoorGame::COpenDoorGame() { game_type = GAME_OPEN_DOOR_GAME; }

void COpenDoorGame::ClearSelection() {
  first_selected = second_selected = nullptr;
  mode = kSelecting;
}

bool COpenDoorGame::LoadDescription(const char* path) {
  // Done before the base load, which may replace the panels that the selection points to.
  ClearSelection();
  if (!COpenSafeGame::LoadDescription(path)) return false;
  const auto& panels = desc.Sprites_Desc_States;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i].States.size() < kPanelPictures) {
      if (g_Engine)
        g_Engine->System_LogRefusal(
            "Door description %s refused: panel %zu has %zu pictures of %zu", path, i,
            panels[i].States.size(), kPanelPictures);
      return false;
    }
  return true;
}

// True for a door without panels.
bool COpenDoorGame::IsSolved() {
  const auto& panels = desc.Sprites_Desc_States;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i].need_state != static_cast<int>(i)) return false;
  return true;
}

void COpenDoorGame::Update(float /*dt*/) {
  LockHintButton(true);
  auto& panels = desc.Sprites_Desc_States;
  // Panels that are not selected go back to the normal picture each frame, and state 0 lets the
  // hover test below apply to them again.
  for (TSpriteStates& p : panels)
    if (p.states_sprites.size() >= 3 && p.state_number != kSelectedLook) {
      SetElementState(&p, kNormalLook);
      p.state_number = 0;
    }
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  TSpriteStates* over = HitTestElement(engVector(mx, my), nullptr);
  SetElementCursor(over);
  if (mode == kSelecting && over) {
    if (g_Engine && g_Engine->Input_KeyWentDown(kLeftButton)) {
      SetElementState(over, kSelectedLook);
      (first_selected ? second_selected : first_selected) = over;
      if (first_selected && second_selected) {
        // Choosing the same panel twice takes the selection back.
        if (first_selected == second_selected) {
          first_selected->state_number = 0;
          ClearSelection();
        } else {
          // Both places are noted before anything moves, since each panel's target is the spot the
          // other one is about to leave.
          first_place = first_selected->position;
          second_place = second_selected->position;
          mode = kSwapping;
        }
      }
    } else if (over->state_number < kSelectedLook) {
      SetElementState(over, kHoverLook);
    }
  }
  if (mode == kSwapping) {
    // The two moves are separate statements so that both run each frame; joined in one condition
    // with ||, the second would wait for the first to finish.
    const bool firstMoving = MovePointTowards(&first_selected->position, &second_place, kSwapSpeed);
    const bool secondMoving =
        MovePointTowards(&second_selected->position, &first_place, kSwapSpeed);
    if (!firstMoving && !secondMoving) {
      first_selected->state_number = second_selected->state_number = 0;
      // Each list position keeps its place on the door and takes the other panel.
      std::swap(*first_selected, *second_selected);
      ClearSelection();
      // Example: the panels at indices 0 and 1 have need_state 1 and 0. After the swap the list
      // reads 0, 1, and a door of these two is solved.
      solved = IsSolved();
    }
  }
  if (solved) LockHintButton(false);
}

void COpenDoorGame::Render() {
  // The value is shifted into the top byte of the colour, so it must stay within 0 to 255; 128
  // gives 0x80FFFFFF.
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
  const engVector& origin = board.field_data.position;
  for (const TSpriteStates& p : desc.Sprites_Desc_States) {
    if (!p.shown || p.states_sprites.empty() || !p.states_sprites.front()) continue;
    const engVector at = origin + p.position;
    DrawSpriteEx(p.states_sprites.front(), at.x, at.y, p.angle, p.scale, p.scale, &colour, nullptr);
  }
}

std::string COpenDoorGame::SaveState() {
  TSerializeIntArray state;
  for (const TSpriteStates& p : desc.Sprites_Desc_States) state.int_array.push_back(p.need_state);
  return WriteStateText(state);
}

bool COpenDoorGame::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& panels = desc.Sprites_Desc_States;
  if (state.int_array.size() != panels.size()) return false;
  std::vector<size_t> order;  // the panel for each place
  // Each panel can be matched once, so equal need_state values are dealt out in list order. For
  // panels 2, 0, 1 and a saved list 0, 1, 2, order becomes 1, 2, 0.
  std::vector<bool> taken(panels.size(), false);
  for (const int wanted : state.int_array) {
    size_t j = 0;
    while (j < panels.size() && (taken[j] || panels[j].need_state != wanted)) ++j;
    if (j == panels.size()) return false;
    taken[j] = true;
    order.push_back(j);
  }
  // Built in a second list because panels is still being read: writing in place would overwrite
  // panels that a later index needs.
  std::vector<TSpriteStates> placed;
  placed.reserve(panels.size());
  for (size_t i = 0; i < panels.size(); ++i) {
    TSpriteStates p = panels[order[i]];
    // The panel comes from order[i] but the coordinates from index i, so the places stay put and
    // only the panels change.
    p.position = p.collect_position = panels[i].position;
    p.start_position = panels[i].start_position;
    placed.push_back(std::move(p));
  }
  // The selection pointers would dangle once the old list is replaced on the next line.
  ClearSelection();
  panels = std::move(placed);
  return true;
}
