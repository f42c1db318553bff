// Base class of every game the in-game controller drives: an identity that
// outlives the object, which the scene fields hold.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Identity of one game object: unique for the whole run, never 0, never
// reused, so a later game built at a freed game's address is not taken for it.
using GameId = std::uint64_t;

struct TGame;
struct TGameProgress;
struct THidingObjectDesc;
struct engVector;
class CWorldObject;

// Objects on their way to the inventory: a send raises it, the arrival
// lowers it.
extern int g_ObjectsFlyingToInventory;

class CBaseGame {
 public:
  CBaseGame();
  virtual ~CBaseGame();
  CBaseGame(const CBaseGame&) = delete;
  CBaseGame& operator=(const CBaseGame&) = delete;

  GameId GetGameId() const { return m_GameId; }

  // Seconds left to play, never negative; above 0 while the game's time has
  // not run out. Games with a clock answer their own; the base has none left.
  virtual int32_t GetRemainingTime() const { return 0; }
  // Seconds played in whole, accumulated over the game's runs.
  virtual int32_t GetTotalPlayTime() const { return 0; }
  // The game's progress text; empty when it shows none.
  virtual std::string GetCounterText() const { return {}; }
  // The plain hidden-object scene and its list variants.
  virtual bool IsListScene() const { return false; }
  virtual bool IsMatch3Game() const { return false; }
  // A scroll correction of the camera asked for this frame, written into
  // delta; false when the game asks for none.
  virtual bool HandleScroll(engVector* /*delta*/) { return false; }
  // The number of the sub-game a click on the object opens, -1 for none.
  virtual int FindSubGameForObject(CWorldObject* /*object*/) { return -1; }
  // Whether the game's find list names the description.
  virtual bool IsInNameList(THidingObjectDesc* /*desc*/) { return false; }
  // The kind of game the inventory items belong to: 1 match-3 (record game
  // type 14), 2 revert-XO (43), 0 any other; games with a record answer it.
  virtual int GetOwnerGameKind() const { return 0; }
  // May change how many items of the description must be collected before
  // one can be used.
  virtual void GetItemUseLimit(const THidingObjectDesc* /*desc*/, int& /*need*/) const {}
  // Whether the game took the mouse buttons this frame.
  virtual bool ConsumesMouse() const { return false; }

  // What the progress store asks of the game: its state texts and kept
  // members into the record, its second (outer) state, and its alternative
  // state, whose result takes part in the store's choice of list_scene_text.
  // The base keeps no state.
  [[nodiscard]] virtual bool SaveStateToRecord(TGameProgress& /*record*/) { return false; }
  virtual void SaveOuterStateToRecord(TGameProgress& /*record*/) {}
  [[nodiscard]] virtual bool SaveAltStateToRecord(TGameProgress& /*record*/) { return false; }

  // Kept in the player's progress by every store.
  std::map<std::string, int32_t> name_table;  // object name -> game number
  std::set<std::string> achieved_names;       // achievements awarded during this game
  uint8_t state_flag = 0;
  int32_t counter_value = 0;
  int32_t stored_value = 0;
  int32_t stored_value_reset = -1;
  std::map<int32_t, int32_t> sub_game_values;  // by sub-game number
  std::map<int32_t, int32_t> sub_game_values_x;
  std::map<int32_t, int32_t> sub_game_values_y;

  // Scale of the game's scene; the registry draws the game's objects at it.
  float game_scale = 1.0f;

  // The cursor the game shows (ECursor); buttons with a "cursor" write it.
  int cursor_index = 0;
  // The game's EGameType code; list boxes draw no rows while it is 4.
  int game_type = 0;

  // Names of the objects on their way to the inventory; the inventory waits
  // for them before it refills.
  std::vector<std::string> objects_flying_to_inventory;

  // The game's record; null when none was given.
  TGame* GetGameDesc() const { return game_desc; }
  TGame* game_desc = nullptr;
  // The record's "sub_game", copied by the controller at level start and
  // when a mini-game window opens; the toolbar reads it.
  uint8_t sub_game_flag = 0;

 private:
  GameId m_GameId;
};

// Names a game by identity; safe to keep and compare after the game is gone.
// A null game has identity 0.
struct TGameRef {
  CBaseGame* game = nullptr;  // valid only while that game lives
  GameId id = 0;

  TGameRef() = default;
  TGameRef(CBaseGame* g) : game(g), id(g ? g->GetGameId() : 0) {}  // NOLINT: implicit on purpose

  bool IsSet() const { return id != 0; }
  bool operator==(const TGameRef& other) const { return id == other.id; }
};
