#include "world/SubWindowFrame.h"

#include "dialogs/SubSubLocationDialog.h"

CXDialog* g_RenderSubSubLocationDialog = nullptr;

std::optional<TSubWindowFrame> GetSubWindowFrame(const CXDialog* dialog) {
  if (!dialog) return std::nullopt;
  TSubWindowFrame frame;
  // A dialog of another class under that name shows no sub-window.
  if (const auto* window = dynamic_cast<const CSubSubLocationDialog*>(dialog))
    frame.window_id = window->GetWindowId();
  frame.position = dialog->GetPos();
  const TGuiRect& rect = dialog->CAnimObject::GetRect();
  frame.size = engVector(static_cast<float>(rect.width), static_cast<float>(rect.height));
  frame.scale = dialog->GetScalePercent() / 100.0f;
  frame.alpha = dialog->GetDialogAlpha();
  return frame;
}
