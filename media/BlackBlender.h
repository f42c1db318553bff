// The screen fader: a black veil that darkens the whole screen and clears it
// again, posting GME_FADER_SHOWN on the game channel when the screen is black
// and GME_FADER_HIDDEN when the fade is over, with itself as sender. Faded
// dialogs and scenes hold one as a second base, the in-game controller as a
// member; the owner updates and draws it. Main thread only.
#pragma once

class CBlackBlender {
 public:
  enum EState { IDLE = 0, DARKENING = 1, CLEARING = 2, DONE = 3 };

  // Starts a fade at speed level units a second (null: 300). Covered starts
  // clearing from black (from the current level with keepLevel) and posts
  // GME_FADER_SHOWN at once unless noShownEvent; otherwise it darkens from 0.
  void Start(bool covered, bool noShownEvent, bool keepLevel, const float* speed);
  // One step, timed by the engine's frame delta (dt is not used). A fade
  // posts GME_FADER_SHOWN in the update after black is reached and
  // GME_FADER_HIDDEN one update after the level is back at 0.
  void Update(float dt);
  // Draws the veil over the logical screen and 512 more on each side,
  // wherever the camera stands; also at level 0.
  void Render();
  // Idle at level 0 without an event.
  void Reset();
  // Level 0 once the main resources exist; false (level kept) before.
  [[nodiscard]] bool Clear();

  int GetState() const { return m_State; }
  float GetLevel() const { return m_Level; }
  // Puts the veil at a level (kept within 0..255); the fade goes on from it.
  void SetLevel(float level);

 private:
  void Post(int event);

  int m_State = IDLE;
  bool m_ShownPending = false;
  float m_Level = 0.0f;  // the veil's alpha, 0 to 255
  float m_Speed = 300.0f;
};
