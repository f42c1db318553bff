// The card pairs (type code 54): face-down cards (mutex: the pair number;
// 0 marks decoration) turned two at a time with a flip (swell to 1.3,
// narrow to nothing, change face, grow back). A pair shrinks away card by
// card and is parked off the table; two different cards flip back. Solved
// once every card has left its place. Input rests 300 ms after the load.
// Saves the element positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CGameCard : public CTemplateMiniGame {
 public:
  static constexpr int kBack = 1, kBackOver = 2, kFace = 3;  // the cards' state pictures
  static constexpr int64_t kLockoutMs = 300;
  static constexpr float kFlipSpeed = 5.0f;  // scale units per second
  static constexpr float kPeak = 1.3f;
  static constexpr float kParkX = 1500.0f, kParkY = 1500.0f;

  struct Flip {
    int phase;  // 0 swell, 1 narrow, 2 grow back, 3 done
    int card;   // element index
    int face;   // state picture shown at the narrowest
  };

  CGameCard();
  // Gives the hint button back.
  ~CGameCard() override;

  void Update(float dt) override;  // 4
  // The elements at their scales; then, with no pair vanishing, the
  // completed flag from the solved test.
  void Render() override;                                                    // 8
  std::string SaveState() override { return SharedSaveElementPositions(); }  // 77
  // The saved positions of the common prefix (position only); false,
  // nothing changed, for a text that does not read or is out of range.
  bool LoadState(const char* text) override;  // 78
  // The template load; input rests from now.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // Every card (mutex not 0) away from its start.
  bool AllCardsGone() const;
  // Whether the card has an entry in the flip queue.
  bool IsFlipping(int card) const;

  int64_t load_ms = 0;
  int first = -1, second = -1, hovered = -1;  // element indices
  bool vanishing = false;
  std::vector<int> matched;  // element indices
  std::vector<Flip> flips;

 private:
  bool IsCard(int i) const;
  void PlayFlips(float dt);
};
