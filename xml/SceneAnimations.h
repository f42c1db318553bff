// The animations and layered movies a scene places from its animation file,
// as object placements of the scene document form.
#pragma once

#include <vector>

#include "xml/HOScene.h"

inline constexpr const char* kSceneAnimationsRoot = "Animations";
inline constexpr const char* kAuthorizeAnimFile = "Data/Scripts/Scenes/AuthorizeAnim.xml";
inline constexpr const char* kHidingAnimFile = "Data/Scripts/Scenes/HidingAnim.xml";

struct TSceneAnimations {
  std::vector<THOObject> Objects;

  bool operator==(const TSceneAnimations&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSceneAnimations>& b) {
    b.Required("Objects", &TSceneAnimations::Objects);
  }
};
