/*
 * Holds the shared sub-window dialog pointer and hooks, and takes a snapshot of a dialog's place,
 * size, scale and alpha.
 */
#include "world/SubWindowFrame.h"

#include "gui/XDialog.h"
#include "world/WorldDialogHooks.h"

CXDialog* g_RenderSubSubLocationDialog = nullptr;
TWorldDialogHooks g_WorldDialogHooks;

std::optional<TSubWindowFrame> GetSubWindowFrame(const CXDialog* dialog) {
  if (!dialog) return std::nullopt;
  TSubWindowFrame frame;
  // A dialog of another class under that name shows no sub-window.
  if (g_WorldDialogHooks.subWindowId)
    if (const std::optional<int> id = g_WorldDialogHooks.subWindowId(dialog)) frame.window_id = *id;
  frame.position = dialog->GetPos();
  // The qualified call takes CAnimObject's own rectangle, bypassing any override.
  const TGuiRect& rect = dialog->CAnimObject::GetRect();
  frame.size = engVector(static_cast<float>(rect.width), static_cast<float>(rect.height));
  // A scale percent of 50 becomes 0.5.
  frame.scale = dialog->GetScalePercent() / 100.0f;
  frame.alpha = dialog->GetDialogAlpha();
  return frame;
}
