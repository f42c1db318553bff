// The jigsaw's description ("Puzzle" files read by the jigsaw game).
#pragma once

#include <string>
#include <vector>

#include "xml/TRECT.h"
#include "xml/XmlBinding.h"

// Every number starts at zero: a read that stops at a missing member leaves
// the rest as they were, and the game takes them as sizes.
struct TClassicPuzzleDesc {
  std::string Name_Puzzle;
  std::string mask_alghorithm1;
  std::string mask_blur1;
  std::string mask_alghorithm2;
  std::string mask_blur2;
  std::string mask_alghorithm3;
  std::string mask_blur3;
  std::string mask_alghorithm4;
  std::string mask_blur4;
  engVector position;
  float width = 0.0f;
  float height = 0.0f;
  engVector position_mini;
  float scale_mini = 0.0f;
  int alpha_back = 0;
  std::string particle;
  float particle_time = 0.0f;
  std::vector<TRECT> rects;
  std::string back;
  engVector back_delta;

  bool operator==(const TClassicPuzzleDesc&) const = default;

  // back and back_delta come first in the file.
  static void BindMembers(MemberTiXmlBinding<TClassicPuzzleDesc>& b) {
    b.Required("back", &TClassicPuzzleDesc::back);
    b.Required("back_delta", &TClassicPuzzleDesc::back_delta);
    b.Required("Name_Puzzle", &TClassicPuzzleDesc::Name_Puzzle);
    b.Required("mask_alghorithm1", &TClassicPuzzleDesc::mask_alghorithm1);
    b.Required("mask_blur1", &TClassicPuzzleDesc::mask_blur1);
    b.Optional("mask_alghorithm2", &TClassicPuzzleDesc::mask_alghorithm2);
    b.Optional("mask_blur2", &TClassicPuzzleDesc::mask_blur2);
    b.Optional("mask_alghorithm3", &TClassicPuzzleDesc::mask_alghorithm3);
    b.Optional("mask_blur3", &TClassicPuzzleDesc::mask_blur3);
    b.Optional("mask_alghorithm4", &TClassicPuzzleDesc::mask_alghorithm4);
    b.Optional("mask_blur4", &TClassicPuzzleDesc::mask_blur4);
    b.Required("position", &TClassicPuzzleDesc::position);
    b.Required("width", &TClassicPuzzleDesc::width);
    b.Required("height", &TClassicPuzzleDesc::height);
    b.Required("position_mini", &TClassicPuzzleDesc::position_mini);
    b.Required("scale_mini", &TClassicPuzzleDesc::scale_mini);
    b.Required("alpha_back", &TClassicPuzzleDesc::alpha_back);
    b.Required("particle", &TClassicPuzzleDesc::particle);
    b.Required("particle_time", &TClassicPuzzleDesc::particle_time);
    b.Required("rects", &TClassicPuzzleDesc::rects);
  }
};
