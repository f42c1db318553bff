// The pair variant of the hidden-object game (type code 7): the listed
// objects are found two of a type at a time; the first click only selects.
#pragma once

#include <map>
#include <set>
#include <string>

#include "games/FindObject.h"

class CBaseGui;

class CFindPairObject : public CFindObject {
 public:
  CFindPairObject() = default;
  ~CFindPairObject() override;

  // The hidden-object Init and the description text; false without a find
  // list or without a pair.
  bool Init() override;            // 1
  void Update(float dt) override;  // 4
  // A click on the second object of the selected type finds it and takes
  // the first away; the first click of a listed type selects it.
  bool IsObjectEligible(CWorldObject* object) override;  // 63
  // A type is listed only when the scene holds two of it at least.
  bool IsNameAvailable(const std::string& type) override;  // 64
  // Counts the find by type, nothing more.
  void OnObjectFound(CWorldObject* object) override;  // 72
  // The hint: the partner of the selected object, or the usual target.
  virtual CWorldObject* ChoosePairHintTarget();  // 75
  // count := the pairs of the description's type in the scene.
  virtual bool CountPairMatches(THidingObjectDesc* desc, int& count);  // 76

  // A combination's result is asked only whether its type is listed: the
  // question leaves the selection and the scene alone.
  bool IsCombinationResultEligible(CWorldObject* object) override;

  // The list line of the object's type (non-empty), or null.
  bool ListsTypeOf(CWorldObject* object) const;

  std::map<std::string, std::set<TWorldObjectRef, WorldObjectRefOrder>> pair_objects;
  CBaseGui* place_desc_control = nullptr;  // not owned
  TWorldObjectRef first_pick;
};
