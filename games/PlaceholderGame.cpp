#include "games/PlaceholderGame.h"

#include <string>

#include "app/player/FrameFlags.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "gui/HintPosts.h"
#include "world/ObjectAction.h"
#include "world/WorldObject.h"
#include "xml/Game.h"
#include "xml/HOScene.h"

namespace {

constexpr int kLeftButton = 1;
// The scene's background fades in over half a second.
constexpr float kSceneFadeSpeed = 510.0f;

}  // namespace

bool CPlaceholderGame::IsMatch3Game() const {
  return m_GameType == GAME_MATCH3 || m_GameType == GAME_MATCH3_MINI;
}

bool CPlaceholderGame::LoadGame(TGame* desc) {
  if (!desc) return true;
  const std::string& path = desc->full_path.empty() ? desc->path : desc->full_path;
  g_SceneFadeAlpha = 0.0f;
  if (path.empty()) return true;
  // A missing scene is told by the reader; the game stays empty.
  (void)LoadSceneFile(path.c_str(), this);
  return true;
}

void CPlaceholderGame::Update(float /*dt*/) {
  if (!g_Engine) return;
  (void)MoveTowardsValue(&g_SceneFadeAlpha, 255.0f, kSceneFadeSpeed);
  // A click is its release over the scene, not over a control.
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  const bool released = m_LeftWasHeld && !held;
  m_LeftWasHeld = held;
  if (!released || !g_SceneClickEnabled) return;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  CWorldObject* object = GetObjectAt(x, y, this, false);
  if (!object || object->GetStateAction() != static_cast<int>(EObjectAction::Click)) return;
  object->NextState();
  // Used through its state action: a find for the hint steps.
  PostHintFindObject(object->GetTypeName());
}
