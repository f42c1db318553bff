// One entry of the stand-alone mini-game list: the parts the player's short
// mini-game record uses.
#pragma once

#include <string>

struct TMiniGameEntry {
  std::string scene_path;  // the entry's scene file

  std::string GetMediaPath() const { return scene_path; }
};
