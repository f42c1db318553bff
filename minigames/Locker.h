// The locker pins (type code 33): one pin per points entry, out (drawn) or
// pushed in; a click's release toggles the first pin under the pointer (at
// most eight of pins 0-23 in at a time) and the reset lever pulls every pin
// out. The lock opens when exactly the combination's eight pins are in. The
// elements only give pictures: group 0 to the first half of the pins, group 1
// to the second, group 2 is the lever. Saves the pins' states.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

struct TLockerCell {
  engVector position;  // field position: the points entry
  engQuadSprite* picture = nullptr;
  engQuadSprite* hit = nullptr;
  bool on = true;  // out
};

class CLocker : public CTemplateMiniGame {
 public:
  static constexpr int kFirstHalf = 0, kSecondHalf = 1, kResetButton = 2;
  static constexpr int kLockCells = 24;
  static constexpr int kMaxOff = 8;
  // The state of each of pins 0-23 that opens the lock (true: out).
  static constexpr std::array<bool, kLockCells> kCombination = {
      true, true,  true,  false, true, false, false, true, false, true,  true,  true,
      true, false, false, true,  true, true,  true,  true, true,  false, false, true};

  CLocker();
  ~CLocker() override { cells.clear(); }

  void Update(float dt) override;  // 4
  void Render() override;          // 8
  // The pins' states in order, 1 out and 0 in.
  std::string SaveState() override;  // 77
  // False, nothing changed, for a list of another length than the pins, a
  // value other than 0 or 1, or more than eight of pins 0-23 in.
  bool LoadState(const char* text) override;  // 78
  // The template load, the pins from points and their pictures from the
  // elements. False (logged with the file) for fewer than 24 points or no
  // reset lever.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  int CountOffCells() const;
  void ResetCells();
  bool IsOpenPattern() const;

  std::vector<TLockerCell> cells;
  engVector reset_position;
  engQuadSprite* reset_picture = nullptr;

 private:
  // Whether the picture, its hot spot at the field position, holds the point.
  bool PictureHolds(const engQuadSprite* picture, const engVector& at,
                    const engVector& point) const;
};
