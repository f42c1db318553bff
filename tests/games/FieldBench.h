// The window games on the games bench: the HUD of the mini-game window (the
// right menu with "place_desc" and "ButtonHint", the toolbar panel, the close
// and skip buttons), a game record of number 7 whose progress state the
// bench keeps, scene objects of a chosen number of states, "Puzzle"
// description files and boards dealt to a chosen arrangement.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/player/FrameFlags.h"
#include "app/player/GameProgress.h"
#include "app/player/LevelScore.h"
#include "games/FlyingObjects.h"
#include "games/PuzzleGame.h"
#include "gui/ModalDialogs.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

// A scene object whose effect (a state's cross-fade) runs while the test says.
class FieldObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
  bool IsEffectRunning() const override { return effect; }
  bool effect = false;
};

// The puzzle with its protected board building open to the tests.
class BenchPuzzle : public CPuzzleGame {
 public:
  using CPuzzleGame::BuildPieceLooks;
};

class FieldBench : public testing::Test {
 public:
  static inline int s_State = 0;
  static constexpr int kGame = 7;

  void SetUp() override {
    s_State = 1;
    g_GameFlowQueries.gameProgressState = [](int n) { return n == kGame ? s_State : -1; };
    g_GameFlowQueries.advanceGameProgressState = [](int n) {
      if (n == kGame) ++s_State;
    };
    g_CameraScrollAllowed = true;
    g_PlayHeld = false;
    g_FlyingObjectCount = 0;
    g_WindowOpenness = 255;
    g_WindowFinishing = false;
    g_LevelScore = 0;
    saved_clock = g_LevelClockRunning;
    g_LevelClockRunning = [] { return true; };
    desc.n = kGame;
    ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Text("place_desc") +
                                              GameBench::Button("ButtonHint") +
                                              GameBench::Text("remaining_obj")) +
                              bench.ToolbarPanel() + GameBench::Button("CloseMiniWindowBtn") +
                              GameBench::Button("SkipMiniWindowBtn")));
    bench.kit.AddManagerSound("mini_games_operations");
  }
  void TearDown() override {
    g_GameFlowQueries = {};
    g_ModalDialogs.clear();
    g_LevelClockRunning = saved_clock;
    g_LevelScore = 0;
    g_FlyingObjectCount = 0;
  }

  // An empty field of the whole screen owned by the game.
  void OwnEmptyScene(CWorldGame* game) {
    ASSERT_TRUE(bench.LoadScene(
        "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
        "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects></objects></field>"
        "</fields></Scene>",
        game));
  }
  // An object of the fixture's "lamp" description with that many states in
  // the first field.
  FieldObject* Place(int states) {
    THidingObjectDesc* d = g_WorldObjectRegistry.FindDescription("lamp");
    d->states.assign(static_cast<size_t>(states), TStateHidingObjDesc{});
    auto object = std::make_unique<FieldObject>();
    object->description = d;
    FieldObject* placed = object.get();
    g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(object));
    return placed;
  }

  // A "Puzzle" description served under the path.
  void ServePuzzle(const std::string& path, int width, int height, int segments,
                   const std::string& extra = "") {
    const std::string text = "<?xml version=\"1.0\" ?><Puzzle><field_data><width>" +
                             std::to_string(width) + "</width><height>" + std::to_string(height) +
                             "</height><segments>" + std::to_string(segments) +
                             "</segments><position><x>100</x><y>50</y></position></field_data>" +
                             extra + "</Puzzle>";
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
  }
  // A puzzle of the board dealt to the arrangement (cell to piece, row by
  // row), started in the board view.
  std::unique_ptr<BenchPuzzle> Puzzle(int width, int height, int segments,
                                      const std::vector<int>& rows) {
    auto game = std::make_unique<BenchPuzzle>();
    game->SetGameDesc(&desc);
    game->board.field_data.width = width;
    game->board.field_data.height = height;
    game->board.field_data.segments = segments;
    game->board.field_data.position = engVector(100.0f, 50.0f);
    TFieldGeometry g;
    EXPECT_TRUE(FieldGeometryOf(game->board.field_data, &g));
    TFieldLayout layout;
    for (size_t i = 0; i < rows.size(); ++i)
      layout[{static_cast<int>(i) % g.columns, static_cast<int>(i) / g.columns}] = rows[i];
    game->BuildPieceLooks(layout);
    EXPECT_TRUE(game->Init());
    return game;
  }
  // The screen point at the centre of cell (col, row) of a board of side
  // `side` at (100, 50).
  static engVector CellCentre(int col, int row, int side) {
    return {100.0f + (static_cast<float>(col) + 0.5f) * static_cast<float>(side),
            50.0f + (static_cast<float>(row) + 0.5f) * static_cast<float>(side)};
  }
  // A press over the point, then its release.
  void Click(CBaseGame& game, engVector at) {
    bench.Frame(game, {at.x, at.y, {1}, {}, {1}});
    bench.Frame(game, {at.x, at.y, {}, {1}, {}});
  }

  LevelClockQuery saved_clock = nullptr;
  GameBench bench;
  TGame desc;
};
