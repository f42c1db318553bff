// Saved state of the word-finding games: the letter cells, the words found
// and the letter indexes of each found word. A bare list of cells is also
// the whole state of the field and puzzle games (items "coords").
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

// One cell: column, row and what stands there.
struct TMiniGameFieldSerialize {
  int x = 0;
  int y = 0;
  int i = 0;

  bool operator==(const TMiniGameFieldSerialize&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMiniGameFieldSerialize>& b) {
    b.Required("x", &TMiniGameFieldSerialize::x);
    b.Required("y", &TMiniGameFieldSerialize::y);
    b.Required("i", &TMiniGameFieldSerialize::i);
  }
};

struct TIndiciesWords {
  std::vector<int> indicies;

  bool operator==(const TIndiciesWords&) const = default;

  static void BindMembers(MemberTiXmlBinding<TIndiciesWords>& b) {
    b.Required("indicies", &TIndiciesWords::indicies);
  }
};

struct TMiniGameWordsSerialize {
  std::vector<TMiniGameFieldSerialize> fields;
  std::vector<std::string> findings;
  std::vector<TIndiciesWords> indicies;

  bool operator==(const TMiniGameWordsSerialize&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMiniGameWordsSerialize>& b) {
    b.Required("fields", &TMiniGameWordsSerialize::fields);
    b.Required("findings", &TMiniGameWordsSerialize::findings);
    b.Required("indicies", &TMiniGameWordsSerialize::indicies);
  }
};
