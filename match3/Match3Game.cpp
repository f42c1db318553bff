/*
 * Ties the board model to the game shell: construction hands the board its policy, a back pointer
 * and an input callback, loading and restoring are passed on to it, and destruction takes down
 * what the game showed or created. A fresh start reads the path of the description it is given,
 * while a restore needs game_desc set beforehand. The callback holds this object's address, so the
 * object must stay where it was built.
 */
#include "match3/Match3Game.h"

#include "app/player/GameProgress.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"

namespace {

constexpr int kHudLayer = 2;

void Hide(const char* name) {
  if (CBaseGui* control = g_GuiManager.GetDialog(kHudLayer, name)) {
    control->SetVisible(false);
    control->SetEnabled(false);
  }
}

}  // namespace

CMatch3::CMatch3(const TMatch3Policy& policy) {
  board.policy = policy;
  pop_in_wait = policy.pop_in_delay;
  board.snap_tiles = policy.snap_first_placement;
  board.game = this;
  board.input_pass = [this] { HandleInput(false); };
}

CMatch3::~CMatch3() {
  // The maps and tile pointers are emptied first because DeleteGameFields below deletes the
  // objects they point to; nothing on the way may reach a tile through them.
  board.tiles.clear();
  board.upper_objects.clear();
  old_tiles.clear();
  board.selected_tile = board.hover_tile = nullptr;
  board.gun_tile = nullptr;
  gun_shot = nullptr;
  chain.clear();
  if (arrow_spend != -1) (void)g_AnimationLibrary.Release(arrow_spend, true);
  ReleaseCounterAnimations();
  for (auto& [cell, id] : board.hit_animations)
    if (id != -1) (void)g_AnimationLibrary.Release(id, false);
  board.hit_animations.clear();
  for (TAcceptedAnim& anim : accepted_anims) (void)g_AnimationLibrary.Release(anim.id, false);
  accepted_anims.clear();
  board.ReleaseAnimations();
  g_GuiEventRegistry.UnsubscribeAll(this);
  g_ParticleManager.Delete(board.desc.particle_effect_id);
  for (int& emitter : back_fx) g_ParticleManager.Delete(emitter);
  g_WorldObjectRegistry.ForgetGameObjects(this);
  g_WorldObjectRegistry.DeleteGameFields(TGameRef(this));
  board.field = nullptr;
  // Nothing else hides what the board showed over the scene.
  for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn",
                           "left_rotate_btn", "right_rotate_btn"})
    Hide(name);
  if (inventory_shown) Hide("inventory");
}

bool CMatch3::LoadGame(TGame* desc) {
  if (!desc) return false;
  return board.LoadGame(desc->path.c_str());
}

// Without a record or game_desc the board stays untouched and the result is false.
bool CMatch3::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record || !game_desc) return false;
  return board.RestoreFromState(record->initial_scene_text.c_str(), game_desc->path.c_str());
}
