// The short record the stand-alone mini-game host writes in place of a
// profile's .save: the score, and with an entry its media path and a state
// text stored with every byte raised by kMiniGameTextShift (modulo 256).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr uint8_t kMiniGameTextShift = 0x2D;

struct TMiniGameRecord {
  int32_t score = 0;
  bool has_entry = false;  // without one the record is the four score bytes
  std::string media_path;
  std::string state_text;  // as produced, before the shift
};

// False only for a text too long for an int32 length.
[[nodiscard]] bool EncodeMiniGameRecord(const TMiniGameRecord& record, std::vector<uint8_t>& bytes);
// Reads a whole record; false, with the field and offset in error, when a
// field is cut short, a length is damaged or bytes follow the record.
[[nodiscard]] bool DecodeMiniGameRecord(std::span<const uint8_t> bytes, TMiniGameRecord& record,
                                        std::string& error);
