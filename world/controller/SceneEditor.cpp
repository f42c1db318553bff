/*
 * Runs an in-scene editor on the controls of GUI layer 2 and the world object registry. Init finds
 * the controls and subscribes static callbacks that get the editor back as their context. Key
 * presses only raise global requests; Update turns a request into an open dialog and a mode, and
 * the dialog's OK ends in OnTemplateDialog, which checks the texts and loads the folder. The mode
 * keeps dragging and the dialog apart, since both start only from idle. Button states kept from
 * the previous step let Update tell a press or release from a held button.
 */
#include "world/controller/SceneEditor.h"

#include <cctype>
#include <string>

#include "app/player/DeveloperFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Mutex.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "media/GuiMutex.h"
#include "platform/modules/VfsModule.h"
#include "platform/modules/vfs/VfsModuleInterface.h"
#include "world/ControllerState.h"
#include "world/LocationFolder.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerLocks.h"
#include "xml/HidingObjectDesc.h"

// Raised by UpdateSceneEditorKeys and cleared by Update once the editor is idle, so a key pressed
// during a drag waits for the drag to end.
bool g_EditorCreateRequested = false;
bool g_EditorLoadRequested = false;

namespace {

constexpr int kLeftButton = 1, kRightButton = 2, kDeleteKey = 0x2E;
constexpr int kF3 = 114, kF6 = 117, kF9 = 120;
constexpr int kListItemButton = 15;

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }

bool DataFromPack() { return g_VfsModule && g_VfsModule->HasPack(); }

bool Held(int key) { return g_Engine && g_Engine->Input_IsKeyHeld(key); }

void ShowControl(CBaseGui* control, bool on) {
  if (!control) return;
  control->SetVisible(on);
  control->SetEnabled(on);
}

std::string TextOf(CBaseGui* control) {
  auto* text = dynamic_cast<CText*>(control);
  if (!text) return {};
  std::string narrow;
  static_cast<void>(WideToUtf8(text->GetText(), narrow));  // a broken text reads as what converted
  return narrow;
}

// Only names a location folder may have: the dialog's texts become folders.
bool IsPlainName(const std::string& name) {
  // Letters, digits, '_' and '-' pass; dots and slashes don't, so a text can't lead out of its
  // folder.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}
bool IsDecimal(const std::string& text) {
  // Nine digits at most keep the later std::stoi in range: 999999999 still fits a 32-bit int.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

void OnOk(void* sender, void* context) {
  static_cast<CSceneEditor*>(context)->OnTemplateDialog(static_cast<CBaseGui*>(sender));
}
// Back to idle, so that Update takes requests again.
void OnCancel(void*, void* context) { static_cast<CSceneEditor*>(context)->mode = 0; }
void OnPlace(void* sender, void*) {
  auto* list = static_cast<CBaseListBox*>(sender);
  auto* desc = reinterpret_cast<THidingObjectDesc*>(list ? list->GetEventData() : 0);
  if (!desc || !g_Engine) return;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  CBaseGui* over = nullptr;
  // With a layer 2 control under the cursor nothing is created, so an object doesn't land behind
  // the interface.
  if (g_GuiManager.HitTest(x, y, 2, &over) && over) return;
  static_cast<void>(g_WorldObjectRegistry.CreateObjectAt(desc->name.c_str(), x, y, nullptr));
}

}  // namespace

// The subscriptions hold this object's raw address; left in place, an event could call into a
// destroyed editor.
CSceneEditor::~CSceneEditor() { g_GuiEventRegistry.UnsubscribeAll(this); }

void CSceneEditor::Init() {
  {
    // This scope ends before SetEditingControls, which locks the same mutex itself; the lock is
    // then taken again for the remaining controls.
    CLockHold hold(*g_GuiMutex);
    hud = dynamic_cast<CXDialog*>(Layer2("right_menu"));
  }
  // Without "right_menu" nothing more is bound: the text and dialog pointers stay null, and Update
  // checks both before use.
  if (!hud) return;
  SetEditingControls(g_EditingModeActive);
  CLockHold hold(*g_GuiMutex);
  intersect_text = Layer2("intersect_obj");
  save_dialog = dynamic_cast<CXDialog*>(Layer2("save_scene_dialog"));
  if (save_dialog) {
    g_GuiEventRegistry.Subscribe(0, 6, save_dialog, this, &OnOk);
    g_GuiEventRegistry.Subscribe(0, 7, save_dialog, this, &OnCancel);
  }
  if (CBaseGui* list = Layer2("list_comp"))
    g_GuiEventRegistry.Subscribe(0, kListItemButton, list, this, &OnPlace);
}

void CSceneEditor::SetEditingControls(bool on) {
  CLockHold hold(*g_GuiMutex);
  ShowControl(Layer2("MainBackGround"), on);
  ShowControl(Layer2("list_comp"), on);
  // The right menu takes the opposite state, so it gives way to the object list while editing is
  // on.
  ShowControl(Layer2("right_menu"), !on);
  auto* list = dynamic_cast<CBaseListBox*>(Layer2("list_comp"));
  if (!list) return;
  // The list is refilled on each call, whether editing goes on or off; without the clear, a second
  // call would add the heading and its rows again.
  list->Clear();
  list->SetEnabledChain(true);
  CListBoxBaseElement item;
  item.text = u"Editing Mode";
  item.data = 1;
  for (const auto& [name, desc] : g_WorldObjectRegistry.descriptions_by_name) {
    if (!desc) continue;
    CListBoxBaseElement sub;
    sub.picture = desc->sprite_image;
    static_cast<void>(Utf8ToWide(name, sub.text));
    // OnPlace casts this number back to a description pointer, so the description must outlive its
    // row.
    sub.data = reinterpret_cast<intptr_t>(desc.get());
    item.sub_items.push_back(std::move(sub));
  }
  static_cast<void>(list->AddItem(item));
}

bool CSceneEditor::Update(float /*dt*/) {
  // Keys are read first, so a request made in this step can open the dialog in the same step.
  UpdateSceneEditorKeys();
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const bool left = Held(kLeftButton), right = Held(kRightButton), del = Held(kDeleteKey);

  if (mode == 0 && !DataFromPack()) {
    if (g_EditorCreateRequested && save_dialog) {
      mode = kLocationFolderCreate;
      save_dialog->Show();
    } else if (g_EditorLoadRequested && save_dialog) {
      mode = kLocationFolderLoad;
      save_dialog->Show();
    }
    // Both requests are dropped together: if both keys were pressed, create wins and load is
    // forgotten, and without a dialog neither is kept.
    g_EditorCreateRequested = g_EditorLoadRequested = false;
  }

  CWorldObject* under = g_WorldObjectRegistry.PickObjectAt(mx, my, nullptr, false);
  if (auto* text = dynamic_cast<CText*>(intersect_text)) {
    if (under) {
      std::u16string name;
      const THidingObjectDesc* desc = under->GetDescription();
      static_cast<void>(Utf8ToWide(desc ? desc->name : std::string(), name));
      const engVector at = under->GetPosition();
      std::string pos = " pos: X: " + std::to_string(static_cast<int>(at.x)) +
                        " Y: " + std::to_string(static_cast<int>(at.y));
      std::u16string widePos;
      static_cast<void>(Utf8ToWide(pos, widePos));
      text->SetText(u"Intersect with " + name + widePos);
    } else {
      text->SetText(u"Non intersect");
    }
  }

  if (g_EditingModeActive) {
    if (mode == 0) {
      if (del && under) {
        g_WorldObjectRegistry.DeleteObject(under);
      } else if (left && under && !left_was_held) {
        mode = 1;
        dragged_object = under;
        // Keeps the grabbed point under the cursor: an object at (100, 80) grabbed at (110, 85)
        // gets the offset (-10, -5), so moving the mouse to (200, 100) puts it at (190, 95).
        drag_offset = under->GetPosition() - engVector(mx, my);
      } else if (right_was_held && !right && under) {
        // Toggled on release rather than while held, so one click flips the flag once instead of
        // at every step.
        under->hidden = !under->hidden;
      }
    } else if (mode == 1 && dragged_object) {
      const engVector to = engVector(mx, my) + drag_offset;
      dragged_object->SetPosition(to.x, to.y);
      if (!left) {
        // The field is chosen once, from the drop position; during the drag only the position
        // changes.
        g_WorldObjectRegistry.MoveObjectToFieldAtPosition(dragged_object);
        dragged_object = nullptr;
        mode = 0;
      }
    }
  }
  // Stored last, because the press and release tests above compare with the previous step.
  left_was_held = left;
  right_was_held = right;
  return right;
}

void CSceneEditor::ReleaseResources() { g_EditorResources.reset(); }

void CSceneEditor::OnTemplateDialog(CBaseGui* dialog) {
  // The mode is copied and reset before any check, so each early return below leaves the editor
  // idle and ready for a new request.
  const int runMode = mode;
  mode = 0;
  if (!dialog) return;
  CBaseGui* a = dialog->FindChild("edit_template");
  CBaseGui* b = dialog->FindChild("edit_template2");
  CBaseGui* c = dialog->FindChild("edit_template3");
  if (!a || !b || !c) return;
  const std::string location = TextOf(a), sub = TextOf(b), game = TextOf(c);
  if (location.empty() || sub.empty() || game.empty()) return;
  // The texts name folders and a file below the data root.
  // "-1" loads the whole location.
  if (!IsPlainName(location) || !(IsDecimal(sub) || sub == "-1") || !IsDecimal(game)) return;
  // An OK that comes while neither request is open has no folder action to run.
  if (runMode != kLocationFolderCreate && runMode != kLocationFolderLoad) return;
  static_cast<void>(LoadLocationFolder(runMode, location.c_str(), sub.c_str(), std::stoi(game),
                                       nullptr));  // a refused folder is logged by the loader
}

void UpdateSceneEditorKeys() {
  if (!g_CheatsOn || DataFromPack() || !g_Engine) return;
  if (g_Engine->Input_KeyWentDown(kF9)) g_EditingModeActive = !g_EditingModeActive;
  if (g_Engine->Input_KeyWentDown(kF6)) g_EditorCreateRequested = true;
  if (g_Engine->Input_KeyWentDown(kF3)) g_EditorLoadRequested = true;
}
