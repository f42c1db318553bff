// The readable text form of an effect (docs/ParticleEffects.md): a section
// per image, emitter and particle type with "key = value" lines. Printing a
// description and parsing the text gives the same description back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/EffectDesc.h"

// The bytes of an image file named in the text, or nothing when it cannot
// be read. Sizes not given in the text are taken from these images.
using fxImageSource = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

// Fills out from the text. False on the first line that cannot be used;
// error then reads "line N: reason". Limits of the binary file are not
// checked here: writing and reading the result back does that.
[[nodiscard]] bool fxParseEffectText(std::string_view text, const fxImageSource& images,
                                     fxEffectDesc& out, std::string& error);

// The text of a description; embedded images are written as base64 data.
std::string fxPrintEffectText(const fxEffectDesc& effect);
