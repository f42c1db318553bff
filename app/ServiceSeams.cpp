/*
 * Fills the registries and hooks through which lower layers reach controls, games, sounds, dialogs
 * and scenes. It runs straight through one list of register and install calls and keeps no state
 * itself. The lens painter is the one hook written out here; the others are set by their own
 * modules.
 */
#include "app/ServiceSeams.h"

#include "app/GameScenes.h"
#include "app/SceneShell.h"
#include "app/SceneShellDriver.h"
#include "app/ScreenScaling.h"
#include "dialogs/DialogControls.h"
#include "dialogs/GameDialogAnswers.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/GuiGameAnswers.h"
#include "games/HiddenObjectVariants.h"
#include "games/LensPass.h"
#include "games/PuzzleGame.h"
#include "gui/hud/HudControls.h"
#include "gui/hud/InventoryWidget.h"
#include "match3/Match3Registry.h"
#include "media/SoundDescPlayer.h"
#include "minigames/MiniGameRegistry.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerInventory.h"
#include "world/controller/GameController.h"

void InstallServiceSeams() {
  RegisterHudControls();
  RegisterDialogControls();
  RegisterMatch3();
  RegisterMiniGames();
  RegisterFindObjectGames();
  RegisterWindowGames();
  RegisterHiddenObjectVariants();
  // g_SceneShell is looked up at each call, not now, because the shell driver is installed further
  // down. Until a shell exists the painter draws nothing.
  g_LensScenePainter = [] {
    if (!g_SceneShell) return;
    g_SceneShell->RenderMiddle();
    g_SceneShell->RenderOverlay();
  };
  InstallSoundDescPlayer();
  InstallSceneWorld();
  InstallInventoryWidgetFinder();
  InstallControllerInventory();
  InstallInventoryIconFinder();
  InstallLevelClockQuery();
  InstallPlayedGames();
  InstallGuiGameContext();
  InstallGameDialogs();
  InstallGameHudQueries();
  InstallScreenScaling();
  InstallSceneShellDriver();
  RegisterGameScenes();
}
