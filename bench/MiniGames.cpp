// One update of a bundled puzzle against the software device drawing its
// window's frame, both on the same engine, run alternately.
// The energy chain (the loft's lantern circuit): its power recomputed from
// the source over the pictures' alpha overlaps, the links turned as the
// solution has them so the current runs the whole way to the lantern every
// update. Target: less than a quarter of the frame ("ratio").
// The flower painting (the workroom's window box): the carried brush over a
// tulip, so every update tests the brush against the tulips' pictures.
// Target: at most a tenth of the frame ("ratio").
// The jigsaw (the workroom's village at dusk): its build on the largest cut
// (the file reads, the cut along the region map and the scatter) against
// decoding its picture and region map alone. Target: at most three times
// the decoding ("ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "PuzzleWindowFrame.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "games/GameHudQueries.h"
#include "minigames/ClassicPuzzle.h"
#include "minigames/EnergyChain.h"
#include "minigames/Flower.h"
#include "platform/modules/VfsModule.h"

namespace {

constexpr const char* kChainDescription = "Data/Maps/village/Puzzles/chain.xml";
constexpr const char* kChainWindow = "Data/Maps/village/Images/Puzzles/chain_window.png";
constexpr const char* kBoxDescription = "Data/Maps/village/Puzzles/windowbox.xml";
constexpr const char* kBoxWindow = "Data/Maps/village/Images/Puzzles/windowbox_window.png";
constexpr const char* kPaletteScript = "Data/Gui/Hiding/palette.res";

void BM_EnergyChainUpdate(benchmark::State& state) {
  PuzzleWindowFrame bench(kChainWindow);
  CEnergyChain chain;
  bool ready = bench.ready && chain.LoadDescription(kChainDescription);
  if (ready) {
    for (TSpriteStates& e : chain.desc.Sprites_Desc_States) {
      ready = ready && e.first_state_sprite;
      const bool turned = e.mutex == CEnergyChain::kLink && e.need_state >= 0;
      e.state_index = turned ? e.need_state : e.first_state;
    }
    chain.board.field_data.position = engVector(kWindowX, kWindowY);
    chain.Update(1.0f / 60.0f);
    ready = ready && chain.target_lit;
  }
  if (!ready) {
    state.SkipWithError(
        "the bundled chain could not be read, or its solution does not reach the lantern");
    return;
  }
  TimeAgainstFrame(
      state, [&chain] { chain.Update(1.0f / 60.0f); }, [&] { return bench.Draw(chain); });
  chain.desc.Sprites_Desc_States.clear();
}
BENCHMARK(BM_EnergyChainUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The palette as a painting game reads it: the brush dipped, its tip (the
// paint mask) at the pointer.
std::unique_ptr<engResourceSet> g_Palette;
constexpr float kTipX = 18.0f, kTipY = 150.0f;

bool BrushInHand(TPaletteView& out) {
  out.state = 2;
  out.has_paint = true;
  out.brush = g_Palette ? g_Palette->GetSprite("spt_palette_brush_tip") : nullptr;
  out.grab_offset = engVector(kTipX, kTipY);
  return out.brush != nullptr;
}

void BM_FlowerPaintingUpdate(benchmark::State& state) {
  PuzzleWindowFrame bench(kBoxWindow);
  g_Palette = std::make_unique<engResourceSet>(kPaletteScript);
  g_GameHudQueries.paletteView = &BrushInHand;
  CFlower box;
  bool ready = bench.ready && box.LoadDescription(kBoxDescription);
  constexpr int kTulip = 2;
  if (ready) {
    box.board.field_data.position = engVector(kWindowX, kWindowY);
    // The brush's tip on the middle tulip's cup.
    const TSpriteStates& tulip = box.desc.Sprites_Desc_States[kTulip];
    const engVector cup = box.board.field_data.position + tulip.position + engVector(50, 50);
    bench.frame.engine.Input_SetMousePos(cup.x, cup.y);
    box.Update(1.0f / 60.0f);
    ready = CFlower::ShownLook(tulip) == CFlower::kTouched;
  }
  if (!ready) {
    state.SkipWithError("the bundled window box could not be read, or the brush touches no tulip");
  } else {
    TimeAgainstFrame(
        state, [&box] { box.Update(1.0f / 60.0f); }, [&] { return bench.Draw(box); });
  }
  box.desc.Sprites_Desc_States.clear();
  g_GameHudQueries.paletteView = nullptr;
  g_Palette.reset();
}
BENCHMARK(BM_FlowerPaintingUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr const char* kJigsawPicture = "Data/Maps/village/Images/Puzzles/jigsaw_picture.png";
constexpr const char* kJigsawCut = "Data/Maps/village/Images/Puzzles/jigsaw_cut42.png";
constexpr const char* kJigsawEdges = "Data/Maps/village/Images/Puzzles/jigsaw_edge42.png";
constexpr int kLargestCut = 3;

// Reads and decodes one image, then lets it go; false when it is missing.
bool DecodeImage(const char* name) {
  uint32_t size = 0;
  void* bytes = VfsReadFile(name, &size);
  if (!bytes) return false;
  gfxImageInfo info;
  const engTextureHandle texture = LoadTextureFromMemory(bytes, size, &info);
  VfsFreeFile(bytes);
  if (texture) g_Engine->Texture_Free(texture);
  return bool(texture);
}

void BM_JigsawBuild(benchmark::State& state) {
  PuzzleWindowFrame bench(kJigsawPicture);
  if (!bench.ready || !LoadVfsModule(ENGINE_VFS_MODULE_PATH, ENGINE_DATA_DIR)) {
    state.SkipWithError("the bundled jigsaw's picture is missing from the built data");
    return;
  }
  TProfile profile;
  profile.name = u"Bench";
  profile.options.puzzle_style = kLargestCut;
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Bench");
  CClassicPuzzle jigsaw;
  jigsaw.puzzle.Name_Puzzle = kJigsawPicture;
  jigsaw.puzzle.mask_alghorithm4 = kJigsawCut;
  jigsaw.puzzle.mask_blur4 = kJigsawEdges;
  jigsaw.puzzle.rects = {{20, 100, 170, 600}, {860, 100, 1000, 600}};
  if (!jigsaw.BuildPuzzle() || jigsaw.home_pieces.size() < 2 || !DecodeImage(kJigsawCut)) {
    state.SkipWithError("the bundled jigsaw's largest cut could not be built");
  } else {
    using Clock = std::chrono::steady_clock;
    double build = 0, decode = 0;
    for (auto _ : state) {
      jigsaw.ReleasePuzzle();
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(jigsaw.BuildPuzzle());
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(DecodeImage(kJigsawPicture) && DecodeImage(kJigsawCut));
      const auto t2 = Clock::now();
      build += std::chrono::duration<double>(t1 - t0).count();
      decode += std::chrono::duration<double>(t2 - t1).count();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["build_ms"] = build / n * 1000;
    state.counters["decode_ms"] = decode / n * 1000;
    state.counters["ratio"] = decode > 0 ? build / decode : 0;
    state.counters["pieces"] = double(jigsaw.home_pieces.size());
  }
  jigsaw.ReleasePuzzle();
  g_ProfileManager.SetCurrentName(u"");
  g_ProfileManager.RemoveProfile(u"Bench");
  UnloadVfsModule();
}
BENCHMARK(BM_JigsawBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
