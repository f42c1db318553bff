// The press-buttons sequence (type code 21): after a pause the game rings
// the elements of its answer one by one, then the player presses them in
// the same order. A wrong full sequence puffs the wrong effect, flashes the
// mask overlay and plays the demonstration again; the right one sparkles.
// Nothing is saved. The base of the palette flower and the notepad.
#pragma once

#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CPressButtonsGame : public CTemplateMiniGame {
 public:
  enum EPhase { START_PAUSE = 0, DEMO = 1, INPUT = 2, WRONG = 3 };
  // Seconds the verdict effects play before they are stopped.
  static constexpr float kVerdictSeconds = 2.0f;
  // Alpha units per second of the mask overlay's flash.
  static constexpr float kFlashSpeed = 500.0f;

  CPressButtonsGame();
  // Gives the hint button back.
  ~CPressButtonsGame() override;

  bool Init() override { return FieldOnlyInit(); }                        // 1
  void Update(float dt) override;                                         // 4
  void Render() override;                                                 // 8
  std::string SaveState() override { return SaveNoState(); }              // 77
  bool LoadState(const char* text) override { return AcceptLoad(text); }  // 78
  // The template load, the answer from words, then the start pause.
  bool LoadDescription(const char* path) override;  // 83
  // The latest presses equal the answer.
  bool IsSolved() override;                                    // 88
  void OnElementPressed(int index) override;                   // 89
  bool IsAcceptingInput() override { return phase == INPUT; }  // 91

  // The blank-separated pieces of the text as C atoi reads them: "" is the
  // one entry 0, two blanks in a row add an entry 0.
  static std::vector<int> ParseAnswer(const std::string& text);
  // Rings element e: its pressed look for wait_press_demo and its sound;
  // nothing for an index outside the elements.
  void DemonstrateElement(int e);
  // The element's press_sound at the profile's sound volume.
  void PlayPressSound(int index);

  std::vector<int> answer;
  std::vector<int> pressed;  // oldest first, never longer than answer
  int phase = INPUT;
  float start_pause = 0.0f;
  float demo_timer = 0.0f;
  int demo_position = 0;
  float verdict_timer = 0.0f;
  int flash_half = 0;  // 0 fading in, 1 fading out

 protected:
  // The verdict of a press as the sequence game gives it: the right effect
  // once solved, else after a full wrong sequence the wrong effect, the
  // flash and the demonstration again.
  void JudgePress();
  // Whether an element of the answer still shows its demonstrated press:
  // input waits for it, since the press cycle would report its release as
  // the player's press once input is taken.
  bool StillDemonstrating() const;
  // Both verdict effects cut at once, then the one started for 2 s.
  void StartVerdict(int emitter);
};
