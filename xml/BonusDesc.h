// Match-3 list items of the common mini-game description: bonuses, special
// bonus settings, special counters, counter displays and special objects.
#pragma once

#include <string>

#include "xml/XmlBinding.h"

// One match-3 bonus ("promt" items of bonuses_desc_array).
struct TBonusDesc {
  int index = -1;
  int type = -1;
  std::string animation;
  std::string object_name;
  std::string param1;

  bool operator==(const TBonusDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TBonusDesc>& b) {
    b.Required("index", &TBonusDesc::index);
    b.Required("type", &TBonusDesc::type);
    b.Required("animation", &TBonusDesc::animation);
    b.Optional("object_name", &TBonusDesc::object_name);
    b.Optional("param1", &TBonusDesc::param1);
  }
};

// Settings of one special bonus ("object" items of bonus_special_array).
struct TBonusesSpecArray {
  std::string type_bonus;
  std::string type_init;
  float percent = 0.0f;
  int max = 0;
  std::string special_bonus_cell_fx;
  engVector special_bonus_cell_fx_delta;
  float min_limit_start = 0.0f;
  float max_limit_start = 0.0f;
  std::string no_active_cell_spt;
  int no_active_cell_index = 0;
  bool no_active_collect = false;

  int runtime_value = 0;  // kept by the board, never in a file

  bool operator==(const TBonusesSpecArray&) const = default;

  static void BindMembers(MemberTiXmlBinding<TBonusesSpecArray>& b) {
    b.Optional("type_bonus", &TBonusesSpecArray::type_bonus);
    b.Optional("type_init", &TBonusesSpecArray::type_init);
    b.Optional("percent", &TBonusesSpecArray::percent);
    b.Optional("max", &TBonusesSpecArray::max);
    b.Optional("special_bonus_cell_fx", &TBonusesSpecArray::special_bonus_cell_fx);
    b.Optional("special_bonus_cell_fx_delta", &TBonusesSpecArray::special_bonus_cell_fx_delta);
    b.Optional("min_limit_start", &TBonusesSpecArray::min_limit_start);
    b.Optional("max_limit_start", &TBonusesSpecArray::max_limit_start);
    b.Optional("no_active_cell_spt", &TBonusesSpecArray::no_active_cell_spt);
    b.Optional("no_active_cell_index", &TBonusesSpecArray::no_active_cell_index);
    b.Optional("no_active_collect", &TBonusesSpecArray::no_active_collect);
  }
};

// A special counter on board cell (x, y) ("special_counter" items).
struct TSpecialCounter {
  std::string type_name;
  int x = -1;
  int y = -1;
  bool random = false;

  bool operator==(const TSpecialCounter&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSpecialCounter>& b) {
    b.Required("type_name", &TSpecialCounter::type_name);
    b.Required("x", &TSpecialCounter::x);
    b.Required("y", &TSpecialCounter::y);
    b.Optional("random", &TSpecialCounter::random);
  }
};

// A counter display ("counter" items of find_counters_interface_pos).
struct TCellCounterGui {
  engVector position;
  std::string counter_type;
  int index = -1;

  // Filled by the board when it binds its displays.
  int anim_id = -1;
  int runtime_value1 = 0;
  int runtime_value2 = 0;
  int runtime_value3 = 0;

  bool operator==(const TCellCounterGui&) const = default;

  static void BindMembers(MemberTiXmlBinding<TCellCounterGui>& b) {
    b.Optional("position", &TCellCounterGui::position);
    b.Required("counter_type", &TCellCounterGui::counter_type);
    b.Optional("index", &TCellCounterGui::index);
  }
};

// A special object ("object" items of special_objects_up).
struct TSpecialObjectUp {
  std::string name;
  int index = -1;

  bool operator==(const TSpecialObjectUp&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSpecialObjectUp>& b) {
    b.Optional("name", &TSpecialObjectUp::name);
    b.Optional("index", &TSpecialObjectUp::index);
  }
};
