/*
 * Creates tiles through the global object registry, pushes state requests and time into them, and
 * checks what each tile records: its look, level, animation, sounds and timers. Requests go in
 * through SetState and time through Update, called on the tile itself or on the registry when the
 * tile's removal is the point. One bench per test supplies the game and the sound list, and the
 * first tile a test makes also adds the field that its later tiles share. Emitters live in the
 * global particle manager, so the effect tests follow them by id.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "games/BaseGame.h"
#include "match3/Match3Bench.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

class TileTest : public ::testing::Test {
 protected:
  // The field is added on the first call and reused afterwards. The result is null when the
  // registry refuses the description and also when the object is of another class, so callers
  // check it before use.
  CMatch3WorldObject* MakeTile(const char* name = "red") {
    if (!field) {
      TWorldField area;
      area.rect = TRECT{0, 0, 1024, 768};
      field = g_WorldObjectRegistry.AddField(area, m3.game);
    }
    return dynamic_cast<CMatch3WorldObject*>(
        g_WorldObjectRegistry.CreateObject(name, CWorldObject::kMatch3, field, 0, false));
  }
  std::vector<std::string> Sounds() const { return m3.bench.Sounds(); }
  // Both lookups use at(), so an unbound state or an index past its list throws and fails the test
  // instead of yielding some default id to compare with.
  int AnimationOf(const CMatch3WorldObject& tile, int state, size_t k) const {
    return tile.state_anims.at(state).states.at(k);
  }

  Match3Bench m3;
  // Null until the first MakeTile. A test that deletes all fields has to set it back to null, or
  // the next MakeTile would hand the registry a deleted group.
  TWorldFieldGroup* field = nullptr;
};

// Each row takes a new tile through its earlier requests and then the one under test. A refusal
// can still be heard: in the second row SELECTED leaves the look at ACCEPTED, yet select_counter
// follows accepted_counter in the list.
TEST_F(TileTest, StateRequestsFollowTheTable) {
  struct Case {
    const char* what;
    std::vector<int> before;  // requests made first
    int request;
    int state;  // the look afterwards
    std::vector<std::string> sounds;
    bool pulse;
  };
  const std::vector<Case> cases = {
      {"accepted sounds once", {}, TILE_ACCEPTED, TILE_ACCEPTED, {"accepted_counter"}, false},
      {"final refuses all but the sound",
       {TILE_ACCEPTED},
       TILE_SELECTED,
       TILE_ACCEPTED,
       {"accepted_counter", "select_counter"},
       false},
      {"fall after a final look is refused silently",
       {TILE_ACCEPTED},
       TILE_FALL,
       TILE_ACCEPTED,
       {"accepted_counter"},
       false},
      {"a freed look is final",
       {TILE_BLOCKED_FREE},
       TILE_OVER,
       TILE_BLOCKED_FREE,
       {"over_counter"},
       false},
      {"an accepted tile only sounds on over",
       {TILE_ACCEPTED},
       TILE_OVER,
       TILE_ACCEPTED,
       {"accepted_counter", "over_counter"},
       false},
      {"over twice sounds once and keeps the pulse",
       {TILE_OVER},
       TILE_OVER,
       TILE_OVER,
       {"over_counter"},
       true},
      {"selected refuses idle silently",
       {TILE_SELECTED},
       TILE_IDLE,
       TILE_SELECTED,
       {"select_counter"},
       false},
      {"selected refuses over-artefact silently",
       {TILE_SELECTED},
       TILE_OVER_ARTEFACT,
       TILE_SELECTED,
       {"select_counter"},
       false},
      {"a falling tile takes only accepted",
       {TILE_FALL},
       TILE_SELECTED,
       TILE_FALL,
       {"select_counter"},
       false},
      {"reset is the resting look",
       {TILE_SELECTED},
       TILE_RESET,
       TILE_BASE_DEFAULT,
       {"select_counter"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMatch3WorldObject* tile = MakeTile();
    ASSERT_NE(tile, nullptr);
    // The bench's list may already hold sounds from earlier rows, so only the entries from this
    // count on are compared. After the first row's single sound, for example, the second row
    // starts at index 1.
    const size_t soundsBefore = Sounds().size();
    for (int s : c.before) tile->SetState(s, 0, false, false);
    tile->SetState(c.request, 0, false, false);
    EXPECT_EQ(tile->GetTileState(), c.state);
    const std::vector<std::string> all = Sounds();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(soundsBefore), all.end()), c.sounds);
    EXPECT_EQ(tile->pulse, c.pulse);
  }
}

TEST_F(TileTest, TheLevelChoosesTheAnimationAndResetIsTheBaseLook) {
  CMatch3WorldObject* tile = MakeTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->current_anim, AnimationOf(*tile, TILE_BASE_DEFAULT, 0));
  // Level 5 is expected to play the block look's animation 2, while level 1 below plays its
  // animation 1.
  tile->SetState(TILE_BASE_BLOCK, 5, false, false);
  EXPECT_EQ(tile->current_anim, AnimationOf(*tile, TILE_BASE_BLOCK, 2));
  EXPECT_EQ(tile->rest_state, TILE_BASE_BLOCK);
  tile->SetState(TILE_BASE_BLOCK, 1, false, false);
  EXPECT_EQ(tile->current_anim, AnimationOf(*tile, TILE_BASE_BLOCK, 1));
  // A negative level is stored as 0, not as -3.
  tile->SetState(TILE_BASE_BLOCK, -3, false, false);
  EXPECT_EQ(tile->level, 0);
  // Reset must also bring rest_state back from the block look; otherwise the tile would later rest
  // on the wrong base.
  tile->SetState(TILE_RESET, 0, false, false);
  EXPECT_EQ(tile->GetTileState(), TILE_BASE_DEFAULT);
  EXPECT_EQ(tile->rest_state, TILE_BASE_DEFAULT);
  EXPECT_EQ(tile->current_anim, AnimationOf(*tile, TILE_BASE_DEFAULT, 0));
  // A look without a binding plays nothing but is recorded.
  tile->SetState(TILE_SELECTED, 0, false, false);
  EXPECT_EQ(tile->GetTileState(), TILE_SELECTED);
  EXPECT_EQ(tile->current_anim, -1);
}

TEST_F(TileTest, TheIdlePhaseComesWithTheTimerButNotWhileAimedAt) {
  CMatch3WorldObject* rest = MakeTile();
  CMatch3WorldObject* aimed = MakeTile("green");
  ASSERT_TRUE(rest && aimed);
  for (CMatch3WorldObject* tile : {rest, aimed}) {
    // Equal bounds leave the roll one possible value, 0.5 s. The roll comes after the bounds are
    // set so that it uses them.
    tile->idle_time_min = tile->idle_time_max = 0.5f;
    tile->RollIdleTimer();
  }
  aimed->SetState(TILE_OVER, 0, false, false);
  for (int frame = 0; frame < 20; ++frame) {
    rest->Update(0.02f);
    aimed->Update(0.02f);
  }
  EXPECT_FALSE(rest->idle_phase);  // 0.4 s of 0.5
  // Ten more updates make 30 x 0.02 = 0.6 s, past the 0.5 s timer of both tiles; only the one not
  // aimed at may start its phase.
  for (int frame = 0; frame < 10; ++frame) {
    rest->Update(0.02f);
    aimed->Update(0.02f);
  }
  EXPECT_TRUE(rest->idle_phase);
  EXPECT_EQ(rest->GetTileState(), TILE_IDLE);
  EXPECT_EQ(rest->current_anim, AnimationOf(*rest, TILE_IDLE, 0));
  EXPECT_FALSE(aimed->idle_phase);
  EXPECT_EQ(aimed->GetTileState(), TILE_OVER);
  // The aimed tile's timer ran out meanwhile: the phase starts with the
  // first update after the aim ends.
  aimed->StopPulse();
  aimed->SetState(TILE_BASE_DEFAULT, 0, false, false);
  aimed->Update(0.02f);
  EXPECT_TRUE(aimed->idle_phase);
}

TEST_F(TileTest, AnAcceptedTileLeavesThroughTheRegistryAfterItsAnimation) {
  CMatch3WorldObject* tile = MakeTile();
  ASSERT_NE(tile, nullptr);
  // A 100 s idle timer keeps the idle phase out of the frames counted here.
  tile->idle_time_min = tile->idle_time_max = 100.0f;
  tile->RollIdleTimer();
  tile->SetState(TILE_ACCEPTED, 0, false, false);
  EXPECT_TRUE(tile->accepted);
  // Taken while the tile exists, because after its removal the registry can still be asked about
  // the reference but the pointer must not be used.
  const TWorldObjectRef ref(tile);
  // It stays while its animation plays (0.2 s), then the registry's update
  // that finishes it retires it.
  int frames = 0;
  while (frames < 50 && g_WorldObjectRegistry.ContainsObject(ref)) {
    g_WorldObjectRegistry.Update(0.02f);
    ++frames;
  }
  EXPECT_FALSE(g_WorldObjectRegistry.ContainsObject(ref));
  // At 0.02 s an update, 0.2 s needs at least ten of them. The cap of 50 only keeps a tile that
  // never leaves from hanging the test.
  EXPECT_GE(frames, 10);
  EXPECT_LT(frames, 50);
}

TEST_F(TileTest, AFreedTileDropsALevelAndAFallingTileRests) {
  CMatch3WorldObject* freed = MakeTile("cage");
  CMatch3WorldObject* falling = MakeTile();
  ASSERT_TRUE(freed && falling);
  for (CMatch3WorldObject* tile : {freed, falling}) {
    tile->idle_time_min = tile->idle_time_max = 100.0f;
    tile->RollIdleTimer();
  }
  freed->SetState(TILE_BASE_BLOCK, 2, false, false);
  freed->SetState(TILE_BLOCKED_FREE, 2, false, false);
  falling->SetState(TILE_FALL, 0, false, false);
  // 0.6 s is enough for both looks to run out. The freed tile then returns to the block look one
  // level lower, 2 to 1, and the falling one to the default look.
  for (int frame = 0; frame < 30; ++frame) {
    freed->Update(0.02f);
    falling->Update(0.02f);
  }
  EXPECT_EQ(freed->GetTileState(), TILE_BASE_BLOCK);
  EXPECT_EQ(freed->level, 1);
  EXPECT_EQ(freed->current_anim, AnimationOf(*freed, TILE_BASE_BLOCK, 1));
  EXPECT_EQ(falling->GetTileState(), TILE_BASE_DEFAULT);
}

// Mend: a tile without a special effect holds -1, not emitter 0.
TEST_F(TileTest, AnotherOwnersEmitterZeroKeepsRunning) {
  int other = g_ParticleManager.Create("fx_test");
  ASSERT_NE(other, -1);
  g_ParticleManager.Start(other);
  {
    CMatch3WorldObject* tile = MakeTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->special_effect, -1);
    tile->SetEffectTimer(0.0f);
    // Updating with an expired effect timer, accepting, drawing and deleting take the tile through
    // its life with no effect of its own; none of it may touch the other emitter.
    for (int frame = 0; frame < 5; ++frame) tile->Update(0.02f);
    tile->SetState(TILE_ACCEPTED, 0, false, false);
    tile->Render();
    g_WorldObjectRegistry.DeleteAllFields();
    field = nullptr;
  }
  EXPECT_TRUE(g_ParticleManager.Layer().Exists(other));
  g_ParticleManager.Delete(other);
}

TEST_F(TileTest, ASpecialEffectStartsWhenArmedAndGoesWithTheAcceptedLook) {
  CMatch3WorldObject* tile = MakeTile();
  ASSERT_NE(tile, nullptr);
  tile->special_effect = g_ParticleManager.Create("fx_test");
  // Copied because the accepted look sets the tile's own field to -1, and the emitter still has to
  // be looked up afterwards.
  const int effect = tile->special_effect;
  tile->SetEffectTimer(0.05f);
  EXPECT_TRUE(tile->armed);
  tile->Update(0.02f);
  EXPECT_FALSE(g_ParticleManager.IsAlive(effect));
  // The first update leaves 0.03 s of the 0.05 s timer; three more bring the total to 0.08 s, so
  // the emitter is running by then.
  for (int frame = 0; frame < 3; ++frame) tile->Update(0.02f);
  EXPECT_TRUE(g_ParticleManager.IsAlive(effect));
  tile->SetState(TILE_ACCEPTED, 0, false, false);
  EXPECT_EQ(tile->special_effect, -1);
  EXPECT_FALSE(g_ParticleManager.Layer().Exists(effect));
}

TEST_F(TileTest, ADescriptionWithoutABaseLookIsRefused) {
  THidingObjectDesc bare = Match3Bench::Tile("bare");
  // One description loses its first animation entry, the other keeps it but names an animation the
  // library does not know. Both can be added to the bench; the refusal comes when a tile is
  // created from them.
  bare.animation_descs.erase(bare.animation_descs.begin());
  m3.AddTile(bare);
  THidingObjectDesc unknown = Match3Bench::Tile("unknown");
  unknown.animation_descs.front().states = {"no_such_animation"};
  m3.AddTile(unknown);
  EXPECT_EQ(MakeTile("bare"), nullptr);
  EXPECT_EQ(MakeTile("unknown"), nullptr);
  CMatch3WorldObject loose;
  EXPECT_FALSE(loose.LoadFromDescription(nullptr));
  // A loaded tile gets the move effect, "TeleportFX" unless named.
  THidingObjectDesc moving = Match3Bench::Tile("moving");
  moving.move_particle = "fx_test";
  m3.AddTile(moving);
  CMatch3WorldObject* tile = MakeTile("moving");
  ASSERT_NE(tile, nullptr);
  EXPECT_NE(tile->move_effect, -1);
}

}  // namespace
