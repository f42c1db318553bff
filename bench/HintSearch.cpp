// One press of the hint button on a hidden-object scene of 400 listed
// objects, with four other scenes of the sub-location kept as saved texts
// in the profile, against the work a press cannot avoid: reading the same
// four texts with ReadSceneText and a std::stable_sort of 400 distances.
// The game runs on the games bench (the GUI test kit's recording engine),
// so this program builds only with the tests. Each iteration times both in
// thread CPU time, so the ratio holds on a loaded machine. Target: the
// press within 1.5 times the peer ("ratio").
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/HintBench.h"
#include "xml/HOScene.h"

namespace {

constexpr int kObjects = 400;
constexpr int kOtherScenes = 4;
constexpr int kOtherSceneObjects = 100;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A saved scene text of one field with objects of the fixture's
// descriptions spread over the screen.
std::string OtherSceneText(int seed) {
  std::string text =
      "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect>"
      "<left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect><objects>";
  for (int i = 0; i < kOtherSceneObjects; ++i) {
    const int x = (i * 97 + seed * 31) % 1000;
    const int y = (i * 61 + seed * 17) % 740;
    text += std::string("<object><name>") + (i % 2 ? "lamp" : "key") + "</name><position><x>" +
            std::to_string(x) + "</x><y>" + std::to_string(y) +
            "</y></position><rotation>0</rotation><hide>0</hide><type>1</type>"
            "<current_state>0</current_state></object>";
  }
  return text + "</objects></field></fields></Scene>";
}

// The hint bench outside a test run: set up once, pressed many times.
class Scene : public HintBench {
 public:
  Scene() {
    SetUp();
    if (HasFatalFailure()) return;
    TStateHidingObjDesc state = State("");
    state.sprite = "spt_lamp";
    for (int i = 0; i < kObjects; ++i)
      Place(i % 2 ? "lamp" : "key", float((i * 37) % 1000), float((i * 53) % 740), {state});
    TSubLocation& sub = g_CurrentLocation.Location.front();
    TGameProgress& record = bench.Profile().progress.sub_location_progress[0];
    record.sub_location_number = 0;
    for (int k = 0; k < kOtherScenes; ++k) {
      if (k > 0) {
        TGame other;
        other.n = 4 + k;
        other.full_path =
            std::string(LocationFixture::kFolder) + "/other" + std::to_string(other.n) + ".xml";
        sub.Games.push_back(other);
      }
      texts.push_back(OtherSceneText(k));
      record.game_texts[4 + k] = texts.back();
    }
    g_CurrentSubLocationDesc = &sub;
    game->game_params = {"finds:light#1|key#1", "find_count:2"};
    if (!game->Init()) return;
    ready = true;
  }
  ~Scene() override { TearDown(); }
  void TestBody() override {}

  std::vector<std::string> texts;
  bool ready = false;
};

void HintPress(benchmark::State& state) {
  Scene scene;
  if (!scene.ready) {
    state.SkipWithError("the hint scene did not start");
    return;
  }
  std::vector<engVector> positions;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects) positions.push_back(object->position);
  const engVector middle(512.0f, 384.0f);
  scene.game->OnHintButton();
  if (!scene.game->hint_target.object || scene.game->hint_other_scenes.size() != kOtherScenes) {
    state.SkipWithError("the press found no target or not the other scenes");
    return;
  }

  double ours = 0.0, theirs = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    scene.game->OnHintButton();
    benchmark::DoNotOptimize(scene.game->hint_target.object);
    ours += ThreadSeconds() - start;

    start = ThreadSeconds();
    for (const std::string& text : scene.texts) {
      THOScene read;
      benchmark::DoNotOptimize(ReadSceneText(text.c_str(), read));
    }
    std::vector<float> distances;
    distances.reserve(positions.size());
    for (const engVector& p : positions)
      distances.push_back(std::hypot(p.x - middle.x, p.y - middle.y));
    std::stable_sort(distances.begin(), distances.end());
    benchmark::DoNotOptimize(distances.data());
    theirs += ThreadSeconds() - start;
  }
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["press_us"] = ours / n * 1e6;
  state.counters["peer_us"] = theirs / n * 1e6;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["objects"] = double(positions.size());
}
BENCHMARK(HintPress);

}  // namespace
