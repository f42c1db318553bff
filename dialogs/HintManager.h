// The hint and tutorial step engine as the in-game flow and the frame reach
// it: the hint file it loads for a game, the values posted for its next
// update, the updates it ran and the buttons of its pop-up "hint_splash".
// The steps themselves are not run.
#pragma once

#include <string>

class CHintManager {
 public:
  // Takes the hint file and its resource script; with a current game the
  // first block starts at that game's hint_position.
  void Load(const std::string& hintPath, const std::string& resourcePath);
  // One step, from the frame (after the particle update, before the scene
  // manager) or from the flow after posting values: tests the posted values,
  // then resets them (game numbers to -1, the flag to false).
  void Update(float dt = 0.0f);

  // Subscribes the buttons of layer 2's "hint_splash" that exist
  // ("button_ok", "button_yes", "button_no", "button_skip") to their clicks;
  // nothing without the pop-up. Called once the interface layer is loaded.
  void BindSplashButtons();
  // Moves the first block on by one step: false while no block is held,
  // which is always, as the steps are not run; the requests are counted.
  [[nodiscard]] bool AdvanceFirstBlock();

  // The files loaded last and the step the first block started at.
  std::string hint_path, resource_path;
  int start_step = 0;
  int loads = 0;
  int updates = 0;
  int advances = 0;  // AdvanceFirstBlock calls

  // Posted for the next update.
  int opened_game = -1;   // a game just opened in a window or switched to
  int closed_game = -1;   // the game whose window just closed
  int started_game = -1;  // compared with ET_START_GAME's text
  bool level_ended = false;
};

extern CHintManager g_HintManager;
