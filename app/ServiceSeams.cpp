#include "app/ServiceSeams.h"

#include "app/GameScenes.h"
#include "app/SceneShellDriver.h"
#include "app/ScreenScaling.h"
#include "gui/InventoryWidget.h"
#include "match3/Match3WorldObject.h"
#include "media/SoundDescPlayer.h"
#include "world/ControllerInventory.h"
#include "world/CurrentGame.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"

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
