// Printf-style formatting of UTF-16 text: %s and %ls take a UTF-16 string,
// %S and %hs a UTF-8 one, %c a UTF-16 unit. Numbers use the "C" locale.
#pragma once

#include <cstdarg>
#include <string>

// Formats into a new string. Conversions: d i u o x X c C s S e E f F g G %,
// with flags (- + blank # 0), width and precision (numbers or *), and the
// length modifiers hh h l ll z j t L. Widths and precisions above 65536 count
// as 65536. A null string prints "(null)". Any other conversion is copied as
// written and takes no value.
std::u16string FormatWideString(const char16_t* format, va_list args);

// Formats into the next of 16 rotating buffers (per thread) and returns it; the
// text stays valid until the same buffer comes round again, 16 calls later.
const char16_t* FormatWideText(const char16_t* format, ...);
const char16_t* FormatWideTextV(const char16_t* format, va_list args);
