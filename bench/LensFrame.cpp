// The magnifier's frame against the same scene's plain frame, in the same
// run, through the software device at 1024x768, on the bundled flower bed:
// its record's background, lens size, offset and scale, its scene's objects
// in their pictures and the magnifier's rim "spt_lupa". The magnifier frame
// is the lens pass (the scene into "LupaEmulation" where the lens reads), the
// scene, then the lens and the rim, with the magnifier game's own lens
// functions. Counters: both
// frame times, their ratio (target: at most 2.5) and the magnifier frame's
// share of the 60 Hz budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ReferenceFrame.h"
#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ResourceSet.h"
#include "engine/ViewDrawing.h"
#include "games/BaseGame.h"
#include "games/LensPass.h"
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "xml/DescriptionFile.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/Location.h"

namespace {

constexpr const char* kLocation = "village";
constexpr const char* kBedName = "garden_bed";
constexpr const char* kLocationScript = "Data/Maps/village/main.res";
constexpr const char* kObjectsScript = "Data/Maps/village/Objects.res";
constexpr const char* kLensScript = "Data/Scripts/Game/Lenses.res";
constexpr double kBudgetMs = 1000.0 / 60.0;

// The flower bed's record in the location, null without one.
const TGame* FindBed(const TLocation& location) {
  for (const TSubLocation& sub : location.Location)
    for (const TGame& game : sub.Games)
      if (game.unique_name == kBedName) return &game;
  return nullptr;
}

float Param(const TGame& game, const char* name) {
  return float(std::atof(LookUpGameParam(game.game_params, name).c_str()));
}

struct FlowerBed {
  BenchEngine* engine = nullptr;
  std::unique_ptr<engResourceSet> location, objects, lenses;
  engQuadSprite* back = nullptr;
  engQuadSprite* rim = nullptr;
  struct Drawn {
    engQuadSprite* sprite;
    float x, y;
  };
  std::vector<Drawn> drawn;
  float scale = 0.0f, width = 0.0f, height = 0.0f, dx = 0.0f, dy = 0.0f;
  bool ready = false;

  FlowerBed() {
    // Sprites hold references on the process engine; this one is never let go.
    engine = new BenchEngine();
    g_EngineInstance = engine;
    (void)GetEngineInterface(ENGINE_VERSION);
    g_Engine = engine;
    if (!engine->Start(kBackWidth, kBackHeight)) return;
    SetDataRoot(ENGINE_DATA_DIR);
    if (!LoadVfsModule(ENGINE_VFS_MODULE_PATH, ENGINE_DATA_DIR)) return;
    TLocation village;
    if (!ReadLocationDocument(kLocation, 0, &village)) return;
    const TGame* bed = FindBed(village);
    if (!bed || bed->Backgrounds.empty()) return;
    scale = MagnifierScale(Param(*bed, "scale"));
    width = Param(*bed, "width");
    height = Param(*bed, "height");
    dx = Param(*bed, "dx");
    dy = Param(*bed, "dy");
    location = std::make_unique<engResourceSet>(kLocationScript);
    objects = std::make_unique<engResourceSet>(kObjectsScript);
    lenses = std::make_unique<engResourceSet>(kLensScript);
    back = location->GetSprite(bed->Backgrounds.front());
    rim = lenses->GetSprite("spt_lupa");
    THOScene scene;
    // A picture missing from the built data would leave its sprite blank.
    if (!back || !back->quad.tex || !rim || !rim->quad.tex ||
        !ReadSceneFile(bed->path.c_str(), scene))
      return;
    for (const TWorldField& field : scene.fields)
      for (const THOObject& object : field.objects) {
        THidingObjectDesc desc;
        const std::string path = "Data/Maps/village/Objects/" + object.name + ".xml";
        if (!ReadDescriptionFile(path.c_str(), nullptr, &desc)) return;
        engQuadSprite* sprite = objects->GetSprite(desc.sprite);
        if (!sprite || !sprite->quad.tex) return;
        drawn.push_back({sprite, object.position.x, object.position.y});
      }
    if (drawn.empty() || width <= 0.0f || height <= 0.0f) return;
    if (!g_RenderTargets.Find(kLensTargetName) &&
        !g_RenderTargets.Create(kLensTargetName, kBackWidth, kBackHeight))
      return;
    ready = FindLensTarget() != nullptr;
  }
  ~FlowerBed() {
    g_RenderTargets.FreeAll();
    lenses.reset();
    objects.reset();
    location.reset();
    SetDataRoot({});
  }

  void DrawScene() const {
    back->Render(0.0f, 0.0f);
    for (const Drawn& d : drawn) d.sprite->Render(d.x, d.y);
  }
  bool PlainFrame() const {
    if (!engine->Gfx_BeginScene(nullptr)) return false;
    DrawScene();
    engine->Gfx_EndScene();
    return true;
  }
  bool MagnifierFrame(float mouseX, float mouseY) const {
    TRenderTargetEntry* target = FindLensTarget();
    const TLensRect lens = MagnifierLens(mouseX, mouseY, target->sprite->texX, target->sprite->texY,
                                         scale, width, height, dx, dy);
    bool active = false;
    RenderLensPass(target, false, active, &lens);
    if (!engine->Gfx_BeginScene(nullptr)) return false;
    DrawScene();
    DrawLens(target, lens);
    DrawSpriteEx(rim, mouseX, mouseY, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
    engine->Gfx_EndScene();
    return true;
  }
};

FlowerBed* s_Bed = nullptr;

void BM_MagnifierAgainstPlainFrame(benchmark::State& state) {
  static FlowerBed bed;
  s_Bed = &bed;
  if (!bed.ready) {
    state.SkipWithError("no software device, lens target or bundled flower bed in the built data");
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
