/*
 * Turns fresh presses into a first choice and then a comparison of two objects, and adds points
 * when they match. Update drives this: it refreshes the hovered object, passes the second press to
 * TryPair and then judges completion from what the registry still holds for this game.
 * TWorldObjectRef keeps the choice between frames, so it is checked against the registry before
 * use.
 */
#include "games/FindPairMiniGame.h"

#include <memory>

#include "app/player/GameProgress.h"
#include "app/player/LevelScore.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "world/WorldObject.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {
constexpr int kLeftButton = 1;
}

bool CFindPairMiniGame::Init() {
  // The hidden-object Init fails only without "right_menu"; a window game
  // plays without it.
  static_cast<void>(CFindObject::Init());
  return true;
}

int CFindPairMiniGame::CountPairObjectsLeft() const {
  // The cast serves only to build a reference for comparing owners.
  const TGameRef self(const_cast<CFindPairMiniGame*>(this));
  int left = 0;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) {
    if (!(field.owner == self)) continue;
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
          desc && !desc->decor)
        ++left;
  }
  return left;
}

// Equal keys are the whole test, so two objects keyed 0 match as well. A null or repeated object
// returns early and leaves the choice as it was.
void CFindPairMiniGame::TryPair(CWorldObject* a, CWorldObject* b) {
  if (!a || !b || a == b) return;
  if (a->hide_mutex_secret == b->hide_mutex_secret) {
    g_WorldObjectRegistry.RemoveObjectFromScene(a, false);
    g_WorldObjectRegistry.RemoveObjectFromScene(b, false);
    game_points += kPairPoints;
    static_cast<void>(AddLevelScore(kPairPoints, false));
  }
  pair_first = {};
  pair_hover = {};
}

void CFindPairMiniGame::Update(float dt) {
  CBaseGame::Update(dt);
  const engVector mouse = LogicalMousePos();
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  // A chosen object that left the scene meanwhile is no choice.
  if (pair_first.object && !g_WorldObjectRegistry.ContainsObject(pair_first)) pair_first = {};
  CWorldObject* hover = GetObjectAtPoint(mouse.x, mouse.y, this);
  if (hover) {
    const THidingObjectDesc* desc = hover->GetDescription();
    if (desc && desc->decor)
      hover = nullptr;
    else
      hover->use_alternate_image = true;
  }
  pair_hover = TWorldObjectRef(hover);
  // Acts on the press edge only, so holding the button does not choose again. Pressing empty space
  // or decor drops the choice; pressing the chosen object again keeps it.
  if (held && !pair_button_was_down) {
    if (!hover)
      pair_first = {};
    else if (!pair_first.object)
      pair_first = TWorldObjectRef(hover);
    else if (hover != pair_first.object)
      TryPair(hover, pair_first.object);
  }
  if (pair_first.object) pair_first.object->use_alternate_image = true;
  completed = CountPairObjectsLeft() == 0;
  pair_button_was_down = held;
}

void CFindPairMiniGame::Render() { CFindObject::Render(); }

bool CFindPairMiniGame::SaveStateToRecord(TGameProgress& record) {
  static_cast<void>(CFindObject::SaveStateToRecord(record));
  // The base save fills both texts. Emptying this one leaves initial_scene_text, which
  // RestoreFromRecord reads.
  record.scene_text.clear();
  return true;
}

bool CFindPairMiniGame::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record) return false;
  return LoadSceneFromText(record->initial_scene_text.c_str(), this);
}
