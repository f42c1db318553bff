// What the effect tests share: a recording engine with a fixed frame delta,
// an empty data root, and g_ParticleManager serving two effects from a stand-in archive: the
// looping "trail_fx" (the flight trail) and the one-shot "burst_fx" that ends
// by itself about three seconds after it starts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/RecordingEngine.h"
#include "engine/ViewTransform.h"
#include "media/ParticleManager.h"
#include "platform/particles/EffectFile.h"
#include "xml/FakeVfs.h"

// Particle atlases get one texture that is never freed, and locks hand out
// scratch texels, so that the particle images are placed and particles
// drawn whichever test made the manager load an effect first.
class EffectEngine : public RecordingEngine {
 public:
  static constexpr int kAtlasTexture = 63;

  EffectEngine() { AddTextureFile("Data/Sprites/fx_textures/dot.png", 62, {4, 4, 4, 4}); }
  float Timer_GetFrameDelta() override { return delta; }
  engTextureHandle Texture_Create(int, int, bool) override {
    return engTextureHandle(FakeTexture(kAtlasTexture));
  }
  uint32_t* Texture_Lock(const engTextureHandle*, bool readOnly, int, int, int width, int height,
                         int* pitch) override {
    std::vector<uint32_t>& texels = readOnly ? m_ImageTexels : m_AtlasTexels;
    texels.assign(size_t(width) * size_t(height), 0xFFFFFFFFu);
    if (pitch) *pitch = width;
    return texels.data();
  }
  void Texture_Unlock(const engTextureHandle*) override {}

  float delta = 0.01f;

 private:
  std::vector<uint32_t> m_ImageTexels, m_AtlasTexels;
};

inline bool IsParticleQuad(const engQuadPrim& q) {
  return q.tex.Texture() == RecordingEngine::FakeTexture(EffectEngine::kAtlasTexture);
}
inline std::vector<engQuadPrim> SpriteQuads(const std::vector<engQuadPrim>& quads) {
  std::vector<engQuadPrim> sprites;
  for (const engQuadPrim& q : quads)
    if (!IsParticleQuad(q)) sprites.push_back(q);
  return sprites;
}
inline size_t ParticleQuadCount(const std::vector<engQuadPrim>& quads) {
  return quads.size() - SpriteQuads(quads).size();
}

inline fxEffectDesc FixtureEffect(float duration, bool loop, float rate, float life) {
  fxEffectDesc effect;
  fxImageDesc image;
  image.fileName = "dot.png";
  image.width = image.height = 4;
  effect.images = {image};
  fxEmitterDesc emitter;
  emitter.duration = duration;
  emitter.loop = loop;
  emitter.rate = {{0.0f, rate}};
  fxTypeDesc type;
  type.lifeMin = type.lifeMax = life;
  type.size = {{0.0f, 4.0f}};
  emitter.types = {type};
  effect.emitters = {emitter};
  return effect;
}

class EffectTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeVfs::Reset();
    engine = RecordingEngine::Install<EffectEngine>();
    g_Engine = engine;
    g_ViewTransform = CViewTransform();
    Serve("fx/trail.ptfx", FixtureEffect(1.0f, true, 60.0f, 0.5f));
    Serve("fx/burst.ptfx", FixtureEffect(2.0f, false, 20.0f, 1.0f));
    ListEffects(
        "<particle><name>trail_fx</name><dir>fx/trail.ptfx</dir></particle>"
        "<particle><name>burst_fx</name><dir>fx/burst.ptfx</dir><loop>0</loop></particle>");
  }
  void TearDown() override {
    // Retired emitters die out, so that the next test finds none.
    for (int i = 0; i < 4; ++i) g_ParticleManager.UpdateAll(10.0f);
    for (const auto& [group, ids] : g_ParticleManager.RetiredGroups())
      EXPECT_TRUE(ids.empty()) << "group " << group;
    g_ViewTransform = CViewTransform();
    EXPECT_EQ(FakeVfs::handedOut, FakeVfs::freed);
    g_ParticleManager.Shutdown();
    // Later tests of the program read their effects through the module.
    g_ParticleManager.SetFileReader(kModuleVfs);
    g_Engine = nullptr;
    RecordingEngine::Uninstall(engine);
  }

  // The particle list with the given entries; the manager reads it anew.
  static void ListEffects(const std::string& particles) {
    FakeVfs::files[kParticleListFile] =
        "<magic_particles><array>" + particles + "</array></magic_particles>";
    g_ParticleManager.SetFileReader(kFakeVfs);
    g_ParticleManager.Init();
  }
  static void Serve(const std::string& path, const fxEffectDesc& effect) {
    const std::vector<uint8_t> bytes = fxWriteEffect(effect);
    FakeVfs::files[path] = std::string(bytes.begin(), bytes.end());
  }
  static bool Exists(int id) { return g_ParticleManager.Layer().Exists(id); }
  static const std::vector<int>& Retired(int group) {
    static const std::vector<int> none;
    const auto it = g_ParticleManager.RetiredGroups().find(group);
    return it == g_ParticleManager.RetiredGroups().end() ? none : it->second;
  }

  EffectEngine* engine = nullptr;

 private:
  // No data of the working folder gets in the way of the stand-in archive.
  DataRootFolder m_Root;
};
