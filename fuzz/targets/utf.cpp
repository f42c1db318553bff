// The UTF-8 and UTF-16 converters: bytes read as UTF-8 and as UTF-16 units,
// and every result converted back.
#include <cstring>
#include <string>

#include "engine/TextConvert.h"
#include "platform/text/Utf16ToUtf8.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  std::u16string wide;
  (void)Utf8ToWide(narrow, wide);
  std::string back;
  (void)WideToUtf8(wide, back);
  std::string ansi;
  (void)Utf8ToAnsi(narrow, ansi);
  (void)AnsiToUtf8(ansi, back);

  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  (void)Utf16ToUtf8(units);
  (void)WideToUtf8(units, back);
  (void)ToLowerWide(units);
  return 0;
}
