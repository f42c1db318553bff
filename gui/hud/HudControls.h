// The HUD's control classes, registered with the control factory once at
// start-up.
#pragma once

void RegisterHudControls();
