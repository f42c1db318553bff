// The whole game on the bundled data, in-process and headless: start-up, a
// profile made through the profile manager, the main menu's play button, the
// loading of the village, its global map and its scene objects shot, a click
// on an object, the in-game menu by Escape and by the HUD, the exit question,
// quit; then a second start finds the profile and its progress. Input is
// scripted as the window's events, one step a frame once the step before has
// come true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/Profile.h"
#include "app/ProfileManager.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SceneState.h"
#include "games/BaseGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "platform/image/Image.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"
#include "support/ScriptedInput.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "world/CurrentGame.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

namespace fs = std::filesystem;

// Frames a run may take before the script gives up (quits and fails).
constexpr int kFrameBudget = 12000;


// One step of the script: when ready answers true, act runs and the next
// step waits from the following frame on.
struct TStep {
  std::string name;
  std::function<bool()> ready;
  std::function<void()> act;
};

class CScript {
 public:
  explicit CScript(std::vector<TStep> steps) : m_Steps(std::move(steps)) {}

  void OnFrame(int shown) {
    if (!m_Pending.empty()) {
      if (shown >= m_Pending.front().frame) {
        const TTimed& event = m_Pending.front();
        PostWindowEvent(event.type, event.key, event.x, event.y);
        m_Pending.erase(m_Pending.begin());
      }
      return;
    }
    if (m_Next >= m_Steps.size()) return;
    if (shown > kFrameBudget) {
      m_Failed = m_Steps[m_Next].name;
      m_Next = m_Steps.size();
      RequestQuit();
      return;
    }
    if (shown < m_WaitUntil || !m_Steps[m_Next].ready()) return;
    if (m_Steps[m_Next].act) m_Steps[m_Next].act();
    ++m_Next;
    // Dialogs slide and fade in: the next step waits a little.
    m_WaitUntil = shown + 30;
  }

  // The mouse comes over the point, presses and releases, a frame apart.
  void Click(float x, float y, int shown) {
    PostWindowEvent(platEventType::MouseMove, 0, x, y);
    m_Pending.push_back({shown + 1, platEventType::ButtonDown, PLAT_BUTTON_LEFT, x, y});
    m_Pending.push_back({shown + 2, platEventType::ButtonUp, PLAT_BUTTON_LEFT, x, y});
  }
  void Key(int key, int shown) {
    PostWindowEvent(platEventType::KeyDown, key, 0, 0);
    m_Pending.push_back({shown + 1, platEventType::KeyUp, key, 0.0f, 0.0f});
  }

  bool Finished() const { return m_Next >= m_Steps.size() && m_Failed.empty(); }
  // The step that was still waiting when the budget ran out, or the first
  // one not reached.
  std::string Stuck() const {
    if (!m_Failed.empty()) return m_Failed;
    return m_Next < m_Steps.size() ? m_Steps[m_Next].name : std::string();
  }

 private:
  struct TTimed {
    int frame;
    platEventType type;
    int key;
    float x, y;
  };

  std::vector<TStep> m_Steps;
  size_t m_Next = 0;
  int m_WaitUntil = 0;
  std::vector<TTimed> m_Pending;
  std::string m_Failed;
};


// Escape skips the logos and the intro; the switch it asks for takes a while,
// so it is pressed now and then.
void SkipToMenu(int shown) {
  const int layer = g_GuiManager.GetCurrentLayer();
  if ((layer != GL_SPLASH && layer != GL_INTRO) || shown % 60 != 0) return;
  PostWindowEvent(platEventType::KeyDown, kEscape, 0, 0);
  PostWindowEvent(platEventType::KeyUp, kEscape, 0, 0);
}

bool InLayer(int layer) { return g_GuiManager.GetCurrentLayer() == layer && g_SceneReady; }

size_t SceneObjectCount() {
  size_t count = 0;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) count += field.objects.size();
  return count;
}

CWorldObject* FindObject(const std::string& name) {
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->GetName() == name) return object.get();
  return nullptr;
}

// The middle of the object's picture, where a player would click.
engVector ObjectCentre(CWorldObject& object) {
  engQuadSprite* image = object.GetCurrentImage();
  const engVector size = image ? engVector(image->width, image->height) : engVector();
  return object.GetPosition() + size * 0.5f;
}

// Mean brightness of a rectangle (right and bottom excluded), 0..255.
double Brightness(const imgImage& picture, int left, int top, int right, int bottom) {
  double sum = 0.0;
  int count = 0;
  for (int y = std::max(0, top); y < bottom && y < picture.height; ++y)
    for (int x = std::max(0, left); x < right && x < picture.width; ++x, ++count) {
      const uint32_t pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
      sum += double(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3.0;
    }
  return sum / double(std::max(1, count));
}

// Mean difference of two pictures' channels over a rectangle, 0..255.
double MeanDifference(const imgImage& a, const imgImage& b, int left, int top, int right,
                      int bottom) {
  double sum = 0.0;
  int count = 0;
  for (int y = std::max(0, top); y < bottom && y < a.height && y < b.height; ++y)
    for (int x = std::max(0, left); x < right && x < a.width && x < b.width; ++x, ++count) {
      const uint32_t p = a.pixels[size_t(y) * size_t(a.width) + size_t(x)];
      const uint32_t q = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
      for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) / 3.0;
    }
  return sum / double(std::max(1, count));
}

// The mean red, green and blue of each cell of a 16 by 12 grid laid over the
// picture, whatever its size.
std::vector<double> CellMeans(const imgImage& picture) {
  constexpr int kColumns = 16, kRows = 12;
  std::vector<double> sums(kColumns * kRows * 3, 0.0), counts(kColumns * kRows, 0.0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
      const int cell = y * kRows / picture.height * kColumns + x * kColumns / picture.width;
      for (int channel = 0; channel < 3; ++channel)
        sums[size_t(cell) * 3 + size_t(channel)] += double((pixel >> (16 - 8 * channel)) & 0xFF);
      counts[size_t(cell)] += 1.0;
    }
  for (size_t i = 0; i < sums.size(); ++i) sums[i] /= std::max(1.0, counts[i / 3]);
  return sums;
}

bool ReadPicture(const fs::path& path, imgImage& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  return !bytes.empty() && imgDecode(bytes, picture);
}

// With $WHOLE_GAME_SHOTS naming a folder the run's shots are copied there,
// to look at them or to renew the reference after an art change.
void KeepShots(std::initializer_list<fs::path> taken) {
  const char* folder = std::getenv("WHOLE_GAME_SHOTS");
  if (!folder || !*folder) return;
  std::error_code error;
  for (const fs::path& shot : taken)
    fs::copy_file(shot, fs::path(folder) / shot.filename(), fs::copy_options::overwrite_existing,
                  error);
}

class WholeGame : public testing::Test {
 protected:
  WholeGame() {
    options.dataRoot = ENGINE_BUILD_DIR;
    options.modulePath = ENGINE_VFS_MODULE_PATH;
  }
  ~WholeGame() override { g_ProfileManager.Clear(); }

  TempDir home, runtime, shots;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().c_str()};
  RunGameOptions options;
};

// Named for the thread checks: the scene's loader thread and the preloader
// run beside the frames.
TEST_F(WholeGame, ThreadsFromTheMenuIntoTheVillageKeepTheProfile) {
  const fs::path shot = shots.Path() / "village.jpg";
  const fs::path mapShot = shots.Path() / "map.jpg";
  const fs::path openShot = shots.Path() / "opened.jpg";
  engVector chestAt;
  engVector mapCentre;
  int mapFrames = 0;
  CScript* self = nullptr;
  int frame = 0;
  int sceneFrames = 0;
  size_t objects = 0;
  CWorldObject* chest = nullptr;
  int chestState = -1;
  std::vector<TStep> steps = {
      // The logos and the intro give way to Escape.
      {"main menu", [&] {
         SkipToMenu(frame);
         return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
       },
       [] {
         ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
         g_ProfileManager.SetCurrentProfile(u"Tester");
       }},
      {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
       [&] {
         const engVector at = Control(GL_MAIN_MENU, "Play")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"difficulty", [] { return ChildShown(GL_MAIN_MENU, "offer_dialog", "button_norm"); },
       [&] {
         const engVector at = Child(GL_MAIN_MENU, "offer_dialog", "button_norm")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      // The start movie gives way to a click.
      {"village loaded", [&] {
         if (g_GuiManager.GetCurrentLayer() == GL_MAIN_MENU && frame % 30 == 0)
           self->Click(8.0f, 8.0f, frame);
         return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
       },
       {}},
      // The map has faded in: its shot, then into the village.
      {"global map", [&] { return ++mapFrames > 150; },
       [&] {
         ASSERT_TRUE(g_Engine->Screenshot_Write(mapShot.c_str()));
         const engVector at = Child(GL_HIDING, "global_map_dialog", "enter")->GetCenter();
         mapCentre = Child(GL_HIDING, "global_map_dialog", "panel")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"scene", [&] {
         if (!g_CurrentGame || SceneObjectCount() == 0) return false;
         return ++sceneFrames > 90;  // the fade-in is over
       },
       [&] {
         objects = SceneObjectCount();
         ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
       }},
      // The chest opens on a click.
      {"click", [&] { return (chest = FindObject("chest")) != nullptr; },
       [&] {
         chestState = chest->current_state;
         const engVector at = chestAt = ObjectCentre(*chest);
         self->Click(at.x, at.y, frame);
       }},
      // Escape opens the in-game menu and closes it again; the HUD's menu
      // button opens it too.
      {"opened", [&] { return chest->current_state != chestState; }, {}},
      // The open chest's picture has replaced the closed one.
      {"opened drawn", [&] { return !chest->IsEffectRunning(); },
       [&] {
         ASSERT_TRUE(g_Engine->Screenshot_Write(openShot.c_str()));
         self->Key(kEscape, frame);
       }},
      {"in-game menu by Escape", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] { self->Key(kEscape, frame); }},
      {"in-game menu closed", [] { return !Shown(GL_HIDING, "menu_dialog"); },
       [&] {
         const engVector at = Child(GL_HIDING, "right_menu", "ButtonMenu")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"in-game menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] {
         const engVector at = Child(GL_HIDING, "menu_dialog", "button_menu")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      // Escape in the menu asks whether to quit; Escape again takes it back.
      {"back in the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
       [&] { self->Key(kEscape, frame); }},
      {"exit question", [] { return Shown(GL_MAIN_MENU, "exit_dialog"); },
       [&] { self->Key(kEscape, frame); }},
      {"exit question gone", [] { return !Shown(GL_MAIN_MENU, "exit_dialog"); },
       [] { RequestQuit(); }},
  };
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = [&](int count) {
    frame = count;
    script.OnFrame(count);
  };
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({shot, mapShot, openShot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_GE(objects, 18u);

  imgImage picture;
  ASSERT_TRUE(ReadPicture(shot, picture));
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  // The HUD strip along the bottom edge, painted wood, is drawn undimmed.
  EXPECT_GT(Brightness(picture, 0, 712, picture.width, 768), 40.0);
  // The scene as the README shows it, within loose bounds: flames and
  // motes move, but every object and the background sit where they were.
  // The map's parchment shows bright above the darkened scene.
  imgImage map;
  ASSERT_TRUE(ReadPicture(mapShot, map));
  const int mx = int(mapCentre.x), my = int(mapCentre.y);
  EXPECT_GT(Brightness(map, mx - 200, my - 60, mx + 200, my + 40), 150.0);
  EXPECT_LT(Brightness(map, 0, 0, map.width, 150), 40.0);

  // Around the chest the open picture differs from the closed one.
  imgImage opened;
  ASSERT_TRUE(ReadPicture(openShot, opened));
  const int cx = int(chestAt.x), cy = int(chestAt.y);
  EXPECT_GT(MeanDifference(opened, picture, cx - 60, cy - 50, cx + 60, cy + 50), 8.0);

  imgImage reference;
  ASSERT_TRUE(ReadPicture(fs::path(ENGINE_SOURCE_DIR) / "docs/screenshots/village.jpg", reference));
  const std::vector<double> shown = CellMeans(picture), expected = CellMeans(reference);
  double largest = 0.0, total = 0.0;
  for (size_t i = 0; i < shown.size(); ++i) {
    largest = std::max(largest, std::abs(shown[i] - expected[i]));
    total += std::abs(shown[i] - expected[i]);
  }
  EXPECT_LT(largest, 48.0);
  EXPECT_LT(total / double(shown.size()), 8.0);

  // The second start: the profile and the location it reached.
  g_ProfileManager.Clear();
  std::string location;
  std::u16string current;
  int frame2 = 0;
  CScript again({{"main menu", [&] {
                    SkipToMenu(frame2);
                    return InLayer(GL_MAIN_MENU);
                  },
                  [&] {
                    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
                      current = profile->name;
                      if (profile->LoadSave()) location = profile->progress.location_name;
                    }
                    RequestQuit();
                  }}});
  options.frameObserver = [&](int count) {
    frame2 = count;
    again.OnFrame(count);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(again.Finished()) << "stuck at: " << again.Stuck();
  EXPECT_EQ(current, u"Tester");
  EXPECT_EQ(location, "village");
}

}  // namespace
