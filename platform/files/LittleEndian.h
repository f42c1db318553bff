// Little-endian records of player files, field by field: a reader over a
// byte span that checks every length against the bytes left and tells which
// field failed where, and the matching writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LittleEndianReader {
 public:
  explicit LittleEndianReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

  // Each read takes the field's bytes and moves on; false, with the value
  // unchanged and the reader failed, when they are not all there. Once failed,
  // every later read fails as well.
  [[nodiscard]] bool ReadInt32(std::string_view field, int32_t& value);
  [[nodiscard]] bool ReadUInt8(std::string_view field, uint8_t& value);
  // An int32 byte count, then that many bytes. A negative count or one beyond
  // the bytes left fails before anything is taken.
  [[nodiscard]] bool ReadSizedBytes(std::string_view field, std::string& bytes);

  // For records whose later fields may be missing: reads the field when all
  // its bytes are there; otherwise takes nothing, keeps the value and answers
  // false without failing the reader.
  bool ReadInt32IfPresent(int32_t& value);
  bool ReadUInt8IfPresent(uint8_t& value);

  size_t Offset() const { return m_Offset; }
  size_t Remaining() const { return m_Bytes.size() - m_Offset; }
  bool Failed() const { return !m_Error.empty(); }
  // "field 'name' at offset 4: ..." of the first failure; empty before one.
  const std::string& Error() const { return m_Error; }

 private:
  bool Take(std::string_view field, size_t count, const uint8_t*& at);
  void Fail(std::string_view field, size_t offset, std::string_view reason);

  std::span<const uint8_t> m_Bytes;
  size_t m_Offset = 0;
  std::string m_Error;
};

class LittleEndianWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteUInt8(uint8_t value);
  // The int32 byte count, then the bytes; false, writing nothing, for more
  // bytes than an int32 counts.
  [[nodiscard]] bool WriteSizedBytes(std::string_view bytes);

  const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
};
