/*
 * Profiles live in a map sorted by name, so pointers to them survive the adding of others but not
 * Clear.
 */
#include "app/ProfileManager.h"

CProfileManager g_ProfileManager;

TProfile* CProfileManager::GetCurrentProfile() {
  if (m_Profiles.empty()) return nullptr;
  if (auto it = m_Profiles.find(m_CurrentName); it != m_Profiles.end()) return &it->second;
  auto first = m_Profiles.begin();
  // Remembered, so a later profile that sorts earlier doesn't become current by itself.
  m_CurrentName = first->first;
  return &first->second;
}

TProfile& CProfileManager::AddProfile(const TProfile& profile) {
  return m_Profiles.insert_or_assign(profile.name, profile).first->second;
}

void CProfileManager::Clear() {
  m_Profiles.clear();
  m_CurrentName.clear();
}
