// The .prf and options.cfg formats: hand-made files read into the expected
// fields and come back byte for byte; short and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/player/OptionsCfg.h"
#include "app/player/PlayerFolderFixture.h"
#include "app/player/PrfFile.h"
#include "app/player/Profile.h"

namespace fs = std::filesystem;

namespace {

using PrfFileTest = PlayerFolderTest;

// Checks the two small formats against bytes made by hand, both in memory through DecodePrf and
// EncodePrf and on disk through ReadPrf, WritePrf and the options.cfg functions. A successful
// ReadPrf also writes the file back, so comparing the file after a read tests the writer too.
// Damage in the name or rank refuses the whole file, while a file that ends inside the options is
// accepted and completed. This helper lends a view of the string's bytes without copying, so the
// string must outlive the view.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The option values alternate so that a field read one place too early or late shows in one of the
// checks.
TEST_F(PrfFileTest, HandMadeFileReadsIntoTheOptionsAndIsWrittenBackByteForByte) {
  // The lengths are passed explicitly because the pieces contain zero bytes, at which a plain C
  // string would end. The option pieces add up to 12 + 8 + 3 + 4 + 5 = 32 bytes.
  const std::string file = std::string("\x03\0\0\0Ann\x06\0\0\0Seeker", 17) +    // name, rank
                           std::string("\x3C\0\0\0\x28\0\0\0\x03\0\0\0", 12) +   // 60, 40, style 3
                           std::string("\x01\x00\x01\x01\x00\x01\x00\x01", 8) +  // full .. option 4
                           std::string("\x02\x01\x01", 3) +         // match3, inv, wide
                           std::string("\x02\0\0\0", 4) +           // difficulty
                           std::string("\x00\x00\x01\x00\x01", 5);  // flags
  WriteProfileFile("Ann/Ann.prf", file);
  TProfile profile;
  ASSERT_TRUE(profile.ReadPrf(Profiles() / "Ann/Ann.prf"));
  EXPECT_EQ(profile.name, u"Ann");
  EXPECT_EQ(profile.GetRankName(), "Seeker");
  const TProfileOptions& o = profile.options;
  EXPECT_EQ(o.music_volume, 60);
  EXPECT_EQ(o.sound_volume, 40);
  EXPECT_EQ(o.puzzle_style, 3);
  EXPECT_EQ(o.full_screen, 1);
  EXPECT_EQ(o.system_cursor, 0);
  EXPECT_EQ(o.relax_mode, 1);
  EXPECT_EQ(o.play_back, 1);
  EXPECT_EQ(o.puzzle_show_image, 0);
  EXPECT_EQ(o.puzzle_show_picture, 1);
  EXPECT_EQ(o.puzzle_show_cells, 0);
  EXPECT_EQ(o.puzzle_option_4, 1);
  EXPECT_EQ(o.match3_mode, 2);
  EXPECT_EQ(o.inventory_opened, 1);
  EXPECT_EQ(o.wide_screen, 1);
  EXPECT_EQ(o.difficulty, 2);
  EXPECT_EQ(o.difficulty_flag_1, 0);
  EXPECT_EQ(o.difficulty_flag_2, 0);
  EXPECT_EQ(o.skip_allowed, 1);
  EXPECT_EQ(o.hint_allowed, 0);
  EXPECT_EQ(o.tutorial_enabled, 1);
  // Reading rewrote the file.
  EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.prf"), file);
}

TEST_F(PrfFileTest, OnlyTheLowByteOfMatch3ModeIsStored) {
  TProfile profile;
  ASSERT_TRUE(profile.Create(u"Kim", "Novice"));
  // 258 is 0x102, so its low byte is 2 and the rest has no room in the file.
  profile.options.match3_mode = 258;
  ASSERT_TRUE(profile.WritePrf());
  const std::string file = ReadFileText(Profiles() / "Kim/Kim.prf");
  ASSERT_EQ(file.size(), 4u + 3 + 4 + 6 + 32);
  // Name and rank with their lengths take 17 bytes, the two volumes and the style 12, and eight
  // single-byte options come before match3_mode, which puts it at offset 37.
  EXPECT_EQ(file[17 + 12 + 8], '\x02');

  TProfile read;
  // Preset upper bits show that reading replaces only the low byte: 0x7700 becomes 0x7702.
  read.options.match3_mode = 0x7700;
  ASSERT_TRUE(read.ReadPrf(Profiles() / "Kim/Kim.prf"));
  EXPECT_EQ(read.options.match3_mode, 0x7702);
}

TEST_F(PrfFileTest, ShortFileKeepsTheDefaultsAndIsRewrittenComplete) {
  // Defaults that differ from zero, so that a kept default can be told from a field merely left at
  // 0.
  g_GameParams.default_settings = {33, 44, true, true, true};
  // Name, rank, music_volume and half of sound_volume.
  WriteProfileFile("Sam/Sam.prf",
                   Sized("Sam") + Sized("R") + Le32(70) + std::string("\x05\x00", 2));
  TProfile profile;
  ASSERT_TRUE(profile.ReadPrf(Profiles() / "Sam/Sam.prf"));
  const TProfileOptions& o = profile.options;
  EXPECT_EQ(o.music_volume, 70);
  EXPECT_EQ(o.sound_volume, 44);  // torn: the default stays
  EXPECT_EQ(o.full_screen, 1);
  EXPECT_EQ(o.system_cursor, 1);
  EXPECT_EQ(o.wide_screen, 1);
  EXPECT_EQ(o.puzzle_show_image, 1);
  EXPECT_EQ(o.difficulty, 0);
  EXPECT_EQ(o.tutorial_enabled, 1);
  // The 18 bytes given have grown to 44: 12 for name and rank and the full 32 option bytes.
  EXPECT_EQ(ReadFileText(Profiles() / "Sam/Sam.prf").size(), 4u + 3 + 4 + 1 + 32);
}

TEST_F(PrfFileTest, LongNamesConvertWhole) {
  // 5000 bytes with a three-byte character across offset 4096.
  const std::string name = std::string(4095, 'a') + "\xE2\x82\xAC" + std::string(5000 - 4098, 'b');
  const std::u16string wide =
      std::u16string(4095, u'a') + u"\u20AC" + std::u16string(5000 - 4098, u'b');
  const std::string file = PrfBytes(name, "Novice", 9);
  TProfile profile;
  std::string error;
  ASSERT_TRUE(DecodePrf(Bytes(file), profile, error)) << error;
  EXPECT_EQ(profile.name, wide);
  std::vector<uint8_t> written;
  ASSERT_TRUE(EncodePrf(profile, written));
  EXPECT_EQ(std::string(written.begin(), written.end()), file);

  // Through the files: the .prf reads, though such a name is never written as
  // a folder, and is left as it was; options.cfg keeps it.
  m_Temp.Write("long.prf", file);
  TProfile read;
  // Reading still succeeds when the file cannot be written back; that is only logged.
  ASSERT_TRUE(read.ReadPrf(m_Temp.Path() / "long.prf"));
  EXPECT_EQ(read.name, wide);
  EXPECT_TRUE(Logged("not rewritten"));
  EXPECT_EQ(ReadFileText(m_Temp.Path() / "long.prf"), file);
  ASSERT_TRUE(WriteOptionsCfg(wide));
  EXPECT_EQ(ReadOptionsCfg(), wide);

  // A zero byte ends the name.
  ASSERT_TRUE(DecodePrf(Bytes(PrfBytes(std::string("Jo\0e", 4), "", 1)), profile, error));
  EXPECT_EQ(profile.name, u"Jo");
}

// Each reason names the field and the offset where its length starts, 7 for the rank because "Ann"
// and its length come before it. 0x7FFFFFFF is the largest length a signed 32-bit field can hold.
TEST_F(PrfFileTest, DamagedLengthsAreRefusedAndLogged) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {Le32(-1) + "Ann", "field 'name' at offset 0: negative length -1"},
      {Le32(40) + "Ann", "field 'name' at offset 0: length 40 beyond the 3 bytes left"},
      {Le32(0x7FFFFFFF), "field 'name' at offset 0: length 2147483647 beyond the 0 bytes left"},
      {Sized("Ann") + Le32(-5), "field 'rank name' at offset 7: negative length -5"},
      {Sized("Ann") + Le32(9) + "ab",
       "field 'rank name' at offset 7: length 9 beyond the 2 bytes left"},
      {std::string("\x03\x00", 2), "field 'name' at offset 0: 4 bytes needed, 2 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    m_Log.lines.clear();
    // Removes the previous case's copy as well, so each case finds number 1 free.
    std::filesystem::remove_all(Profiles() / "Ann");
    WriteProfileFile("Ann/Ann.prf", c.bytes);
    TProfile profile;
    EXPECT_FALSE(profile.ReadPrf(Profiles() / "Ann/Ann.prf"));
    EXPECT_TRUE(Logged(c.reason));
    // Not rewritten: kept aside as it was.
    EXPECT_EQ(ReadFileText(Profiles() / "Ann/Ann.prf.damaged-1"), c.bytes);
  }

  // The reasons leave out the field's name, since Logged looks for the text anywhere in a line.
  const Case options[] = {
      {Le32(-1) + "Ann", "negative length -1"},
      {Le32(4) + "Ann", "length 4 beyond the 3 bytes left"},
      {Le32(0x7FFFFFFF) + "Ann", "length 2147483647 beyond the 3 bytes left"},
      {std::string("\x03", 1), "4 bytes needed, 1 left"},
  };
  for (const Case& c : options) {
    SCOPED_TRACE(c.reason);
    m_Log.lines.clear();
    // Only the copy needs removing: options.cfg itself was moved aside by the previous case.
    std::filesystem::remove(Profiles() / "options.cfg.damaged-1");
    WriteProfileFile("options.cfg", c.bytes);
    // A refused file gives the same empty name as a missing one, so only the log and the copy tell
    // them apart.
    EXPECT_EQ(ReadOptionsCfg(), u"");
    EXPECT_TRUE(Logged(c.reason));
    EXPECT_EQ(ReadFileText(Profiles() / "options.cfg.damaged-1"), c.bytes);
  }
}

}  // namespace
