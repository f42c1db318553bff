// The in-game controller: runs the story of one location inside the
// hidden-object scene. The scene owns one and calls Load on its loader
// thread, Update and Render every frame and Leave when it is released; in
// between the controller owns the games it plays, the story steps, the
// level phase and the media it made.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/TextureHandle.h"
#include "engine/Vector.h"
#include "media/BlackBlender.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/StoryStep.h"
#include "xml/HOScene.h"

class CBaseGame;
class CBaseGui;
class engBitmapFont;
class CParticleTrail;
class CWindEffect;
class engQuadSprite;
class engResourceSet;
class engSpriteParticles;
struct TRenderTargetEntry;
struct TGame;
struct TSubGameDesc;

// A bubble rising in the time bar.
struct TTimeBarDrop {
  engQuadSprite* sprite = nullptr;
  float x = 0.0f, y = 0.0f;
  float speed = 0.0f;
  float alpha = 0.0f;
  int state = 0;  // 0 rising, 1 fading
  bool done = false;
};

class CGameController {
 public:
  CGameController();
  ~CGameController();
  CGameController(const CGameController&) = delete;
  CGameController& operator=(const CGameController&) = delete;

  // Loading and leaving. Load runs on the scene loader thread and checks
  // the thread's cancel request between its steps (see ControllerLoad.cpp).
  void Load();
  // The loader thread's form: a stop request ends the load between two
  // steps (and inside the folder load), and Leave frees what it made.
  void Load(std::stop_token stop);
  void Leave();
  void DeleteGames();
  static void OnFadeCovered(void* sender, void* context);
  // The media the load collected for the main thread: made at the start of
  // the first Update after Load, once.
  void MakeDeferredMedia();
  bool HasDeferredMedia() const { return deferred_media_pending; }

  void Update(float dt);
  void Render();

  // Level start and the operations that pick the game to start.
  void StartLevel(int subLocation, int gameNumber, bool newEntry, bool replay, bool replaceCurrent,
                  bool notifyHint);
  void CompleteLevel();
  void ReturnToGlobalMap();
  void SwitchToRequestedGame();
  void GoToRequestedSubLocation();
  void Replay();
  void SelectPlayer(int player);
  static void OnGlobalMapLocationChosen(void* sender, void* context);
  static void OnGlobalMapClosed(void* sender, void* context);
  // A layer-2 "subsublocation_btn<n>" opens window n of "subsublocation_dlg".
  static void OnSubSubLocationButton(void* sender, void* context);
  [[nodiscard]] bool LoadLocation(const std::string& name);
  [[nodiscard]] bool LoadLocation(const std::string& name, std::stop_token stop);
  // Stops the preloader and lets go of every pointer into g_CurrentLocation's
  // records before the location is replaced.
  void ReleaseLocationRecords();

  // Story steps and game progress.
  void BuildStorySteps(const TGame* record);
  void RunStoryStep();
  void NextStoryStep();
  void RunNextStoryStep();
  void DropIntroductionSteps();
  void StartPlay();
  void PlayAfterLevelConversation(TGame* record);
  static void OnConversationEnded(void* sender, void* context);
  static void OnComicsEnded(void* sender, void* context);
  static void OnHelpEnded(void* sender, void* context);

  // The game factory: a new game of the type code, or null for 1 and codes
  // outside 0..60. The caller owns the game and gives it its record first.
  static std::unique_ptr<CBaseGame> CreateGame(int gameType);

  // Level end, rewards and activation lists.
  bool ShowLevelReward(TGame* record, bool giveItems);
  void ApplyActivationLists(CBaseGame* game);
  void MergeFoundCounts(const std::map<std::string, int>& counts);
  void RemoveStartInventory();
  void AddStartInventory();
  void RecordReachableGames(TGame* record);
  void SelectNextGame();
  void ClearGameDrawables();

  // Per-frame phases.
  void ShowLevelEndSplash();
  void OnExitSplashResult(bool accepted);
  static void OnExitSplashOk(void* sender, void* context);
  static void OnExitSplashCancel(void* sender, void* context);
  static void OnReplayButton(void* sender, void* context);
  void OnSkipButton();
  void CloseFinishedWindowOnClick(CBaseGame* game);
  void AdvanceWindowGameToInnerView(CBaseGame* game);
  void UpdateToolbarFade();
  bool CanLeaveLevel();

  // Preloader.
  void QueuePreload(TGame* record);
  // Takes the queued games' images and hit masks; threads: how many
  // threads (the caller among them) read and decode them.
  void PreloadQueued(int threads = 1);
  void ReleasePreloadedGame(TGame* record);
  void AddPreloadRef(const std::string& name, engQuadSprite* sprite);
  void ReleaseAbortedPreloadRefs();
  // Sets the abort flag, joins the thread and gives back its references.
  void StopPreloader();
  // Refills the queue with the current scene's followers and starts the
  // thread; without a thread the preload runs here.
  void StartPreloader();
  // A level start in two halves, so that no frame waits for its pictures:
  // the preloader thread reads and decodes the images of the game the start
  // plays and the textures of its backgrounds while frames go on, then the
  // first Update after it has finished starts the level. A level start or
  // leave in between (StopPreloader) drops the pending one.
  void BeginLevelStart(int subLocation);
  void FinishPendingLevelStart();
  // The first half of a level start alone: the preloader reads the level's
  // pictures while the map still fades, and the start that follows for the
  // same sub-location takes them. False when no thread could be had.
  bool PrepareLevelStart(int subLocation);
  // While the map darkens towards a level, prepares that level's start.
  void PrepareLevelStartUnderMap();
  // The sub-location the map's OK close starts: the player's stored one;
  // -1 without a profile.
  int SubLocationAfterMap() const;

  // Time bar and circle counters.
  [[nodiscard]] bool LoadCircles(const char* path);
  void ReleaseCircleAnimations();
  void FlagUsedCircles();
  void UpdateCircles(float dt);
  void RenderCircles();
  void UpdateTimeBar(float dt);
  void DrawTimeBar();

  // Mini-game windows.
  void OpenMiniGameWindow(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay);
  void CloseMiniGameWindows();
  void StoreWindowStates(int forgetGame);
  void RenderMiniGameWindows();
  static void OnCloseMiniWindowButton(void* sender, void* context);
  static void OnSkipMiniWindowButton(void* sender, void* context);
  static void SetGameDescLocal(CBaseGame* game, const std::string& text);
  void OnTemplateButton();
  void HideTemplateButton();
  bool IsAnyWindowOpen() const;
  bool IsMouseOverExitMask(CBaseGame* game) const;

  // Drawing passes.
  void RenderCurrentGameOverlay();
  void RenderWorld();
  void RenderCursorAndShade();
  void RenderSceneExtras();
  void RenderBetweenGui();
  void RenderFader();
  void SetMatch3ModeButtonsAlpha(int alpha);
  // Parts of Render: the HUD counters, the hint-charge and skip-charge gauges.
  void RenderHudCounters();
  void RenderHintGauge();
  void RenderSkipGauge();

  // Toolbar, notepad and interface callbacks.
  void BindToolbar();
  void SetToolbarAlpha(int alpha);
  void ShowPlayerButtons(int player);
  bool IsSystemDialogOpen() const;
  void OpenNotepad();
  void PlayNotepadAddAnimation();
  void StartNotepadParticle();
  void PlayNotepadOpenAnimation();
  void ShowHintObjectDialog(const std::string& path);
  void RequestNextLocation();
  void FlyRewardItemsToInventory();
  static void OnButtonPause(void* sender, void* context);
  static void OnButtonMap(void* sender, void* context);
  static void OnButtonMenu(void* sender, void* context);
  static void OnButtonHint(void* sender, void* context);
  static void OnButtonSkip(void* sender, void* context);
  static void OnButtonPlayer1(void* sender, void* context);
  static void OnButtonPlayer2(void* sender, void* context);
  static void OnNotepadButton(void* sender, void* context);
  static void OnStrategyGuide(void* sender, void* context);
  static void OnMenuToMainMenu(void* sender, void* context);
  // The settings open over the paused scene; closing them, by any way,
  // brings the in-game menu back.
  static void OnMenuSettings(void* sender, void* context);
  static void OnSettingsClosed(void* sender, void* context);
  static void OnMenuResume(void* sender, void* context);
  static void OnMenuLevel(void* sender, void* context);
  static void OnMenuExit(void* sender, void* context);
  static void OnOfferEasy(void* sender, void* context);
  static void OnOfferNormal(void* sender, void* context);
  static void OnOfferHard(void* sender, void* context);
  static void OnRewardImageClick(void* sender, void* context);
  static void OnRewardDialogOk(void* sender, void* context);
  static void OnGlobalObjectsButton(void* sender, void* context);
  // The HUD's card button: the card of the collected global object parts.
  static void OnGlobalCardButton(void* sender, void* context);
  // The HUD's garden shop button: the shop and garden dialog.
  static void OnGardenShopButton(void* sender, void* context);
  static void OnShopButton(void* sender, void* context);
  static void OnShopDialogOk(void* sender, void* context);
  static void OnShopDialogCancel(void* sender, void* context);
  static void OnRotateLeft(void* sender, void* context);
  static void OnRotateRight(void* sender, void* context);
  static void OnTemplateButtonEvent(void* sender, void* context);
  static void OnShowMoveLocation(void* sender, void* context);
  static void OnRestartSplashCancel(void* sender, void* context);
  static void OnGlobalMapMenu(void* sender, void* context);
  static void OnDoNothing(void* sender, void* context);
  void OnRotateButton(bool direction);

  // Sub-location dependencies, global objects panel and music.
  [[nodiscard]] bool LoadGlobalObjectsPanel(const char* path);
  void CountGlobalObject(const std::string& name);
  bool StoreGlobalObjectCounts();
  void RenderGlobalObjectCaptions();
  void StartLocationMusic();
  void RememberLevelKey();

  // Members, in declaration order. The fader is first: its covered event
  // names the fader as sender, which is the controller's own address.
  CBlackBlender fader;
  std::map<int, THOScene> preloaded_scenes;
  bool preload_at_next_start = false;
  CBaseGame* finishing_window_game = nullptr;
  CBaseGui* toolbar = nullptr;
  std::vector<int> music_channels;
  int music_channel = -1;
  engVector shake_offset;
  engVector shake_target;
  bool shake_moving_x = false, shake_moving_y = false;
  bool shake_positive_x = true, shake_positive_y = true;
  float shake_strength = 0.0f;
  engVector shake_base;
  bool restore_game_scale = false;
  std::unique_ptr<std::recursive_mutex> preload_mutex;  // made by Load, gone after Leave
  bool developer_finish = false;
  int pending_window_game = -1;
  TSubGameDesc* pending_window_data = nullptr;
  uint8_t pending_window_flag = 0;
  bool has_pending_window = false;
  float end_wait_time = 0.0f;
  std::set<int> preloaded_games;
  std::map<std::string, std::pair<engQuadSprite*, int>> preload_refs;
  // The image uses each preloaded game holds, by game number.
  std::map<int, std::vector<std::string>> preload_held;
  std::set<TGame*> preload_queue;
  // The sub-location whose start waits for the preloader, -1 for none, and
  // the background textures the preloader took for it (written by the
  // preloader thread, read after it has been joined).
  int pending_level_start = -1;
  // The sub-location whose pictures the preloader reads ahead of its start.
  int prepared_level_start = -1;
  bool map_fade_prepared = false;  // this fade of the map has had its try
  std::vector<engTextureHandle> pending_backgrounds;
  // The pictures that start shows at once (its hint script's, its opening
  // conversation's): resource sets of their scripts whose textures the
  // preloader decoded into the engine's cache, held until the main thread's
  // own sets of those scripts have found them there.
  std::vector<std::unique_ptr<engResourceSet>> pending_start_pictures;
  int menu_particle = -1;
  int hint_ready_particle = -1;
  int hint_not_ready_particle = -1;
  bool window_close_requested = false;
  bool window_skip_done = false;
  bool window_inner_skipped = false;
  bool window_closing = false;
  bool keep_fade_in = false;
  bool after_level_notified = false;
  bool window_reward_given = false;
  int notepad_page_count = 0;
  bool drop_saved_state = false;
  TRenderTargetEntry* switch_target = nullptr;
  std::vector<CBaseGui*> toolbar_controls;
  float toolbar_alpha = 255.0f;
  std::vector<TGlobalObjectCaption> global_object_captions;
  // The last panel load read every Object: only then may a store replace
  // the profile's counts.
  bool global_object_panel_whole = false;
  float window_close_delay = 0.0f;
  float zoom_effect_time = 0.0f;
  bool fade_in_at_game = true;
  int phase = 0;
  bool exit_splash_locked = false;
  engSpriteParticles* sprite_particles = nullptr;
  CBaseGui* score_text = nullptr;
  CBaseGui* score2_text = nullptr;
  CBaseGui* time_left_text = nullptr;
  CBaseGui* mood_text = nullptr;
  CBaseGui* money_text = nullptr;
  int requested_game = -1;
  int requested_sub_location = -1;
  std::vector<EStoryStep> story_steps;
  EStoryStep story_step = STEP_NONE;
  bool restarting = false;
  CBaseGui* hint_button = nullptr;
  engQuadSprite* hint_gray_sprite = nullptr;
  engQuadSprite* hint_green_sprite = nullptr;
  engQuadSprite* hint_text_sprite = nullptr;
  bool global_map_fade_pending = false;
  bool player_value_fading = false;
  engQuadSprite* time_green_sprite = nullptr;
  engQuadSprite* time_yellow_sprite = nullptr;
  engQuadSprite* time_over_sprite = nullptr;
  float bubble_timer = 0.0f;
  std::vector<engQuadSprite*> bubble_sprites;
  int notepad_particle = -1;
  std::unique_ptr<CParticleTrail> cursor_trail;
  int notepad_add_anim = -1, notepad_add_anim2 = -1, notepad_open_anim = -1,
      notepad_close_anim = -1;
  int notepad_anim_kind = -1;
  bool notepad_anim_playing = false;
  std::vector<TTimeBarDrop> time_bar_drops;
  float circle_timer = 0.0f;
  bool window_game_done = false;
  float shade_alpha = 0.0f;
  float zoom_speed = 0.0f;
  bool left_button_was_held = false;
  // The press that opened a mini-game window, still held: the window games
  // update with the input off until it is released.
  bool opening_press_held = false;
  std::atomic<bool> preload_done{true};  // written by the preloader thread
  int toolbar_fade_state = 0;

  // Steps of Update: the shake, the cross-fade and the phase handlers.
  void UpdateShake(float dt);
  // A layer-2 window button shows, and takes presses, only while the scene
  // has objects of its window; elsewhere it would cover what lies beneath.
  void UpdateSubSubLocationButtons();
  void StepCrossFade(float dt);
  void UpdateGamesWithAlpha(float dt);
  // False when the frame ends inside the phase (a window still closing).
  bool RunPhase(float dt);
  bool UpdatePlaying(float dt);
  void UpdateLevelWon(float dt);
  // The window games' own frame while playing, their finish (false when the
  // frame ends there) and the phase that closes a finished window.
  void UpdateWindowGames(float dt);
  bool UpdateFinishedWindows(float dt);
  bool UpdateWindowClosing(float dt);
  void UpdateAfterStory();
  void UpdateLeavingLocation();
  void UpdateZoom(float dt);
  // The current game's wind, drawn by the back layer; made at each level
  // start, freed by Leave.
  std::unique_ptr<CWindEffect> wind_effect;

  // Main-resource sprites kept for the skip button.
  engQuadSprite* skip_back_sprite = nullptr;
  engQuadSprite* skip_line_sprite = nullptr;

 private:
  // Load's steps that create media in services without a lock: the loader
  // collects the names and the first Update after the load makes them.
  void CollectSceneParticles();
  bool deferred_media_pending = false;
  std::set<std::string> deferred_preloads;
};

// Stores the running level into the profile's progress (the level record's
// time values, hint charge and running game first). Nothing without a
// current profile, sub-location record or level record.
void SaveGameProgress(bool finished);

// Plays a sound of the in-game flow by name at the profile's sound volume;
// nothing without a current profile.
void PlayControllerSound(const char* name);

// The progress state of game n in the current sub-location, -1 when absent.
int GetGameProgressState(int n);
// Raises the progress state of game n by one when it exists.
void AdvanceGameProgressState(int n);

// Whether the game shows its own play view while it also has a top or an
// inner view (or is a mini-game); false while the top or inner view shows.
bool HasGameInnerView(CBaseGame* game);
// Gives the game base the toolbar's hit test and HasGameInnerView
// (games/GameHudQueries.h).
void InstallGameHudQueries();
// True while the hint engine runs the window game's hint file.
extern bool g_WindowHintsLoaded;

// The hidden-object scene's controller, set while the scene lives; the
// games reach the controller through it.
extern CGameController* g_GameController;
