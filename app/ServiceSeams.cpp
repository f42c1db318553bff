#include "app/ServiceSeams.h"

#include "app/GameScenes.h"
#include "app/SceneShellDriver.h"
#include "app/ScreenScaling.h"
#include "games/CurrentGame.h"
#include "gui/hud/InventoryWidget.h"
#include "match3/Match3WorldObject.h"
#include "media/SoundDescPlayer.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/ControllerInventory.h"

void InstallServiceSeams() {
  InstallSoundDescPlayer();
  InstallSceneWorld();
  InstallMatch3WorldObjects();
  InstallInventoryWidgetFinder();
  InstallControllerInventory();
  InstallInventoryIconFinder();
  InstallLevelClockQuery();
  InstallScreenScaling();
  InstallSceneShellDriver();
  RegisterGameScenes();
}
