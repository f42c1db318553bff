/*
 * Shows a list of pages one at a time, with two arrow elements to turn them. CollectPages sorts
 * the loaded elements by mutex into page and arrow indices, OnElementPressed moves the current
 * page within its bounds, and IsElementVisible and Render derive from that page what is to be
 * seen. The indices refer to the loaded element list, so they are collected again after each load.
 */
#include "minigames/NotePadGame.h"

#include <algorithm>

#include "engine/ScreenSize.h"
#include "games/GameType.h"

CNotePadGame::CNotePadGame() { game_type = GAME_NOTE_PAD_GAME; }

// The range check also covers the -1 of a missing arrow, so callers need only test for null.
TSpriteStates* CNotePadGame::ElementAt(int index) {
  auto& elements = desc.Sprites_Desc_States;
  return index >= 0 && static_cast<size_t>(index) < elements.size()
             ? &elements[static_cast<size_t>(index)]
             : nullptr;
}

bool CNotePadGame::Init() {
  static_cast<void>(FieldOnlyInit());
  UpdateArrowLooks();
  return true;
}

bool CNotePadGame::LoadDescription(const char* path) {
  const bool loaded = CPressButtonsGame::LoadDescription(path);
  // Runs after a failed load too, so no indices of an earlier description remain.
  CollectPages();
  return loaded;
}

void CNotePadGame::CollectPages() {
  pages.clear();
  previous_arrow = next_arrow = -1;
  page = 0;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    const int index = static_cast<int>(i);
    // Pages add up in list order, whereas a later arrow of the same group replaces an earlier one.
    switch (elements[i].mutex) {
      case kPage:
        pages.push_back(index);
        break;
      case kPreviousArrow:
        previous_arrow = index;
        break;
      case kNextArrow:
        next_arrow = index;
        break;
      default:
        break;
    }
  }
}

void CNotePadGame::UpdateArrowLooks() {
  if (TSpriteStates* previous = ElementAt(previous_arrow)) previous->kind = page <= 0 ? 3 : 0;
  if (TSpriteStates* next = ElementAt(next_arrow)) next->kind = page == LastPage() ? 3 : 0;
}

// With three pages, forward from page 1 gives 2, and once more gives min(3, 2), still 2. Presses
// on other elements change nothing.
void CNotePadGame::OnElementPressed(int index) {
  // A notepad without pages stays on page 0.
  const int last = std::max(LastPage(), 0);
  if (index == previous_arrow && previous_arrow != -1)
    page = std::max(page - 1, 0);
  else if (index == next_arrow && next_arrow != -1)
    page = std::min(page + 1, last);
  else
    return;
  UpdateArrowLooks();
}

bool CNotePadGame::IsElementVisible(int index) {
  const TSpriteStates* element = ElementAt(index);
  if (!element || element->mutex != kPage) return true;
  return static_cast<size_t>(page) < pages.size() && pages[static_cast<size_t>(page)] == index;
}

void CNotePadGame::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex != kPage && HitTestElement(mouse, &e)) {
      SetElementCursor(&e);
      break;
    }
}

void CNotePadGame::Render() {
  if (TSpriteStates* previous = ElementAt(previous_arrow)) previous->shown = page != 0;
  // Without pages LastPage is -1, so 0 < -1 fails and this arrow is hidden as well.
  if (TSpriteStates* next = ElementAt(next_arrow)) next->shown = page < LastPage();
  CTemplateMiniGame::Render();
}
