/*
 * Deals pairs of cards onto a grid and removes them as the player finds matches. card_slots links
 * a slot number to a world object, and an empty slot is a card already taken. LoadGame and
 * RestoreFromRecord read the description first, since it sets the slot count, and then fill the
 * slots through BuildCards, from a fresh deal or a saved list. Update compares a clicked card with
 * first_open, the card waiting for its match, and the game is solved when no card is left.
 */
#include "minigames/MemoryGame.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/player/GameProgress.h"
#include "app/player/LevelScore.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Geometry.h"
#include "engine/ScreenSize.h"
#include "engine/WideFormat.h"
#include "games/GameType.h"
#include "gui/Text.h"
#include "world/SpriteWorldObject.h"
#include "xml/Game.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/MiniGameState.h"

namespace {

constexpr int kLeftButton = 1;
// The card field covers the screen; the card field is the one at this point.
constexpr TRECT kCardFieldRect{0, 0, 1024, 768};
constexpr float kCardFieldProbe = 10.0f;

}  // namespace

CMemoryGame::CMemoryGame() { game_type = GAME_MEMORY_GAME; }

// The registry is asked as well as the pointer, so a slot whose object has gone from the world
// reads as empty.
CWorldObject* CMemoryGame::CardAt(size_t slot) const {
  if (slot >= card_slots.size()) return nullptr;
  const TWorldObjectRef& ref = card_slots[slot];
  return ref.object && g_WorldObjectRegistry.ContainsObject(ref) ? ref.object : nullptr;
}

int CMemoryGame::CardsLeft() const {
  int left = 0;
  for (size_t i = 0; i < card_slots.size(); ++i)
    if (CardAt(i)) ++left;
  return left;
}

int CMemoryGame::CardSlotCount() const {
  long long pairs = 0;
  // Kinds with counts 3 and 2 give 10 slots, and a negative count adds nothing. The limit is
  // tested inside the loop, and passing it gives 0 slots, hence no cards.
  for (const TMemoryDesc& kind : desc.Memory_Desc) {
    pairs += std::max(kind.cnt, 0);
    if (2 * pairs > kMaxCards) return 0;
  }
  return static_cast<int>(2 * pairs);
}

// A card without a description matches nothing, not even another such card.
bool CMemoryGame::SameKind(CWorldObject* a, CWorldObject* b) {
  const THidingObjectDesc* da = a ? a->GetDescription() : nullptr;
  const THidingObjectDesc* db = b ? b->GetDescription() : nullptr;
  return da && db && da->type == db->type;
}

void CMemoryGame::SetFaceUp(CWorldObject* card, bool up) {
  if (auto* sprite = dynamic_cast<CSpriteWorldObject*>(card)) sprite->look_requested = up;
}

bool CMemoryGame::IsFaceUp(CWorldObject* card) {
  const auto* sprite = dynamic_cast<const CSpriteWorldObject*>(card);
  return sprite && sprite->look_requested;
}

void CMemoryGame::BuildCards(const std::vector<TMemoryCellSave>* saved) {
  const int count = CardSlotCount();
  card_slots.clear();
  first_open = {};
  // Only this game's fields: in a window over a scene the table also holds
  // the scene's own.
  g_WorldObjectRegistry.DeleteGameFields(TGameRef(this));
  TWorldField area;
  area.rect = kCardFieldRect;
  static_cast<void>(g_WorldObjectRegistry.AddField(area, this));
  card_slots.assign(static_cast<size_t>(count), TWorldObjectRef());
  std::vector<int> free(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) free[static_cast<size_t>(i)] = i;
  TWorldFieldGroup* field =
      g_WorldObjectRegistry.FindFieldAt(kCardFieldProbe, kCardFieldProbe, this);
  auto create = [field](const std::string& name) {
    return g_WorldObjectRegistry.CreateObject(name.c_str(), CWorldObject::kSprite, field, -1,
                                              false);
  };
  if (saved) {
    for (const TMemoryCellSave& entry : *saved)
      if (entry.index >= 0 && entry.index < count)
        card_slots[static_cast<size_t>(entry.index)] = TWorldObjectRef(create(entry.type_obj));
  } else if (count > 0) {
    for (const TMemoryDesc& kind : desc.Memory_Desc)
      for (int i = 0; i < 2 * std::max(kind.cnt, 0) && !free.empty(); ++i) {
        // Draws from the slots still free, so no slot is dealt twice. With 0, 1, 2, 3 free, h = 2
        // takes slot 2 and leaves 0, 1, 3, where h = 2 would take slot 3. Without an engine the
        // slots fill in order.
        const int h =
            g_Engine ? g_Engine->Random_IntInRange(0, static_cast<int>(free.size()) - 1) : 0;
        card_slots[static_cast<size_t>(free[static_cast<size_t>(h)])] =
            TWorldObjectRef(create(kind.name));
        free.erase(free.begin() + h);
      }
  }
  const engVector& origin = desc.Puzzle.field_data.position;
  for (size_t i = 0; i < card_slots.size(); ++i) {
    CWorldObject* card = CardAt(i);
    std::pair<int, int> cell;
    GridCellOf(cell, static_cast<int>(i), desc.width, desc.height);
    if (!card || cell.first < 0) continue;  // off the grid: where its description puts it
    // In floats: a far segment must not overflow the product.
    card->SetPosition(
        origin.x + static_cast<float>(cell.first) * static_cast<float>(desc.width_segment),
        origin.y + static_cast<float>(cell.second) * static_cast<float>(desc.height_segment));
  }
}

void CMemoryGame::CloseAllCards() {
  for (size_t i = 0; i < card_slots.size(); ++i) SetFaceUp(CardAt(i), false);
}

void CMemoryGame::RemoveCard(CWorldObject* card) {
  // A null card would otherwise match the emptied slots below.
  if (!card) return;
  // The references are cleared before the object leaves the scene, so neither the slots nor
  // first_open still point to it.
  for (TWorldObjectRef& slot : card_slots)
    if (slot.object == card) slot = {};
  if (first_open.object == card) first_open = {};
  g_WorldObjectRegistry.RemoveObjectFromScene(card, false);
}

bool CMemoryGame::LoadGame(TGame* record) {
  if (!record) return false;
  const bool loaded = LoadDescription(record->path.c_str());
  // Deals even when the load failed; the caller learns of the failure from the result.
  BuildCards(nullptr);
  CloseAllCards();
  return loaded;
}

bool CMemoryGame::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record || !game_desc || !LoadDescription(game_desc->path.c_str())) return false;
  const bool restored = LoadState(record->initial_scene_text.c_str());
  // A saved state that does not read is replaced by a fresh deal, though the result is still
  // false.
  if (!restored) BuildCards(nullptr);
  CloseAllCards();
  return restored;
}

std::string CMemoryGame::SaveState() {
  std::vector<TMemoryCellSave> cards;
  // Taken cards are simply left out, so the slot number is stored with each card. The type written
  // here must be one of the kinds' names for LoadState to accept it.
  for (size_t i = 0; i < card_slots.size(); ++i)
    if (CWorldObject* card = CardAt(i))
      if (const THidingObjectDesc* d = card->GetDescription())
        cards.push_back({d->type, static_cast<int>(i)});
  return WriteStateText(cards);
}

bool CMemoryGame::LoadState(const char* text) {
  std::vector<TMemoryCellSave> cards;
  if (!text || !ReadMiniGameState(text, &cards)) return false;
  const int count = CardSlotCount();
  std::set<std::string> kinds;
  for (const TMemoryDesc& kind : desc.Memory_Desc) kinds.insert(kind.name);
  std::set<int> taken;
  // Refuses a slot out of range, a slot named twice or an unknown kind. This runs before
  // BuildCards, which discards the present cards, so a refused text changes nothing.
  for (const TMemoryCellSave& card : cards)
    if (card.index < 0 || card.index >= count || !taken.insert(card.index).second ||
        !kinds.contains(card.type_obj))
      return false;
  BuildCards(&cards);
  return true;
}

void CMemoryGame::Update(float dt) {
  CFindWords::Update(dt);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  // The open card may have left the world since the last frame, so it is looked up again before
  // use.
  CWorldObject* first = first_open.object && g_WorldObjectRegistry.ContainsObject(first_open)
                            ? first_open.object
                            : nullptr;
  if (!first) first_open = {};
  CWorldObject* pressed = GetObjectAtPoint(mx, my, this);
  bool isCard = false;
  for (size_t i = 0; i < card_slots.size() && pressed && !isCard; ++i)
    isCard = CardAt(i) == pressed;
  // Acts on the frame the button goes down, so holding it does not flip the card again and again.
  if (held && !button_held_last_frame && isCard) {
    // Must come before the kind test: a second click on the open card would otherwise match it
    // with itself and remove it as a pair.
    if (pressed == first) {
      SetFaceUp(pressed, !IsFaceUp(pressed));
    } else {
      SetFaceUp(pressed, true);
      if (!first) {
        first_open = TWorldObjectRef(pressed);
      } else if (SameKind(pressed, first)) {
        RemoveCard(pressed);
        // first is a local copy, so it still names the card whatever the previous call did to
        // first_open.
        RemoveCard(first);
        game_points += kPairPoints;
        static_cast<void>(AddLevelScore(kPairPoints, false));
        first_open = {};
      } else {
        SetFaceUp(first, false);
        // The newer card stays open as the one to match: after A and then a different B, a third
        // click is compared with B.
        first_open = TWorldObjectRef(pressed);
      }
    }
  }
  // Counted after the click is handled, so taking the last pair solves the game in the same frame.
  solved = CardsLeft() == 0;
  if (auto* text = dynamic_cast<CText*>(remaining_obj))
    text->SetText(FormatWideText(u"%d", CardsLeft() / 2));
  button_held_last_frame = held;
}

// Calls the CBaseGame drawing directly, passing over CFindWords, whose Update this class does use.
void CMemoryGame::Render() { CBaseGame::Render(); }
