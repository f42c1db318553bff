// Binding of a record type: its members in declared order, each a child
// element. A record declares its members once, e.g.
//
//   struct TWorldField {
//     int index = -1;
//     TRECT rect;
//     std::vector<THOObject> objects;
//     bool operator==(const TWorldField&) const = default;
//
//     static void BindMembers(MemberTiXmlBinding<TWorldField>& b) {
//       b.Required("index", &TWorldField::index);
//       b.Required("rect", &TWorldField::rect);
//       b.Optional("objects", &TWorldField::objects);
//     }
//   };
//
// Rules for records: every field has a default member initialiser (the zero
// value and the equality test rely on it); the record has a defaulted
// operator==; tags are string literals. A record's header includes
// "xml/XmlBinding.h"; a record held in vectors has its item name in
// xml/ItemNames.h. A type we cannot edit declares a free function
// BindMembers(MemberTiXmlBinding<Type>&) beside it (see EngVectorBinding.h).
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "xml/MemberHolder.h"
#include "xml/TiXmlBinding.h"

template <class T>
class MemberTiXmlBinding;

// The record's own static BindMembers, or a free one found beside the type.
template <class T>
concept DeclaresMembersItself = requires(MemberTiXmlBinding<T>* b) {
  T::BindMembers(*b);
};
template <class T>
concept HasMembersDeclaredBeside = requires(MemberTiXmlBinding<T>* b) {
  BindMembers(*b);
};

template <class T>
class MemberTiXmlBinding final : public TiXmlBinding<T> {
  static_assert(std::is_class_v<T>,
                "bound scalars are float, int, bool, std::uint32_t and std::string");
  static_assert(DeclaresMembersItself<T> || HasMembersDeclaredBeside<T>,
                "the record declares no BindMembers");

 public:
  // Builds the member list from the record's declaration.
  MemberTiXmlBinding() {
    if constexpr (DeclaresMembersItself<T>)
      T::BindMembers(*this);
    else
      BindMembers(*this);
  }
  MemberTiXmlBinding(const MemberTiXmlBinding&) = delete;
  MemberTiXmlBinding& operator=(const MemberTiXmlBinding&) = delete;

  template <class M>
  void Required(const char* tag, M T::*member) {
    RegisterMember({tag, nullptr, nullptr}, NewChildElementMember(member));
  }

  template <class M>
  void Optional(const char* tag, M T::*member) {
    RegisterMember({tag, nullptr, nullptr}, NewChildElementMember(member))
        ->SetFlags(kMemberOptional);
  }

  // Clears the holder's flags, stores params as its registration record and
  // appends it to the member list.
  IMemberHolder<T>* RegisterMember(const TBindParams& params,
                                   std::unique_ptr<IMemberHolder<T>> holder) {
    holder->SetFlags(0);
    holder->SetParams(params);
    m_Members.push_back(std::move(holder));
    return m_Members.back().get();
  }

  const std::vector<std::unique_ptr<IMemberHolder<T>>>& Members() const { return m_Members; }

  // Members are matched by position: each member is offered the next child
  // element not yet taken. Values read before a failure stay in the object.
  [[nodiscard]] bool ReadXml(const TiXmlElement& element, T* object,
                             const TBindParams&) const override {
    const TiXmlElement* child = element.FirstChildElement();
    for (const auto& member : m_Members) {
      if (!child) {
        if (member->IsOptional()) continue;
        return false;
      }
      if (member->ReadMember(*child, object))
        child = child->NextSiblingElement();
      else if (!member->IsOptional())
        return false;
    }
    return true;
  }

  [[nodiscard]] bool WriteXml(TiXmlElement* element, const T& object,
                              const TBindParams&) const override {
    // Every member is written; a member that fails makes the whole write fail.
    bool written = true;
    for (const auto& member : m_Members) written = member->WriteMember(element, object) && written;
    return written;
  }

 private:
  std::vector<std::unique_ptr<IMemberHolder<T>>> m_Members;
};
