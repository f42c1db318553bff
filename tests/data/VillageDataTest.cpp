// The village's HUD files and its animated clock, read from the built data
// through the program's own loaders: the circle counters and the global
// objects panel as the controller loads them, and the workshop's clock as
// its scene creates it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BuiltData.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/FrameAnimation.h"
#include "media/AnimationLibrary.h"
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "world/AnimWorldObject.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/CircleCounters.h"
#include "world/controller/GameController.h"
#include "xml/CirclesDesc.h"
#include "xml/HOScene.h"

namespace {

constexpr const char* kPanel = "Data/Scripts/Global_Object/GlobalObjectFind.xml";
constexpr const char* kWorkshopScene = "data/Maps/village/Subs/sub0/game0.xml";

class VillageData : public BuiltData {};

TEST_F(VillageData, CirclesAndThePanelLoadWithTheirAnimationsFontsAndVillageObjects) {
  CGameController controller;
  ASSERT_TRUE(controller.LoadCircles(kCirclesDescPath));
  for (const auto& list : g_CircleSprites) {
    EXPECT_FALSE(list.empty());
    for (const TCircleEntry& entry : list) EXPECT_NE(entry.anim, -1);
  }
  engVector at;
  EXPECT_TRUE(GetCircleCounterPosition(0, at));
  controller.ReleaseCircleAnimations();

  ASSERT_TRUE(controller.LoadGlobalObjectsPanel(kPanel));
  ASSERT_FALSE(controller.global_object_captions.empty());
  // The panel counts finds by object type: each caption names a type the
  // village's descriptions have.
  g_WorldObjectRegistry.LoadLocationObjects("data/Maps/village/Objects.xml",
                                            "data/Maps/village/Objects.res");
  for (const TGlobalObjectCaption& caption : controller.global_object_captions) {
    SCOPED_TRACE(caption.name);
    ASSERT_TRUE(caption.font);
    EXPECT_GT(caption.font->height, 0.0f);
    EXPECT_NE(g_WorldObjectRegistry.FindObject(caption.name), nullptr);
  }
}

TEST_F(VillageData, TheWorkshopSceneCreatesTheClockWhosePendulumSwings) {
  g_WorldObjectRegistry.LoadLocationObjects("data/Maps/village/Objects.xml",
                                            "data/Maps/village/Objects.res");
  THOScene scene;
  ASSERT_TRUE(ReadSceneFile(kWorkshopScene, scene));
  CreateWorldObjectsFromScene(scene, nullptr);
  std::vector<CWorldObject*> found;
  ASSERT_TRUE(g_WorldObjectRegistry.CollectByName("wall_clock", found, nullptr));
  ASSERT_EQ(found.size(), 1u);
  auto* clock = dynamic_cast<CAnimWorldObject*>(found.front());
  ASSERT_NE(clock, nullptr) << "the clock is not an animated object";
  ASSERT_NE(clock->current_anim, -1);
  EXPECT_FALSE(clock->HitTest(clock->GetPosition().x + 40.0f, clock->GetPosition().y + 90.0f));

  engFrameAnimation* strip = g_AnimationLibrary.GetInstanceAnimation(clock->current_anim, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_GT(strip->frameCount, 1);
  // Half a second of frames moves the pendulum on, and it keeps swinging.
  TAnimPlayState** state = g_AnimationLibrary.GetPlayState(clock->current_anim);
  ASSERT_TRUE(state && *state);
  const int first = (*state)->frame;
  for (int frame = 0; frame < 30; ++frame) clock->Update(1.0f / 60.0f);
  const int later = (*state)->frame;
  EXPECT_NE(later, first);
  for (int frame = 0; frame < 600; ++frame) clock->Update(1.0f / 60.0f);
  EXPECT_TRUE((*state)->active);
}

}  // namespace
