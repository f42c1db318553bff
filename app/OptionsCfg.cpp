/*
 * Keeps one player name on disk as a length-prefixed UTF-8 string. Writing goes from encoding to
 * the crash-safe writer, and reading from a size-limited read to decoding. Failures are logged
 * here, so callers see only false or an empty name.
 */
#include "app/OptionsCfg.h"

#include "app/ProfileFolder.h"
#include "app/ProfileLog.h"
#include "engine/TextConvert.h"
#include "platform/files/LittleEndian.h"
#include "platform/files/SafeFile.h"

namespace {

constexpr size_t kMaxFileSize = 1 << 20;

}  // namespace

std::vector<uint8_t> EncodeOptionsCfg(std::u16string_view name) {
  LittleEndianWriter writer;
  // Empty bytes mean failure, and WriteOptionsCfg refuses to write them.
  if (!writer.WriteSizedBytes(ProfileNameToUtf8(name))) return {};
  return writer.Bytes();
}

std::u16string DecodeOptionsCfg(std::span<const uint8_t> bytes, std::string& error) {
  LittleEndianReader reader(bytes);
  std::string utf8;
  // The error is set only on failure, so the caller must pass an empty string to tell the two
  // apart.
  if (!reader.ReadSizedBytes("name", utf8)) {
    error = reader.Error();
    return {};
  }
  std::u16string name;
  Utf8ToWide(utf8, name);
  return name;
}

std::filesystem::path GetOptionsCfgPath() {
  const std::filesystem::path profiles = GetProfilesFolder();
  // An empty folder is handed on as it is; appending to it would give a relative "options.cfg" in
  // the working directory.
  return profiles.empty() ? profiles : profiles / "options.cfg";
}

bool WriteOptionsCfg(std::u16string_view name) {
  const std::filesystem::path path = GetOptionsCfgPath();
  if (path.empty()) return false;
  std::error_code ignored;  // a missing folder shows in the write
  std::filesystem::create_directory(path.parent_path(), ignored);
  const std::vector<uint8_t> bytes = EncodeOptionsCfg(name);
  std::string reason;
  if (bytes.empty() || !WriteFileSafely(path, bytes, &reason)) {
    LogProfileError("Can't write %s: %s", path.c_str(), reason.c_str());
    return false;
  }
  return true;
}

std::u16string ReadOptionsCfg() {
  const std::filesystem::path path = GetOptionsCfgPath();
  if (path.empty()) return {};
  std::vector<uint8_t> bytes;
  // The limit is 1048576 bytes. A missing file is an ordinary case and isn't logged, unlike the
  // two refusals below.
  switch (ReadSmallFile(path, kMaxFileSize, bytes)) {
    case SmallFileStatus::Read:
      break;
    case SmallFileStatus::Missing:
      return {};
    case SmallFileStatus::TooLarge:
      LogProfileError("%s refused: larger than %zu bytes", path.c_str(), kMaxFileSize);
      return {};
    case SmallFileStatus::Unreadable:
      LogProfileError("%s refused: not a readable file", path.c_str());
      return {};
  }
  std::string error;
  std::u16string name = DecodeOptionsCfg(bytes, error);
  if (!error.empty()) LogProfileError("%s refused: %s", path.c_str(), error.c_str());
  return name;
}
