// One entry of the stand-alone mini-game list: what the mini-games dialog
// offers, what the host shows around it, and its resource set while loaded.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/ResourceSet.h"

class engQuadSprite;

struct TMiniGameEntry {
  TMiniGameEntry() = default;
  TMiniGameEntry(std::string scenePath)
      : scene_path(std::move(scenePath)) {}  // NOLINT: implicit on purpose

  std::string scene_path;  // the entry's scene file (a "Scene" document)
  std::string resource_script;
  float time = 0.0f;       // seconds of play
  float time_left = 0.0f;  // shown by the host; time when the entry loads
  uint8_t listed = 0;      // offered by the mini-games dialog
  int group = 0;           // 1 to 6: the dialog button that offers it
  int level = 0;           // the story level (from 1) that opens the entry
  std::string help_sprite;
  std::string background_sprite;
  std::string help_text;                      // UTF-8
  std::string level_text;                     // UTF-8
  std::unique_ptr<engResourceSet> resources;  // while loaded

  std::string GetMediaPath() const { return scene_path; }
  void SetScenePath(const std::string& path) { scene_path = path; }
  std::string GetHelpText() const { return help_text; }
  std::string GetLevelText() const { return level_text; }
  // Sprites of the entry's resource set; null while no set is loaded.
  engQuadSprite* GetHelpSprite() const { return Sprite(help_sprite); }
  engQuadSprite* GetBackgroundSprite() const { return Sprite(background_sprite); }
  void ReleaseResources() { resources.reset(); }

 private:
  engQuadSprite* Sprite(const std::string& name) const {
    return resources && !name.empty() ? resources->GetSprite(name) : nullptr;
  }
};
