// The memory pairs game (type code 16) in the mini-game window: cards are
// world objects of the location dealt face down over a grid of the
// description's cells; the player turns them up one after the other, two of
// one kind leave the table for 100 points, and a card of another kind turns
// the previous one down. Complete when no card is left.
#pragma once

#include <string>
#include <vector>

#include "games/FindWords.h"
#include "world/WorldObjectRegistry.h"
#include "xml/MemoryCellSave.h"

class CMemoryGame : public CFindWords {
 public:
  static constexpr int kPairPoints = 100;
  // More cards than any table holds: a description asking for more deals none.
  static constexpr int kMaxCards = 1024;

  CMemoryGame();

  void Update(float dt) override;  // 4
  // The game base's drawing only: the cards are scene objects.
  void Render() override;  // 8
  bool IsCompleted() override { return solved; }
  // The description of the record's path, a fresh deal face down; the
  // description's result.
  [[nodiscard]] bool LoadGame(TGame* desc) override;  // 18
  // The description of the game record's path (never a path of the save),
  // then the saved cards face down; a refused text deals afresh.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  // The cards left, by kind and slot.
  std::string SaveState() override;  // 77
  // Deals the saved cards; false, nothing dealt, for a text that does not
  // read or a card whose slot is off the table or taken twice, or whose
  // kind is not one of the description's.
  bool LoadState(const char* text) override;  // 78

  // Number of cards the description deals: twice its pairs, 0 when that is
  // more than kMaxCards.
  int CardSlotCount() const;
  // The game's card field afresh (its other fields go), the cards created
  // from the saved list, else dealt at random, and placed on their cells.
  void BuildCards(const std::vector<TMemoryCellSave>* saved);
  void CloseAllCards();
  // The card leaves its slot and the table (its found effect plays).
  void RemoveCard(CWorldObject* card);
  // The card of a slot while it lives; null otherwise.
  CWorldObject* CardAt(size_t slot) const;
  int CardsLeft() const;

  std::vector<TWorldObjectRef> card_slots;
  bool button_held_last_frame = false;
  TWorldObjectRef first_open;

 private:
  // Whether both cards' descriptions are of one type.
  static bool SameKind(CWorldObject* a, CWorldObject* b);
  static void SetFaceUp(CWorldObject* card, bool up);
  static bool IsFaceUp(CWorldObject* card);
};
