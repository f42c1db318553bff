// The .save file of a profile: the whole TProgress as little-endian records
// after the header "7.7". Encoding and decoding only; the profile reads and
// writes the file (TProfile::SaveOrLoad) and playerfile-dump prints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/player/Progress.h"

inline constexpr char kSaveHeader[] = "7.7";
// Far above any real progress; bounds what a damaged file makes a reader take.
inline constexpr size_t kMaxSaveFileSize = size_t{32} << 20;

// The bytes of the file for that progress. An item's arriving count is
// folded into its stored count; extra_text, transient_text, aux_float_2 and a
// plant's extra are not stored; floats are stored truncated toward zero
// (saturated at the int32 limits, NaN as 0). False, with the reason in error,
// only for a text or container too large for an int32 count.
[[nodiscard]] bool EncodeSave(const TProgress& progress, std::vector<uint8_t>& bytes,
                              std::string& error);

// What one file holds: the progress members in progress (whose
// sub_location_progress stays empty) and the sub-location records in file
// order, before they are placed.
struct TSaveImage {
  static constexpr size_t kWhole = static_cast<size_t>(-1);

  TProgress progress;
  std::vector<TGameProgress> sub_location_records;
  // Where the file ended before its last field (kWhole when it did not), and
  // how many bytes follow the last field: the writer leaves neither.
  size_t ended_early_at = kWhole;
  size_t bytes_after = 0;
};

// Reads the file. A file that ends between two fields reads as zeros, empty
// texts and empty containers from there on, and a partial number takes the
// bytes there with the rest zero. Every length and count is checked against
// the bytes left (a count against the smallest encoding of its items); a
// negative or larger one, a missing "7.7" header or a text cut short fails
// with "field '<name>' at offset <n>: <reason>" in error. A text loses what
// follows a zero byte up to the end of its 4096-byte chunk.
[[nodiscard]] bool DecodeSave(std::span<const uint8_t> bytes, TSaveImage& image,
                              std::string& error);

// Whether a read file is whole as the writer leaves it: false, with the
// reason in error, when it ended before its last field or bytes follow it.
// A profile's load refuses such a file.
[[nodiscard]] bool IsWholeSave(const TSaveImage& image, std::string& error);

// The in-game controller's state while it loads (a parent restart, a game
// switch), which decides where sub-game records go.
struct TSaveLoadFlags {
  bool return_to_parent = false;
  bool switch_game = false;
};

// Merges a read file into progress as a load does: numbers and texts are
// replaced; the vectors and object_name_sets, object_name_pairs,
// object_name_sets_2 are replaced; location_states and global_object_finds
// replace the entries read; the other sets and maps keep their entries and
// take the read ones. A sub-location record numbered -1 or with game number
// -1 is dropped; others replace the entry under their number; a record
// 1000..9999 that is no sub-game also goes under its number - 1000 unless
// that entry is a sub-game and return_to_parent is clear; a sub-game record
// 10000 and above goes under its number - 10000 when that entry is no
// sub-game and switch_game is set. Inventory lists are then normalized.
void ApplySave(const TSaveImage& image, TProgress& progress, TSaveLoadFlags flags);

// trunc32: toward zero, saturated at the int32 limits, NaN as 0.
int32_t TruncateToInt32(float value);
