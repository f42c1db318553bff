// The registry's fields and factory as the scene code uses them: field ids,
// object creation by kind, owners compared by game identity, hand-over rules.
#include <gtest/gtest.h>

#include <new>

#include "games/BaseGame.h"
#include "match3/Match3WorldObject.h"
#include "media/LayeredMovieLibrary.h"
#include "support/SoundEngineDouble.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

class TestGame : public CBaseGame {};

class WorldRegistry : public testing::Test {
 protected:
  void SetUp() override {
    THidingObjectDesc vase;
    vase.name = "vase";
    vase.layer = 6;
    registry.AddDescription(vase);
    g_LayeredMovieLibrary.AddDescription("clock_movie", TTamselMovie{});
  }
  void TearDown() override {
    g_SceneHandoverGame = g_SceneHandoverTarget = TGameRef();
    registry.DeleteAllFields();
    registry.Clear();
    g_LayeredMovieLibrary.Clear();
  }
  TWorldFieldGroup* Add(CBaseGame* owner) {
    TWorldField field;
    field.index = 99;
    field.rect = {1, 2, 3, 4};
    return registry.AddField(field, owner);
  }

  SoundEngineDouble engine;
  CWorldObjectRegistry& registry = g_WorldObjectRegistry;
};

TEST_F(WorldRegistry, FieldIdsCountEveryFieldEverAdded) {
  TestGame game;
  EXPECT_EQ(Add(&game)->id, 1);
  EXPECT_EQ(Add(&game)->id, 2);
  registry.DeleteGameFields(&game);
  EXPECT_TRUE(registry.fields.empty());
  TWorldFieldGroup* third = Add(nullptr);
  EXPECT_EQ(third->id, 3);
  EXPECT_EQ(third->rect, (TRECT{1, 2, 3, 4}));
  registry.DeleteAllFields();
  EXPECT_EQ(Add(nullptr)->id, 1);
}

TEST_F(WorldRegistry, FactoryByKind) {
  TWorldFieldGroup* field = Add(nullptr);
  EXPECT_EQ(registry.CreateObject(nullptr, 0, field, 0, false), nullptr);
  EXPECT_EQ(registry.CreateObject("vase", 0, nullptr, 0, false), nullptr);
  EXPECT_EQ(registry.CreateObject("vase", 4, field, 0, false), nullptr);
  EXPECT_EQ(registry.CreateObject("ghost", 1, field, 0, false), nullptr);
  EXPECT_EQ(registry.CreateObject("other_movie", 3, field, 0, false), nullptr);
  // Match-3 tiles come from the boards' maker, which is not installed yet.
  g_Match3ObjectMaker = nullptr;
  EXPECT_EQ(registry.CreateObject("vase", 2, field, 0, false), nullptr);
  EXPECT_TRUE(field->objects.empty());

  InstallMatch3WorldObjects();
  // An animated object (kind 1) needs an animation binding: AnimMovieObjectTest;
  // a tile (kind 2) a "base_default" one: tests/match3/TileTest.
  EXPECT_EQ(registry.CreateObject("vase", CWorldObject::kMatch3, field, -1, false), nullptr);
  for (int kind : {0}) {
    CWorldObject* object = registry.CreateObject("vase", kind, field, -1, false);
    ASSERT_NE(object, nullptr) << kind;
    EXPECT_EQ(object->type, kind);
    EXPECT_EQ(object->layer, 6);
    EXPECT_EQ(object->base_layer, 6);
  }
  EXPECT_EQ(registry.CreateObject("clock_movie", 0, field, 7, false), nullptr);
  CWorldObject* movie = registry.CreateObject("clock_movie", 3, field, 7, false);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->layer, 7);
  EXPECT_EQ(field->objects.size(), 2u);
  EXPECT_TRUE(field->objects.count(movie));
}

TEST_F(WorldRegistry, SetFieldOwnerPassesOnlyTheOldestField) {
  TestGame from;
  TestGame to;
  TestGame other;
  Add(&from);
  Add(&other);
  Add(&from);
  EXPECT_FALSE(registry.SetFieldOwner(TGameRef(), &to));
  EXPECT_FALSE(registry.SetFieldOwner(&from, nullptr));
  EXPECT_TRUE(registry.SetFieldOwner(&to, &other));  // owns nothing: true, no change
  EXPECT_EQ(registry.fields.at(2).owner, TGameRef(&other));
  EXPECT_TRUE(registry.SetFieldOwner(&from, &to));
  EXPECT_EQ(registry.fields.at(1).owner, TGameRef(&to));
  EXPECT_EQ(registry.fields.at(2).owner, TGameRef(&other));
  EXPECT_EQ(registry.fields.at(3).owner, TGameRef(&from));
}

// A game built where a destroyed game lived is a different game: it neither
// owns the old game's fields nor shares its hand-over exemption.
TEST_F(WorldRegistry, GameAtAFreedAddressIsNotTheOldGame) {
  alignas(TestGame) unsigned char storage[sizeof(TestGame)];
  auto* old = new (storage) TestGame;
  const TGameRef oldRef(old);
  Add(old);
  old->~TestGame();
  auto* next = new (storage) TestGame;
  ASSERT_EQ(static_cast<void*>(next), static_cast<void*>(storage));

  std::vector<TWorldField> captured;
  CaptureGameWorldObjects(captured, next);
  EXPECT_TRUE(captured.empty());

  g_SceneHandoverGame = oldRef;
  registry.DeleteGameFields(next);  // not exempt, owns nothing
  EXPECT_EQ(registry.fields.size(), 1u);
  registry.DeleteGameFields(oldRef);  // exempt while the hand-over is pending
  EXPECT_EQ(registry.fields.size(), 1u);
  g_SceneHandoverGame = TGameRef();
  registry.DeleteGameFields(oldRef);
  EXPECT_TRUE(registry.fields.empty());
  next->~TestGame();
}

TEST_F(WorldRegistry, NullGameDeletesOwnerlessFieldsOnlyDuringAHandOver) {
  TestGame from;
  Add(nullptr);
  registry.DeleteGameFields(nullptr);
  EXPECT_EQ(registry.fields.size(), 1u);
  g_SceneHandoverGame = &from;
  g_SceneHandoverTarget = &from;
  registry.DeleteGameFields(nullptr);
  EXPECT_TRUE(registry.fields.empty());
}

}  // namespace
