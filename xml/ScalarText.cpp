/*
 * Converts scalar values to and from XML text with charconv and hand-written digit scans, none of
 * which consult the locale. The numeric readers skip leading blanks, parse a prefix and ignore
 * what follows it, and store a result only on success, so a default set by the caller survives bad
 * text. Float output also depends on a per-thread flag, which ShortestFloatText sets and restores.
 */
#include "xml/ScalarText.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipBlanks(const char* text) {
  if (!text) return {};
  std::string_view view(text);
  std::size_t start = 0;
  while (start < view.size() && IsBlank(view[start])) ++start;
  return view.substr(start);
}

// Optional sign and decimal digits at the start of text; the rest is ignored.
bool ParseDecimal(std::string_view text, int* out) {
  bool negative = false;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos >= text.size() || !IsDigit(text[pos])) return false;
  // One above the largest int, which is the magnitude of the smallest: "-2147483648" parses, while
  // "2147483648" passes the loop and is refused by the range check after it.
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long magnitude = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    magnitude = magnitude * 10 + (text[pos] - '0');
    // Testing after each digit keeps the next step at or below 21474836489, so long long cannot
    // overflow however many digits follow.
    if (magnitude > kLimit) return false;
  }
  long long value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) return false;
  *out = static_cast<int>(value);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the longest decimal floating-point number at the start of text:
// sign, digits, optional point and fraction, optional exponent.
std::size_t FloatLength(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
  }
  // A lone sign or point is no number, but "5." and ".5" are.
  if (digits == 0) return 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exp = pos + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    // An exponent counts only if it has a digit: "2e+" has length 1 and reads as 2.
    if (exp < text.size() && IsDigit(text[exp])) {
      while (exp < text.size() && IsDigit(text[exp])) ++exp;
      pos = exp;
    }
  }
  return pos;
}

thread_local bool t_ShortestFloats = false;

template <class V, class... Format>
std::string ToChars(V value, Format... format) {
  // Room for the longest text requested here: integers of up to 64 bits and floats in shortest or
  // six-digit form.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  return std::string(buffer, result.ptr);
}

}  // namespace

template <>
void StringToValue<float>(const char* text, float* out) {
  std::string_view view = SkipBlanks(text);
  std::size_t length = FloatLength(view);
  if (length == 0) return;
  std::string_view number = view.substr(0, length);
  if (number.front() == '+') number.remove_prefix(1);  // from_chars takes no plus sign
  float value = 0.0f;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number outside float's range, such as "1e99", sets an error and leaves *out alone.
  if (result.ec == std::errc() && result.ptr == number.data() + number.size()) *out = value;
}

template <>
void StringToValue<int>(const char* text, int* out) {
  ParseDecimal(SkipBlanks(text), out);
}

template <>
void StringToValue<bool>(const char* text, bool* out) {
  int value = 0;
  if (!ParseDecimal(SkipBlanks(text), &value)) return;
  if (value == 0 || value == 1) *out = value == 1;
}

template <>
void StringToValue<std::uint32_t>(const char* text, std::uint32_t* out) {
  std::string_view view = SkipBlanks(text);
  // The prefix is dropped only when a hex digit follows it: "0x1F" gives 31, while "0xg" keeps its
  // leading 0 and gives 0.
  if (view.size() >= 3 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X') &&
      HexDigit(view[2]) >= 0)
    view.remove_prefix(2);
  if (view.empty() || HexDigit(view.front()) < 0) return;
  std::uint64_t value = 0;
  for (char c : view) {
    int digit = HexDigit(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > std::numeric_limits<std::uint32_t>::max()) return;  // wider than 32 bits
  }
  *out = static_cast<std::uint32_t>(value);
}

template <>
void StringToValue<std::string>(const char* text, std::string* out) {
  // Unlike the numeric readers, this keeps blanks and replaces *out even when text is null or
  // empty.
  out->assign(text ? text : "");
}

std::string ValueToString(float value) {
  if (t_ShortestFloats) return ToChars(value);
  // Six significant digits, the shorter of fixed and exponent form, as %g.
  return ToChars(value, std::chars_format::general, 6);
}

// Remembering the earlier flag lets these objects nest: when an inner one ends, the outer one's
// shortest form stays in force. They must end in reverse order, on the thread that created them.
ShortestFloatText::ShortestFloatText() : m_Previous(t_ShortestFloats) { t_ShortestFloats = true; }

ShortestFloatText::~ShortestFloatText() { t_ShortestFloats = m_Previous; }

std::string ValueToString(int value) { return ToChars(value); }

std::string ValueToString(bool value) { return value ? "1" : "0"; }

std::string ValueToString(std::uint32_t value) {
  std::string digits = ToChars(value, 16);
  for (char& c : digits)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  // Pads to eight digits, so 255 becomes "000000FF"; a 32-bit value never has more than eight, so
  // the subtraction cannot wrap.
  return std::string(8 - digits.size(), '0') + digits;
}

std::string ValueToString(const std::string& value) { return value; }

std::string CountToString(std::size_t count) { return ToChars(count); }
