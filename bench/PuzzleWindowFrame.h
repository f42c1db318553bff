// A puzzle game's window on the software device: the bundled puzzles'
// sprites loaded for the game, its window picture drawn under the game's
// own render. The puzzle benchmarks time a game step against drawing that
// frame, run alternately, and report both with their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "ReferenceFrame.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "platform/files/DataRoot.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"

namespace {

constexpr const char* kPuzzleScript = "Data/Maps/village/Puzzles.res";
// Where the window stands on the screen.
constexpr float kWindowX = 192.0f, kWindowY = 112.0f;

struct PuzzleWindowFrame {
  EngineFrame frame{1024, 768, false};
  engTextureHandle window;
  bool ready = false;

  explicit PuzzleWindowFrame(const char* windowPicture) {
    SetDataRoot(ENGINE_DATA_DIR);
    if (!frame.engine.Gfx_BeginScene(nullptr)) return;
    frame.engine.Gfx_EndScene();
    g_Engine = &frame.engine;
    // The location's sprites hold references on the process engine: this one,
    // with a reference of the bench's own so they never shut it down.
    g_EngineInstance = &frame.engine;
    (void)GetEngineInterface(ENGINE_VERSION);
    g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>(kPuzzleScript);
    window = frame.engine.Texture_Load(windowPicture);
    g_WindowOpenness = 255;
    ready = window != 0;
  }
  ~PuzzleWindowFrame() {
    g_WorldObjectRegistry.location_resources.reset();
    g_EngineInstance = nullptr;
    g_EngineRefCount = 0;
    g_Engine = nullptr;
    SetDataRoot({});
  }

  bool Draw(CBaseGame& game) {
    if (!frame.engine.Gfx_BeginScene(nullptr)) return false;
    const float width = float(frame.engine.Texture_GetWidth(&window, true));
    const float height = float(frame.engine.Texture_GetHeight(&window, true));
    const engQuadPrim back = Quad(kWindowX, kWindowY, kWindowX + width, kWindowY + height, window,
                                  0xFFFFFFFFu, BLEND_DEFAULT);
    frame.engine.Gfx_DrawQuad(&back);
    game.Render();
    frame.engine.Gfx_EndScene();
    return true;
  }
};

// Times `step` (the benchmark's time) against `draw`, run alternately:
// "step_ms", "frame_ms", their "ratio" and the ratio of the best runs.
template <class Step, class Draw>
void TimeAgainstFrame(benchmark::State& state, Step step, Draw draw) {
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0, oursBest = 1e9, theirsBest = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step();
    const auto t1 = Clock::now();
    if (!draw()) {
      state.SkipWithError("the engine could not draw the window's frame");
      return;
    }
    const auto t2 = Clock::now();
    const double own = std::chrono::duration<double>(t1 - t0).count();
    const double other = std::chrono::duration<double>(t2 - t1).count();
    ours += own;
    theirs += other;
    oursBest = std::min(oursBest, own);
    theirsBest = std::min(theirsBest, other);
    state.SetIterationTime(own);
  }
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["step_ms"] = ours / n * 1000;
  state.counters["frame_ms"] = theirs / n * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["best_ratio"] = theirsBest < 1e9 ? oursBest / theirsBest : 0;
}

}  // namespace
