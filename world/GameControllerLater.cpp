// Operations of the controller whose bodies belong to its later parts (the
// phases, the preloader, the time bar, the mini-game windows, the drawing
// and the interface callbacks): declared whole, empty here.
#include "world/ControllerState.h"
#include "world/GameController.h"

void CGameController::Update(float /*dt*/) { MakeDeferredMedia(); }
void CGameController::Render() {}

void CGameController::ShowLevelEndSplash() {}
void CGameController::OnExitSplashResult(bool /*accepted*/) {}
void CGameController::OnExitSplashOk(void*, void* context) {
  static_cast<CGameController*>(context)->OnExitSplashResult(true);
}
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
void CGameController::StopPreloader() {
  if (!g_PreloaderThread.joinable()) return;
  g_PreloadAbort = true;
  g_PreloaderThread.join();
  ReleaseAbortedPreloadRefs();
}

bool CGameController::LoadCircles(const char*) { return false; }
void CGameController::ReleaseCircleAnimations() {}
void CGameController::FlagUsedCircles() {}
void CGameController::UpdateCircles(float) {}
void CGameController::RenderCircles() {}
void CGameController::UpdateTimeBar(float) {}
void CGameController::DrawTimeBar() {}


void CGameController::RenderCurrentGameOverlay() {}
void CGameController::RenderWorld() {}
void CGameController::RenderCursorAndShade() {}
void CGameController::RenderSceneExtras() {}
void CGameController::RenderBetweenGui() {}
void CGameController::RenderFader() {}
void CGameController::SetMatch3ModeButtonsAlpha(int) {}

// The toolbar's controls are appended on every call.
void CGameController::BindToolbar() {}
void CGameController::SetToolbarAlpha(int) {}
void CGameController::ShowPlayerButtons(int) {}
bool CGameController::IsSystemDialogOpen() const { return false; }
void CGameController::OpenNotepad() {}
void CGameController::PlayNotepadAddAnimation() {}
void CGameController::StartNotepadParticle() {}
void CGameController::PlayNotepadOpenAnimation() {}
void CGameController::ShowHintObjectDialog(const std::string&) {}
void CGameController::RequestNextLocation() {
  g_LevelMode = LEVEL_MODE_NEXT_LOCATION;
  phase = 14;
}
void CGameController::FlyRewardItemsToInventory() {}
void CGameController::OnButtonPause(void*, void*) { g_PlayHeld = true; }
void CGameController::OnButtonMap(void*, void*) {}
void CGameController::OnButtonMenu(void*, void*) {}
void CGameController::OnButtonHint(void*, void*) {}
void CGameController::OnButtonSkip(void*, void* context) {
  static_cast<CGameController*>(context)->OnSkipButton();
}
void CGameController::OnButtonPlayer1(void*, void* context) {
  static_cast<CGameController*>(context)->SelectPlayer(0);
}
void CGameController::OnButtonPlayer2(void*, void* context) {
  static_cast<CGameController*>(context)->SelectPlayer(1);
}
void CGameController::OnNotepadButton(void*, void* context) {
  static_cast<CGameController*>(context)->OpenNotepad();
}
void CGameController::OnStrategyGuide(void*, void*) {}
void CGameController::OnMenuToMainMenu(void*, void*) {}
void CGameController::OnMenuSettings(void*, void*) {}
void CGameController::OnMenuResume(void*, void*) {}
void CGameController::OnMenuLevel(void*, void*) {}
void CGameController::OnMenuExit(void*, void*) {}
void CGameController::OnOfferEasy(void*, void*) {}
void CGameController::OnOfferNormal(void*, void*) {}
void CGameController::OnOfferHard(void*, void*) {}
void CGameController::OnRewardImageClick(void*, void*) {}
void CGameController::OnRewardDialogOk(void*, void* context) {
  static_cast<CGameController*>(context)->FlyRewardItemsToInventory();
}
void CGameController::OnGlobalObjectsButton(void*, void*) {}
void CGameController::OnShopButton(void*, void*) {}
void CGameController::OnShopDialogOk(void*, void*) {}
void CGameController::OnShopDialogCancel(void*, void*) {}
void CGameController::OnRotateLeft(void*, void* context) {
  static_cast<CGameController*>(context)->OnRotateButton(true);
}
void CGameController::OnRotateRight(void*, void* context) {
  static_cast<CGameController*>(context)->OnRotateButton(false);
}
void CGameController::OnTemplateButtonEvent(void*, void* context) {
  static_cast<CGameController*>(context)->OnTemplateButton();
}
void CGameController::OnShowMoveLocation(void*, void*) {}
void CGameController::OnRestartSplashCancel(void*, void*) {}
void CGameController::OnGlobalMapMenu(void*, void*) {}
void CGameController::OnDoNothing(void*, void*) {}
void CGameController::OnRotateButton(bool) {}

bool CGameController::LoadGlobalObjectsPanel(const char*) { return false; }
void CGameController::CountGlobalObject(const std::string&) {}
bool CGameController::StoreGlobalObjectCounts() { return true; }
void CGameController::RenderGlobalObjectCaptions() {}
void CGameController::StartLocationMusic() {}
void CGameController::RememberLevelKey() {}
