// The controller's event callbacks that only hand the event on to the
// operation that answers it.
#include "world/ControllerState.h"
#include "world/controller/GameController.h"

// Callbacks here ignore their first argument and cast context unchecked, so whoever registers one
// must pass a CGameController pointer as context; RequestNextLocation instead writes state
// directly.
void CGameController::OnExitSplashOk(void*, void* context) {
  static_cast<CGameController*>(context)->OnExitSplashResult(true);
}
void CGameController::OnExitSplashCancel(void*, void* context) {
  static_cast<CGameController*>(context)->OnExitSplashResult(false);
}
// Replay zeroes the level score and starts the current sub-location and game number again with the
// replay flag set.
void CGameController::OnReplayButton(void*, void* context) {
  static_cast<CGameController*>(context)->Replay();
}

// Only records the request, starting and saving nothing itself. A StartLevel that gets past its
// early returns resets g_LevelMode and turns phase 14 into 0, dropping the request.
void CGameController::RequestNextLocation() {
  g_LevelMode = LEVEL_MODE_NEXT_LOCATION;
  phase = 14;
}
void CGameController::OnButtonSkip(void*, void* context) {
  static_cast<CGameController*>(context)->OnSkipButton();
}
// Players count from zero: button 1 passes 0, which selects start_game_player0. SelectPlayer
// ignores the player already active.
void CGameController::OnButtonPlayer1(void*, void* context) {
  static_cast<CGameController*>(context)->SelectPlayer(0);
}
void CGameController::OnButtonPlayer2(void*, void* context) {
  static_cast<CGameController*>(context)->SelectPlayer(1);
}
void CGameController::OnNotepadButton(void*, void* context) {
  static_cast<CGameController*>(context)->OpenNotepad();
}
void CGameController::OnRewardDialogOk(void*, void* context) {
  static_cast<CGameController*>(context)->FlyRewardItemsToInventory();
}
void CGameController::OnRotateLeft(void*, void* context) {
  static_cast<CGameController*>(context)->OnRotateButton(true);
}
void CGameController::OnRotateRight(void*, void* context) {
  static_cast<CGameController*>(context)->OnRotateButton(false);
}
void CGameController::OnTemplateButtonEvent(void*, void* context) {
  static_cast<CGameController*>(context)->OnTemplateButton();
}
