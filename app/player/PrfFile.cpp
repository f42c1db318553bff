/*
 * Writes and reads a profile's name, rank name and options in one fixed field order. No field
 * carries a tag, so EncodePrf and DecodePrf must list the same fields in the same order and
 * widths. The strings are required, whereas the options may end early, which lets a shorter file
 * load with the caller's values for the rest.
 */
#include "app/player/PrfFile.h"

#include "app/player/ProfileFolder.h"
#include "engine/TextConvert.h"
#include "platform/files/LittleEndian.h"

bool EncodePrf(const TProfile& profile, std::vector<uint8_t>& bytes) {
  LittleEndianWriter writer;
  if (!writer.WriteSizedBytes(ProfileNameToUtf8(profile.name)) ||
      !writer.WriteSizedBytes(profile.rank_name))
    return false;
  const TProfileOptions& o = profile.options;
  writer.WriteInt32(o.music_volume);
  writer.WriteInt32(o.sound_volume);
  writer.WriteInt32(o.puzzle_style);
  writer.WriteUInt8(o.full_screen);
  writer.WriteUInt8(o.system_cursor);
  writer.WriteUInt8(o.relax_mode);
  writer.WriteUInt8(o.play_back);
  writer.WriteUInt8(o.puzzle_show_image);
  writer.WriteUInt8(o.puzzle_show_picture);
  writer.WriteUInt8(o.puzzle_show_cells);
  writer.WriteUInt8(o.puzzle_option_4);
  // Keeps the low byte: a mode of 0x1234 is stored as 0x34.
  writer.WriteUInt8(static_cast<uint8_t>(static_cast<uint32_t>(o.match3_mode) & 0xFF));
  writer.WriteUInt8(o.inventory_opened);
  writer.WriteUInt8(o.wide_screen);
  writer.WriteInt32(o.difficulty);
  writer.WriteUInt8(o.difficulty_flag_1);
  writer.WriteUInt8(o.difficulty_flag_2);
  writer.WriteUInt8(o.skip_allowed);
  writer.WriteUInt8(o.hint_allowed);
  writer.WriteUInt8(o.tutorial_enabled);
  bytes = writer.Bytes();
  return true;
}

bool DecodePrf(std::span<const uint8_t> bytes, TProfile& profile, std::string& error) {
  LittleEndianReader reader(bytes);
  std::string name;
  if (!reader.ReadSizedBytes("name", name) ||
      !reader.ReadSizedBytes("rank name", profile.rank_name)) {
    error = reader.Error();
    return false;
  }
  // The profile is modified from here on even if a later check fails, so a caller that needs the
  // old values must decode into a copy.
  Utf8ToWide(name, profile.name);

  // From the first field that is not all there on, the fields keep their
  // values.
  TProfileOptions& o = profile.options;
  // Stays true while the fields read so far were complete. Once it turns false, the && in both
  // lambdas skips further reads, so leftover bytes of a torn field cannot land in a later,
  // narrower field.
  bool more = true;
  auto int32 = [&](int32_t& field) { more = more && reader.ReadInt32IfPresent(field); };
  auto byte = [&](uint8_t& field) { more = more && reader.ReadUInt8IfPresent(field); };
  int32(o.music_volume);
  int32(o.sound_volume);
  int32(o.puzzle_style);
  byte(o.full_screen);
  byte(o.system_cursor);
  byte(o.relax_mode);
  byte(o.play_back);
  byte(o.puzzle_show_image);
  byte(o.puzzle_show_picture);
  byte(o.puzzle_show_cells);
  byte(o.puzzle_option_4);
  // Read into a separate byte so that the mode's upper bytes survive: a mode of 0x1200 and a
  // stored 0x34 give 0x1234. If the byte is not there, the mode is left alone instead of having
  // its low byte zeroed.
  uint8_t match3Low = 0;
  byte(match3Low);
  if (more)
    o.match3_mode =
        static_cast<int32_t>((static_cast<uint32_t>(o.match3_mode) & ~0xFFu) | match3Low);
  byte(o.inventory_opened);
  byte(o.wide_screen);
  int32(o.difficulty);
  byte(o.difficulty_flag_1);
  byte(o.difficulty_flag_2);
  byte(o.skip_allowed);
  byte(o.hint_allowed);
  byte(o.tutorial_enabled);
  // A torn last field is a short file; bytes after a whole one are not.
  if (more && reader.Remaining() > 0) {
    error = "field 'options' at offset " + std::to_string(reader.Offset()) + ": " +
            std::to_string(reader.Remaining()) + " bytes after the last field";
    return false;
  }
  return true;
}
