/*
 * Turns a frame scene into engine textures and quads once, then replays that list for each frame
 * and copies the result out of the back buffer. The constructor starts the engine, sets the
 * device's state and converts textures before quads, because quads refer to textures by index. If
 * the engine does not start, it stores a problem text and prepares nothing, so check Problem()
 * before calling Draw() or Picture(). The scene is held by reference and must outlive the
 * renderer.
 */
#include "EngineFrameRenderer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Engine_Impl.h"
#include "platform/gfx/Device.h"

class BenchEngine : public Engine_Impl {
 public:
  bool Start(int width, int height) {
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_System.screenWidth = width;
    m_System.screenHeight = height;
    m_System.windowed = true;
    m_System.textureFilter = true;
    // The headless desktop has no full-screen mode of every size; the
    // engine says so on stderr, which would break the suite's table.
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    const bool started = Gfx_Startup();
    if (saved >= 0) dup2(saved, 2);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return started;
  }
  // Quads hold texture handles too, so both lists are emptied by hand: as members they would
  // otherwise live until after Gfx_Shutdown.
  ~BenchEngine() override {
    quads.clear();
    textures.clear();
    Gfx_Shutdown();  // frees the textures
  }

  engTextureHandle MakeTexture(const SceneTexture& source) {
    engTextureHandle handle = Texture_Create(source.width, source.height, false);
    gfxTexture* texture = handle.Texture();
    gfxLockedRect locked;
    if (texture && texture->LockRect(0, &locked, nullptr, 0)) {
      for (int y = 0; y < source.height; ++y) {
        // The pitch counts bytes, so the row is found with a byte pointer before the cast to
        // texels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                size_t(y) * size_t(locked.pitch));
        for (int x = 0; x < source.width; ++x) row[x] = source.texels[size_t(y) * source.width + x];
      }
      if (!texture->UnlockRect(0)) std::fprintf(stderr, "frame suite: texture unlock failed\n");
    }
    return handle;
  }

  std::vector<engTextureHandle> textures;
  std::vector<engQuadPrim> quads;
};

EngineFrameRenderer::EngineFrameRenderer(const FrameScene& scene, int threads)
    : m_Engine(std::make_unique<BenchEngine>()), m_Scene(scene) {
  BenchEngine& e = *m_Engine;
  if (!e.Start(scene.width, scene.height)) {
    m_Problem = "the engine did not start";
    return;
  }
  gfxDevice& device = *e.Gfx_GetDevice();
  device.SetRasterThreads(threads);
  // The game's render callback draws with clamped texture addressing.
  device.SetSamplerState(0, gfxSamplerState::AddressU, GFX_ADDRESS_CLAMP);
  device.SetSamplerState(0, gfxSamplerState::AddressV, GFX_ADDRESS_CLAMP);
  for (const SceneTexture& t : scene.textures) e.textures.push_back(e.MakeTexture(t));
  for (const SceneQuad& q : scene.quads) {
    engQuadPrim p;
    for (int i = 0; i < 4; ++i) p.v[i] = {q.x[i], q.y[i], 0.5f, q.colour[i], q.u[i], q.v[i]};
    // An index of -1 leaves the quad's texture as engQuadPrim sets it up.
    if (q.texture >= 0) p.tex = e.textures[size_t(q.texture)];
    p.blend = q.blend == SceneBlend::Alpha ? BLEND_DEFAULT : BLEND_COLORMUL | BLEND_ALPHAADD;
    e.quads.push_back(p);
  }
}

EngineFrameRenderer::~EngineFrameRenderer() = default;

void EngineFrameRenderer::Draw() {
  BenchEngine& e = *m_Engine;
  gfxDevice& device = *e.Gfx_GetDevice();
  // The difference of two readings gives this frame's wakes; if the scene cannot begin, m_Woken
  // keeps its old value.
  const int before = device.Stats().workersWoken;
  if (!e.Gfx_BeginScene(nullptr)) return;
  e.Gfx_Clear(m_Scene.clearColour);
  for (const engQuadPrim& q : e.quads) e.Gfx_DrawQuad(&q);
  e.Gfx_EndScene();
  m_Woken = device.Stats().workersWoken - before;
}

std::vector<uint32_t> EngineFrameRenderer::Picture() {
  gfxSurface* back = m_Engine->Gfx_GetDevice()->GetBackBuffer();
  return std::vector<uint32_t>(back->Pixels(),
                               back->Pixels() + size_t(back->Width()) * back->Height());
}
