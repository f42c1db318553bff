// The developer scene editor of the hidden-object scene. Its editing mode is
// not built here: each operation does nothing.
#pragma once

class CSceneEditor {
 public:
  // Binds the editor controls; runs on the scene loader thread.
  void Init() {}
  void Update(float /*dt*/) {}
  void Render() {}
  // Deletes the editor's location resource set.
  void ReleaseResources() {}
};
