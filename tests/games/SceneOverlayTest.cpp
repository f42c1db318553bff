// Overlays and effects of the hidden-object scene on the recording engine:
// the hint arrows' fade, the camera glide over a double-width background,
// the background sounds taking turns, a click ending the particle hint, the
// open menu letting go of carried objects, the window buttons dressed from
// atlas sprites, and the overlay pass's order.
#include <gtest/gtest.h>

#include "HintBench.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "games/ParticleHint.h"
#include "gui/AnimObject.h"

namespace {

class SceneOverlay : public HintBench {
 protected:
  void SetUp() override {
    HintBench::SetUp();
    g_GameParams.life_time_hint_arrow = 3.0f;
    // The alpha changes by this much a second, so 255 covers the whole fade in one second.
    g_GameParams.coeff_int_alpha_hint_arrow = 255.0f;  // a second to fade
    g_GameParams.scroll_int_coeff = 3000.0f;
  }
  void TearDown() override {
    // One test points this global at its own game, so it is cleared before the base class takes
    // its things down.
    g_ParentGame = nullptr;
    HintBench::TearDown();
  }
  // The effect slot alone, dt seconds.
  void Effects(float dt) {
    // The engine's frame runs first with the same dt, then the effects alone, so the rest of the
    // game's update does not interfere.
    bench.kit.RunFrame({}, dt);
    game->UpdateEffects(dt);
  }
};

TEST_F(SceneOverlay, ArrowFadesInStaysAndGoes) {
  Start();
  game->AddHintArrow({100.0f, 100.0f}, 0.5f, false);
  ASSERT_EQ(game->hint_arrows.size(), 1u);
  EXPECT_EQ(game->hint_arrows[0].alpha, 0.0f);
  float t = 0.0f;
  // Advances in steps of 0.1 until t is within half a step of the end. The half step and the small
  // margin absorb the rounding of repeated additions: until(0.5f) from 0 makes five steps.
  auto until = [&](float end) {
    while (t + 0.05f <= end + 1e-4f) {
      Effects(0.1f);
      t += 0.1f;
    }
  };
  until(0.5f);
  ASSERT_EQ(game->hint_arrows.size(), 1u);
  EXPECT_GT(game->hint_arrows[0].alpha, 0.0f);
  EXPECT_LT(game->hint_arrows[0].alpha, 255.0f) << "fading in";
  // At 2.8 the arrow has long reached 255 and its life of 3 seconds is not over.
  until(2.8f);
  ASSERT_EQ(game->hint_arrows.size(), 1u);
  EXPECT_EQ(game->hint_arrows[0].alpha, 255.0f);
  EXPECT_TRUE(game->hint_arrows[0].rising) << "stays while its life lasts";
  until(3.5f);
  ASSERT_EQ(game->hint_arrows.size(), 1u);
  EXPECT_FALSE(game->hint_arrows[0].rising);
  EXPECT_LT(game->hint_arrows[0].alpha, 255.0f) << "fading out after 3 seconds";
  // Life 3 plus a fade of 1 ends at about 4, so at 4.5 the arrow must have been removed and not
  // just be invisible.
  until(4.5f);
  EXPECT_TRUE(game->hint_arrows.empty());
}

TEST_F(SceneOverlay, ResetFadesTheEarlierArrowsAtOnce) {
  Start();
  game->AddHintArrow({1.0f, 1.0f}, 0.0f, false);
  game->AddHintArrow({2.0f, 2.0f}, 0.0f, false);
  // Twelve steps make 1.2 seconds, enough for the full 255 and well short of the life of 3, so it
  // is the reset and not age that turns these arrows.
  for (int i = 0; i < 12; ++i) Effects(0.1f);
  game->AddHintArrow({3.0f, 3.0f}, 0.0f, true);
  ASSERT_EQ(game->hint_arrows.size(), 3u);
  EXPECT_FALSE(game->hint_arrows[0].rising);
  EXPECT_FALSE(game->hint_arrows[1].rising);
  EXPECT_TRUE(game->hint_arrows[2].rising);
  Effects(0.1f);
  EXPECT_LT(game->hint_arrows[0].alpha, 255.0f);
  // The two faded arrows are neighbours in the list, so removing the first must not make the walk
  // skip the second. The new arrow is only 1.3 seconds old and stays.
  for (int i = 0; i < 12; ++i) Effects(0.1f);
  ASSERT_EQ(game->hint_arrows.size(), 1u) << "the earlier ones are gone, the walk went on";
  EXPECT_EQ(game->hint_arrows[0].pos, engVector(3.0f, 3.0f));
}

TEST_F(SceneOverlay, WayOutButtonMarksPassagesInView) {
  TStateHidingObjDesc open = State("");
  open.arrow_hint_pos = {300.0f, 200.0f};
  open.arrow_hint_rot = 1.5f;
  Place("masked", 300, 300, {open});
  Start();
  // The view is 1024 wide, so the point at x = 300 is inside with offset 0 and lies at -100,
  // outside, with offset 400.
  g_ViewTransform.width = 1024;
  TSubGameDesc door;
  door.clk_object = "wall";
  door.game = 4;
  struct Case {
    const char* what;
    bool hub;
    int sublocation, state;
    float offset;
    bool arrow;
  };
  // A sub-location of -1 means the current one, where the door's game must be a hub to earn an
  // arrow. A door to another sub-location earns it with a plain game too.
  const Case cases[] = {
      {"a plain game of this sub-location", false, -1, 0, 0.0f, false},
      {"a hub of this sub-location", true, -1, 0, 0.0f, true},
      {"the point outside the view", true, -1, 0, 400.0f, false},
      {"the door in another state", true, -1, 1, 0.0f, false},
      {"a game of another sub-location", false, 1, 0, 0.0f, true},
  };
  for (const Case& c : cases) {
    game->hint_arrows.clear();
    Record(4).Location = c.hub;
    door.sublocation = c.sublocation;
    door.state = c.state;
    // The list takes a copy of the door, so the case's values must be set before this line.
    game->sub_games = {door};
    g_ViewTransform.offsetX = c.offset;
    game->UpdateVisibleObjects();
    ASSERT_EQ(game->hint_arrows.size(), c.arrow ? 1u : 0u) << c.what;
    if (!c.arrow) continue;
    EXPECT_EQ(game->hint_arrows[0].pos, engVector(300.0f, 200.0f)) << c.what;
    EXPECT_FLOAT_EQ(game->hint_arrows[0].rotation, 1.5f) << c.what;
  }
}

TEST_F(SceneOverlay, GlideToTheFarHalfAndBackSlowingNearItsEnd) {
  // The background is twice the view, so the far end is at offset 2048 - 1024 = 1024.
  desc.back_width = 2048.0f;
  Start();
  // The order matters: the first glide leaves the view at 1024, and the second can only then go
  // back to 0.
  for (float end : {1024.0f, 0.0f}) {
    SCOPED_TRACE(end);
    game->StartCameraGlide();
    EXPECT_EQ(game->camera_glide_target, engVector(end, 0.0f));
    EXPECT_EQ(game->camera_glide_speed, 3000.0f);
    bool slowed = false;
    // The frame limit keeps a glide that never arrives from hanging the test; the check after the
    // loop then reports it.
    for (int i = 0; i < 400 && game->camera_glide_active == 1; ++i) {
      const float before = game->camera_glide_speed;
      Effects(0.02f);
      const float left = std::abs(end - g_ViewTransform.offsetX);
      if (left >= 350.0f) {
        EXPECT_EQ(game->camera_glide_speed, before) << "full speed far away";
      }
      slowed = slowed || game->camera_glide_speed < 3000.0f;
      // A second start during the glide is ignored.
      if (game->camera_glide_active == 1) {
        game->StartCameraGlide();
        EXPECT_EQ(game->camera_glide_target, engVector(end, 0.0f));
      }
    }
    EXPECT_EQ(game->camera_glide_active, 0);
    EXPECT_EQ(g_ViewTransform.offsetX, end);
    EXPECT_TRUE(slowed);
    // The slowest allowed speed is 3000 / 4 = 750, which keeps the glide from creeping towards its
    // end.
    EXPECT_GE(game->camera_glide_speed, 750.0f) << "a quarter at the least";
  }
}

TEST_F(SceneOverlay, ParentGameNeverGlides) {
  desc.back_width = 2048.0f;
  Start();
  g_ParentGame = game.get();
  game->StartCameraGlide();
  // Two seconds are ample for 1024 at such a speed, so an unmoved view means the glide is held
  // back, though it stays marked active.
  for (int i = 0; i < 20; ++i) Effects(0.1f);
  EXPECT_EQ(g_ViewTransform.offsetX, 0.0f);
  EXPECT_EQ(game->camera_glide_active, 1);
}

TEST_F(SceneOverlay, BackgroundSoundsTakeTurns) {
  for (int count : {2, 1, 3}) {
    SCOPED_TRACE(count);
    desc.SoundsBack = {};
    desc.SoundsBack.min_limit_time = 1.0f;
    desc.SoundsBack.max_limit_time = 2.0f;
    for (int i = 0; i < count; ++i) {
      TSoundDesc sound;
      sound.name = "back" + std::to_string(i);
      desc.SoundsBack.sounds.push_back(sound);
    }
    // A new game for each count, so no sound index or timer is carried over from the turn before.
    game = std::make_unique<CFindObject>();
    game->SetGameDesc(&desc);
    // The seed is set before Start, which already chooses the first sound, so the run is the same
    // each time.
    g_Engine->Random_Seed(7);
    Start();
    ASSERT_NE(game->back_sound_index, -1);
    std::vector<int> played;
    for (int i = 0; i < 400 && played.size() < 12; ++i) {
      const bool before = game->back_sound_playing;
      game->UpdateBackgroundSounds(0.25f);
      // Counts a sound when the flag goes from silent to playing, so a sound lasting several steps
      // is noted once.
      if (!before && game->back_sound_playing) played.push_back(game->back_sound_index);
    }
    ASSERT_EQ(played.size(), 12u);
    for (size_t i = 1; i < played.size(); ++i) {
      if (count == 1) {
        EXPECT_EQ(played[i], 0) << "one sound repeats";
      } else {
        EXPECT_NE(played[i], played[i - 1]) << "the next is always another";
      }
      EXPECT_LT(played[i], count);
    }
  }
  // An empty list must leave the index at -1, and even a long step then starts nothing.
  desc.SoundsBack = {};
  game = std::make_unique<CFindObject>();
  game->SetGameDesc(&desc);
  Start();
  EXPECT_EQ(game->back_sound_index, -1) << "no sounds, silent";
  game->UpdateBackgroundSounds(5.0f);
  EXPECT_FALSE(game->back_sound_playing);
}

TEST_F(SceneOverlay, ClickHidesTheParticleHintUntilTheNextHint) {
  ActionObject* lamp = Place("lamp", 612, 384, {State("")});
  game->game_params = {"finds:light#1", "find_count:1"};
  Start();
  game->OnHintButton();
  ASSERT_EQ(game->hint_target.object, lamp);
  EXPECT_FALSE(game->hint_arrow_shown);
  // The click lands at (900, 10), away from the lamp at (612, 384), so it ends the hint without
  // touching the target. The flag hint_arrow_shown is false while the particle hint is drawn and
  // true once it is put away.
  Frame({900, 10, {1}, {}, {1}}, 0.02f);
  EXPECT_EQ(game->hint_target.object, nullptr);
  EXPECT_TRUE(game->hint_arrow_shown) << "the particle hint is no longer drawn";
  Frame({900, 10, {}, {1}, {}}, 0.02f);
  EXPECT_TRUE(game->hint_arrow_shown);
  game->OnHintButton();
  EXPECT_FALSE(game->hint_arrow_shown);
  EXPECT_EQ(game->hint_target.object, lamp);
}

TEST_F(SceneOverlay, OpenMenuDropsBothDrags) {
  ActionObject* lamp = Place("lamp", 10, 10, {State("")});
  ActionObject* key = Place("key", 40, 10, {State("")});
  Start();
  // The closed menu comes first as the control: with the same two drags in hand nothing may
  // change.
  for (bool open : {false, true}) {
    SCOPED_TRACE(open);
    Hud("menu_dialog")->SetVisible(open);
    strip->used_up = false;
    // The value 100 marks the lamp as carried; letting go must bring it back to 255.
    lamp->draw_alpha = 100.0f;
    game->combine_drag_object = TWorldObjectRef(lamp);
    g_DraggedSpriteObject = key;
    Effects(0.02f);
    EXPECT_EQ(game->combine_drag_object.object, open ? nullptr : lamp);
    EXPECT_EQ(lamp->draw_alpha, open ? 255.0f : 100.0f);
    EXPECT_EQ(g_DraggedSpriteObject, open ? nullptr : key);
    EXPECT_EQ(strip->used_up, open);
  }
  game->combine_drag_object = {};
  g_DraggedSpriteObject = nullptr;
}

// The sprites cut and corner have the same size of 5 x 4 but lie at (3, 2) and (0, 0) in the
// texture, so equal rectangles show that the place in the atlas is left out.
TEST_F(SceneOverlay, AtlasSpriteButtonKeepsItsOwnRectangle) {
  bench.kit.Engine().files["Fixtures/atlas.res"] =
      "Sprite cut { texture = \"Fixtures/solid.png\" rect = 3,2,5,4 }\n"
      "Sprite corner { texture = \"Fixtures/solid.png\" rect = 0,0,5,4 }\n";
  engResourceSet atlas("Fixtures/atlas.res");
  engQuadSprite* cut = atlas.GetSprite("cut");
  engQuadSprite* corner = atlas.GetSprite("corner");
  ASSERT_TRUE(cut && corner);
  engQuadSprite* solid = Picture("solid");
  for (engQuadSprite* first : {cut, corner}) {
    CAnimObject button;
    // Without a fourth sprite the button gets four states, the third sprite filling the last two.
    // A fourth sprite adds a fifth state after them.
    BuildAnimStatesFromSprites(first, solid, corner, nullptr, &button, solid);
    ASSERT_EQ(button.GetStateCount(), 4u) << "s1, s2, s3, s3";
    EXPECT_EQ(button.GetStateAt(2).frames.at(0).sprite, corner);
    EXPECT_EQ(button.GetStateAt(3).frames.at(0).sprite, corner);
    EXPECT_EQ(button.GetStateAt(0).mask, solid);
    EXPECT_EQ(button.GetRect(), (TGuiRect{0, 0, 5, 4})) << "not the place in the texture";
    EXPECT_EQ(button.GetLoadedSize(), (TGuiRect{0, 0, 5, 4}));
    // The same button is built again, and the count of 5 instead of 9 shows that the old states
    // were replaced.
    BuildAnimStatesFromSprites(first, solid, corner, solid, &button, nullptr);
    ASSERT_EQ(button.GetStateCount(), 5u) << "with s4, after the states before go";
    EXPECT_EQ(button.GetStateAt(4).frames.at(0).sprite, solid);
    BuildAnimStatesFromSprites(first, solid, nullptr, solid, &button, nullptr);
    EXPECT_EQ(button.GetStateCount(), 5u) << "without s3 nothing changes";
  }
}

TEST_F(SceneOverlay, OverlayPassDrawsPanelsBeforeTheWinPlaque) {
  Start();
  // The main resources are global, so the real set is put aside and moved back at the end.
  auto saved = std::move(g_MainResources);
  bench.kit.Engine().files["Fixtures/main.res"] =
      "Sprite spt_black { texture = \"Fixtures/soft.png\" rect = 0,0,8,8 }\n";
  g_MainResources = std::make_unique<engResourceSet>("Fixtures/main.res");
  desc.win_sprite = Picture("solid");
  // The waiting state with a win sprite brings up the plaque, and the two flags below bring up the
  // game list, so one overlay pass has both to put in order.
  game->win_wait_state = 1;
  g_CheatsOn = true;
  g_DevToggleF8 = true;
  auto& quads = bench.kit.Engine().quads;
  quads.clear();
  game->Render();
  // Quads up to this index belong to Render, so the list below holds what the overlay pass drew.
  const size_t afterRender = quads.size();
  game->RenderOverlay();
  std::vector<const gfxTexture*> drawn;
  for (size_t i = afterRender; i < quads.size(); ++i) drawn.push_back(quads[i].tex.Texture());
  // The two sprites come from different picture files, so the texture alone tells which quad is
  // which.
  const gfxTexture* dim = g_MainResources->GetSprite("spt_black")->quad.tex.Texture();
  const gfxTexture* plaque = desc.win_sprite->quad.tex.Texture();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], dim) << "the game list's background";
  EXPECT_EQ(drawn[1], plaque) << "the win plaque last";
  g_CheatsOn = false;
  g_DevToggleF8 = false;
  desc.win_sprite = nullptr;
  g_MainResources = std::move(saved);
}

}  // namespace
