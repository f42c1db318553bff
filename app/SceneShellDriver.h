// The scene shell the running game installs: the scene manager, the
// full-screen scaling and the camera behind the calls of start-up and the
// engine callbacks.
#pragma once

// Installs the driver as g_SceneShell unless a shell is installed already
// (a test's recording one).
void InstallSceneShellDriver();
