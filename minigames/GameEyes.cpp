/*
 * Runs a board of eyes on which one press sets off a chain read from two index lists.
 * LoadDescription parses the lists, a press in Update opens the eye and records it in pressed, and
 * the next Update applies its chain and restarts the rest period. When that leaves all eyes open,
 * the mode changes and a later Update, after the rest, sets solved.
 */
#include "minigames/GameEyes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CGameEyes::CGameEyes() { game_type = GAME_EYES; }

CGameEyes::~CGameEyes() { LockHintButton(false); }

// Keeps order and repeats and drops what is out of range, so callers can index with the result
// unchecked. For count 4, "1||9|3" gives 1 and 3: the empty piece is skipped and 9 is too large.
std::vector<int> CGameEyes::ParseIndexList(const std::string& text, size_t count) {
  std::vector<int> indices;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    if (!piece.empty()) {
      // strtol reports overflow through errno but never clears it, so an old error would otherwise
      // reject a good number.
      errno = 0;
      const long value = std::strtol(piece.c_str(), nullptr, 10);
      if (errno == 0 && value >= 0 && static_cast<unsigned long>(value) < count)
        indices.push_back(static_cast<int>(value));
    }
    // The last piece ends at the text's size, so start goes one past it and the loop stops.
    start = end + 1;
  }
  return indices;
}

bool CGameEyes::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  auto& eyes = desc.Sprites_Desc_States;
  for (TSpriteStates& eye : eyes) {
    // The lists are checked against the number of eyes, so they can be parsed only after the
    // template load has filled them in.
    eye.neighbor_ids = ParseIndexList(eye.neighbors, eyes.size());
    eye.second_ids = ParseIndexList(eye.drop_spt, eyes.size());
  }
  mode = kWaiting;
  pressed = -1;
  last_action_ms = NowMs();
  return loaded;
}

void CGameEyes::Update(float /*dt*/) {
  LockHintButton(true);
  if (NowMs() - last_action_ms < kLockoutMs) return;
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  TSpriteStates* over = HitTestElement(engVector(mx, my), nullptr);
  SetElementCursor(over);
  auto& eyes = desc.Sprites_Desc_States;
  // Solving waits behind the same 300 ms as a press, so the last chain is seen before the game
  // completes.
  if (mode == kAllOpen) {
    solved = true;
    return;
  }
  if (mode == kChainPending) {
    if (pressed >= 0 && static_cast<size_t>(pressed) < eyes.size()) {
      // Copies: showing a state never changes the lists, but the eye may be
      // one of its own targets.
      const std::vector<int> closes = eyes[static_cast<size_t>(pressed)].second_ids;
      const std::vector<int> opens = eyes[static_cast<size_t>(pressed)].neighbor_ids;
      // Closing comes first, so an eye named in both lists ends open. If eye 0 closes 1 and opens
      // 1 and 2, both 1 and 2 are open afterwards.
      for (const int i : closes) SetElementState(&eyes[static_cast<size_t>(i)], kClosed);
      for (const int i : opens) SetElementState(&eyes[static_cast<size_t>(i)], kOpen);
    }
    pressed = -1;
    mode = kWaiting;
    last_action_ms = NowMs();
    if (std::all_of(eyes.begin(), eyes.end(),
                    [](const TSpriteStates& eye) { return eye.state_number == kOpen; }))
      mode = kAllOpen;
    return;
  }
  // A press does not restart the rest period; that is what lets the chain run on the very next
  // Update.
  if (wentDown && over && over->state_number != kOpen) {
    SetElementState(over, kOpen);
    pressed = static_cast<int>(over - eyes.data());
    mode = kChainPending;
  }
}

std::string CGameEyes::SaveState() {
  TSerializeIntArray state;
  for (const TSpriteStates& eye : desc.Sprites_Desc_States)
    state.int_array.push_back(eye.state_number);
  return WriteStateText(state);
}

bool CGameEyes::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& eyes = desc.Sprites_Desc_States;
  const size_t count = std::min(eyes.size(), state.int_array.size());
  // Eyes beyond the end of a shorter save keep the look they have.
  for (size_t i = 0; i < count; ++i) SetElementState(&eyes[i], state.int_array[i]);
  // A board saved open has no closed eye left to press: it completes as
  // after its last chain.
  if (!eyes.empty() && std::all_of(eyes.begin(), eyes.end(), [](const TSpriteStates& eye) {
        return eye.state_number == kOpen;
      }))
    mode = kAllOpen;
  return true;
}
