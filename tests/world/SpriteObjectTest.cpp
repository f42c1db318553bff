#include <gtest/gtest.h>

#include <memory>

#include "engine/QuadSprite.h"
#include "support/GuiTestKit.h"
#include "world/SpriteWorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

class SpriteObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.Engine().frameDelta = 0.1f;
    desc.name = "lamp";
    desc.states.resize(2);
    desc.states[0].sprite_image = &first;
    desc.states[0].translate_time = 0.5f;
    desc.states[1].sprite_image = &second;
  }

  GuiTestKit kit;
  engQuadSprite first{engTextureHandle(), 0, 0, 4, 4};
  engQuadSprite second{engTextureHandle(), 0, 0, 4, 4};
  THidingObjectDesc desc;
};

TEST_F(SpriteObjectTest, CrossFadeStartsAfterTheTranslateTimeAndFadesAt300) {
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.NextState();
  EXPECT_EQ(object.crossfade_from, &first);
  EXPECT_EQ(object.crossfade_to, &second);
  EXPECT_TRUE(object.IsEffectRunning());
  for (int frame = 0; frame < 5; ++frame) object.Update(0.1f);  // the delay
  EXPECT_EQ(object.crossfade_alpha, 255.0f);
  object.Update(0.1f);
  EXPECT_NEAR(object.crossfade_alpha, 225.0f, 0.01f);
  for (int frame = 0; frame < 8; ++frame) object.Update(0.1f);
  EXPECT_EQ(object.crossfade_from, nullptr);
  EXPECT_EQ(object.crossfade_to, nullptr);
}

TEST_F(SpriteObjectTest, FastIterateShowsTheNewImageAtOnce) {
  desc.states[0].fast_iterate = true;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.NextState();
  EXPECT_FALSE(object.IsEffectRunning());
  EXPECT_EQ(object.crossfade_alpha, 0.0f);
  EXPECT_EQ(object.GetDisplayImage(), &second);
}

TEST_F(SpriteObjectTest, FoundObjectRunsItsEffectThenIsDetached) {
  desc.states[0].sprite_image = nullptr;  // no image: the effect ends at once
  desc.states[1].sprite_image = nullptr;
  THidingObjectDesc* kept = g_WorldObjectRegistry.AddDescription(desc);
  TWorldFieldGroup* field = g_WorldObjectRegistry.AddField(TWorldField{}, nullptr);
  auto owned = std::make_unique<CSpriteWorldObject>();
  CSpriteWorldObject* object = owned.get();
  ASSERT_TRUE(object->LoadFromDescription(kept));
  field->objects.insert(std::move(owned));
  object->OnFound();
  EXPECT_EQ(object->effect_mode, 1);
  EXPECT_EQ(field->objects.size(), 1u);
  object->Update(0.1f);
  EXPECT_TRUE(field->objects.empty());
  EXPECT_EQ(g_WorldObjectRegistry.detached_objects.count(object), 1u);
  g_WorldObjectRegistry.detached_objects.clear();
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
}

TEST_F(SpriteObjectTest, LookSwitchCrossFadesBetweenTheTwoImages) {
  desc.states[0].second_image = &second;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PutIntoNotebook();
  EXPECT_FALSE(object.primary_look);
  EXPECT_EQ(object.crossfade_from, &first);
  EXPECT_EQ(object.GetDisplayImage(), &second);
  object.PutIntoNotebook();  // ignored while fading
  EXPECT_FALSE(object.primary_look);
}

}  // namespace
