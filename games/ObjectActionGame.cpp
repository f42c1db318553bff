/*
 * Runs a hidden-object scene as a mini-game window that ends once its objects have been clicked
 * through their states. Update lets the base game move first, then combines its completed flag
 * with the states of this game's objects and closes the window when both agree. Render draws the
 * base scene, then the objects.
 */
#include "games/ObjectActionGame.h"

#include "games/GameType.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kHudLayer = 2;

// Looks through the fields of every owner in the registry, so an effect running outside this game
// holds the completion too.
bool AnyObjectRunsEffect() {
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object && object->IsEffectRunning()) return true;
  return false;
}

}  // namespace

CObjectActionGame::CObjectActionGame() { game_type = GAME_OBJECT_ACTION_GAME; }

bool CObjectActionGame::Init() {
  // The hidden-object Init fails only without "right_menu"; a window game
  // plays without it.
  static_cast<void>(CFindObject::Init());
  return true;
}

bool CObjectActionGame::AllObjectsAtLastState() const {
  const TGameRef self(const_cast<CObjectActionGame*>(this));
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!(field.owner == self)) continue;
    for (const auto& object : field.objects) {
      THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
      if (!desc) continue;
      // With 3 states the last index is 2, so an object in state 1 fails the test. The cast lets
      // an empty list give -1 instead of wrapping, and such an object counts as finished.
      if (object->current_state < static_cast<int>(desc->states.size()) - 1) return false;
    }
  }
  return true;
}

bool CObjectActionGame::IsGoalReached() {
  return AllObjectsAtLastState() && CFindObject::IsGoalReached();
}

void CObjectActionGame::Update(float dt) {
  CFindObject::Update(dt);
  const bool all = AllObjectsAtLastState();
  if (right_menu)
    if (CBaseGui* place = right_menu->FindChild("place_desc")) place->SetVisible(true);
  // A flight or a running effect (a state's cross-fade) holds the completion.
  if (!flying_objects.empty() || AnyObjectRunsEffect()) completed = false;
  // Has to follow the hold above, which may just have cleared completed.
  action_goal_reached = all && completed;
  if (CBaseGui* close = g_GuiManager.GetDialog(kHudLayer, "CloseMiniWindowBtn")) {
    close->SetVisible(true);
    close->SetEnabled(true);
  }
  if (CBaseGui* skip = g_GuiManager.GetDialog(kHudLayer, "SkipMiniWindowBtn")) {
    skip->SetEnabled(false);
    skip->SetVisible(false);
  }
  if (completed && action_goal_reached) CloseMiniWindow();
}

void CObjectActionGame::Render() {
  CFindObject::Render();
  // The flag is global, so it is raised just around the window's objects and lowered again before
  // anything else draws.
  g_DrawingWindowGame = true;
  if (!game_desc || QueryGameProgressState(game_desc->n) != 1)
    g_WorldObjectRegistry.RenderObjects(this, nullptr);
  g_DrawingWindowGame = false;
}
