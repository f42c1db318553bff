#include "app/DemoProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/FrameIntervals.h"
#include "app/ServiceSeams.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Primitives.h"
#include "platform/files/DataRoot.h"
#include "media/ParticleManager.h"
#include "platform/files/ExecutableFolder.h"
#include "platform/modules/VfsModule.h"

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kEscape = 27;
constexpr int kTileSide = 64;
constexpr int kLeftButton = 1;

// The frame and render callbacks take no arguments: the running scene.
struct DemoScene {
  DemoProgramOptions options;
  engTextureHandle tile;
  engEffect chime = 0;
  // The run's own effects, so a later run starts without emitters of this one.
  std::unique_ptr<CParticleManager> particles;
  std::vector<int> bursts;  // void-click bursts still showing
  int frames = 0;
  bool screenshotTaken = false;
  bool screenshotFailed = false;
  FrameIntervals intervals{1000.0 / 60};
};
DemoScene* s_Scene = nullptr;

// A tile of our own: a checker with a soft round edge.
engTextureHandle MakeTile() {
  engTextureHandle tile = g_Engine->Texture_Create(kTileSide, kTileSide);
  uint32_t* pixels = g_Engine->Texture_Lock(&tile, false);
  if (!pixels) return tile;
  for (int y = 0; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide; ++x) {
      const float r = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
      const uint32_t a = r >= 1 ? 0 : r < 0.85f ? 255 : uint32_t((1 - r) / 0.15f * 255);
      const bool light = ((x / 8) + (y / 8)) % 2 == 0;
      pixels[y * kTileSide + x] = a << 24 | (light ? 0xF0D070u : 0x804020u);
    }
  g_Engine->Texture_Unlock(&tile);
  return tile;
}

// A chime of our own as a 16-bit mono WAV: two partials with a soft decay.
std::vector<uint8_t> MakeChime() {
  constexpr int kRate = 22050, kSamples = kRate * 7 / 10;
  std::vector<uint8_t> wav;
  const auto put = [&wav](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(uint8_t(value >> (8 * i)));
  };
  const auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
  tag("RIFF");
  put(36 + kSamples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(kSamples * 2, 4);
  for (int i = 0; i < kSamples; ++i) {
    const float t = float(i) / kRate;
    const float v = (std::sin(6.2831853f * 880 * t) + 0.5f * std::sin(6.2831853f * 1320 * t)) *
                    std::exp(-5 * t) * std::min(1.0f, t * 200) * 0.4f;
    put(uint16_t(int16_t(v * 32767)), 2);
  }
  return wav;
}

engQuadPrim RotatedQuad(float cx, float cy, float half, float angle, uint32_t colour,
                        const engTextureHandle& texture, int blend) {
  engQuadPrim quad;
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const float c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < 4; ++i) {
    const float x = corner[i][0] * half, y = corner[i][1] * half;
    quad.v[i] = {cx + x * c - y * s,
                 cy + x * s + y * c,
                 0.5f,
                 colour,
                 corner[i][0] > 0 ? 1.0f : 0.0f,
                 corner[i][1] > 0 ? 1.0f : 0.0f};
  }
  quad.tex = texture;
  quad.blend = blend;
  return quad;
}

// A click starts a void-click burst at the mouse; bursts that ended go.
void ShowClickBursts(DemoScene& scene) {
  CParticleManager& particles = *scene.particles;
  if (g_Engine->Input_KeyWentDown(kLeftButton)) {
    int id = particles.Create("void_click");
    if (id != -1) {
      engVector mouse;
      g_Engine->Input_GetMousePos(&mouse.x, &mouse.y);
      particles.SetPosition(id, &mouse, true);
      particles.Start(id);
      scene.bursts.push_back(id);
    }
  }
  std::erase_if(scene.bursts, [&particles](int id) {
    particles.UpdateEmitter(g_Engine->Timer_GetFrameDelta(), id);
    if (particles.IsAlive(id)) return false;
    particles.Delete(id);
    return true;
  });
}

bool DemoFrame() {
  DemoScene& scene = *s_Scene;
  if (g_Engine->Input_KeyWentDown(kEscape)) return true;
  if (scene.chime && (scene.frames == 1 || g_Engine->Input_KeyWentDown(kLeftButton)))
    (void)g_Engine->Effect_PlayWithParams(scene.chime, 60);  // best effort: a chime may go unheard
  ShowClickBursts(scene);
  if (scene.options.frameLimit > 0 && scene.frames >= scene.options.frameLimit) {
    // The back buffer still holds the last frame drawn.
    if (!scene.options.screenshot.empty() && !scene.screenshotTaken) {
      // The engine tells why a shot could not be written.
      scene.screenshotFailed = !g_Engine->Screenshot_Write(scene.options.screenshot.c_str());
      scene.screenshotTaken = true;
    }
    return true;
  }
  return false;
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool DemoRender() {
  DemoScene& scene = *s_Scene;
  const double start = NowMs();
  if (!g_Engine->Gfx_BeginScene()) return false;
  ++scene.frames;
  const float t = g_Engine->Timer_GetTotalTime();
  const float w = kScreenWidth, h = kScreenHeight;
  g_Engine->Gfx_Clear(0xFF101828u);

  // Background: an untextured quad shading from blue to dusk.
  engQuadPrim sky;
  const uint32_t top = 0xFF203A68u, bottom = 0xFF6A3A50u;
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i)
    sky.v[i] = {corners[i][0], corners[i][1], 0.5f, i < 2 ? top : bottom, 0, 0};
  g_Engine->Gfx_DrawQuad(&sky);

  // A ring of tiles turning around the centre, tinted in turn.
  for (int k = 0; k < 12; ++k) {
    const float a = t * 0.6f + float(k) * 6.2831853f / 12;
    const float cx = w / 2 + std::cos(a) * 260, cy = h / 2 + std::sin(a) * 220;
    const uint32_t tint = k % 3 == 0 ? 0xFFFFFFFFu : k % 3 == 1 ? 0xFFFFC080u : 0xFF80C0FFu;
    const engQuadPrim tile = RotatedQuad(cx, cy, 40 + 8 * std::sin(t * 2 + float(k)), -a * 2, tint,
                                         scene.tile, BLEND_DEFAULT);
    g_Engine->Gfx_DrawQuad(&tile);
  }
  // Glowing additive squares pulsing in the middle.
  for (int k = 0; k < 3; ++k) {
    const uint32_t alpha = uint32_t(120 + 100 * std::sin(t * 3 + float(k) * 2.1f));
    const uint32_t colour = alpha << 24 | (k == 0 ? 0xFF4020u : k == 1 ? 0x20FF40u : 0x4060FFu);
    const engQuadPrim glow = RotatedQuad(w / 2, h / 2, 70 - 15 * float(k), t * float(k + 1), colour,
                                         engTextureHandle(), BLEND_ALPHAADD);
    g_Engine->Gfx_DrawQuad(&glow);
  }
  // A star of lines and a crosshair at the mouse.
  for (int k = 0; k < 24; ++k) {
    const float a = -t * 0.3f + float(k) * 6.2831853f / 24;
    g_Engine->Gfx_DrawLine(w / 2 + std::cos(a) * 90, h / 2 + std::sin(a) * 90,
                           w / 2 + std::cos(a) * 150, h / 2 + std::sin(a) * 150, 0xC0FFFFFFu);
  }
  for (int id : scene.bursts) scene.particles->Render(id, nullptr, false);
  float mx = 0, my = 0;
  g_Engine->Input_GetMousePos(&mx, &my);
  g_Engine->Gfx_DrawLine(mx - 10, my, mx + 11, my, 0xFFFFFF00u);
  g_Engine->Gfx_DrawLine(mx, my - 10, mx, my + 11, 0xFFFFFF00u);
  g_Engine->Gfx_EndScene();
  // The frame is shown: the time between shown frames is what the eye sees.
  if (scene.options.frameReport) {
    const double shown = NowMs();
    scene.intervals.Shown(shown, shown - start);
  }
  return false;
}

// Empty when a file can be written at path; the system's reason otherwise.
// An existing file is left as it is, a new one is removed again.
std::string WhyNotWritable(const std::string& path) {
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return {};
}

}  // namespace

int RunDemoProgram(const DemoProgramOptions& options) {
  std::error_code error;
  if (!options.dataRoot.empty() && !std::filesystem::is_directory(options.dataRoot, error)) {
    std::fprintf(stderr, "Data folder not found: %s\n", options.dataRoot.c_str());
    return 1;
  }
  // Set before the module loads: it is told the root once.
  SetDataRoot(options.dataRoot);
  InstallServiceSeams();

  // A shot that cannot be written is refused before the window opens.
  if (!options.screenshot.empty()) {
    const std::string why = WhyNotWritable(options.screenshot);
    if (!why.empty()) {
      std::fprintf(stderr, "Can't write screenshot %s: %s\n", options.screenshot.c_str(),
                   why.c_str());
      return 1;
    }
  }

  // The file system module sits in the modules folder next to the program.
  const bool ownModule =
      !g_VfsModule && LoadVfsModule((ExecutableFolder() + "modules/libvfs.so").c_str());

  g_Engine = GetEngineInterface(ENGINE_VERSION);
  if (!g_Engine) {
    if (ownModule) UnloadVfsModule();
    return 1;
  }
  if (g_VfsModule) {
    g_Engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, VfsReadFile);
    g_Engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, VfsFreeFile);
  }
  DemoScene scene;
  scene.options = options;
  scene.intervals = FrameIntervals(options.framesPerSecond > 0 ? 1000.0 / options.framesPerSecond
                                                               : 1000.0 / 60);
  s_Scene = &scene;
  g_Engine->System_SetStateFunc(STATE_FRAME_FUNC, DemoFrame);
  g_Engine->System_SetStateFunc(STATE_RENDER_FUNC, DemoRender);
  g_Engine->System_SetStateBool(STATE_WINDOWED, true);
  g_Engine->System_SetStateBool(STATE_SHOW_SPLASH, options.showSplash);
  // Without an audio device the engine runs silent.
  g_Engine->System_SetStateBool(STATE_USE_SOUND, true);
  g_Engine->System_SetStateInt(STATE_SCREEN_WIDTH, kScreenWidth);
  g_Engine->System_SetStateInt(STATE_SCREEN_HEIGHT, kScreenHeight);
  g_Engine->System_SetStateInt(STATE_FPS, options.framesPerSecond);
  g_Engine->System_SetStateWString(STATE_TITLE, u"Adventure");

  int result = 0;
  if (g_Engine->System_Initiate()) {
    scene.tile = MakeTile();
    const std::vector<uint8_t> chime = MakeChime();
    scene.chime = g_Engine->Effect_Load(chime.data(), uint32_t(chime.size()));
    scene.particles = std::make_unique<CParticleManager>();
    scene.particles->Init();
    if (!g_Engine->System_Start() || scene.screenshotFailed) result = 1;
    scene.particles.reset();
    if (options.frameReport) std::printf("%s\n", scene.intervals.Report().c_str());
    if (!options.screenshot.empty() && !scene.screenshotTaken) {
      std::fprintf(stderr, "No screenshot: the program ended before frame %d\n",
                   options.frameLimit);
      result = 1;
    }
    g_Engine->Effect_Free(scene.chime);
    g_Engine->Texture_Free(scene.tile);
    scene.tile = engTextureHandle();
  } else {
    result = 1;  // the engine has told why
  }
  g_Engine->System_Finish();
  s_Scene = nullptr;
  g_Engine->Interface_Release();
  g_Engine = nullptr;
  if (ownModule) UnloadVfsModule();
  return result;
}
