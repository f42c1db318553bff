// Saved state of the word-reading game: a list of texts.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

struct TSVecStringSerialize {
  std::vector<std::string> serialize_string;

  bool operator==(const TSVecStringSerialize&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSVecStringSerialize>& b) {
    b.Required("serialize_string", &TSVecStringSerialize::serialize_string);
  }
};
