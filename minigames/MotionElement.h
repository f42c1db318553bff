// The moving pieces (type code 53): places (mutex 0, first_state their id,
// neighbors the ids they lead to, each followed by "|") and pieces standing
// on them (first_state the id of the place under them, need_state their
// target). A click selects a piece, a click on a place its place leads to
// sends it gliding there; solved when every piece stands on its target.
// Input rests 700 ms after the load. Saves the element positions, a gliding
// piece at its destination; a restore works the pieces' places out again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/TemplateMiniGame.h"

class CMotionElement : public CTemplateMiniGame {
 public:
  static constexpr int64_t kLockoutMs = 700;
  static constexpr int kIdle = 1, kOver = 2, kSelected = 3;  // the pieces' state pictures
  static constexpr int kMoving = 5;

  CMotionElement();
  // Gives the hint button back.
  ~CMotionElement() override;

  void Update(float dt) override;  // 4
  // Every element's first picture at the origin + position, turned.
  void Render() override { SharedRenderElements(); }  // 8
  // Every element's position; a gliding piece at the place it glides to.
  std::string SaveState() override;  // 77
  // Positions of the common prefix, then every piece's place worked out
  // again; false, nothing changed, for a text that does not read, is out of
  // range or leaves a piece on no place.
  bool LoadState(const char* text) override;  // 78
  // The template load, the neighbour ids, the pieces' places; input rests
  // from now. False (logged) for an element beyond the saved range or a
  // piece on no place.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The ids of a neighbours text: every piece followed by "|", read as atoi.
  static std::vector<int> ParseNeighbours(const std::string& text);
  // The first place standing exactly at the point; null for none.
  const TSpriteStates* PlaceAt(const engVector& point) const;
  // Whether the place under the piece leads to the place id.
  bool CanMoveTo(const TSpriteStates& piece, int id) const;
  // Every piece's place is its target.
  bool AllAtTarget() const;

  int selected = -1;  // element index of the selected piece
  int move_state = 0;
  int64_t guard_ms = 0;

 private:
  // Gives each piece the id of the place under it; the first piece on no
  // place, -1 when every one stands on one.
  int AssignPlaces();
};
