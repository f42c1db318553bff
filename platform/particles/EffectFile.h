// The binary effect file (docs/ParticleEffects.md): little-endian, magic
// "PTFX" and a version, read field by field with every count and length
// checked against the bytes left.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/EffectDesc.h"

inline constexpr char FX_MAGIC[4] = {'P', 'T', 'F', 'X'};
inline constexpr uint16_t FX_VERSION = 1;

// Fills out from the whole file. False on the first field that is missing,
// out of its limits or out of order, or on bytes after the last emitter;
// error then reads "offset N: field: reason" and out is left cleared.
[[nodiscard]] bool fxReadEffect(std::span<const uint8_t> bytes, fxEffectDesc& out,
                                std::string& error);

// The file of a description. The description is written as given; one that
// breaks the limits gives a file the reader refuses.
std::vector<uint8_t> fxWriteEffect(const fxEffectDesc& effect);

// True for image names the reader accepts: 1..255 bytes, no NUL, not absolute
// and no ".." component (they are looked up below the particle texture folder).
bool fxIsImageNameAllowed(std::string_view name);
