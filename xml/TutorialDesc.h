// The tutorial pages: one page per game type or inventory object, with its
// caption, text, background sprite and animation.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

class engQuadSprite;

inline constexpr const char* kTutorialDescRoot = "Tutorial_Desc";
inline constexpr const char* kTutorialDescFile = "data/scripts/Game/tutorial.xml";

// One page (items "tutorial"); the first page of a game type or an object
// name is the one shown.
struct TTutorial {
  int game_type = 0;
  std::string inventory_obj;
  std::string text_caption;      // shown as written
  std::string text_description;  // shown as written
  std::string sprite_back;
  std::string anim_name;

  // Not part of the file.
  engQuadSprite* sprite_handle = nullptr;
  int animation_id = -1;

  bool operator==(const TTutorial&) const = default;

  static void BindMembers(MemberTiXmlBinding<TTutorial>& b) {
    b.Optional("game_type", &TTutorial::game_type);
    b.Optional("inventory_obj", &TTutorial::inventory_obj);
    b.Optional("text_caption", &TTutorial::text_caption);
    b.Optional("text_description", &TTutorial::text_description);
    b.Optional("sprite_back", &TTutorial::sprite_back);
    b.Optional("anim_name", &TTutorial::anim_name);
  }
};

struct TTutorialDesc {
  std::vector<TTutorial> Array;

  bool operator==(const TTutorialDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TTutorialDesc>& b) {
    b.Required("Array", &TTutorialDesc::Array);
  }
};
