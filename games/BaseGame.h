// Base class of every game the in-game controller drives: an identity that
// outlives the object, which the scene fields hold.
#pragma once

#include <cstdint>

// Identity of one game object: unique for the whole run, never 0, never
// reused, so a later game built at a freed game's address is not taken for it.
using GameId = std::uint64_t;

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
