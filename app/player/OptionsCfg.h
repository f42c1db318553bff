// options.cfg in the Profiles folder: the current profile's name as an int32
// byte count and the UTF-8 bytes, nothing else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

std::vector<uint8_t> EncodeOptionsCfg(std::u16string_view name);
// The stored name, converted whole up to its first zero byte. A count that is
// negative or beyond the bytes there, or bytes after the name, give an empty
// name and the reason in error.
std::u16string DecodeOptionsCfg(std::span<const uint8_t> bytes, std::string& error);

// The file's path; empty while no Profiles folder is known.
std::filesystem::path GetOptionsCfgPath();

// Writes the name through the crash-safe writer; false when it could not be
// written (logged, and the player told once a run that nothing can be saved)
// or no Profiles folder is known.
[[nodiscard]] bool WriteOptionsCfg(std::u16string_view name);
// The stored name; empty when the file is missing, or when it cannot be read
// and is kept aside (KeepDamagedFile).
std::u16string ReadOptionsCfg();
