// One update of the bundled energy chain (the loft's lantern circuit, its
// power recomputed from the source over the pictures' alpha overlaps)
// against the software device drawing the chain's window frame, both on the
// same engine, run alternately. The links stand turned as the solution has
// them, so the current runs the whole way to the lantern every update.
// Target: the update costs less than a quarter of the frame ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "ReferenceFrame.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "minigames/EnergyChain.h"
#include "platform/files/DataRoot.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"

namespace {

constexpr const char* kPuzzleScript = "Data/Maps/village/Puzzles.res";
constexpr const char* kChainDescription = "Data/Maps/village/Puzzles/chain.xml";
constexpr const char* kChainWindow = "Data/Maps/village/Images/Puzzles/chain_window.png";

struct ChainFrame {
  EngineFrame frame{1024, 768, false};
  engTextureHandle window;
  CEnergyChain chain;
  bool ready = false;

  ChainFrame() {
    SetDataRoot(ENGINE_DATA_DIR);
    if (!frame.engine.Gfx_BeginScene(nullptr)) return;
    frame.engine.Gfx_EndScene();
    g_Engine = &frame.engine;
    // The location's sprites hold references on the process engine: this one,
    // with a reference of the bench's own so they never shut it down.
    g_EngineInstance = &frame.engine;
    (void)GetEngineInterface(ENGINE_VERSION);
    g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>(kPuzzleScript);
    window = frame.engine.Texture_Load(kChainWindow);
    if (!window || !chain.LoadDescription(kChainDescription)) return;
    bool pictures = true;
    for (TSpriteStates& e : chain.desc.Sprites_Desc_States) {
      pictures = pictures && e.first_state_sprite;
      const bool turned = e.mutex == CEnergyChain::kLink && e.need_state >= 0;
      e.state_index = turned ? e.need_state : e.first_state;
    }
    chain.board.field_data.position = engVector(192.0f, 112.0f);
    g_WindowOpenness = 255;
    chain.Update(1.0f / 60.0f);
    ready = pictures && chain.target_lit;
  }
  ~ChainFrame() {
    chain.desc.Sprites_Desc_States.clear();
    g_WorldObjectRegistry.location_resources.reset();
    g_EngineInstance = nullptr;
    g_EngineRefCount = 0;
    g_Engine = nullptr;
    SetDataRoot({});
  }

  void Update() { chain.Update(1.0f / 60.0f); }

  bool Draw() {
    if (!frame.engine.Gfx_BeginScene(nullptr)) return false;
    const float width = float(frame.engine.Texture_GetWidth(&window, true));
    const float height = float(frame.engine.Texture_GetHeight(&window, true));
    const engQuadPrim back =
        Quad(192, 112, 192 + width, 112 + height, window, 0xFFFFFFFFu, BLEND_DEFAULT);
    frame.engine.Gfx_DrawQuad(&back);
    chain.Render();
    frame.engine.Gfx_EndScene();
    return true;
  }
};

void BM_EnergyChainUpdate(benchmark::State& state) {
  ChainFrame bench;
  if (!bench.ready) {
    state.SkipWithError(
        "the bundled chain could not be read, or its solution does not reach the lantern");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0, oursBest = 1e9, theirsBest = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    bench.Update();
    const auto t1 = Clock::now();
    if (!bench.Draw()) {
      state.SkipWithError("the engine could not draw the window's frame");
      break;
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
  state.counters["update_ms"] = ours / n * 1000;
  state.counters["frame_ms"] = theirs / n * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["best_ratio"] = theirsBest < 1e9 ? oursBest / theirsBest : 0;
}
BENCHMARK(BM_EnergyChainUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
