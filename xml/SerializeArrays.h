// Saved states of the mini-games that keep one list of numbers or points,
// and of the palette flower game (a list of disabled elements and a level).
#pragma once

#include <vector>

#include "xml/XmlBinding.h"

struct TSerializeIntArray {
  std::vector<int> int_array;

  bool operator==(const TSerializeIntArray&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSerializeIntArray>& b) {
    b.Required("int_array", &TSerializeIntArray::int_array);
  }
};

struct TSerializeEngVectorArray {
  std::vector<engVector> eng_vec_array;

  bool operator==(const TSerializeEngVectorArray&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSerializeEngVectorArray>& b) {
    b.Required("eng_vec_array", &TSerializeEngVectorArray::eng_vec_array);
  }
};

struct TSerializeFloatArray {
  std::vector<float> float_array;

  bool operator==(const TSerializeFloatArray&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSerializeFloatArray>& b) {
    b.Required("float_array", &TSerializeFloatArray::float_array);
  }
};

struct TSerializePaletteFlower {
  TSerializeIntArray disabled;
  int current = 0;

  bool operator==(const TSerializePaletteFlower&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSerializePaletteFlower>& b) {
    b.Required("disabled", &TSerializePaletteFlower::disabled);
    b.Required("current", &TSerializePaletteFlower::current);
  }
};
