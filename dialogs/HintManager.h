// The hint and tutorial step engine as the frame callback drives it: one
// step per frame, after the particle update and before the scene manager.
// Its steps, blocks and events live with the dialogs; this step has nothing
// of its own to advance.
#pragma once

class CHintManager {
 public:
  void Update(float dt);
};

extern CHintManager g_HintManager;
