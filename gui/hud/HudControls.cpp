#include "gui/hud/HudControls.h"

#include "gui/ControlRegistry.h"
#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"
#include "gui/hud/StaticInventory.h"
#include "gui/hud/ToolbarPanel.h"
#include "gui/hud/XPalette.h"

void RegisterHudControls() {
  RegisterControlClass("CMultiElement", &MakeControl<CMultiElement>);
  RegisterControlClass("CInventory", &MakeControl<CInventory>);
  RegisterControlClass("CStaticInventory", &MakeControl<CStaticInventory>);
  RegisterControlClass("CToolbarPanel", &MakeControl<CToolbarPanel>);
  RegisterControlType(GT_MULTIELEMENT, &MakeControl<CMultiElement>);
  RegisterControlType(GT_PALETTE, &MakeControl<CXPalette>);
}
