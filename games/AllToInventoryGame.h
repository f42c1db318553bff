// The all-to-inventory game (type code 25): a hidden-object scene finished
// only when every object waiting to go to the inventory has been taken
// there and no flight of this game is in the air.
#pragma once

#include "games/FindObject.h"

class CAllToInventoryGame : public CFindObject {
 public:
  CAllToInventoryGame() = default;
  ~CAllToInventoryGame() override = default;

  // The hidden-object update; its goal and completion are held back while
  // an object still waits, and completion also while a flight is in the air.
  void Update(float dt) override;  // 4

  // Some object of this game's fields stands in a ToInventory state.
  bool HasObjectsForInventory() const;
};
