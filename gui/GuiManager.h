// The retained-mode interface: five layer containers of which one is
// current, the registry of every control read from an interface file, the
// focus, per-frame update, keyboard routing, drawing and hit tests, the modal
// dialog list, and the loaders of interface files with the control factory.
// Every entry point holds g_GuiMutex.
//
// Rules the interface code keeps:
// - A container owns every control of every state list once; the lists only
//   point at them. Resource sets are shared by a container and its copies.
// - The focus slot is a CBaseGui* shared by dialogs and edit fields;
//   ReleaseCurrentLayer clears it, and a control that goes takes itself off
//   the focus, the modal list and the registry.
// - Every hide by the manager (HideModalDialog, CloseModalDialogs,
//   ReleaseCurrentLayer) puts the dialog back to DS_IDLE so its next show
//   shows it; after a hide the focus moves to the new top.
// - Dialogs of one pass are drawn in list order, or by z-order when at least
//   two differ; the open modal dialogs come last in the modal list's order,
//   so the dialog that takes the input is never covered.
// - A file is built into a container of its own and installed only when
//   whole; a refused file is logged with its name and reason and leaves
//   nothing behind. Selecting a state initialises its controls that never
//   ran Init, each once.
// - The loader thread holds g_GuiMutex around each lookup-and-use; lock order
//   is g_GuiMutex before g_GraphicsLock and g_SoundLock, never the reverse.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiContainer.h"
#include "gui/GuiTypes.h"

class CBaseGui;
class CXDialog;
class TiXmlElement;
class engResourceSet;

// Next unique control id; never reset.
extern int g_GuiControlCounter;
// Next sub-container key; starts at 6, never reset.
extern int g_GuiContainerCounter;

class CGuiManager {
 public:
  CGuiManager();
  // Deletes the five containers.
  ~CGuiManager();
  CGuiManager(const CGuiManager&) = delete;
  CGuiManager& operator=(const CGuiManager&) = delete;

  // Makes the layer current and loads its file; false (logged) when the
  // file is not installed.
  [[nodiscard]] bool LoadLayer(int layer);
  // Releases the current layer's controls; the modal list and the focus
  // are emptied, every listed dialog put back to idle.
  void ReleaseCurrentLayer();
  // The first top-level control of the layer's current list with exactly
  // that name.
  CBaseGui* GetDialog(int layer, const char* name) const;
  // The sub-container of that key, searched in layer order.
  CGuiContainer* FindContainer(int id) const;
  // The registered control whose child container lists the control.
  CBaseGui* FindOwner(const CBaseGui* control) const;

  void Update(float dt);
  void OnChar(int character);
  void OnKey(int key);
  void RenderControls();
  void RenderDialogs(bool onTop);

  // Developer hit test: the innermost, last-listed visible control under
  // the point, looking first inside the open modal dialogs.
  bool HitTest(float x, float y, int layer, CBaseGui** out);
  bool HitTestContainer(float x, float y, int layer, CBaseGui** out, CGuiContainer* container,
                        bool includeDialogs);
  // Whether the point lies over a visible top-level control of the layer
  // whose type is not the excluded one (-1: none excluded).
  bool HitTestLayerControls(float x, float y, int layer, int excludedType, CBaseGui** out);

  // Shows and focuses the dialog; a modal one becomes the top of the list
  // as its only entry.
  void PushModalDialog(CXDialog* dialog);
  // Hides the dialog, puts it back to idle and takes it off the list; the
  // new top, when there is one, takes the focus.
  void HideModalDialog(CXDialog* dialog);
  // Hides every listed dialog but keep (none when null) the same way,
  // without events or sounds; the focus stays.
  void CloseModalDialogs(CXDialog* keep);
  CXDialog* GetTopModalDialog() const;
  // The focus: the dialog or edit field that takes the keyboard.
  void SetActiveDialog(CBaseGui* control);
  void ClearActiveDialog();
  CBaseGui* GetActiveDialog() const;
  // Stops every control sound of the current layer and empties its name.
  void StopLayerSounds();

  // Interface files.
  [[nodiscard]] bool LoadLayerFile(int layer, const char* path);
  [[nodiscard]] bool LoadGuiFile(CBaseGui* owner, const char* path, CGuiContainer* ownerContainer);
  [[nodiscard]] bool LoadStates(const TiXmlElement* states, CGuiContainer* container,
                                engResourceSet* resources, const char* path);
  [[nodiscard]] bool LoadControls(const TiXmlElement* ctrls, CGuiContainer* container,
                                  std::vector<CBaseGui*>& list, engResourceSet* resources,
                                  const std::vector<CBaseGui*>* inherited);
  // Builds one control adopted by the container; null when no class could
  // be made. inheritedOut: the inherited control of the same name.
  CBaseGui* CreateControl(const TiXmlElement* ctrl, CGuiContainer* container,
                          engResourceSet* resources, const std::vector<CBaseGui*>* inherited,
                          CBaseGui** inheritedOut);
  bool ReadStandardProperty(const TiXmlElement* element, CBaseGui* control,
                            CGuiContainer* container);
  static std::unique_ptr<CBaseGui> CreateByClassName(const char* name);
  static std::unique_ptr<CBaseGui> CreateByType(const char* name);

  int GetCurrentLayer() const { return m_CurrentLayer; }
  // The layer's container (never null for layers 0 to 4).
  CGuiContainer* GetLayerContainer(int layer) const;
  const std::map<int, CBaseGui*>& Registry() const { return m_Registry; }
  // Enters the control under the next unique id.
  void RegisterControl(CBaseGui* control);
  // Removes the entry under the control's id when it points to the control.
  void UnregisterControl(const CBaseGui* control);
  // Enters a sub-container under the next key and answers the key: into the
  // file being loaded, else into the current layer's map (-1 without one).
  int RegisterSubContainer(std::unique_ptr<CGuiContainer> container);
  // Takes the sub-container of that key out of whichever layer holds it.
  std::unique_ptr<CGuiContainer> TakeSubContainer(int id);
  // Drops every pointer the manager holds to a control that goes.
  void ForgetControl(const CBaseGui* control);

 private:
  // Sub-containers of the files being loaded, committed with the outermost
  // file or discarded with it.
  using Pending = std::map<int, std::unique_ptr<CGuiContainer>>;
  bool ReadContainerHead(const TiXmlElement* root, CGuiContainer& container, const char* path);

  int m_CurrentLayer = GL_NONE;
  std::array<std::unique_ptr<CGuiContainer>, kGuiLayerCount> m_Layers;
  std::map<int, CBaseGui*> m_Registry;
  CBaseGui* m_Focus = nullptr;
  std::vector<Pending*> m_Loading;
  // Names of the files being loaded, outermost first, and the files read
  // under the outermost one: a file naming one of them, or one too many, is
  // refused, so no file set loads without end.
  std::vector<std::string> m_LoadingNames;
  int m_FilesRead = 0;
};

extern CGuiManager g_GuiManager;

// The index of a type name in the type table, ignoring ASCII case; -1 for
// null or a name not in it.
int FindGuiTypeIndex(const char* name);
