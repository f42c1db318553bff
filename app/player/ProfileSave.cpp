// The profile's .save file: the full progress, and the short record of the
// stand-alone mini-game host that replaces it.
#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/MiniGameRecord.h"
#include "app/player/Profile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileKeepAside.h"
#include "app/player/ProfileLog.h"
#include "app/player/ProfileNotice.h"
#include "app/player/SaveFile.h"
#include "platform/files/SafeFile.h"

namespace fs = std::filesystem;

bool g_FreePlayMode = false;

namespace {

// Writes the whole file crash-safe, making its folder first; false (logged,
// and the player told once a run) when it could not.
bool WriteProfileFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::string reason;
  if (!MakePlayerFolder(path.parent_path(), reason)) {
    ReportCannotWrite(path.parent_path(), reason, true);
    return false;
  }
  if (!WriteFileSafely(path, bytes, &reason)) {
    ReportCannotWrite(path, reason);
    return false;
  }
  return true;
}

// The short record of the stand-alone mini-game host, which is no damaged
// .save: the file starts with anything but the .save's header.
bool IsMiniGameRecord(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kHeader[] = {3, 0, 0, 0, '7', '.', '7'};
  if (bytes.size() >= sizeof kHeader &&
      std::equal(kHeader, kHeader + sizeof kHeader, bytes.begin()))
    return false;
  TMiniGameRecord record;
  std::string error;
  return DecodeMiniGameRecord(bytes, record, error);
}

}  // namespace

fs::path TProfile::GetSavePath() const {
  const fs::path folder = GetProfileFolder(name);
  if (folder.empty()) return {};
  return folder / (ProfileNameToUtf8(name) + ".save");
}

bool TProfile::SaveOrLoad(bool load) {
  if (!load && g_FreePlayMode) return false;
  if (!load && progress.location_name.empty()) return false;
  const fs::path path = GetSavePath();
  if (path.empty()) {
    if (!GetProfilesFolder().empty())
      LogProfileError("No .save for \"%s\": no plain folder name", ProfileNameToUtf8(name).c_str());
    return false;
  }

  if (!load) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!EncodeSave(progress, bytes, reason)) {
      LogProfileError("Can't write %s: %s", path.c_str(), reason.c_str());
      return false;
    }
    if (!WriteProfileFile(path, bytes)) return false;
    // The file holds each item's arriving count in its stored count.
    for (auto& entry : progress.location_states)
      for (TInventoryItemState& item : entry.second.items) item.arriving = 0;
    score = progress.saved_score;
    UpdateRank();
    static_cast<void>(WritePrf());  // logged; the progress is saved
    return true;
  }

  std::vector<uint8_t> bytes;
  std::string error;
  switch (ReadSmallFile(path, kMaxSaveFileSize, bytes)) {
    case SmallFileStatus::Read:
      break;
    case SmallFileStatus::Missing:
      return false;
    case SmallFileStatus::TooLarge:
      error = "larger than " + std::to_string(kMaxSaveFileSize) + " bytes";
      break;
    case SmallFileStatus::Unreadable:
      error = "not a readable file";
      break;
  }
  TSaveImage image;
  if (!error.empty() || !DecodeSave(bytes, image, error) || !IsWholeSave(image, error)) {
    if (IsMiniGameRecord(bytes))
      LogProfileError("%s holds the mini-game host's record, no stored game", path.c_str());
    else
      static_cast<void>(KeepDamagedFile(path, error, PlayerFileKind::Save));  // logged
    return false;
  }
  // Merged into a copy, so a failure cannot leave half a file in the profile.
  TProgress read = progress;
  ApplySave(image, read, {g_ReturningFromSubGame.load(), g_SwitchingGame.load()});
  progress = std::move(read);
  score = progress.saved_score;
  return true;
}

void TProfile::Save() {
  if (g_FreePlayMode) return;
  static_cast<void>(SaveOrLoad(false));  // failures are logged
}

bool TProfile::WriteMiniGameRecord(const TMiniGameRecord& record) {
  const fs::path path = GetSavePath();
  std::vector<uint8_t> bytes;
  if (path.empty() || !EncodeMiniGameRecord(record, bytes) || !WriteProfileFile(path, bytes))
    return false;
  UpdateRank();
  static_cast<void>(WritePrf());  // logged; the record is written
  return true;
}
