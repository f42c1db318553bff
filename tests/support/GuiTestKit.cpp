/*
 * Builds a self-contained world for interface tests: a scripted engine, a fake file system and
 * fixture resources, put in place by the kit's constructor and undone by its destructor. Tests add
 * files, load layers from XML text and run frames; each frame feeds input to the GUI manager, and
 * the quads it draws are read back as named sprites and text runs. Texture calls go either to
 * in-memory fixtures or to a real device, depending on whether the engine lists the texture as a
 * fixture. The fake file system lives in file-scope variables, so two kits must not be alive at
 * once.
 */
#include "support/GuiTestKit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "dialogs/DialogControls.h"
#include "engine/EngineGlobal.h"
#include "games/CurrentGame.h"
#include "games/GuiGameAnswers.h"
#include "gui/BackGround.h"
#include "gui/GuiManager.h"
#include "gui/hud/HudControls.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "platform/gfx/Texture.h"
#include "platform/modules/VfsModule.h"
#include "platform/particles/EffectFile.h"

namespace {

// ---- the fake file-system module

std::map<std::string, std::string> s_Files;
bool s_HasPack = false;
// One slot for the module that was in place before the kit. A second kit made while the first
// lives would save the fake module here and lose the real one.
const VfsModuleInterface* s_SavedModule = nullptr;

// Map keys and lookups both pass through here, so a file added as "data/a.xml" is found when asked
// for as "data\a.xml". Letter case is kept and must match. A null name becomes the empty string.
std::string Normal(const char* name) {
  std::string text = name ? name : "";
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The caller owns the returned buffer and gives it back through FakeFree, so it has to come from
// malloc. A missing file gives null and leaves size untouched.
void* FakeRead(const char* name, uint32_t* size) {
  const auto it = s_Files.find(Normal(name));
  if (it == s_Files.end()) return nullptr;
  char* buffer = static_cast<char*>(std::malloc(it->second.size() + 1));
  std::memcpy(buffer, it->second.data(), it->second.size());
  // The extra zero byte lets text be read as a C string, and it is not counted in the reported
  // size.
  buffer[it->second.size()] = '\0';
  if (size) *size = static_cast<uint32_t>(it->second.size());
  return buffer;
}
void FakeReserved() {}
// Takes the address of the caller's pointer and nulls it, so a second call on the same pointer
// does nothing.
void FakeFree(void** buffer) {
  if (!buffer) return;
  std::free(*buffer);
  *buffer = nullptr;
}
int FakeInitialise(const char*) { return 1; }
int FakeHasPack() { return s_HasPack ? 1 : 0; }
void FakeSetMode(int) {}
void FakeRelease(int) {}

// The entries are matched by position to the interface's fields, so their order must follow that
// struct. The reserved stub fills two slots.
const VfsModuleInterface kFakeModule = {VFS_MODULE_VERSION, &FakeRead,       &FakeReserved,
                                        &FakeFree,          &FakeInitialise, &FakeReserved,
                                        &FakeHasPack,       &FakeSetMode,    &FakeRelease};

std::vector<uint32_t> Filled(int width, int height, uint32_t argb) {
  return std::vector<uint32_t>(size_t(width) * size_t(height), argb);
}

// "Char" lines of every printable ASCII character, 16 a row.
std::string FontFile() {
  std::string text = "[ENGINEFONT]\r\nBitmap = fnt_test.png\r\n";
  for (int code = 32; code < 127; ++code) {
    // 'A' (65) is cell 33, thus column 1 and row 2, at pixel 8, 32. The 95 characters take six
    // rows of 16, which is why the font picture is 128 x 96. DrawLog reverses this sum, so the two
    // must change together.
    const int cell = code - 32;
    char line[64];
    std::snprintf(line, sizeof line, "Char = %X, %d, %d, 8, 16, 0, 0\r\n", code, (cell % 16) * 8,
                  (cell / 16) * 16);
    text += line;
  }
  return text;
}

}  // namespace

// ---- engine

int GuiTestEngine::Random_IntInRange(int min, int max) {
  if (randomInts.empty()) return RecordingEngine::Random_IntInRange(min, max);
  const int value = randomInts.front();
  randomInts.pop_front();
  // std::clamp needs its upper bound not to lie below the lower one. With min 5 and max 2 both
  // bounds become 5, and so does the answer.
  return std::clamp(value, min, std::max(min, max));
}

bool GuiTestEngine::StartDevice() {
  // A window, never a screen mode: the test display has none.
  m_System.windowed = true;
  // Once the device runs, the short circuit skips a second start, so the single shutdown in the
  // destructor balances it.
  m_Device = m_Device || Gfx_Startup();
  return m_Device;
}

GuiTestEngine::~GuiTestEngine() {
  if (m_Device) Gfx_Shutdown();
}

int GuiTestEngine::Texture_GetWidth(const engTextureHandle* texture, bool imageSize) {
  return OnDevice(texture) ? Engine_Impl::Texture_GetWidth(texture, imageSize)
                           : RecordingEngine::Texture_GetWidth(texture, imageSize);
}

int GuiTestEngine::Texture_GetHeight(const engTextureHandle* texture, bool imageSize) {
  return OnDevice(texture) ? Engine_Impl::Texture_GetHeight(texture, imageSize)
                           : RecordingEngine::Texture_GetHeight(texture, imageSize);
}

// The test is made on the handle passed in, before either engine forgets the texture.
void GuiTestEngine::Texture_Free(engTextureHandle texture) {
  if (OnDevice(&texture))
    Engine_Impl::Texture_Free(texture);
  else
    RecordingEngine::Texture_Free(texture);
}

void GuiTestEngine::Texture_Unlock(const engTextureHandle* texture) {
  // Fixture texels are handed out straight from their vector, so there is nothing to write back or
  // release for them.
  if (OnDevice(texture)) Engine_Impl::Texture_Unlock(texture);
}

// For a fixture the result points into the stored texels, so writes through it stay. The pitch
// counts texels, not bytes: in a 4 x 4 fixture, left 2 and top 1 give element 6. The width, height
// and readOnly arguments play no part there. Device textures are not counted in locks.
uint32_t* GuiTestEngine::Texture_Lock(const engTextureHandle* texture, bool readOnly, int left,
                                      int top, int width, int height, int* pitch) {
  if (OnDevice(texture))
    return Engine_Impl::Texture_Lock(texture, readOnly, left, top, width, height, pitch);
  if (!texture) return nullptr;
  const auto it = m_Pixels.find(texture->Texture());
  if (it == m_Pixels.end()) return nullptr;
  ++locks;
  if (pitch) *pitch = it->second.width;
  return it->second.pixels.data() + size_t(top) * size_t(it->second.width) + size_t(left);
}

engEffect GuiTestEngine::Effect_LoadResource(const char* name) {
  effectFiles.emplace_back(name ? name : "");
  // Handles are positions plus one, which keeps 0 free for "no effect". Loading the same file
  // twice gives two handles.
  return engEffect(effectFiles.size());
}

engChannel GuiTestEngine::Effect_PlayLooped(engEffect effect, bool loop, int volume, bool onlyNew) {
  const size_t index = size_t(effect);
  // An unknown handle answers channel 0 and records no play.
  if (index < 1 || index > effectFiles.size()) return 0;
  effectPlays.push_back({effectFiles[index - 1], loop, volume, onlyNew});
  // The size is taken after the push, so the first play gets channel 101.
  return engChannel(100 + effectPlays.size());
}

gfxTexture* GuiTestEngine::AddPixelTexture(const std::string& file, int width, int height,
                                           std::vector<uint32_t> pixels) {
  auto texture = std::make_unique<gfxTexture>(nullptr, width, height, 1, GFX_USAGE_NONE,
                                              gfxFormat::A8R8G8B8, gfxPool::Managed);
  gfxTexture* raw = texture.get();
  // Being listed here is what makes OnDevice answer false, so this texture's sizes and locks are
  // served from the fixture even while a device runs.
  textures[raw] = {width, height, width, height};
  textureFiles[file] = raw;
  m_Pixels[raw] = {std::move(texture), width, std::move(pixels)};
  return raw;
}

// ---- sounds

class GuiTestKit::SoundRecorder : public ISoundDescPlayer {
 public:
  // Keeps references to the kit's own lists, so the recorder must not be used after the kit is
  // gone.
  SoundRecorder(std::vector<std::string>& plays, std::vector<int>& ends)
      : m_Plays(plays), m_Ends(ends) {}
  std::optional<int> PlayAtPlayerVolume(const std::string& name, bool) override {
    m_Plays.push_back(name);
    return int(m_Plays.size());
  }
  void EndChannel(int channel, bool) override { m_Ends.push_back(channel); }
  // Sounds count as finished at once, so code that waits for one to end goes on without delay.
  bool IsChannelPlaying(int) override { return false; }

 private:
  std::vector<std::string>& m_Plays;
  std::vector<int>& m_Ends;
};

// ---- the kit

GuiTestKit::GuiTestKit() {
  // The program registers these at start-up; interface files name them.
  RegisterHudControls();
  RegisterDialogControls();
  InstallGuiGameContext();
  InstallPlayedGames();
  m_Engine = RecordingEngine::Install<GuiTestEngine>();
  // The old engine has to be noted before the next line replaces it, as the destructor puts it
  // back.
  m_PreviousEngine = g_Engine;
  g_Engine = m_Engine;
  // A fixed seed makes unscripted draws repeat from run to run.
  m_Engine->Random_Seed(12345);

  s_Files.clear();
  s_HasPack = false;
  s_SavedModule = g_VfsModule;
  g_VfsModule = &kFakeModule;

  // Stores each fixture under its file name for the resource scripts and under its texture for
  // DrawLog, which turns textures back into names.
  const auto sprite = [this](const char* name, int width, int height,
                             std::vector<uint32_t> pixels) {
    m_TextureNames[m_Engine->AddPixelTexture(std::string("Fixtures/") + name + ".png", width,
                                             height, std::move(pixels))] = name;
  };
  std::vector<uint32_t> halfOpaque(16);
  // Both halves are the same green and differ in alpha alone: texel 5 is in column 1 and opaque,
  // texel 6 in column 2 and transparent.
  for (int i = 0; i < 16; ++i) halfOpaque[size_t(i)] = (i % 4) < 2 ? 0xFF00FF00u : 0x0000FF00u;
  sprite("spt_4x4", 4, 4, halfOpaque);
  sprite("spt_4x4_mask", 4, 4, Filled(4, 4, 0xFFFFFFFFu));
  sprite("spt_100x50", 100, 50, Filled(100, 50, 0xFFFFFFFFu));
  sprite("spt_64x32", 64, 32, Filled(64, 32, 0xFFFFFFFFu));
  sprite("spt_200x100", 200, 100, Filled(200, 100, 0xFFFFFFFFu));
  sprite("spt_select", 4, 4, Filled(4, 4, 0xFFFF00FFu));
  m_FontTexture =
      m_Engine->AddPixelTexture("Fixtures/fnt_test.png", 128, 96, Filled(128, 96, 0xFFFFFFFFu));
  m_Engine->files["Fixtures/fnt_test.fnt"] = FontFile();
  std::string script;
  // Runs before the animation picture is added below, so that one does not end up declared as a
  // sprite.
  for (const auto& [texture, name] : m_TextureNames)
    script += "Sprite " + name + " { texture = \"Fixtures/" + name + ".png\" }\n";
  script += "Font fnt_test { filename = \"Fixtures/fnt_test.fnt\" }\n";
  m_Engine->files[kResources] = script;
  m_Engine->files["Fixtures/main.res"] =
      "Sprite spt_select { texture = \"Fixtures/spt_select.png\" }\n"
      "Font fnt_test { filename = \"Fixtures/fnt_test.fnt\" }\n"
      "Font fnt_test_2 { filename = \"Fixtures/fnt_test.fnt\" }\n";

  // Two 8 x 8 frames side by side fill the 16 x 8 picture. Its quads are logged as "anim_test",
  // whichever frame they show.
  m_TextureNames[m_Engine->AddPixelTexture("Fixtures/anims.png", 16, 8,
                                           Filled(16, 8, 0xFFFFFFFFu))] = "anim_test";
  m_Engine->files["Fixtures/anims.res"] =
      "Animation anim_part { texture = \"Fixtures/anims.png\" rect = 0,0,8,8 frames = 2 fps = 10 "
      "}\n";
  AddFile("data/Scripts/Animations/Animations.xml",
          "<Animations><Animation><name>anim_test</name><path>Fixtures/anim_test.xml</path>"
          "</Animation></Animations>");
  AddFile("Fixtures/anim_test.xml",
          "<Animation><Resource path=\"Fixtures/anims.res\"><part><name>anim_part</name></part>"
          "</Resource></Animation>");
  g_AnimationLibrary.Init();

  AddFile(kParticleListFile,
          "<magic_particles><array><particle><name>fx_test</name><dir>Fixtures/fx_test.fx</dir>"
          "</particle></array></magic_particles>");
  AddFile("Fixtures/fx_test.fx", QuietEffect("quiet"));
  g_ParticleManager.Init();
  // The effect's one image is never found: its prototype loads here, once
  // per run, and what that logs is not the test's.
  g_ParticleManager.Preload("fx_test");

  g_MainResources = std::make_unique<engResourceSet>("Fixtures/main.res");
  g_MainFont = g_MainResources->GetFont("fnt_test");

  m_Sounds = std::make_unique<SoundRecorder>(soundPlays, soundEnds);
  SetSoundDescPlayer(m_Sounds.get());
  ListenToAllEvents();
  // Cleared last, so a test does not see the log entries and locks of the set-up itself.
  m_Engine->log.clear();
  m_Engine->locks = 0;
}

GuiTestKit::~GuiTestKit() {
  // Interface objects go first, while the registry, sounds, resources and engine they may still
  // use are in place.
  g_GuiManager.CloseModalDialogs(nullptr);
  g_GuiManager.ReleaseCurrentLayer();
  for (int layer = 0; layer < kGuiLayerCount; ++layer)
    if (CGuiContainer* container = g_GuiManager.GetLayerContainer(layer)) container->Release();
  g_GuiManager.ClearActiveDialog();
  g_GuiEventRegistry.Clear();
  g_CurrentGameDesc = nullptr;
  g_CheatsOn = false;
  g_AnimationLibrary.Load(nullptr);
  g_SoundManager.Shutdown();
  SetSoundDescPlayer(nullptr);
  // The font was obtained from the main resources, so the pointer is cleared before they are
  // destroyed.
  g_MainFont = nullptr;
  g_MainResources.reset();
  g_VfsModule = s_SavedModule;
  s_Files.clear();
  g_Engine = m_PreviousEngine;
  // Checked after the releases above and before the engine is uninstalled, so a count left over
  // points to a leaked object.
  EXPECT_EQ(RecordingEngine::Users(), 0) << "an object kept its engine reference";
  RecordingEngine::Uninstall(m_Engine);
}

void GuiTestKit::AddFile(const std::string& path, std::string text) {
  s_Files[Normal(path.c_str())] = std::move(text);
}

void GuiTestKit::AddManagerSound(const std::string& name) {
  // The name serves as the file too, which is why ManagerPlays, reading back file names, returns
  // the sound names.
  g_SoundManager.AddSoundSetting(name, name);
}

std::vector<std::string> GuiTestKit::ManagerPlays() const {
  std::vector<std::string> names;
  for (const GuiTestEngine::TEffectPlay& play : m_Engine->effectPlays) names.push_back(play.file);
  return names;
}

void GuiTestKit::SetHasPack(bool hasPack) { s_HasPack = hasPack; }

bool GuiTestKit::LoadLayer(int layer, const std::string& xml) {
  // A layer out of range has no entry in the file table, but the request still reaches the manager
  // so that a test can see its answer.
  if (layer >= 0 && layer < kGuiLayerCount) AddFile(g_GuiLayerFiles[layer], xml);
  return g_GuiManager.LoadLayer(layer);
}

// Null resources leave the element out. The body goes in as it stands, without escaping, so it
// must already be valid XML.
std::string GuiTestKit::GuiFile(const std::string& body, float x, float y, const char* resources) {
  std::string text = "<gui name=\"test\">";
  if (resources) text += std::string("<Resources>") + resources + "</Resources>";
  char pos[96];
  std::snprintf(pos, sizeof pos, "<pos x=\"%g\" y=\"%g\"/>", double(x), double(y));
  return text + pos + body + "</gui>";
}

void GuiTestKit::RunFrame(const TFrameInput& input, float dt) {
  RecordingEngine::InputState& state = m_Engine->input;
  // Wipes the last frame's input, so a key or button lasts one frame unless the test passes it
  // again.
  state = {};
  state.mouseX = input.mouseX;
  state.mouseY = input.mouseY;
  state.mouseOver = true;
  state.wentDown = input.wentDown;
  state.wentUp = input.wentUp;
  state.held = input.held;
  state.key = input.key;
  state.chr = input.chr;
  state.wheel = input.wheel;
  m_Engine->frameDelta = dt;
  m_Engine->totalTime += dt;
  // Emptied before the input is delivered, so anything drawn from here on belongs to this frame.
  ClearDrawLog();
  if (input.chr) g_GuiManager.OnChar(input.chr);
  if (input.key) g_GuiManager.OnKey(input.key);
  g_GuiManager.Update(dt);
  g_GuiManager.RenderControls();
  g_GuiManager.RenderDialogs(false);
  g_GuiManager.RenderDialogs(true);
}

std::vector<TDrawn> GuiTestKit::DrawLog() const {
  std::vector<TDrawn> log;
  for (const engQuadPrim& quad : m_Engine->quads) {
    TDrawn drawn;
    float right = quad.v[0].x, bottom = quad.v[0].y;
    drawn.x = quad.v[0].x;
    drawn.y = quad.v[0].y;
    // The box is taken over all corners, so mirrored or rotated quads still give a positive size.
    for (const engVtx& v : quad.v) {
      drawn.x = std::min(drawn.x, v.x);
      drawn.y = std::min(drawn.y, v.y);
      right = std::max(right, v.x);
      bottom = std::max(bottom, v.y);
    }
    drawn.width = right - drawn.x;
    drawn.height = bottom - drawn.y;
    drawn.argb = quad.v[0].colour;
    drawn.blend = quad.blend;
    gfxTexture* texture = quad.tex.Texture();
    if (texture && texture == m_FontTexture) {
      // Reads the glyph back from the first corner's texture coordinates, which must be the
      // glyph's top left: 8/128 gives column 1, 32/96 gives row 2, and 32 + 2 * 16 + 1 is 65, 'A'.
      // Rounding absorbs float error.
      const int column = int(std::lround(quad.v[0].tx * 128.0f / kGlyphWidth));
      const int row = int(std::lround(quad.v[0].ty * 96.0f / kGlyphHeight));
      const char glyph = char(32 + row * 16 + column);
      TDrawn* run = log.empty() ? nullptr : &log.back();
      // A glyph joins the previous entry if that is text with the same top, colour and blend. A
      // sprite drawn between them starts a new run; a horizontal gap does not.
      if (run && run->text && run->y == drawn.y && run->argb == drawn.argb &&
          run->blend == drawn.blend) {
        run->what += glyph;
        run->width = right - run->x;
        continue;
      }
      drawn.text = true;
      drawn.what = std::string(1, glyph);
    } else {
      const auto name = m_TextureNames.find(texture);
      drawn.what = name == m_TextureNames.end() ? "?" : name->second;
    }
    log.push_back(drawn);
  }
  return log;
}

void GuiTestKit::ListenToAllEvents() {
  // The registry holds the addresses of these elements, so they are unsubscribed before the vector
  // is emptied.
  for (TListener& listener : m_Listeners) g_GuiEventRegistry.UnsubscribeAll(&listener);
  m_Listeners.clear();
  m_Listeners.reserve(size_t(kGuiEventCount + kGameEventCount));
  for (int event = 0; event < kGuiEventCount; ++event)
    m_Listeners.push_back({this, GUI_CHANNEL_INTERFACE, event});
  for (int event = 0; event < kGameEventCount; ++event)
    m_Listeners.push_back({this, GUI_CHANNEL_GAME, event});
  // Subscribing waits until the list is complete, because each element's address is handed out and
  // must not move afterwards.
  for (TListener& listener : m_Listeners)
    g_GuiEventRegistry.SubscribeAny(listener.channel, listener.event, &listener, &Hear);
}

void GuiTestKit::Hear(void* sender, void* context) {
  const auto* listener = static_cast<const TListener*>(context);
  listener->kit->events.push_back({listener->channel, listener->event, sender});
}

std::string GuiTestKit::QuietEffect(const char* emitterName) {
  fxEffectDesc effect;
  fxEmitterDesc emitter;
  emitter.name = emitterName;
  emitter.loop = true;
  emitter.types = {fxTypeDesc()};
  fxImageDesc image;
  image.fileName = "quiet.png";
  image.width = image.height = 1;
  effect.images = {image};
  effect.emitters = {emitter};
  const std::vector<uint8_t> bytes = fxWriteEffect(effect);
  // Built from a range, so zero bytes inside the binary effect do not cut the string short.
  return std::string(bytes.begin(), bytes.end());
}

// Appends to the stored script, so sprites from earlier calls stay. The new names are not entered
// in m_TextureNames, so DrawLog does not report them. The set is rebuilt, and pointers taken from
// the old one become invalid; hence the font is fetched again.
void GuiTestKit::AddMainSprites(const std::map<std::string, std::string>& sprites) {
  std::string script = m_Engine->files["Fixtures/main.res"];
  for (const auto& [name, fixture] : sprites)
    script += "Sprite " + name + " { texture = \"Fixtures/" + fixture + ".png\" }\n";
  m_Engine->files["Fixtures/main.res"] = script;
  g_MainResources = std::make_unique<engResourceSet>("Fixtures/main.res");
  g_MainFont = g_MainResources->GetFont("fnt_test");
}
