// Text forms of the scalar member types, independent of the process locale.
// float, int, bool, std::uint32_t (an opaque 32-bit value such as a colour,
// kept as hexadecimal) and std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Parses text into *out; a text that does not parse leaves *out unchanged.
// Null text reads as empty text.
template <class S>
void StringToValue(const char* text, S* out);

template <>
void StringToValue<float>(const char* text, float* out);
template <>
void StringToValue<int>(const char* text, int* out);
template <>
void StringToValue<bool>(const char* text, bool* out);
template <>
void StringToValue<std::uint32_t>(const char* text, std::uint32_t* out);
template <>
void StringToValue<std::string>(const char* text, std::string* out);

// The written form of a value. Floats take six significant digits, as %g,
// unless a ShortestFloatText lives on the thread.
std::string ValueToString(float value);
std::string ValueToString(int value);
std::string ValueToString(bool value);
std::string ValueToString(std::uint32_t value);
std::string ValueToString(const std::string& value);
// The item count of a vector, in decimal.
std::string CountToString(std::size_t count);

// While one lives, floats are written in the shortest form that reads back
// to the same float (state texts, whose readings are compared exactly after
// a restore).
class ShortestFloatText {
 public:
  ShortestFloatText();
  ~ShortestFloatText();
  ShortestFloatText(const ShortestFloatText&) = delete;
  ShortestFloatText& operator=(const ShortestFloatText&) = delete;

 private:
  bool m_Previous;
};
