/*
 * Passes frame updates, keys, drawing and hit tests to the current layer's container; while
 * g_ModalDialogs has entries, its last one takes the updates and keys instead of the layer's
 * controls. Containers own the controls, while the registry, the focus and the modal list hold
 * bare pointers that ForgetControl drops when a control goes. LoadLayer has to make a layer
 * current before the per-frame and keyboard calls do anything. Methods that walk controls open a
 * CGuiWalk; the lookups and list edits take g_GuiMutex themselves.
 */
#include "gui/GuiManager.h"

#include <algorithm>

#include "gui/BaseGui.h"
#include "gui/GuiWalk.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/GuiMutex.h"
#include "media/MutexGuard.h"

// Defined before the manager so that it outlives it: the controls the
// manager deletes at exit take themselves off the list.
std::list<CXDialog*> g_ModalDialogs;
int g_GuiControlCounter = 0;
int g_GuiContainerCounter = 6;
CGuiManager g_GuiManager;

// Indexed by layer number, so the order has to follow the layer constants: LoadLayer(2) reads
// Data/Gui/Hiding/main.xml.
const char* const g_GuiLayerFiles[kGuiLayerCount] = {
    "Data/Gui/Base/MainIntarface.xml", "Data/Gui/Authorize/AuthorizeInterface.xml",
    "Data/Gui/Hiding/main.xml", "Data/Gui/Splash/main.xml", "Data/Gui/IntroScene/main.xml"};

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < kGuiLayerCount; }

// The control at its last drawn position contains the point.
bool ContainsAtLastDrawn(CBaseGui& control, float x, float y) {
  // The control is moved for the test and then moved back, because Contains works from the current
  // position. A control at x 100 that was last drawn at x 60 is tested at 60, where the player
  // sees it.
  const engVector pos = control.GetPos();
  const engVector drawn = control.GetLastDrawnPos();
  control.Move(drawn.x, drawn.y);
  const bool hit = control.Contains(x, y);
  control.Move(pos.x, pos.y);
  return hit;
}

}  // namespace

CGuiManager::CGuiManager() {
  // Each slot gets an empty container, so a layer that was never loaded answers lookups with an
  // empty list and needs no null test.
  for (int layer = 0; layer < kGuiLayerCount; ++layer)
    m_Layers[size_t(layer)] = std::make_unique<CGuiContainer>(layer, std::string());
}

CGuiManager::~CGuiManager() {
  // The focus and the modal list are emptied before any control is deleted. Each slot already
  // reads null while its container is being destroyed, which is why FindContainer and
  // TakeSubContainer test the layers for null.
  m_Focus = nullptr;
  g_ModalDialogs.clear();
  for (std::unique_ptr<CGuiContainer>& layer : m_Layers) layer.reset();
}

CGuiContainer* CGuiManager::GetLayerContainer(int layer) const {
  return ValidLayer(layer) ? m_Layers[size_t(layer)].get() : nullptr;
}

// ---- layers and lookups

bool CGuiManager::LoadLayer(int layer) {
  CGuiWalk walk;
  // A bad layer number is passed on only so that LoadLayerFile logs the refusal; the current layer
  // stays as it was.
  if (!ValidLayer(layer)) return LoadLayerFile(layer, nullptr);
  // Set before the file is read and kept when the load fails; the layer then still holds its
  // previous controls.
  m_CurrentLayer = layer;
  return LoadLayerFile(layer, g_GuiLayerFiles[layer]);
}

void CGuiManager::ReleaseCurrentLayer() {
  CGuiWalk walk;
  if (!ValidLayer(m_CurrentLayer)) return;
  // The modal list is shared by all layers and emptied whole. This comes before Release, while the
  // listed dialogs can still be told to go idle.
  for (CXDialog* dialog : g_ModalDialogs) dialog->SetDialogState(DS_IDLE);
  g_ModalDialogs.clear();
  TellModalStateToSound();
  m_Focus = nullptr;
  m_Layers[size_t(m_CurrentLayer)]->Release();
}

CBaseGui* CGuiManager::GetDialog(int layer, const char* name) const {
  CMutexGuard guard(*g_GuiMutex);
  // The lock ends with this call, so a thread that goes on to use the answer has to hold
  // g_GuiMutex around both.
  if (!name || !ValidLayer(layer)) return nullptr;
  return m_Layers[size_t(layer)]->FindControlByName(name);
}

CGuiContainer* CGuiManager::FindContainer(int id) const {
  CMutexGuard guard(*g_GuiMutex);
  for (const std::unique_ptr<CGuiContainer>& layer : m_Layers) {
    if (!layer) continue;  // while the manager goes
    // Sub-containers of nested files lie in the same flat map as their parents, so one lookup per
    // layer covers every depth.
    const auto it = layer->SubContainers().find(id);
    if (it != layer->SubContainers().end()) return it->second.get();
  }
  // Files being loaded hold their sub-containers until they are installed.
  for (const Pending* pending : m_Loading) {
    const auto it = pending->find(id);
    if (it != pending->end()) return it->second.get();
  }
  return nullptr;
}

CBaseGui* CGuiManager::FindOwner(const CBaseGui* control) const {
  CMutexGuard guard(*g_GuiMutex);
  // Scans the whole registry, so the cost grows with the number of registered controls. A
  // top-level control of a layer is in no child container and gives null.
  for (const auto& [id, candidate] : m_Registry) {
    const CGuiContainer* children = candidate ? candidate->GetChildContainer() : nullptr;
    if (!children) continue;
    const std::vector<CBaseGui*>& list = children->Controls();
    if (std::find(list.begin(), list.end(), control) != list.end()) return candidate;
  }
  return nullptr;
}

// ---- per frame

void CGuiManager::Update(float dt) {
  CGuiWalk walk;
  if (!ValidLayer(m_CurrentLayer)) return;
  CGuiContainer& layer = *m_Layers[size_t(m_CurrentLayer)];
  // Layer animations go on under an open modal dialog; the layer's controls get no updates until
  // the list is empty.
  layer.UpdateAnimations(dt);
  if (g_ModalDialogs.empty()) {
    layer.UpdateControls(dt);
    return;
  }
  // Only the top modal dialog, whatever its flags.
  CXDialog* top = g_ModalDialogs.back();
  // Forced each frame, so a listed top dialog that something else hid or disabled comes back. To
  // hide it for good it has to leave the list.
  top->SetVisible(true);
  top->SetEnabled(true);
  top->Update(dt);
}

namespace {

// A hidden top dialog takes no keys: the player cannot see what they would do.
bool TakesKeys(const CXDialog& dialog) { return dialog.IsVisible() && dialog.IsEnabled(); }

}  // namespace

void CGuiManager::OnChar(int character) {
  CGuiWalk walk;
  if (!ValidLayer(m_CurrentLayer)) return;
  // A modal dialog that is hidden or disabled still blocks the character: it is dropped, not
  // offered to the layer or to the dialog beneath.
  if (g_ModalDialogs.empty())
    m_Layers[size_t(m_CurrentLayer)]->ForwardChar(character);
  else if (TakesKeys(*g_ModalDialogs.back()))
    g_ModalDialogs.back()->OnChar(character);
}

void CGuiManager::OnKey(int key) {
  CGuiWalk walk;
  if (!ValidLayer(m_CurrentLayer)) return;
  if (g_ModalDialogs.empty())
    m_Layers[size_t(m_CurrentLayer)]->ForwardKey(key);
  else if (TakesKeys(*g_ModalDialogs.back()))
    g_ModalDialogs.back()->OnKey(key);
}

void CGuiManager::RenderControls() {
  CGuiWalk walk;
  if (ValidLayer(m_CurrentLayer)) m_Layers[size_t(m_CurrentLayer)]->RenderControls();
}

void CGuiManager::RenderDialogs(bool onTop) {
  CGuiWalk walk;
  if (ValidLayer(m_CurrentLayer)) m_Layers[size_t(m_CurrentLayer)]->RenderDialogs(onTop);
}

// ---- hit tests

bool CGuiManager::HitTest(float x, float y, int layer, CBaseGui** out) {
  CGuiWalk walk;
  // A copy, walked from the newest dialog down, so a change to the modal list during the tests
  // cannot break the iteration. Only the dialogs' children are tested here, not the dialogs' own
  // area.
  const std::vector<CXDialog*> open(g_ModalDialogs.begin(), g_ModalDialogs.end());
  for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog)
    if (CGuiContainer* children = (*dialog)->GetChildContainer())
      if (HitTestContainer(x, y, layer, out, children, true)) return true;
  if (out) *out = nullptr;
  CGuiContainer* container = GetLayerContainer(layer);
  if (!container) return false;
  const std::vector<CBaseGui*>& list = container->Controls();
  for (size_t i = list.size(); i-- > 0;) {
    // The list is read afresh at each step: should a nested call shorten it, the indices now past
    // the end are passed over.
    if (i >= list.size()) continue;
    CBaseGui* control = list[i];
    // Dialogs are left out of the layer pass, since the open modal ones had their turn above.
    if (!control || !control->IsVisible() || control->GetType() == GT_DIALOG) continue;
    if (CGuiContainer* children = control->GetChildContainer())
      if (HitTestContainer(x, y, layer, out, children, false)) return true;
    if (ContainsAtLastDrawn(*control, x, y)) {
      if (out) *out = control;
      return true;
    }
  }
  return false;
}

bool CGuiManager::HitTestContainer(float x, float y, int layer, CBaseGui** out,
                                   CGuiContainer* container, bool includeDialogs) {
  CGuiWalk walk;
  if (out) *out = nullptr;
  // A null container stands for the layer's own top level.
  if (!container) container = GetLayerContainer(layer);
  if (!container) return false;
  const std::vector<CBaseGui*>& list = container->Controls();
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    CBaseGui* control = list[i];
    if (!control || !control->IsVisible()) continue;
    if (control->GetType() == GT_DIALOG && !includeDialogs) continue;
    // Children come before their parent so that the innermost control wins, and they are tried
    // even when the parent does not contain the point. Nested levels pass false, so dialogs count
    // only at the level the caller asked for.
    if (CGuiContainer* children = control->GetChildContainer())
      if (HitTestContainer(x, y, layer, out, children, false)) return true;
    if (ContainsAtLastDrawn(*control, x, y)) {
      if (out) *out = control;
      return true;
    }
  }
  return false;
}

bool CGuiManager::HitTestLayerControls(float x, float y, int layer, int excludedType,
                                       CBaseGui** out) {
  CGuiWalk walk;
  if (out) *out = nullptr;
  const CGuiContainer* container = GetLayerContainer(layer);
  if (!container) return false;
  const std::vector<CBaseGui*>& list = container->Controls();
  // Unlike HitTest, this goes from the front of the list, does not enter child containers, and
  // tests a control where it stands now, not where it was last drawn.
  for (size_t i = 0; i < list.size(); ++i) {
    CBaseGui* control = list[i];
    if (!control || !control->IsVisible() || control->GetType() == excludedType) continue;
    if (!control->Contains(x, y)) continue;
    if (out) *out = control;
    return true;
  }
  return false;
}

// ---- modal dialogs and focus

void CGuiManager::PushModalDialog(CXDialog* dialog) {
  CMutexGuard guard(*g_GuiMutex);
  if (!dialog) return;
  // A modeless dialog is shown and focused but not listed, so the layer keeps its updates and
  // keys.
  if (!dialog->IsModeless()) {
    // A listed dialog moves to the top: one close takes it off again.
    g_ModalDialogs.remove(dialog);
    // With A and B listed, pushing A again gives B, A.
    g_ModalDialogs.push_back(dialog);
    TellModalStateToSound();
  }
  m_Focus = dialog;
  dialog->SetVisible(true);
  dialog->SetEnabled(true);
}

void CGuiManager::HideModalDialog(CXDialog* dialog) {
  CMutexGuard guard(*g_GuiMutex);
  if (!dialog) return;
  dialog->SetVisible(false);
  dialog->SetEnabled(false);
  // Idle again, so that its next show shows it.
  dialog->SetDialogState(DS_IDLE);
  if (dialog->IsModeless()) return;
  g_ModalDialogs.remove(dialog);
  TellModalStateToSound();
  // With A and B listed, hiding B focuses A. When the list runs empty the focus stays where it
  // was.
  if (!g_ModalDialogs.empty()) m_Focus = g_ModalDialogs.back();
}

void CGuiManager::CloseModalDialogs(CXDialog* keep) {
  CMutexGuard guard(*g_GuiMutex);
  for (auto it = g_ModalDialogs.begin(); it != g_ModalDialogs.end();) {
    CXDialog* dialog = *it;
    if (dialog == keep) {
      ++it;
      continue;
    }
    dialog->SetEnabled(false);
    dialog->SetVisible(false);
    dialog->SetDialogState(DS_IDLE);
    // The dialog is hidden and idle before its entry goes; erase answers the next position, so the
    // loop never steps from a removed entry.
    it = g_ModalDialogs.erase(it);
  }
  TellModalStateToSound();
}

CXDialog* CGuiManager::GetTopModalDialog() const {
  CMutexGuard guard(*g_GuiMutex);
  return g_ModalDialogs.empty() ? nullptr : g_ModalDialogs.back();
}

void CGuiManager::SetActiveDialog(CBaseGui* control) {
  CMutexGuard guard(*g_GuiMutex);
  m_Focus = control;
}

void CGuiManager::ClearActiveDialog() { SetActiveDialog(nullptr); }

CBaseGui* CGuiManager::GetActiveDialog() const {
  CMutexGuard guard(*g_GuiMutex);
  return m_Focus;
}

void CGuiManager::StopLayerSounds() {
  CGuiWalk walk;
  if (!ValidLayer(m_CurrentLayer)) return;
  const std::vector<CBaseGui*>& list = m_Layers[size_t(m_CurrentLayer)]->Controls();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->SilenceSounds();
}

// ---- registry and sub-containers

void CGuiManager::RegisterControl(CBaseGui* control) {
  CMutexGuard guard(*g_GuiMutex);
  // The id is stored on the control because UnregisterControl finds the entry by it. Registering a
  // control twice would leave its first entry behind, out of reach.
  control->SetUniqueControlId(g_GuiControlCounter);
  m_Registry[g_GuiControlCounter++] = control;
}

void CGuiManager::UnregisterControl(const CBaseGui* control) {
  CMutexGuard guard(*g_GuiMutex);
  const auto it = m_Registry.find(control->GetUniqueControlId());
  // The pointer is compared too, so a control that was never entered, or that carries another's
  // id, cannot remove a foreign entry.
  if (it != m_Registry.end() && it->second == control) m_Registry.erase(it);
}

int CGuiManager::RegisterSubContainer(std::unique_ptr<CGuiContainer> container) {
  CMutexGuard guard(*g_GuiMutex);
  std::map<int, std::unique_ptr<CGuiContainer>>* target = nullptr;
  // The innermost file being loaded comes first, so its sub-containers are dropped with it if it
  // is refused.
  if (!m_Loading.empty())
    target = m_Loading.back();
  else if (ValidLayer(m_CurrentLayer))
    target = &m_Layers[size_t(m_CurrentLayer)]->SubContainers();
  // Without a target the container is destroyed on return and no key is used up.
  if (!target) return -1;
  const int key = g_GuiContainerCounter++;
  (*target)[key] = std::move(container);
  return key;
}

std::unique_ptr<CGuiContainer> CGuiManager::TakeSubContainer(int id) {
  CMutexGuard guard(*g_GuiMutex);
  auto take = [id](std::map<int, std::unique_ptr<CGuiContainer>>& map) {
    // Moves ownership out and removes the entry in one step; an unknown id gives an empty node,
    // and so null.
    auto node = map.extract(id);
    return node ? std::move(node.mapped()) : nullptr;
  };
  for (std::unique_ptr<CGuiContainer>& layer : m_Layers)
    if (layer)
      if (auto container = take(layer->SubContainers())) return container;
  for (Pending* pending : m_Loading)
    if (auto container = take(*pending)) return container;
  return nullptr;
}

void CGuiManager::ForgetControl(const CBaseGui* control) {
  CMutexGuard guard(*g_GuiMutex);
  if (m_Focus == control) m_Focus = nullptr;
  // Addresses are compared as CBaseGui pointers, so a control of any class may be passed; one that
  // is not a listed dialog matches nothing.
  const size_t removed = g_ModalDialogs.remove_if([control](const CXDialog* dialog) {
    return static_cast<const CBaseGui*>(dialog) == control;
  });
  if (removed > 0) TellModalStateToSound();
  // Takes g_GuiMutex a second time on this thread, so the mutex has to be recursive.
  UnregisterControl(control);
}
