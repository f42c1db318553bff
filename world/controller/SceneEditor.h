// The developer's scene editing mode inside the hidden-object scene: names
// the object under the mouse, and while the mode is on drags objects between
// fields, deletes them, toggles their hidden flag, places new ones from the
// list of descriptions and creates or opens a location folder.
#pragma once

#include "engine/Vector.h"

class CBaseGui;
class CWorldObject;
class CXDialog;

class CSceneEditor {
 public:
  CSceneEditor() = default;
  ~CSceneEditor();
  CSceneEditor(const CSceneEditor&) = delete;
  CSceneEditor& operator=(const CSceneEditor&) = delete;

  // Binds the controls; runs on the scene loader thread.
  void Init();
  // One step; returns whether the right mouse button is held.
  bool Update(float dt);
  // The editor draws nothing of its own.
  void Render() {}
  void ReleaseResources();
  void SetEditingControls(bool on);
  // OK of "save_scene_dialog": creates or opens the location it names.
  void OnTemplateDialog(CBaseGui* dialog);

  int mode = 0;  // 0 idle, 1 dragging, 2 create and 3 load while the dialog is open
  CBaseGui* intersect_text = nullptr;
  bool left_was_held = false;
  CWorldObject* dragged_object = nullptr;
  engVector drag_offset;
  CXDialog* save_dialog = nullptr;
  bool right_was_held = false;
  CXDialog* hud = nullptr;
};

// The developer toggle (with "cheats_on" and no pack): F9 switches the
// editing mode, F6 asks for the create dialog and F3 for the load dialog.
void UpdateSceneEditorKeys();
// The two requests Update turns into the location dialog.
extern bool g_EditorCreateRequested;
extern bool g_EditorLoadRequested;
