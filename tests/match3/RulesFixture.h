// The fixture of the play-rule tests: a board built on the match-3 bench
// whose tiles are then laid out by letters, one per cell in index order:
// R red, G green, B blue, O gold, P plum, C cage (blocked), S slate
// (hard_blocked), W brick (wall), K key (fallen_down), A compass (fallen_down
// and artefact), L relic (artefact), T and U twins of pair values 1 and 2,
// '.' no tile. BoardRulesTest runs a table for both boards' policies.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app/player/LevelScore.h"
#include "engine/EngineGlobal.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "match3/BothBoards.h"
#include "match3/Match3Bench.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "world/WorldObjectRegistry.h"

class RulesFixture : public ::testing::Test {
 protected:
  RulesFixture() {
    for (const char* name : {"relic", "twin", "twin2"}) {
      THidingObjectDesc tile = Match3Bench::Tile(name);
      tile.artefact = std::string(name) == "relic";
      tile.mutex = std::string(name) == "twin" ? 1 : (std::string(name) == "twin2" ? 2 : 0);
      m3.AddTile(tile);
    }
    m3.bench.kit.Engine().frameDelta = 1.0f / 60.0f;
    g_LevelScore = 0;
  }
  ~RulesFixture() override {
    g_CurrentGame = nullptr;
    g_LevelScore = 0;
  }

  static const char* NameOf(char letter) {
    switch (letter) {
      case 'R':
        return "red";
      case 'G':
        return "green";
      case 'B':
        return "blue";
      case 'O':
        return "gold";
      case 'P':
        return "plum";
      case 'C':
        return "cage";
      case 'S':
        return "slate";
      case 'W':
        return "brick";
      case 'K':
        return "key";
      case 'A':
        return "compass";
      case 'L':
        return "relic";
      case 'T':
        return "twin";
      case 'U':
        return "twin2";
      default:
        return nullptr;
    }
  }

  static TWordsDesc Desc(int w, int h, const std::string& words) {
    TWordsDesc desc = Match3Bench::Board(w, h, words,
                                         {"red", "green", "blue", "gold", "plum", "cage", "slate",
                                          "brick", "key", "compass", "relic", "twin", "twin2"});
    desc.prompt_time_min_limit = desc.prompt_time_max_limit = 5.0f;
    desc.prompt_life_time = 2.0f;
    return desc;
  }

  // Loads and builds a fresh board, then lays the tiles out.
  void Build(const TWordsDesc& desc, const std::string& layout) {
    board.~TMatch3Board();
    new (&board) TMatch3Board();
    board.game = m3.game;
    board.policy = policy;
    board.snap_tiles = policy.snap_first_placement;
    ASSERT_TRUE(board.LoadGame(m3.WriteBoard(desc).c_str()));
    board.BuildField();
    Lay(layout);
  }

  void Lay(const std::string& layout) {
    ASSERT_EQ(static_cast<int>(layout.size()), board.CellCount());
    for (int i = 0; i < board.CellCount(); ++i) {
      if (CMatch3WorldObject* old = board.GetTileAt(i))
        g_WorldObjectRegistry.RemoveObjectFromScene(old, true);
      board.tiles.erase(i);
      if (const char* name = NameOf(layout[static_cast<size_t>(i)])) {
        ASSERT_NE(board.CreateTile(i, name), nullptr) << i;
      }
    }
    // Freed objects go, made ones count as alive.
    g_WorldObjectRegistry.Update(0.0f);
  }

  // The letters of the tiles now in the cells.
  std::string Layout() const {
    std::string out;
    for (int i = 0; i < board.CellCount(); ++i) {
      CMatch3WorldObject* tile = board.GetTileAt(i);
      char letter = '.';
      if (tile) {
        letter = '?';
        const std::string name = tile->GetDescription() ? tile->GetDescription()->name : "";
        for (char c : std::string("RGBOPCSWKALTU"))
          if (name == NameOf(c)) letter = c;
      }
      out += letter;
    }
    return out;
  }

  void SetMode(int mode) { m3.bench.Profile().options.match3_mode = mode; }

  Match3Bench m3;
  // The policy Build gives the board.
  TMatch3Policy policy = TMatch3Policy::Main();
  TMatch3Board board;
};

// The play rules under the policy of the parameter's board.
class BoardRulesTest : public RulesFixture, public BothBoards {
 protected:
  BoardRulesTest() { policy = Policy(); }
};
