// Where the inventory of the hidden-object scene stands: directly in GUI
// layer 2 while a match-3 game runs, else inside the toolbar panel.
#pragma once

#include "gui/MultiElement.h"

// Set by the in-game controller at level start while the inventory stands
// directly in layer 2.
extern bool g_InventoryInLayer;

// The inventory control: "inventory" of layer 2 while g_InventoryInLayer is
// set, else the child "inventory" of the layer-2 control "toolbar_panel";
// null when missing.
CMultiElement* GetInventoryWidget();

// Makes GetInventoryWidget the media services' inventory finder.
void InstallInventoryWidgetFinder();
