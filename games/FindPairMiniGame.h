// The pair mini-game (type code 15), played in the mini-game window: two
// presses on objects of the same pair key take both away for 50 points;
// the game is won when no object of its own is left but decor.
#pragma once

#include "games/FindObject.h"

class CFindPairMiniGame : public CFindObject {
 public:
  static constexpr int kPairPoints = 50;

  CFindPairMiniGame() = default;

  // The hidden-object Init; true whatever it gave.
  bool Init() override;  // 1
  // The game's own frame (none of the hidden-object update): hover, press,
  // pair, completion.
  void Update(float dt) override;                                        // 4
  void Render() override;                                                // 8
  bool IsGoalReached() override { return CountPairObjectsLeft() == 0; }  // 14
  bool IsCompleted() override { return completed; }                      // 16
  // Only the record's alone copy keeps the scene.
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override;                     // 34
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  bool IsListScene() const override { return false; }                                       // 39
  bool IsMiniGame() const override { return true; }                                         // 51

  // Both leave the scene when their pair keys match; the choice is dropped
  // either way.
  void TryPair(CWorldObject* a, CWorldObject* b);
  // The described objects but decor in this game's own fields: a window
  // over a scene does not wait for the scene's objects.
  int CountPairObjectsLeft() const;

  TWorldObjectRef pair_hover;
  TWorldObjectRef pair_first;
  bool pair_button_was_down = false;
};
