// Binding of a scalar member type (float, int, bool, std::uint32_t opaque
// value, std::string): the value is the text of its element.
#pragma once

#include <memory>

#include "xml/ScalarText.h"
#include "xml/TiXmlBinding.h"

// The element's text, or null when its first child is not text.
const char* ScalarElementText(const TiXmlElement& element);

template <class S>
class GenericTiXmlBinding final : public TiXmlBinding<S> {
 public:
  // Always succeeds: a text that does not parse leaves the value as it was.
  [[nodiscard]] bool ReadXml(const TiXmlElement& element, S* value,
                             const TBindParams&) const override {
    StringToValue(ScalarElementText(element), value);
    return true;
  }

  [[nodiscard]] bool WriteXml(TiXmlElement* element, const S& value,
                              const TBindParams&) const override {
    element->LinkEndChild(std::make_unique<TiXmlText>(ValueToString(value)).release());
    return true;
  }
};
