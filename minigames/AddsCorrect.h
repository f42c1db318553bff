// The boiler of ingredients (type code 22): an icon shows the ingredient
// wanted next, drawn at random; a press takes an ingredient (its drop
// picture follows the pointer) and a press on the boiler's mouth throws it
// in. A right one counts and puffs the right steam, a wrong one starts the
// count again and puffs the wrong steam; after steam_time the fire burns
// again. Solved after max_count right throws in a row. Nothing is saved.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class CAddsCorrect : public CTemplateMiniGame {
 public:
  enum EEffectMode { FIRE = 0, RIGHT_STEAM = 1, WRONG_STEAM = 2, STEAM_SHOWING = 3 };
  enum EClickMode { IDLE = 0, CARRYING = 1, DROPPED = 2 };

  CAddsCorrect();
  // Deletes the four effects and gives the hint button back.
  ~CAddsCorrect() override;

  bool Init() override { return FieldOnlyInit(); }                        // 1
  void Update(float dt) override;                                         // 4
  void Render() override;                                                 // 8
  std::string SaveState() override { return SaveNoState(); }              // 77
  bool LoadState(const char* text) override { return RefuseLoad(text); }  // 78
  // The template load, the fire and three steams, the first wanted
  // ingredient; false (logged) for a description without ingredients.
  bool LoadDescription(const char* path) override;                    // 83
  bool IsSolved() override { return right_count >= desc.max_count; }  // 88

  // Whether the point lies on the boiler's hit picture (mask_boiler with
  // its hot spot at the field origin).
  bool IsOverBoiler(const engVector& point) const;
  // A new wanted ingredient, uniformly among all.
  void DrawWanted();

  int fire = -1, steam_default = -1, steam_right = -1, steam_wrong = -1;  // emitters
  int effect_mode = FIRE;
  float steam_timer = 0.0f;
  int wanted = 0;
  int right_count = 0;
  bool held_last_frame = false;
  int click_mode = IDLE;
  int carried = -1;  // element index; -1 for none

 private:
  void DeleteEffects();
  void UpdateSteam(float dt);
  void PlaySound(const std::string& name);
};
