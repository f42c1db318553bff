/*
 * Holds the players in a map keyed by their exact name and keeps it in step with their folders on
 * disk. Startup fills it in a fixed order: the Profiles folder, the ranks, the scan for .prf
 * files, the profiles, and last options.cfg with the current name. The current profile is
 * remembered as a name and looked up on use, so the name can outlast the profile it stood for.
 * Lookups compare letter case, except in FindProfileNoCase and ClearMissingCurrent, which relies
 * on it. A failed write of a .prf or of options.cfg doesn't undo the change in memory.
 */
#include "app/player/ProfileManager.h"

#include <tinyxml.h>

#include "app/player/DebugLog.h"
#include "app/player/OptionsCfg.h"
#include "app/player/ProfileLog.h"
#include "app/player/ProfileNotice.h"
#include "engine/TextConvert.h"
#include "engine/XmlText.h"
#include "platform/files/SafeFile.h"
#include "xml/GameParams.h"

namespace fs = std::filesystem;

CProfileManager g_ProfileManager;
bool g_NewProfileRequested = false;
bool g_FirstProfilePending = false;

namespace {

constexpr const char* kRankFile = "Data/Scripts/Game/RankProfiles.xml";

// The Profiles folder and each profile folder in it.
void RemoveStaleTemporaries(const fs::path& profiles) {
  RemoveStaleTemporaryFiles(profiles);
  std::error_code error;
  // Links are passed over, so the clean-up doesn't reach into folders elsewhere.
  for (fs::directory_iterator it(profiles, error), end; !error && it != end; it.increment(error))
    if (IsRealFolder(it->path())) RemoveStaleTemporaryFiles(it->path());
}

// The default profile's files when "newprofile" asks for it afresh.
void DeleteDefaultProfileFiles(std::u16string_view name) {
  const fs::path folder = GetProfileFolder(name);
  if (folder.empty() || !IsRealFolder(folder)) return;
  const std::string utf8 = ProfileNameToUtf8(name);
  std::error_code error;
  fs::remove(folder / (utf8 + ".prf"), error);
  fs::remove(folder / (utf8 + ".save"), error);
}

// Players type names in their own alphabet, so Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals count as their small letters too.
std::u16string LowerCaseName(std::u16string_view name) {
  // Each UTF-16 unit is mapped by itself and the length stays the same. In Latin Extended-A,
  // U+0100 becomes U+0101 by setting the lowest bit, while in the odd range U+0141 becomes U+0142
  // by adding it, and U+0142 stays.
  std::u16string lower(name);
  for (char16_t& c : lower) {
    // U+00D7 is the multiplication sign in the middle of the Latin-1 capitals and has no small
    // letter.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB) || (c >= 0x410 && c <= 0x42F))
      c = char16_t(c + 0x20);
    else if (c >= 0x400 && c <= 0x40F)
      c = char16_t(c + 0x50);
    else if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F)
      // Latin Extended-A pairs a capital with the small letter after it;
      // from U+0139 to U+0148 and U+0179 on the capitals are odd.
      c = char16_t(((c >= 0x139 && c <= 0x148) || c >= 0x179) ? c + (c & 1) : c | 1);
  }
  return lower;
}

}  // namespace

void CProfileManager::Startup() {
  ResetPlayerNotices();
  const fs::path profiles = GetProfilesFolder();
  if (profiles.empty()) {
    LogProfileError("No per-user data folder: the profiles are kept in memory only");
  } else if (std::string reason; !MakePlayerFolder(profiles, reason)) {
    ReportCannotWrite(profiles, reason, true);
  } else {
    RemoveStaleTemporaries(profiles);
  }
  // The ranks have to be there before LoadProfiles, which gives the first one to a profile it
  // makes again.
  static_cast<void>(LoadRanks(kRankFile));  // logged; new profiles then get no rank
  // Asked before ReadOptionsCfg can move a damaged file aside and before WriteOptionsCfg can
  // create a new one; either would change the answer.
  const bool optionsExisted = OptionsCfgExists();
  m_ScanMap.clear();
  ScanProfileFolder(profiles, u"", SCAN_COLLECT, &m_ScanMap);

  if (LoadProfiles()) {
    WriteDebugLogLine(u"PROF:7");
    const std::u16string stored = ReadOptionsCfg();
    WriteDebugLogLine(u"PROF:8");
    SetCurrentProfile(stored);
    WriteDebugLogLine(u"PROF:9");
    // Called for its side effect. If options.cfg names "Bob" but only "Ann" and "Cid" exist,
    // SetCurrentProfile leaves no current name, this call picks "Ann", and the write below stores
    // her.
    GetCurrentProfile();
    WriteDebugLogLine(u"PROF:10");
    static_cast<void>(WriteOptionsCfg(m_CurrentName));  // logged
    WriteDebugLogLine(u"PROF:11");
    return;
  }

  if (optionsExisted) {
    g_FirstProfilePending = true;
    // Read before it is written again, so a damaged one is kept aside.
    static_cast<void>(ReadOptionsCfg());
  }
  WriteDebugLogLine(u"PROF:1");
  WriteDebugLogLine(u"PROF:3");
  if (m_Ranks.empty()) WriteDebugLogLine(u"Error: No Rank Array! Crash! :)");
  std::u16string name;
  Utf8ToWide(g_GameParams.default_player_name, name);
  // The old files go before AddProfile writes new ones; otherwise the fresh profile would take
  // over the progress in the old .save.
  if (g_NewProfileRequested) DeleteDefaultProfileFiles(name);
  const std::string firstRank = m_Ranks.empty() ? std::string() : m_Ranks.front().Name;
  if (AddProfile(name, firstRank)) {
    m_CurrentName = name;
    WriteDebugLogLine(u"PROF:4");
    static_cast<void>(WriteOptionsCfg(m_CurrentName));  // logged
    WriteDebugLogLine(u"PROF:5");
  } else {
    LogProfileError("default_player_name \"%s\" is no usable profile name: no default profile",
                    g_GameParams.default_player_name.c_str());
  }
  WriteDebugLogLine(u"PROF:6");
}

bool CProfileManager::LoadRanks(const char* path) {
  // Cleared before anything can fail, so after a missing path or file the list is empty and
  // doesn't keep the earlier ranks.
  m_Ranks.clear();
  if (!path) return false;
  TiXmlDocument document;
  if (!LoadXmlFromPack(path, document)) {
    LogProfileError("Rank file %s not read: missing or no XML", path);
    return false;
  }
  if (!ReadRankList(document, m_Ranks)) {
    LogProfileError("Rank file %s refused: no \"Ranks\" element", path);
    return false;
  }
  return true;
}

bool CProfileManager::LoadProfiles() {
  if (!g_NewProfileRequested) {
    for (const auto& [folder, path] : m_ScanMap) {
      TProfile profile;
      fs::path keptAside;
      // keptAside is filled only when the damaged file was really moved. If the move failed, the
      // profile is not made again, because Create would write over the file still lying there.
      if (!profile.ReadPrf(path, &keptAside)) {
        // The player keeps the folder's other files: the profile starts again
        // under the folder's name with the first rank.
        if (!keptAside.empty() && IsPlainProfileName(folder))
          static_cast<void>(AddProfile(folder, m_Ranks.empty() ? "" : m_Ranks.front().Name));
        continue;
      }
      if (!IsPlainProfileName(profile.name)) {
        LogProfileError("%s refused: the stored name \"%s\" is no plain folder name", path.c_str(),
                        ProfileNameToUtf8(profile.name).c_str());
        continue;
      }
      // A player is read only from the file their own name writes, so no
      // two files can name one player.
      if (profile.GetPrfPath() != path) {
        // For example, "Ann/Ann.prf" with the stored name "Bob" gives the path "Bob/Bob.prf" and
        // is skipped.
        LogProfileError("%s refused: the stored name \"%s\" does not match its folder",
                        path.c_str(), ProfileNameToUtf8(profile.name).c_str());
        continue;
      }
      m_Profiles.insert_or_assign(profile.name, profile);
    }
  }
  // Profiles made again after damage count too, so Startup adds no default player beside them.
  return !m_Profiles.empty();
}

TProfile* CProfileManager::GetCurrentProfile() {
  if (m_Profiles.empty()) return nullptr;
  if (auto it = m_Profiles.find(m_CurrentName); it != m_Profiles.end()) return &it->second;
  auto first = m_Profiles.begin();
  // Only the name in memory changes here; options.cfg is not written.
  m_CurrentName = first->first;
  return &first->second;
}

TProfile* CProfileManager::FindProfileNoCase(std::u16string_view name) {
  const std::u16string lower = LowerCaseName(name);
  // The first match in map order wins even over an exact one: with "ANN" and "Ann" stored, a
  // search for "Ann" returns "ANN", as capitals sort first.
  for (auto& [key, profile] : m_Profiles)
    if (LowerCaseName(key) == lower) return &profile;
  auto it = m_Profiles.find(name);
  return it == m_Profiles.end() ? nullptr : &it->second;
}

void CProfileManager::SetCurrentProfile(std::u16string_view name) {
  // The current name is emptied before name is read, so name must not be a view of m_CurrentName.
  m_CurrentName.clear();
  if (name.empty() || m_Profiles.find(name) == m_Profiles.end()) return;
  m_CurrentName = name;
  static_cast<void>(WriteOptionsCfg(m_CurrentName));  // logged
}

void CProfileManager::ClearMissingCurrent() {
  // The match ignores letter case, so a name that differs from its key only in case is kept.
  if (!FindProfileNoCase(m_CurrentName)) m_CurrentName.clear();
}

bool CProfileManager::AddProfile(std::u16string_view name, std::string_view rankName) {
  if (!IsPlainProfileName(name)) return false;
  TProfile profile;
  // Create takes zero-terminated pointers, which a string_view doesn't promise, so both names are
  // copied first.
  const std::u16string profileName(name);
  const std::string rank(rankName);
  if (!profile.Create(profileName.c_str(), rank.c_str())) return false;
  m_Profiles.insert_or_assign(profileName, std::move(profile));
  return true;
}

void CProfileManager::RemoveProfile(std::u16string_view name) {
  auto it = m_Profiles.find(name);
  if (it == m_Profiles.end()) return;
  // The folder is deleted while the entry still exists, since DeleteFolder works on the profile
  // itself.
  it->second.DeleteFolder();
  m_Profiles.erase(it);
}

bool CProfileManager::RenameProfile(std::u16string_view oldName, std::u16string_view newName) {
  // The lookup is exact, so "Ann" can become "ann", while renaming a profile to its present name
  // returns false.
  if (m_Profiles.find(newName) != m_Profiles.end()) return false;
  auto old = m_Profiles.find(oldName);
  if (old == m_Profiles.end() || !IsPlainProfileName(newName)) return false;

  // The folder is moved with everything in it, so the .save keeps its bytes
  // whether or not its progress was loaded in this run, and a new name that
  // differs only in letter case deletes nothing.
  const fs::path oldFolder = GetProfileFolder(oldName);
  const fs::path newFolder = GetProfileFolder(newName);
  // A profile without a folder on disk skips the move and is renamed in memory; WritePrf then
  // tries to create its files.
  if (!oldFolder.empty() && IsRealFolder(oldFolder)) {
    std::error_code error;
    // The disk is changed before the map, so a failed move leaves the profile under its old name
    // in both. A folder of the new name that isn't empty makes the move fail.
    fs::rename(oldFolder, newFolder, error);
    if (error) {
      LogProfileError("Can't move %s to %s: %s", oldFolder.c_str(), newFolder.c_str(),
                      error.message().c_str());
      return false;
    }
    const std::string from = ProfileNameToUtf8(oldName);
    const std::string to = ProfileNameToUtf8(newName);
    // The files still carry the old name inside the moved folder: for "Ann" to "Bea",
    // "Bea/Ann.save" becomes "Bea/Bea.save". A failure here is only logged, as the folder has
    // already moved.
    for (const char* extension : {".prf", ".save"}) {
      const fs::path file = newFolder / (from + extension);
      if (!fs::exists(fs::symlink_status(file, error))) continue;
      fs::rename(file, newFolder / (to + extension), error);
      if (error) LogProfileError("Can't move %s: %s", file.c_str(), error.message().c_str());
    }
  }

  TProfile profile = std::move(old->second);
  m_Profiles.erase(old);
  const std::u16string key(newName);
  // The map key and the stored name have to agree, because the paths of the .prf and .save are
  // built from the profile's own name.
  profile.name = key;
  const TProfile& stored = m_Profiles.insert_or_assign(key, std::move(profile)).first->second;
  // The moved .prf still holds the old name inside, and LoadProfiles would refuse it at the next
  // start if it weren't rewritten. m_CurrentName is not changed by a rename.
  static_cast<void>(stored.WritePrf());  // logged
  return true;
}

bool CProfileManager::OptionsCfgExists() const {
  const fs::path path = GetOptionsCfgPath();
  if (path.empty()) return false;
  std::error_code error;
  // status follows links, so a link to an existing file counts as an options.cfg.
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

TProfile& CProfileManager::AddProfile(const TProfile& profile) {
  // The name is not checked here as in the other overload. The returned reference stays valid
  // until that entry is removed or renamed, or the map is cleared.
  return m_Profiles.insert_or_assign(profile.name, profile).first->second;
}

// Only memory is emptied; the players' folders and options.cfg stay on disk, and the two global
// flags keep their values.
void CProfileManager::Clear() {
  m_Ranks.clear();
  m_ScanMap.clear();
  m_Profiles.clear();
  m_CurrentName.clear();
}
