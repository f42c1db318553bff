#include "xml/GenericTiXmlBinding.h"

const char* ScalarElementText(const TiXmlElement& element) {
  // A comment or element in front of the text makes the value read as empty.
  const TiXmlNode* first = element.FirstChild();
  const TiXmlText* text = first ? first->ToText() : nullptr;
  return text ? text->Value() : nullptr;
}
