// The hidden-object scene game (type code 0) and the base of its variants:
// the player finds the listed objects of the scene with clicks that score
// with a combo, wrong clicks in a row are punished, a found list ends in a
// win pause, and the scene is saved and restored with the player's progress.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vector.h"
#include "games/BaseGame.h"
#include "world/WorldObjectRegistry.h"

struct THOObject;
struct THOScene;
struct TWorldField;
struct TSubGameDesc;
class IInventoryStrip;

// The inventory item whose drag out of the strip ended last without a
// combination; the scene then tries it on its objects. Empty at start.
extern std::string g_DraggedInventoryItem;

// An object's placement as the action test reads it: its description type,
// its state and whether it is disabled (the test clears that flag).
struct TObjectPlacement {
  std::string name;
  int state = 0;
  bool disable = false;
};

// Orders object identities by creation number (never reads the object).
struct WorldObjectRefOrder {
  bool operator()(const TWorldObjectRef& a, const TWorldObjectRef& b) const {
    return a.number < b.number;
  }
};

// One hint arrow shown over the scene.
struct THintArrow {
  engVector pos;
  float rotation = 0.0f;
  float alpha = 0.0f;
  bool rising = true;
  float life = 0.0f;
};

class CFindObject : public CBaseGame {
 public:
  CFindObject();
  ~CFindObject() override;

  // Builds the find list, reads the scoring parameters, subscribes the
  // pick-up dialog and the hint effect, marks the find-then-open objects.
  // False only without "right_menu".
  bool Init() override;                                             // 1
  void Update(float dt) override;                                   // 4
  void Render() override;                                           // 8
  bool IsGoalReached() override;                                    // 14
  bool IsGoalReachedForMode() override { return IsGoalReached(); }  // 26
  bool IsCompleted() override;                                      // 16
  bool IsSpecialStateActive() override { return false; }            // 17
  // The record's scene file, read through the data resolver.
  [[nodiscard]] bool LoadGame(TGame* desc) override;                                        // 18
  void SetRemainingTime(int32_t seconds) override;                                          // 33
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override;                     // 34
  [[nodiscard]] bool SaveAltStateToRecord(TGameProgress& record) override;                  // 36
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  bool IsListScene() const override { return true; }                                        // 39
  bool IsInNameList(THidingObjectDesc* desc) override;                                      // 43
  bool IsMouseOverGame() override;                                                          // 45
  std::string GetCounterText() const override;                                              // 47
  // The flights, then the carried objects (a combination's and an
  // ActiveDrag's) flying with the mouse or back to their places.
  void RenderEffects() override;  // 59

  // The parent scene's answer to the end of sub-game finished_game: the
  // object that opened it is disabled, completes its step and moves on; the
  // sub-game's records go to the profile; inventory-linked items of that
  // sub-game advance or leave (CarriedChanges.cpp).
  void OnSubGameFinished(int finished_game) override;  // 53
  virtual void ResetToolbarState();                    // 69
  virtual void OnSceneLoaded() {}                      // 70
  virtual bool AlwaysBuildFindList() { return true; }  // 71
  virtual void OnObjectFound(CWorldObject* object);    // 72
  virtual int GetHintAlpha() { return 255; }           // 74
  // Whether the object a scene combination makes counts as found: the
  // eligibility test, asked without changing the game.
  virtual bool IsCombinationResultEligible(CWorldObject* object) {
    return IsObjectEligible(object);
  }

  // Shows "Get_Object" for pickup_description (the object, when given, is
  // hidden while it shows); false when it is not shown. The open dialog
  // holds one unit of g_FlyingObjectCount until it closes.
  bool ShowObjectPickupDialog(CWorldObject* object);
  // Object actions (FindObjectActions.cpp). Finishes the object's current
  // step once per state: the state's item flies into the inventory (or
  // its pick-up dialog shows) and its consequences apply.
  void CompleteObjectStep(CWorldObject* object);
  // The records for other games, the inventory removals and the notepad
  // page of the description's state; nothing for an invalid state.
  void ApplyStateConsequences(THidingObjectDesc* description, int stateIndex);
  // pickup_object goes to the inventory with its records.
  void SendPickupObjectToInventory();
  // Whether acting on the object now gets the player on (the hint and the
  // passage cursor ask); passage receives whether it leads to an open
  // sub-location. The placement's disable flag is cleared.
  bool IsObjectActionAvailable(THidingObjectDesc* description, TObjectPlacement& placement,
                               const std::vector<TSubGameDesc>& subGames, int gameNumber,
                               bool* passage, int extra);
  bool IsOpenPassage(CWorldObject* object);

  // Inventory use, combination and drags (FindObjectInventory.cpp).
  // Two strip items dropped on each other: i and j the dragged and target
  // slots, result the item they make. False with no match (a wrong pair of
  // described items sounds "WrongCombineInvObjs") or with a window open.
  bool CombineInventoryItems(IInventoryStrip* strip, int& dragged, int& target,
                             std::string& result);
  // Makes the first combinable pair of the strip wink; false without one.
  bool ShowCombinableItemsHint();
  // The object of this game under the item dragged out of the strip whose
  // state waits for that item.
  bool FindCastTarget(CWorldObject*& out);
  // The strip consumes the item used on the object unless a later state of
  // an object still waits for it.
  void ReleaseUsedItem(CWorldObject* object, const std::string& item);
  void FindActiveDragPair(CWorldObject*& dragged, CWorldObject*& target);
  CWorldObject* FindCombinationPartner(CWorldObject* object);
  // Every object of all scene fields with that combi_mutex; true when any.
  bool CollectObjectsByCombiMutex(std::vector<CWorldObject*>& out, int value);

  // Changes other games recorded in the profile for this game (its number,
  // else return_to_game_n), each applied once and then emptied
  // (CarriedChanges.cpp).
  void ApplyProfileIterations();
  void ApplyProfileActivations();
  void ApplyProfileAcceptances();
  // After a find: the sub-game window whose category has no object left is
  // marked finished in the profile.
  void RecordCategoryDone(CWorldObject* found);
  // After a find of a part of a global object: its type joins the profile's
  // collected parts.
  void RecordGlobalObjectPart(CWorldObject* found);

  // No open line of list_game is left (with check_present, lines whose type
  // has no object left in the game do not count); false without the list.
  bool IsFindListDone(bool check_present);
  bool HasObjectsOfType(const std::string& type);
  bool IsTypeListed(const std::string& type);
  void CountFoundType(const std::string& type);
  // The find-then-open text a click on the object shows; locked when the
  // click opens nothing yet.
  std::string GetFindOpenClickText(CWorldObject* object, bool& show, bool& locked,
                                   engVector& position);

  // Hints (FindObjectHints.cpp). The hint button: what to point at, shown
  // by the particle hints or an arrow; nothing once the goal is reached.
  void OnHintButton() override;  // 42
  // The primary target; second receives the secondary one when there is one.
  virtual CWorldObject* ChooseHintTarget(CWorldObject** second);  // 73
  // Appends the fallback candidates (ordered by creation) and returns one at
  // random; null when there is none.
  CWorldObject* CollectHintCandidates(std::vector<CWorldObject*>& out);
  // Whether the scene of a mini-window game offers something to do; false
  // outside a hint search.
  bool HasUsableObjectInWindowGame(const TGame* record, int extra);
  // The other games' scenes of the sub-location: saved text first, then file.
  void LoadHintOtherScenes();
  // This game's hotspot towards another game with something to do; arrow
  // receives whether that game is a location hub.
  CWorldObject* FindHintInOtherScenes(bool* arrow);

  // Hint and tutorial queries (FindObjectQueries.cpp).
  // Whether the running tutorial step lets the player click the object.
  bool IsClickAllowedByTutorial(CWorldObject* object);
  // Objects leading to an unfinished sub-location or an unplayed sub-game
  // with something to do; out, when given, receives them.
  bool HasOpenUnvisitedPassage(WorldObjectPtrSet* out = nullptr);
  void RefreshObjects() override;  // 46
  // The hotspot of this game that starts a chain of sub-games to target.
  CWorldObject* FindPathHotspot(int target);
  bool SubGamePathExists(int target, int from);
  // The placement of that name in the loaded other scenes: that game's
  // records first, then (with anyGame) the others'.
  const THOObject* FindPlacementRecord(const std::string& name, int gameNumber, bool anyGame);
  // The record of that game number in the current sub-location.
  static TGame* FindGameOfSubLocation(int gameNumber);
  // Whether any object of any field runs an effect.
  static bool AnyObjectEffectRunning();

  // Overlays and effects (FindObjectOverlays.cpp).
  void UpdateEffects(float dt) override;  // 5
  void RenderOverlay() override;          // 11
  void RenderUpperLayer() override;       // 12
  // "ShowMoveLocation": arrows on the visible passages to other places.
  void UpdateVisibleObjects() override;  // 61
  // With reset every earlier arrow fades out at once.
  void AddHintArrow(const engVector& pos, float rotation, bool reset);
  // Glides the view to the far half of a double-width background, or back.
  void StartCameraGlide();
  void UpdateCameraGlide();
  void UpdateBackgroundSounds(float dt);
  void StopBackgroundSounds();

  // Developer panels behind "cheats_on" (FindObjectDevPanels.cpp).
  // The objects panel (F7): the location's item icons; a click gives one.
  void UpdateObjectInfoOverlay() override;  // 58
  void CollectIconDescriptions();
  // The game list (F8): a click on a row switches or opens that game.
  void DrawDevGameList();
  static void CollectDevGames(std::set<int>& scenes, std::set<int>& miniGames);

  // Fields, in the order and with the values the constructor gives them.
  bool find_list_requested = false;
  int debug_list_scroll = 0;
  std::vector<THidingObjectDesc*> debug_list_entries;
  TWorldObjectRef pickup_object;
  THidingObjectDesc* pickup_description = nullptr;
  engVector pickup_pos;
  int camera_glide_active = 0;
  engVector camera_glide_target;
  float camera_glide_speed = 0.0f;
  int back_sound_index = -1;
  float back_sound_timer = 0.0f;
  bool back_sound_playing = false;
  int toolbar_restore_pending = -1;
  bool debug_overlay_on = false, debug_list_flag = false, debug_overlay_flag = false;
  bool hint_search_active = false;
  std::string hint_inventory_item;
  std::vector<std::pair<std::vector<TWorldField>, int>> hint_other_scenes;
  std::set<int> hint_visited_games;
  std::vector<THintArrow> hint_arrows;
  int hint_arrow_anim = -1;
  bool hint_arrow_shown = false;
  float hint_arrow_time = 0.0f;
  bool translate_arrow_at_cursor = false;
  bool drag_returning = false;
  engVector drag_pos;
  bool sprite_drag_done = false;
  engVector drop_sprite_pos;
  float win_wait_time = 0.0f;
  bool completed = false;
  TWorldObjectRef conversation_object;
  bool goal_reached = false;
  engVector drag_grab_offset;
  bool button_down_last_frame = false;
  bool click_blocked = false;
  float time_per_click = 0.0f;
  float combo_timer = 0.0f;
  int click_score = 1;
  int combo_multiplier = 1;
  int finds_made = 0;
  TWorldObjectRef hint_target;
  TWorldObjectRef hint_second_target;
  TWorldObjectRef combine_drag_object;
  std::vector<TWorldObjectRef> vanishing_objects;
  float game_time = 0.0f;
  std::map<TWorldObjectRef, int, WorldObjectRefOrder> object_emitters;
  float false_click_block_time = 0.0f;
  int win_wait_state = 0;

  // The "finds" parameter as Init read it.
  std::string finds_text;

 protected:
  // Emitters on the objects the find-then-open entries open, unless their
  // key is already found.
  void MarkFindOpenObjects();
  // The false-click set of the profile's difficulty, counted once more.
  void CountFalseClick();
  // The pending pick-up of the confirmed dialog.
  void FinishPickup();
  // The carried ActiveDrag object on a press; true when the update ends.
  bool UpdateActiveDrag(bool held, const engVector& mouse, CWorldObject* object);
  // Timed, automatic and pressed object actions; true when the update ends.
  bool UpdateObjectActions(float dt, CWorldObject* object, bool held, const engVector& mouse,
                           bool& untaken);
  // The cursor over the object while an ActiveDrag object is carried.
  void ChooseObjectCursor(CWorldObject* object);

  // What the press of the frame may still do in the find stage: find the
  // object (candidate), find it without the usual test (pre_found), run
  // even without a fresh press (forced); created: a combination made it.
  struct TItemUseFlags {
    bool candidate = true;
    bool pre_found = false;
    bool forced = false;
    bool created = false;
  };
  // Developer lines and keys over the object under the mouse
  // (FindObjectDevKeys.cpp); the keys act only with g_CheatsOn on plain
  // data files.
  void UpdateDeveloperOverlay(CWorldObject* object);
  // Passages, click texts, item use and scene combinations
  // (FindObjectItemUse.cpp). The passage cursor, and on a fresh press the
  // request for its sub-location; true when the update ends.
  bool UpdatePassage(CWorldObject* object, bool held);
  // The find-then-open text of a fresh press in "promt_dialog1"; preFound
  // when the press finds the object, locked when it may find nothing.
  void ShowFindOpenClickText(CWorldObject* object, bool& preFound, bool& locked);
  // A scene object picked up, carried and dropped on its partner, and an
  // item of the strip released over the scene. May replace the object and
  // turn the press into a fresh one (held, button_down_last_frame).
  void UpdateItemUse(CWorldObject*& object, bool& held, const engVector& mouse,
                     TItemUseFlags& flags, bool& untaken);
  void UseInventoryItem(CWorldObject*& object, TItemUseFlags& flags);

 private:
  static void OnPickupDialogOk(void* sender, void* context);
  static void OnPickupDialogClosed(void* sender, void* context);
  static void OnPickupImagePressed(void* sender, void* context);
  static void OnHintEffectDone(void* sender, void* context);
  static void OnInventoryDragCancelled(void* sender, void* context);

  // The find of the object under the mouse, with its score; created: the
  // object was made by a combination in this frame.
  void FindObject(CWorldObject* object, bool created = false);
  // The open pick-up dialog's unit of g_FlyingObjectCount is given back.
  void ReleasePickupUnit();
  bool m_PickupUnitHeld = false;
  bool m_PickupSeenOpen = false;
};

class CAnimObject;
class engQuadSprite;
// Dresses a button in the states s1, s2, s3, s3, then s4 when given, each
// one frame with the mask; its rectangles become (0, 0, w, h) of s1.
// Nothing without s1, s2, s3 or the target.
void BuildAnimStatesFromSprites(engQuadSprite* s1, engQuadSprite* s2, engQuadSprite* s3,
                                engQuadSprite* s4, CAnimObject* target, engQuadSprite* mask);

// Makes CFindObject the game of type code 0.
void RegisterFindObjectGames();
