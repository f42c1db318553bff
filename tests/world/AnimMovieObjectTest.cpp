/*
 * Checks how animated and movie world objects load, advance and give back what they took from the
 * libraries. Most tests build a description with Bindings, load an object from it and compare the
 * object's fields with the state of the global library or registry. Those globals outlive a test,
 * so entries added to the movie library and the registry are cleared again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "media/AnimationLibrary.h"
#include "media/LayeredMovieLibrary.h"
#include "support/GuiTestKit.h"
#include "world/AnimWorldObject.h"
#include "world/MovieWorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

class AnimMovieObjectTest : public ::testing::Test {
 protected:
  // Runs before kit is destroyed, so the movie library is emptied while the kit still stands.
  void TearDown() override { g_LayeredMovieLibrary.Clear(); }

  // Each binding is a name and two animation lists; once loaded, they appear as states and
  // states_second under that name.
  static THidingObjectDesc Bindings(std::vector<TWorldAnimBind> binds) {
    THidingObjectDesc desc;
    desc.name = "cat";
    desc.animation_descs = std::move(binds);
    return desc;
  }

  GuiTestKit kit;
};

// "walk" alone is not enough, while the tests that load successfully also have or use "idle". A
// refused load leaves current_anim at -1.
TEST_F(AnimMovieObjectTest, WithoutASpecialBindingLoadingFails) {
  THidingObjectDesc desc = Bindings({{"walk", {"anim_test"}, {}}});
  CAnimWorldObject object;
  EXPECT_FALSE(object.LoadFromDescription(&desc));
  EXPECT_EQ(object.current_anim, -1);
  EXPECT_FALSE(object.LoadFromDescription(nullptr));
}

TEST_F(AnimMovieObjectTest, TheFactoryKeepsOnlyAnimatedObjectsWithAShownAnimation) {
  g_WorldObjectRegistry.AddDescription(Bindings({{"idle", {"anim_test"}, {}}}));
  THidingObjectDesc plain = Bindings({{"walk", {"anim_test"}, {}}});
  // Bindings names every description "cat", so the second needs its own name to be looked up
  // apart.
  plain.name = "dog";
  g_WorldObjectRegistry.AddDescription(plain);
  TWorldFieldGroup* field = g_WorldObjectRegistry.AddField(TWorldField{}, nullptr);
  EXPECT_NE(g_WorldObjectRegistry.CreateObject("cat", CWorldObject::kAnimation, field, 0, false),
            nullptr);
  EXPECT_EQ(g_WorldObjectRegistry.CreateObject("dog", CWorldObject::kAnimation, field, 0, false),
            nullptr);
  // Only the cat was added; the refused dog left nothing behind in the field.
  EXPECT_EQ(field->objects.size(), 1u);
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
}

TEST_F(AnimMovieObjectTest, ANameInTwoBindingsMakesOneInstanceReleasedOnce) {
  THidingObjectDesc desc =
      Bindings({{"walk", {"anim_test"}, {}}, {"idle", {"anim_test"}, {"anim_test"}}});
  // Kept outside the inner scope so the play state can be looked up again once the object is gone.
  int id = -1;
  {
    CAnimWorldObject object;
    ASSERT_TRUE(object.LoadFromDescription(&desc));
    id = object.current_anim;
    ASSERT_NE(id, -1);
    // The three mentions of "anim_test" share one id, in both current slots and in both bindings.
    EXPECT_EQ(object.second_anim, id);
    EXPECT_EQ(object.anim_states["walk"].states, std::vector<int>{id});
    EXPECT_EQ(object.anim_states["idle"].states_second, std::vector<int>{id});
    EXPECT_NE(g_AnimationLibrary.GetPlayState(id), nullptr);
  }
  EXPECT_EQ(g_AnimationLibrary.GetPlayState(id), nullptr);
}

TEST_F(AnimMovieObjectTest, StartDelay) {
  kit.Engine().frameDelta = 1.0f / 60.0f;
  THidingObjectDesc desc = Bindings({{"idle", {"anim_test"}, {}}});
  CAnimWorldObject soon;
  ASSERT_TRUE(soon.LoadFromDescription(&desc));
  soon.SetAnimBegin(0.5f);
  // A begin of 0.5 is already over at the first update.
  soon.Update(1.0f / 60.0f);
  EXPECT_EQ(soon.anim_phase, 1);

  CAnimWorldObject late;
  ASSERT_TRUE(late.LoadFromDescription(&desc));
  late.SetAnimBegin(3.0f);
  int frames = 0;
  // The cap ends the loop if the phase never leaves 0.
  while (late.anim_phase == 0 && frames < 1000) {
    late.Update(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_TRUE(late.started);
  // A begin of 3.0 lasts about 120 frames of 1/60 s, so 2 seconds: one less than the value set.
  EXPECT_NEAR(frames, 120, 2);
}

TEST_F(AnimMovieObjectTest, MovieObjectsLoadByNameAndGiveTheirMovieBack) {
  TTamselMovie declared;
  declared.life_time = 10.0f;
  g_LayeredMovieLibrary.AddDescription("film", declared);
  {
    CMovieWorldObject unknown;
    EXPECT_FALSE(unknown.LoadByName("no_such_film"));
    EXPECT_FALSE(unknown.LoadByName(nullptr));
  }
  auto object = std::make_unique<CMovieWorldObject>();
  // Set before loading; the movie is then expected to carry the repeat flag.
  object->keep_playing = true;
  ASSERT_TRUE(object->LoadByName("film"));
  std::string name;
  object->GetMovieName(name);
  EXPECT_EQ(name, "film");
  EXPECT_TRUE(object->movie->flags & CLayeredMovie::kRepeat);
  EXPECT_NE(g_LayeredMovieLibrary.FindInstance("film"), nullptr);
  object->Update(0.1f);
  object->Render();
  // Destroying the object must remove its instance from the library, which the next lookup by name
  // confirms.
  object.reset();
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("film"), nullptr);
}

}  // namespace
