/*
 * Converts text between UTF-8 and UTF-16, lower-cases UTF-16 and splits strings. UTF-8 is decoded
 * one character at a time and appended as one or two UTF-16 units, and the narrow conversions run
 * both steps in turn.
 */
#include "engine/TextConvert.h"

#include "platform/text/Utf16ToUtf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at pos, advancing pos; malformed input (stray
// or missing continuation bytes, overlong forms, surrogates, values above
// U+10FFFF) yields the replacement character for its first byte only.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    // The minimum is the smallest value that needs this length; C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  // pos already stands after the lead byte, and stays there on each failure below, so the bytes
  // that follow are decoded afresh.
  if (pos + extra > text.size()) return kReplacement;
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  // The continuation bytes are consumed only once the whole character has proved valid.
  pos += extra;
  return value;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // The remaining 20 bits are split into two halves of 10: U+1F600 leaves 0xF600 and becomes
    // D83D DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

bool Utf8ToWide(std::string_view source, std::u16string& result) {
  result.clear();
  source = source.substr(0, source.find('\0'));
  // Enough for any input: no character yields more units than it has bytes, and four bytes give
  // two units.
  result.reserve(source.size());
  for (size_t pos = 0; pos < source.size();) AppendUtf16(result, DecodeUtf8(source, pos));
  return true;
}

bool WideToUtf8(std::u16string_view source, std::string& result) {
  result = Utf16ToUtf8(source.substr(0, source.find(u'\0')));
  return true;
}

// The narrow "ANSI" text is UTF-8 here: both directions pass through UTF-16,
// which ends the text at its first zero and replaces malformed sequences.
bool Utf8ToAnsi(std::string_view source, std::string& result) {
  // The source is fully decoded before result is written.
  std::u16string wide;
  Utf8ToWide(source, wide);
  return WideToUtf8(wide, result);
}

bool AnsiToUtf8(std::string_view source, std::string& result) { return Utf8ToAnsi(source, result); }

std::u16string ToLowerWide(std::u16string text) {
  for (char16_t& c : text) {
    // These capitals lie 0x20 below their small letters, as U+0410 does below U+0430. U+00D7 is
    // the multiplication sign and has no lower case.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) ||
        (c >= 0x0410 && c <= 0x042F))
      c = static_cast<char16_t>(c + 0x20);
    else if (c >= 0x0400 && c <= 0x040F)
      c = static_cast<char16_t>(c + 0x50);
  }
  return text;
}

void SplitString(std::vector<std::string>& pieces, std::string_view text,
                 std::string_view delimiters) {
  size_t pos = 0;
  for (;;) {
    // The text "a,,b," split at commas gives "a", "b" and a final empty piece; an empty text gives
    // one empty piece, and no delimiters give the whole text.
    const size_t found = (pos >= text.size() || delimiters.empty())
                             ? std::string_view::npos
                             : text.find_first_of(delimiters, pos);
    if (found == std::string_view::npos) {
      pieces.emplace_back(pos < text.size() ? text.substr(pos) : std::string_view{});
      return;
    }
    if (found > pos) pieces.emplace_back(text.substr(pos, found - pos));
    pos = found + 1;
  }
}
