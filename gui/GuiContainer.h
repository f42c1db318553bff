// A list of controls with the offset it is drawn at and the resource set its
// sprites come from: one per GUI layer, and one per control that reads an
// "ext_path" file of children, possibly as several alternative states whose
// lists share control objects.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Vector.h"

class CBaseGui;
class engResourceSet;

class CGuiContainer {
 public:
  CGuiContainer() = default;
  CGuiContainer(int id, std::string name) : m_Id(id), m_Name(std::move(name)) {}
  ~CGuiContainer();
  CGuiContainer(const CGuiContainer&) = delete;
  CGuiContainer& operator=(const CGuiContainer&) = delete;

  // Once: Init and one update with dt 0 for every listed control, in order.
  void InitControls();
  // Makes that state's list current; once the container is initialised, the
  // controls of the list that never ran Init do so now, each once.
  void SelectState(int id);
  // Releases and deletes every control of every list (each once), the
  // sub-containers and the resource set.
  void Release();
  // For a control's copy going: every control of every list destroys its
  // own children, leaves the registry and is deleted; the lists empty.
  void DestroyAll();
  CBaseGui* FindControlByName(const std::string& name) const;
  CBaseGui* FindControlById(int id) const;
  int GetIdByName(const char* name) const;
  // The offset plus the parents' offsets.
  engVector GetAbsoluteOffset() const;
  void ForwardChar(int character);
  void ForwardKey(int key);
  void SetAlphaAll(int alpha);
  void SetScaleAll(float scale);
  void UpdateAnimations(float dt);
  void UpdateControls(float dt);
  // Draws the visible plain controls (not dialogs) and their particles.
  void RenderControls();
  // Draws the visible dialogs of one pass: in list order, or, when at least
  // two different z-orders are given, those without one first and then the
  // others by z-order (equal ones in list order).
  void RenderDialogs(bool onTop);

  // Takes the control over (the container deletes it in Release) without
  // listing it.
  CBaseGui* Adopt(std::unique_ptr<CBaseGui> control);
  // Takes the control over and appends it to the current list.
  CBaseGui* AddControl(std::unique_ptr<CBaseGui> control);
  // Takes the control off every list and hands it back; null when the
  // container does not own it.
  std::unique_ptr<CBaseGui> Remove(const CBaseGui* control);
  // Stores a state's list (controls adopted already).
  void SetStateList(int id, std::vector<CBaseGui*> list);
  bool HasState(int id) const { return m_States.count(id) != 0; }
  const std::vector<CBaseGui*>* GetStateList(int id) const;
  int GetCurrentState() const { return m_CurrentState; }
  // For a control's copy: the id, name, offset, parent, initialised flag and
  // resource set of other; the lists, states and sub-containers stay empty,
  // since a copy owns nothing of its source.
  void CopyFrom(const CGuiContainer& other);

  int GetId() const { return m_Id; }
  const std::string& GetName() const { return m_Name; }
  std::vector<CBaseGui*>& Controls() { return m_Controls; }
  const std::vector<CBaseGui*>& Controls() const { return m_Controls; }
  const engVector& GetOffset() const { return m_Offset; }
  void SetOffset(const engVector& offset) { m_Offset = offset; }
  CGuiContainer* GetParent() const { return m_Parent; }
  void SetParent(CGuiContainer* parent) { m_Parent = parent; }
  bool IsInitialised() const { return m_Initialised; }
  engResourceSet* GetResources() const { return m_Resources.get(); }
  void SetResources(std::shared_ptr<engResourceSet> resources) {
    m_Resources = std::move(resources);
  }
  // Sub-containers, used on layer containers.
  std::map<int, std::unique_ptr<CGuiContainer>>& SubContainers() { return m_SubContainers; }
  const std::map<int, std::unique_ptr<CGuiContainer>>& SubContainers() const {
    return m_SubContainers;
  }
  size_t OwnedCount() const { return m_Owned.size(); }

 private:
  void InitControl(CBaseGui* control);

  int m_Id = 0;
  std::string m_Name;
  std::map<int, std::unique_ptr<CGuiContainer>> m_SubContainers;
  std::vector<CBaseGui*> m_Controls;  // the current list; null entries are skipped
  engVector m_Offset;
  CGuiContainer* m_Parent = nullptr;
  bool m_Initialised = false;
  // Shared with copies made for copied controls, so it lives while any uses it.
  std::shared_ptr<engResourceSet> m_Resources;
  std::map<int, std::vector<CBaseGui*>> m_States;
  int m_CurrentState = -1;
  // Every control of every list, once; the lists only point at them.
  std::vector<std::unique_ptr<CBaseGui>> m_Owned;
  std::set<const CBaseGui*> m_RanInit;
};
