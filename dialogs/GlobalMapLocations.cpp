/*
 * While the left button is held, copies the available spot under the mouse into the selection
 * fields, then hands the frame to the base map; a miss keeps the earlier choice.
 */
#include "dialogs/GlobalMapLocations.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

void CGlobalMapLocations::Update(float dt) {
  if (g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton)) {
    engVector mouse;
    g_Engine->Input_GetMousePos(&mouse.x, &mouse.y);
    if (const TGlobalMapSub* spot = FindSpotAt(g_MapRoom, mouse); spot && spot->available) {
      selected_location = spot->name;
      selected_sub_location = spot->sub_location;
      selected_game = spot->start_game;
    }
  }
  CGlobalMapHidingDialog::Update(dt);
}
