// The fixture of the input tests: the board game of BoardGameFixture with
// tiles laid by letters and a pointer scripted frame by frame over cells of
// 10 x 10 at (100, 100).
#pragma once

#include <string>

#include "BoardGameFixture.h"
#include "app/player/Profile.h"
#include "match3/Match3Board.h"

class InputFixture : public BoardGameFixture {
 protected:
  // Starts the board of the type and lets its opening bounce pass and its
  // first tiles arrive (the mini's speed factor back to 1).
  CMatch3* Play(int type, std::vector<std::string> params = {}, const TWordsDesc& desc = Desc()) {
    // The old board lets go of the layer before it is loaded again.
    game.reset();
    LoadHud(false);
    Location().location_extra = -1;
    params.push_back("game_type:" + std::to_string(type));
    CMatch3* started = Start(params, desc);
    if (!started) return nullptr;
    PopIn();
    Frames(3);
    for (int i = 0; i < 600 && game->board.fall_speed != 1.0f; ++i) Frames(1);
    return started;
  }

  // Replaces the tiles by letters in cell order: R red, G green, B blue,
  // O gold, P plum, K key (fallen down); any other letter leaves the cell
  // empty.
  void Lay(const std::string& layout) {
    for (int i = 0; i < game->board.CellCount(); ++i) {
      if (CMatch3WorldObject* old = game->board.GetTileAt(i))
        g_WorldObjectRegistry.RemoveObjectFromScene(old, true);
      game->board.tiles.erase(i);
      const char* name = nullptr;
      switch (layout[static_cast<size_t>(i)]) {
        case 'R':
          name = "red";
          break;
        case 'G':
          name = "green";
          break;
        case 'B':
          name = "blue";
          break;
        case 'O':
          name = "gold";
          break;
        case 'P':
          name = "plum";
          break;
        case 'K':
          name = "key";
          break;
        default:
          break;
      }
      if (name) {
        ASSERT_NE(game->board.CreateTile(i, name), nullptr);
      }
    }
    g_WorldObjectRegistry.Update(0.0f);
  }

  // A matrix of one digit a cell, spaced so each cell reads alone.
  static std::string Cells(const std::string& digits) {
    std::string spaced;
    for (char c : digits) {
      if (!spaced.empty()) spaced += ' ';
      spaced += c;
    }
    return spaced;
  }

  // The screen point over the centre of a cell (no view offset).
  static TFrameInput Over(int col, int row, bool held = false) {
    return Pointer(105.0f + 10.0f * static_cast<float>(col),
                   105.0f + 10.0f * static_cast<float>(row), held);
  }
  static TFrameInput Pointer(float x, float y, bool held = false) {
    TFrameInput input;
    input.mouseX = x;
    input.mouseY = y;
    if (held) input.held = {1};
    return input;
  }

  // Up over the cell, two frames held, two frames up.
  void Click(int col, int row) {
    Frames(1, Over(col, row));
    Frames(2, Over(col, row, true));
    Frames(2, Over(col, row));
  }

  // Frames until no move animation runs.
  void Settle(int limit = 120) {
    for (int i = 0; i < limit && game->board.action_state != 0; ++i) Frames(1);
  }

  CMatch3WorldObject* At(int col, int row) { return game->board.GetTileAt(col + row * 4); }
  int Clicks() { return game->board.saved.current_clicks; }
  void SetMode(int mode) { m3.bench.Profile().options.match3_mode = mode; }
};
