// UTF-16 text as UTF-8, for the engine's text conversions, font file names and
// window titles alike.
#pragma once

#include <string>
#include <string_view>

// Every unit of the text, zero units included; a surrogate without its pair
// becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
