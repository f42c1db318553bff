// Printf-style narrow formatting into rotating buffers, for texts formatted
// inline and passed on (file names, log lines), and the narrowing of UTF-16
// text by its low bytes. The wide counterpart is FormatWideText
// (engine/WideFormat.h).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// Formats into the next of 16 buffers of 4096 bytes (per thread) and returns
// it; a longer result is cut to its first 4095 bytes. The text stays valid
// until the same buffer comes round again, 16 calls later.
const char* FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats the whole text, however long, into a string of its own.
std::string FormatTextV(const char* format, va_list args);

// Every UTF-16 unit of the text, in order, reduced to its low 8 bits.
std::string WideToNarrowTruncate(std::u16string_view text);
