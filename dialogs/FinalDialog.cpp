/*
 * Adds up frame time from Show and closes on the limit, left button or Enter, with m_Active
 * keeping a repeated Show from restarting the count.
 */
#include "dialogs/FinalDialog.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kEnterKey = 13;

}  // namespace

void CFinalDialog::Show() {
  if (m_Active) return;
  CXDialog::Show();
  m_Timer = 0.0f;
  m_Active = true;
}

void CFinalDialog::Update(float dt) {
  CXDialog::Update(dt);
  m_Timer += dt;
  if (m_Active && (m_Timer >= kDuration || g_Engine->Input_KeyWentDown(kLeftButton) ||
                   g_Engine->Input_KeyWentDown(kEnterKey)))
    Close(true);
}

void CFinalDialog::Close(bool ok) {
  CXDialog::Close(ok);
  m_Active = false;
}
