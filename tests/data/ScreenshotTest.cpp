// The program started headless on the bundled data, shot at three moments: a
// logo, the intro and the main menu. Each moment is waited for as a player
// sees it, whatever the machine's pace: its scene is active, then shots are
// taken until one shows it (scenes fade in); then a click or Escape moves on. The pictures are told
// apart by their mean colour: the logo is dark and warm, the intro's night sky is blue, the menu is
// bright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "platform/image/Image.h"

namespace {

namespace fs = std::filesystem;

struct TMeanColour {
  double red = 0.0, green = 0.0, blue = 0.0;
  double Brightness() const { return (red + green + blue) / 3.0; }
};

TMeanColour Mean(const imgImage& picture) {
  TMeanColour mean;
  for (uint32_t pixel : picture.pixels) {
    mean.red += (pixel >> 16) & 0xFF;
    mean.green += (pixel >> 8) & 0xFF;
    mean.blue += pixel & 0xFF;
  }
  const double count = double(std::max<size_t>(picture.pixels.size(), 1));
  return {mean.red / count, mean.green / count, mean.blue / count};
}

double Difference(const TMeanColour& a, const TMeanColour& b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

bool IsLogo(const TMeanColour& c) { return c.Brightness() > 5.0 && c.red > c.blue + 5.0; }
bool IsIntro(const TMeanColour& c) { return c.Brightness() > 20.0 && c.blue > c.red; }
bool IsMenu(const TMeanColour& c) { return c.Brightness() > 60.0 && c.red > c.blue; }

// A moment: its layer is current and ready, and a shot of the frame just
// shown (every few frames while it fades in) has its colours.
struct TMoment {
  int layer;
  bool (*shows)(const TMeanColour&);
  fs::path shot;
  TMeanColour mean;
  int size[2] = {0, 0};

  bool Reached(int frame) {
    if (!InLayer(layer) || frame % 4 != 0) return false;
    imgImage picture;
    if (!g_Engine->Screenshot_Write(shot.c_str()) || !ReadPicture(shot, picture)) return false;
    size[0] = picture.width;
    size[1] = picture.height;
    mean = Mean(picture);
    return shows(mean);
  }
};

class Screenshot : public ScenarioTest {};

TEST_F(Screenshot, TheLogoTheIntroAndTheMenuShowInTurn) {
  // The lantern logo on its dark brown ground: not black, red above blue.
  TMoment logo{GL_SPLASH, IsLogo, shots.Path() / "logo.jpg", {}};
  // The village at night under a violet sky.
  TMoment intro{GL_INTRO, IsIntro, shots.Path() / "intro.jpg", {}};
  // The menu's dusk landscape and its parchment of buttons.
  TMoment menu{GL_MAIN_MENU, IsMenu, shots.Path() / "menu.jpg", {}};
  int frame = 0;
  CScript* self = nullptr;
  // Once a moment is shot the run moves on: a click passes a logo, Escape
  // leaves the intro.
  int skipFrom = 0;
  auto moveOn = [&](int layer) {
    if (g_GuiManager.GetCurrentLayer() != layer || frame <= skipFrom || frame % 30 != 0) return;
    if (layer == GL_SPLASH) {
      self->Click(8.0f, 8.0f, frame);
    } else {
      PostWindowEvent(platEventType::KeyDown, kEscape, 0, 0);
      PostWindowEvent(platEventType::KeyUp, kEscape, 0, 0);
    }
  };
  CScript script({
      {"logo", [&] { return logo.Reached(frame); }, [&] { skipFrom = frame; }},
      {"intro",
       [&] {
         moveOn(GL_SPLASH);
         return intro.Reached(frame);
       },
       [&] { skipFrom = frame; }},
      {"menu",
       [&] {
         moveOn(GL_INTRO);
         return menu.Reached(frame);
       },
       [] { RequestQuit(); }},
  });
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({logo.shot, intro.shot, menu.shot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  for (const TMoment* moment : {&logo, &intro, &menu}) {
    EXPECT_EQ(moment->size[0], 1024) << moment->shot;
    EXPECT_EQ(moment->size[1], 768) << moment->shot;
  }
  EXPECT_GT(Difference(logo.mean, intro.mean), 20.0);
  EXPECT_GT(Difference(intro.mean, menu.mean), 20.0);
}

}  // namespace
