// The magnifier's frame against the same scene's plain frame, in the same
// run, through the software device at 1024x768. The magnifier frame is the
// lens pass (the scene into "LupaEmulation"), the scene, then the lens (a
// 240x180 area shown twice enlarged) and the magnifier's picture, with the
// magnifier game's own lens functions. The scene is a fixture flower bed (no
// bundled one yet): an opaque 1024x768 lawn and 150 soft-edged 48x48
// flowers. Counters: both frame times, their ratio (target: at most 2.5)
// and the magnifier frame's share of the 60 Hz budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ReferenceFrame.h"
#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ViewDrawing.h"
#include "games/LensPass.h"

namespace {

constexpr int kFlowers = 150, kFlowerSide = 48, kRingSide = 256;
constexpr float kScale = 2.0f, kLensWidth = 240.0f, kLensHeight = 180.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

// A ring: the magnifier's rim, clear inside.
uint32_t RingTexel(int x, int y, int side) {
  const float half = side / 2.0f;
  const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
  return r > 0.85f && r < 1.0f ? 0xFF604020u : 0u;
}

struct FlowerBed {
  BenchEngine* engine = nullptr;
  engTextureHandle lawnTexture, flowerTexture, ringTexture;
  std::unique_ptr<engQuadSprite> lawn, flower, ring;
  std::vector<Placement> flowers;
  bool ready = false;

  FlowerBed() {
    // Sprites hold references on the process engine; this one is never let go.
    engine = new BenchEngine();
    g_EngineInstance = engine;
    (void)GetEngineInterface(ENGINE_VERSION);
    g_Engine = engine;
    if (!engine->Start(kBackWidth, kBackHeight)) return;
    lawnTexture = engine->MakeTexture(
        kBackWidth, kBackHeight, [](int x, int y, int) { return BackgroundTexel(x, y); }, 0);
    flowerTexture = engine->MakeTexture(kFlowerSide, kFlowerSide, RoundTexel, kFlowerSide);
    ringTexture = engine->MakeTexture(kRingSide, kRingSide, RingTexel, kRingSide);
    lawn = std::make_unique<engQuadSprite>(lawnTexture, 0.0f, 0.0f, float(kBackWidth),
                                           float(kBackHeight));
    flower = std::make_unique<engQuadSprite>(flowerTexture, 0.0f, 0.0f, float(kFlowerSide),
                                             float(kFlowerSide));
    ring = std::make_unique<engQuadSprite>(ringTexture, 0.0f, 0.0f, float(kRingSide),
                                           float(kRingSide));
    ring->hotX = ring->hotY = kRingSide / 2.0f;
    ScenePlacer p;
    for (int i = 0; i < kFlowers; ++i)
      flowers.push_back({std::floor(p.Next() * float(kBackWidth - kFlowerSide)),
                         std::floor(p.Next() * float(kBackHeight - kFlowerSide))});
    if (!g_RenderTargets.Find(kLensTargetName) &&
        !g_RenderTargets.Create(kLensTargetName, kBackWidth, kBackHeight))
      return;
    ready = FindLensTarget() != nullptr;
  }
  ~FlowerBed() {
    g_RenderTargets.FreeAll();
    lawn.reset();
    flower.reset();
    ring.reset();
  }

  void DrawScene() const {
    lawn->Render(0.0f, 0.0f);
    for (const Placement& f : flowers) flower->Render(f.x, f.y);
  }
  bool PlainFrame() const {
    if (!engine->Gfx_BeginScene(nullptr)) return false;
    DrawScene();
    engine->Gfx_EndScene();
    return true;
  }
  bool MagnifierFrame(float mouseX, float mouseY) const {
    TRenderTargetEntry* target = FindLensTarget();
    bool active = false;
    RenderLensPass(target, false, active);
    if (!engine->Gfx_BeginScene(nullptr)) return false;
    DrawScene();
    DrawLens(target, MagnifierLens(mouseX, mouseY, target->sprite->texX, target->sprite->texY,
                                   kScale, kLensWidth, kLensHeight, 0.0f, 0.0f));
    DrawSpriteEx(ring.get(), mouseX - kLensWidth / 2, mouseY - kLensHeight / 2, 0.0f, 1.0f, 1.0f,
                 nullptr, nullptr);
    engine->Gfx_EndScene();
    return true;
  }
};

FlowerBed* s_Bed = nullptr;

void BM_MagnifierAgainstPlainFrame(benchmark::State& state) {
  static FlowerBed bed;
  s_Bed = &bed;
  if (!bed.ready) {
    state.SkipWithError("no software device or no lens target");
    return;
  }
  g_LensScenePainter = [] { s_Bed->DrawScene(); };
  using Clock = std::chrono::steady_clock;
  double plain = 0.0, lens = 0.0;
  float mouse = 300.0f;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!bed.PlainFrame()) state.SkipWithError("the plain frame could not draw");
    const auto t1 = Clock::now();
    if (!bed.MagnifierFrame(mouse, 400.0f)) state.SkipWithError("the lens frame could not draw");
    const auto t2 = Clock::now();
    plain += std::chrono::duration<double, std::milli>(t1 - t0).count();
    lens += std::chrono::duration<double, std::milli>(t2 - t1).count();
    mouse = mouse > 900.0f ? 300.0f : mouse + 7.0f;
  }
  g_LensScenePainter = nullptr;
  const double n = double(state.iterations());
  if (n <= 0.0) return;
  state.counters["plain_ms"] = plain / n;
  state.counters["lens_ms"] = lens / n;
  state.counters["lens_over_plain"] = plain > 0.0 ? lens / plain : 0.0;
  state.counters["lens_budget_share"] = lens / n / kBudgetMs;
}

BENCHMARK(BM_MagnifierAgainstPlainFrame)->Unit(benchmark::kMillisecond);

}  // namespace
