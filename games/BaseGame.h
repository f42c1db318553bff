// Base class of every game the in-game controller drives: the common game
// interface (slots 0 to 68 in order), the fields the controller and the
// profile read and write, and an identity that outlives the object, which
// the scene fields hold.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vector.h"
#include "world/WorldGame.h"
#include "xml/Game.h"
#include "xml/Location.h"

// Identity of one game object: unique for the whole run, never 0, never
// reused, so a later game built at a freed game's address is not taken for it.

struct TGame;
struct TGameProgress;
struct THidingObjectDesc;
struct TGlobalObject;
struct TFlyingObject;
class CWorldObject;
class CBaseListBox;
class CBaseGui;
class CXDialog;
class CParticleHint;
class engQuadSprite;

// The object type found last: its crossed-out line gets the accept particle
// at the next refresh of the find list, which clears it once it has listed
// every entry.
extern std::string g_LastFoundType;

// The scores value of the global object completed last; the HUD shows the
// level score plus it.
extern int g_GlobalObjectReward;

// The kinds of prompt and achievement triggers, by index.
inline constexpr const char* PROMPT_TRIGGER_KINDS[] = {"time", "find", "count"};
inline constexpr const char* ACHIEVEMENT_TRIGGER_KINDS[] = {
    "end", "find", "attentiveness", "false_clicks", "finds_all", "speed"};
enum EAchievementTrigger {
  ACHIEVEMENT_END = 0,
  ACHIEVEMENT_FIND,
  ACHIEVEMENT_ATTENTIVENESS,
  ACHIEVEMENT_FALSE_CLICKS,
  ACHIEVEMENT_FINDS_ALL,
  ACHIEVEMENT_SPEED,
};

// Parsed "promts": kind -> key -> prompt token (keys ordered as strings).
using TPromptTriggers = std::map<int, std::map<std::string, std::string>>;
// Parsed "achievements": kind -> (value, param) -> achievement name.
using TAchievementTriggers =
    std::map<int, std::map<std::pair<std::string, std::string>, std::string>>;
// Both parsers split at '|', take the distinct pieces in string order and
// keep "kind[$value]#param%target" pieces whose kind is in the table; other
// pieces are dropped. '$' is read only for achievements.
TPromptTriggers ParsePromptTriggerText(const std::string& text);
TAchievementTriggers ParseAchievementTriggerText(const std::string& text);
// The parameter lookup of every game: the first entry containing the name
// decides; the text after the first ':' behind the match, or empty.
std::string LookUpGameParam(const std::vector<std::string>& params, const char* name);

// One entry of the find lists: an object type and how many of it.
struct TFindEntry {
  std::string type;
  int count = 0;
  bool operator==(const TFindEntry&) const = default;
};

// The extra text a "finds" entry gives its type.
struct TFindNameExtra {
  std::string type;
  std::string extra;
  bool operator==(const TFindNameExtra&) const = default;
};

class CBaseGame : public CWorldGame {
 public:
  CBaseGame();
  virtual ~CBaseGame();
  CBaseGame(const CBaseGame&) = delete;
  CBaseGame& operator=(const CBaseGame&) = delete;

  // The game interface. Slots the concrete games answer themselves (14, 16,
  // 17, 18, 34, 37) have neutral bodies here: goal not reached, not
  // completed, no special state, nothing loaded, saved or restored.
  // Reads the base parameters, binds the base controls, starts the
  // translate arrow.
  virtual bool Init();                                  // 1
  bool IsMatch3Game() const override { return false; }  // 2
  virtual bool InitFinished() { return true; }          // 3
  // Counts time (with a profile), shows one queued prompt while no modal
  // dialog is open, shows "remaining_obj" for kinds 3 and 4, sets the
  // record's cursor.
  virtual void Update(float dt);                              // 4
  virtual void UpdateEffects(float dt);                       // 5
  virtual void SetAlpha(float alpha) { game_alpha = alpha; }  // 6
  virtual void UpdateMiniWindow(float /*dt*/) {}              // 7
  // The window's back picture, then the scene sprites scaled about the
  // screen centre with filtering off.
  virtual void Render();                // 8
  virtual void RenderInMiniWindow() {}  // 9
  virtual void RenderTop() {}           // 10
  virtual void RenderOverlay() {}       // 11
  virtual void RenderUpperLayer();      // 12
  // Only for a game with an inner view.
  virtual void RenderLowerLayer();                                              // 13
  virtual bool IsGoalReached() { return false; }                                // 14
  virtual bool IsActionGoalReached() { return true; }                           // 15
  virtual bool IsCompleted() { return false; }                                  // 16
  virtual bool IsSpecialStateActive() { return false; }                         // 17
  [[nodiscard]] virtual bool LoadGame(TGame* /*desc*/) { return false; }        // 18
  [[nodiscard]] virtual bool LoadInsideView(TGame* /*desc*/) { return false; }  // 19
  virtual void RenderTranslateArrow();                                          // 20
  // Whether the game took the mouse buttons this frame; the inventory strip
  // then ignores its click.
  virtual bool HandleMouseButtons() { return false; }  // 21
  // Shown at the mouse (the cursor then not drawn this frame), or hidden.
  virtual void ShowTranslateArrow(bool hide);  // 22
  // count comes in as the description's inventory_need_objects: how many of
  // the item must be held before it counts as complete. True when the game
  // set count itself.
  virtual bool GetItemUseLimit(const THidingObjectDesc* /*desc*/, int& /*count*/) {
    return false;
  }                                    // 23
  virtual void RenderSceneExtras() {}  // 24
  virtual bool GetOverlaySprite(engQuadSprite** /*sprite*/, float* /*x*/, float* /*y*/) {
    return false;
  }                                                                          // 25
  virtual bool IsGoalReachedForMode() { return false; }                      // 26
  [[nodiscard]] virtual bool LoadTopView(TGame* /*desc*/) { return false; }  // 27
  virtual void ResetGameMode() {}                                            // 28
  virtual void OnCheckButton() {}                                            // 29
  virtual void ApplyPresetState() {}                                         // 30
  virtual void RotateField(bool /*direction*/) {}                            // 31
  // Seconds left to play, never negative: from alt_time_limit when it is
  // above 0, else from time_limit, less the whole seconds played.
  virtual int32_t GetRemainingTime() const;              // 32
  virtual void SetRemainingTime(int32_t /*seconds*/) {}  // 33
  // What the progress store asks of the game: its state texts and kept
  // members into the record, its second (outer) state, and its alternative
  // state, whose result takes part in the store's choice of list_scene_text.
  [[nodiscard]] virtual bool SaveStateToRecord(TGameProgress& /*record*/) { return false; }    // 34
  virtual bool SaveOuterStateToRecord(TGameProgress& /*record*/) { return false; }             // 35
  [[nodiscard]] virtual bool SaveAltStateToRecord(TGameProgress& /*record*/) { return true; }  // 36
  [[nodiscard]] virtual bool RestoreFromRecord(const TGameProgress* /*record*/, bool /*replay*/) {
    return false;
  }  // 37
  [[nodiscard]] virtual bool RestoreOuterFromRecord(const TGameProgress* /*record*/,
                                                    bool /*replay*/) {
    return false;
  }  // 38
  // The plain hidden-object scene and its list variants.
  virtual bool IsListScene() const { return false; }                                          // 39
  virtual CWorldObject* GetObjectAt(float x, float y, CBaseGame* owner, bool preferTrigger);  // 40
  virtual CWorldObject* GetObjectAtPoint(float x, float y, CBaseGame* owner);                 // 41
  virtual void OnHintButton() {}                                                              // 42
  // Whether the game's find list names the description.
  bool IsInNameList(THidingObjectDesc* /*desc*/) override { return false; }  // 43
  virtual void SetCompleted(bool /*completed*/) {}                           // 44
  // Over the interface, or strictly inside the window's layer pictures.
  virtual bool IsMouseOverGame();   // 45
  virtual void RefreshObjects() {}  // 46
  // The game's progress text; empty when it shows none.
  virtual std::string GetCounterText() const { return {}; }    // 47
  virtual void SetGameDesc(TGame* desc) { game_desc = desc; }  // 48
  virtual bool IsRunning() { return true; }                    // 49
  virtual void SetMiniWindowClosed(bool /*closed*/) {}         // 50
  virtual bool IsMiniGame() const { return false; }            // 51
  virtual void CollectUsedIds(std::set<int>& /*ids*/) {}       // 52
  virtual void OnSubGameFinished(int /*gameNumber*/) {}        // 53
  virtual void IdleHook() {}                                   // 54
  virtual bool IsMiniWindowOpen() { return false; }            // 55
  virtual bool NeedsCheckButton() { return false; }            // 56
  virtual void CloseMiniWindow() {}                            // 57
  virtual void UpdateObjectInfoOverlay() {}                    // 58
  // Draws every flight of flying_objects.
  virtual void RenderEffects();  // 59
  // A scroll correction of the camera asked for this frame, written into
  // correction; false when the game asks for none.
  virtual bool GetScrollSnap(engVector* /*correction*/) { return false; }  // 60
  virtual void UpdateVisibleObjects() {}                                   // 61
  // Find lists (BaseGameFindList.cpp). Chooses find_list from the
  // candidates and refills list_game.
  virtual void BuildFindList();  // 62
  // Whether the object's type has a line in list_game (with a vertical
  // toolbar, in its first column).
  virtual bool IsObjectEligible(CWorldObject* object);  // 63
  // Whether some object of the type, in any field, suits the player's
  // current emotion value.
  virtual bool IsNameAvailable(const std::string& type);  // 64
  // One line of the list for the description, count objects to find.
  virtual void AddListLine(THidingObjectDesc* desc, CBaseListBox* list, int count);  // 65
  // count := the owner's objects of the description's type; false when it
  // has none.
  virtual bool CountMatches(THidingObjectDesc* desc, int& count, CBaseGame* owner);  // 66
  // found_counts of the description's type, 0 when absent.
  virtual int GetFoundCount(THidingObjectDesc* desc);      // 67
  virtual int GetListCapacity() { return list_capacity; }  // 68

  // Fills the candidate lists from a "finds" text ("type[,extra]#count[*]"
  // entries between '|'), or in free play from the location's objects, then
  // builds the find list.
  void BuildFindCandidates(const std::string& finds);
  // Refills list_game from find_list, up to find_count less the finds.
  void RefreshFindListPanel();
  // Whether the object's description admits the player's current emotion
  // value; false without an object, a description or a profile.
  bool IsInEmotionRange(CWorldObject* object);
  // With a vertical toolbar, moves the finished lines behind the open ones.
  void SortFindListLines();

  // The number of the sub-game a click on the object opens, -1 for none;
  // sets the object's enabled flag as the lookup says.
  int FindSubGameForObject(CWorldObject* object) override {
    return FindSubGameForObject(object, nullptr, nullptr);
  }
  // Seconds played in whole, accumulated over the game's runs.
  virtual int32_t GetTotalPlayTime() const { return static_cast<int32_t>(play_time); }

  // Whether the object-action game's action goal is reached; every other
  // game answers false.
  virtual bool IsActionGoalFlagSet() const { return false; }
  // Whether the mouse is over the interface around the game: the toolbar,
  // the HUD's buttons, a layer-2 control, the hint and notepad buttons or
  // the shown palette. Without "right_menu" the other tests still run.
  virtual bool IsMouseOverInterface();
  // The kind of game the inventory items belong to: 1 when the record names
  // game type 14 (match-3), 2 for 43 (revert-XO), else 0 (also without one).
  virtual int GetOwnerGameKind() const;

  // The record the game was given; null until then.
  TGame* GetGameDesc() const { return game_desc; }

  // Parameters of the record (game_params), see LookUpGameParam; empty for
  // a null name.
  std::string GetParam(const char* name) const;
  int GetIntParam(const char* name) const;

  // Sub-game lookups (BaseGameSubGames.cpp), -1 in free play. block and
  // record, when given, receive the entry's block and the entry.
  int FindSubGameForObject(CWorldObject* object, TSubGameBlock* block, TSubGameDesc* record);
  int FindSubGameForItem(const std::string& name, TSubGameBlock* block, TSubGameDesc* record,
                         int state);
  int GetSubGameSubLocation(CWorldObject* object) const;
  int FindSubGameByWindow(CWorldObject* object, TSubGameBlock* block) const;
  // Whether every sub-location of the current location has its progress
  // record and that record stands at its last game.
  static bool AreAllSubLocationsFinished();
  // The profile's object records of a game number.
  static void RecordActivatedObject(int game, const std::string& name);
  static void RecordAcceptedObject(int game, const std::string& name);
  // special <= 0 counts the object once more; otherwise replaces its
  // special value.
  static void RecordIteratedObject(int game, const std::string& name, int special);
  // The inventory_slot of the type's description; -1 without one.
  static int GetInventorySlot(const std::string& type);
  void RenderHintEmitters(int alpha);

  // Prompts and achievements (BaseGamePrompts.cpp).
  void ParsePromptTriggers(const std::string& text) {
    prompt_triggers = ParsePromptTriggerText(text);
  }
  void ParseAchievementTriggers(const std::string& text) {
    achievement_triggers = ParseAchievementTriggerText(text);
  }
  // Queue the prompt a trigger of that kind names, at most one per call.
  void FirePromptByTime(int seconds);
  void FirePromptByName(const std::string& name);
  void FirePromptByCount(int finds);
  void SetPromptList(const std::vector<TPromt>& list) { prompts = list; }
  // Shows the token's prompt unless the profile has shown it to this player.
  void ShowPrompt(const std::string& token);
  void CheckAchievements(int kind);
  void AwardAchievementOnce(const std::string& name);
  // Records a found part of a global object in the profile and announces it.
  void FindGlobalObjectPart(const TGlobalObject* group, const THidingObjectDesc* part);

  // Fields the controller reads and writes.
  float hint_effect_time = 3.0f;
  std::unique_ptr<CParticleHint> hint_effect, hint_effect2;
  int hint_emitter = -1, hint_emitter2 = -1;  // "Get_Hint"
  std::map<std::string, int> found_counts;    // object type -> finds in this game
  int32_t time_limit = 0;
  int money = 0;
  float elapsed_time = 0.0f;
  float alt_time_limit = 0.0f;  // the record's level_time; wins when above 0
  float play_time = 0.0f;
  uint8_t auto_play_opened = 0;
  int next_game_request = -1;
  int sub_location_request = -1;
  int translate_arrow_anim = -1;  // "translate_arrow"
  float translate_arrow_alpha = 0.0f;
  engVector translate_arrow_pos;
  float translate_arrow_angle = 0.0f;  // radians
  uint8_t sub_game_flag = 0;
  float game_alpha = 255.0f;
  int attentiveness_count = 0;
  int hint_position = 0;  // the guide's step; kept in the player's progress
  std::string hint_file, hint_res_file;
  // The skip-line timer and charge each sub-game's window had when it last
  // closed, by sub-game number; kept in the player's progress.
  std::map<int32_t, int32_t> sub_game_skip_times;
  std::map<int32_t, int32_t> sub_game_line_percents;
  std::vector<std::string> game_params;
  std::vector<TSubGameDesc> sub_games;
  std::string game_desc_local;
  std::vector<engQuadSprite*> scene_sprites;  // not owned; drawn by Render
  int game_points = 0;
  // The HUD's "right_menu" and its "remaining_obj" (not owned; null without).
  CXDialog* right_menu = nullptr;
  CBaseGui* remaining_obj = nullptr;
  int hint_running = 0;
  int consecutive_false_clicks = 0;
  int false_click_count = 0;
  TPromptTriggers prompt_triggers;
  TAchievementTriggers achievement_triggers;
  std::vector<std::string> prompt_queue;  // oldest first
  std::vector<TPromt> prompts;
  std::string prompt_prefix;
  int prompt_sub_location = -1;
  int prompt_game = -1;
  int list_capacity = 20;
  // Find lists: the starred and the plain candidates of the "finds"
  // parameter, their extra texts, the chosen list and the list control (not
  // owned; the "list_game" child of "toolbar_panel", null without one).
  std::vector<TFindEntry> starred_find_names;
  std::vector<TFindEntry> find_names;
  std::vector<TFindNameExtra> find_name_extras;
  std::vector<TFindEntry> find_list;
  CBaseListBox* list_game = nullptr;
  int find_count = 100;  // objects the list holds
  int listed_count = 0;  // objects counted into the lines of the last refresh
  int found_total = 0;   // finds of listed types
  // Mini-game window: the skin sprites (of the location's resources; the
  // four layer pictures are freed with the game), the skip line's timer and
  // charge (the game parameters' values until the window sets its own), and
  // the outer game's hint positions kept per sub-game.
  engQuadSprite* window_back_sprite = nullptr;
  engQuadSprite* window_upper_sprite = nullptr;
  engQuadSprite* window_inner_upper_sprite = nullptr;
  engQuadSprite* window_blur_sprite = nullptr;
  engQuadSprite* window_inner_back_sprite = nullptr;
  engVector window_back_pos;
  float skip_line_time;
  float skip_line_charge;
  int saved_hint_position = -1;
  std::map<int, int> sub_game_hint_positions;

  // Kept in the player's progress by every store.
  std::map<std::string, int32_t> name_table;  // object name -> game number
  std::set<std::string> achieved_names;       // achievements whose pop-up this game showed
  uint8_t state_flag = 0;
  int32_t stored_value = 0;
  int32_t stored_value_reset = -1;
  std::map<int32_t, int32_t> sub_game_values;  // by sub-game number

  // The cursor the game shows (ECursor); buttons with a "cursor" write it.
  int cursor_index = 0;
  // The game's EGameType code (the kind of its class; -1 for none); list
  // boxes draw no rows while it is 4, and the find list's column rule skips
  // kind 4.
  int game_type = -1;

  // Inventory flights (games/FlyingObjects.h). The flights in the air, in
  // start order; the strip waits for them before it refills.
  std::vector<std::unique_ptr<TFlyingObject>> flying_objects;
  // Every flight is moved on; the finished ones arrive. False without a
  // strip (nothing moves then) or when no flight is left.
  bool UpdateFlyingObjects(float dt);
  // The arrival: the item into the strip, the counter lowered, the flight
  // deleted. False, the flight kept, without a strip.
  bool PutFlyingObjectIntoInventory(TFlyingObject* flight);
  // The arrival without a strip: a pending unit of the item counts, the
  // counter is lowered and the flight deleted.
  void LandInProfile(TFlyingObject* flight);
  // Deletes every flight, last first, without arrival; the counter drops by
  // their number.
  void ClearFlyingObjects();

  // The record given to the game; null when none was given.
  TGame* game_desc = nullptr;
};
