/*
 * Counts how long a pop-up has been on screen and asks g_AchievementPopupQueue to take it away,
 * either on a press inside its bounds or once the count reaches the life time. Show restarts the
 * count from zero.
 */
#include "dialogs/AchievementDialog.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "gui/AchievementPopupQueue.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CAchievementDialog::CAchievementDialog() : m_LifeTime(g_GameParams.achiev_dlg_life_time) {}

void CAchievementDialog::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) out = std::make_unique<CAchievementDialog>();
  CXDialog::Clone(name, out);
  if (auto* copy = dynamic_cast<CAchievementDialog*>(out.get())) {
    copy->m_ShownTime = m_ShownTime;
    copy->m_LifeTime = m_LifeTime;
  }
}

void CAchievementDialog::Show() {
  m_ShownTime = 0.0f;
  CXDialog::Show();
}

void CAchievementDialog::Update(float dt) {
  CXDialog::Update(dt);
  if (g_Engine->Input_KeyWentDown(kLeftButton)) {
    float mouseX = 0.0f, mouseY = 0.0f;
    GetMousePos(&mouseX, &mouseY);
    if (Contains(mouseX, mouseY)) {
      g_AchievementPopupQueue.Remove(this);
      // Leaving here keeps one update from asking for removal twice, and no member is touched
      // after Remove.
      return;
    }
  }
  m_ShownTime += dt;
  if (m_ShownTime >= m_LifeTime) g_AchievementPopupQueue.Remove(this);
}
