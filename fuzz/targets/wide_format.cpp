// The wide formatter with text from data: as the value of the conversions the
// game uses, and as the format itself, given enough values of one kind (a
// pointer to a zero-filled text) for any format of the allowed length.
#include <algorithm>
#include <string>

#include "engine/TextConvert.h"
#include "engine/WideFormat.h"
#include "support/FuzzTarget.h"

namespace {

// Each directive takes at most three values (width, precision, value).
constexpr size_t kMaxDirectives = 20;
const char16_t kBlank[64] = {};

#define FUZZ_V8 kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank
#define FUZZ_V64 FUZZ_V8, FUZZ_V8, FUZZ_V8, FUZZ_V8, FUZZ_V8, FUZZ_V8, FUZZ_V8, FUZZ_V8

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzSplit input(data, size);
  const std::string narrow(reinterpret_cast<const char*>(input.rest), input.restSize);
  std::u16string wide;
  (void)Utf8ToWide(narrow, wide);

  (void)FormatWideText(u"%ls|%S|%c|%-8.3ls|%*ls", wide.c_str(), narrow.c_str(),
                       wide.empty() ? u'x' : wide[0], wide.c_str(), int(input.selector) - 128,
                       wide.c_str());
  if (std::count(wide.begin(), wide.end(), u'%') <= std::ptrdiff_t(kMaxDirectives)) {
    (void)FormatWideText(wide.c_str(), FUZZ_V64);
  }
  return 0;
}
