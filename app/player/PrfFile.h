// The .prf file of a profile: name, rank name and options, little-endian.
// Two sized strings (the name as UTF-8, the rank name as stored), then
// exactly 32 bytes of options; factor_1, factor_2 and the upper bytes of
// match3_mode are not stored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/player/Profile.h"

// False only for a name or rank name too long for an int32 count.
[[nodiscard]] bool EncodePrf(const TProfile& profile, std::vector<uint8_t>& bytes);

// Reads name, rank name and options into profile. The name is converted
// whole, up to its first zero byte. Options missing at the end of a short
// file keep their values; match3_mode keeps its upper bytes. False, with the
// failing field and offset in error, for a damaged string length or bytes
// after the last option (a file of another layout); profile may then hold
// part of the file.
[[nodiscard]] bool DecodePrf(std::span<const uint8_t> bytes, TProfile& profile, std::string& error);
