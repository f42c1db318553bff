// Starting a level and the operations that decide which game comes next.
#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/GlobalMapLocations.h"
#include "dialogs/HintManager.h"
#include "dialogs/TitleGame.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "media/BackScreen.h"
#include "media/MutexGuard.h"
#include "media/SoundManager.h"
#include "media/WindEffect.h"
#include "media/WindManager.h"
#include "world/ControllerState.h"
#include "world/SceneRequest.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/ControllerLocks.h"
#include "world/controller/GameController.h"
#include "world/controller/HudFlags.h"
#include "world/controller/ImagePreloader.h"
#include "world/controller/ProgressStore.h"
#include "xml/CirclesDesc.h"
#include "xml/DataPath.h"
#include "xml/GameParams.h"

namespace {

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }

void HideAndDisable(const char* name) {
  if (CBaseGui* control = Layer2(name)) {
    control->SetVisible(false);
    control->SetEnabled(false);
  }
}

void ClearText(CBaseGui* control) {
  if (auto* text = dynamic_cast<CText*>(control)) text->SetText(u"");
}

void ShowHud(const char* name, bool visible, bool enabled) {
  CBaseGui* control = g_HudDialog ? g_HudDialog->FindChild(name) : nullptr;
  if (!control) return;
  control->SetVisible(visible);
  control->SetEnabled(enabled);
}

TSubLocation* FindSub(int n) {
  for (TSubLocation& sub : g_CurrentLocation.Location)
    if (sub.n == n) return &sub;
  return nullptr;
}

TGame* FindGameIn(TSubLocation* sub, int n) {
  if (!sub) return nullptr;
  for (TGame& game : sub->Games)
    if (game.n == n) return &game;
  return nullptr;
}

// Deletes the game and its scene fields.
void DeleteGameWithFields(CBaseGame*& game) {
  if (!game) return;
  g_WorldObjectRegistry.DeleteGameFields(TGameRef(game));
  CBaseGame* gone = game;
  {
    CLockHold hold(*g_GraphicsLock);
    game = nullptr;
  }
  delete gone;
}

void SetCurrentGame(CBaseGame* game, TGame* desc) {
  CLockHold hold(*g_GraphicsLock);
  g_CurrentGame = game;
  g_CurrentGameDesc = desc;
}

// Whether two records are linked through their return or default games.
bool Linked(const TGame* parentDesc, const TGame& record) {
  if (!parentDesc) return false;
  return parentDesc->n == record.starting_default_game_n ||
         parentDesc->n == record.return_to_game_n || record.n == parentDesc->return_to_game_n;
}

int DefaultGameOfBlock(int index, int missing) {
  const TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(index);
  return block ? block->Default_Game : missing;
}

// The game a start in the sub-location plays for the number asked: that one
// when the sub-location holds it, else its first game. Start numbers are
// kept per location (the block's default, the player's start game), while a
// sub-location's games may be numbered apart from the others' so that the
// profile's per-game lists tell them apart.
int GameOfSub(TSubLocation* sub, int n) {
  if (!sub || sub->Games.empty() || FindGameIn(sub, n)) return n;
  return sub->Games.front().n;
}

// The game a start without a game number plays in a sub-location: the
// record's for the active player, the first block's default on a first start.
int SettledGame(const TProgress* progress, const TGameProgress* record) {
  if (!record || !progress || record->game_number == -1) return DefaultGameOfBlock(0, 0);
  if (progress->active_player == 0) return progress->start_game_player0;
  if (progress->active_player == 1) return progress->start_game_player1;
  return record->game_number;
}

// The textures of a game's background sprites, read and decoded into the
// engine's texture cache. The location's resources are only read, so this
// runs on a worker while the main thread uses them; the handles hold one
// use of each texture.
std::vector<engTextureHandle> LoadBackgroundTextures(const TGame& desc) {
  engResourceSet* resources = g_LocationResources.get();
  if (!resources || !g_Engine) return {};
  std::vector<Engine_Impl::TextureRequest> requests;
  for (const std::string& name : desc.Backgrounds) {
    const auto* sprite = static_cast<const RSprite*>(resources->Find(RES_SPRITE, name));
    const auto* texture =
        sprite ? static_cast<const RTexture*>(resources->Find(RES_TEXTURE, sprite->texture))
               : nullptr;
    if (!texture || !ResourceNameKey(texture->fileName)) continue;
    const bool listed = std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
      return request.name == texture->fileName;
    });
    if (!listed) requests.push_back({texture->fileName, texture->mipmap});
  }
  if (requests.empty()) return {};
  return g_Engine->Texture_LoadAll(requests);
}

// The textures a resource script declares, read and decoded into the
// engine's texture cache on a worker: a set of that script made on the main
// thread then finds them there. The set holds them until then; null for a
// name outside the data.
std::unique_ptr<engResourceSet> ReadScriptPictures(const std::string& script) {
  std::string resolved;
  if (!ResolveDataPath(script, resolved)) return nullptr;
  std::unique_ptr<engResourceSet> pictures;
  {
    // The declarations as the hint manager reads them; the decoding
    // outside the lock, the engine's texture cache has its own.
    CMutexGuard guard(*g_GraphicsLock);
    pictures = std::make_unique<engResourceSet>(script.c_str());
  }
  pictures->PrecacheTextures();
  return pictures;
}

// The pictures a start of the game shows at once: its hint script's and
// its opening conversation's.
std::vector<std::unique_ptr<engResourceSet>> ReadStartPictures(const TGame& desc) {
  std::vector<std::unique_ptr<engResourceSet>> sets;
  if (!desc.hint_path_name.empty())
    if (auto hints = ReadScriptPictures(desc.hint_path_res)) sets.push_back(std::move(hints));
  std::string resolved;
  TPersDialogs conversation;
  if (ResolveDataPath(desc.dialog_before, resolved) &&
      ReadConversationFile(desc.dialog_before.c_str(), &conversation))
    if (auto talk = ReadScriptPictures(conversation.Resources)) sets.push_back(std::move(talk));
  return sets;
}

}  // namespace

bool CGameController::PrepareLevelStart(int subLocation) {
  StopPreloader();
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TProgress* progress = profile ? &profile->progress : nullptr;
  TSubLocation* sub = FindSub(subLocation);
  TGame* desc = FindGameIn(
      sub, GameOfSub(sub, SettledGame(progress, progress ? progress->FindGameProgress(subLocation)
                                                         : nullptr)));
  if (!desc || !preload_mutex) return false;
  {
    std::lock_guard<std::recursive_mutex> hold(*preload_mutex);
    QueuePreload(desc);
  }
  preload_done = false;
  try {
    g_PreloaderThread = g_StartPreloaderThread([this, desc] {
      // The backgrounds and the hint pictures beside the images, which
      // every core reads.
      std::vector<engTextureHandle> backgrounds;
      std::vector<std::unique_ptr<engResourceSet>> pictures;
      {
        std::jthread reader([&backgrounds, &pictures, desc] {
          backgrounds = LoadBackgroundTextures(*desc);
          pictures = ReadStartPictures(*desc);
        });
        PreloadQueued(int(std::thread::hardware_concurrency()));
      }
      pending_backgrounds = std::move(backgrounds);
      pending_start_pictures = std::move(pictures);
      preload_done = true;
    });
  } catch (const std::system_error&) {
    preload_done = true;
    return false;
  }
  prepared_level_start = subLocation;
  return true;
}

void CGameController::PrepareLevelStartUnderMap() {
  const auto* map = dynamic_cast<const CGlobalMapHidingDialog*>(Layer2("global_map_dialog"));
  const bool darkening = map && map->IsDarkeningToLevel();
  // Once a fade: a start that could not be prepared is made when it comes.
  if (darkening && !map_fade_prepared && pending_level_start == -1) {
    const int sub =
        map->GetChosenSubLocation() >= 0 ? map->GetChosenSubLocation() : SubLocationAfterMap();
    if (sub >= 0 && sub != prepared_level_start) static_cast<void>(PrepareLevelStart(sub));
  }
  map_fade_prepared = darkening;
}

void CGameController::BeginLevelStart(int subLocation) {
  // The map's fade may have begun reading this very start.
  if (prepared_level_start != subLocation) static_cast<void>(PrepareLevelStart(subLocation));
  if (prepared_level_start == subLocation) {
    prepared_level_start = -1;
    pending_level_start = subLocation;
    return;
  }
  // Without a thread the level waits for its pictures in this frame.
  restarting = true;
  preload_at_next_start = true;
  StartLevel(subLocation, -1, false, false, false, false);
  preload_at_next_start = false;
}

void CGameController::FinishPendingLevelStart() {
  if (pending_level_start == -1 || !preload_done) return;
  if (g_PreloaderThread.joinable()) g_PreloaderThread.join();
  const int subLocation = pending_level_start;
  // The backgrounds' textures stay cached until the level's sprites hold them.
  std::vector<engTextureHandle> backgrounds = std::move(pending_backgrounds);
  pending_backgrounds.clear();
  std::vector<std::unique_ptr<engResourceSet>> pictures = std::move(pending_start_pictures);
  pending_start_pictures.clear();
  pending_level_start = -1;
  restarting = true;
  StartLevel(subLocation, -1, false, false, false, false);
  if (g_Engine)
    for (engTextureHandle& texture : backgrounds) g_Engine->Texture_Free(texture);
  if (!pictures.empty()) {
    CMutexGuard guard(*g_GraphicsLock);
    pictures.clear();
  }
}

void CGameController::StartLevel(int subLocation, int gameNumber, bool newEntry, bool replay,
                                 bool replaceCurrent, bool notifyHint) {
  if (!g_HidingSceneActive) return;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TProgress* progress = profile ? &profile->progress : nullptr;

  // The sub-location, the game number and the record are settled before any
  // game is moved or deleted, so a start that ends early leaves the current
  // game as it was.
  TSubLocation* sub = FindSub(subLocation);
  TGameProgress* record = progress ? progress->FindGameProgress(subLocation) : nullptr;
  bool resultsPhase = false;
  int game = gameNumber;
  if (game == -1) {
    game = GameOfSub(sub, SettledGame(progress, record));
    if (record && !g_GameParams.global_map && record->game_state_flag) resultsPhase = true;
    // A first start picks the blocks' default games and the first player.
    const bool first = !record || record->game_number == -1;
    if (record) record->game_number = game;
    if (first && progress) {
      progress->start_game_player0 = game;
      progress->start_game_player1 = DefaultGameOfBlock(1, -1);
      progress->active_player = 0;
    }
  }
  TGame* desc = FindGameIn(sub, game);
  if (game == -1 || !sub || !desc) return;

  if (IControllerInventory* strip = FindControllerInventory(); strip && strip->IsDragging())
    strip->CancelDrag();
  toolbar = Layer2("toolbar_panel");
  if (CBaseGui* desc = toolbar ? toolbar->FindChild("desc_panel") : nullptr)
    ClearText(desc->FindChild("place_desc"));
  g_WindowCloseTime = 0.0f;
  g_WindowOpenness = 0;
  g_SoundManager.DefaultMusicActive = 0;
  g_LevelMode = LEVEL_MODE_NONE;
  SetLaboratoryButtonsEnabled(false);
  StopPreloader();
  if (replaceCurrent) {
    DeleteGameWithFields(g_CurrentGame);
    if (!g_ParentGame) g_CrossFade = 255.0f;
  } else {
    delete g_ParentGame;
    g_ParentGame = g_CurrentGame;
    if (g_ParentGame) g_CrossFade = 0.0f;
  }
  const TGame* parentDesc = g_ParentGame ? g_ParentGame->GetGameDesc() : nullptr;
  if (g_HudDialog) ClearText(g_HudDialog->FindChild("place_desc"));
  const int oldGameNumber = g_CurrentGameNumber;
  g_ViewTransform.offsetX = g_ViewTransform.offsetY = 0.0f;
  for (const char* name : {"clicks_text", "clicks_text2", "template_btn"}) HideAndDisable(name);
  if (profile) {
    static_cast<void>(profile->LoadSave());  // a missing file keeps the progress in memory
    if (!progress->collection_initialized) {
      progress->collection_ids.insert(progress->collection_ids.end(),
                                      g_GameParams.pages_notebook_first.begin(),
                                      g_GameParams.pages_notebook_first.end());
      progress->collection_initialized = 1;
    }
    record = progress->FindGameProgress(subLocation);
    g_LevelStartNotepadPageCount = profile->notepad_pages.size();
  }
  TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(g_CurrentPlayer);
  if (newEntry && block && progress)
    block->game_time = progress->GetLocationState(g_CurrentPlayer).game_time;
  g_BackScreen.backLayer.ClearItems();
  g_HintCharge = 1000.0f;
  g_CurrentSubLocation = subLocation;
  if (progress) progress->current_sub_location = subLocation;
  g_CurrentGameNumber = game;
  g_LevelScore = 0;
  if (progress)
    (g_CurrentPlayer == 1 ? progress->start_game_player1 : progress->start_game_player0) = desc->n;
  // Linked games on one scene file hand their fields over.
  if (g_ParentGame && parentDesc && parentDesc->full_path == desc->full_path &&
      Linked(parentDesc, *desc)) {
    g_SceneHandoverGame = TGameRef(g_ParentGame);
    delete g_ParentGame;
    g_ParentGame = nullptr;
    g_CrossFade = 255.0f;
  }
  if (IControllerInventory* strip = FindControllerInventory(); strip && desc->inventory_state != -1)
    strip->SelectChildState(desc->inventory_state);
  std::string savedText;
  if (progress) {
    const int key = desc->return_to_game_n != -1 ? desc->return_to_game_n : desc->n;
    static_cast<void>(
        progress->FindGameStringInProgress(subLocation, key, savedText));  // none: fresh
  }
  std::unique_ptr<CBaseGame> created = CreateGame(desc->game_type);
  if (!created) {
    SetCurrentGame(nullptr, nullptr);
    return;
  }
  CBaseGame* current = created.release();
  SetCurrentGame(current, g_CurrentGameDesc);
  current->SetGameDesc(desc);
  g_InventoryInLayer = current->IsMatch3Game() || g_GameParams.only_match3_dlg;
  const bool mini = current->IsMiniGame();
  ShowHud("ButtonSkip", mini, mini && profile && profile->options.skip_allowed);
  const bool hintShown = !mini && (g_HintAnim == -1 || g_HintAnimIdle);
  ShowHud("ButtonHint", hintShown, hintShown);
  ShowHud("NotepadBtn", true, true);
  if (record) {
    current->sub_game_skip_times = record->game_values_a;
    current->sub_game_line_percents = record->game_values_b;
  }
  if (block) current->prompts = block->promts;
  desc->window_game = current;
  if (record && (current->IsListScene() || desc->sub_game)) record->game_number = game;
  SetCurrentGame(current, desc);
  // A pending hand-over of the parent's scene fields goes to
  // the new game however it builds its scene (restored or loaded), and ends
  // with that build; otherwise the fields would stay with the deleted parent.
  if (g_SceneHandoverGame.IsSet()) g_SceneHandoverTarget = TGameRef(current);
  bool fresh = false;
  if (newEntry && savedText.empty() && (!current->IsListScene() || desc->alone_game)) {
    static_cast<void>(current->LoadGame(desc));  // a game without its scene starts empty
    g_CurrentLevelDesc = nullptr;
    current->elapsed_time = 0.0f;
    if (block) block->game_time = 0;
    fresh = true;
  } else {
    const bool listScene = current->IsListScene() && !desc->alone_game;
    if (record) {
      record->extra_text = desc->full_path;
      if (listScene) record->list_scene_text = record->scene_text;
      if (desc->sub_game) record->scene_text = record->initial_scene_text = record->sub_game_text;
    }
    TGameProgress copy = record ? *record : TGameProgress();
    const std::string text = drop_saved_state ? std::string() : savedText;
    copy.scene_text = copy.list_scene_text = copy.initial_scene_text = copy.sub_game_text = text;
    copy.extra_text = desc->full_path;
    if (preload_at_next_start) {
      QueuePreload(desc);
      // The level waits for these images: every core reads them, and the
      // backgrounds' pictures beside them (the preload only looks names up
      // in the location's resources).
      std::jthread backgrounds([desc] {
        if (g_LocationResources) g_LocationResources->PrecacheTextures(desc->Backgrounds);
      });
      PreloadQueued(int(std::thread::hardware_concurrency()));
      preload_at_next_start = false;
    }
    // In free play nothing is restored: the game loads from its record.
    const bool restored = !g_FreePlayMode && current->RestoreFromRecord(&copy, replay);
    if (restored) {
      if (record) {
        desc->game_time = copy.game_play_time;
        desc->sub_game_ids = copy.sub_game_ids;
        current->name_table.clear();
        for (const auto& [key, value] : copy.name_game_pairs)
          if (key.second == desc->n) current->name_table[key.first] = value;
        // The guide goes on at the step the stored game left it.
        if (copy.game_number == desc->n) current->hint_position = copy.game_counter;
        if (!newEntry) g_HintCharge = copy.saved_float;
        g_LevelScore = copy.level_score;
      }
      // A list scene plays on the scene of the sub-location's first scene game.
      if (listScene && !desc->sub_game)
        if (TGame* first = sub->FindFirstSceneGame()) first->full_path = copy.extra_text;
    } else {
      static_cast<void>(current->LoadGame(desc));  // a game without its scene starts empty
      fresh = true;
    }
    if (block && progress) block->game_time = progress->GetLocationState(g_CurrentPlayer).game_time;
    if (record) current->elapsed_time = float(record->game_play_time);
    if (replay) {
      // The replayed game's time is the player's again.
      current->name_table.clear();
      if (block) block->game_time += current->GetTotalPlayTime();
      current->elapsed_time = 0.0f;
    }
    if (newEntry) current->elapsed_time = 0.0f;
  }
  g_SceneHandoverGame = TGameRef();
  g_SceneHandoverTarget = TGameRef();
  if (oldGameNumber != -1 && record) {
    if (drop_saved_state)
      drop_saved_state = false;
    else
      record->carried_number = oldGameNumber;
  }
  {
    std::vector<engQuadSprite*> backgrounds;
    desc->BuildBackgroundSprites(g_LocationResources.get(), backgrounds);
    g_ViewTransform.boundX = desc->back_width;
    g_ViewTransform.boundY = desc->back_height;
    g_BackScreen.backLayer.Setup(backgrounds.empty() ? nullptr : backgrounds[0],
                                 backgrounds.size() > 1 ? backgrounds[1] : nullptr, 0, nullptr);
  }
  current->game_params = desc->game_params;
  current->sub_games = desc->subgames;
  current->alt_time_limit = float(desc->level_time);
  current->game_desc_local = desc->game_desc_local;
  current->sub_game_flag = desc->sub_game ? 1 : 0;
  if (block) current->time_limit = block->game_time;
  for (const char* name : {"Image", "Picture", "Cells"}) HideAndDisable(name);
  g_CurrentLevelDesc = desc;
  // The circle counters start again with the level: their wait runs anew.
  ReleaseCircleAnimations();
  static_cast<void>(LoadCircles(kCirclesDescPath));  // without the file, no circles
  static_cast<void>(current->Init());                // the base answers true
  // The back layer draws the game's wind (none for an undeclared name).
  g_BackScreen.backLayer.windEffect = nullptr;
  wind_effect = g_WindManager.Create(desc->wind_name);
  g_BackScreen.backLayer.windEffect = wind_effect.get();
  FlagUsedCircles();
  current->prompt_prefix = block ? block->Name : std::string();
  current->prompt_sub_location = g_CurrentSubLocation;
  current->prompt_game = g_CurrentGameNumber;
  if (IControllerInventory* strip = FindControllerInventory()) strip->Rebuild();
  if (phase != 3) phase = 0;
  BuildStorySteps(desc);
  if (!replay && !fresh && (!newEntry || g_SwitchingGame || g_ReturningFromSubGame))
    DropIntroductionSteps();
  g_CurrentSubLocationDesc = sub;
  if (!keep_fade_in) fade_in_at_game = false;
  if (auto* title = dynamic_cast<CTitleGame*>(Layer2("title_game_dialog"));
      title && !desc->title_game.empty()) {
    title->SetTitleText(desc->title_game);
    title->SetBodyText(desc->declaration_game);
    title->Show();
  }
  if (g_ParentGame && HasModalDialogs()) {
    DeleteGameWithFields(g_ParentGame);
    g_CrossFade = 255.0f;
  }
  keep_fade_in = false;
  RunNextStoryStep();
  restarting = false;
  if (resultsPhase) phase = 3;
  bool savedEntry = false;
  if (record) {
    savedEntry = record->game_times.count(desc->n) != 0;
    current->sub_game_values = record->game_times;
    if (savedEntry) current->stored_value = record->game_times[desc->n];
  }
  if (progress) {
    for (const std::string& name : g_GameParams.inventory_per_create)
      AddInventoryItem(progress->GetLocationState(g_CurrentPlayer).items, name, -1, -1, 0);
    if (fresh && g_GameParams.inventory_type == 2) {
      RemoveStartInventory();
      AddStartInventory();
      if (IControllerInventory* strip = FindControllerInventory()) strip->Rebuild();
    }
  }
  if (!current->IsMatch3Game() && record) {
    const auto it = record->view_offsets.find(desc->n);
    if (it != record->view_offsets.end()) {
      g_ViewTransform.offsetX = it->second.x;
      g_ViewTransform.offsetY = it->second.y;
    }
  }
  // A game without a hint script plays without steps.
  static_cast<void>(g_HintManager.Load(desc->hint_path_name, desc->hint_path_res));
  current->hint_file = desc->hint_path_name;
  current->hint_res_file = desc->hint_path_res;
  // A record naming itself as its default game is no hub: starting it again
  // would run the level start twice (its title card over its conversation).
  const bool startsDefaultGame =
      desc->starting_default_game_n != -1 && desc->starting_default_game_n != desc->n;
  if (!savedEntry && startsDefaultGame) current->IdleHook();
  if (progress) {
    TLocationState& state = progress->GetLocationState(g_CurrentPlayer);
    state.sub_location = subLocation;
    state.map_room = g_MapRoomIndex;
    StoreGameProgress(*profile, &g_CurrentLocation, sub, desc, replay);
  }
  bool recursed = false;
  if (savedEntry || !startsDefaultGame) {
    const TGame* parent = g_ParentGame ? g_ParentGame->GetGameDesc() : nullptr;
    if (parent && (parent->return_to_game_n == desc->n || desc->return_to_game_n == parent->n))
      g_CrossFade = 255.0f;
  } else {
    recursed = true;
    StartLevel(subLocation, desc->starting_default_game_n, false, false, true, notifyHint);
  }
  g_SkipLineTimer = g_GameParams.wait_time_skip_line;
  g_SkipCharge = 0.0f;
  if (notifyHint && !g_HintTrigger && progress) {
    if (const TGameProgress* asked = progress->FindGameProgress(requested_sub_location);
        asked && asked->game_flag_a) {
      g_HintTrigger = true;
      g_HintEvents.first_hidden_accept = true;
      progress->level_started_flag = 1;
    }
  }
  if (recursed) return;
  StartPreloader();
}

void CGameController::CompleteLevel() {
  if (g_FreePlayMode) {
    ReturnToGlobalMap();
    return;
  }
  g_ProgressStoreEnabled = false;
  g_CompletingLevel = true;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TProgress* progress = profile ? &profile->progress : nullptr;
  TGame* level = g_CurrentLevelDesc;
  const bool subGame = level && level->sub_game;
  if (subGame && progress) {
    for (int key : {g_CurrentSubLocation, g_CurrentSubLocation + 10000}) {
      if (TGameProgress* record = progress->FindGameProgress(key)) {
        record->initial_scene_text.clear();
        record->sub_game_text.clear();
      }
    }
  }
  const int follow = !level                          ? -1
                     : level->return_to_game_n != -1 ? level->return_to_game_n
                     : level->next_game > 0          ? level->next_game
                                                     : -1;
  if (follow != -1) {
    if (level->return_to_game_n != -1 && subGame) drop_saved_state = true;
    SaveGameProgress(false);
    StartLevel(g_CurrentSubLocation, follow, false, false, false, false);
    if (progress) progress->next_game_started = 1;
  } else if (subGame) {
    SwitchToRequestedGame();
    SaveGameProgress(false);
    if (g_CurrentGame) g_CurrentGame->RefreshObjects();
  } else {
    if (progress)
      if (TGameProgress* record = progress->FindGameProgress(g_CurrentSubLocation))
        record->game_flag_a = 0;
    if (g_CurrentGame) {
      MergeFoundCounts(g_CurrentGame->found_counts);
      RecordReachableGames(level);
      g_CurrentGame->found_counts.clear();
    }
    SaveGameProgress(true);
    const int previous = g_CurrentGameNumber;
    SelectNextGame();
    if (g_CurrentGameNumber > previous && g_CurrentSubLocation != -1) {
      g_ProgressStoreEnabled = true;
      if (progress) progress->current_sub_location = g_CurrentSubLocation;
      StartLevel(g_CurrentSubLocation, g_CurrentGameNumber, true, false, false, false);
      if (progress) progress->next_game_started = 1;
      SaveGameProgress(true);
      if (g_CurrentGame) g_CurrentGame->RefreshObjects();
      g_CompletingLevel = false;
      static_cast<void>(StoreGlobalObjectCounts());  // always true
      return;
    }
    story_steps.clear();
    if (TSubLocation* sub = g_CurrentSubLocationDesc) sub->finished = sub->done = true;
    if (progress) progress->GetLocationState(g_CurrentPlayer).sub_location = -1;
    if (profile && g_CurrentSubLocationDesc && level)
      StoreGameProgress(*profile, &g_CurrentLocation, g_CurrentSubLocationDesc, level, true);
    ReturnToGlobalMap();
  }
  g_CompletingLevel = false;
  g_ProgressStoreEnabled = true;
}

void CGameController::ReturnToGlobalMap() {
  DeleteGameWithFields(g_CurrentGame);
  {
    CLockHold hold(*g_GraphicsLock);
    g_CurrentGameDesc = nullptr;
  }
  g_CurrentSubLocation = -1;
  g_CurrentGameNumber = -1;
  phase = 0;
  story_steps.insert(story_steps.begin(), STEP_GAME);
  story_step = STEP_GLOBAL_MAP;
  RunStoryStep();
}

void CGameController::SwitchToRequestedGame() {
  if (!g_CurrentGame) return;
  DeleteGameWithFields(g_ParentGame);
  g_CurrentGame->game_scale = 1.0f;
  TGame* level = g_CurrentLevelDesc;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (level && level->sub_game) {
    TGameProgress* record =
        profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
    if (record) record->is_sub_game = 0;
    SaveGameProgress(false);
    requested_game = record ? record->carried_number : level->return_to_game_n;
    const int oldMode = g_LevelMode;
    const int finished = level->n;
    g_ReturningFromSubGame = true;
    StartLevel(g_CurrentSubLocation, requested_game, true, false, false, true);
    if (oldMode == LEVEL_MODE_NONE && g_CurrentGame) g_CurrentGame->OnSubGameFinished(finished);
    g_ReturningFromSubGame = false;
    return;
  }
  if (requested_game == g_CurrentGameNumber) return;
  if (!FindGameIn(FindSub(g_CurrentSubLocation), requested_game)) return;
  g_HintEvents.played_game = requested_game;
  g_HintManager.Update();
  SaveGameProgress(false);
  g_SwitchingGame = true;
  g_LevelMode = LEVEL_MODE_NONE;
  StartLevel(g_CurrentSubLocation, requested_game, false, false, false, false);
  g_SwitchingGame = false;
  requested_game = -1;
}

void CGameController::GoToRequestedSubLocation() {
  SaveGameProgress(false);
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* record =
      profile ? profile->progress.FindGameProgress(requested_sub_location) : nullptr;
  const int game = record && record->game_number != -1 ? record->game_number : 0;
  StartLevel(requested_sub_location, GameOfSub(FindSub(requested_sub_location), game), false, false,
             false, false);
}

void CGameController::Replay() {
  g_LevelScore = 0;
  if (auto* splash = dynamic_cast<CXDialog*>(Layer2("exit_splash"))) {
    exit_splash_locked = true;
    g_GuiManager.HideModalDialog(splash);
    exit_splash_locked = false;
  }
  g_SwitchingGame = true;
  StartLevel(g_CurrentSubLocation, g_CurrentGameNumber, false, true, false, false);
  g_SwitchingGame = false;
}

void CGameController::SelectPlayer(int player) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!g_CurrentGame || !profile || profile->progress.active_player == player) return;
  profile->progress.active_player = profile->progress.last_player_index = player;
  requested_game =
      player == 0 ? profile->progress.start_game_player0 : profile->progress.start_game_player1;
  phase = 10;
  g_SwitchViewOffset = engVector(g_ViewTransform.offsetX, g_ViewTransform.offsetY);
  g_CurrentPlayer = player;
}

void CGameController::OnGlobalMapLocationChosen(void* sender, void* context) {
  auto* self = static_cast<CGameController*>(context);
  // Only the locations dialog knows a choice; data may give its name to a
  // control of another class.
  auto* dialog = dynamic_cast<CGlobalMapLocations*>(static_cast<CBaseGui*>(sender));
  if (!dialog) {
    if (g_Engine)
      g_Engine->System_LogRefusal(
          "Global map choice from \"%s\" refused: the control is not a locations dialog",
          sender ? static_cast<CBaseGui*>(sender)->GetName().c_str() : "");
    return;
  }
  const std::string name = dialog->GetSelectedLocationName();
  // The old location is gone: with nothing loaded in its place the player
  // goes back to the main menu.
  if (!self->LoadLocation(name)) {
    self->DeleteGames();
    RequestSceneSwitch(kSceneMainMenu, false);
    return;
  }
  self->restarting = true;
  self->StartLevel(dialog->GetSelectedSubLocation(), dialog->GetSelectedGame(), false, false, false,
                   false);
}

int CGameController::SubLocationAfterMap() const {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return -1;
  if (!g_GameParams.global_map && !g_FreePlayMode) return profile->progress.current_sub_location;
  return std::max(profile->progress.GetLocationState(g_CurrentPlayer).sub_location, 0);
}

void CGameController::OnGlobalMapClosed(void* sender, void* context) {
  auto* self = static_cast<CGameController*>(context);
  if (auto* map = dynamic_cast<CGlobalMapHidingDialog*>(static_cast<CBaseGui*>(sender)))
    map->UpdateHudButtons(false);
  const int sub = self->SubLocationAfterMap();
  if (sub == -1) {
    self->fader.Start(true, false, true, nullptr);
    self->NextStoryStep();
    return;
  }
  self->BeginLevelStart(sub);
}
