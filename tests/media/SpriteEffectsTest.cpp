// The sprite effects driven as their owners drive them, frame by frame at a
// fixed delta: the found object's grow, pulse and flight or death in place,
// the flight into the inventory with its trail and icon, the winking alpha
// and the centred scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "gui/hud/MultiElement.h"
#include "media/EffectAngles.h"
#include "media/EffectTestSupport.h"
#include "media/InventoryFlight.h"
#include "media/ScaleEffect.h"
#include "media/ScaleFadeEffect.h"
#include "media/SpriteEffectCurveFly.h"
#include "media/WinkingEffect.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"

namespace {

// One frame is 10 ms, so the frame counts below read as hundredths of a second: 295 frames are
// 2.95 s.
constexpr float kDt = 0.01f;
constexpr float kPi = 3.14159265f;

class SpriteEffects : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    engine->delta = kDt;
    // The tests' sprites use texture 0 and the inventory icon uses texture 1, which is how drawn
    // quads are told apart later.
    spriteTexture = engine->AddTexture(0, {128, 128, 128, 128});
  }
  // The finders, the registry, the parameters and the profiles are globals, so whatever a test put
  // there is removed before the next one. The texture handle is emptied before the base teardown,
  // which leaves its destructor nothing to do afterwards.
  void TearDown() override {
    g_InventoryWidgetFinder = nullptr;
    g_InventoryIconFinder = nullptr;
    g_WorldObjectRegistry.Clear();
    g_GameParams = TGameParams();
    g_ProfileManager.Clear();
    spriteTexture = engTextureHandle();
    EffectTest::TearDown();
  }
  // The effects are given the raw pointer, so the test has to keep the returned sprite alive for
  // as long as its effect.
  std::unique_ptr<engQuadSprite> Sprite(float w, float h) {
    return std::make_unique<engQuadSprite>(spriteTexture, 0.0f, 0.0f, w, h);
  }

  engTextureHandle spriteTexture;
};

// ---------------------------------------------------------------------------
// The found object's effect.

// The constructor values of the in-game object collection, with the trail
// effect as its particle.
CScaleFadeEffect Collected(engQuadSprite* sprite, float scale, bool centre) {
  // Static, so that the address handed to the effect stays valid after this function returns.
  static const int condition = 1;
  return CScaleFadeEffect(sprite, scale, 350.5f, 500.0f, "trail_fx", &condition, nullptr, 10.0f,
                          255.0f, 0.0f, 0.0f, true, 50.0f, 1.35f, centre);
}

// states and enteredAt run in parallel: entry i of one belongs to entry i of the other. A
// firstFlightAlpha still at -1 means that the effect was never drawn flying.
struct Walk {
  std::vector<int> states;  // each state as it was entered
  std::vector<float> enteredAt;
  float firstFlightAlpha = -1.0f;  // alpha after the first flying draw
  bool particlesDrawn = false;
  bool particleOverAlpha = false;  // a particle drawn above the effect's alpha
};

// Update then draw at (x, y) every frame until the effect is finished (at
// most the time given); dyingAt, when given, sets the dying flag then.
Walk Drive(RecordingEngine& engine, CScaleFadeEffect& effect, float x, float y, float seconds,
           std::optional<float> dyingAt = std::nullopt) {
  Walk walk;
  float t = 0.0f;
  // Adds an entry only when the state has changed. A state that is entered again later, such as
  // kPulseIn, therefore appears twice.
  auto note = [&] {
    if (walk.states.empty() || walk.states.back() != effect.state) {
      walk.states.push_back(effect.state);
      walk.enteredAt.push_back(t);
    }
  };
  note();
  for (int frame = 0; t < seconds && !effect.IsFinished(); ++frame) {
    // Set before the update, so that the same frame already sees it.
    if (dyingAt && t >= *dyingAt) effect.dying = true;
    effect.Update(kDt);
    // Worked out from the frame number instead of being summed up, so rounding errors do not pile
    // up over a long walk.
    t = float(frame + 1) * kDt;
    note();
    // Read before the draw, because drawing can change the state too. That is also why note() runs
    // once after the update and once after the draw.
    const bool flying =
        effect.state == CScaleFadeEffect::kFly || effect.state == CScaleFadeEffect::kFlyAndSettle;
    // Leaves just this frame's quads to be compared with this frame's alpha.
    engine.quads.clear();
    effect.Render(x, y, 0.0f, nullptr, 1.0f, 255.0f);
    if (flying && walk.firstFlightAlpha < 0.0f) walk.firstFlightAlpha = effect.alpha;
    for (const engQuadPrim& q : engine.quads) {
      if (!IsParticleQuad(q)) continue;
      walk.particlesDrawn = true;
      // The top byte of a colour is its alpha. The effect's float alpha is cut to a whole number
      // for the comparison, as 127.5 becomes 127.
      walk.particleOverAlpha |= (q.v[0].colour >> 24) > uint32_t(effect.alpha);
    }
    note();
  }
  return walk;
}

TEST_F(SpriteEffects, ScaleFadeStateWalks) {
  using E = CScaleFadeEffect;
  struct Case {
    const char* label;
    float scale;
    bool centre;
    std::optional<float> dyingAt;
    std::vector<int> states;
  };
  const Case cases[] = {
      // Target 100: no pulse timer, so state 3 is left at its first update.
      {"target 100", 1.0f, false, std::nullopt, {E::kGrow, E::kPulseIn, E::kFly, E::kDone}},
      {"default",
       1.4f,
       false,
       std::nullopt,
       {E::kGrow, E::kPulseIn, E::kPulseOut, E::kPulseIn, E::kFly, E::kDone}},
      {"dying",
       1.4f,
       false,
       0.2f,
       {E::kGrow, E::kPulseIn, E::kPulseOut, E::kPulseIn, E::kDie, E::kDone}},
      {"centre target",
       1.4f,
       true,
       std::nullopt,
       {E::kGrow, E::kPulseIn, E::kPulseOut, E::kPulseIn, E::kToCentre, E::kFlyAndSettle,
        E::kDone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto sprite = Sprite(100.0f, 80.0f);
    CScaleFadeEffect effect = Collected(sprite.get(), c.scale, c.centre);
    // The 10 s limit keeps a stuck effect from hanging the test. Its list then lacks kDone, and
    // the comparison fails.
    const Walk walk = Drive(*engine, effect, 700.0f, 300.0f, 10.0f, c.dyingAt);
    EXPECT_EQ(walk.states, c.states);
    effect.Release();
  }
}

TEST_F(SpriteEffects, ScaleFadeWithoutASpriteIsDoneAtOnce) {
  CScaleFadeEffect effect;
  // Without a sprite the effect is not finished from the start; it takes the first update to move
  // it to kDone.
  EXPECT_FALSE(effect.IsFinished());
  effect.Update(kDt);
  EXPECT_EQ(effect.state, CScaleFadeEffect::kDone);
  effect.Render(0.0f, 0.0f, 0.0f, nullptr, 1.0f, 255.0f);
  EXPECT_TRUE(engine->quads.empty());
}

TEST_F(SpriteEffects, ScaleFadeTargetOf100LeavesThePulseAtOnce) {
  const auto sprite = Sprite(64.0f, 64.0f);
  // A scale of 1.0 is a target of 100, as currentScale counts in percent.
  CScaleFadeEffect effect = Collected(sprite.get(), 1.0f, false);
  while (effect.state == CScaleFadeEffect::kGrow) effect.Update(kDt);
  ASSERT_EQ(effect.state, CScaleFadeEffect::kPulseIn);
  EXPECT_EQ(effect.pulseTimer, 0.0f);
  effect.Update(kDt);
  EXPECT_EQ(effect.state, CScaleFadeEffect::kFly);
  EXPECT_GT(effect.currentScale, 99.0f) << "it did not pulse";
  effect.Release();
}

TEST_F(SpriteEffects, ScaleFadePulsesForAboutPointSevenSecondsThenFliesAndArrives) {
  const auto sprite = Sprite(100.0f, 80.0f);
  CScaleFadeEffect effect = Collected(sprite.get(), 1.4f, false);
  const int emitter = effect.emitter;
  ASSERT_NE(emitter, -1);
  ASSERT_TRUE(g_ParticleManager.IsAlive(emitter));
  // The constructor leaves the sprite opaque white.
  EXPECT_EQ(sprite->quad.v[0].colour, 0xFFFFFFFFu);

  const Walk walk = Drive(*engine, effect, 700.0f, 300.0f, 10.0f);
  // The checks below use entries 1 and 4, the first kPulseIn and kFly, so a walk of another length
  // must end the test here.
  ASSERT_EQ(walk.states.size(), 6u);
  // The 1.7 s timer runs out 0.7 s after the pulse began.
  EXPECT_NEAR(walk.enteredAt[4] - walk.enteredAt[1], 0.7f, 0.02f);
  // Arrived: the point is the destination, the emitter interrupted with its
  // particles still there.
  EXPECT_TRUE(effect.IsFinished());
  EXPECT_NEAR(effect.point.x, -60.0f, 1e-3f);
  EXPECT_NEAR(effect.point.y, 680.0f, 1e-3f);
  EXPECT_EQ(effect.emitter, emitter);
  EXPECT_EQ(g_ParticleManager.Layer().GetState(emitter), FX_INTERRUPTED);
  EXPECT_GT(g_ParticleManager.Layer().Emitter(emitter)->ParticleCount(), 0u);

  // The emitter is deleted once its 3 s of grace have run out.
  for (int frame = 0; frame < 295; ++frame) effect.Update(kDt);
  // After 295 frames, 2.95 s, the emitter still exists. Ten more make 3.05 s, past the grace time,
  // so the effect has to be updated beyond its end for the emitter to go.
  EXPECT_TRUE(Exists(emitter));
  for (int frame = 0; frame < 10; ++frame) effect.Update(kDt);
  EXPECT_FALSE(Exists(emitter));
  EXPECT_EQ(effect.emitter, -1);
}

TEST_F(SpriteEffects, ScaleFadeDyingFadesInPlaceTowardThreeQuarters) {
  const auto sprite = Sprite(100.0f, 80.0f);
  CScaleFadeEffect effect = Collected(sprite.get(), 1.4f, false);
  // Set before the first update, so the effect is dying from its start and not from the middle of
  // a pulse.
  effect.dying = true;
  Drive(*engine, effect, 700.0f, 300.0f, 10.0f);
  ASSERT_TRUE(effect.IsFinished());
  // The point is still where the effect was drawn: a dying effect does not travel to the
  // destination.
  EXPECT_EQ(effect.point, engVector(700.0f, 300.0f));
  EXPECT_EQ(effect.alpha, 0.0f);
  // The size heads from 140 towards 75, three quarters of 100. The alpha may run out on the way,
  // so any size between the two is accepted.
  EXPECT_LT(effect.currentScale, 140.0f);
  EXPECT_GE(effect.currentScale, 75.0f);
  effect.Release();
}

TEST_F(SpriteEffects, ScaleFadeToACentreSettlesAtTheMaximumSize) {
  // 100 pixels wide against a maximum of 50: it settles at 50 %.
  const auto sprite = Sprite(100.0f, 80.0f);
  CScaleFadeEffect effect = Collected(sprite.get(), 1.4f, true);
  Drive(*engine, effect, 700.0f, 100.0f, 10.0f);
  ASSERT_TRUE(effect.IsFinished());
  // 50 % of the 100 pixel width is exactly the maximum of 50.
  EXPECT_EQ(effect.currentScale, 50.0f);
  EXPECT_NEAR(effect.rotation, 1.83f, 0.01f);
  // Aimed so that the sprite's centre lies on the destination.
  EXPECT_NEAR(effect.point.x, -60.0f - 50.0f, 1e-3f);
  // Half of the full size is taken off, 100 / 2 and 80 / 2, although the sprite ends at 50 %.
  // Scaling works about the centre, so the centre does not depend on the scale.
  EXPECT_NEAR(effect.point.y, 680.0f - 40.0f, 1e-3f);
  effect.Release();
}

TEST_F(SpriteEffects, ScaleFadeStartingNearItsAimIsPartlyTransparentAtOnce) {
  const auto sprite = Sprite(64.0f, 64.0f);
  CScaleFadeEffect near = Collected(sprite.get(), 1.4f, false);
  // The start lies straight above the destination (-60, 680), 680 - 580 = 100 pixels away.
  const Walk nearWalk = Drive(*engine, near, -60.0f, 580.0f, 10.0f);
  // The alpha follows the distance within the last 200 pixels: 255 x 100 / 200 = 127.5. The
  // tolerance of 3 leaves room for the first step of the flight.
  EXPECT_NEAR(nearWalk.firstFlightAlpha, 255.0f * 100.0f / 200.0f, 3.0f);
  // Its particles fade with it.
  EXPECT_TRUE(nearWalk.particlesDrawn);
  EXPECT_FALSE(nearWalk.particleOverAlpha);
  near.Release();
  CScaleFadeEffect far = Collected(sprite.get(), 1.4f, false);
  // This start is more than 900 pixels away, far outside the 200 pixel range, so the flight begins
  // opaque.
  EXPECT_EQ(Drive(*engine, far, 700.0f, 100.0f, 10.0f).firstFlightAlpha, 255.0f);
  far.Release();
}

TEST_F(SpriteEffects, ScaleFadeDrawsAboutTheSpriteCentreAndPutsTheHotSpotBack) {
  const auto sprite = Sprite(100.0f, 80.0f);
  // Built without a trail effect, so that the sprite's quad is the only one drawn.
  CScaleFadeEffect effect(sprite.get(), 1.4f, 350.5f, 500.0f, nullptr, nullptr, nullptr, 10.0f,
                          255.0f, 0.0f, 0.0f, true, 50.0f, 1.35f, false);
  // Scale and rotation are set by hand and no update follows, so the draw uses exactly these
  // values.
  effect.currentScale = 50.0f;
  effect.rotation = kPi / 2.0f;
  SpriteEffectDraw out;
  effect.Render(200.0f, 100.0f, 0.0f, &out, 1.0f, 255.0f);
  ASSERT_EQ(engine->quads.size(), 1u);
  // Half size, turned a quarter about the centre (250, 140): 40 x 50 around it.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // The bounding box is compared instead of single corners, since a quarter turn changes which
  // vertex is the top left one. The 50 x 40 sprite becomes 40 wide and 50 high.
  for (const engVtx& v : engine->quads[0].v) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_NEAR((minX + maxX) / 2.0f, 250.0f, 1e-3f);
  EXPECT_NEAR((minY + maxY) / 2.0f, 140.0f, 1e-3f);
  EXPECT_NEAR(maxX - minX, 40.0f, 1e-3f);
  EXPECT_NEAR(maxY - minY, 50.0f, 1e-3f);
  // Drawing about the centre needs another hot spot for a moment. The sprite belongs to someone
  // else, so its own hot spot must be back afterwards.
  EXPECT_EQ(sprite->hotX, 0.0f);
  EXPECT_EQ(sprite->hotY, 0.0f);
  // The reported place is the centre, 200 + 50 and 100 + 40, not the position passed to Render.
  EXPECT_EQ(out.x, 250.0f);
  EXPECT_EQ(out.y, 140.0f);
  EXPECT_EQ(effect.drawnColour, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// The flight into the inventory.

class CurveFly : public SpriteEffects {
 protected:
  void SetUp() override {
    SpriteEffects::SetUp();
    // Position, hot spot and segment width give the cells their places: cell 2 lies at x = 300 +
    // 10 + 2 x 40 = 390 and y = 700 + 5 = 705.
    strip.SetPos(300.0f, 700.0f);
    strip.SetHotSpot({10.0f, 5.0f});
    strip.SetSegmentSize(40.0f, 40.0f);
    strip.SetHorizontal(true);
    // The finder is a plain function pointer that cannot carry the fixture along, so it reaches
    // the strip through this static.
    s_Strip = &strip;
    // The location knows the object "key" and its icon.
    engine->AddTextureFile("icons.png", 1, {64, 64, 64, 64});
    // The file has to exist before the resource set below is built from its name.
    engine->files["objects.res"] =
        "Texture icons { filename = \"icons.png\" }\n"
        "Sprite key_icon { texture = icons rect = 0, 0, 40, 40 }\n";
    // Name and type differ on purpose. The flights are named "key", so the icon is found by the
    // object's type and not by "key_on_table".
    THidingObjectDesc key;
    key.name = "key_on_table";
    key.type = "key";
    key.sprite_icon = "key_icon";
    g_WorldObjectRegistry.AddDescription(key);
    g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>("objects.res");
    InstallInventoryIconFinder();
  }

  static void UseStrip(bool present) {
    // The plus turns the lambda into a function pointer, a type that the conditional can combine
    // with nullptr.
    g_InventoryWidgetFinder = present ? +[]() -> IInventoryCells* { return s_Strip; } : nullptr;
  }
  // A flight of "key" from (500, 400) to the strip's cell 2 (screen).
  std::unique_ptr<CSpriteEffectCurveFly> Fly(engQuadSprite* sprite, int cell, bool fade,
                                             engVector target = {390.0f, 725.0f}) {
    auto fly = std::make_unique<CSpriteEffectCurveFly>(sprite, engVector(500.0f, 400.0f), target,
                                                       100.0f, "trail_fx");
    // A cell of -1 stands for a flight without a cell. The name can still be changed after this
    // call, as the test for an object without an icon does.
    fly->SetInventoryCell(cell, fade);
    fly->name = "key";
    return fly;
  }
  // phases begins with the phase before the first update and gains an entry at each change.
  // iconAlphas stays empty when the icon was never drawn.
  struct Flight {
    std::vector<int> phases;
    std::vector<float> iconAlphas;  // of each icon draw
    float seconds = 0.0f;
    bool trailDrawn = false;
    bool trailOverAlpha = false;  // a trail particle drawn above the sprite's alpha
  };
  // Update and draw until finished.
  Flight Run(CSpriteEffectCurveFly& fly) {
    Flight flight;
    flight.phases.push_back(fly.phase);
    // The limit of 2000 frames, or 20 s, turns a flight that never ends into a failed check
    // instead of a hang.
    for (int frame = 0; frame < 2000 && !fly.IsFinished(); ++frame) {
      fly.Update(kDt);
      flight.seconds += kDt;
      if (flight.phases.back() != fly.phase) flight.phases.push_back(fly.phase);
      engine->quads.clear();
      fly.Render(0.0f, 0.0f, 0.0f, nullptr, 1.0f, 255.0f);
      for (const engQuadPrim& q : engine->quads) {
        if (q.tex.Texture() == RecordingEngine::FakeTexture(1))
          flight.iconAlphas.push_back(float(q.v[0].colour >> 24));
        if (!IsParticleQuad(q)) continue;
        flight.trailDrawn = true;
        // The draw passes no limit of its own, as its alpha is 255, so a trail particle must stay
        // within the sprite's alpha.
        flight.trailOverAlpha |= (q.v[0].colour >> 24) > uint32_t(fly.alpha);
      }
    }
    return flight;
  }

  CMultiElement strip;
  // Set anew by every SetUp. It is read only through the finder, which TearDown clears before the
  // strip goes.
  static inline CMultiElement* s_Strip = nullptr;
};

TEST_F(CurveFly, AngleHelpers) {
  float angle = 7.0f;
  NormalizeAngle(angle);
  // 7 is more than a full turn of about 6.283, so one turn comes off and leaves about 0.717. In
  // the same way -1 becomes about 5.283.
  EXPECT_NEAR(angle, 7.0f - 2.0f * kPi, 1e-5f);
  angle = -1.0f;
  NormalizeAngle(angle);
  EXPECT_NEAR(angle, 2.0f * kPi - 1.0f, 1e-5f);
  angle = INFINITY;
  NormalizeAngle(angle);  // returns instead of looping for ever
  EXPECT_TRUE(std::isinf(angle));
  // From straight up to the right: a quarter turn one way is three the other.
  EXPECT_NEAR(AngleBetweenVectors({0, -1}, {1, 0}), 3.0f * kPi / 2.0f, 1e-5f);
  // The angle is counted in one direction from 0 up to a full turn; it is not the smaller angle
  // between the two vectors.
  EXPECT_NEAR(AngleBetweenVectors({0, -1}, {-1, 0}), kPi / 2.0f, 1e-5f);
  EXPECT_EQ(AngleBetweenVectors({0, -1}, {0, -1}), 0.0f);
}

TEST_F(CurveFly, ATargetToTheLeftBendsLeftAndUpFirst) {
  const auto sprite = Sprite(40.0f, 40.0f);
  auto fly = Fly(sprite.get(), -1, false, {100.0f, 600.0f});
  // The side is already settled by the constructor: the target's x of 100 lies left of the start's
  // 500.
  EXPECT_TRUE(fly->bendLeft);
  // Five frames, 0.05 s, are short enough for the flight to be still in its arc.
  for (int frame = 0; frame < 5; ++frame) fly->Update(kDt);
  EXPECT_EQ(fly->phase, CSpriteEffectCurveFly::kArc);
  EXPECT_LT(fly->position.x, 500.0f);
  // y grows downwards, so the flight climbs first although its target lies 200 pixels below the
  // start.
  EXPECT_LT(fly->position.y, 400.0f);

  auto right = Fly(sprite.get(), -1, false, {900.0f, 600.0f});
  EXPECT_FALSE(right->bendLeft);
  for (int frame = 0; frame < 5; ++frame) right->Update(kDt);
  EXPECT_GT(right->position.x, 500.0f);
  EXPECT_LT(right->position.y, 400.0f);
}

TEST_F(CurveFly, ATargetAlmostStraightAboveStillEndsTheArc) {
  // Just right of straight up: the end heading lies close to 2π, where a
  // fixed step can wrap past it.
  const auto sprite = Sprite(40.0f, 40.0f);
  for (const engVector target :
       {engVector(500.5f, 0.0f), engVector(500.5f, 200.0f), engVector(501.5f, 0.0f)}) {
    auto fly = Fly(sprite.get(), -1, false, target);
    // If the arc missed its end heading the flight would circle on, and the frame limit in Run
    // would leave it unfinished.
    const Flight flight = Run(*fly);
    EXPECT_TRUE(fly->IsFinished()) << target.x << ", " << target.y;
    EXPECT_EQ(flight.phases.front(), CSpriteEffectCurveFly::kArc);
  }
}

TEST_F(CurveFly, WithTheFadeFlagTheFlightEndsOnArrival) {
  UseStrip(true);
  const auto sprite = Sprite(80.0f, 60.0f);
  auto fly = Fly(sprite.get(), 2, true);
  const Flight flight = Run(*fly);
  using C = CSpriteEffectCurveFly;
  EXPECT_EQ(flight.phases, (std::vector<int>{C::kArc, C::kStraight, C::kFinished}));
  // An exact comparison: the last step lands on the target and does not stop short of it or
  // overshoot.
  EXPECT_EQ(fly->position, engVector(390.0f, 725.0f));
  // Faded with the distance left before the last step.
  EXPECT_LT(fly->alpha, 255.0f * 0.05f);
  EXPECT_TRUE(flight.iconAlphas.empty());
  // The trail fades with the sprite.
  EXPECT_TRUE(flight.trailDrawn);
  EXPECT_FALSE(flight.trailOverAlpha);
}

TEST_F(CurveFly, WithACellItShrinksToTheCellAndCrossFadesIntoTheIcon) {
  UseStrip(true);
  const auto sprite = Sprite(80.0f, 60.0f);
  auto fly = Fly(sprite.get(), 2, false);
  // Wider than high: the segment width over the width.
  const Flight flight = Run(*fly);
  using C = CSpriteEffectCurveFly;
  // kIcon comes between arrival and end, because a cell, a widget and an icon are all there and
  // the fade flag is off.
  EXPECT_EQ(flight.phases, (std::vector<int>{C::kArc, C::kStraight, C::kIcon, C::kFinished}));
  EXPECT_TRUE(fly->scaleToCell);
  // Shrunk with the distance left before the last step.
  EXPECT_NEAR(fly->scale, 40.0f / 80.0f, 0.02f);
  // The very sprite held by the registry, not a copy of it.
  EXPECT_EQ(fly->iconSprite, g_WorldObjectRegistry.GetLocationSprite("key_icon"));
  // The icon rises as the sprite goes, drawn at the cell.
  ASSERT_GE(flight.iconAlphas.size(), 3u);
  // The icon starts almost invisible and ends almost opaque. The loop below adds that its alpha
  // never falls on the way.
  EXPECT_LT(flight.iconAlphas.front(), 30.0f);
  EXPECT_GE(flight.iconAlphas.back(), 250.0f);
  for (size_t i = 1; i < flight.iconAlphas.size(); ++i)
    EXPECT_GE(flight.iconAlphas[i], flight.iconAlphas[i - 1]);
  // The cell's y is 705 while the sprite flies to 725: the target comes from the caller, and the
  // icon's place comes from the strip.
  const engVector cell = strip.GetSlotPos(2, true);
  EXPECT_EQ(cell, engVector(390.0f, 705.0f));
}

TEST_F(CurveFly, TheIconIsDrawnAtTheCellWhileTheSpriteShrinksAboutItsCentre) {
  UseStrip(true);
  const auto sprite = Sprite(80.0f, 60.0f);
  auto fly = Fly(sprite.get(), 2, false);
  while (fly->phase != CSpriteEffectCurveFly::kIcon) {
    // Ends the loop with a failure if the flight finishes without ever reaching the icon.
    ASSERT_FALSE(fly->IsFinished());
    fly->Update(kDt);
  }
  // The flight leaves the scale only close to 0.5, so it is set exactly to make the corners below
  // predictable.
  fly->scale = 0.5f;
  engine->quads.clear();
  fly->Render(0.0f, 0.0f, 0.0f, nullptr, 1.0f, 255.0f);
  const std::vector<engQuadPrim> quads = SpriteQuads(engine->quads);
  ASSERT_EQ(quads.size(), 2u);
  // Half size about the same centre: (390 + 40, 725 + 30) stays the centre.
  EXPECT_NEAR(quads[0].v[0].x, 390.0f + 20.0f, 1e-3f);
  // At half size the 80 x 60 sprite is 40 x 30. Around the centre (430, 755) that puts its top
  // left corner at (410, 740) and its right edge at 450.
  EXPECT_NEAR(quads[0].v[0].y, 725.0f + 15.0f, 1e-3f);
  EXPECT_NEAR(quads[0].v[2].x, 390.0f + 60.0f, 1e-3f);
  EXPECT_EQ(quads[1].tex.Texture(), RecordingEngine::FakeTexture(1));
  // The icon's corner is the cell itself, (390, 705), unaffected by the sprite's scale or target.
  EXPECT_EQ(quads[1].v[0].x, 390.0f);
  EXPECT_EQ(quads[1].v[0].y, 705.0f);
}

TEST_F(CurveFly, WithoutAWidgetItNeitherShrinksNorShowsTheIcon) {
  UseStrip(false);
  const auto sprite = Sprite(80.0f, 60.0f);
  auto fly = Fly(sprite.get(), 2, false);
  const Flight flight = Run(*fly);
  // Cell 2 was asked for, but without a widget there is no segment size to shrink to and no place
  // for the icon.
  EXPECT_FALSE(fly->scaleToCell);
  EXPECT_EQ(fly->scale, 1.0f);
  EXPECT_TRUE(flight.iconAlphas.empty());
  EXPECT_TRUE(fly->IsFinished());
}

TEST_F(CurveFly, TheFirstInventoryKillRuleSkipsTheIcon) {
  UseStrip(true);
  const auto sprite = Sprite(80.0f, 60.0f);
  struct Case {
    bool rule;
    std::optional<int> inventoryOpened;  // none: no profile
    bool icon;
  };
  // The icon is left out only in the first case: the rule is on, a profile exists and its
  // inventory was never opened. Every other case changes one of these and gets the icon.
  for (const Case& c : {Case{true, 0, false}, Case{true, 1, true}, Case{true, std::nullopt, true},
                        Case{false, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "rule " << c.rule << ", opened "
                                    << (c.inventoryOpened ? *c.inventoryOpened : -1));
    g_GameParams.first_inventory_kill = c.rule;
    // Removes the profile of the case before, which the case without a profile depends on.
    g_ProfileManager.Clear();
    if (c.inventoryOpened) {
      TProfile profile;
      profile.name = u"player";
      profile.options.inventory_opened = uint8_t(*c.inventoryOpened);
      g_ProfileManager.AddProfile(profile);
    }
    // Parameters and profile have to be in place before this call, because noIcon is already
    // decided when it returns.
    auto fly = Fly(sprite.get(), 2, false);
    EXPECT_EQ(fly->noIcon, !c.icon);
    const Flight flight = Run(*fly);
    // Arc, straight, icon and finished make four phases; without the icon there are three.
    EXPECT_EQ(flight.phases.size(), c.icon ? 4u : 3u);
    EXPECT_EQ(flight.iconAlphas.empty(), !c.icon);
  }
}

TEST_F(CurveFly, AnObjectWithoutAnIconEndsOnArrival) {
  UseStrip(true);
  const auto sprite = Sprite(80.0f, 60.0f);
  auto fly = Fly(sprite.get(), 2, false);
  fly->name = "unknown";
  using C = CSpriteEffectCurveFly;
  EXPECT_EQ(Run(*fly).phases, (std::vector<int>{C::kArc, C::kStraight, C::kFinished}));
}

TEST_F(CurveFly, TheTrailIsRetiredAtThreeSecondsAndDiesUnderTheManager) {
  const auto sprite = Sprite(40.0f, 40.0f);
  auto fly = Fly(sprite.get(), -1, false);
  const int trail = fly->trail;
  ASSERT_NE(trail, -1);
  EXPECT_TRUE(g_ParticleManager.IsAlive(trail));
  // The trail's time runs with the updates, whether or not the flight has arrived: it is kept at
  // 2.95 s and given up by 3.05 s.
  for (int frame = 0; frame < 295; ++frame) fly->Update(kDt);
  EXPECT_EQ(fly->trail, trail);
  EXPECT_TRUE(Retired(1).empty());
  for (int frame = 0; frame < 10; ++frame) fly->Update(kDt);
  EXPECT_EQ(fly->trail, -1);
  EXPECT_EQ(Retired(1), std::vector<int>{trail});
  // Giving up the trail interrupts the emitter but does not delete it, so the particles already
  // out can finish under the particle manager.
  EXPECT_EQ(g_ParticleManager.Layer().GetState(trail), FX_INTERRUPTED);

  // Its particles run out; then the manager deletes it.
  g_ParticleManager.UpdateAll(0.1f);
  EXPECT_TRUE(Exists(trail));
  g_ParticleManager.UpdateAll(1.0f);
  EXPECT_FALSE(Exists(trail));
  EXPECT_TRUE(Retired(1).empty());
}

TEST_F(CurveFly, ATrailIsRetiredWhenTheFlightIsDestroyedEarlier) {
  const auto sprite = Sprite(40.0f, 40.0f);
  auto fly = Fly(sprite.get(), -1, false);
  const int trail = fly->trail;
  fly->Update(kDt);
  // Destroying the flight hands its trail over just as the three second limit does, so the emitter
  // is not left running without an owner.
  fly.reset();
  EXPECT_EQ(Retired(1), std::vector<int>{trail});
  g_ParticleManager.UpdateAll(1.0f);
  EXPECT_FALSE(Exists(trail));

  // A flight whose trail effect is missing retires nothing.
  ListEffects("");
  auto bare = Fly(sprite.get(), -1, false);
  EXPECT_EQ(bare->trail, -1);
  bare.reset();
  EXPECT_TRUE(Retired(1).empty());
}

TEST_F(CurveFly, AStraightFlightStartingOnItsTargetArrivesAtOnce) {
  UseStrip(true);
  const auto sprite = Sprite(80.0f, 60.0f);
  for (const bool fade : {false, true}) {
    SCOPED_TRACE(fade ? "fading" : "to the icon");
    auto fly = Fly(sprite.get(), 2, fade);
    fly->position = fly->target;
    // Entering the phase measures the start distance, so the position has to be moved onto the
    // target first.
    fly->SetPhase(CSpriteEffectCurveFly::kStraight);
    EXPECT_EQ(fly->startDistance, 0.0f);
    fly->Update(kDt);
    EXPECT_EQ(fly->phase, fade ? CSpriteEffectCurveFly::kFinished : CSpriteEffectCurveFly::kIcon);
    EXPECT_EQ(fly->position, fly->target);
    // Shrink and fade follow the share of the distance left, and here the whole distance is 0. The
    // end values must come out all the same: 40 / 80 = 0.5, and alpha 0 when fading or 255 when
    // the icon follows.
    EXPECT_NEAR(fly->scale, 0.5f, 1e-6f);
    EXPECT_EQ(fly->alpha, fade ? 0.0f : 255.0f);
    engine->quads.clear();
    fly->Render(0.0f, 0.0f, 0.0f, nullptr, 1.0f, 255.0f);
    const std::vector<engQuadPrim> quads = SpriteQuads(engine->quads);
    ASSERT_FALSE(quads.empty());
    // Corners that are infinite or not a number would show that the zero distance had found its
    // way into the drawing.
    for (const engVtx& v : quads[0].v) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
}

// ---------------------------------------------------------------------------
// Winking and scaling.

TEST_F(SpriteEffects, WinkingWithEqualTargetsAlternatesEveryFrameAndKeepsTheAlpha) {
  const auto sprite = Sprite(32.0f, 32.0f);
  CWinkingEffect source;
  source.sprite = sprite.get();
  source.name = "hint";
  // Alpha starts on both targets at once, so there is no way to go and the phase flips in every
  // frame. The speed would allow 300 x 0.01 = 3 per frame, but the alpha must not leave 128.
  source.firstTarget = source.secondTarget = source.alpha = 128.0f;
  source.speed = 300.0f;
  CWinkingEffect wink;
  // Assignment copies the name and the sprite pointer, so both effects now refer to the same
  // sprite.
  wink = source;
  EXPECT_EQ(wink.name, "hint");
  EXPECT_EQ(wink.sprite, sprite.get());
  for (int frame = 0; frame < 4; ++frame) {
    wink.Update(kDt);
    EXPECT_EQ(wink.phase, frame % 2 == 0 ? 1 : 0) << "frame " << frame;
    EXPECT_EQ(wink.alpha, 128.0f);
    // 0x80 in the top byte is the alpha of 128.
    EXPECT_EQ(sprite->quad.v[0].colour, 0x80FFFFFFu);
  }
  // A winking effect reports finished although it goes on winking, so this answer does not mark an
  // end.
  EXPECT_TRUE(wink.IsFinished());
}

TEST_F(SpriteEffects, WinkingSwingsBetweenItsTargets) {
  const auto sprite = Sprite(32.0f, 32.0f);
  CWinkingEffect wink;
  wink.sprite = sprite.get();
  wink.firstTarget = 200.0f;
  wink.secondTarget = 50.0f;
  // 1000 x 0.01 is a step of 10 per frame: 20 frames from 0 up to 200, then 15 frames for each
  // swing of 150. In 100 frames that changes the phase about six times.
  wink.speed = 1000.0f;
  std::vector<int> phases{wink.phase};
  for (int frame = 0; frame < 100; ++frame) {
    wink.Update(kDt);
    if (phases.back() != wink.phase) phases.push_back(wink.phase);
    EXPECT_EQ(sprite->quad.v[0].colour >> 24, uint32_t(wink.alpha));
  }
  // 200 up, then 150 down and up again every 0.15 s.
  EXPECT_GE(phases.size(), 6u);
  CWinkingEffect spriteless;
  spriteless.firstTarget = 100.0f;
  spriteless.Update(kDt);
  // Without a sprite the update does not even move the alpha.
  EXPECT_EQ(spriteless.alpha, 0.0f);
}

TEST_F(SpriteEffects, BaseDrawingLowersTheSpritesAlphaForGood) {
  const auto sprite = Sprite(32.0f, 32.0f);
  CSpriteEffect effect(sprite.get());
  SpriteEffectDraw out;
  effect.Render(10.0f, 20.0f, 0.5f, &out, 2.0f, 100.9f);
  // 100.9 is cut, not rounded, to 100, which is 0x64.
  EXPECT_EQ(sprite->quad.v[0].colour, 0x64FFFFFFu);
  EXPECT_EQ(out.colour, 0x64FFFFFFu);
  EXPECT_EQ(out.x, 10.0f);
  EXPECT_EQ(out.rotation, 0.5f);
  // Drawing takes the lower of the sprite's present alpha and the one asked for, and writes it
  // back. To show the sprite brighter again, its owner has to reset the colour.
  effect.Render(10.0f, 20.0f, 0.0f, nullptr, 1.0f, 255.0f);  // never raised again
  EXPECT_EQ(sprite->quad.v[0].colour, 0x64FFFFFFu);
  effect.Render(10.0f, 20.0f, 0.0f, nullptr, 1.0f, -5.0f);  // below 0 is 0
  EXPECT_EQ(sprite->quad.v[0].colour, 0x00FFFFFFu);
  // The draw with alpha 0 still sends its quad to the engine.
  EXPECT_EQ(SpriteQuads(engine->quads).size(), 3u);
  EXPECT_TRUE(effect.IsFinished());
}

TEST_F(SpriteEffects, ScaleEffectIsFinishedAfterOneUpdateAndDrawnAboutItsCentre) {
  const auto sprite = Sprite(64.0f, 32.0f);
  CScaleEffect effect(sprite.get(), 120.0f, 700.0f);
  EXPECT_FALSE(effect.IsFinished());
  effect.Update(kDt);
  EXPECT_TRUE(effect.IsFinished());
  // Set after the update, so that the draw uses exactly 50 and not a value the update has moved.
  effect.percentage = 50.0f;
  SpriteEffectDraw out;
  effect.Render(100.0f, 100.0f, 0.0f, &out, 1.0f, 255.0f);
  ASSERT_EQ(engine->quads.size(), 1u);
  // The reported place is the top left corner of the scaled sprite: 132 - 32 / 2 = 116 and 116 -
  // 16 / 2 = 108. The scale-fade effect reports its centre instead.
  EXPECT_EQ(out.x, 116.0f);
  EXPECT_EQ(out.y, 108.0f);
  // Half size, centred where the whole sprite's centre (132, 116) was.
  EXPECT_EQ(engine->quads[0].v[0].x, 116.0f);
  EXPECT_EQ(engine->quads[0].v[0].y, 108.0f);
  EXPECT_EQ(engine->quads[0].v[2].x, 148.0f);
  EXPECT_EQ(engine->quads[0].v[2].y, 124.0f);
  // Drawing leaves the percentage alone, so drawing twice in a frame gives the same size.
  EXPECT_EQ(effect.percentage, 50.0f);
}

}  // namespace
