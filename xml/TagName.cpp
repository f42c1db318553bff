/*
 * Compares tags ignoring ASCII case, so "Size" equals "size".
 */
#include "xml/TagName.h"
#include "platform/text/AsciiCase.h"

bool TagEqualsIgnoringCase(std::string_view name, std::string_view tag) {
  return EqualsIgnoringAsciiCase(name, tag);
}
