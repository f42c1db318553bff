// The notepad pages (type code 29): the elements of group 0 (mutex 0) are
// pages shown one at a time, the last element of group 1 turns back and
// the last of group 2 turns forward; the arrows hide at the ends. It never
// completes and keeps nothing: reopened, it shows the first page.
#pragma once

#include <string>
#include <vector>

#include "minigames/PressButtonsGame.h"

class CNotePadGame : public CPressButtonsGame {
 public:
  static constexpr int kPage = 0, kPreviousArrow = 1, kNextArrow = 2;

  CNotePadGame();

  // The field base's Init, then the arrows' looks.
  bool Init() override;  // 1
  // The template update (no sequence phases), then the cursor of the first
  // element under the pointer that is not a page.
  void Update(float dt) override;  // 4
  // The arrows shown only where they turn, then the template drawing.
  void Render() override;                          // 8
  bool IsGoalReached() override { return false; }  // 14
  bool IsCompleted() override { return false; }    // 16
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* /*record*/, bool /*replay*/) override {
    return RefuseRestore();
  }                                                                       // 37
  std::string SaveState() override { return SaveNoState(); }              // 77
  bool LoadState(const char* text) override { return AcceptLoad(text); }  // 78
  // The sequence game's load, then the pages and arrows.
  bool LoadDescription(const char* path) override;   // 83
  void OnElementPressed(int index) override;         // 89
  bool IsAcceptingInput() override { return true; }  // 91
  // Pages only when current; every other element always.
  bool IsElementVisible(int index) override;  // 97

  void CollectPages();
  // The arrows' finished look at the ends, normal elsewhere.
  void UpdateArrowLooks();
  // The last page index; -1 without pages.
  int LastPage() const { return static_cast<int>(pages.size()) - 1; }

  int page = 0;
  std::vector<int> pages;   // element indices of the pages, in order
  int previous_arrow = -1;  // element indices; -1 for none
  int next_arrow = -1;

 private:
  TSpriteStates* ElementAt(int index);
};
