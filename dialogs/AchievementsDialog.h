// The achievements screen ("achievements_dialog"): the glass cabinet with the
// medallion of every achievement the current player has earned in its niche,
// and a tool tip with its title and description while the mouse is over
// one. It closes by darkening the screen through its own fader.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "gui/XDialog.h"
#include "media/BlackBlender.h"

class CToolTip;
struct TAchievement;

class CAchievementsDialog : public CXDialog, public CBlackBlender {
 public:
  ~CAchievementsDialog() override;
  // The tool tip "tool_tip"; the fader's covered event closes with OK.
  bool Init() override;
  // The current player's achievements from their save, read into a copy.
  void Show() override;
  // The fader darkens; once it covers the screen the dialog closes with OK.
  void Close(bool ok) override;
  void Update(float dt) override;
  // The dialog, the medallions, the tool tip, the fader.
  void Render() override;

  // The listed achievements: the names found in the list, in name order.
  void Rebuild(const std::set<std::string>& achieved);
  // The first listed achievement within its radius of the point; null when
  // none.
  const TAchievement* FindEntryAt(float x, float y) const;
  const std::vector<const TAchievement*>& GetListed() const { return m_Listed; }
  CToolTip* GetToolTip() const { return m_ToolTip; }

 private:
  std::vector<const TAchievement*> m_Listed;
  CToolTip* m_ToolTip = nullptr;
};
