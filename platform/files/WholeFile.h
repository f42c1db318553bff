// Reading a whole data file into one heap buffer, for the engine's own file
// loads and for the file system module alike.
#pragma once

#include <cstdint>
#include <filesystem>

// The regular file's bytes in a std::malloc buffer with a zero byte after
// them, and their count in size when given; null when the path is no regular
// file, cannot be read whole, or holds 4 GiB or more.
[[nodiscard]] void* ReadWholeFile(const std::filesystem::path& path, uint32_t* size);
