// Conversions between UTF-8, the narrow "ANSI" text (UTF-8 on this platform)
// and UTF-16, plus the small text chores shared by the whole program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Each conversion reads the whole source, replaces the result and ends it at
// the first zero unit. Invalid sequences become U+FFFD. Always true.
bool Utf8ToWide(std::string_view source, std::u16string& result);
bool WideToUtf8(std::u16string_view source, std::string& result);
bool Utf8ToAnsi(std::string_view source, std::string& result);
bool AnsiToUtf8(std::string_view source, std::string& result);

// Lower-cases the capitals of Basic Latin, Latin-1 and Cyrillic (U+0400 to
// U+042F); every other unit stays as it is.
std::u16string ToLowerWide(std::u16string text);

// Appends the pieces of text between any of the delimiter bytes; empty pieces
// are skipped except the last one, which is always appended.
void SplitString(std::vector<std::string>& pieces, std::string_view text,
                 std::string_view delimiters);
