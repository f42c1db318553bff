// The program started headless on the bundled data, shot at three moments: a
// logo, the intro and the main menu. The pictures are told apart by their
// mean colour: the logo is dark and warm, the intro's night sky is blue, the
// menu is bright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/image/Image.h"

namespace {

namespace fs = std::filesystem;

struct TMeanColour {
  double red = 0.0, green = 0.0, blue = 0.0;
  double Brightness() const { return (red + green + blue) / 3.0; }
};

// Runs the program for that many frames and reads the shot of the last one.
// The run keeps its profiles and its one-copy lock in the shot's folder, so
// the player's own files stay untouched and another copy running elsewhere
// does not turn it away.
bool Shoot(int frames, const fs::path& shot, imgImage& picture) {
  fs::remove(shot);
  const std::string home = shot.parent_path().string();
  const std::string command = "XDG_RUNTIME_DIR=\"" + home + "\" XDG_DATA_HOME=\"" + home +
                              "\" \"" + ENGINE_BUILD_DIR + "/adventure\" --data \"" +
                              ENGINE_BUILD_DIR + "\" --frames " + std::to_string(frames) +
                              " --screenshot \"" + shot.string() + "\" >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream file(shot, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  return imgDecode(bytes, picture);
}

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

// Frames run at the machine's pace, so a moment is looked for over a few
// frame counts: the first shot that shows it wins.
bool ShootUntil(std::initializer_list<int> frames, bool (*shows)(const TMeanColour&),
                const fs::path& shot, TMeanColour& mean) {
  for (int count : frames) {
    imgImage picture;
    if (!Shoot(count, shot, picture) || picture.width != 1024 || picture.height != 768)
      return false;
    mean = Mean(picture);
    if (shows(mean)) return true;
  }
  return false;
}

TEST(Screenshot, TheLogoTheIntroAndTheMenuShowInTurn) {
  const fs::path folder = fs::temp_directory_path() / ("shots-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  TMeanColour logo, intro, menu;
  // The lantern logo on its dark brown ground: not black, red above blue.
  EXPECT_TRUE(ShootUntil({30}, IsLogo, folder / "logo.jpg", logo));
  // The village at night under a violet sky.
  EXPECT_TRUE(ShootUntil({600, 1000, 1500, 2200}, IsIntro, folder / "intro.jpg", intro));
  // The menu's dusk landscape and its parchment of buttons.
  EXPECT_TRUE(ShootUntil({3000, 6000, 10000}, IsMenu, folder / "menu.jpg", menu));
  fs::remove_all(folder);
  EXPECT_GT(Difference(logo, intro), 20.0);
  EXPECT_GT(Difference(intro, menu), 20.0);
}

}  // namespace
