// The bounded reader of player files: every length checked against the bytes
// left, the failing field and offset told, optional trailing fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/LittleEndian.h"

namespace {

// The text holds a zero byte, so only its length prefix can mark where it ends. A reader or writer
// that treated it as a C string would lose the 'b' and shift every later field.
TEST(LittleEndian, WriterAndReaderAgreeFieldByField) {
  LittleEndianWriter writer;
  writer.WriteInt32(-2);
  writer.WriteUInt8(0xAB);
  ASSERT_TRUE(writer.WriteSizedBytes(std::string("a\0b", 3)));
  writer.WriteInt32(0x01020304);
  // -2 is 0xFFFFFFFE and goes out low byte first as FE FF FF FF. The text is preceded by its
  // length 3 as four bytes, and 0x01020304 comes out as 4, 3, 2, 1.
  EXPECT_EQ(writer.Bytes(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xAB, 3, 0, 0, 0, 'a', 0,
                                                  'b', 4, 3, 2, 1}));

  LittleEndianReader reader(writer.Bytes());
  int32_t number = 0;
  uint8_t byte = 0;
  std::string text;
  ASSERT_TRUE(reader.ReadInt32("n", number));
  ASSERT_TRUE(reader.ReadUInt8("b", byte));
  ASSERT_TRUE(reader.ReadSizedBytes("s", text));
  EXPECT_EQ(number, -2);
  EXPECT_EQ(byte, 0xAB);
  EXPECT_EQ(text, std::string("a\0b", 3));
  EXPECT_TRUE(reader.ReadInt32IfPresent(number));
  EXPECT_EQ(number, 0x01020304);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_FALSE(reader.Failed());
}

TEST(LittleEndian, DamagedLengthsFailWithFieldAndOffset) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // The length prefix starts after two leading bytes, so each row expects offset 2, the start of
  // the field, even where the prefix itself was read and only its value is wrong. FF FF FF 7F is
  // the largest int32, a length that would overflow if it were added to an offset in 32 bits.
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 'x'}, "field 'name' at offset 2: negative length -1"},
      {{5, 0, 0, 0, 'x'}, "field 'name' at offset 2: length 5 beyond the 1 bytes left"},
      {{0xFF, 0xFF, 0xFF, 0x7F},
       "field 'name' at offset 2: length 2147483647 beyond the 0 bytes left"},
      {{0, 0, 0, 0x80}, "field 'name' at offset 2: negative length -2147483648"},
      {{1, 0}, "field 'name' at offset 2: 4 bytes needed, 2 left"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes{7, 7};  // a leading field, so offsets show
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    LittleEndianReader reader(bytes);
    uint8_t skip = 0;
    ASSERT_TRUE(reader.ReadUInt8("a", skip));
    ASSERT_TRUE(reader.ReadUInt8("b", skip));
    // The marker shows that a failed read leaves the caller's variable as it was.
    std::string text = "kept";
    EXPECT_FALSE(reader.ReadSizedBytes("name", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(reader.Error(), c.error);
    // A failed reader stays failed, also for fields that would fit.
    EXPECT_FALSE(reader.ReadUInt8IfPresent(skip));
    EXPECT_FALSE(reader.ReadUInt8("after", skip));
    // The first error stays: the read of 'after' must not replace the text about 'name'.
    EXPECT_EQ(reader.Error(), c.error);
  }
}

TEST(LittleEndian, OptionalFieldsStopAtTheEndWithoutFailing) {
  const std::vector<uint8_t> bytes{9, 1, 2};
  LittleEndianReader reader(bytes);
  uint8_t byte = 0;
  int32_t number = 42;
  EXPECT_TRUE(reader.ReadUInt8IfPresent(byte));
  // Two bytes are left: a torn int32 is not taken.
  EXPECT_FALSE(reader.ReadInt32IfPresent(number));
  EXPECT_EQ(number, 42);
  // The refused read consumed nothing, so the offset still stands behind the single byte read
  // before.
  EXPECT_EQ(reader.Offset(), 1u);
  EXPECT_FALSE(reader.Failed());
}

}  // namespace
