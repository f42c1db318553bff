// The sliding object-hint panel: an object's description file (root "Desc")
// with the panel's resource script, layout and the texts it may show, each
// a localised token optionally followed by "|" and a sprite name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlBinding.h"

class engQuadSprite;

inline constexpr const char* kDialogHintObjRoot = "Desc";

// What the panel's text control shows for one pick.
struct THintObjChoice {
  int index = -1;       // the entry picked; -1 when there is none and nothing shows
  std::u16string text;  // the entry's localised token
  std::string sprite;   // the entry's picture when the resources hold it: shown instead of text
};

struct TDialogHintObjDesc {
  std::string Sprite_Back;
  engVector first_position;
  engVector view_position;
  float interpolate_coeff = 0.0f;
  float time_view = 0.0f;
  engVector text_position;
  float width_text = 0.0f;
  float height_text = 0.0f;
  std::vector<std::string> list_text;

  // Not part of the file: the background sprite, and the picture name of each
  // list_text entry (empty when it has none), filled by SplitPictures.
  engQuadSprite* back_sprite = nullptr;
  std::vector<std::string> pictures;

  bool operator==(const TDialogHintObjDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TDialogHintObjDesc>& b);

  // Splits every list_text entry at "|": the entry keeps the part before it,
  // pictures gets the part after it or an empty name.
  void SplitPictures();

  // Picks one entry uniformly with draw(0, count - 1) and says what shows:
  // the picture when hasSprite knows it, else the localised token. An empty
  // list picks nothing and draws nothing. Call after SplitPictures.
  THintObjChoice Pick(const std::function<bool(std::string_view)>& hasSprite,
                      const std::function<int(int, int)>& draw) const;
  // The same with the engine's random range.
  THintObjChoice Pick(const std::function<bool(std::string_view)>& hasSprite) const;
};

// An object's description file (root "Desc").
struct TDialogHintObj {
  std::string Resources;
  TDialogHintObjDesc Dialog;

  bool operator==(const TDialogHintObj&) const = default;

  static void BindMembers(MemberTiXmlBinding<TDialogHintObj>& b) {
    b.Required("Resources", &TDialogHintObj::Resources);
    b.Required("Dialog", &TDialogHintObj::Dialog);
  }
};
