/*
 * Stores and loads the current profile's name. Encoding and decoding work on bytes alone;
 * WriteOptionsCfg and ReadOptionsCfg add the path, the folder and the error reports. On reading, a
 * missing file is an ordinary case and gives an empty name, while a damaged one is kept aside
 * first.
 */
#include "app/player/OptionsCfg.h"

#include "app/player/ProfileFolder.h"
#include "app/player/ProfileKeepAside.h"
#include "app/player/ProfileLog.h"
#include "app/player/ProfileNotice.h"
#include "engine/TextConvert.h"
#include "platform/files/LittleEndian.h"
#include "platform/files/SafeFile.h"

namespace {

// 1 MiB, the size limit handed to ReadSmallFile; a larger file is treated as damaged.
constexpr size_t kMaxFileSize = 1 << 20;

}  // namespace

std::vector<uint8_t> EncodeOptionsCfg(std::u16string_view name) {
  LittleEndianWriter writer;
  // An empty vector can stand for failure because even an empty name encodes to the four bytes of
  // its count.
  if (!writer.WriteSizedBytes(ProfileNameToUtf8(name))) return {};
  return writer.Bytes();
}

std::u16string DecodeOptionsCfg(std::span<const uint8_t> bytes, std::string& error) {
  LittleEndianReader reader(bytes);
  std::string utf8;
  if (!reader.ReadSizedBytes("name", utf8)) {
    error = reader.Error();
    return {};
  }
  if (reader.Remaining() > 0) {
    error = "field 'name' at offset " + std::to_string(reader.Offset()) + ": " +
            std::to_string(reader.Remaining()) + " bytes after the name";
    return {};
  }
  std::u16string name;
  Utf8ToWide(utf8, name);
  return name;
}

std::filesystem::path GetOptionsCfgPath() {
  const std::filesystem::path profiles = GetProfilesFolder();
  return profiles.empty() ? profiles : profiles / "options.cfg";
}

bool WriteOptionsCfg(std::u16string_view name) {
  const std::filesystem::path path = GetOptionsCfgPath();
  if (path.empty()) return false;
  std::string reason;
  // The folder has to exist before the file can be written into it.
  if (!MakePlayerFolder(path.parent_path(), reason)) {
    ReportCannotWrite(path.parent_path(), reason, true);
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeOptionsCfg(name);
  if (bytes.empty()) {
    LogProfileError("Can't write %s: name too long", path.c_str());
    return false;
  }
  if (!WriteFileSafely(path, bytes, &reason)) {
    ReportCannotWrite(path, reason);
    return false;
  }
  return true;
}

std::u16string ReadOptionsCfg() {
  const std::filesystem::path path = GetOptionsCfgPath();
  if (path.empty()) return {};
  std::vector<uint8_t> bytes;
  std::string error;
  // Missing returns at once, so it is neither logged nor kept aside. The two failing cases just
  // fill error and join the decoding failures below.
  switch (ReadSmallFile(path, kMaxFileSize, bytes)) {
    case SmallFileStatus::Read:
      break;
    case SmallFileStatus::Missing:
      return {};
    case SmallFileStatus::TooLarge:
      error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
      break;
    case SmallFileStatus::Unreadable:
      error = "not a readable file";
      break;
  }
  std::u16string name;
  // An empty error means success so far; decoding is skipped when reading already failed, which
  // keeps the first reason.
  if (error.empty()) name = DecodeOptionsCfg(bytes, error);
  if (error.empty()) return name;
  static_cast<void>(KeepDamagedFile(path, error, PlayerFileKind::OptionsCfg));  // logged
  return {};
}
