// The zero value of a bound type and the test against it: what an optional
// member is reset to when its element is misplaced, and what an optional
// member is left out of a written record for.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

// A default-constructed value. Records must give every field a default
// member initialiser, so no field of the zero value is indeterminate.
template <class M>
M ZeroValue() {
  return M{};
}

inline bool IsZeroValue(float value) { return value == 0.0f; }  // -0.0 too, never NaN
inline bool IsZeroValue(int value) { return value == 0; }
inline bool IsZeroValue(bool value) { return !value; }
inline bool IsZeroValue(std::uint32_t value) { return value == 0; }
inline bool IsZeroValue(const std::string& value) { return value.empty(); }

template <class E>
bool IsZeroValue(const std::vector<E>& value) {
  return value.empty();
}

// A record equals its zero value when every field, bound or not, equals the
// field of a default-constructed record: records declare a defaulted
// operator== for this.
template <class T>
bool IsZeroValue(const T& value) {
  static_assert(std::equality_comparable<T>,
                "a bound record needs 'bool operator==(const T&) const = default;'");
  return value == T{};
}
