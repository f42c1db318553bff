// Keeps every player profile of the installation, knows the current one and
// owns the Profiles folder of the per-user data folder with options.cfg.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/player/Profile.h"
#include "app/player/ProfileFolder.h"
#include "app/player/Ranks.h"

class CProfileManager {
 public:
  // Fills the manager once at start-up: the player notices reset, the
  // Profiles folder (stale temporary files removed; one that cannot be made
  // tells the player that nothing can be saved), the ranks, the stored
  // profiles and options.cfg (read, so a damaged one is kept aside, before
  // it is written again); without any profile a default one named by
  // default_player_name with the first rank (an empty name without ranks).
  // Without a per-user folder the profiles live in memory only and nothing
  // is written.
  void Startup();

  // Replaces the ranks with those of the file, read through the virtual file
  // system only; false (logged) when it cannot be read or has no "Ranks".
  [[nodiscard]] bool LoadRanks(const char* path);
  const std::vector<TRankDesc>& GetRanks() const { return m_Ranks; }

  // Reads the collected .prf files (none while g_NewProfileRequested is set)
  // and keeps each profile under the name stored in it. A file whose stored
  // name is no plain folder name, or is not the name of its folder and file,
  // is skipped (logged) and left as it is, so each player is read from one
  // file only, the one WritePrf writes. A .prf that cannot be read is kept
  // aside and its profile made again under the folder's name with the
  // first rank and the default options, so its .save stays the player's.
  // True when any profile exists.
  [[nodiscard]] bool LoadProfiles();

  // The current profile; else the first in name order, which becomes
  // current; null when no profile exists. Valid until that profile is
  // removed or renamed.
  TProfile* GetCurrentProfile();
  // The first profile whose name equals name ignoring letter case (Latin,
  // Greek and Cyrillic), else the exact one; null when none.
  TProfile* FindProfileNoCase(std::u16string_view name);
  // Makes an existing profile current and writes options.cfg; any other name
  // leaves no current name.
  void SetCurrentProfile(std::u16string_view name);
  // Empties the current name when no profile answers to it.
  void ClearMissingCurrent();
  const std::u16string& GetCurrentName() const { return m_CurrentName; }

  // Creates a profile (its .prf written) and keeps it, replacing one of that
  // name; false for a name that is no plain folder name.
  [[nodiscard]] bool AddProfile(std::u16string_view name, std::string_view rankName);
  // Deletes a profile's folder and forgets it; the current name stays.
  void RemoveProfile(std::u16string_view name);
  // Gives a profile a new name and moves its folder, .prf and .save on disk,
  // then rewrites the .prf. False when the new name exists, is no plain
  // folder name, the old one does not exist or the folder cannot be moved.
  [[nodiscard]] bool RenameProfile(std::u16string_view oldName, std::u16string_view newName);

  bool OptionsCfgExists() const;

  const std::map<std::u16string, TProfile, std::less<>>& GetProfiles() const { return m_Profiles; }

  // Keeps a profile in memory only, under its name (replacing one of that
  // name); nothing is written.
  TProfile& AddProfile(const TProfile& profile);
  void SetCurrentName(const std::u16string& name) { m_CurrentName = name; }
  // Forgets profiles, ranks and the current name.
  void Clear();

 private:
  std::vector<TRankDesc> m_Ranks;  // by MinScores
  ProfileScanMap m_ScanMap;
  std::map<std::u16string, TProfile, std::less<>> m_Profiles;
  std::u16string m_CurrentName;
};

extern CProfileManager g_ProfileManager;

// Set by the "newprofile" switch: stored profiles are not loaded.
extern bool g_NewProfileRequested;
// Set by start-up when options.cfg exists but no profile could be read: the
// main menu then asks for a new profile.
extern bool g_FirstProfilePending;
