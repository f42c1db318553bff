// One member of a bound record: how it is found in the record (value policy)
// and how it is read from and written to its child element (holder).
#pragma once

#include <cstdint>
#include <memory>

#include "xml/TagName.h"
#include "xml/TiXmlBinding.h"
#include "xml/ZeroValue.h"

// Access to one member of a record.
template <class T, class M>
class IMemberValuePolicy {
 public:
  virtual const M& GetValue(const T& object) const = 0;
  virtual void SetValue(T* object, const M& value) const = 0;

 protected:
  ~IMemberValuePolicy() = default;
};

// Addresses the member through a pointer to member fixed at construction.
template <class T, class M>
class MemberPtrHolder final : public IMemberValuePolicy<T, M> {
 public:
  explicit MemberPtrHolder(M T::*member) : m_Member(member) {}
  const M& GetValue(const T& object) const override { return object.*m_Member; }
  void SetValue(T* object, const M& value) const override { object->*m_Member = value; }

 private:
  M T::*m_Member;
};

// Bit 0 of a holder's flags: the member may be missing.
inline constexpr std::uint32_t kMemberOptional = 1;

// One member of record T. The registration record is fixed once the member
// list is built; reads pass it on unchanged, so reads on several threads
// share nothing that changes.
template <class T>
class IMemberHolder {
 public:
  IMemberHolder() = default;
  IMemberHolder(const IMemberHolder&) = delete;
  IMemberHolder& operator=(const IMemberHolder&) = delete;
  virtual ~IMemberHolder() = default;

  // Entry index of the registration record; only 0, the tag, is asked for.
  virtual const char* GetTag(int index) const = 0;
  [[nodiscard]] virtual bool ReadMember(const TiXmlElement& child, T* object) const = 0;
  virtual void ResetMember(T* object) const = 0;
  [[nodiscard]] virtual bool WriteMember(TiXmlElement* parent, const T& object) const = 0;
  virtual bool IsAttribute() const = 0;

  std::uint32_t Flags() const { return m_Flags; }
  void SetFlags(std::uint32_t flags) { m_Flags = flags; }
  bool IsOptional() const { return (m_Flags & kMemberOptional) != 0; }
  const TBindParams& Params() const { return m_Params; }
  void SetParams(const TBindParams& params) { m_Params = params; }

 private:
  std::uint32_t m_Flags = 0;
  TBindParams m_Params;
};

// A member of type M stored as a child element named by its tag.
template <class T, class M>
class FromXmlChildElement final : public IMemberHolder<T> {
 public:
  explicit FromXmlChildElement(M T::*member) : m_PtrHolder(member), m_Policy(&m_PtrHolder) {}

  const char* GetTag(int index) const override {
    const TBindParams& params = this->Params();
    return index == 0 ? params.tag : index == 1 ? params.reserved1 : params.reserved2;
  }

  [[nodiscard]] bool ReadMember(const TiXmlElement& child, T* object) const override {
    const char* tag = GetTag(0);
    if (!tag || !TagEqualsIgnoringCase(child.Value(), tag)) {
      if (this->IsOptional()) ResetMember(object);
      return false;
    }
    // A value that fails to read leaves the member as it was.
    M value = ZeroValue<M>();
    if (!GetBinding<M>()->ReadXml(child, &value, this->Params())) return false;
    m_Policy->SetValue(object, value);
    return true;
  }

  void ResetMember(T* object) const override { m_Policy->SetValue(object, ZeroValue<M>()); }

  [[nodiscard]] bool WriteMember(TiXmlElement* parent, const T& object) const override {
    const M& value = m_Policy->GetValue(object);
    if (this->IsOptional() && IsZeroValue(value)) return true;
    auto element = std::make_unique<TiXmlElement>(GetTag(0));
    if (!GetBinding<M>()->WriteXml(element.get(), value, this->Params())) return false;
    parent->LinkEndChild(element.release());
    return true;
  }

  bool IsAttribute() const override { return false; }

 private:
  MemberPtrHolder<T, M> m_PtrHolder;
  const IMemberValuePolicy<T, M>* m_Policy;
};

// A holder for the given member, with an empty registration record and clear flags.
template <class T, class M>
std::unique_ptr<FromXmlChildElement<T, M>> NewChildElementMember(M T::*member) {
  return std::make_unique<FromXmlChildElement<T, M>>(member);
}
