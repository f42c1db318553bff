// Wind descriptions: the list of declared wind effects and one effect of
// drifting, swaying, fading sprites.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

inline constexpr const char* kWindListFile = "Data/Scripts/Wind/Declaration.xml";
inline constexpr const char* kWindListRoot = "Declarations";
inline constexpr const char* kWindFileRoot = "Wind";

struct TDeclaration {
  std::string Name;
  std::string Dir;

  bool operator==(const TDeclaration&) const = default;

  static void BindMembers(MemberTiXmlBinding<TDeclaration>& b) {
    b.Required("Name", &TDeclaration::Name);
    b.Required("Dir", &TDeclaration::Dir);
  }
};

// The list reads one TDeclaration per child element, in file order; duplicate names are kept as
// separate entries.
struct TDeclarations {
  std::vector<TDeclaration> declaration_array;

  bool operator==(const TDeclarations&) const = default;

  static void BindMembers(MemberTiXmlBinding<TDeclarations>& b) {
    b.Required("declaration_array", &TDeclarations::declaration_array);
  }
};

// One wind file.
struct TWindStruct {
  std::vector<std::string> Sprites;
  int density = 1;
  float coeff_speed = 10.0f;
  engVector gravity;
  bool nostandart = false;
  // Stays all zero when the file has no rect, so an omitted rect and one written with four zeros
  // look the same.
  TRECT rect;
  float max_alpha = 255.0f;

  bool operator==(const TWindStruct&) const = default;

  static void BindMembers(MemberTiXmlBinding<TWindStruct>& b) {
    b.Required("Sprites", &TWindStruct::Sprites);
    b.Required("density", &TWindStruct::density);
    b.Optional("coeff_speed", &TWindStruct::coeff_speed);
    // Required although optional tags surround it. With Sprites, density, nostandart and no
    // gravity, the walk stops at nostandart, so nostandart, rect and max_alpha keep false, zeros
    // and 255.
    b.Required("gravity", &TWindStruct::gravity);
    b.Optional("nostandart", &TWindStruct::nostandart);
    b.Optional("rect", &TWindStruct::rect);
    b.Optional("max_alpha", &TWindStruct::max_alpha);
  }
};
