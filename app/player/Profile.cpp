/*
 * Creates, saves, loads and deletes a player's profile, whose folder and .prf file are both named
 * after the profile. ReadPrf fills the options with start values, decodes over them and writes the
 * result back; Create uses the same start values and the same writer. Paths are derived from the
 * name member, so it must be set before writing, and changing it points the profile at another
 * folder.
 */
#include "app/player/Profile.h"

#include <vector>

#include "app/player/PrfFile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/ProfileKeepAside.h"
#include "app/player/ProfileLog.h"
#include "app/player/ProfileManager.h"
#include "app/player/ProfileNotice.h"
#include "platform/files/SafeFile.h"
#include "xml/GameParams.h"

namespace fs = std::filesystem;

namespace {

// 1 MiB, the size limit handed to ReadSmallFile; a larger file is treated as damaged.
constexpr size_t kMaxPrfSize = 1 << 20;

}  // namespace

bool TProfile::Create(const char16_t* profileName, const char* rankName) {
  if (!profileName || !rankName) return false;
  name = profileName;
  rank_name = rankName;
  InitOptions();
  static_cast<void>(WritePrf());  // a failure is logged; the profile lives in memory
  return true;
}

// Takes the player's current sound and screen choices over when a profile is current, else the
// game's defaults. Just these five options are set; the others keep the values they had.
void TProfile::InitOptions() {
  if (const TProfile* current = g_ProfileManager.GetCurrentProfile()) {
    // Copy first: the current profile may be this one.
    const TProfileOptions from = current->options;
    options.music_volume = from.music_volume;
    options.sound_volume = from.sound_volume;
    options.full_screen = from.full_screen;
    options.system_cursor = from.system_cursor;
    options.wide_screen = from.wide_screen;
    return;
  }
  const TDefSettings& defaults = g_GameParams.default_settings;
  options.music_volume = defaults.music_volume;
  options.sound_volume = defaults.sound_volume;
  options.full_screen = defaults.full_screen;
  options.system_cursor = defaults.custom_cursor;
  options.wide_screen = defaults.wide_screen;
}

bool TProfile::WritePrf() const {
  const fs::path profiles = GetProfilesFolder();
  // Tested apart from the profile's own folder, so that the message about a bad name is not logged
  // when there is no Profiles folder at all.
  if (profiles.empty()) return false;
  const fs::path folder = GetProfileFolder(name);
  if (folder.empty()) {
    LogProfileError("Profile not written, its name is no plain folder name: \"%s\"",
                    ProfileNameToUtf8(name).c_str());
    return false;
  }
  std::string reason;
  if (!MakePlayerFolder(folder, reason)) {
    ReportCannotWrite(folder, reason, true);
    return false;
  }
  const fs::path file = GetPrfPath();
  std::vector<uint8_t> bytes;
  if (!EncodePrf(*this, bytes)) {
    LogProfileError("Can't write %s: name too long", file.c_str());
    return false;
  }
  if (!WriteFileSafely(file, bytes, &reason)) {
    ReportCannotWrite(file, reason);
    return false;
  }
  return true;
}

bool TProfile::ReadPrf(const fs::path& path, fs::path* keptAside) {
  // Has to run before decoding: a short file leaves its missing options untouched, and they then
  // hold these start values.
  InitOptions();
  if (keptAside) keptAside->clear();
  std::vector<uint8_t> bytes;
  std::string error;
  switch (ReadSmallFile(path, kMaxPrfSize, bytes)) {
    case SmallFileStatus::Read:
      break;
    case SmallFileStatus::Missing:
      return false;
    case SmallFileStatus::TooLarge:
      error = "larger than " + std::to_string(kMaxPrfSize) + " bytes";
      break;
    case SmallFileStatus::Unreadable:
      error = "not a readable file";
      break;
  }
  // Decoding goes into a copy because DecodePrf may fail halfway. On failure this profile keeps
  // its name and rank, with just the options set by InitOptions changed.
  TProfile read = *this;
  if (error.empty() && DecodePrf(bytes, read, error)) {
    *this = std::move(read);
    // Rewritten only in its own place: a copy read elsewhere must not
    // replace the file of the player it names.
    if (GetPrfPath() == path)
      static_cast<void>(WritePrf());  // a failure is logged; what was read stays
    else
      LogProfileError("%s read but not rewritten: the stored name \"%s\" is not its own",
                      path.c_str(), ProfileNameToUtf8(name).c_str());
    return true;
  }
  // Reached for an oversized, unreadable or undecodable file, but not for a missing one, which
  // returned above.
  const fs::path copy = KeepDamagedFile(path, error, PlayerFileKind::Profile);
  if (keptAside) *keptAside = copy;
  return false;
}

fs::path TProfile::GetPrfPath() const {
  const fs::path folder = GetProfileFolder(name);
  // Without this test the path would become a bare ".prf" name relative to the working folder.
  if (folder.empty()) return {};
  return folder / (ProfileNameToUtf8(name) + ".prf");
}

// When no rank is found for the score, the old rank name stays. Nothing is written to disk here.
void TProfile::UpdateRank() {
  if (const TRankDesc* rank = FindRankForScore(g_ProfileManager.GetRanks(), score))
    rank_name = rank->Name;
}

// Removes what is on disk; the profile in memory is unchanged, and a later WritePrf would create
// the folder again.
void TProfile::DeleteFolder() const {
  const fs::path folder = GetProfileFolder(name);
  if (folder.empty()) return;
  ScanProfileFolder(folder, u"", SCAN_DELETE);
}

namespace {
// Null until SetMiniGameQuery installs a function; GetLastMiniGame answers null until then.
TProfile::MiniGameQuery s_MiniGameQuery = nullptr;
}  // namespace

void TProfile::SetMiniGameQuery(MiniGameQuery query) { s_MiniGameQuery = query; }

TMiniGameEntry* TProfile::GetLastMiniGame() const {
  return s_MiniGameQuery ? s_MiniGameQuery(*this) : nullptr;
}

// Prefers the location already in memory and reads the save when there is none. The result is
// empty when that load fails or yields no location. The fallback copies the whole profile and
// reads the save again on each call, since nothing is kept.
std::string TProfile::StoryLocation() const {
  if (!progress.location_name.empty()) return progress.location_name;
  // A copy: reading the save merges it into the progress, which stays as it is.
  TProfile copy = *this;
  return copy.LoadSave() ? copy.progress.location_name : std::string();
}
