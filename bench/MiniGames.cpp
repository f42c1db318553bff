// One update of an energy chain (power recomputed over the pictures' alpha
// overlaps) against the software device drawing the chain's window frame,
// both on the same engine, run alternately. The chain is built in code: a
// 3 x 3 grid of 64 x 64 pictures 56 apart (the source, the lantern target
// and seven links of two to four turned bands), with a connector patch on
// every border between two cells, so the current crosses the middle row.
// Target: the update costs less than a quarter of the frame ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "ReferenceFrame.h"
#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "minigames/EnergyChain.h"
#include "world/WindowState.h"

namespace {

constexpr int kSide = 64, kStep = 56, kPatch = 16;
constexpr int kWindowWidth = 640, kWindowHeight = 480;

// The band across the picture (rows or columns 24 to 39), soft-edged.
uint32_t BandTexel(int x, int y, int vertical) {
  const int d = vertical ? x : y;
  const uint32_t a = d >= 24 && d < 40 ? 255u : (d >= 20 && d < 44 ? 96u : 0u);
  return (a << 24) | 0x00C08040u;
}

// A corner: the band from the left edge turning down.
uint32_t CornerTexel(int x, int y, int) {
  const bool across = y >= 24 && y < 40 && x < 40;
  const bool down = x >= 24 && x < 40 && y >= 24;
  return (across || down ? 0xFF000000u : 0u) | 0x00C08040u;
}

uint32_t PatchTexel(int, int, int lit) { return lit ? 0xFFFFE080u : 0xFF604020u; }

uint32_t WindowTexel(int x, int y, int) { return BackgroundTexel(x, y); }

struct ChainFrame {
  EngineFrame frame{1024, 768, false};
  engTextureHandle horizontal, vertical, corner, dark, lit, window;
  std::vector<std::unique_ptr<engQuadSprite>> sprites;
  CEnergyChain chain;
  bool ready = false;

  engQuadSprite* Sprite(const engTextureHandle& texture, int side) {
    sprites.push_back(
        std::make_unique<engQuadSprite>(texture, 0.0f, 0.0f, float(side), float(side)));
    return sprites.back().get();
  }

  TSpriteStates Element(int role, float x, float y, std::vector<engQuadSprite*> pictures,
                        int shown) {
    TSpriteStates e;
    e.mutex = role;
    e.position = engVector(x, y);
    e.states_sprites = std::move(pictures);
    e.first_state_sprite = e.states_sprites.front();
    e.state_index = shown;
    return e;
  }

  ChainFrame() {
    if (!frame.engine.Gfx_BeginScene(nullptr)) return;
    frame.engine.Gfx_EndScene();
    g_Engine = &frame.engine;
    BenchEngine& engine = frame.engine;
    horizontal = engine.MakeTexture(kSide, kSide, BandTexel, 0);
    vertical = engine.MakeTexture(kSide, kSide, BandTexel, 1);
    corner = engine.MakeTexture(kSide, kSide, CornerTexel, 0);
    dark = engine.MakeTexture(kPatch, kPatch, PatchTexel, 0);
    lit = engine.MakeTexture(kPatch, kPatch, PatchTexel, 1);
    window = engine.MakeTexture(kWindowWidth, kWindowHeight, WindowTexel, 0);
    engQuadSprite* h = Sprite(horizontal, kSide);
    engQuadSprite* v = Sprite(vertical, kSide);
    engQuadSprite* c = Sprite(corner, kSide);
    engQuadSprite* off = Sprite(dark, kPatch);
    engQuadSprite* on = Sprite(lit, kPatch);
    auto& elements = chain.desc.Sprites_Desc_States;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        const float x = float(col * kStep), y = float(row * kStep);
        if (row == 1 && col == 0) {
          elements.push_back(Element(CEnergyChain::kSource, x, y, {h}, 0));
        } else if (row == 1 && col == 2) {
          elements.push_back(Element(CEnergyChain::kTarget, x, y, {h}, 0));
        } else {
          // Links of two to four pictures; the middle one lies across.
          std::vector<engQuadSprite*> turns = {v, h, c, v};
          turns.resize(size_t(2 + (row * 3 + col) % 3));
          elements.push_back(Element(CEnergyChain::kLink, x, y, turns, row == 1 ? 1 : 0));
        }
      }
    const float middle = float(kSide - kPatch) / 2.0f;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        const float x = float(col * kStep), y = float(row * kStep);
        if (col < 2)
          elements.push_back(Element(CEnergyChain::kConnector, x + float(kStep) - 4.0f + 0.0f,
                                     y + middle, {off, on}, 0));
        if (row < 2)
          elements.push_back(
              Element(CEnergyChain::kConnector, x + middle, y + float(kStep) - 4.0f, {off, on}, 0));
      }
    chain.board.field_data.position = engVector(200.0f, 150.0f);
    g_WindowOpenness = 255;
    chain.RecomputePower();
    ready = elements[5].powered;  // the lantern
  }

  void Update() { chain.Update(1.0f / 60.0f); }

  bool Draw() {
    if (!frame.engine.Gfx_BeginScene(nullptr)) return false;
    const engQuadPrim back =
        Quad(192, 112, 192 + kWindowWidth, 112 + kWindowHeight, window, 0xFFFFFFFFu, BLEND_DEFAULT);
    frame.engine.Gfx_DrawQuad(&back);
    chain.Render();
    frame.engine.Gfx_EndScene();
    return true;
  }
};

void BM_EnergyChainUpdate(benchmark::State& state) {
  ChainFrame bench;
  if (!bench.ready) {
    state.SkipWithError("the chain could not be built or does not reach its lantern");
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
  g_Engine = nullptr;
}
BENCHMARK(BM_EnergyChainUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
