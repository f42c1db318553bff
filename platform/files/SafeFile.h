// Small whole files such as the player's: read with a size bound, and
// written so that a crash at any moment leaves either the old or the new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The steps of a safe write, in order.
enum class SafeWriteStep { Create, Write, Sync, Rename };

// For tests: asked before each step (Write: after half of the bytes); true
// makes the step fail as an I/O error would. Null restores normal writing.
using SafeWriteFaultHook = bool (*)(SafeWriteStep step);
void SetSafeWriteFaultHook(SafeWriteFaultHook hook);

// Writes the whole file: the bytes go to a temporary file created exclusively
// in the same folder, which is synced and renamed over path; then the folder
// is synced. A failure up to the rename removes the temporary file, leaves the
// old file as it was and answers false. A failing folder sync after the rename
// answers false too: the new file is then in place but may not outlive a
// power loss. The reason of a failure goes to *reason when given.
[[nodiscard]] bool WriteFileSafely(const std::filesystem::path& path,
                                   std::span<const uint8_t> bytes, std::string* reason = nullptr);

// Names of the temporary files WriteFileSafely makes: ".safewrite-" and six
// letters or digits, so they never contain ".prf" or any other extension.
bool IsSafeWriteTemporaryName(std::string_view fileName);

// Removes the temporary files a crash left directly in the folder; links and
// folders of that name are left alone.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

enum class SmallFileStatus { Read, Missing, TooLarge, Unreadable };

// Reads a regular file of at most maxBytes whole into bytes. bytes is emptied
// first; only Read leaves the file's bytes there.
[[nodiscard]] SmallFileStatus ReadSmallFile(const std::filesystem::path& path, size_t maxBytes,
                                            std::vector<uint8_t>& bytes);
