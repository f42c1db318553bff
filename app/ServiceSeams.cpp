#include "app/ServiceSeams.h"

#include "app/SceneShellDriver.h"
#include "app/ScreenScaling.h"
#include "gui/InventoryWidget.h"
#include "match3/Match3WorldObject.h"
#include "media/SoundDescPlayer.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"

void InstallServiceSeams() {
  InstallSoundDescPlayer();
  InstallSceneWorld();
  InstallMatch3WorldObjects();
  InstallInventoryWidgetFinder();
  InstallInventoryIconFinder();
  InstallScreenScaling();
  InstallSceneShellDriver();
}
