// The silhouette variant of the hidden-object game (type code 2): the find
// list shows the objects' silhouettes in four tall lines, only objects of
// those four lines can be found, and finds count by object name.
#pragma once

#include <string>

#include "games/FindObject.h"

class CFindSilhouette : public CFindObject {
 public:
  static constexpr int kShownLines = 4;
  static constexpr float kLineHeight = 75.0f;

  CFindSilhouette();
  // Gives the list box its line height back.
  ~CFindSilhouette() override;

  bool Init() override;                                    // 1
  void Update(float dt) override;                          // 4
  bool IsObjectEligible(CWorldObject* object) override;    // 63
  bool IsNameAvailable(const std::string& name) override;  // 64
  // A picture-only line of the description's silhouette, counting what is
  // wanted and still in the scene.
  void AddListLine(THidingObjectDesc* desc, CBaseListBox* list, int count) override;  // 65
  int GetFoundCount(THidingObjectDesc* desc) override;                                // 67
  void OnObjectFound(CWorldObject* object) override;                                  // 72
  // count := the objects of the description in the scene.
  virtual bool CountSilhouetteMatches(THidingObjectDesc* desc, int& count);  // 75

  float saved_line_height = 0.0f;
};
