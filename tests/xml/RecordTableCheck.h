// Checks a record's member list against its table: tag, order and optional
// flag of every member, the field each tag binds (changing the field changes
// that element alone), and the constructor defaults as the writer shows them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "XmlTestUtil.h"

namespace record_table {

// Moves a value away from whatever it was, so it is written differently.
inline void Bump(int& v) { v += 7; }
inline void Bump(float& v) { v += 1.5f; }
inline void Bump(bool& v) { v = !v; }
inline void Bump(std::string& v) { v += "x"; }
inline void Bump(engVector& v) { v.x += 1.0f; }
template <class E>
void Bump(std::vector<E>& v) {
  v.emplace_back();
}

template <class T>
struct MemberRow {
  const char* tag;
  bool optional;
  std::function<void(T&)> bump;
};

template <class T>
struct RecordTable {
  const char* name;
  const char* defaultText;  // a default-constructed record as written
  std::vector<MemberRow<T>> rows;
};

// Each written child element by tag, printed.
template <class T>
std::map<std::string, std::string> WrittenMembers(const T& record) {
  TiXmlElement element("r");
  EXPECT_TRUE(GetBinding<T>()->WriteXml(&element, record, TBindParams{}));
  std::map<std::string, std::string> members;
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement())
    members[child->Value()] = Compact(*child);
  return members;
}

template <class T>
void CheckRecord(const RecordTable<T>& table) {
  SCOPED_TRACE(table.name);
  EXPECT_EQ(WriteCompact(T{}), table.defaultText);

  MemberTiXmlBinding<T> binding;
  const auto& members = binding.Members();
  ASSERT_EQ(members.size(), table.rows.size());
  const auto unchanged = WrittenMembers(T{});
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberRow<T>& row = table.rows[i];
    SCOPED_TRACE(row.tag);
    EXPECT_STREQ(members[i]->GetTag(0), row.tag);
    EXPECT_EQ(members[i]->IsOptional(), row.optional);
    EXPECT_FALSE(members[i]->IsAttribute());

    T record{};
    row.bump(record);
    const auto written = WrittenMembers(record);
    std::set<std::string> differing;
    for (const auto& [tag, text] : written)
      if (!unchanged.contains(tag) || unchanged.at(tag) != text) differing.insert(tag);
    for (const auto& [tag, text] : unchanged)
      if (!written.contains(tag)) differing.insert(tag);
    EXPECT_EQ(differing, std::set<std::string>{row.tag});
  }
}

}  // namespace record_table

// Rows name their fields by their tags.
#define REQ(T, field)                           \
  record_table::MemberRow<T> {                  \
#field, false, [](T & r) { Bump(r.field); } \
  }
#define OPT(T, field)                          \
  record_table::MemberRow<T> {                 \
#field, true, [](T & r) { Bump(r.field); } \
  }
