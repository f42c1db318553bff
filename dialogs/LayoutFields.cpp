/*
 * Reads child elements as numbers, limiting each as a double before it is narrowed to float or
 * int.
 */
#include "dialogs/LayoutFields.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

constexpr double kMaxPosition = 1e6;
constexpr double kMaxCount = 100000.0;

}  // namespace

const char* LayoutChildText(const TiXmlElement& parent, const char* name) {
  const TiXmlElement* child = parent.FirstChildElement(name);
  if (!child) return nullptr;
  const char* text = child->GetText();
  return text ? text : "";
}

void ReadLayoutFloat(const TiXmlElement& parent, const char* name, float& out) {
  if (const char* text = LayoutChildText(parent, name)) {
    const double value = std::strtod(text, nullptr);
    out = float(value > kMaxPosition    ? kMaxPosition
                : value < -kMaxPosition ? -kMaxPosition
                                        : value);
  }
}

void ReadLayoutCount(const TiXmlElement& parent, const char* name, int& out) {
  if (const char* text = LayoutChildText(parent, name)) {
    // Text without a leading number reads as 0. Otherwise 2.9 gives 2, -3 gives 0 and 250000 gives
    // 100000; limiting comes first because casting too large a double to int is undefined.
    const double value = std::strtod(text, nullptr);
    out = value > kMaxCount ? int(kMaxCount) : value < 0.0 ? 0 : int(value);
  }
}
