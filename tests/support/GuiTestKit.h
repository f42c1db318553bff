// The shared set-up of the interface, dialog and scene tests. While a
// GuiTestKit lives:
// - its engine (a RecordingEngine, also g_Engine) runs a test clock, draws
//   scripted random numbers, records clipping, screenshots and drawn quads,
//   and serves texture locks from small ARGB fixtures;
// - a fake file-system module is g_VfsModule: files from a map, the pack
//   switchable; tests write their interface files into it as XML strings;
// - the resource script kResources declares sprites of known sizes, the main
//   resources hold "spt_select" and the fixed-width font "fnt_test" (also
//   g_MainFont) with a second copy "fnt_test_2", the animation library knows "anim_test" and the
//   particle manager "fx_test";
// - sound references play into a recorder (by name), and an event log hears
//   every id of both event channels.
// The kit releases every GUI layer, the registry and the globals it set when
// it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/RecordingEngine.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "xml/SoundDesc.h"

class gfxTexture;

// The engine of the kit.
class GuiTestEngine : public RecordingEngine {
 public:
  struct TClip {
    int x, y, width, height;
    bool operator==(const TClip&) const = default;
  };

  float Timer_GetFrameDelta() override { return frameDelta; }
  float Timer_GetTotalTime() override { return totalTime; }
  // The next of randomInts (kept in range), else the engine's seeded draw.
  int Random_IntInRange(int min, int max) override;
  void Gfx_SetClipping(int x, int y, int width, int height) override {
    clips.push_back({x, y, width, height});
  }
  void System_SaveScreenshot(const char* fileName) override {
    screenshots.emplace_back(fileName ? fileName : "");
  }
  // A scene always opens; the calls that frame it are counted.
  [[nodiscard]] bool Gfx_BeginScene(engRenderTarget*) override {
    ++scenesBegun;
    return true;
  }
  void Gfx_EndScene() override { ++scenesEnded; }
  void Gfx_Clear(uint32_t) override {}
  // Texture filtering switched: the value and how many quads were drawn then.
  void System_SetStateBool(int state, bool value) override {
    if (state == STATE_TEXTURE_FILTER) filterChanges.push_back({value, quads.size()});
    RecordingEngine::System_SetStateBool(state, value);
  }
  std::vector<std::pair<bool, size_t>> filterChanges;
  void Channel_PauseAll() override { ++pauseAlls; }
  void Channel_ResumeAll() override { ++resumeAlls; }
  uint32_t* Texture_Lock(const engTextureHandle* texture, bool readOnly, int left, int top,
                         int width, int height, int* pitch) override;
  void Texture_Unlock(const engTextureHandle* texture) override;
  // Starts a headless software device, on which textures are made from image
  // bytes; such textures (none of the fixtures) are the device's to size,
  // lock and free. The device goes with the engine.
  [[nodiscard]] bool StartDevice();
  ~GuiTestEngine() override;
  int Texture_GetWidth(const engTextureHandle* texture, bool imageSize) override;
  int Texture_GetHeight(const engTextureHandle* texture, bool imageSize) override;
  void Texture_Free(engTextureHandle texture) override;
  // Sounds of the sound manager: a load answers a handle for the file name;
  // a play is recorded in effectPlays under that file, and its channel is 100
  // plus its position in the list plus one. Stopped channels are kept in
  // stoppedChannels.
  struct TEffectPlay {
    std::string file;
    bool loop = false;
    int volume = 0;
    bool onlyNew = false;
  };
  [[nodiscard]] engEffect Effect_LoadResource(const char* name) override;
  [[nodiscard]] engChannel Effect_PlayLooped(engEffect effect, bool loop, int volume,
                                             bool onlyNew) override;
  void Channel_Stop(engChannel channel) override { stoppedChannels.push_back(int(channel)); }
  std::vector<std::string> effectFiles;
  std::vector<TEffectPlay> effectPlays;
  std::vector<int> stoppedChannels;

  // A texture of that file name whose texels are the given ARGB values (row
  // by row); it can be locked. Returns the texture.
  gfxTexture* AddPixelTexture(const std::string& file, int width, int height,
                              std::vector<uint32_t> pixels);

  float frameDelta = 0.01f;
  float totalTime = 0.0f;
  std::deque<int> randomInts;
  std::vector<TClip> clips;
  std::vector<std::string> screenshots;
  int locks = 0;  // texture locks served
  int scenesBegun = 0, scenesEnded = 0, pauseAlls = 0, resumeAlls = 0;

 private:
  struct TPixelTexture {
    std::unique_ptr<gfxTexture> texture;
    int width = 0;
    std::vector<uint32_t> pixels;
  };
  std::map<gfxTexture*, TPixelTexture> m_Pixels;
  bool m_Device = false;
  bool OnDevice(const engTextureHandle* texture) const {
    return m_Device && texture && textures.count(texture->Texture()) == 0;
  }
};

// One drawn quad, or a run of glyphs of "fnt_test" drawn one after another
// on one line.
struct TDrawn {
  std::string what;  // the sprite's name, or the text of the run
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  uint32_t argb = 0;
  int blend = 0;
  bool text = false;
};

// What the input answers during one frame.
struct TFrameInput {
  float mouseX = 0.0f, mouseY = 0.0f;
  std::set<int> wentDown = {}, wentUp = {}, held = {};
  int key = 0;
  int chr = 0;
  int wheel = 0;
};

struct TPostedEvent {
  int channel = 0;
  int event = 0;
  void* sender = nullptr;
  bool operator==(const TPostedEvent&) const = default;
};

class GuiTestKit {
 public:
  // The fixture resource script: 4x4 "spt_4x4" (columns 0 and 1 opaque,
  // 2 and 3 transparent) with "spt_4x4_mask", and opaque "spt_100x50",
  // "spt_64x32" and "spt_200x100"; "fnt_test" too.
  static constexpr const char* kResources = "Fixtures/gui.res";
  // Glyphs of "fnt_test": every printable ASCII character, 8 x 16.
  static constexpr float kGlyphWidth = 8.0f, kGlyphHeight = 16.0f;

  GuiTestKit();
  ~GuiTestKit();
  GuiTestKit(const GuiTestKit&) = delete;
  GuiTestKit& operator=(const GuiTestKit&) = delete;

  GuiTestEngine& Engine() const { return *m_Engine; }

  // A file the fake module serves.
  void AddFile(const std::string& path, std::string text);
  // The main resources again, with sprites of those names on the fixture
  // pictures named beside them ("spt_cloud" on "spt_200x100"); load layers after.
  void AddMainSprites(const std::map<std::string, std::string>& sprites);
  // Whether the fake module reports a pack (false: plain files).
  void SetHasPack(bool hasPack);
  // Serves the text as the layer's file and loads the layer (current).
  [[nodiscard]] bool LoadLayer(int layer, const std::string& xml);
  // A layer or control file: the root with "Resources" (kResources unless
  // given), "pos" and the body.
  // An effect file of one looping emitter that emits nothing: alive while it
  // plays.
  static std::string QuietEffect(const char* emitterName);
  static std::string GuiFile(const std::string& body, float x = 0.0f, float y = 0.0f,
                             const char* resources = kResources);

  // The GUI part of a frame: the input and clock set, then the character
  // and key, the update, the plain controls and both dialog passes. The
  // draw log holds this frame's drawing.
  void RunFrame(const TFrameInput& input, float dt = 0.01f);
  // The quads drawn since the last frame began (or the log was cleared).
  std::vector<TDrawn> DrawLog() const;
  void ClearDrawLog() { m_Engine->quads.clear(); }

  // A sound the sound manager knows by that name; its plays are recorded
  // in ManagerPlays.
  void AddManagerSound(const std::string& name);
  // Names of the sounds played through the sound manager, in order.
  std::vector<std::string> ManagerPlays() const;

  // Subscribes the event log to every id of both channels again (after a
  // test cleared the registry).
  void ListenToAllEvents();
  std::vector<TPostedEvent> events;
  // Names of the sounds played through sound references, in order; each
  // play's channel is its position in this list plus one.
  std::vector<std::string> soundPlays;
  // Channels of sound references ended (faded or at once), in order.
  std::vector<int> soundEnds;

 private:
  class SoundRecorder;
  struct TListener {
    GuiTestKit* kit;
    int channel;
    int event;
  };
  static void Hear(void* sender, void* context);

  TempDir m_Disk;  // empty: every data file comes from the fake module
  ScopedDataRoot m_Root{m_Disk.Path()};
  GuiTestEngine* m_Engine = nullptr;
  Engine_Impl* m_PreviousEngine = nullptr;
  std::unique_ptr<SoundRecorder> m_Sounds;
  std::map<gfxTexture*, std::string> m_TextureNames;
  gfxTexture* m_FontTexture = nullptr;
  std::vector<TListener> m_Listeners;
};
