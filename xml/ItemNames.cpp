/*
 * Trims spaces, tabs and line ends from an item name: " states" becomes "states", while inner
 * blanks stay.
 */
#include "xml/ItemNames.h"

std::string WritableItemName(std::string_view name) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  return std::string(name);
}
