/*
 * Lists the achievements the current player has earned and shows a tool tip for the one under the
 * mouse. Show fills m_Listed through Rebuild, and Update and Render then work from that list.
 * Close only starts the fader; the covered event subscribed in Init does the real closing through
 * CloseDialogOk.
 */
#include "dialogs/AchievementsDialog.h"

#include <cmath>

#include "app/player/AchievementList.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/DialogCallbacks.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "gui/ToolTip.h"
#include "media/GuiEventRegistry.h"

namespace {

constexpr float kToolTipOffset = 40.0f;

}  // namespace

CAchievementsDialog::~CAchievementsDialog() {
  // The subscription names this object as sender and context, so it has to go before the object
  // does. The cast must match the one used in Init.
  g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this));
}

bool CAchievementsDialog::Init() {
  if (!CXDialog::Init()) return false;
  // Before the main resources exist the veil keeps its level.
  static_cast<void>(Clear());
  m_ToolTip = dynamic_cast<CToolTip*>(FindChild("tool_tip"));
  // Drawn over the medallions, by Render.
  if (m_ToolTip) m_ToolTip->SetManualRender(true);
  // The context is turned into a CXDialog* before it becomes a void*, because CloseDialogOk casts
  // it straight back to that type. With two base classes, another pointer type could carry a
  // different address.
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, static_cast<CBlackBlender*>(this),
                               static_cast<CXDialog*>(this), &CloseDialogOk);
  return true;
}

void CAchievementsDialog::Show() {
  CXDialog::Show();
  Reset();
  std::set<std::string> achieved;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    // Read into a copy: the player's progress in memory stays as it is.
    TProfile copy = *profile;
    // Without a readable save the progress in memory counts.
    static_cast<void>(copy.LoadSave());
    achieved = copy.progress.achievements;
  }
  Rebuild(achieved);
}

void CAchievementsDialog::Rebuild(const std::set<std::string>& achieved) {
  m_Listed.clear();
  // The set gives name order without duplicates. The pointers are borrowed from g_Achievements,
  // and names it does not know are dropped.
  for (const std::string& name : achieved)
    if (const TAchievement* achievement = g_Achievements.Find(name))
      m_Listed.push_back(achievement);
}

const TAchievement* CAchievementsDialog::FindEntryAt(float x, float y) const {
  // The edge counts as inside: with radius 30 at (100, 100), the point (118, 124) is hypot(18, 24)
  // = 30 away and hits. Where circles overlap, the earlier name wins.
  for (const TAchievement* achievement : m_Listed)
    if (std::hypot(achievement->position.x - x, achievement->position.y - y) <= achievement->radius)
      return achievement;
  return nullptr;
}

void CAchievementsDialog::Close(bool /*ok*/) {
  // A repeated call during the darkening leaves the running fade alone.
  if (!IsVisible() || GetState() == DARKENING) return;
  Start(false, false, false, nullptr);
}

void CAchievementsDialog::Update(float dt) {
  CXDialog::Update(dt);
  CBlackBlender::Update(dt);
  if (!m_ToolTip) return;
  const engVector mouse = LogicalMousePos();
  const TAchievement* hovered = FindEntryAt(mouse.x, mouse.y);
  // A plain visible control: showing it as a dialog would take the focus.
  m_ToolTip->CBaseGui::SetVisible(hovered != nullptr);
  if (!hovered) return;
  m_ToolTip->SetPos(mouse.x + kToolTipOffset, mouse.y + kToolTipOffset);
  m_ToolTip->SetTitle(hovered->desc_name);
  m_ToolTip->SetDescription(hovered->desc);
}

void CAchievementsDialog::Render() {
  CXDialog::Render();
  if (!IsVisible()) return;
  for (const TAchievement* achievement : m_Listed)
    if (achievement->sprite)
      achievement->sprite->Render(achievement->position.x, achievement->position.y);
  if (m_ToolTip && m_ToolTip->IsVisible()) m_ToolTip->Render();
  CBlackBlender::Render();
}
