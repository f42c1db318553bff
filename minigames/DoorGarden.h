// The garden door (type code 35): items (mutex below 100, of kind mutex;
// kind 0 shown, the others hidden) dragged onto invisible beds (mutex 100
// and above, of kind mutex - 100). An item dropped on a bed of another kind
// is used up and the next hidden picture of the bed's kind appears; dropped
// beside the beds, on its own kind or where no picture of that kind is left
// it flies back. Solved when the shown pictures of each kind number what
// points asks (entry k's y for kind k). Saves which elements are shown.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "games/TemplateMiniGame.h"

class CDoorGarden : public CTemplateMiniGame {
 public:
  static constexpr int kBedBase = 100;
  static constexpr int kIdle = 0, kDragging = 1, kFlyingBack = 6;

  CDoorGarden();

  void Update(float dt) override;  // 4
  // The shown items and pictures, then the dragged picture at the pointer.
  void Render() override;  // 8
  // Every element's shown flag, 1 or 0 ("Serialize" int array); an item
  // being dragged counts as shown, it would fly back.
  std::string SaveState() override;  // 77
  // The flags of the common prefix; the completed flag from them. False,
  // nothing changed, for a text that does not read.
  bool LoadState(const char* text) override;  // 78
  // The template load; all but kind 0 hidden, the kind list, the speed.
  // False (logged with the file and the element) for a negative mutex, an
  // item of a kind the list lacks, a bed or kind without a picture, or
  // points longer than max_count.
  bool LoadDescription(const char* path) override;      // 83
  bool IsSolved() override { return CompletedFlag(); }  // 88

  // The kind of the first bed under the screen point; -1 for none.
  int BedKindUnder(const engVector& point) const;
  // Shows the first hidden element of the kind and sends the held one,
  // hidden, to its start; false, nothing changed, when none is hidden.
  bool RevealNextOfKind(int kind);
  // The shown counts per kind against points.
  bool SolvedTest() const;

  std::vector<int> kind_list;  // element index per kind
  int held = -1;               // element index
  engVector grab_offset;       // from the held element's position, field-relative
  int shown_kind = -1;
  int mode = kIdle;
  bool dragging = false;
  float speed = 1.0f;

 private:
  void FlyBack(const engVector& mouse);
  void EndMove();
  // The refusal's logged reason and element; false.
  bool Refuse(const char* path, const char* reason, int element) const;
};
