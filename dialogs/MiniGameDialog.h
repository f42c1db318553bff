// The main menu's choice of a stand-alone mini-game group ("G1".."G6" with
// captions "GT1".."GT6"): a group opens once the player's story has reached
// one of its flagged entries, and its click starts the mini-game scene.
#pragma once

#include <array>

#include "gui/XDialog.h"

struct TMiniGameEntry;

class CMiniGameDialog : public CXDialog {
 public:
  static constexpr int kGroups = 6;

  ~CMiniGameDialog() override;
  bool Init() override;
  void Show() override;

  // The entry that opens the group (1 to 6); null when the group is closed.
  const TMiniGameEntry* GroupEntry(int group) const;
  // A click on a group button: the scene switch, the group and its entry, an ok close.
  void OnGroupClick(const CBaseGui* button);

 private:
  std::array<const TMiniGameEntry*, kGroups> m_Groups{};
};
