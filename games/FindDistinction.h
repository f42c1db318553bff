// Spot the difference (type code 4): two pictures of the scene side by
// side. The mouse stays in the right one (the field holding (700, 10)), a
// mirrored cursor shows in the left one, and a click finds the object at
// the same place in either picture.
#pragma once

#include "games/FindObject.h"

class CFindDistinction : public CFindObject {
 public:
  // A point of the right picture.
  static constexpr float kRightPictureX = 700.0f, kRightPictureY = 10.0f;
  static constexpr int kMirrorCursor = 4;

  CFindDistinction();

  // The hidden-object Init; true whatever it gave.
  bool Init() override;  // 1
  // Keeps the mouse in the right picture; where the mirrored point lies on
  // "ButtonMenu" the mouse jumps there, and back when it leaves it.
  void Update(float dt) override;  // 4
  // The mirrored cursor in the first picture of the games' fields.
  void RenderSceneExtras() override;  // 24
  // Only the record's alone copy keeps the scene.
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override;                     // 34
  [[nodiscard]] bool SaveAltStateToRecord(TGameProgress& record) override;                  // 36
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  bool IsListScene() const override { return false; }                                       // 39
  // The object at the point, else the object at the same place of the
  // other pictures.
  CWorldObject* GetObjectAt(float x, float y, CBaseGame* owner, bool preferTrigger) override;  // 40
  int GetListCapacity() override { return 10000; }                                             // 68

  int menu_jump_state = 0;
};
