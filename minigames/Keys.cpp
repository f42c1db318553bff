/*
 * Runs a keypad puzzle: a click on a key records its value, lights the lamps for that press and
 * compares the presses with the code. The pressed list, the counter and the lamp pictures advance
 * together and are put back together by ResetLamps. A wrong code starts a timed display, which
 * Update ends by the clock.
 */
#include "minigames/Keys.h"

#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "gui/InterfaceSound.h"

namespace {

constexpr int kLeftButton = 1;
// Keys and other elements of three pictures: normal, then under the pointer.
constexpr size_t kLookPictures = 3;
constexpr int kNormalLook = 1, kHoverLook = 2;

bool IsLamp(const TSpriteStates& e) { return e.mutex > CKeys::kDecoration; }

}  // namespace

CKeys::CKeys() { game_type = GAME_KEYS; }

bool CKeys::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  lamp_count = 0;
  pressed.clear();
  counter = 1;
  failing = false;
  fail_time = 0;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    // The fail lamp is in the count. Lamps 101, 102 and 103 with lamp 1000 make 4, and the
    // counter, starting at 1, reaches 4 at the third press.
    if (IsLamp(e)) ++lamp_count;
    if (e.mutex == kFailLamp) e.shown = false;
  }
  return loaded;
}

bool CKeys::IsCodeEntered() const {
  const auto& code = desc.points;
  // Only as many presses as the code has values are compared, from the first press on.
  if (pressed.size() < code.size()) return false;
  for (size_t i = 0; i < code.size(); ++i) {
    // A value no int holds is never entered.
    if (!(std::fabs(code[i].x) < 1.0e9f)) return false;
    if (static_cast<int>(std::trunc(code[i].x)) != pressed[i]) return false;
  }
  return true;
}

void CKeys::LightLamps(int n) {
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex == n + kDecoration) ++e.state_index;
}

void CKeys::ResetLamps() {
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    if (IsLamp(e)) e.state_index = 0;
  counter = 1;
  pressed.clear();
}

void CKeys::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  auto& elements = desc.Sprites_Desc_States;
  // Looks are set back each frame before the hover look is given, so no earlier hovered key has to
  // be remembered.
  for (TSpriteStates& e : elements)
    if (e.states_sprites.size() >= kLookPictures) SetElementState(&e, kNormalLook);

  if (failing && NowMs() - fail_time > kFailDisplayMs) {
    ResetLamps();
    failing = false;
    fail_time = 0;
    // Without a fail lamp the display runs all the same, showing nothing.
    for (TSpriteStates& e : elements)
      if (e.mutex == kFailLamp) e.shown = false;
    return;
  }

  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* under = HitTestElement(pointer, nullptr);
  SetElementCursor(under);
  if (under && under->states_sprites.size() >= kLookPictures) SetElementState(under, kHoverLook);

  if (!under || under->mutex >= kDecoration || !g_Engine ||
      !g_Engine->Input_KeyWentDown(kLeftButton))
    return;
  PlayInterfaceSound(under->press_sound);
  pressed.push_back(under->mutex);
  LightLamps(counter);
  ++counter;
  // The code is tested before the lamp count, so a right press that also lights the last lamp
  // solves the puzzle instead of failing it.
  if (IsCodeEntered()) {
    solved = true;
  } else if (counter >= lamp_count) {
    failing = true;
    fail_time = NowMs();
    for (TSpriteStates& e : elements)
      if (e.mutex == kFailLamp) {
        e.shown = true;
        PlayInterfaceSound(e.press_sound);
      }
  }
}
