// Loading a location on the scene loader thread, the fader's covered event,
// and leaving the location.
#include <cstdio>
#include <stop_token>

#include "app/player/ControllerFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/SubSubLocationDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/CursorSet.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/GuiEventRegistry.h"
#include "media/GuiMutex.h"
#include "media/LocationMusic.h"
#include "media/ParticleManager.h"
#include "media/ParticleTrail.h"
#include "media/WindEffect.h"
#include "world/ControllerScenes.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/LevelList.h"
#include "world/LoadProgress.h"
#include "world/LocationFolder.h"
#include "world/ObjectImages.h"
#include "world/SceneRequest.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerLocks.h"
#include "world/controller/GameController.h"
#include "xml/CirclesDesc.h"
#include "xml/GameParams.h"
#include "xml/GlobalMapDesc.h"
#include "xml/HidingObjectDesc.h"

CGameController* g_GameController = nullptr;

namespace {
bool AnswerSystemDialogOpen(const CGameController* controller);
CWorldObject* AnswerGameObjectByType(const std::string& type, CWorldGame* game);
std::vector<const TGame*> AnswerOpenWindowRecords();
}  // namespace

CGameController::CGameController() {
  g_HintCharge = g_GameParams.hint_charge_time;
  // What the toolbar asks of the controller; installed on the main thread,
  // before the loader thread runs.
  g_GameFlowQueries.isSystemDialogOpen = &AnswerSystemDialogOpen;
  g_GameFlowQueries.gameProgressState = &GetGameProgressState;
  g_GameFlowQueries.advanceGameProgressState = &AdvanceGameProgressState;
  g_GameFlowQueries.findGameObjectByType = &AnswerGameObjectByType;
  g_GameFlowQueries.openWindowRecords = &AnswerOpenWindowRecords;
}

CGameController::~CGameController() {
  // The preloader's work holds this controller.
  StopPreloader();
  if (wind_effect && g_BackScreen.backLayer.windEffect == wind_effect.get())
    g_BackScreen.backLayer.windEffect = nullptr;
  if (g_GameController == this) g_GameController = nullptr;
}

namespace {

// The GUI lookups and subscriptions of the loader: each under the GUI lock.
CBaseGui* FindLayer2(const char* name) {
  CLockHold hold(*g_GuiMutex);
  return g_GuiManager.GetDialog(2, name);
}

CBaseGui* FindChildOf(CBaseGui* parent, const char* name) {
  if (!parent) return nullptr;
  CLockHold hold(*g_GuiMutex);
  return parent->FindChild(name);
}

void SubscribeTo(CBaseGui* sender, int event, void* context, GuiEventCallback callback) {
  if (!sender) return;
  CLockHold hold(*g_GuiMutex);
  g_GuiEventRegistry.Subscribe(0, event, sender, context, callback);
}

void SubscribeChild(CBaseGui* parent, const char* name, int event, void* context,
                    GuiEventCallback callback) {
  SubscribeTo(FindChildOf(parent, name), event, context, callback);
}

TLevelEntry* FirstLevelEntry() {
  auto& entries = const_cast<std::vector<TLevelEntry>&>(g_LevelList.Entries());
  return entries.empty() ? nullptr : &entries.front();
}

TLevelEntry* FindLevelEntry(const std::string& name) {
  auto& entries = const_cast<std::vector<TLevelEntry>&>(g_LevelList.Entries());
  for (TLevelEntry& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

// The loader thread's stop request and the scene's cancel flag, which the
// folder and description loaders poll between files.
bool Stopped(const std::stop_token& stop) {
  return stop.stop_requested() || g_SceneLoadCancel.load(std::memory_order_acquire);
}

engQuadSprite* MainSprite(const char* name) {
  return g_MainResources ? g_MainResources->GetSprite(name) : nullptr;
}

bool AnswerSystemDialogOpen(const CGameController* controller) {
  if (!controller) controller = g_GameController;
  return controller && controller->IsSystemDialogOpen();
}

CWorldObject* AnswerGameObjectByType(const std::string& type, CWorldGame* game) {
  return g_WorldObjectRegistry.FindGameObjectByType(type, game);
}

std::vector<const TGame*> AnswerOpenWindowRecords() {
  std::vector<const TGame*> records;
  if (!g_CurrentGameDesc) return records;
  for (const auto& [number, record] : g_CurrentGameDesc->open_windows)
    if (record && record->window_game) records.push_back(record);
  return records;
}

}  // namespace

void CGameController::Load() { Load(std::stop_token{}); }

void CGameController::Load(std::stop_token stop) {
  g_GameController = this;
  // A stop request reaches the folder and description loaders through the
  // scene's cancel flag.
  g_SceneLoadCancel.store(false, std::memory_order_release);
  const std::stop_callback forward(
      stop, [] { g_SceneLoadCancel.store(true, std::memory_order_release); });
  // The switch picture's target.
  if (!switch_target) {
    CLockHold hold(*g_GraphicsLock);
    if (!g_RenderTargets.Find("ScenesSwitchRT"))
      static_cast<void>(g_RenderTargets.Create("ScenesSwitchRT", 1024, 1024));  // none: no picture
    switch_target = g_RenderTargets.Find("ScenesSwitchRT");
  }
  SetLoadPart(0, 10.0f);
  g_HudDialog = dynamic_cast<CXDialog*>(FindLayer2("right_menu"));
  if (!g_HudDialog) return;
  {
    // The front pass draws the HUD, under the dimming of a modal dialog; the
    // layer's dialog pass, above the dimming, leaves it out.
    CLockHold hold(*g_GuiMutex);
    g_HudDialog->SetManualRender(true);
  }
  // The media are made by the first Update (MakeDeferredMedia).
  g_HintAnimIdle = true;
  deferred_media_pending = true;
  {
    CLockHold hold(*g_GraphicsLock);
    g_CurrentGameDesc = nullptr;
    g_CurrentGame = nullptr;
  }
  if (Stopped(stop)) return;
  // The sprites are looked up by the first Update.
  g_WorldObjectRegistry.LoadGlobalObjects();
  SetLoadPart(0, 20.0f);
  if (Stopped(stop)) return;
  // The circle counters make animations, so they are read by the first
  // Update with the other media (MakeDeferredMedia).
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  bool saveRead = false;
  if (g_NextLocationName.empty() && profile) saveRead = profile->LoadSave();
  if (Stopped(stop)) return;
  if (profile) g_CurrentPlayer = profile->progress.active_player;
  // A location name the level list does not know (a save from
  // other data) is treated like a location that failed to load.
  std::string name;
  if (!g_NextLocationName.empty())
    name = g_NextLocationName;
  else if (saveRead && profile)
    name = profile->progress.location_name;
  else if (TLevelEntry* first = FirstLevelEntry())
    name = first->name;
  g_CurrentLevelEntry = name.empty() ? nullptr : FindLevelEntry(name);
  if (!g_CurrentLevelEntry) {
    if (name.empty()) return;
    DeleteGames();
    RequestSceneSwitch(kSceneMainMenu, false);
    return;
  }
  if (Stopped(stop)) return;
  if (!LoadLocation(g_CurrentLevelEntry->name, stop)) {
    DeleteGames();
    if (!Stopped(stop)) RequestSceneSwitch(kSceneMainMenu, false);
    return;
  }
  SetLoadPart(1, 60.0f);
  if (Stopped(stop)) return;
  // The names are collected here, the effects preloaded later.
  CollectSceneParticles();
  g_NextLocationName.clear();
  if (Stopped(stop)) return;
  if (!saveRead && profile) {
    for (int player = 0; player < 2; ++player) {
      if (TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(player))
        profile->progress.GetLocationState(player).game_time = block->game_time;
    }
    profile->progress.location_name = g_CurrentLocation.TechName;
    profile->progress.sub_location_progress.clear();
    profile->Save();
  }
  SetLoadPart(2, 5.0f);
  if (Stopped(stop)) return;
  // From here on the load touches the story and the interface.
  {
    CLockHold hold(*g_GuiMutex);
    ReturnToGlobalMap();
  }
  StartLocationMusic();
  SetLoadPart(2, 15.0f);
  if (Stopped(stop)) return;
  {
    CLockHold hold(*g_GuiMutex);
    for (const char* top : {"exit_dialog", "menu_dialog", "setting_dialog"}) {
      if (CBaseGui* dialog = g_GuiManager.GetDialog(g_GuiManager.GetCurrentLayer(), top))
        dialog->SetOnTop(true);
    }
  }
  // The interface callbacks.
  CBaseGui* hud = g_HudDialog;
  SubscribeChild(hud, "ButtonPause", 0, this, &OnButtonPause);
  SubscribeChild(hud, "ButtonMap", 0, this, &OnButtonMap);
  SubscribeChild(hud, "ButtonMenu", 0, this, &OnButtonMenu);
  SubscribeChild(hud, "ButtonSkip", 0, this, &OnButtonSkip);
  hint_button = FindChildOf(hud, "ButtonHint");
  SubscribeTo(hint_button, 0, this, &OnButtonHint);
  SubscribeChild(hud, "ButtonPlayer1", 0, this, &OnButtonPlayer1);
  SubscribeChild(hud, "ButtonPlayer2", 0, this, &OnButtonPlayer2);
  SubscribeChild(hud, "NotepadBtn", 0, this, &OnNotepadButton);
  SubscribeChild(hud, "NotepadBtnReading", 0, this, &OnNotepadButton);
  SubscribeChild(hud, "StrategyGuide", 0, this, &OnStrategyGuide);
  SubscribeChild(hud, "global_card_btn", 0, this, &OnGlobalCardButton);
  SubscribeChild(hud, "garden_shop_btn", 0, this, &OnGardenShopButton);
  score_text = FindChildOf(hud, "text_scores");
  score2_text = FindChildOf(hud, "text_scores2");
  time_left_text = FindChildOf(hud, "text_time_left");
  mood_text = FindChildOf(hud, "text_emotions");
  money_text = FindChildOf(hud, "text_money");
  CBaseGui* reward = FindLayer2("Get_Object_After_Level");
  SubscribeTo(reward, 6, this, &OnRewardDialogOk);
  SubscribeChild(reward, "MainImage", g_GameParams.object_pickup_dialog_mask_test ? 2 : 1, this,
                 &OnRewardImageClick);
  SubscribeTo(FindLayer2("CloseMiniWindowBtn"), 0, this, &OnCloseMiniWindowButton);
  SubscribeTo(FindLayer2("SkipMiniWindowBtn"), 0, this, &OnSkipMiniWindowButton);
  SubscribeTo(FindLayer2("global_obj_btn"), 0, this, &OnGlobalObjectsButton);
  SubscribeTo(FindLayer2("shop_btn"), 0, this, &OnShopButton);
  SubscribeTo(FindLayer2("left_rotate_btn"), 0, this, &OnRotateLeft);
  SubscribeTo(FindLayer2("right_rotate_btn"), 0, this, &OnRotateRight);
  SubscribeTo(FindLayer2("template_btn"), 0, this, &OnTemplateButtonEvent);
  SubscribeTo(FindLayer2("ShowMoveLocation"), 0, this, &OnShowMoveLocation);
  toolbar = FindLayer2("toolbar_panel");
  if (toolbar) {
    CLockHold hold(*g_GuiMutex);
    // Drawn by the front pass, as the HUD.
    toolbar->SetManualRender(true);
    static_cast<void>(toolbar->StartSlide(false, false));  // already home: nothing to slide
  }
  CBaseGui* exitSplash = FindLayer2("exit_splash");
  SubscribeChild(exitSplash, "button_bonus", 0, this, &OnDoNothing);
  {
    CLockHold hold(*g_GuiMutex);
    g_GuiEventRegistry.Subscribe(1, 0, &fader, this, &OnFadeCovered);
  }
  SubscribeTo(exitSplash, 6, this, &OnExitSplashOk);
  SubscribeTo(exitSplash, 7, this, &OnExitSplashCancel);
  SubscribeChild(exitSplash, "button_replay", 0, this, &OnReplayButton);
  CBaseGui* shop = FindLayer2("shop_dialog");
  SubscribeTo(shop, 6, this, &OnShopDialogOk);
  SubscribeTo(shop, 7, this, &OnShopDialogCancel);
  for (const char* dialog : {"dialog_dialogs"}) {
    SubscribeTo(FindLayer2(dialog), 6, this, &OnConversationEnded);
    SubscribeTo(FindLayer2(dialog), 7, this, &OnConversationEnded);
  }
  SubscribeTo(FindLayer2("comics_dialog"), 6, this, &OnComicsEnded);
  SubscribeTo(FindLayer2("comics_dialog"), 7, this, &OnComicsEnded);
  SubscribeTo(FindLayer2("help_dialog"), 6, this, &OnHelpEnded);
  SubscribeTo(FindLayer2("help_dialog"), 7, this, &OnHelpEnded);
  CBaseGui* map = FindLayer2("global_map_dialog");
  SubscribeTo(map, 6, this, &OnGlobalMapClosed);
  SubscribeTo(map, 7, this, &OnGlobalMapMenu);
  CBaseGui* mapLocations = FindLayer2("global_map_dialog_locations");
  SubscribeTo(mapLocations, 7, this, &OnGlobalMapLocationChosen);
  if (CGuiContainer* layer = g_GuiManager.GetLayerContainer(2))
    for (CBaseGui* control : layer->Controls())
      if (control && control->GetName().starts_with(kSubSubLocationButton))
        SubscribeTo(control, 0, this, &OnSubSubLocationButton);
  SubscribeTo(FindLayer2("restart_splash"), 7, this, &OnRestartSplashCancel);
  SubscribeChild(mapLocations, "button_menu", 0, this, &OnMenuToMainMenu);
  CBaseGui* menu = FindLayer2("menu_dialog");
  SubscribeChild(menu, "button_menu", 0, this, &OnMenuToMainMenu);
  SubscribeChild(menu, "button_settings", 0, this, &OnMenuSettings);
  CBaseGui* settings = FindLayer2("setting_dialog");
  SubscribeTo(settings, GE_DIALOG_OK, this, &OnSettingsClosed);
  SubscribeTo(settings, GE_DIALOG_CANCEL, this, &OnSettingsClosed);
  SubscribeChild(menu, "button_resume", 0, this, &OnMenuResume);
  SubscribeChild(menu, "button_level", 0, this, &OnMenuLevel);
  SubscribeChild(menu, "button_exit", 0, this, &OnMenuExit);
  CBaseGui* offer = FindLayer2("offer_dialog");
  SubscribeChild(offer, "button_easy", 0, this, &OnOfferEasy);
  SubscribeChild(offer, "button_norm", 0, this, &OnOfferNormal);
  SubscribeChild(offer, "button_hard", 0, this, &OnOfferHard);
  // The sprites are looked up by the first Update.
  ShowPlayerButtons(g_CurrentPlayer);
  {
    CLockHold hold(*g_GuiMutex);
    BindToolbar();
  }
  static_cast<void>(LoadGlobalObjectsPanel("Data/Scripts/Global_Object/GlobalObjectFind.xml"));
  preload_mutex = std::make_unique<std::recursive_mutex>();
}

// The preloaded effects' scenes: the effects of every state an object of sub-location 0's
// games can still reach.
void CGameController::CollectSceneParticles() {
  deferred_preloads.clear();
  if (g_CurrentLocation.Location.empty()) return;
  for (const TGame& game : g_CurrentLocation.Location.front().Games) {
    THOScene scene;
    if (!LoadSavedScene(game, scene) && !LoadGameSceneFile(game, scene)) continue;
    for (const TWorldField& field : scene.fields) {
      for (const THOObject& object : field.objects) {
        const THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(object.name.c_str());
        if (!desc) continue;
        for (size_t i = object.current_state < 0 ? 0 : size_t(object.current_state);
             i < desc->states.size(); ++i) {
          if (!desc->states[i].particle.empty()) deferred_preloads.insert(desc->states[i].particle);
          for (const TObjectParticles& p : desc->states[i].particles_array)
            if (!p.particle.empty()) deferred_preloads.insert(p.particle);
        }
      }
    }
  }
}

void CGameController::MakeDeferredMedia() {
  if (!deferred_media_pending) return;
  deferred_media_pending = false;
  g_ScaleParticle = g_ParticleManager.Create(g_GameParams.scale_particle.c_str());
  g_HintArrowAnim = g_AnimationLibrary.Create("hint_arrow_lost_screen");
  g_AnimationLibrary.SetLoop(g_HintArrowAnim, true);
  static_cast<void>(g_AnimationLibrary.Play(g_HintArrowAnim, true, false, false));  // -1: none
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const int mode = profile ? profile->options.difficulty : 0;
  g_HintAnim = mode == 0   ? g_AnimationLibrary.Create("hint_anim")
               : mode == 1 ? g_AnimationLibrary.Create("hint_anim_norm")
                           : -1;
  // The circle counters. Without the file the level shows no
  // circles; the reader tells why.
  static_cast<void>(LoadCircles(kCirclesDescPath));
  skip_back_sprite = MainSprite("spt_back_skip_btn");
  skip_line_sprite = MainSprite("spt_line_skip_btn");
  if (TRenderTargetEntry* counter = g_RenderTargets.Find("StandartCounter"))
    if (counter->sprite) counter->sprite->quad.blend = 2;
  bubble_sprites.clear();
  for (const std::string& name : g_GameParams.Bubbles)
    if (engQuadSprite* sprite = MainSprite(name.c_str())) bubble_sprites.push_back(sprite);
  time_green_sprite = MainSprite("spt_time_green");
  time_yellow_sprite = MainSprite("spt_time_yellow");
  time_over_sprite = MainSprite("spt_time_over");
  bubble_timer = g_Engine ? g_Engine->Random_FloatInRange(0.0f, 1.0f) : 0.0f;
  if (bubble_timer >= 1.0f) bubble_timer = 0.0f;
  for (const std::string& name : deferred_preloads) g_ParticleManager.Preload(name);
  deferred_preloads.clear();
  hint_gray_sprite = MainSprite("spt_hint_gray");
  hint_green_sprite = MainSprite("spt_hint_green");
  hint_text_sprite = MainSprite("spt_hint_text");
  notepad_particle = g_ParticleManager.Create(g_GameParams.add_to_notebook_particle.c_str());
  menu_particle = g_ParticleManager.Create(g_GameParams.particle_menu.c_str());
  g_ParticleManager.Start(menu_particle);
  hint_ready_particle = g_ParticleManager.Create(g_GameParams.particle_get_hint_active.c_str());
  g_ParticleManager.Start(hint_ready_particle);
  hint_not_ready_particle =
      g_ParticleManager.Create(g_GameParams.particle_get_hint_no_active.c_str());
  cursor_trail = std::make_unique<CParticleTrail>();
  cursor_trail->CreateEmitter();
  // The last one made decides the kind.
  const std::pair<const std::string*, std::pair<int*, int>> anims[] = {
      {&g_GameParams.anim_notebook_open, {&notepad_open_anim, 3}},
      {&g_GameParams.anim_notebook_close, {&notepad_close_anim, 4}},
      {&g_GameParams.add_to_notebook_anim2, {&notepad_add_anim2, 2}},
      {&g_GameParams.add_to_notebook_anim, {&notepad_add_anim, 1}},
  };
  for (const auto& [name, slot] : anims) {
    if (name->empty()) continue;
    *slot.first = g_AnimationLibrary.Create(name->c_str());
    notepad_anim_kind = slot.second;
  }
}

void CGameController::OnFadeCovered(void* /*sender*/, void* context) {
  auto* self = static_cast<CGameController*>(context);
  switch (g_LevelMode) {
    case LEVEL_MODE_MAIN_MENU:
      RequestSceneSwitch(kSceneMainMenu, false);
      g_DimAlpha = 255.0f;
      break;
    case LEVEL_MODE_SWITCH_GAME:
      self->SwitchToRequestedGame();
      break;
    default:
      break;
  }
}

void CGameController::Leave() {
  StopPreloader();
  g_AnimationLibrary.SetLeavingScene(true);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile) profile->progress.last_player_index = g_CurrentPlayer;
  // A won level is completed first; its follower keeps the time.
  if (g_CurrentGame && g_CurrentGame->IsGoalReached()) {
    if (profile)
      if (TGameProgress* record = profile->progress.FindGameProgress(g_CurrentSubLocation))
        record->game_state_flag = 0;
    const int32_t remaining = g_CurrentGame->GetRemainingTime();
    CompleteLevel();
    if (g_CurrentGame) g_CurrentGame->SetRemainingTime(remaining);
  }
  StoreWindowStates(-1);
  static_cast<void>(StoreGlobalObjectCounts());  // always true
  if (story_step == STEP_GLOBAL_MAP) {
    if (profile) profile->Save();
  } else {
    SaveGameProgress(false);
  }
  g_BackScreen.backLayer.ClearItems();
  DeleteGames();
  // The back layer drew the location's backgrounds, which go with
  // its resources; it must not draw them in the next scene.
  g_BackScreen.backLayer.background = nullptr;
  g_BackScreen.backLayer.secondSprite = nullptr;
  g_LocationResources.reset();
  sprite_particles = nullptr;
  g_WorldObjectRegistry.Clear();
  ReleaseCircleAnimations();
  g_BackScreen.backLayer.windEffect = nullptr;
  if (wind_effect) wind_effect->Clear();
  wind_effect.reset();
  // A release answers false for an id that was never made: nothing to free.
  static_cast<void>(g_AnimationLibrary.Release(g_HintAnim, false));
  g_ParticleManager.Delete(g_ScaleParticle);
  static_cast<void>(g_AnimationLibrary.Release(g_HintArrowAnim, false));
  g_ParticleManager.Delete(notepad_particle);
  for (int* anim : {&notepad_add_anim2, &notepad_add_anim, &notepad_open_anim, &notepad_close_anim})
    static_cast<void>(g_AnimationLibrary.Release(*anim, false));
  g_ParticleManager.Delete(menu_particle);
  g_ParticleManager.Delete(hint_ready_particle);
  g_ParticleManager.Delete(hint_not_ready_particle);
  if (cursor_trail) cursor_trail->Clear();
  cursor_trail.reset();
  deferred_media_pending = false;
  deferred_preloads.clear();
  std::vector<std::pair<std::string, int>> images;
  {
    CLockHold hold(*g_GraphicsLock);
    for (const auto& [name, image] : g_ImageCache) images.emplace_back(name, image.uses);
  }
  for (const auto& [name, uses] : images) {
    // ReleaseCachedImage ignores a call without a slot: each gets its own.
    for (int i = 0; i < uses; ++i) {
      engQuadSprite* slot = nullptr;
      ReleaseCachedImage(name, &slot);
    }
  }
  // Those uses included the preloaded games': none is held any more.
  preloaded_games.clear();
  preload_held.clear();
  preload_queue.clear();
  g_AnimationLibrary.SetLeavingScene(false);
  // A system dialog open at the leave must not freeze the next scene's cursor.
  g_CursorSet.SetHold(false);
  preload_mutex.reset();
  global_object_captions.clear();
  g_LastMusicTrack.clear();
  // A later Load subscribes again: nothing of this round stays subscribed.
  {
    CLockHold hold(*g_GuiMutex);
    g_GuiEventRegistry.UnsubscribeAll(this);
  }
  toolbar_controls.clear();
  g_HudDialog = nullptr;
}

void CGameController::DeleteGames() {
  g_WorldObjectRegistry.DeleteAllFields();
  CBaseGame* game = nullptr;
  {
    CLockHold hold(*g_GraphicsLock);
    game = g_CurrentGame;
    g_CurrentGame = nullptr;
  }
  if (g_CurrentGameDesc) {
    // The window games; an entry never owns the current or the parent game.
    for (auto& [number, record] : g_CurrentGameDesc->open_windows) {
      if (!record || !record->window_game) continue;
      if (record->window_game != game && record->window_game != g_ParentGame)
        delete record->window_game;
      record->window_game = nullptr;
    }
    g_CurrentGameDesc->window_game = nullptr;
  }
  // The window game, if one was open, went with its record.
  g_CurrentMiniGame = nullptr;
  delete game;
  if (g_ParentGame) {
    delete g_ParentGame;
    g_ParentGame = nullptr;
  }
}

bool CGameController::LoadLocation(const std::string& name) { return LoadLocation(name, {}); }

void CGameController::ReleaseLocationRecords() {
  StopPreloader();
  preload_queue.clear();
  {
    CLockHold hold(*g_GraphicsLock);
    g_CurrentGameDesc = nullptr;
  }
  g_CurrentLevelDesc = nullptr;
  g_CurrentSubLocationDesc = nullptr;
}

bool CGameController::LoadLocation(const std::string& name, std::stop_token stop) {
  const std::stop_callback forward(
      stop, [] { g_SceneLoadCancel.store(true, std::memory_order_release); });
  // The folder loader frees the old records: nothing may point into them.
  ReleaseLocationRecords();
  g_LocationResources.reset();
  // A failed load leaves no location, so nothing of the previous one can be
  // played or stored.
  auto fail = [] {
    g_CurrentLocation = TLocation{};
    return false;
  };
  if (!LoadLocationFolder(kLocationFolderLoad, name.c_str(), "-1", 0, &g_CurrentLocation))
    return fail();
  if (Stopped(stop)) return fail();
  // The folder loader reads a missing or unreadable description as an
  // empty location; with no sub-location there is nothing to play.
  if (g_CurrentLocation.Location.empty()) {
    if (g_Engine)
      g_Engine->System_Log("Location \"%s\" not loaded: it has no sub-location", name.c_str());
    return fail();
  }
  g_LocationResources = std::make_unique<engResourceSet>(
      g_CurrentLocation.Resources.empty() ? nullptr : g_CurrentLocation.Resources.c_str());
  // The blocks' global map rooms; a block whose file is missing keeps none.
  for (int player = 0; player < 2; ++player) {
    TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(player);
    if (!block || block->global_map.empty()) continue;
    TGlobalRoomDesc rooms;
    if (LoadGlobalRoomDesc(&rooms, block->global_map.c_str()))
      block->global_map_rooms = std::move(rooms.Rooms);
    else
      std::fprintf(stderr, "Global map \"%s\" of player block %d not read\n",
                   block->global_map.c_str(), player);
  }
  return true;
}
