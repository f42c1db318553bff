// The hint and tutorial step engine: runs the blocks of steps of the hint
// script the current game names. Each step opens when its opening event is
// posted (gui/HintPosts.h), shows the pop-up "hint_splash" laid out by the
// step, and closes on its closing event, its time, a press outside the
// pop-up or the pop-up's buttons. Updated once a frame and by the controller
// right after it posts a game played. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xml/HintBehavior.h"

class engResourceSet;

class CHintManager {
 public:
  CHintManager();
  ~CHintManager();
  CHintManager(const CHintManager&) = delete;
  CHintManager& operator=(const CHintManager&) = delete;

  // Replaces the blocks with the script's (names below the data root). False
  // and no blocks without layer 2's "hint_splash", for a missing, refused or
  // unreadable file or a wrong root, and with a profile but no current game.
  // With one, the first block starts at the game's hint_position.
  [[nodiscard]] bool Load(const std::string& hintPath, const std::string& resourcePath);
  // Drops the blocks and frees their pictures; before the engine goes.
  void Release();
  // One step of every block; waits (posts kept) while the player cannot
  // follow a hint. The frame time comes from the engine.
  void Update(float dt = 0.0f);

  // The current step of the first block still running; null when none.
  const TStepHint* GetCurrentStep() const;
  // Subscribes the buttons of layer 2's "hint_splash" that exist
  // ("button_ok", "button_yes", "button_no", "button_skip") to their clicks;
  // nothing without the pop-up. Called once the interface layer is loaded.
  void BindSplashButtons();
  // Moves the first block on by one step; false without blocks.
  [[nodiscard]] bool AdvanceFirstBlock();
  // Moves on the block whose step the pop-up shows (the first block when
  // none shows); false without blocks.
  [[nodiscard]] bool AdvanceShownBlock();
  // Lays the pop-up out for the step and shows it, or closes it.
  void ShowStep(const TStepHint& step, bool show);
  // Whether the step's trigger (closing once shown, else opening) fired; the
  // kind and texts tested are published in g_HintEvents.
  [[nodiscard]] bool HandleEvent(TStepHint& step);
  // Whether the closing event of a step not yet shown is already posted.
  [[nodiscard]] bool IsClosePosted(const TStepHint& step) const;

  const std::vector<TBlockHint>& Blocks() const { return m_Blocks; }

 private:
  // The delay test: fires once the flag is set and the step's timer reached
  // the seconds of text.
  static bool DelayElapsed(TStepHint& step, const std::string& text, bool& flag, float dt);
  void Resolve();
  // Tells once that the block ran out of steps.
  void FinishBlock(size_t index);

  std::vector<TBlockHint> m_Blocks;
  // Per block: it still had steps to run, so running out is told once.
  std::vector<bool> m_Running;
  std::unique_ptr<engResourceSet> m_Resources;
  bool m_AdvancePending = false;
};

extern CHintManager g_HintManager;

// The toolbar and the games ask g_HintManager for its current step.
void InstallHintStepQuery();
