#include "dialogs/GlobalMapHidingDialog.h"

#include "xml/GlobalMapDesc.h"
#include "xml/Location.h"

int g_GlobalMapChoice = 0;

void CGlobalMapHidingDialog::ShowLocation(const TLocation& location, engResourceSet* /*resources*/) {
  shown_location = &location;
  Note("ShowLocation " + location.TechName);
}

void CGlobalMapHidingDialog::ShowRoom(const TGlobalMapDesc& /*room*/, engResourceSet* /*resources*/) {
  Note("ShowRoom");
}
