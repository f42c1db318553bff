/*
 * Walks the element tree depth first and gives up at the first element, the root included, that
 * has more children than allowed; exactly maxItems still passes.
 */
#include "xml/MiniGameState.h"

bool StateListsWithin(const TiXmlElement& root, std::size_t maxItems) {
  std::size_t count = 0;
  for (const TiXmlElement* child = root.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (++count > maxItems) return false;
  }
  // Recursion is bounded by the nesting checked before parsing.
  for (const TiXmlElement* child = root.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (!StateListsWithin(*child, maxItems)) return false;
  }
  return true;
}
