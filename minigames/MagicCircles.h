// The magic circles (type code 23): concentric circles turned by moving
// the pointer round their centre while the button is held (the press need
// not start on a circle); a released circle glides to the nearest step of
// its grid at 1.5 rad/s. Solved when every circle stands its
// need_delta_first_angle steps on from circle 0; then the success effect
// (user_particle2) plays for 2 s and the game takes no more input. A held
// circle loops its press_sound. Saves the angles.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"
#include "xml/SoundDesc.h"

class CMagicCircles : public CTemplateMiniGame {
 public:
  static constexpr int kIdle = 0, kGliding = 1, kTurning = 2;
  static constexpr float kEffectSeconds = 2.0f;
  // How near a circle must stand to its solved angle, measured round the
  // circle: each glide cuts its angle to two decimals.
  static constexpr float kSolvedTolerance = 0.02f;

  CMagicCircles();
  // Ends the turning sound at once and gives the hint button back.
  ~CMagicCircles() override;

  void Update(float dt) override;  // 4
  // The field and template drawing (the over-back picture with it), then
  // the success effect at user_particle_fx_delta.
  void Render() override;  // 8
  // Sets every circle after the first to its solved angle.
  void ApplyPresetState() override;                                // 30
  std::string SaveState() override { return SharedSaveAngles(); }  // 77
  // The saved angles as angles and targets; false, nothing changed, for a
  // text that does not read or a value beyond the saved range.
  bool LoadState(const char* text) override;  // 78
  // The template load; each circle starts first_angle steps on, a full turn
  // read as 0. False (logged with the file and the circle) for a circle of
  // fewer than one step a turn or one turned beyond the saved range.
  bool LoadDescription(const char* path) override;  // 83
  // Every circle after the first at its solved angle; starts the success
  // effect when solved.
  bool IsSolved() override;  // 88
  // Whether circles turn a partner (mutex) the other way.
  virtual bool IsExtendedVariant() const { return false; }

  // The held circle turned by the pointer's move round the centre.
  void RotateByDrag(const engVector& pointer);
  // The held circle's target: the nearer grid value round its angle.
  void SnapHeldCircle();
  // An angle within 0.01 of a full turn becomes 0.
  static void WrapFullTurn(float& angle);
  // Every circle on its grid in [0, 2 pi), cut to two decimals.
  void NormalizeCircleAngles();
  // Circle i's solved angle in [0, 2 pi): circle 0's angle and its own
  // need_delta_first_angle steps.
  float SolvedAngle(size_t i) const;
  // The held circle's partner in the extended variant; null for none, one
  // outside the list or itself.
  TSpriteStates* PartnerOf(const TSpriteStates* circle);

  TSpriteStates* held = nullptr;
  TSoundDesc turning_sound;
  engVector previous_pointer;
  bool circles_solved = false;  // the last answer of the solved test
  float effect_timer = 0.0f;    // seconds the success effect still plays
  int mode = kIdle;
};
