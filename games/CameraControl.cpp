/*
 * Holds the camera's shared switches and forwards the scroll request, testing both pointers before
 * the call.
 */
#include "games/CameraControl.h"

#include "games/BaseGame.h"
#include "games/CurrentGame.h"

uint8_t g_CameraLocked = 0;
uint8_t g_CameraEnabled = 1;
float g_SceneZoom = 1.0f;

bool CurrentGameHandleScroll(engVector* delta) {
  return delta && g_CurrentGame && g_CurrentGame->GetScrollSnap(delta);
}
