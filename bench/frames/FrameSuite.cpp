// The renderer's frame suite: every kind of frame a casual game draws
// (FrameScenes.h), drawn through the engine and, in the same run and on the
// same cores, by its peers: pixman (in bands on as many threads),
// SDL2's software renderer and Mesa's llvmpipe. Each benchmark is one frame kind at one size, SIMD
// level and thread count. Every iteration draws the frame once with each renderer in turn, so all
// of them see the same load on the machine; the times reported are the best frame of each (the
// least disturbed by other work; medians are printed beside them), with the process pinned to as
// many cores as it uses threads, the least busy ones when the benchmark starts. After the timing
// the engine's picture is compared with pixman's, and a picture out of tolerance fails the run.
//
// Options besides Google Benchmark's: --suite_frames=N frames per benchmark
// (default 15), --suite_quick (the two main thread counts only),
// --suite_engine_only (no peer timed, for profiling the engine).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineFrameRenderer.h"
#include "FrameScenes.h"
#include "PictureCompare.h"
#include "PixmanFrameRenderer.h"
#include "SdlFrameRenderer.h"
#include "platform/gfx/PixelSpansAvx2.h"
#if defined(FRAME_SUITE_LLVMPIPE)
#include "LlvmpipeFrameRenderer.h"
#endif

namespace {

int g_Frames = 15;
bool g_EngineOnly = false;

struct Config {
  FrameKind kind;
  int width, height;
  bool avx2;
  int threads;
};

std::string ConfigName(const Config& c) {
  return std::string(FrameKindName(c.kind)) + "/" + std::to_string(c.width) + "x" +
         std::to_string(c.height) + "/" + (c.avx2 ? "avx2" : "sse2") + "/" +
         std::to_string(c.threads) + "t";
}

// Best and median frame times of one renderer, in milliseconds; none when it
// did not draw.
struct Timing {
  std::vector<double> frames;
  bool Drawn() const { return !frames.empty(); }
  double Best() const { return *std::min_element(frames.begin(), frames.end()); }
  double Median() const {
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

struct Result {
  Config config;
  Timing engine, pixman, sdl, llvmpipe;
  Timing single;  // the engine on one thread, in the rows of several
  PictureDifference picture;
  int woken = 0;  // the engine's workers woken by its last frame
  std::string note;
};
std::vector<Result> g_Results;

// Scenes live as long as the renderers that point into them.
const FrameScene& SceneFor(FrameKind kind, int width, int height) {
  static std::map<std::tuple<int, int, int>, std::unique_ptr<FrameScene>> scenes;
  auto& scene = scenes[{int(kind), width, height}];
  if (!scene) scene = std::make_unique<FrameScene>(MakeFrameScene(kind, width, height));
  return *scene;
}

// The CPUs the process may use at start.
std::vector<int> AllowedCpus() {
  static const std::vector<int> cpus = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> list;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set)) list.push_back(i);
    return list;
  }();
  return cpus;
}

// Busy and idle time of every CPU since boot, by CPU number, from /proc/stat.
std::map<int, std::pair<uint64_t, uint64_t>> CpuTimes() {
  std::map<int, std::pair<uint64_t, uint64_t>> times;
  std::ifstream stat("/proc/stat");
  std::string line;
  while (std::getline(stat, line)) {
    int cpu = -1;
    unsigned long long user, nice, system, idle, iowait, irq, softirq;
    if (std::sscanf(line.c_str(), "cpu%d %llu %llu %llu %llu %llu %llu %llu", &cpu, &user, &nice,
                    &system, &idle, &iowait, &irq, &softirq) == 8)
      times[cpu] = {user + nice + system + irq + softirq, idle + iowait};
  }
  return times;
}

// The allowed CPUs, least busy over a quarter of a second first.
std::vector<int> IdlestCpus() {
  const auto before = CpuTimes();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const auto after = CpuTimes();
  std::vector<std::pair<double, int>> busy;
  for (int cpu : AllowedCpus()) {
    double share = 0;
    auto a = before.find(cpu), b = after.find(cpu);
    if (a != before.end() && b != after.end()) {
      const double used = double(b->second.first - a->second.first);
      const double idle = double(b->second.second - a->second.second);
      share = used + idle > 0 ? used / (used + idle) : 0;
    }
    busy.push_back({share, cpu});
  }
  std::sort(busy.begin(), busy.end());
  std::vector<int> cpus;
  for (const auto& [share, cpu] : busy) cpus.push_back(cpu);
  return cpus;
}

// Pins the calling thread, and every thread it starts from now on, to count
// of the allowed CPUs, the least busy (all of them for 0).
void PinTo(int count) {
  const std::vector<int> cpus = count == 0 ? AllowedCpus() : IdlestCpus();
  cpu_set_t set;
  CPU_ZERO(&set);
  for (size_t i = 0; i < cpus.size() && (count == 0 || int(i) < count); ++i) CPU_SET(cpus[i], &set);
  sched_setaffinity(0, sizeof set, &set);
}

double TimeMs(FrameRenderer& r) {
  const auto t0 = std::chrono::steady_clock::now();
  r.Draw();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void RunFrame(benchmark::State& state, Config c) {
  PinTo(c.threads);
  gfxAllowAvx2(c.avx2);
  const FrameScene& scene = SceneFor(c.kind, c.width, c.height);
  Result result;
  result.config = c;

  EngineFrameRenderer engine(scene, c.threads);
  // The same engine on one thread, timed in the same iterations: the gain of
  // the threads, measured under the same load.
  std::unique_ptr<EngineFrameRenderer> single;
  if (c.threads > 1) single = std::make_unique<EngineFrameRenderer>(scene, 1);
  // pixman in as many bands on as many threads as the engine has.
  PixmanFrameRenderer pixman(scene, c.threads);
  std::unique_ptr<SdlFrameRenderer> sdl;
  if (c.threads == 1 && !g_EngineOnly) sdl = std::make_unique<SdlFrameRenderer>(scene);
  std::unique_ptr<FrameRenderer> llvmpipe;
#if defined(FRAME_SUITE_LLVMPIPE)
  if (!g_EngineOnly) llvmpipe = std::make_unique<LlvmpipeFrameRenderer>(scene, c.threads);
#endif
  if (!engine.Problem().empty()) {
    state.SkipWithError(engine.Problem().c_str());
    PinTo(0);
    return;
  }
  // Peers time what they can draw.
  std::vector<std::pair<FrameRenderer*, Timing*>> peers;
  if (pixman.Problem().empty() && !g_EngineOnly) peers.push_back({&pixman, &result.pixman});
  if (single && single->Problem().empty()) peers.push_back({single.get(), &result.single});
  if (sdl && sdl->Problem().empty()) peers.push_back({sdl.get(), &result.sdl});
  if (llvmpipe && llvmpipe->Problem().empty()) peers.push_back({llvmpipe.get(), &result.llvmpipe});
  if (sdl && !sdl->Problem().empty()) result.note += "SDL: " + sdl->Problem() + "; ";
  if (llvmpipe && !llvmpipe->Problem().empty())
    result.note += "llvmpipe: " + llvmpipe->Problem() + "; ";

  // One untimed frame each: textures decoded, caches and pools warm.
  engine.Draw();
  for (auto& [renderer, timing] : peers) renderer->Draw();
  for (auto _ : state) {
    const double own = TimeMs(engine);
    result.engine.frames.push_back(own);
    for (auto& [renderer, timing] : peers) timing->frames.push_back(TimeMs(*renderer));
    state.SetIterationTime(own / 1000);
  }

  if (pixman.Problem().empty()) {
    if (g_EngineOnly) pixman.Draw();
    result.picture = ComparePictures(engine.Picture(), pixman.Picture());
  } else {
    result.note += "pixman: " + pixman.Problem() + "; ";
  }
  result.woken = engine.WorkersWoken();
  state.counters["ours_ms"] = result.engine.Best();
  state.counters["woken"] = result.woken;
  auto ratio = [&](const char* name, const Timing& peer) {
    if (!peer.Drawn()) return;
    state.counters[std::string(name) + "_ms"] = peer.Best();
    state.counters[std::string("x_") + name] = result.engine.Best() / peer.Best();
  };
  ratio("pixman", result.pixman);
  ratio("sdl", result.sdl);
  ratio("llvmpipe", result.llvmpipe);
  ratio("1t", result.single);
  state.counters["diff_mean"] = result.picture.mean;
  if (!result.picture.Close()) state.SkipWithError("the engine's picture is not pixman's");
  g_Results.push_back(result);
  gfxAllowAvx2(true);
  PinTo(0);
}

void Register(bool quick) {
  const int cores = int(AllowedCpus().size());
  const FrameKind kinds[] = {
      FrameKind::Reference, FrameKind::RotatedSprites, FrameKind::Layers, FrameKind::SubpixelLayers,
      FrameKind::Glyphs,    FrameKind::Gradient,       FrameKind::Fade,   FrameKind::HiddenObject};
  const std::pair<int, int> sizes[] = {{1024, 768}, {1920, 1080}};
  std::vector<Config> configs;
  for (FrameKind kind : kinds)
    for (auto [w, h] : sizes) {
      if (!quick) configs.push_back({kind, w, h, false, 1});
      configs.push_back({kind, w, h, true, 1});
      if (cores >= 4) configs.push_back({kind, w, h, true, 4});
      if (cores > 4 && !quick) configs.push_back({kind, w, h, true, cores});
    }
  for (const Config& c : configs)
    benchmark::RegisterBenchmark(("frame/" + ConfigName(c)).c_str(),
                                 [c](benchmark::State& s) { RunFrame(s, c); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(g_Frames);
}

std::string Cell(const Timing& t, double own) {
  if (!t.Drawn()) return "         -               -";
  char text[64];
  std::snprintf(text, sizeof text, "%7.2f (%6.2f) %6.2fx", t.Best(), t.Median(), own / t.Best());
  return text;
}

// The system's load averages, to judge how disturbed the times are.
std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  double one = 0, five = 0;
  if (!(file >> one >> five)) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f (1 min), %.1f (5 min)", one, five);
  return text;
}

void PrintTable() {
  std::printf(
      "\nFrame suite: best frame of %d (median in brackets), milliseconds; 'x' is the engine's\n"
      "time divided by the peer's (below 1: the engine is faster). Every renderer draws each\n"
      "frame in turn in one process, pinned to as many cores as the engine has threads, the\n"
      "least busy when the benchmark starts (llvmpipe gets as many rasterizer threads, pixman\n"
      "as many bands of rows each on a thread); SDL is single-threaded and runs in the\n"
      "one-thread rows; '1 thread' is the engine itself on one thread, timed in the same\n"
      "iterations of the rows with several; '(woken)' counts the\n"
      "rasterizer workers the engine's frame woke. 'picture' is the engine's\n"
      "mean channel difference from pixman's picture and the share of pixels more than %d\n"
      "apart. %d cores; load average at the end %s.\n\n",
      g_Frames, PictureDifference::kFar, int(AllowedCpus().size()), LoadAverage().c_str());
  std::printf("%-18s %-9s %-4s %3s  %-18s  %-25s  %-25s  %-25s  %-25s  %s\n", "frame", "size",
              "simd", "thr", "engine (woken)", "pixman", "1 thread", "SDL", "llvmpipe", "picture");
  for (const Result& r : g_Results) {
    const Config& c = r.config;
    const double own = r.engine.Best();
    char size[16], engine[32], picture[48];
    std::snprintf(size, sizeof size, "%dx%d", c.width, c.height);
    std::snprintf(engine, sizeof engine, "%7.2f (%6.2f) %d", own, r.engine.Median(), r.woken);
    std::snprintf(picture, sizeof picture, "%.2f %.2f%%%s", r.picture.mean,
                  r.picture.shareOver * 100, r.picture.Close() ? "" : " MISMATCH");
    std::printf("%-18s %-9s %-4s %3d  %-18s  %s  %s  %s  %s  %s %s\n", FrameKindName(c.kind), size,
                c.avx2 ? "avx2" : "sse2", c.threads, engine, Cell(r.pixman, own).c_str(),
                Cell(r.single, own).c_str(), Cell(r.sdl, own).c_str(),
                Cell(r.llvmpipe, own).c_str(), picture, r.note.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--suite_frames=", 15) == 0) {
      g_Frames = std::max(1, std::atoi(argv[i] + 15));
    } else if (std::strcmp(argv[i], "--suite_quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--suite_engine_only") == 0) {
      g_EngineOnly = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int count = int(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  Register(quick);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  bool close = true;
  for (const Result& r : g_Results) close = close && r.picture.Close();
  return close ? 0 : 1;
}
