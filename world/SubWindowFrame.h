// The open sub-window dialog as the world objects see it: the objects of its
// sub-window are drawn and hit-tested inside its frame.
#pragma once

#include <optional>

#include "engine/Vector.h"

class CXDialog;

// The dialog the registry's last drawing pass found open (the only modal
// dialog, named "subsublocation_dlg"); null when none.
extern CXDialog* g_RenderSubSubLocationDialog;

struct TSubWindowFrame {
  int window_id = 0;  // 0 holds no object
  engVector position;
  engVector size;
  float scale = 1.0f;    // the dialog's appear scale, 0..1
  float alpha = 255.0f;  // the dialog's alpha
};

// What the dialog shows and where; nothing for a null dialog.
std::optional<TSubWindowFrame> GetSubWindowFrame(const CXDialog* dialog);
