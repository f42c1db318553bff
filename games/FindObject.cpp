/*
 * Sets up and tears down a hidden-object game and carries its pick-up dialog to the end. Init
 * reads the parameters, finds the HUD dialogs and subscribes static handlers that get the game
 * back through their context pointer; the destructor undoes those subscriptions and deletes the
 * emitters. The dialog handlers share pickup_object, pickup_description and the unit held in
 * g_FlyingObjectCount: confirming gives the unit back and sends the item to the inventory,
 * cancelling just gives the unit back.
 */
#include "games/FindObject.h"

#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SceneState.h"
#include "engine/ViewDrawing.h"
#include "games/FalseClickEffect.h"
#include "games/FlyingObjects.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "games/ParticleHint.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "xml/GameParams.h"
#include "xml/HOScene.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;
// Dialog, image and inventory events are subscribed on the first channel, the end of the hint
// effect on the second.
constexpr int kGuiChannel = 0;
constexpr int kGameChannel = 1;

}  // namespace

CFindObject::CFindObject() { game_type = GAME_FIND_OBJECT; }

// The unit goes back first, since the global counter outlives a game destroyed with its dialog
// open. Subscriptions hold this as their context, so they must end before the object is gone.
CFindObject::~CFindObject() {
  ReleasePickupUnit();
  StopBackgroundSounds();
  if (game_desc) g_ParticleManager.Delete(game_desc->win_emitter);
  for (auto& [object, emitter] : object_emitters) g_ParticleManager.Delete(emitter);
  object_emitters.clear();
  if (hint_arrow_anim != -1)
    static_cast<void>(g_AnimationLibrary.Release(hint_arrow_anim, true));  // -1 either way
  g_GuiEventRegistry.UnsubscribeAll(this);
  // A game handed over to a successor leaves its fields to it.
  g_WorldObjectRegistry.ForgetGameObjects(this);
  g_WorldObjectRegistry.DeleteGameFields(TGameRef(this));
}

bool CFindObject::Init() {
  BuildSubLocationDependencies(g_CurrentLocation);
  static_cast<void>(CBaseGame::Init());  // the base answers true
  g_CursorSet.SetCursor(0);
  // Leaving here skips every subscription and parameter below, but the base Init has already run.
  if (!right_menu) return false;
  starred_find_names.clear();
  find_names.clear();
  completed = false;
  time_per_click = static_cast<float>(GetIntParam("time_per_click"));
  click_score = GetIntParam("click_score");
  finds_text = GetParam("finds");
  finds_made = 0;
  if (g_FreePlayMode) {
    for (const char* name :
         {"remaining_obj", "HidingBackGround_add_ex", "HidingBackGround_add_re", "ButtonMap"})
      if (CBaseGui* child = right_menu->FindChild(name)) child->SetVisible(true);
    if (CBaseGui* map = right_menu->FindChild("ButtonMap")) map->SetEnabled(true);
  }
  // The strip stands in the toolbar panel, or alone in layer 2 when the panel
  // has none: the layer's own "inventory" may be the boards' static one.
  CBaseGui* panel = g_GuiManager.GetDialog(kHudLayer, "toolbar_panel");
  CBaseGui* inventory = panel ? panel->FindChild("inventory") : nullptr;
  if (!inventory) inventory = g_GuiManager.GetDialog(kHudLayer, "inventory");
  if (inventory)
    g_GuiEventRegistry.Subscribe(kGuiChannel, GE_DRAG_CANCELLED, inventory, this,
                                 &CFindObject::OnInventoryDragCancelled);
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    g_WorldObjectRegistry.MarkProfileObjects(profile->progress.global_object_finds);
  if (CBaseGui* place = right_menu->FindChild("place_desc")) place->SetVisible(false);
  // finds_text must be read by now, as the candidates are built from it. A variant that answers
  // false to AlwaysBuildFindList gets a list only on request.
  if (AlwaysBuildFindList() || find_list_requested) BuildFindCandidates(finds_text);
  elapsed_time = 0.0f;
  toolbar_restore_pending = -1;
  g_SceneFadeAlpha = 0.0f;
  RefreshObjects();
  MarkFindOpenObjects();
  // A button still held from the screen before is no press of this game.
  click_blocked = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  // Recording the button as already down keeps the next frame from seeing a fresh press.
  button_down_last_frame = click_blocked;
  CBaseGui* pickup = g_GuiManager.GetDialog(kHudLayer, "Get_Object");
  g_GuiEventRegistry.Subscribe(kGuiChannel, GE_DIALOG_OK, pickup, this,
                               &CFindObject::OnPickupDialogOk);
  g_GuiEventRegistry.Subscribe(kGuiChannel, GE_DIALOG_CANCEL, pickup, this,
                               &CFindObject::OnPickupDialogClosed);
  if (CBaseGui* image = pickup ? pickup->FindChild("MainImage") : nullptr)
    g_GuiEventRegistry.Subscribe(
        kGuiChannel,
        g_GameParams.object_pickup_dialog_mask_test ? GE_CLICK_OPAQUE : GE_CLICK_INSIDE, image,
        this, &CFindObject::OnPickupImagePressed);
  g_GuiEventRegistry.Subscribe(kGameChannel, GME_PARTICLE_HINT_DONE, hint_effect.get(), this,
                               &CFindObject::OnHintEffectDone);
  // A repeated Init reuses the animation it already has; -1 means none was created.
  if (hint_arrow_anim == -1) hint_arrow_anim = g_AnimationLibrary.Create("hint_arrow");
  // A missing animation is no failure of the game.
  static_cast<void>(g_AnimationLibrary.Play(hint_arrow_anim, true, false, false));
  g_ParticleManager.Stop(g_FalseClickEmitter, false);
  if (game_desc) {
    const TSoundArray& back = game_desc->SoundsBack;
    if (!back.sounds.empty() && g_Engine) {
      back_sound_timer = g_Engine->Random_FloatInRange(back.min_limit_time, back.max_limit_time);
      // The upper bound is the last valid index: with 3 sounds the range is 0 to 2.
      back_sound_index = g_Engine->Random_IntInRange(0, static_cast<int>(back.sounds.size()) - 1);
    }
    if (!game_desc->particle_win.empty()) {
      // The emitter handle is kept in the game description, so one left from an earlier Init is
      // deleted before its slot is overwritten.
      g_ParticleManager.Delete(game_desc->win_emitter);
      game_desc->win_emitter = g_ParticleManager.Create(game_desc->particle_win.c_str());
    }
  }
  return true;
}

// An entry is passed over when its key is already found, when no object of the type to open
// exists, or when its emitter can't be created. Of several matching objects only the first is
// marked.
void CFindObject::MarkFindOpenObjects() {
  if (!game_desc) return;
  for (const TBlockFindOpen& entry : game_desc->find_open_objects) {
    if (found_counts.contains(entry.find)) continue;
    std::vector<CWorldObject*> objects;
    if (!g_WorldObjectRegistry.CollectByType(entry.open, objects) || objects.empty()) continue;
    const int emitter = g_ParticleManager.Create(entry.particle.c_str());
    if (emitter == -1) continue;
    g_ParticleManager.Start(emitter);
    // A new object starts with -1, an existing one returns its current emitter. If two entries
    // open the same object with emitters 5 and 9, 5 is deleted and 9 stays, so the map holds one
    // per object.
    int& held = object_emitters.try_emplace(TWorldObjectRef(objects.front()), -1).first->second;
    // The later entry's emitter marks the object; the earlier one goes.
    g_ParticleManager.Delete(held);
    held = emitter;
  }
}

// Prefers the scene object, but only if the registry still knows it, since it may have gone while
// the dialog was open. Otherwise the description alone supplies the item, starting from
// pickup_pos, and is cleared so that it can't be sent twice.
void CFindObject::FinishPickup() {
  if (CWorldObject* object =
          g_WorldObjectRegistry.ContainsObject(pickup_object) ? pickup_object.object : nullptr) {
    object->SetPosition(pickup_pos.x, pickup_pos.y);
    SendPickupObjectToInventory();
  } else if (pickup_description) {
    SendObjectToInventory(pickup_description->name, this, &pickup_pos, 0, true, nullptr, false,
                          true);
    pickup_description = nullptr;
  }
  pickup_object = {};
}

// May be called repeatedly: the flag lets one dialog give back one unit. With the counter at 3,
// the first call makes it 2 and a second leaves it at 2. The counter doesn't drop below 0.
void CFindObject::ReleasePickupUnit() {
  if (!m_PickupUnitHeld) return;
  m_PickupUnitHeld = false;
  m_PickupSeenOpen = false;
  if (g_FlyingObjectCount > 0) --g_FlyingObjectCount;
}

void CFindObject::OnPickupDialogOk(void* /*sender*/, void* context) {
  auto* game = static_cast<CFindObject*>(context);
  game->ReleasePickupUnit();
  game->FinishPickup();
  g_SceneClickEnabled = false;
}

// Cancelling sends nothing to the inventory and leaves pickup_object and pickup_description as
// they were.
void CFindObject::OnPickupDialogClosed(void* /*sender*/, void* context) {
  static_cast<CFindObject*>(context)->ReleasePickupUnit();
}

// Does no pick-up work itself; it closes the dialog, found by name, and the cast gives null if it
// is absent.
void CFindObject::OnPickupImagePressed(void* /*sender*/, void* /*context*/) {
  if (auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "Get_Object")))
    dialog->Close(true);
  g_SceneClickEnabled = false;
}

// The call is virtual, so a variant's own reset runs.
void CFindObject::OnHintEffectDone(void* /*sender*/, void* context) {
  static_cast<CFindObject*>(context)->ResetToolbarState();
}

// The factory ignores its number argument and passes ownership of a new game to the caller.
void RegisterFindObjectGames() {
  RegisterGameType(GAME_FIND_OBJECT, [](int) { return std::make_unique<CFindObject>(); });
}
