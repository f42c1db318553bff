// The registry's layered drawing and pick of 400 sprite objects in 8 layers
// and 4 fields, against the same draws and hit tests in a plain loop over
// lists sorted once. The objects are real sprite objects made by the
// registry from descriptions; they draw through the sprite drawing path onto
// the GUI test kit's recording engine (its quads are recorded, not
// rasterised) and hit-test through their masks. Each iteration runs the
// registry and the plain loop one after the other and times both in thread
// CPU time, so the ratio holds on a loaded machine. Target: the registry
// within 1.15 times the plain loop ("ratio").
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "support/GuiTestKit.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kObjects = 400;
constexpr int kLayers = 8;
constexpr int kFields = 4;
constexpr int kPerField = kObjects / kFields;
constexpr float kFieldWidth = 256.0f;
// Picks timed together, so that the clock's own cost stays small.
constexpr int kPickBatch = 256;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Fields side by side, the objects spread over them and over the layers,
// each layer with its own description and one of the kit's sprites.
struct Scene {
  GuiTestKit kit;
  engResourceSet resources{GuiTestKit::kResources};
  std::vector<std::unique_ptr<engQuadSprite>> sprites;
  CWorldObjectRegistry registry;
  // Every object in the registry's drawing order, and each field's in it.
  std::vector<CWorldObject*> drawOrder;
  std::array<std::vector<CWorldObject*>, kFields> fieldOrder;
  bool ready = false;

  Scene() {
    // The script's sprites have no size; the objects draw sized ones on
    // their textures (spt_4x4 is half transparent).
    const struct {
      const char* name;
      float width, height;
    } kinds[] = {{"spt_64x32", 64, 32}, {"spt_100x50", 100, 50}, {"spt_4x4", 4, 4}};
    for (const auto& kind : kinds) {
      const engQuadSprite* loaded = resources.GetSprite(kind.name);
      if (!loaded || !loaded->quad.tex) return;
      sprites.push_back(
          std::make_unique<engQuadSprite>(loaded->quad.tex, 0.0f, 0.0f, kind.width, kind.height));
    }
    for (int layer = 0; layer < kLayers; ++layer) {
      THidingObjectDesc desc;
      desc.name = "object" + std::to_string(layer);
      desc.layer = layer;
      desc.states.resize(1);
      desc.states[0].sprite_image = sprites[size_t(layer) % sprites.size()].get();
      (void)registry.AddDescription(desc);
    }
    std::vector<CWorldObject*> all;
    for (int f = 0; f < kFields; ++f) {
      TWorldField field;
      field.rect = {f * 256, 0, f * 256 + 255, 767};
      TWorldFieldGroup* group = registry.AddField(field, nullptr);
      for (int i = 0; i < kPerField; ++i) {
        const std::string name = "object" + std::to_string((i * 7) % kLayers);
        CWorldObject* object =
            registry.CreateObject(name.c_str(), CWorldObject::kSprite, group, -1, false);
        if (!object) return;
        object->SetPosition(float(f * 256 + (i * 37) % 216), float((i * 53) % 728));
        all.push_back(object);
        fieldOrder[size_t(f)].push_back(object);
      }
    }
    const auto byLayer = [](const CWorldObject* a, const CWorldObject* b) {
      return a->layer < b->layer;
    };
    drawOrder = all;
    std::stable_sort(drawOrder.begin(), drawOrder.end(), byLayer);
    for (auto& list : fieldOrder) std::stable_sort(list.begin(), list.end(), byLayer);
    ready = true;
  }
  ~Scene() {
    registry.DeleteAllFields();
    registry.Clear();
  }

  void RegistryDraw() {
    kit.ClearDrawLog();
    registry.RenderObjects(nullptr, nullptr);
  }
  void PlainDraw() {
    kit.ClearDrawLog();
    for (CWorldObject* object : drawOrder) object->Render();
  }
  CWorldObject* PlainPick(float x, float y) {
    const auto& list = fieldOrder[size_t(std::min(kFields - 1, int(x / kFieldWidth)))];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if ((*it)->HitTest(x, y)) return *it;
    return nullptr;
  }
};

void Report(benchmark::State& state, double ours, double theirs) {
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["registry_us"] = ours / n * 1e6;
  state.counters["plain_us"] = theirs / n * 1e6;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void WorldObjectsDraw(benchmark::State& state) {
  Scene scene;
  if (!scene.ready) {
    state.SkipWithError("the scene could not be built");
    return;
  }
  // Both sides must draw the same quads.
  scene.RegistryDraw();
  const std::vector<TDrawn> registryQuads = scene.kit.DrawLog();
  scene.PlainDraw();
  const std::vector<TDrawn> plainQuads = scene.kit.DrawLog();
  if (registryQuads.size() != size_t(kObjects) || plainQuads.size() != registryQuads.size()) {
    state.SkipWithError("the registry and the plain loop draw different quads");
    return;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    scene.RegistryDraw();
    const double t1 = ThreadSeconds();
    scene.PlainDraw();
    const double t2 = ThreadSeconds();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  Report(state, ours, theirs);
}
BENCHMARK(WorldObjectsDraw);

void WorldObjectsPick(benchmark::State& state) {
  Scene scene;
  if (!scene.ready) {
    state.SkipWithError("the scene could not be built");
    return;
  }
  std::vector<std::pair<float, float>> points;
  int hits = 0;
  for (int n = 0; n < kPickBatch; ++n) {
    const float x = float((n * 97) % 1024) + 0.5f, y = float((n * 61) % 768) + 0.5f;
    points.emplace_back(x, y);
    CWorldObject* ours = scene.registry.PickObjectAt(x, y, nullptr, false);
    if (ours != scene.PlainPick(x, y)) {
      state.SkipWithError("the registry and the plain loop pick different objects");
      return;
    }
    hits += ours != nullptr;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    for (const auto& [x, y] : points)
      benchmark::DoNotOptimize(scene.registry.PickObjectAt(x, y, nullptr, false));
    const double t1 = ThreadSeconds();
    for (const auto& [x, y] : points) benchmark::DoNotOptimize(scene.PlainPick(x, y));
    const double t2 = ThreadSeconds();
    ours += (t1 - t0) / kPickBatch;
    theirs += (t2 - t1) / kPickBatch;
  }
  Report(state, ours, theirs);
  state.counters["hit_share"] = double(hits) / kPickBatch;
}
BENCHMARK(WorldObjectsPick);

}  // namespace
