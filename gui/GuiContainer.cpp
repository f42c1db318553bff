/*
 * Owns controls and runs updates, drawing and input over the current list of them. m_Owned holds
 * each control once, while m_Controls and the lists in m_States are plain pointers, so several
 * states can share a control. Adopt and SetStateList fill the container, SelectState copies a
 * state's list into m_Controls, and InitControls starts what is listed. Controls keep positions
 * relative to the container, and m_Offset is added just for the length of a call. Release and
 * DestroyAll pass what they drop to DeleteAfterWalks, because a callback may ask for it in the
 * middle of a loop.
 */
#include "gui/GuiContainer.h"

#include <algorithm>
#include <climits>

#include "engine/ResourceSet.h"
#include "gui/AchievementPopupQueue.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/GuiWalk.h"
#include "gui/ModalDialogs.h"

namespace {

// Places the control with the container's offset added for one call; what
// the call moves stays moved.
template <class Fn>
void WithOffset(CBaseGui& control, const engVector& offset, Fn fn) {
  control.PlaceAt(control.GetPos() + offset);
  fn(control);
  // The offset comes off the position the call left: a control at 10 with offset 100 is placed at
  // 110, moves itself to 115 and ends at 15.
  control.PlaceAt(control.GetPos() - offset);
}

}  // namespace

// Defined here because the header only declares CBaseGui, and unique_ptr needs the whole class to
// delete it.
CGuiContainer::~CGuiContainer() = default;

// Every walk goes by index and reads the length again at each step: a
// callback may add to the list or empty it, and deletions wait for the walk.

void CGuiContainer::InitControls() {
  if (m_Initialised) return;
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i]) InitControl(control);
  m_Initialised = true;
}

void CGuiContainer::InitControl(CBaseGui* control) {
  // The control is marked before its Init runs, so one shared by two states, or met again from
  // within its own Init, is not initialised twice.
  if (!m_RanInit.insert(control).second) return;
  (void)control->Init();
  control->Update(0.0f);
}

void CGuiContainer::SelectState(int id) {
  if (id == m_CurrentState) return;
  const auto state = m_States.find(id);
  if (state == m_States.end()) return;
  CGuiWalk walk;
  // This is a copy: a control that AddControl appends later joins the current list only, and is no
  // longer listed once another state is selected, though still owned.
  m_Controls = state->second;
  m_CurrentState = id;
  // Before InitControls has run, only the list is swapped; InitControls then starts the controls
  // of whichever state is current.
  if (!m_Initialised) return;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i]) InitControl(control);
}

void CGuiContainer::Release() {
  CGuiWalk walk;
  // The pop-up copies live in the hidden-object layer and go with it.
  if (m_Id == GL_HIDING) g_AchievementPopupQueue.OnLayerReleased();
  // Every control of every list once, however many lists share it.
  std::vector<std::unique_ptr<CBaseGui>> owned = std::exchange(m_Owned, {});
  // The lists are emptied before the first control is released, so a callback finds an empty
  // container instead of pointers to controls about to go.
  m_Controls.clear();
  m_States.clear();
  m_CurrentState = -1;
  m_RanInit.clear();
  for (std::unique_ptr<CBaseGui>& control : owned) {
    control->Release();
    DeleteAfterWalks(std::move(control));
  }
  std::map<int, std::unique_ptr<CGuiContainer>> subs = std::exchange(m_SubContainers, {});
  for (auto& [key, sub] : subs) {
    sub->Release();
    DeleteAfterWalks(std::move(sub));
  }
  // This gives up one share of the set; copies of the container that hold it keep it alive.
  if (m_Resources) DeleteAfterWalks(std::exchange(m_Resources, nullptr));
}

// Unlike Release, this leaves the sub-containers, the resource set and m_CurrentState as they are.
void CGuiContainer::DestroyAll() {
  CGuiWalk walk;
  std::vector<std::unique_ptr<CBaseGui>> owned = std::exchange(m_Owned, {});
  m_Controls.clear();
  m_States.clear();
  m_RanInit.clear();
  for (std::unique_ptr<CBaseGui>& control : owned) {
    control->DestroyChildren();
    g_GuiManager.UnregisterControl(control.get());
    DeleteAfterWalks(std::move(control));
  }
}

// Searches the current list only, so a control of another state is not found; of equal names the
// first wins.
CBaseGui* CGuiContainer::FindControlByName(const std::string& name) const {
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (m_Controls[i] && m_Controls[i]->GetName() == name) return m_Controls[i];
  return nullptr;
}

CBaseGui* CGuiContainer::FindControlById(int id) const {
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (m_Controls[i] && m_Controls[i]->GetId() == id) return m_Controls[i];
  return nullptr;
}

int CGuiContainer::GetIdByName(const char* name) const {
  if (!name) return -1;
  const CBaseGui* control = FindControlByName(name);
  return control ? control->GetId() : -1;
}

engVector CGuiContainer::GetAbsoluteOffset() const {
  // An offset of 10 inside a parent at 100 gives 110. The parents must not form a ring, or the
  // recursion would not end.
  return m_Parent ? m_Offset + m_Parent->GetAbsoluteOffset() : m_Offset;
}

// Visibility is not tested: a hidden control that is enabled still gets the character.
void CGuiContainer::ForwardChar(int character) {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i]; control && control->IsEnabled())
      control->OnChar(character);
}

void CGuiContainer::ForwardKey(int key) {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i]; control && control->IsEnabled()) control->OnKey(key);
}

void CGuiContainer::SetAlphaAll(int alpha) {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i]) control->SetAlpha(alpha);
}

void CGuiContainer::SetScaleAll(float scale) {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i]) control->SetScale(scale);
}

// Animations run for disabled and hidden controls too, which UpdateControls skips.
void CGuiContainer::UpdateAnimations(float dt) {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i)
    if (CBaseGui* control = m_Controls[i])
      WithOffset(*control, m_Offset, [dt](CBaseGui& c) { c.UpdateAnimations(dt); });
}

void CGuiContainer::UpdateControls(float dt) {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    CBaseGui* control = m_Controls[i];
    if (!control || !control->IsEnabled() || !control->IsVisible() || control->IsManualUpdate())
      continue;
    WithOffset(*control, m_Offset, [dt](CBaseGui& c) { c.Update(dt); });
  }
}

void CGuiContainer::RenderControls() {
  CGuiWalk walk;
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    CBaseGui* control = m_Controls[i];
    if (!control || !control->IsVisible() || control->IsManualRender() ||
        control->GetType() == GT_DIALOG)
      continue;
    // Scaled about the container's origin.
    const engVector pos = control->GetPos();
    // A position of 50 at scale 2 with offset 100 is drawn at 200. The saved position is put back
    // afterwards, so a move made while drawing is not kept, unlike in WithOffset.
    control->PlaceAt(pos * control->GetScale() + m_Offset);
    control->Render();
    control->RenderParticles();
    control->PlaceAt(pos);
  }
}

void CGuiContainer::RenderDialogs(bool onTop) {
  CGuiWalk walk;
  std::vector<CBaseGui*> collected;
  std::set<int> zOrders;
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    CBaseGui* control = m_Controls[i];
    if (!control || !control->IsVisible() || control->IsManualRender() ||
        control->GetType() != GT_DIALOG || DrawnWithTopDialogs(control) != onTop)
      continue;
    collected.push_back(control);
    if (control->GetZOrder() != -1) zOrders.insert(control->GetZOrder());
  }
  // The set counts different values: two dialogs both at 5 leave the list order alone, while 7, -1
  // and 3 come out as -1, 3, 7.
  if (zOrders.size() >= 2) {
    // Those without a z-order keep the front, in list order; the others
    // follow by z-order, equal ones in list order.
    const auto rank = [](const CBaseGui* c) {
      // INT_MIN keeps a dialog without a z-order ahead even of one at -2.
      return c->GetZOrder() == -1 ? INT_MIN : c->GetZOrder();
    };
    std::stable_sort(collected.begin(), collected.end(),
                     [&](const CBaseGui* a, const CBaseGui* b) { return rank(a) < rank(b); });
  }
  // Open modal dialogs come last, in the order they were opened: the one
  // that takes the input is the one seen on top.
  std::stable_sort(collected.begin(), collected.end(), [](const CBaseGui* a, const CBaseGui* b) {
    // The sort is stable, so dialogs with equal places keep the order made above.
    return ModalListPlace(a) < ModalListPlace(b);
  });
  for (CBaseGui* dialog : collected) {
    const engVector pos = dialog->GetPos();
    dialog->PlaceAt(pos + m_Offset);
    dialog->Render();
    dialog->PlaceAt(pos);
  }
}

CBaseGui* CGuiContainer::Adopt(std::unique_ptr<CBaseGui> control) {
  CBaseGui* raw = control.get();
  if (raw) m_Owned.push_back(std::move(control));
  return raw;
}

CBaseGui* CGuiContainer::AddControl(std::unique_ptr<CBaseGui> control) {
  CBaseGui* raw = Adopt(std::move(control));
  if (raw) m_Controls.push_back(raw);
  return raw;
}

std::unique_ptr<CBaseGui> CGuiContainer::Remove(const CBaseGui* control) {
  const auto owned = std::find_if(m_Owned.begin(), m_Owned.end(),
                                  [control](const auto& c) { return c.get() == control; });
  if (!control || owned == m_Owned.end()) return nullptr;
  std::unique_ptr<CBaseGui> taken = std::move(*owned);
  m_Owned.erase(owned);
  // The plain pointers must go along with the ownership, since the caller may delete the control.
  // Leaving m_RanInit as well lets Init run again if the control, or a new one at the same
  // address, is added later.
  std::erase(m_Controls, control);
  for (auto& [id, list] : m_States) std::erase(list, control);
  m_RanInit.erase(control);
  return taken;
}

// The current list is a separate copy, so a stored list takes effect only when SelectState
// switches to it.
void CGuiContainer::SetStateList(int id, std::vector<CBaseGui*> list) {
  m_States[id] = std::move(list);
}

// The pointer stays valid while other states are added, as map entries do not move, but not past
// Release or DestroyAll.
const std::vector<CBaseGui*>* CGuiContainer::GetStateList(int id) const {
  const auto it = m_States.find(id);
  return it == m_States.end() ? nullptr : &it->second;
}

void CGuiContainer::CopyFrom(const CGuiContainer& other) {
  if (this == &other) return;
  m_Id = other.m_Id;
  m_Name = other.m_Name;
  m_Offset = other.m_Offset;
  m_Parent = other.m_Parent;
  // With the flag copied, InitControls does nothing on the copy of an initialised container.
  m_Initialised = other.m_Initialised;
  m_Resources = other.m_Resources;
}
