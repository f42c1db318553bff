// The registry's layered drawing and pick over 400 objects in 8 layers and 4
// fields, against the same draws and hit tests in a plain loop over a list
// sorted once. Objects stand in for sprites: a draw adds its corners into a
// sink, a hit test checks a rectangle. Target: the registry within 1.15
// times the plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

constexpr int kObjects = 400;
constexpr int kLayers = 8;
constexpr int kFields = 4;

float g_Sink = 0.0f;

class BenchObject : public CWorldObject {
 public:
  BenchObject(float x, float y) : m_X(x), m_Y(y) {}
  void Render() override { g_Sink += m_X * draw_alpha + m_Y * scale; }
  void Update(float) override {}
  bool HitTest(float x, float y) override {
    return m_X <= x && x <= m_X + 40.0f && m_Y <= y && y <= m_Y + 40.0f;
  }

 private:
  float m_X, m_Y;
};

// The scene: fields side by side, objects spread over them and the layers.
std::vector<CWorldObject*> Fill(CWorldObjectRegistry& registry) {
  std::vector<CWorldObject*> objects;
  for (int f = 0; f < kFields; ++f) {
    TWorldField field;
    field.rect = {f * 256, 0, f * 256 + 255, 767};
    TWorldFieldGroup* group = registry.AddField(field, nullptr);
    for (int i = 0; i < kObjects / kFields; ++i) {
      auto object = std::make_unique<BenchObject>(float(f * 256 + (i * 37) % 216),
                                                  float((i * 53) % 728));
      object->layer = (i * 7) % kLayers;
      objects.push_back(object.get());
      group->objects.insert(std::move(object));
    }
  }
  return objects;
}

void RegistryDraw(benchmark::State& state) {
  CWorldObjectRegistry registry;
  Fill(registry);
  for (auto _ : state) {
    registry.RenderObjects(nullptr, nullptr);
    benchmark::DoNotOptimize(g_Sink);
  }
  registry.DeleteAllFields();
}
BENCHMARK(RegistryDraw);

void PlainDraw(benchmark::State& state) {
  CWorldObjectRegistry registry;
  std::vector<CWorldObject*> objects = Fill(registry);
  std::stable_sort(objects.begin(), objects.end(),
                   [](const CWorldObject* a, const CWorldObject* b) { return a->layer < b->layer; });
  for (auto _ : state) {
    for (CWorldObject* object : objects) object->Render();
    benchmark::DoNotOptimize(g_Sink);
  }
  registry.DeleteAllFields();
}
BENCHMARK(PlainDraw);

void RegistryPick(benchmark::State& state) {
  CWorldObjectRegistry registry;
  Fill(registry);
  int n = 0;
  for (auto _ : state) {
    const float x = float((n * 97) % 1024), y = float((n * 61) % 768);
    ++n;
    benchmark::DoNotOptimize(registry.PickObjectAt(x, y, nullptr, false));
  }
  registry.DeleteAllFields();
}
BENCHMARK(RegistryPick);

void PlainPick(benchmark::State& state) {
  CWorldObjectRegistry registry;
  std::vector<CWorldObject*> all = Fill(registry);
  // Per field, in drawing order; the pick walks one field from the top.
  std::vector<std::vector<CWorldObject*>> byField(kFields);
  for (size_t i = 0; i < all.size(); ++i) byField[i / (kObjects / kFields)].push_back(all[i]);
  for (auto& list : byField)
    std::stable_sort(list.begin(), list.end(),
                     [](const CWorldObject* a, const CWorldObject* b) { return a->layer < b->layer; });
  int n = 0;
  for (auto _ : state) {
    const float x = float((n * 97) % 1024), y = float((n * 61) % 768);
    ++n;
    CWorldObject* found = nullptr;
    const auto& list = byField[std::min(kFields - 1, int(x) / 256)];
    for (auto it = list.rbegin(); it != list.rend() && !found; ++it)
      if ((*it)->HitTest(x, y)) found = *it;
    benchmark::DoNotOptimize(found);
  }
  registry.DeleteAllFields();
}
BENCHMARK(PlainPick);

}  // namespace
