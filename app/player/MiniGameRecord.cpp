/*
 * Converts a mini-game record to bytes and back. Both directions share Shifted, which raises the
 * state text's bytes when encoding and lowers them again when decoding. The presence of an entry
 * is not stored as a flag: it follows from whether bytes remain after the score.
 */
#include "app/player/MiniGameRecord.h"

#include "platform/files/LittleEndian.h"

namespace {

std::string Shifted(std::string text, int delta) {
  // The cast to uint8_t wraps the sum: 0xF0 + 0x2D = 0x11D is stored as 0x1D, and 0x1D - 0x2D
  // wraps back to 0xF0.
  for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(c) + delta));
  return text;
}

}  // namespace

bool EncodeMiniGameRecord(const TMiniGameRecord& record, std::vector<uint8_t>& bytes) {
  LittleEndianWriter writer;
  writer.WriteInt32(record.score);
  if (record.has_entry && (!writer.WriteSizedBytes(record.media_path) ||
                           !writer.WriteSizedBytes(Shifted(record.state_text, kMiniGameTextShift))))
    return false;
  // Assigned after the last write that can fail, so a false return leaves the caller's bytes
  // untouched.
  bytes = writer.Bytes();
  return true;
}

bool DecodeMiniGameRecord(std::span<const uint8_t> bytes, TMiniGameRecord& record,
                          std::string& error) {
  // Clears what the caller's record held, so a score-only record does not keep an old entry.
  record = TMiniGameRecord{};
  LittleEndianReader reader(bytes);
  if (!reader.ReadInt32("score", record.score)) {
    error = reader.Error();
    return false;
  }
  if (reader.Remaining() == 0) return true;
  record.has_entry = true;
  std::string shifted;
  if (!reader.ReadSizedBytes("media_path", record.media_path) ||
      !reader.ReadSizedBytes("state_text", shifted)) {
    error = reader.Error();
    return false;
  }
  if (reader.Remaining() != 0) {
    error = "field 'end' at offset " + std::to_string(reader.Offset()) + ": " +
            std::to_string(reader.Remaining()) + " bytes after the record";
    return false;
  }
  record.state_text = Shifted(std::move(shifted), -kMiniGameTextShift);
  return true;
}
