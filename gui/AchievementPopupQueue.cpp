/*
 * Keeps a short stack of cloned dialogs on the hidden-object layer and a queue of achievements
 * behind it. Push shows a copy at once or queues the achievement. Remove closes a copy and sets
 * m_Moving, which lets Update slide the rest up and then retry the queue. The layer owns the
 * copies, so the lists hold plain pointers that OnLayerReleased has to drop when the layer goes.
 */
#include "gui/AchievementPopupQueue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/player/AchievementList.h"
#include "engine/TextFormat.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/GuiWalk.h"
#include "gui/RichText.h"
#include "gui/XDialog.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"
#include "xml/GameParams.h"

CAchievementPopupQueue g_AchievementPopupQueue;

namespace {

float PopupHeight(const CXDialog& popup) { return float(popup.GetRect().height); }

}  // namespace

void CAchievementPopupQueue::Push(TAchievement* achievement) {
  if (!Show(achievement)) m_Pending.push_back(achievement);
}

bool CAchievementPopupQueue::Show(TAchievement* achievement) {
  CMutexGuard guard(*g_GuiMutex);
  if (int(m_Shown.size()) >= kMaxShown) return false;
  CBaseGui* source = g_GuiManager.GetDialog(GL_HIDING, "achiev_dialog");
  CGuiContainer* layer = g_GuiManager.GetLayerContainer(GL_HIDING);
  if (!source || !layer) return false;

  const std::string name = FormatText("%s_%d", source->GetName().c_str(), m_CopyCounter);
  std::unique_ptr<CBaseGui> made;
  source->Clone(name.c_str(), made);
  // Counted before the cast is checked, so even a failed attempt uses up its name.
  ++m_CopyCounter;
  auto* popup = dynamic_cast<CXDialog*>(made.get());
  if (!popup) return false;
  layer->AddControl(std::move(made));

  const engVector& base = g_GameParams.achiev_dlg_pos;
  float y = base.y;
  // Directly at its place under the last one; the stack moves it anyway.
  if (!m_Shown.empty())
    y = m_Shown.back()->GetPos().y + PopupHeight(*popup) + float(g_GameParams.achiev_dlg_y_offset);

  if (achievement) {
    if (auto* text = dynamic_cast<CRichText*>(popup->FindChild("rich_text_desc")))
      text->SetText(achievement->desc_find);
    if (CBaseGui* icon = popup->FindChild("icon")) icon->SetSprite(achievement->sprite);
  }
  popup->Move(base.x, y);
  popup->Show();
  m_Shown.push_back(popup);
  return true;
}

bool CAchievementPopupQueue::MovePopups(float dt) {
  float target = std::trunc(g_GameParams.achiev_dlg_pos.y);
  bool moving = false;
  for (CXDialog* popup : m_Shown) {
    const engVector pos = popup->GetPos();
    if (target < pos.y) {
      // With dt 0.05 the step is 40 pixels, so 300 becomes 260. Within one pixel of the target, or
      // past it, the pop-up lands exactly on it and no longer counts as moving.
      float y = pos.y - kMoveSpeed * dt;
      if (y - target <= 1.0f)
        y = target;
      else
        moving = true;
      popup->Move(pos.x, y);
    }
    // The next place lies below this pop-up: from 100, with height 80 and offset 10, it is 190.
    target += float(g_GameParams.achiev_dlg_y_offset) + PopupHeight(*popup);
  }
  m_Moving = moving;
  return moving;
}

void CAchievementPopupQueue::Update(float dt) {
  DeleteRemoved();
  if (!m_Moving) return;
  if (MovePopups(dt)) return;
  // The queue is emptied first because the loop pushes refused achievements back into it; each is
  // tried once and their order is kept.
  std::vector<TAchievement*> waiting = std::exchange(m_Pending, {});
  for (TAchievement* achievement : waiting)
    if (!Show(achievement)) m_Pending.push_back(achievement);
}

void CAchievementPopupQueue::Remove(CXDialog* popup) {
  const auto it = std::find(m_Shown.begin(), m_Shown.end(), popup);
  if (!popup || it == m_Shown.end()) return;
  // Taken off before Close, so a second Remove for the same pop-up finds nothing. m_Moving is set
  // even when the stack is now empty: MovePopups then reports it settled at once and the waiting
  // ones get their turn.
  m_Shown.erase(it);
  popup->Close(true);
  m_Removed.push_back(popup);
  m_Moving = true;
}

void CAchievementPopupQueue::DeleteRemoved() {
  if (m_Removed.empty()) return;
  CMutexGuard guard(*g_GuiMutex);
  CGuiContainer* layer = g_GuiManager.GetLayerContainer(GL_HIDING);
  for (CXDialog* popup : std::exchange(m_Removed, {})) {
    std::unique_ptr<CBaseGui> owned = layer ? layer->Remove(popup) : nullptr;
    // Without a layer, or when it hands nothing back, the pointer is just dropped.
    if (!owned) continue;
    owned->DestroyChildren();
    DeleteAfterWalks(std::shared_ptr<CBaseGui>(std::move(owned)));
  }
}

void CAchievementPopupQueue::OnLayerReleased() {
  m_Shown.clear();
  m_Pending.clear();
  m_Removed.clear();
  m_Moving = false;
}
