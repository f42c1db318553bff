// A timed picture of a conversation line (or a particle effect, animation or
// layered movie named by its sprite), also a picture of a global-object card.
#pragma once

#include <string>

#include "xml/SoundDesc.h"
#include "xml/XmlBinding.h"

class engQuadSprite;
class CLayeredMovie;

struct TImage {
  std::string part_name;
  std::string sprite;
  int draw_layer = 0;
  engVector pos;
  float start_time = 0.0f;
  float life_time = 0.0f;
  float coeff_int = 0.0f;
  TSoundDesc sound;

  // Not part of the file; filled by the dialogs that show the item.
  engQuadSprite* sprite_handle = nullptr;
  int emitter_id = -1;
  int animation_id = -1;
  CLayeredMovie* movie_instance = nullptr;
  float elapsed = 0.0f;  // seconds since the line started
  float alpha = 0.0f;

  bool operator==(const TImage&) const = default;

  static void BindMembers(MemberTiXmlBinding<TImage>& b) {
    b.Optional("part_name", &TImage::part_name);
    b.Optional("sprite", &TImage::sprite);
    b.Optional("draw_layer", &TImage::draw_layer);
    b.Optional("pos", &TImage::pos);
    b.Optional("start_time", &TImage::start_time);
    b.Optional("life_time", &TImage::life_time);
    b.Optional("coeff_int", &TImage::coeff_int);
    b.Optional("sound", &TImage::sound);
  }
};
