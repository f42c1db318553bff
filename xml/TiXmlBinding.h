// Base of every XML binding: reads a value of one type from a TinyXML element
// and writes it back. One binding object per bound type, reached via GetBinding.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

// Registration record of one member: its tag and two reserved names (always
// null). All three are null at a document root.
struct TBindParams {
  const char* tag = nullptr;
  const char* reserved1 = nullptr;
  const char* reserved2 = nullptr;
};

template <class X>
class TiXmlBinding {
 public:
  // Fills object from element; false when the value could not be read.
  [[nodiscard]] virtual bool ReadXml(const TiXmlElement& element, X* object,
                                     const TBindParams& params) const = 0;
  // Adds the value's content to an element the caller created and named;
  // false when a part of it could not be written.
  [[nodiscard]] virtual bool WriteXml(TiXmlElement* element, const X& object,
                                      const TBindParams& params) const = 0;

 protected:
  // Bindings are static objects, never deleted through this base.
  ~TiXmlBinding() = default;
};

template <class T>
class MemberTiXmlBinding;  // records
template <class S>
class GenericTiXmlBinding;  // float, int, bool, std::uint32_t, std::string
template <class E>
class StlContainerTiXmlBinding;  // std::vector<E>

template <class T>
struct BindingOf {
  using type = MemberTiXmlBinding<T>;
};
template <>
struct BindingOf<float> {
  using type = GenericTiXmlBinding<float>;
};
template <>
struct BindingOf<int> {
  using type = GenericTiXmlBinding<int>;
};
template <>
struct BindingOf<bool> {
  using type = GenericTiXmlBinding<bool>;
};
template <>
struct BindingOf<std::uint32_t> {
  using type = GenericTiXmlBinding<std::uint32_t>;
};
template <>
struct BindingOf<std::string> {
  using type = GenericTiXmlBinding<std::string>;
};
template <class E>
struct BindingOf<std::vector<E>> {
  using type = StlContainerTiXmlBinding<E>;
};

// The one binding of T. A function-local static: its first use, member list
// included, is built exactly once even when two threads ask at the same
// time. The binding classes are complete wherever xml/XmlBinding.h is
// included.
template <class T>
const TiXmlBinding<T>* GetBinding() {
  static const typename BindingOf<T>::type binding;
  return &binding;
}
