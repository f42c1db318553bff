/*
 * Offers the mini-game groups the player has reached. Show walks the mini-game list up to the
 * profile's last entry and keeps the first listed entry of each group in m_Groups. A click hands
 * that entry to the mini-game scene through g_MiniGameGroup and g_ChosenMiniGameEntry. m_Groups
 * points into the global list and is filled only by Show.
 */
#include "dialogs/MiniGameDialog.h"

#include <string>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/MiniGameGroup.h"
#include "engine/TextConvert.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "world/MiniGameList.h"
#include "world/SceneRequest.h"

namespace {

constexpr int kMiniGameScene = 2;

std::string Name(const char* prefix, int group) { return prefix + std::to_string(group); }

void OnGroup(void* sender, void* context) {
  static_cast<CMiniGameDialog*>(context)->OnGroupClick(static_cast<CBaseGui*>(sender));
}

std::u16string Caption(const TMiniGameEntry& entry) {
  // Counts the group's listed entries in the whole list, reached or not: level 2 of 8 ends in "
  // (2/8)".
  int count = 0;
  for (const TMiniGameEntry& other : g_MiniGameList.entries)
    if (other.listed && other.group == entry.group) ++count;
  std::u16string text;
  static_cast<void>(Utf8ToWide(entry.GetLevelText(), text));  // a bad byte shows as is
  std::u16string numbers;
  static_cast<void>(
      Utf8ToWide(" (" + std::to_string(entry.level) + "/" + std::to_string(count) + ")", numbers));
  return text + numbers;
}

}  // namespace

// The subscriptions made in Init carry this pointer, so they must end with the dialog.
CMiniGameDialog::~CMiniGameDialog() { g_GuiEventRegistry.UnsubscribeAll(this); }

bool CMiniGameDialog::Init() {
  if (!CXDialog::Init()) return false;
  for (int group = 1; group <= kGroups; ++group)
    if (CBaseGui* button = FindChild(Name("G", group).c_str()))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button, this, &OnGroup);
  return true;
}

void CMiniGameDialog::Show() {
  CXDialog::Show();
  // Cleared first, so without a profile or a last mini-game every group is closed.
  m_Groups.fill(nullptr);
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (const TMiniGameEntry* last = profile ? profile->GetLastMiniGame() : nullptr) {
    for (const TMiniGameEntry& entry : g_MiniGameList.entries) {
      if (entry.listed && entry.group >= 1 && entry.group <= kGroups && !m_Groups[entry.group - 1])
        m_Groups[entry.group - 1] = &entry;
      // Tested after the entry is stored, so the last entry itself can open its group. The
      // comparison is by address, so the walk stops only at an element of this very list.
      if (&entry == last) break;
    }
  }
  for (int group = 1; group <= kGroups; ++group) {
    const TMiniGameEntry* entry = m_Groups[group - 1];
    if (CBaseGui* button = FindChild(Name("G", group).c_str())) {
      button->SetState(entry ? 0 : 1);
      button->SetEnabled(entry != nullptr);
    }
    if (auto* caption = dynamic_cast<CText*>(FindChild(Name("GT", group).c_str())))
      caption->SetText(entry ? Caption(*entry) : std::u16string());
  }
}

const TMiniGameEntry* CMiniGameDialog::GroupEntry(int group) const {
  return group >= 1 && group <= kGroups ? m_Groups[group - 1] : nullptr;
}

void CMiniGameDialog::OnGroupClick(const CBaseGui* button) {
  if (!button) return;
  for (int group = 1; group <= kGroups; ++group) {
    if (button->GetName() != Name("G", group)) continue;
    const TMiniGameEntry* entry = m_Groups[group - 1];
    // A closed group has no entry, and its click changes nothing.
    if (!entry) return;
    RequestSceneSwitch(kMiniGameScene, false);
    g_MiniGameGroup = group;
    g_ChosenMiniGameEntry = entry;
    Close(true);
    return;
  }
}
