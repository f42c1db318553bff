#include "minigames/PaletteFlower.h"

#include <algorithm>

#include "games/GameHudQueries.h"
#include "games/GameType.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

CPaletteFlower::CPaletteFlower() { game_type = GAME_PALETTE_FLOWER; }

bool CPaletteFlower::Init() {
  static_cast<void>(FieldOnlyInit());
  if (!restored) {
    BuildLevel();
    SkipEmptyLevels();
  }
  return true;
}

int CPaletteFlower::LookOutsideLevel(const TSpriteStates& element) const {
  return level >= element.mutex ? 3 : 2;
}

int CPaletteFlower::TopLevel() const {
  int top = 0;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) top = std::max(top, e.mutex);
  return top;
}

void CPaletteFlower::SkipEmptyLevels() {
  while (answer.empty() && level <= TopLevel()) {
    ++level;
    BuildLevel();
  }
}

void CPaletteFlower::BuildLevel(const std::vector<int>& excluded) {
  answer.clear();
  auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const int index = static_cast<int>(i);
    if (std::find(excluded.begin(), excluded.end(), index) != excluded.end()) continue;
    TSpriteStates& e = elements[i];
    if (e.mutex == level) {
      e.kind = 0;
      answer.push_back(index);
    } else {
      e.kind = LookOutsideLevel(e);
    }
  }
}

bool CPaletteFlower::IsSolved() {
  if (pressed.size() < answer.size()) return false;
  if (!std::equal(answer.begin(), answer.end(), pressed.begin())) return false;
  // Past the last level the step stays put: the flower stays solved and
  // the level cannot run past the int range however long it stays open.
  if (level <= TopLevel()) ++level;
  solved = true;
  pressed.clear();
  BuildLevel();
  SkipEmptyLevels();
  if (!answer.empty()) solved = false;
  return true;
}

void CPaletteFlower::OnElementPressed(int index) {
  auto& elements = desc.Sprites_Desc_States;
  if (index < 0 || static_cast<size_t>(index) >= elements.size()) return;
  // Petals of other levels are not the level's to press: one given a
  // pressed look by a level change comes back here when the template turns
  // it to normal, and must not reset the level.
  if (elements[static_cast<size_t>(index)].mutex != level) return;
  pressed.push_back(index);
  if (pressed.size() > answer.size()) pressed.erase(pressed.begin());
  JudgePress();
  if (!pressed.empty()) {
    TSpriteStates& petal = elements[static_cast<size_t>(index)];
    petal.kind = LookOutsideLevel(petal);
    const size_t last = pressed.size() - 1;
    if (last >= answer.size() || pressed[last] != answer[last]) {
      for (TSpriteStates& e : elements)
        if (e.mutex == level) e.kind = 0;
      petal.kind = LookOutsideLevel(petal);
      pressed.clear();
      BuildLevel({index});
    }
  }
  PlayPressSound(index);
}

bool CPaletteFlower::IsElementActive(TSpriteStates* element) {
  if (!element) return false;
  int selection[2] = {-1, -1};
  if (!QueryPaletteSelection(selection)) return false;
  return element->brush == selection[0] && element->paint == selection[1];
}

std::string CPaletteFlower::SaveState() {
  TSerializePaletteFlower state;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == level && elements[i].kind == 3)
      state.disabled.int_array.push_back(static_cast<int>(i));
  state.current = level;
  return WriteStateText(state);
}

bool CPaletteFlower::LoadState(const char* text) {
  TSerializePaletteFlower state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  if (state.current < 0) return false;
  for (const int i : state.disabled.int_array)
    if (i < 0 || static_cast<size_t>(i) >= elements.size()) return false;
  level = std::min(state.current, TopLevel() + 1);
  // The lit petals stay out of the answer, as an out-of-order press leaves
  // them, so the rest of the level finishes it.
  BuildLevel(state.disabled.int_array);
  for (const int i : state.disabled.int_array) elements[static_cast<size_t>(i)].kind = 3;
  pressed.clear();
  restored = true;
  return true;
}
