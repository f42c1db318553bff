// Keeps every player profile and knows the current one.
#pragma once

#include <map>
#include <string>

#include "app/Profile.h"

class CProfileManager {
 public:
  // The current profile; else the first in name order, which becomes
  // current; null when no profile exists.
  TProfile* GetCurrentProfile();

  // Stores a profile under its name (replacing one of that name).
  TProfile& AddProfile(const TProfile& profile);
  void SetCurrentName(const std::u16string& name) { m_CurrentName = name; }
  void Clear();

 private:
  std::map<std::u16string, TProfile> m_Profiles;
  std::u16string m_CurrentName;
};

extern CProfileManager g_ProfileManager;
