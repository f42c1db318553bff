// The open-lock keys (type code 27): keyholes (mutex 10, drawn only while
// they hold a key) and keys of sets (mutex; 0 no set). A click picks a key
// up, the next drops it: into the keyhole its picture overlaps when that is
// empty, else it flies back spinning to where it lay. A click on a filled
// keyhole gives its key back. Every keyhole filled from one set plays the
// chest's fire_anim at fire_position and the end of play solves. Saves the
// filled keyholes as (keyhole, key) index pairs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "games/TemplateMiniGame.h"

class COpenLockGame : public CTemplateMiniGame {
 public:
  static constexpr int kKeyhole = 10;  // the keyholes' mutex
  static constexpr int kIdle = 0, kCarrying = 1, kReturning = 2, kOpening = 3;
  static constexpr float kSpin = 0.3925f;       // radians a frame at 60 frames a second
  static constexpr float kReturnSpeed = 2.0f;   // x 333 units per second
  static constexpr float kHoleHitAlpha = 0.5f;  // a keyhole's picture under the pointer
  static constexpr float kOverlapAlpha = 0.2f;  // a key's picture over a keyhole's

  COpenLockGame();
  // Releases the opening animation.
  ~COpenLockGame() override;

  // The word-search Init; the opening animation made from fire_anim.
  bool Init() override;            // 1
  void Update(float dt) override;  // 4
  // The template render; while opening, the animation at the origin +
  // fire_position.
  void Render() override;  // 8
  // The placed (keyhole, key) pairs, flat, in placing order.
  std::string SaveState() override;  // 77
  // Fills the listed keyholes and hides their keys; a full set of one set
  // is solved at once. False, nothing changed, for a text that does not
  // read, an odd count, an index that is no keyhole or no key, or one used
  // twice.
  bool LoadState(const char* text) override;  // 78
  // The template load; keyholes hidden and counted, every key shown.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The first keyhole whose picture, its corner at the keyhole's place,
  // holds the pointer; -1 for none.
  int HoleAtPoint(const engVector& pointer);
  // The first keyhole whose picture the key's picture overlaps; -1 for none.
  int HoleUnderKey(const TSpriteStates& key) const;
  // Every keyhole holds a key and all those keys are of one non-zero set.
  bool IsUnlocked() const;

  int hole_count = 0;
  std::vector<std::pair<int, int>> placed;  // (keyhole, key) element indices
  std::vector<int> returning;               // keys flying back
  int held = -1;
  engVector grab_offset;
  int state = kIdle;
  int open_anim = -1;

 private:
  bool IsHole(int i) const;
  bool IsKey(int i) const;
  void ReleaseAnimation();
};
