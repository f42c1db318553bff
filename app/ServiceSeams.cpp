#include "app/ServiceSeams.h"

#include "match3/Match3WorldObject.h"
#include "media/SoundDescPlayer.h"
#include "world/SceneWorldObjects.h"

void InstallServiceSeams() {
  InstallSoundDescPlayer();
  InstallSceneWorld();
  InstallMatch3WorldObjects();
}
