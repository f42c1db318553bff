/*
 * Holds back the win reported by CFindObject::Update while the game's own fields still have an
 * object whose state action is ToInventory.
 */
#include "games/AllToInventoryGame.h"

#include "world/ObjectAction.h"
#include "world/WorldObject.h"

bool CAllToInventoryGame::HasObjectsForInventory() const {
  const TGameRef self(const_cast<CAllToInventoryGame*>(this));
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!(field.owner == self)) continue;
    for (const auto& object : field.objects)
      if (object && object->GetStateAction() == static_cast<int>(EObjectAction::ToInventory))
        return true;
  }
  return false;
}

void CAllToInventoryGame::Update(float dt) {
  CFindObject::Update(dt);
  const bool goal = goal_reached;
  const bool done = completed;
  goal_reached = false;
  completed = false;
  if (HasObjectsForInventory()) return;
  // With objects still flying, done is dropped but goal is kept, so goal_reached can be true while
  // completed is false.
  if (flying_objects.empty() && done) completed = goal_reached = true;
  if (goal) goal_reached = true;
}
