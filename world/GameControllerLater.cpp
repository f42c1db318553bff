// Operations of the controller whose bodies belong to its later parts (the
// phases, the preloader, the time bar, the mini-game windows, the drawing
// and the interface callbacks): declared whole, empty here.
#include "world/ControllerState.h"
#include "world/GameController.h"

void CGameController::Update(float /*dt*/) { MakeDeferredMedia(); }

void CGameController::ShowLevelEndSplash() {}
void CGameController::OnExitSplashResult(bool /*accepted*/) {}
// The button callbacks are static, so the controller comes in as context. It must point to a
// CGameController: the cast from void* is unchecked. The first argument is ignored.
void CGameController::OnExitSplashOk(void*, void* context) {
  static_cast<CGameController*>(context)->OnExitSplashResult(true);
}
// Ends in the same OnExitSplashResult as the OK button and differs only by passing false.
void CGameController::OnExitSplashCancel(void*, void* context) {
  static_cast<CGameController*>(context)->OnExitSplashResult(false);
}
void CGameController::OnReplayButton(void*, void* context) {
  static_cast<CGameController*>(context)->Replay();
}
void CGameController::OnSkipButton() {}
void CGameController::CloseFinishedWindowOnClick(CBaseGame*) {}
void CGameController::AdvanceWindowGameToInnerView(CBaseGame*) {}
void CGameController::UpdateToolbarFade() {}
bool CGameController::CanLeaveLevel() { return true; }

void CGameController::QueuePreload(TGame*) {}
void CGameController::PreloadQueued() {}
void CGameController::ReleasePreloadedGame(TGame*) {}
void CGameController::AddPreloadRef(const std::string&, engQuadSprite*) {}
void CGameController::ReleaseAbortedPreloadRefs() {}
// Ends the preloader thread and waits for it, so none of its work is still running on return.
// Without a started thread, or after an earlier stop, it does nothing, because a joined thread is
// no longer joinable. The preloader thread must not call this, as a thread cannot join itself.
void CGameController::StopPreloader() {
  if (!g_PreloaderThread.joinable()) return;
  // Set before the join, since the thread reads it to stop early; otherwise the join could wait
  // for all its remaining work. The flag is still set on return.
  g_PreloadAbort = true;
  g_PreloaderThread.join();
  // Comes after the join so that the release cannot overlap the thread's own work.
  ReleaseAbortedPreloadRefs();
}

bool CGameController::LoadCircles(const char*) { return false; }
void CGameController::ReleaseCircleAnimations() {}
void CGameController::FlagUsedCircles() {}
void CGameController::UpdateCircles(float) {}
void CGameController::RenderCircles() {}
void CGameController::UpdateTimeBar(float) {}
void CGameController::DrawTimeBar() {}



// Only records the request: the mode is acted on once the fader has covered the screen, so no
// location changes inside this call.
void CGameController::RequestNextLocation() {
  g_LevelMode = LEVEL_MODE_NEXT_LOCATION;
  phase = 14;
}
void CGameController::OnButtonSkip(void*, void* context) {
  static_cast<CGameController*>(context)->OnSkipButton();
}
// Player numbers count from 0, so the first player's button passes 0 and the second's 1.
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
// One handler serves both rotate buttons: true stands for left, false for right.
void CGameController::OnRotateLeft(void*, void* context) {
  static_cast<CGameController*>(context)->OnRotateButton(true);
}
void CGameController::OnRotateRight(void*, void* context) {
  static_cast<CGameController*>(context)->OnRotateButton(false);
}
void CGameController::OnTemplateButtonEvent(void*, void* context) {
  static_cast<CGameController*>(context)->OnTemplateButton();
}

bool CGameController::LoadGlobalObjectsPanel(const char*) { return false; }
void CGameController::CountGlobalObject(const std::string&) {}
bool CGameController::StoreGlobalObjectCounts() { return true; }
void CGameController::RenderGlobalObjectCaptions() {}
void CGameController::StartLocationMusic() {}
void CGameController::RememberLevelKey() {}
