// The test bench of the games: the GUI test kit over the location fixture,
// the HUD's layer 2 from interface strings, a scene of the registry from a
// "Scene" text, a current profile in a temporary folder, frames of scripted
// input that drive a game through the controller's order of its slots, and
// recorders for emitters, animations, sounds, cursors and the events of both
// channels.
// The dialog and HUD seams of the games are installed while it lives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/Profile.h"
#include "support/GuiTestKit.h"
#include "support/LocationFixture.h"
#include "support/TempDir.h"

class CBaseGame;
class CWorldGame;
class engQuadSprite;
class engResourceSet;

class GameBench {
 public:
  // The particle list holds "fx_test", "Get_Hint" and "Get_Hint_Move" (all
  // quiet: alive while they play); the animation list "translate_arrow".
  // The current profile "Kim" plays "forest" as player 0.
  GameBench();
  ~GameBench();
  GameBench(const GameBench&) = delete;
  GameBench& operator=(const GameBench&) = delete;

  // ---- interface strings of layer 2
  static std::string Button(const char* name, float x = 0.0f, float y = 0.0f);
  static std::string Text(const char* name);
  static std::string ListBox(const char* name);
  // A hidden dialog; className may be null, children a served file or null.
  static std::string Dialog(const char* name, const char* className,
                            const char* children = nullptr);
  // Serves a control file of the bodies.
  void AddControlFile(const char* path, const std::string& body);
  // "right_menu" with the children, "toolbar_panel" with "list_game" and
  // "inventory", and the named dialogs besides.
  std::string RightMenu(const std::string& children);
  std::string ToolbarPanel();
  [[nodiscard]] bool LoadHud(const std::string& controls);

  // ---- the scene: the fixture location's descriptions, then the text as
  // the owner's fields ("Scene" document). The fixture's pictures are 2 x 2
  // with an opaque diagonal.
  [[nodiscard]] bool LoadScene(const std::string& sceneText, CWorldGame* owner);

  // "spt_64x32", "spt_100x50" or "spt_200x100" (opaque), of a resource set
  // the bench keeps.
  engQuadSprite* Sprite(const char* name);

  TProfile& Profile() const;
  // Drops the profile's state in memory and reads the .save again.
  [[nodiscard]] bool ReloadProfile();

  // ---- frames: the input, then the game's effects, update and alpha, the
  // interface, then the drawing passes of the game.
  void Frame(CBaseGame& game, const TFrameInput& input = {}, float dt = 0.02f,
             float alpha = 255.0f);
  // Frames until the condition holds, at most limit; true when it held.
  template <class Condition>
  bool FramesUntil(CBaseGame& game, Condition condition, int limit = 100) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frame(game);
    }
    return condition();
  }

  // ---- recorders
  // "create Get_Hint", "start Get_Hint", "stop Get_Hint", "delete Get_Hint".
  std::vector<std::string> emitters;
  // "create translate_arrow", "play translate_arrow", "stop ...",
  // "release ...".
  std::vector<std::string> animations;
  // How many emitters made by the effect are alive in the layer.
  int LiveEmitters(const std::string& effect) const;
  // Events of channel 1 (the game events) with that id, in order.
  std::vector<TPostedEvent> GameEvents(int event) const;
  int Cursor() const;
  std::vector<std::string> Sounds() const { return kit.ManagerPlays(); }

  GuiTestKit kit;
  LocationFixture location;
  TempDir profiles;

 private:
  std::unique_ptr<engResourceSet> m_Sprites;
  std::vector<std::pair<int, std::string>> m_Made;      // emitter id, effect
  std::vector<std::pair<int, std::string>> m_Animated;  // instance id, animation
};
