// A stand-in engine for the drawing classes' tests: records the quads drawn,
// answers texture sizes and texture loads from fixtures, serves files and
// sound handles from memory, makes fake render targets, records the sound and
// target calls, draws chosen random numbers and answers input from a scripted
// state. Install() makes it the one engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineInstallation.h"
#include "engine/Engine_Impl.h"

class RecordingEngine : public Engine_Impl {
 public:
  struct TextureInfo {
    int width = 0, height = 0;            // the device texture
    int imageWidth = 0, imageHeight = 0;  // the image in the file
  };
  struct TextureLoad {
    std::string name;
    bool mipmaps = false;
  };

  // A new engine of the kind that becomes the engine GetEngineInterface hands
  // out, holding one reference of its own so that the drawing objects'
  // releases never free it.
  template <class Kind = RecordingEngine>
  static Kind* Install() {
    auto* engine = new Kind();
    engine->m_Installation = std::make_unique<EngineInstallation>(engine);
    return engine;
  }
  // References held by others than the test.
  static int Users() { return g_EngineRefCount - 1; }
  // Drops the test's reference (the engine goes) and restores the one before.
  static void Uninstall(RecordingEngine* engine) {
    const std::unique_ptr<EngineInstallation> installation = std::move(engine->m_Installation);
    g_EngineRefCount = 1;
    engine->Interface_Release();
  }

  // A distinct texture pointer per index; never dereferenced.
  static gfxTexture* FakeTexture(int index) {
    static char storage[64];
    return reinterpret_cast<gfxTexture*>(&storage[index]);
  }
  engTextureHandle AddTexture(int index, TextureInfo info) {
    textures[FakeTexture(index)] = info;
    return engTextureHandle(FakeTexture(index));
  }
  void AddTextureFile(const std::string& name, int index, TextureInfo info) {
    textures[FakeTexture(index)] = info;
    textureFiles[name] = FakeTexture(index);
  }

  void Gfx_DrawQuad(const engQuadPrim* quad) override { quads.push_back(*quad); }

  int Texture_GetWidth(const engTextureHandle* texture, bool imageSize) override {
    const TextureInfo* info = Find(texture);
    return info ? (imageSize ? info->imageWidth : info->width) : 0;
  }
  int Texture_GetHeight(const engTextureHandle* texture, bool imageSize) override {
    const TextureInfo* info = Find(texture);
    return info ? (imageSize ? info->imageHeight : info->height) : 0;
  }
  [[nodiscard]] engTextureHandle Texture_Load(const char* name, uint32_t size,
                                              bool mipmaps) override {
    textureLoads.push_back({size == 0 ? name : "<bytes>", mipmaps});
    auto it = textureFiles.find(name);
    if (it == textureFiles.end()) return engTextureHandle();
    if (!cacheTextures) return engTextureHandle(it->second);
    // Like the engine's cache: one handle per texture, one use per load.
    CachedTexture& cached = m_Cache[it->second];
    if (cached.uses++ == 0) cached.handle = it->second;
    return cached.handle;
  }
  void Texture_Free(engTextureHandle texture) override {
    freedTextures.push_back(texture.Texture());
    auto it = m_Cache.find(texture.Texture());
    if (it != m_Cache.end() && --it->second.uses == 0) m_Cache.erase(it);
  }
  // Loads still counted by the cache for a texture.
  int CachedUses(int index) const {
    auto it = m_Cache.find(FakeTexture(index));
    return it == m_Cache.end() ? 0 : it->second.uses;
  }

  // Sound files by name: each load answers the handle given here (0 when the
  // name is unknown) and is recorded in calls, as are frees and targets.
  [[nodiscard]] engEffect Effect_Load(const void* name, uint32_t) override {
    return LoadSound("Effect", name);
  }
  void Effect_Free(engEffect effect) override { Call("Effect_Free " + std::to_string(effect)); }
  [[nodiscard]] engMusic Music_Load(const void* name, uint32_t) override {
    return LoadSound("Music", name);
  }
  void Music_Free(engMusic music) override { Call("Music_Free " + std::to_string(music)); }
  void Music_SetAmplify(engMusic music, int value) override {
    Call("Music_SetAmplify " + std::to_string(music) + " " + std::to_string(value));
  }
  [[nodiscard]] engStream Stream_Load(const void* name, uint32_t) override {
    return LoadSound("Stream", name);
  }
  void Stream_Free(engStream stream) override { Call("Stream_Free " + std::to_string(stream)); }

  // Targets are numbered from 1 in creation order; never dereferenced.
  [[nodiscard]] engRenderTarget* Target_Create(int width, int height, bool depth,
                                               bool backBuffer) override {
    Call("Target_Create " + std::to_string(width) + "x" + std::to_string(height) +
         (depth ? " depth" : "") + (backBuffer ? " backbuffer" : ""));
    return reinterpret_cast<engRenderTarget*>(++m_Targets);
  }
  void Target_Free(engRenderTarget* target) override {
    Call("Target_Free " + std::to_string(reinterpret_cast<uintptr_t>(target)));
  }

  [[nodiscard]] void* Resource_Load(const char* name, uint32_t* size) override {
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    auto buffer = std::make_unique<char[]>(it->second.size() + 1);
    std::memcpy(buffer.get(), it->second.data(), it->second.size());
    if (size) *size = static_cast<uint32_t>(it->second.size());
    void* data = buffer.get();
    m_Loaded[data] = std::move(buffer);
    return data;
  }
  void Resource_Free(void* data) override { m_Loaded.erase(data); }
  size_t FilesHeld() const { return m_Loaded.size(); }

  // Draws the next of randomFractions across the range, or the minimum when
  // none is queued.
  float Random_FloatInRange(float min, float max) override {
    randomCalls.push_back({min, max});
    if (randomFractions.empty()) return min;
    const float f = randomFractions.front();
    randomFractions.pop_front();
    return min + (max - min) * f;
  }

  // What the input operations answer; the test sets it before each frame.
  struct InputState {
    float mouseX = 0.0f, mouseY = 0.0f;
    int wheel = 0;
    bool mouseOver = false;
    std::set<int> wentDown = {}, wentUp = {}, held = {};
    int key = 0, chr = 0;
  };
  void Input_GetMousePos(float* x, float* y) override {
    *x = input.mouseX;
    *y = input.mouseY;
  }
  int Input_GetMouseWheel() override { return input.wheel; }
  bool Input_IsMouseOver() override { return input.mouseOver; }
  bool Input_KeyWentDown(int key) override { return input.wentDown.count(key) != 0; }
  bool Input_KeyWentUp(int key) override { return input.wentUp.count(key) != 0; }
  bool Input_IsKeyHeld(int key) override { return input.held.count(key) != 0; }
  int Input_GetKey() override { return input.key; }
  int Input_GetChar() override { return input.chr; }

  __attribute__((format(printf, 2, 3))) void System_Log(const char* format, ...) override {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log.emplace_back(text);
  }

  std::vector<engQuadPrim> quads;
  std::map<gfxTexture*, TextureInfo> textures;
  std::map<std::string, gfxTexture*> textureFiles;
  std::vector<TextureLoad> textureLoads;
  std::vector<gfxTexture*> freedTextures;
  std::map<std::string, std::string> files;
  std::vector<std::pair<float, float>> randomCalls;
  std::deque<float> randomFractions;
  InputState input;
  std::vector<std::string> log;
  bool cacheTextures = false;  // loads share a counted handle as the engine's cache does
  std::map<std::string, uint32_t> soundFiles;
  std::vector<std::string> calls;

 private:
  struct CachedTexture {
    engTextureHandle handle;
    int uses = 0;
  };

  uint32_t LoadSound(const char* kind, const void* name) {
    const std::string file = static_cast<const char*>(name);
    Call(std::string(kind) + "_Load " + file);
    auto it = soundFiles.find(file);
    return it == soundFiles.end() ? 0 : it->second;
  }
  void Call(std::string text) { calls.push_back(std::move(text)); }

  const TextureInfo* Find(const engTextureHandle* texture) const {
    if (!texture) return nullptr;
    auto it = textures.find(texture->Texture());
    return it == textures.end() ? nullptr : &it->second;
  }

  std::unique_ptr<EngineInstallation> m_Installation;
  std::map<void*, std::unique_ptr<char[]>> m_Loaded;
  std::map<gfxTexture*, CachedTexture> m_Cache;
  uintptr_t m_Targets = 0;
};

// Each test gets a fresh engine; every drawing object must have given its
// reference back by the end.
class RecordingEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = RecordingEngine::Install(); }
  void TearDown() override {
    EXPECT_EQ(RecordingEngine::Users(), 0) << "an object kept its engine reference";
    EXPECT_EQ(engine->FilesHeld(), 0u) << "a loaded file was not given back";
    RecordingEngine::Uninstall(engine);
  }

  RecordingEngine* engine = nullptr;
};
