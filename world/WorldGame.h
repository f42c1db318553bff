// The side of a game that the world knows: the identity that owns scene
// fields and objects, and the three questions world objects ask of the game
// being played. Every game class derives from it (games/BaseGame.h).
#pragma once

#include <cstdint>

class CWorldObject;
struct THidingObjectDesc;

using GameId = std::uint64_t;

class CWorldGame {
 public:
  CWorldGame();
  virtual ~CWorldGame() = default;
  CWorldGame(const CWorldGame&) = delete;
  CWorldGame& operator=(const CWorldGame&) = delete;

  // Unique for the run; never 0.
  GameId GetGameId() const { return m_GameId; }

  // Whether the game plays a match-3 board.
  virtual bool IsMatch3Game() const { return false; }
  // Whether the description is on the game's find list.
  virtual bool IsInNameList(THidingObjectDesc* /*desc*/) { return false; }
  // The sub-game a click on the object opens; -1 for none.
  virtual int FindSubGameForObject(CWorldObject* /*object*/) { return -1; }

  // Scale of the game's scene; the registry draws its objects at it.
  float game_scale = 1.0f;

 private:
  GameId m_GameId;
};

// Names a game by identity; safe to keep and compare after the game is gone.
// A null game has identity 0.
struct TGameRef {
  CWorldGame* game = nullptr;  // valid only while that game lives
  GameId id = 0;

  TGameRef() = default;
  TGameRef(CWorldGame* g) : game(g), id(g ? g->GetGameId() : 0) {}  // NOLINT: implicit on purpose

  bool IsSet() const { return id != 0; }
  bool operator==(const TGameRef& other) const { return id == other.id; }
};

// The games being played as world objects see them: the current game and the
// open mini-window's game, null while none. The games' layer installs the
// answers (InstallPlayedGames, games/CurrentGame.h); until then none plays.
struct TPlayedGames {
  CWorldGame* (*current)() = [] { return static_cast<CWorldGame*>(nullptr); };
  CWorldGame* (*window)() = [] { return static_cast<CWorldGame*>(nullptr); };
};
extern TPlayedGames g_PlayedGames;
