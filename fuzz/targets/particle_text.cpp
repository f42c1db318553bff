// The particle effect text form (what fxtool compiles): parsed with images
// served from the input, printed, and the printed text parsed again.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/EffectText.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fxImageSource images = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    if (name.empty()) return std::nullopt;
    return std::vector<uint8_t>(name.begin(), name.end());
  };
  fxEffectDesc effect;
  std::string error;
  if (!fxParseEffectText(text, images, effect, error)) return 0;
  fxEffectDesc again;
  (void)fxParseEffectText(fxPrintEffectText(effect), images, again, error);
  return 0;
}
