// Binding of a vector: a "size" attribute and one child element per item,
// named by the element type's item name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xml/ItemNames.h"
#include "xml/ScalarText.h"
#include "xml/TiXmlBinding.h"
#include "xml/ZeroValue.h"

template <class E>
class StlContainerTiXmlBinding final : public TiXmlBinding<std::vector<E>> {
  static_assert(!kXmlItemName<E>.empty(), "the element type needs an entry in xml/ItemNames.h");

 public:
  StlContainerTiXmlBinding() : m_ItemName(WritableItemName(kXmlItemName<E>)) {}

  const std::string& ItemName() const { return m_ItemName; }
  bool NamesItems() const { return m_NameItems; }
  const char* CountAttribute() const { return m_CountAttribute; }

  // One item per child element whatever its name; the count attribute is not
  // used. A failing item is kept as the last item and the read fails, so a
  // member holding the vector keeps its previous content.
  [[nodiscard]] bool ReadXml(const TiXmlElement& element, std::vector<E>* vector,
                             const TBindParams& params) const override {
    vector->clear();
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      E item = ZeroValue<E>();
      bool read = GetBinding<E>()->ReadXml(*child, &item, params);
      vector->push_back(std::move(item));
      if (!read) return false;
    }
    return true;
  }

  [[nodiscard]] bool WriteXml(TiXmlElement* element, const std::vector<E>& vector,
                              const TBindParams& params) const override {
    element->SetAttribute(m_CountAttribute, CountToString(vector.size()));
    for (const E& item : vector) {
      auto itemElement = std::make_unique<TiXmlElement>(m_ItemName);
      if (!GetBinding<E>()->WriteXml(itemElement.get(), item, params)) return false;
      element->LinkEndChild(itemElement.release());
    }
    return true;
  }

 private:
  std::string m_ItemName;
  bool m_NameItems = true;
  const char* m_CountAttribute = "size";
};
