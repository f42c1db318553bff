/*
 * Reads and writes integers byte by byte with shifts, so the result does not depend on the
 * machine's byte order. The reader's methods get their bytes through Take, which checks the bytes
 * left and moves the offset. A failure is recorded as text in m_Error, and a non-empty text is
 * itself the failed state that stops later reads.
 */
#include "platform/files/LittleEndian.h"

#include <limits>

namespace {

// Bytes 01 02 00 00 give 513. Widening to uint32_t before the shift keeps a high top byte out of
// an int's sign bit.
uint32_t LoadU32(const uint8_t* at) {
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
         (uint32_t(at[3]) << 24);
}

}  // namespace

bool LittleEndianReader::Take(std::string_view field, size_t count, const uint8_t*& at) {
  if (Failed()) return false;
  // The offset never passes the end, so Remaining cannot wrap, and no sum of offset and count can
  // overflow.
  if (count > Remaining()) {
    Fail(field, m_Offset,
         std::to_string(count) + " bytes needed, " + std::to_string(Remaining()) + " left");
    return false;
  }
  at = m_Bytes.data() + m_Offset;
  m_Offset += count;
  return true;
}

void LittleEndianReader::Fail(std::string_view field, size_t offset, std::string_view reason) {
  // This fixed prefix makes m_Error non-empty even for an empty field name, which Failed relies
  // on.
  m_Error = "field '";
  m_Error.append(field).append("' at offset ").append(std::to_string(offset)).append(": ");
  m_Error.append(reason);
}

bool LittleEndianReader::ReadInt32(std::string_view field, int32_t& value) {
  const uint8_t* at = nullptr;
  if (!Take(field, 4, at)) return false;
  value = static_cast<int32_t>(LoadU32(at));
  return true;
}

bool LittleEndianReader::ReadUInt8(std::string_view field, uint8_t& value) {
  const uint8_t* at = nullptr;
  if (!Take(field, 1, at)) return false;
  value = *at;
  return true;
}

bool LittleEndianReader::ReadSizedBytes(std::string_view field, std::string& bytes) {
  // Reading the count moves the offset on by 4, so its start is kept for the error messages.
  const size_t start = m_Offset;
  int32_t length = 0;
  if (!ReadInt32(field, length)) return false;
  // Must come before the casts to size_t, which would turn -1 into a huge count.
  if (length < 0) {
    Fail(field, start, "negative length " + std::to_string(length));
    return false;
  }
  if (static_cast<size_t>(length) > Remaining()) {
    Fail(field, start,
         "length " + std::to_string(length) + " beyond the " + std::to_string(Remaining()) +
             " bytes left");
    return false;
  }
  const uint8_t* at = nullptr;
  if (!Take(field, static_cast<size_t>(length), at)) return false;
  bytes.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(length));
  return true;
}

bool LittleEndianReader::ReadInt32IfPresent(int32_t& value) {
  // With the check done first ReadInt32 cannot fail, so the empty field name never shows up in an
  // error.
  if (Failed() || Remaining() < 4) return false;
  return ReadInt32("", value);
}

bool LittleEndianReader::ReadUInt8IfPresent(uint8_t& value) {
  if (Failed() || Remaining() < 1) return false;
  return ReadUInt8("", value);
}

void LittleEndianWriter::WriteInt32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // Lowest byte first: 513 is written as 01 02 00 00.
  for (int shift = 0; shift < 32; shift += 8)
    m_Bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

void LittleEndianWriter::WriteUInt8(uint8_t value) { m_Bytes.push_back(value); }

bool LittleEndianWriter::WriteSizedBytes(std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  WriteInt32(static_cast<int32_t>(bytes.size()));
  m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
  return true;
}
