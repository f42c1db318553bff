// The particle layer through the engine: 2,000 particles (four emitters of
// 500) updated and drawn each frame by the particle manager and its engine
// adapters, against the engine's own engSpriteParticles with four systems of
// 500 doing the same work in the same run. Target: at most 1.5 times the
// peer's time.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SpriteParticles.h"
#include "media/ParticleManager.h"
#include "platform/particles/EffectFile.h"

namespace {

// Builds one fountain effect twice, as an effect file for the particle manager and as a binary
// file for the engine's own particle systems, and times both in turn. The files are made in memory
// and reach the two sides through the bench engine's resource loading and the manager's file
// reader. Frames owns the engine, the manager and the peer systems, and runs both sides until
// their particle counts have settled. The benchmark then alternates one frame of each side,
// reports the manager's frame as the measured time and gives the comparison as counters.
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSystems = 4;
constexpr int kPerSystem = 500;
constexpr int kSide = 32;  // the particle image
constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kListFile = "Bench/particles.xml";

// A soft white dot.
uint32_t Texel(int x, int y) {
  // Distances are taken from pixel centres, so the dot is symmetric about 16, 16. The corner pixel
  // lies at about 1.37 times the radius; the clamp to 1 gives it alpha 0, where a negative value
  // could not be converted to unsigned.
  const float half = kSide / 2.0f;
  const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
  const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / half);
  return uint32_t((1.0f - r) * 255.0f) << 24 | 0xFFFFFFu;
}

std::vector<uint8_t> DotPng() {
  std::vector<uint32_t> pixels(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pixels[size_t(y) * kSide + x] = Texel(x, y);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = kSide;
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no buffer, this first call only works out the size needed. The second writes the PNG and
  // sets size to the bytes used, to which the vector is then cut.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
  png.resize(size);
  return png;
}

// Both sides: 250 particles a second living 2 seconds, rising in a 40° cone
// against gravity, 16 to 24 pixels, fading from warm to red, additive.
std::vector<uint8_t> EffectFile() {
  fxEffectDesc effect;
  fxImageDesc image;
  image.fileName = "dot.png";
  image.width = image.height = kSide;
  effect.images = {image};
  fxEmitterDesc emitter;
  emitter.duration = 10.0f;
  emitter.loop = true;
  emitter.rate = {{0.0f, 250.0f}};
  fxTypeDesc type;
  // The cap agrees with the steady state: 250 births a second times a life of 2 seconds is 500
  // alive. Changing the rate or the life without the cap would change the load, and PeerFile needs
  // the same change.
  type.maxParticles = kPerSystem;
  type.lifeMin = type.lifeMax = 2.0f;
  type.speedMin = 60.0f;
  type.speedMax = 120.0f;
  type.direction = 90.0f;
  type.spread = 40.0f;
  type.gravityY = 30.0f;
  type.spinMin = -60.0f;
  type.spinMax = 60.0f;
  type.size = {{0.0f, 16.0f}, {1.0f, 24.0f}};
  type.colour = {{0.0f, 0xFFE0A0}, {1.0f, 0xFF4020}};
  type.alpha = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  type.blend = fxBlend::Additive;
  emitter.types = {type};
  effect.emitters = {emitter};
  return fxWriteEffect(effect);
}

std::vector<uint8_t> PeerFile() {
  std::vector<uint8_t> bytes;
  // Writes the lowest byte first, so 250 becomes FA 00 00 00. Floats go the same way through their
  // bit patterns.
  const auto put = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  const auto f = [&put](float v) { put(std::bit_cast<uint32_t>(v)); };
  put(0);  // sprite slot
  put(250);
  f(-1.0f);  // endless
  f(2.0f);
  f(2.0f);
  f(0.0f);                                                  // direction: up
  f(0.698f);                                                // 40° spread
  put(0);                                                   // not relative
  // The values mirror EffectFile in other units: sizes are factors of the 32-pixel image, so 0.5
  // and 0.75 give 16 and 24 pixels, and colours are fractions, so E0 out of FF becomes 0.88.
  for (float v : {60.0f, 120.0f,                            // speed
                  30.0f, 30.0f,                             // gravity
                  0.0f,  0.0f,   0.0f,  0.0f,               // radial and tangential
                  0.5f,  0.75f,  0.0f,                      // size of the 32-pixel sprite
                  -1.0f, 1.0f,   1.0f,                      // spin
                  1.0f,  0.88f,  0.63f, 1.0f,               // colour at birth
                  1.0f,  0.25f,  0.13f, 0.0f, 0.0f, 0.0f})  // at the end, no variation
    f(v);
  // The fields above make 32 values of four bytes, 128 bytes in all. The resize gives the file
  // exactly PARTICLE_INFO_SIZE bytes, with zeros for whatever lies beyond the written fields.
  bytes.resize(PARTICLE_INFO_SIZE);
  return bytes;
}

class BenchEngine : public Engine_Impl {
 public:
  std::map<std::string, std::vector<uint8_t>> files;

  bool Start() {
    // The last argument 0 keeps a video driver already set in the environment; otherwise the dummy
    // driver lets the engine start without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_System.screenWidth = kWidth;
    m_System.screenHeight = kHeight;
    m_System.windowed = true;
    m_System.textureFilter = true;
    return Gfx_Startup();
  }
  ~BenchEngine() override { Gfx_Shutdown(); }

  // Looks the name up exactly as given and hands out a malloc copy, which Resource_Free must
  // release. An unknown name gives null and leaves size untouched.
  void* Resource_Load(const char* name, uint32_t* size) override {
    const auto it = files.find(name);
    if (it == files.end()) return nullptr;
    void* data = std::malloc(it->second.size());
    std::memcpy(data, it->second.data(), it->second.size());
    if (size) *size = uint32_t(it->second.size());
    return data;
  }
  void Resource_Free(void* data) override { std::free(data); }
};

// The effect list and file, served to the manager from memory.
std::map<std::string, std::vector<uint8_t>> g_Files;
void* ReadServed(const char* path, uint32_t* size) {
  const auto it = g_Files.find(path);
  if (it == g_Files.end()) return nullptr;
  void* data = std::malloc(it->second.size() + 1);
  std::memcpy(data, it->second.data(), it->second.size());
  // The extra zero byte ends the data for readers that treat it as a C string. It is not counted
  // in the reported size.
  static_cast<char*>(data)[it->second.size()] = 0;
  if (size) *size = uint32_t(it->second.size());
  return data;
}
void FreeServed(void* data) { std::free(data); }

// Spreads the four systems across the 1024-pixel width, at 160, 390, 620 and 850.
float SystemX(int i) { return 160.0f + 230.0f * float(i); }

// The bench engine is the one GetEngineInterface hands the sprites while it
// lives.
struct Installed {
  explicit Installed(Engine_Impl* engine) {
    g_EngineInstance = engine;
    g_EngineRefCount = 1;
    g_Engine = engine;
  }
  ~Installed() {
    g_EngineInstance = nullptr;
    g_EngineRefCount = 0;
    g_Engine = nullptr;
  }
};

// Member order matters: installed is declared after engine, so it is destroyed first and clears
// the global pointers before the engine itself goes. The early returns in the constructor leave
// ready false, which the benchmark checks before it draws anything.
struct Frames {
  BenchEngine engine;
  Installed installed{&engine};
  std::unique_ptr<CParticleManager> manager;
  std::vector<int> emitters;
  engTextureHandle peerTexture;
  std::unique_ptr<engQuadSprite> peerSprite;
  std::vector<std::unique_ptr<engSpriteParticles>> peers;
  bool ready = false;

  Frames() {
    if (!engine.Start()) return;
    const std::vector<uint8_t> png = DotPng();
    engine.files["Data/Sprites/fx_textures/dot.png"] = png;
    engine.files["bench.psi"] = PeerFile();
    const std::string list =
        "<magic_particles><array><particle><name>bench</name><dir>bench.ptfx</dir>"
        "</particle></array></magic_particles>";
    g_Files[kListFile].assign(list.begin(), list.end());
    g_Files["bench.ptfx"] = EffectFile();

    manager = std::make_unique<CParticleManager>();
    // The reader is set before LoadList, so both the list and the effect it names come from
    // g_Files. The dir entry in the list must match the key bench.ptfx.
    manager->SetFileReader({&ReadServed, &FreeServed});
    manager->Init();
    // A list of its own: the disk may hold the game's list under the usual name.
    if (!manager->LoadList(kListFile)) return;
    peerTexture =
        engine.Texture_Load(reinterpret_cast<const char*>(png.data()), uint32_t(png.size()));
    peerSprite =
        std::make_unique<engQuadSprite>(peerTexture, 0.0f, 0.0f, float(kSide), float(kSide));
    // Puts the hot spot at 16, 16, the middle of the image, so the peer's particles are centred on
    // their positions.
    peerSprite->hotX = peerSprite->hotY = kSide / 2.0f;
    peerSprite->quad.blend = BLEND_ALPHAADD | BLEND_COLORMUL;
    for (int i = 0; i < kSystems; ++i) {
      const int id = manager->Create("bench");
      if (id < 0) return;
      const engVector at(SystemX(i), 600.0f);
      manager->SetPosition(id, &at, true);
      manager->Start(id);
      emitters.push_back(id);
      auto peer = std::make_unique<engSpriteParticles>("bench.psi", peerSprite.get());
      peer->MoveTo(SystemX(i), 600.0f);
      peer->Fire();
      peers.push_back(std::move(peer));
    }
    // Two seconds in: both sides at their full 2,000 particles.
    for (int frame = 0; frame < 130; ++frame) {
      // 130 steps of a sixtieth make about 2.17 seconds, just past the 2-second life, so births
      // and deaths already balance when timing starts.
      for (int id : emitters) manager->UpdateEmitter(kStep, id);
      for (auto& peer : peers) peer->Update(kStep);
    }
    ready = true;
  }
  ~Frames() {
    // The manager and the peers go while the engine is still installed. The peers were given a
    // bare pointer to peerSprite, so they go before it, and the texture is freed after the sprite
    // that draws with it.
    manager.reset();
    peers.clear();
    peerSprite.reset();
    if (peerTexture) engine.Texture_Free(peerTexture);
    g_Files.clear();
  }

  // This count and PeerParticles are reported as counters, so a reader can see whether the two
  // sides carried the same load.
  size_t OurParticles() {
    size_t n = 0;
    for (int id : emitters) n += manager->Layer().Emitter(id)->ParticleCount();
    return n;
  }
  size_t PeerParticles() {
    size_t n = 0;
    for (auto& peer : peers) n += size_t(peer->aliveCount);
    return n;
  }

  // Updates all emitters before the scene opens, then clears and draws. Peer follows the same
  // sequence with the same clear colour, so the scene's fixed costs weigh equally on both times.
  void Ours() {
    for (int id : emitters) manager->UpdateEmitter(kStep, id);
    if (!engine.Gfx_BeginScene(nullptr)) return;
    engine.Gfx_Clear(0xFF000000u);
    for (int id : emitters) manager->Render(id, nullptr, false);
    engine.Gfx_EndScene();
  }
  void Peer() {
    for (auto& peer : peers) peer->Update(kStep);
    if (!engine.Gfx_BeginScene(nullptr)) return;
    engine.Gfx_Clear(0xFF000000u);
    for (auto& peer : peers) peer->Render();
    engine.Gfx_EndScene();
  }
};

// Our frame is the measured time; the peer's frame runs alternately with it
// so both see the same machine load.
void BM_Particles2000(benchmark::State& state) {
  Frames frames;
  if (!frames.ready) {
    state.SkipWithError("the engine or the effect could not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  // The best times start at 1e9 seconds, so the first frame replaces them. A peerBest still at 1e9
  // means no frame ran, and best_ratio is then reported as 0.
  double ours = 0, peer = 0, oursBest = 1e9, peerBest = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    frames.Ours();
    const auto t1 = Clock::now();
    frames.Peer();
    const auto t2 = Clock::now();
    const double own = std::chrono::duration<double>(t1 - t0).count();
    const double other = std::chrono::duration<double>(t2 - t1).count();
    ours += own;
    peer += other;
    oursBest = std::min(oursBest, own);
    peerBest = std::min(peerBest, other);
    // Only the manager's frame is handed over as the iteration's time. Together with UseManualTime
    // below, this keeps the peer's frame out of the measured result.
    state.SetIterationTime(own);
  }
  // At least 1, so the averages never divide by zero. With 6 ms against 4 ms on average, ratio is
  // 1.5.
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["ours_ms"] = ours / n * 1000;
  state.counters["peer_ms"] = peer / n * 1000;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  state.counters["best_ratio"] = peerBest < 1e9 ? oursBest / peerBest : 0;
  state.counters["ours_particles"] = double(frames.OurParticles());
  state.counters["peer_particles"] = double(frames.PeerParticles());
}
BENCHMARK(BM_Particles2000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
