// Records are read by position: a member out of order, unknown or failing to
// read leaves it and every later child untaken while the read succeeds.
#pragma once

#include <memory>

#include "xml/XmlBinding.h"

// The first child of a record's element that the record's read leaves
// untaken, found by the read's own walk on a scratch record; null when every
// child is taken.
template <class T>
const TiXmlElement* FirstUntakenChild(const TiXmlElement& element) {
  const auto& binding = static_cast<const MemberTiXmlBinding<T>&>(*GetBinding<T>());
  const auto scratch = std::make_unique<T>();
  const TiXmlElement* child = element.FirstChildElement();
  for (const auto& member : binding.Members()) {
    if (!child) return nullptr;
    if (member->ReadMember(*child, scratch.get()))
      child = child->NextSiblingElement();
    else if (!member->IsOptional())
      return child;
  }
  return child;
}
