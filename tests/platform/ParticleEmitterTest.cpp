// Emitters of the particle layer over a recording device and atlas, with a
// seeded random stream: timelines and states, emission across step sizes,
// moves, direction and scale, curves, duplicates, atlas packing and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/particles/EffectFile.h"
#include "platform/particles/ParticleSystem.h"

namespace {

// Keeps what the particle layer asks of an atlas. Brackets, blend changes and draws share one
// list, calls, so their order can be checked, while the rectangles of loads and clears go into
// lists of their own.
class RecordingAtlas : public fxAtlas {
 public:
  using fxAtlas::fxAtlas;
  void ReleaseTexture() override { calls.push_back("release"); }
  // The request is recorded before the answer is chosen, so a refused load counts in loads too.
  // The retry test relies on that when it expects two entries.
  bool LoadImage(const fxImageChange& change) override {
    loads.push_back({change.x, change.y, change.width, change.height});
    names.push_back(change.fileName);
    return failing.count(change.fileName) == 0;
  }
  void ClearRect(const fxImageChange& change) override {
    clears.push_back({change.x, change.y, change.width, change.height});
  }
  void BeginEmitter() override { calls.push_back("emitter"); }
  void EndEmitter() override { calls.push_back("/emitter"); }
  void BeginBatch() override { calls.push_back("batch"); }
  void EndBatch() override { calls.push_back("/batch"); }
  void DrawParticle(const fxVertexRecord& vertex, const int* alphaLimit) override {
    calls.push_back("draw");
    draws.push_back(vertex);
    // A missing limit is stored as -1, so limits keeps one entry for each draw and shares its
    // index with draws.
    limits.push_back(alphaLimit ? *alphaLimit : -1);
  }
  void SetIntensity(bool intense) override { calls.push_back(intense ? "additive" : "alpha"); }

  std::vector<fxRect> loads, clears;
  std::vector<std::string> names, calls;
  std::vector<fxVertexRecord> draws;
  std::vector<int> limits;
  std::set<std::string> failing;
};

// Hands out recording atlases and remembers them. The system owns each atlas; the pointers kept
// here are for looking only and dangle once the owner has let the atlas go.
class RecordingDevice : public fxDevice {
 public:
  RecordingDevice() : fxDevice(1024, 768) {}
  bool Create() override {
    ++creates;
    return true;
  }
  void Release() override {}
  // Reports a loss once and clears the flag in the same step, so setting lost to true stands for a
  // single loss.
  bool IsLost() override { return std::exchange(lost, false); }
  std::unique_ptr<fxAtlas> CreateAtlas(int width, int height, const char* fileName) override {
    auto atlas = std::make_unique<RecordingAtlas>(width, height, fileName);
    // The set is copied when the atlas is made. Changing device.failing later does not reach an
    // existing atlas; a test has to change atlas.failing instead.
    atlas->failing = failing;
    atlases.push_back(atlas.get());
    return atlas;
  }
  std::vector<RecordingAtlas*> atlases;
  std::set<std::string> failing;
  bool lost = false;
  int creates = 0;
};

// One emitter with one type of motionless, long-lived particles.
fxEffectDesc Effect(float duration, std::vector<fxKey> rate, std::vector<fxBurst> bursts) {
  // Durations, key times and lives are in seconds and rates in particles per second, whereas
  // Update takes milliseconds. The life of 100 s and the limit of 10000 keep deaths and the cap
  // out of the way, so tests can compare plain particle counts.
  fxEffectDesc effect;
  fxImageDesc image;
  image.fileName = "dot.png";
  image.width = image.height = 8;
  effect.images = {image};
  fxEmitterDesc emitter;
  emitter.duration = duration;
  emitter.rate = std::move(rate);
  emitter.bursts = std::move(bursts);
  fxTypeDesc type;
  type.maxParticles = 10000;
  type.lifeMin = type.lifeMax = 100.0f;
  emitter.types = {type};
  effect.emitters = {emitter};
  return effect;
}

class ParticleEmitter : public testing::Test {
 protected:
  void SetUp() override {
    system.Init(&device, fxSettings());
    // A fixed seed makes the random choices the same on each run, so a failure can be repeated.
    system.Seed(1234);
  }
  // Loads the effect and answers its last emitter, looping or not.
  int Load(const fxEffectDesc& effect, bool loop = false) {
    // The effect goes through the file format instead of being handed over directly, so these
    // tests also depend on fxWriteEffect and LoadFile agreeing. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    const std::vector<uint8_t> bytes = fxWriteEffect(effect);
    EXPECT_GE(system.LoadFile(bytes.data(), bytes.size()), 1) << system.LastError();
    const int id = system.LastLoadedEmitter();
    system.SetLoop(id, loop);
    return id;
  }
  // This is the live list, not a copy, so later updates show through the reference. The id must
  // belong to an existing emitter, since the pointer from Emitter is followed unchecked.
  std::vector<fxParticle>& Particles(int id, int type = 0) {
    return system.Emitter(id)->Particles(type);
  }

  // The device is declared before the system so that it is destroyed after it; the system is given
  // a pointer to it in SetUp.
  RecordingDevice device;
  fxSystem system;
};

TEST_F(ParticleEmitter, IdsAreNeverReusedAndStaleIdsFindNothing) {
  const int first = Load(Effect(1.0f, {{0, 0}}, {{0, 1}}));
  const int copy = system.Duplicate(first);
  EXPECT_GT(copy, first);
  system.Delete(copy);
  EXPECT_FALSE(system.Exists(copy));
  EXPECT_GT(system.Duplicate(first), copy);
  // Three kinds of stale id: one that was deleted, the constant for no emitter, and a number that
  // was not handed out here.
  for (int none : {copy, FX_NO_EMITTER, 999}) {
    system.SetState(none, FX_PLAYING);
    EXPECT_FALSE(system.Update(none, 10.0f));
    EXPECT_EQ(system.GetState(none), FX_STOPPED);
    EXPECT_EQ(system.Duplicate(none), FX_NO_EMITTER);
    float x = 7, y = 7;
    EXPECT_FALSE(system.GetPosition(none, x, y));
    // A failed query must leave the caller's variables alone, so x still holds the 7 set above.
    EXPECT_EQ(x, 7.0f);
  }
}

TEST_F(ParticleEmitter, ABurstThatDoesNotLoopEndsAfterItsLongestLife) {
  fxEffectDesc effect = Effect(0.5f, {{0, 0}}, {{0.0f, 40}});
  effect.emitters[0].types[0].lifeMin = 0.5f;
  effect.emitters[0].types[0].lifeMax = 1.0f;
  const int id = Load(effect);
  system.SetState(id, FX_PLAYING);
  ASSERT_TRUE(system.Update(id, 10.0f));
  ASSERT_EQ(Particles(id).size(), 40u);
  // Lives are drawn at random between 0.5 and 1 s, so the expected end is taken from the particles
  // themselves.
  float longest = 0;
  for (const fxParticle& p : Particles(id)) longest = std::max(longest, p.life);

  // Starts at 0.01 because the update above already ran 10 ms. The loop adds the steps that
  // answered true, and the line after it adds the one that answered false, so time includes the
  // step in which the emitter ended.
  float time = 0.01f;
  while (system.Update(id, 10.0f)) {
    time += 0.01f;
    ASSERT_LT(time, 2.0f) << "the burst never ended";
  }
  time += 0.01f;
  EXPECT_EQ(system.GetState(id), FX_STOPPED);
  EXPECT_GE(time, longest - 1e-3f);
  // The end can be noticed up to one 10 ms step late; the extra millisecond absorbs the rounding
  // of the summed steps.
  EXPECT_LE(time, longest + 0.011f);
  EXPECT_EQ(system.Emitter(id)->ParticleCount(), 0u);
}

// At 100 per second a step of 0.25 ms is worth 0.025 particles and one of 12.5 ms is worth 1.25.
// The count comes out right only if the fraction left over is carried from one update to the next.
TEST_F(ParticleEmitter, TheRateGivesTheSameCountForEveryStepSize) {
  // 0.25 ms steps stand for frames far shorter than a millisecond.
  for (float step : {10.0f, 50.0f, 12.5f, 0.25f}) {
    const int id = Load(Effect(1.0f, {{0, 100}}, {}));
    system.SetState(id, FX_PLAYING);
    // The four step sizes and their sums are exact in a float, so each run covers exactly 1000 ms
    // and no step is lost to rounding.
    for (float done = 0; done + step <= 1000.0f; done += step) system.Update(id, step);
    EXPECT_EQ(Particles(id).size(), 100u) << "steps of " << step << " ms";
  }
}

// 3.6e9 ms are 3.6 million seconds, or 360 million passes of 0.01 s. Update has to cope with that
// in one call and still keep to maxParticles. Its answer tells whether the emitter is still
// running, which after so long is true just for the loop.
TEST_F(ParticleEmitter, AVeryLongStepStaysWithinTheLimits) {
  fxEffectDesc effect = Effect(0.01f, {{0, 100000}}, {{0.0f, 10000}});
  effect.emitters[0].types[0].emissionFactor = 100.0f;
  // A loop fills the type in its last passes; a single pass has long died.
  for (bool loop : {true, false}) {
    const int id = Load(effect, loop);
    system.SetState(id, FX_PLAYING);
    EXPECT_EQ(system.Update(id, 3.6e9f), loop);
    EXPECT_EQ(Particles(id).size(), loop ? 10000u : 0u);
  }
}

TEST_F(ParticleEmitter, RateKeysVaryTheEmissionOverTheTimeline) {
  // 0 per second rising to 200: 100 particles over the second.
  const int id = Load(Effect(1.0f, {{0, 0}, {1, 200}}, {}));
  system.SetState(id, FX_PLAYING);
  for (int i = 0; i < 50; ++i) system.Update(id, 10.0f);
  // The count follows the area under the rate curve. After 0.5 s the rate has reached 100, so 0.5
  // * 100 / 2 = 25 particles; after 1 s it is 1 * 200 / 2 = 100.
  EXPECT_EQ(Particles(id).size(), 25u);
  for (int i = 0; i < 50; ++i) system.Update(id, 10.0f);
  EXPECT_EQ(Particles(id).size(), 100u);
}

// Interrupting stops the emission but lets living particles finish, unlike FX_STOPPED, which
// removes them at once. The timeline of 10 s is far from over here, so the end can come from the
// interruption alone.
TEST_F(ParticleEmitter, AnInterruptedEmitterEmitsNothingAndEndsWithItsLastParticle) {
  fxEffectDesc effect = Effect(10.0f, {{0, 100}}, {});
  effect.emitters[0].types[0].lifeMin = effect.emitters[0].types[0].lifeMax = 0.3f;
  const int id = Load(effect);
  system.SetState(id, FX_PLAYING);
  for (int i = 0; i < 20; ++i) system.Update(id, 10.0f);
  const size_t living = Particles(id).size();
  ASSERT_GT(living, 0u);
  system.SetState(id, FX_INTERRUPTED);
  EXPECT_EQ(system.GetState(id), FX_INTERRUPTED);
  ASSERT_TRUE(system.Update(id, 10.0f));
  EXPECT_LE(Particles(id).size(), living);
  int frames = 0;
  while (system.Update(id, 10.0f)) ++frames;
  // The youngest particle has at most 0.3 s left, which is 30 steps of 10 ms. One step more is
  // allowed for rounding.
  EXPECT_LE(frames, 31);
  EXPECT_EQ(system.GetState(id), FX_STOPPED);
  // A stopped emitter stays stopped when interrupted.
  system.SetState(id, FX_INTERRUPTED);
  EXPECT_EQ(system.GetState(id), FX_STOPPED);
}

TEST_F(ParticleEmitter, AnImmediateStopLeavesNoParticle) {
  const int id = Load(Effect(1.0f, {{0, 100}}, {{0, 10}}));
  system.SetState(id, FX_PLAYING);
  system.Update(id, 100.0f);
  ASSERT_FALSE(Particles(id).empty());
  system.SetState(id, FX_STOPPED);
  EXPECT_TRUE(Particles(id).empty());
  // Stopping also ends the timeline: a further update answers false and must not bring the
  // emission back.
  EXPECT_FALSE(system.Update(id, 100.0f));
  EXPECT_TRUE(Particles(id).empty());
}

// One pass lasts 0.5 s and emits 3 + 2 particles. The life of 100 s outlasts the whole test, so
// the counts are running totals of what was emitted.
TEST_F(ParticleEmitter, ALoopingEmitterRestartsItsTimeline) {
  const int id = Load(Effect(0.5f, {{0, 0}}, {{0.0f, 3}, {0.25f, 2}}), true);
  system.SetState(id, FX_PLAYING);
  system.Update(id, 10.0f);
  EXPECT_EQ(Particles(id).size(), 3u);
  // This lands exactly on the end of the pass at 500 ms. The next pass's burst at time 0 is not
  // due yet, so the count is 5 and not 8.
  system.Update(id, 490.0f);
  EXPECT_EQ(Particles(id).size(), 5u);
  // One step across the end of the pass: the next pass's first burst.
  system.Update(id, 20.0f);
  EXPECT_EQ(Particles(id).size(), 8u);
  EXPECT_EQ(system.GetState(id), FX_PLAYING);
  // A long step runs several passes.
  system.Update(id, 1000.0f);
  // The step runs from 520 to 1520 ms: 2 from the rest of the second pass, 5 from the third and 3
  // from the start of the fourth, so 8 + 10 = 18.
  EXPECT_EQ(Particles(id).size(), 18u);

  system.SetLoop(id, false);
  // Turning the loop off lets the current pass finish. The fourth still owes its burst of 2, which
  // gives 20, and no fifth pass begins.
  system.Update(id, 1000.0f);
  EXPECT_EQ(Particles(id).size(), 20u);
  system.Update(id, 1000.0f);
  EXPECT_EQ(Particles(id).size(), 20u);
}

TEST_F(ParticleEmitter, AMoveWithParticlesShiftsThemAll) {
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 20}});
  effect.emitters[0].shape = fxShape::Circle;
  effect.emitters[0].shapeA = 30.0f;
  const int id = Load(effect);
  system.Move(id, 100, 100, true);
  system.SetState(id, FX_PLAYING);
  system.Update(id, 10.0f);
  // A copy is needed here, as the live list is about to be shifted by the move.
  const std::vector<fxParticle> before = Particles(id);
  system.Move(id, 150, 80, true);
  float x = 0, y = 0;
  ASSERT_TRUE(system.GetPosition(id, x, y));
  EXPECT_EQ(x, 150.0f);
  EXPECT_EQ(y, 80.0f);
  ASSERT_EQ(Particles(id).size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_FLOAT_EQ(Particles(id)[i].x, before[i].x + 50);
    EXPECT_FLOAT_EQ(Particles(id)[i].y, before[i].y - 20);
  }
}

TEST_F(ParticleEmitter, AMoveWithATailSpreadsNewParticlesAlongThePath) {
  // At 1000 per second the 100 ms step after the move gives 100 particles for a path of 200 by
  // 100, about 2 apart in x. That is why the first new one is expected below 4, and why y is half
  // of x along the line.
  const int id = Load(Effect(10.0f, {{0, 1000}}, {}));
  system.SetState(id, FX_PLAYING);
  system.Update(id, 10.0f);
  const size_t old = Particles(id).size();
  // With false as the last argument the living particles stay where they are, and the next update
  // spreads its births over the distance moved.
  system.Move(id, 200, 100, false);
  system.Update(id, 100.0f);
  const std::vector<fxParticle>& p = Particles(id);
  ASSERT_EQ(p.size(), old + 100);
  // Oldest first: the new ones run from the old place to the new one.
  for (size_t i = 0; i < old; ++i) EXPECT_EQ(p[i].x, 0.0f);
  for (size_t i = old + 1; i < p.size(); ++i) {
    EXPECT_GT(p[i].x, p[i - 1].x);
    EXPECT_FLOAT_EQ(p[i].y, p[i].x / 2);
  }
  EXPECT_LT(p[old].x, 4.0f);
  EXPECT_FLOAT_EQ(p.back().x, 200.0f);
  // Without a further move the next particles are born in place.
  system.Update(id, 10.0f);
  EXPECT_FLOAT_EQ(Particles(id).back().x, 200.0f);
  EXPECT_FLOAT_EQ(Particles(id)[old + 101].x, 200.0f);
}

TEST_F(ParticleEmitter, Direction90SendsParticlesUp) {
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 10}});
  // The type's own direction is set to 0 so that the emitter's 90 degrees alone decide where the
  // particles go.
  effect.emitters[0].types[0].direction = 0.0f;
  effect.emitters[0].types[0].speedMin = effect.emitters[0].types[0].speedMax = 100.0f;
  const int id = Load(effect);
  system.SetDirection(id, 90.0f);
  system.SetState(id, FX_PLAYING);
  system.Update(id, 100.0f);
  ASSERT_EQ(Particles(id).size(), 10u);
  for (const fxParticle& p : Particles(id)) {
    EXPECT_NEAR(p.vx, 0.0f, 1e-3f);
    // Screen y grows downwards, so up is negative: 100 per second for 0.1 s ends at y = -10. The x
    // speed is compared with a tolerance because the cosine of 90 degrees need not come out as
    // exactly 0 in floats.
    EXPECT_FLOAT_EQ(p.vy, -100.0f);
    EXPECT_NEAR(p.y, -10.0f, 1e-3f);
  }
}

TEST_F(ParticleEmitter, Scale2DoublesShapeSizesSpeedsAndGravity) {
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 10}});
  effect.emitters[0].shape = fxShape::Rectangle;
  effect.emitters[0].shapeA = 40.0f;
  effect.emitters[0].shapeB = 20.0f;
  fxTypeDesc& type = effect.emitters[0].types[0];
  type.speedMin = 10.0f;
  type.speedMax = 50.0f;
  type.spread = 360.0f;
  type.gravityY = 30.0f;
  type.sizeRandom = 0.5f;
  // Each run has a system of its own with the same seed, so both draw the same random numbers and
  // particle i of one run matches particle i of the other. The list is returned by value, which
  // matters because the system dies with the call.
  const auto run = [&](float scale) {
    fxSystem own;
    own.Init(&device, fxSettings());
    own.Seed(77);
    const std::vector<uint8_t> bytes = fxWriteEffect(effect);
    EXPECT_GE(own.LoadFile(bytes.data(), bytes.size()), 1);
    const int id = own.LastLoadedEmitter();
    // The scale is set before playing, so that the particles are already born with it.
    own.SetScale(id, scale);
    own.SetState(id, FX_PLAYING);
    own.Update(id, 10.0f);
    // The first step releases the burst; this longer one gives speed and gravity time to act, so
    // that their scaling shows in the positions too.
    own.Update(id, 250.0f);
    return own.Emitter(id)->Particles(0);
  };
  const std::vector<fxParticle> single = run(1.0f), twice = run(2.0f);
  ASSERT_EQ(single.size(), 10u);
  ASSERT_EQ(twice.size(), 10u);
  for (size_t i = 0; i < single.size(); ++i) {
    EXPECT_FLOAT_EQ(twice[i].x, 2 * single[i].x);
    EXPECT_FLOAT_EQ(twice[i].y, 2 * single[i].y);
    EXPECT_FLOAT_EQ(twice[i].vx, 2 * single[i].vx);
    EXPECT_FLOAT_EQ(twice[i].vy, 2 * single[i].vy);
    EXPECT_FLOAT_EQ(twice[i].size, 2 * single[i].size);
  }
}

TEST_F(ParticleEmitter, ColourAlphaAndSizeKeysHoldAtTheirLifeFractions) {
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 1}});
  fxTypeDesc& type = effect.emitters[0].types[0];
  type.lifeMin = type.lifeMax = 1.0f;
  type.size = {{0.0f, 10.0f}, {0.5f, 30.0f}, {1.0f, 20.0f}};
  type.colour = {{0.0f, 0xFF0000}, {0.5f, 0x00FF00}, {1.0f, 0x0000FF}};
  // The last alpha key stands at 0.5 and its value holds from there on. That gives 0x33 (0.2 * 255
  // = 51) at both 0.5 and 0.75, while at 0.25 alpha is 0.6, or 0x99.
  type.alpha = {{0.0f, 1.0f}, {0.5f, 0.2f}};
  const int id = Load(effect);
  ASSERT_TRUE(system.RefreshAtlases());
  RecordingAtlas& atlas = *device.atlases.at(0);
  system.SetState(id, FX_PLAYING);
  struct Expect {
    float step;  // ms since the last check
    float width;
    uint32_t argb;
  };
  // At 0.25 of the life the values lie halfway between the keys.
  for (const Expect& e : {Expect{250, 20.0f, 0x99808000u}, Expect{250, 30.0f, 0x3300FF00u},
                          Expect{250, 25.0f, 0x33008080u}}) {
    system.Update(id, e.step);
    // Dropping the earlier draws leaves the record of this render alone at index 0.
    atlas.draws.clear();
    system.Render(id, nullptr);
    ASSERT_EQ(atlas.draws.size(), 1u);
    const fxVertexRecord& r = atlas.draws[0];
    // The corners run around the quad: 0 to 1 spans the width and 0 to 3 the height.
    EXPECT_NEAR(r.corners[1].x - r.corners[0].x, e.width, 1e-3f);
    EXPECT_NEAR(r.corners[3].y - r.corners[0].y, e.width, 1e-3f);
    EXPECT_EQ(r.argb, e.argb) << std::hex << r.argb;
  }
}

// The copies get different running times, 500 and 100 ms at 100 per second, so a list shared by
// mistake would show up as a wrong count in one of them or in the prototype.
TEST_F(ParticleEmitter, ADuplicateHasParticlesOfItsOwn) {
  const int prototype = Load(Effect(1.0f, {{0, 100}}, {}));
  const int a = system.Duplicate(prototype), b = system.Duplicate(prototype);
  EXPECT_EQ(system.GetState(a), FX_STOPPED);
  system.SetState(a, FX_PLAYING);
  system.Update(a, 500.0f);
  system.SetState(b, FX_PLAYING);
  system.Update(b, 100.0f);
  EXPECT_EQ(Particles(a).size(), 50u);
  EXPECT_EQ(Particles(b).size(), 10u);
  EXPECT_TRUE(Particles(prototype).empty());
  system.Delete(a);
  EXPECT_EQ(Particles(b).size(), 10u);
}

TEST_F(ParticleEmitter, ImagesPackWithoutOverlapAndAFullAtlasOpensAnother) {
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 1}});
  effect.images.clear();
  // Widths run from 150 to 180 and heights from 200 to 236, in cycles of 7 and 5 so that the pairs
  // vary. Together the images cover 1,433,800 pixels and one 1024 x 1024 atlas has 1,048,576, so a
  // second one is needed.
  for (int i = 0; i < 40; ++i) {
    fxImageDesc image;
    image.fileName = "image" + std::to_string(i) + ".png";
    image.width = 150 + 5 * (i % 7);
    image.height = 200 + 9 * (i % 5);
    effect.images.push_back(image);
  }
  Load(effect);
  ASSERT_TRUE(system.RefreshAtlases());
  ASSERT_EQ(device.atlases.size(), 2u);
  size_t loaded = 0;
  for (const RecordingAtlas* atlas : device.atlases) {
    EXPECT_EQ(atlas->Width(), 1024);
    EXPECT_EQ(atlas->FileName(), "");
    const std::vector<fxRect>& rects = atlas->loads;
    loaded += rects.size();
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_GE(rects[i].x, 0);
      EXPECT_GE(rects[i].y, 0);
      EXPECT_LE(rects[i].x + rects[i].width, 1024);
      EXPECT_LE(rects[i].y + rects[i].height, 1024);
      for (size_t j = 0; j < i; ++j) {
        // Two rectangles are apart if one lies wholly to the left of, right of, above or below the
        // other. Shared edges are allowed, hence <= and not <.
        const bool apart = rects[i].x + rects[i].width <= rects[j].x ||
                           rects[j].x + rects[j].width <= rects[i].x ||
                           rects[i].y + rects[i].height <= rects[j].y ||
                           rects[j].y + rects[j].height <= rects[i].y;
        EXPECT_TRUE(apart) << "rectangles " << j << " and " << i;
      }
    }
  }
  EXPECT_EQ(loaded, 40u);
  // Images packed once are not loaded again.
  EXPECT_TRUE(system.RefreshAtlases());
  EXPECT_EQ(device.atlases[0]->loads.size() + device.atlases[1]->loads.size(), 40u);
}

TEST_F(ParticleEmitter, AnImageTooBigForAnEmptyAtlasIsScaledDownInSteps) {
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 1}});
  effect.images[0].width = 1500;
  effect.images[0].height = 600;
  Load(effect);
  ASSERT_TRUE(system.RefreshAtlases());
  const fxRect& rect = device.atlases.at(0)->loads.at(0);
  // Both sides shrink by 0.6. A factor of 0.7 would still be 1050 wide, too much for 1024, and the
  // exact limit of about 0.68 is not used because the size goes down in steps.
  EXPECT_EQ(rect.width, 900);
  EXPECT_EQ(rect.height, 360);
}

// Follows one image through a refused load and a successful retry. The place must be cleared and
// freed after the refusal, which shows in the retry landing at the same x.
TEST_F(ParticleEmitter, AFailedLoadGivesItsRectangleBackAndIsTriedAgain) {
  device.failing = {"broken.png"};
  fxEffectDesc effect = Effect(1.0f, {{0, 0}}, {{0, 1}});
  effect.images[0].fileName = "broken.png";
  const int id = Load(effect);
  EXPECT_FALSE(system.RefreshAtlases());
  RecordingAtlas& atlas = *device.atlases.at(0);
  ASSERT_EQ(atlas.clears.size(), 1u);
  EXPECT_EQ(atlas.clears[0].width, atlas.loads[0].width);
  EXPECT_EQ(atlas.clears[0].x, atlas.loads[0].x);
  // Nothing is drawn from an image that has no place.
  system.SetState(id, FX_PLAYING);
  system.Update(id, 10.0f);
  system.Render(id, nullptr);
  EXPECT_TRUE(atlas.draws.empty());
  // The atlas holds its own copy of the failing names, so the cure has to happen here and not on
  // the device.
  atlas.failing.clear();
  EXPECT_TRUE(system.RefreshAtlases());
  EXPECT_EQ(atlas.loads.size(), 2u);
  EXPECT_EQ(atlas.loads[1].x, atlas.clears[0].x);
  // No update is needed in between: the particle from before is still alive and can be drawn once
  // its image has a place.
  system.Render(id, nullptr);
  EXPECT_EQ(atlas.draws.size(), 1u);
}

TEST_F(ParticleEmitter, ALostDeviceIsCreatedAgainAndItsImagesReloaded) {
  Load(Effect(1.0f, {{0, 0}}, {{0, 1}}));
  ASSERT_TRUE(system.RefreshAtlases());
  RecordingAtlas& atlas = *device.atlases.at(0);
  system.RestoreDevice();
  // Neither Init nor a restore without a loss may create the device.
  EXPECT_EQ(device.creates, 0);
  EXPECT_EQ(atlas.loads.size(), 1u);
  device.lost = true;
  system.RestoreDevice();
  EXPECT_EQ(device.creates, 1);
  ASSERT_EQ(atlas.loads.size(), 2u);
  // The image returns to its old rectangle in the same atlas object, so texture coordinates worked
  // out from that place still hold.
  EXPECT_EQ(atlas.loads[1].x, atlas.loads[0].x);
  EXPECT_EQ(atlas.loads[1].y, atlas.loads[0].y);
  EXPECT_EQ(device.atlases.size(), 1u);
}

TEST_F(ParticleEmitter, RenderingGivesOneVertexRecordPerParticleOldestFirst) {
  fxEffectDesc effect = Effect(1.0f, {{0, 100}}, {});
  effect.emitters[0].types[0].blend = fxBlend::Additive;
  effect.emitters[0].types[0].speedMin = effect.emitters[0].types[0].speedMax = 50.0f;
  // With equal speeds to the right, age decides the distance: the oldest particle is farthest
  // right. This lets the draw order be read from falling x values.
  effect.emitters[0].types[0].direction = 0.0f;
  const int id = Load(effect);
  ASSERT_TRUE(system.RefreshAtlases());
  RecordingAtlas& atlas = *device.atlases.at(0);
  system.SetState(id, FX_PLAYING);
  system.Update(id, 200.0f);
  const int limit = 90;
  // The offset applies to the drawing alone; the particles keep their positions, so the centres
  // below are expected at p plus (10, -5).
  system.Render(id, &limit, 10.0f, -5.0f);
  const std::vector<fxParticle>& p = Particles(id);
  ASSERT_EQ(atlas.draws.size(), p.size());
  ASSERT_EQ(p.size(), 20u);
  for (size_t i = 0; i < p.size(); ++i) {
    const fxVertexRecord& r = atlas.draws[i];
    // Corners 0 and 2 are opposite, so their mean is the centre of the quad.
    const float cx = (r.corners[0].x + r.corners[2].x) / 2,
                cy = (r.corners[0].y + r.corners[2].y) / 2;
    EXPECT_NEAR(cx, p[i].x + 10.0f, 1e-3f);
    EXPECT_NEAR(cy, p[i].y - 5.0f, 1e-3f);
    EXPECT_EQ(atlas.limits[i], 90);
    if (i > 0) {
      EXPECT_GT(atlas.draws[i - 1].corners[0].x, r.corners[0].x);
    }
  }
  // The blend mode is set inside the batch and before the first particle.
  const std::vector<std::string> order(atlas.calls.begin(), atlas.calls.begin() + 3);
  EXPECT_EQ(order, (std::vector<std::string>{"emitter", "batch", "additive"}));
  EXPECT_EQ(atlas.calls[atlas.calls.size() - 2], "/batch");
  EXPECT_EQ(atlas.calls.back(), "/emitter");
  // The whole 8 x 8 image, one frame.
  const fxRect& place = atlas.loads.at(0);
  // Texture coordinates are fractions of the 1024-pixel atlas, so the place given to the image is
  // divided by that size.
  EXPECT_FLOAT_EQ(atlas.draws[0].corners[0].u, float(place.x) / 1024);
  EXPECT_FLOAT_EQ(atlas.draws[0].corners[2].v, float(place.y + 8) / 1024);
}

TEST_F(ParticleEmitter, ParticlesCanBeWalkedAndMovedWhileLocked) {
  const int id = Load(Effect(1.0f, {{0, 0}}, {{0, 3}}));
  system.SetState(id, FX_PLAYING);
  system.Update(id, 10.0f);
  // The effect has a single type, index 0, so asking for index 1 must fail.
  EXPECT_FALSE(system.LockParticles(id, 1));
  ASSERT_TRUE(system.LockParticles(id, 0));
  int walked = 0;
  while (const fxParticle* p = system.NextParticle()) {
    EXPECT_EQ(p->x, 0.0f);
    // MoveParticle acts on the particle that NextParticle returned last. The three get x = 10, 20
    // and 30, which is why index 2 is checked for 30 afterwards.
    system.MoveParticle(float(++walked) * 10, 5);
  }
  system.UnlockParticles();
  EXPECT_EQ(walked, 3);
  EXPECT_EQ(Particles(id)[2].x, 30.0f);
  // An update ends a walk.
  ASSERT_TRUE(system.LockParticles(id, 0));
  system.Update(id, 10.0f);
  // An update can add and remove particles, so the walk is over after it and the next call answers
  // null.
  EXPECT_EQ(system.NextParticle(), nullptr);
}

}  // namespace
