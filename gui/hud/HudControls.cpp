#include "gui/hud/HudControls.h"

#include "gui/ControlRegistry.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"
#include "gui/hud/StaticInventory.h"
#include "gui/hud/ToolbarPanel.h"
#include "gui/hud/XPalette.h"

namespace {

// A hint step that opens the toolbar brings the inventory home and keeps it
// from retracting until the step closes.
void HoldToolbarForHint(bool open) {
  auto* panel = dynamic_cast<CToolbarPanel*>(g_GuiManager.GetDialog(GL_HIDING, "toolbar_panel"));
  if (open) SlideBackToolbarWidget(TW_INVENTORY, false);
  if (panel) panel->SetAutoInventory(!open);
}

}  // namespace

void RegisterHudControls() {
  g_HintToolbarHook = &HoldToolbarForHint;
  RegisterControlClass("CMultiElement", &MakeControl<CMultiElement>);
  RegisterControlClass("CInventory", &MakeControl<CInventory>);
  RegisterControlClass("CStaticInventory", &MakeControl<CStaticInventory>);
  RegisterControlClass("CToolbarPanel", &MakeControl<CToolbarPanel>);
  RegisterControlType(GT_MULTIELEMENT, &MakeControl<CMultiElement>);
  RegisterControlType(GT_PALETTE, &MakeControl<CXPalette>);
}
