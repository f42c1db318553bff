// Small records bound the way the game's records are, for the binding tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xml/XmlBinding.h"

// A record in the form every description record follows: defaults on every
// field, a defaulted operator==, members declared one per line.
struct TExampleItem {
  std::string name;
  int count = 1;
  float scale = 1.0f;
  bool hidden = false;
  std::uint32_t color = 0;
  engVector position;
  TRECT rect;
  std::vector<int> ids;
  const void* sprite = nullptr;  // runtime field, never in XML

  bool operator==(const TExampleItem&) const = default;

  static void BindMembers(MemberTiXmlBinding<TExampleItem>& b) {
    b.Required("name", &TExampleItem::name);
    b.Optional("count", &TExampleItem::count);
    b.Optional("scale", &TExampleItem::scale);
    b.Optional("hidden", &TExampleItem::hidden);
    b.Optional("color", &TExampleItem::color);
    b.Optional("position", &TExampleItem::position);
    b.Optional("rect", &TExampleItem::rect);
    b.Optional("ids", &TExampleItem::ids);
  }
};

inline TExampleItem NamedItem(const char* name) {
  TExampleItem item;
  item.name = name;
  return item;
}

// Three optional members with constructor defaults other than zero.
struct TThreeOptional {
  int a = 7;
  float b = 2.5f;
  std::string c = "default";

  bool operator==(const TThreeOptional&) const = default;

  static void BindMembers(MemberTiXmlBinding<TThreeOptional>& b) {
    b.Optional("A", &TThreeOptional::a);
    b.Optional("B", &TThreeOptional::b);
    b.Optional("C", &TThreeOptional::c);
  }
};

// Optional, required, optional.
struct TMixed {
  int first = 11;
  int middle = 22;
  int last = 33;

  bool operator==(const TMixed&) const = default;

  static void BindMembers(MemberTiXmlBinding<TMixed>& b) {
    b.Optional("first", &TMixed::first);
    b.Required("middle", &TMixed::middle);
    b.Optional("last", &TMixed::last);
  }
};

// A record holding records and a list of records.
struct TExampleList {
  int version = 3;
  TMixed mixed;
  std::vector<TExampleItem> items;
  int tail = 5;

  bool operator==(const TExampleList&) const = default;

  static void BindMembers(MemberTiXmlBinding<TExampleList>& b) {
    b.Required("version", &TExampleList::version);
    b.Optional("mixed", &TExampleList::mixed);
    b.Optional("items", &TExampleList::items);
    b.Optional("tail", &TExampleList::tail);
  }
};

// An item type whose table name begins with a blank.
struct TBlankNamed {
  int value = 0;
  bool operator==(const TBlankNamed&) const = default;
  static void BindMembers(MemberTiXmlBinding<TBlankNamed>& b) {
    b.Required("value", &TBlankNamed::value);
  }
};

template <>
inline constexpr std::string_view kXmlItemName<TExampleItem> = "item";
template <>
inline constexpr std::string_view kXmlItemName<TMixed> = "mixed";
template <>
inline constexpr std::string_view kXmlItemName<TBlankNamed> = " states";
