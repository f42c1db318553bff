/*
 * Turns clicks into a queue of card flips and judges each pair once the queue has run out. Update
 * picks up to two cards and queues their flips, which PlayFlips advances frame by frame; equal
 * mutex numbers then move the pair to matched, unequal ones queue two flips back. While vanishing
 * is set, Update does nothing but hover looks and shrinking. Render clears that flag when matched
 * is empty and tests the table, so play needs both calls each frame.
 */
#include "minigames/GameCard.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "minigames/TurningLimits.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CGameCard::CGameCard() { game_type = GAME_CARD; }

CGameCard::~CGameCard() { LockHintButton(false); }

bool CGameCard::LoadDescription(const char* path) {
  bool loaded = CTemplateMiniGame::LoadDescription(path);
  // The indices and queues refer to elements by position in the list, so none may outlive a new
  // load.
  first = second = hovered = -1;
  vanishing = false;
  matched.clear();
  flips.clear();
  load_ms = NowMs();
  // Places are saved: each must read back.
  if (const int beyond = FirstBeyondSavedRange(desc.Sprites_Desc_States, true);
      loaded && beyond >= 0) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Card table description %s refused: element %d out of range",
                                  path, beyond);
    loaded = false;
  }
  return loaded;
}

// Accepts -1, the value for no element, so callers can pass hovered or the hit index unchecked.
bool CGameCard::IsCard(int i) const {
  return i >= 0 && static_cast<size_t>(i) < desc.Sprites_Desc_States.size() &&
         desc.Sprites_Desc_States[static_cast<size_t>(i)].mutex != 0;
}

bool CGameCard::IsFlipping(int card) const {
  return std::any_of(flips.begin(), flips.end(),
                     [card](const Flip& flip) { return flip.card == card; });
}

// An untouched card still holds the very value of its start position, so exact comparison works. A
// table without cards passes.
bool CGameCard::AllCardsGone() const {
  // Decoration never moves: only cards count.
  return std::none_of(
      desc.Sprites_Desc_States.begin(), desc.Sprites_Desc_States.end(),
      [](const TSpriteStates& e) { return e.mutex != 0 && e.position == e.start_position; });
}

void CGameCard::Update(float dt) {
  LockHintButton(true);
  if (NowMs() - load_ms < kLockoutMs) return;
  auto& elements = desc.Sprites_Desc_States;
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  TSpriteStates* over = HitTestElement(engVector(mx, my), nullptr);
  SetElementCursor(over);
  const int under = over ? static_cast<int>(over - elements.data()) : -1;

  if (IsCard(under) && over->state_number < kBackOver) SetElementState(over, kBackOver);
  // The card the pointer left goes back to its plain back, unless it already shows its face. The
  // check on the state keeps the hover from turning a face-up card down.
  if (IsCard(hovered) && hovered != under &&
      elements[static_cast<size_t>(hovered)].state_number < kFace)
    SetElementState(&elements[static_cast<size_t>(hovered)], kBack);
  hovered = under;

  if (vanishing) {
    const float shrink = kFlipSpeed * dt;
    for (auto it = matched.begin(); it != matched.end(); ++it) {
      TSpriteStates& card = elements[static_cast<size_t>(*it)];
      if (card.scale <= 0.0f) {
        card.position = engVector(kParkX, kParkY);
        // The erase invalidates the iterator, so the loop ends here for this frame. The second
        // card of the pair is parked on a later one.
        matched.erase(it);
        return;
      }
      card.scale = std::max(card.scale - shrink, 0.0f);
    }
    return;
  }

  // A card still queued to flip would run two flips at once: it waits.
  if (wentDown && IsCard(under) && !IsFlipping(under)) {
    // A third card is not accepted while two picks wait, and a second click on the first card does
    // nothing.
    if (first < 0) {
      first = under;
      flips.push_back({0, under, kFace});
    } else if (second < 0 && under != first) {
      second = under;
      flips.push_back({0, under, kFace});
    }
  }

  // An empty queue means both faces have been fully shown. After a mismatch the flips back also
  // have to finish before the next pair is judged, though its first card can be picked meanwhile.
  if (first >= 0 && second >= 0 && flips.empty()) {
    if (elements[static_cast<size_t>(first)].mutex == elements[static_cast<size_t>(second)].mutex) {
      vanishing = true;
      matched = {first, second};
    } else {
      flips.push_back({0, first, kBack});
      flips.push_back({0, second, kBack});
    }
    first = second = -1;
  }

  PlayFlips(dt);
}

void CGameCard::PlayFlips(float dt) {
  auto& elements = desc.Sprites_Desc_States;
  const float s = kFlipSpeed * dt;
  for (auto it = flips.begin(); it != flips.end(); ++it) {
    TSpriteStates& card = elements[static_cast<size_t>(it->card)];
    switch (it->phase) {
      case 0:
        if (card.scale >= kPeak) {
          ++it->phase;
        } else {
          card.scale += s;
        }
        break;
      case 1:
        if (card.scale <= 0.0f) {
          // The face changes at scale 0, when nothing of the card can be seen.
          SetElementState(&card, it->face);
          ++it->phase;
        } else {
          card.scale = std::max(card.scale - s, 0.0f);
        }
        break;
      case 2:
        if (card.scale >= 1.0f) {
          card.scale = 1.0f;
          ++it->phase;
        } else {
          card.scale += s;
        }
        break;
      default:
        // Erasing ends the pass, so flips further back in the queue take their next step in the
        // following frame.
        flips.erase(it);
        return;
    }
  }
}

void CGameCard::Render() {
  SharedRenderElements();
  if (matched.empty()) {
    vanishing = false;
    solved = AllCardsGone();
  }
}

bool CGameCard::LoadState(const char* text) {
  TSerializeEngVectorArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  const size_t count = std::min(elements.size(), state.eng_vec_array.size());
  for (size_t i = 0; i < count; ++i) {
    if (!WithinSavedRange(state.eng_vec_array[i])) return false;
  }
  // Parked cards come back at their parked place and so count as gone; the solved flag is worked
  // out again by the next Render.
  for (size_t i = 0; i < count; ++i) elements[i].position = state.eng_vec_array[i];
  return true;
}
