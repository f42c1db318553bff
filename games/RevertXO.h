// The revert game (type code 43): the hidden-object game played backwards.
// The "finds" items are handed to the player once, at the game's first
// start, and each is used on the scene object waiting for it; the game is
// won when none of its own items is left in the strip.
#pragma once

#include "games/FindObject.h"

class CRevertXO : public CFindObject {
 public:
  CRevertXO() = default;
  ~CRevertXO() override = default;

  // The hidden-object Init; true whatever it gave.
  bool Init() override;  // 1
  // The hidden-object update, then goal and completion: the strip exists
  // and holds no item of this game (owner kind 2).
  void Update(float dt) override;  // 4
  // Hands out the unstarred "finds" names as items of this game; the find
  // list is left as it is.
  void BuildFindList() override;                                 // 62
  void OnSceneLoaded() override { find_list_requested = true; }  // 70
  bool AlwaysBuildFindList() override { return false; }          // 71
  // The object waiting for the first item of this game in the strip; the
  // second target is left alone.
  CWorldObject* ChooseHintTarget(CWorldObject** second) override;  // 73

  // The name of the first strip item of this game; empty when none (or no
  // strip).
  static std::string FirstOwnItem(bool* stripExists = nullptr);
};
