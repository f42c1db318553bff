/*
 * Follows engSpriteParticles from the bytes of its file to the quads it draws. ParticleFile builds
 * a 128-byte record, the fixture serves it under one name and loads a system from it, and the
 * tests then drive the system or write its particle slots directly. Live particles fill the slots
 * from 0 to aliveCount - 1, so a test that fills slots by hand must set the count too, and it sets
 * emission to 0 to keep newcomers out. Particles are emitted only after Fire, but Update moves and
 * ages the live ones in a stopped system as well. Where chance matters, the engine is given the
 * fractions for the coming draws.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/QuadSprite.h"
#include "engine/RecordingEngine.h"
#include "engine/SpriteParticles.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Byte offsets of the particle file's fields.
enum Offset : size_t {
  // A name ending in MIN or START marks the first float of a run, and the tests reach the others
  // by adding 4 each: SPEED_MIN + 4 = 36 is the top speed, and SIZE_START + 8 = 72 the size
  // variation.
  EMISSION = 4,
  LIFETIME = 8,
  LIFE_MIN = 12,
  LIFE_MAX = 16,
  DIRECTION = 20,
  SPREAD = 24,
  RELATIVE = 28,
  SPEED_MIN = 32,
  GRAVITY_MIN = 40,
  RADIAL_MIN = 48,
  TANGENTIAL_MIN = 56,
  SIZE_START = 64,
  SPIN_START = 76,
  COLOUR_START = 88,
  COLOUR_END = 104,
  COLOUR_VAR = 120,
  ALPHA_VAR = 124,
};

// A particle file written byte by byte, little-endian.
class ParticleFile {
 public:
  // Starts from a record that loads and runs: 30 particles a second without end, each living 10
  // seconds, white and of size 1. The particle life has to be above zero, or the file is refused.
  // All other fields stay zero, so particles neither move nor spin unless a test says so.
  ParticleFile() {
    Int(EMISSION, 30);
    Float(LIFETIME, -1.0f);
    Float(LIFE_MIN, 10.0f);
    Float(LIFE_MAX, 10.0f);
    Float(SIZE_START, 1.0f);
    Float(SIZE_START + 4, 1.0f);
    for (size_t k = 0; k < 4; ++k) {
      Float(COLOUR_START + 4 * k, 1.0f);
      Float(COLOUR_END + 4 * k, 1.0f);
    }
  }
  // Shifts the value out lowest byte first, so the layout does not depend on the machine running
  // the test: 30 becomes 1E 00 00 00. The offset must leave room for four bytes within the record.
  // Returning the object allows calls to be chained.
  ParticleFile& Int(size_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>(value >> (8 * k));
    return *this;
  }
  // Keeps the float's bit pattern instead of converting its value: -1 is 0xBF800000 and is stored
  // as 00 00 80 BF.
  ParticleFile& Float(size_t offset, float value) {
    return Int(offset, std::bit_cast<uint32_t>(value));
  }

  std::string bytes = std::string(128, '\0');
};

class SpriteParticlesTest : public RecordingEngineTest {
 protected:
  void SetUp() override {
    RecordingEngineTest::SetUp();
    sprite = std::make_unique<engQuadSprite>(engTextureHandle(), 0.0f, 0.0f, 16.0f, 16.0f);
  }
  void TearDown() override {
    // The sprite goes before the base fixture is torn down, the reverse of the order in SetUp.
    sprite.reset();
    RecordingEngineTest::TearDown();
  }

  // Replaces fx.psi on each call, so one test can load several different records. The system keeps
  // a plain pointer to the fixture's sprite, which must outlive it. That holds because a test's
  // local systems are gone before TearDown runs.
  std::unique_ptr<engSpriteParticles> Load(const ParticleFile& file) {
    engine->files["fx.psi"] = file.bytes;
    auto system = std::make_unique<engSpriteParticles>("fx.psi", sprite.get());
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(system->IsLoaded());
    return system;
  }

  std::unique_ptr<engQuadSprite> sprite;
};

}  // namespace

TEST_F(SpriteParticlesTest, ReadsEveryFieldOfTheRecordLittleEndian) {
  ParticleFile file;
  file.Int(0, 0xDEADBEEF);  // the file's sprite slot is ignored
  file.Int(EMISSION, static_cast<uint32_t>(-7));
  file.Int(RELATIVE, 0xFFFFFF01);  // flag byte, then padding
  // Each float gets its own offset plus a half, 8.5, 12.5 and so on, so a field read from the
  // wrong place shows which place it was.
  for (size_t offset = 8; offset < 128; offset += 4) {
    if (offset != RELATIVE) file.Float(offset, static_cast<float>(offset) + 0.5f);
  }
  file.bytes += "trailing bytes are not part of the record";
  auto system = Load(file);
  const engSpriteParticlesInfo& info = system->info;
  EXPECT_EQ(info.sprite, sprite.get());
  EXPECT_EQ(info.emission, -7);
  EXPECT_TRUE(info.relative);
  // Listed in file order from offset 8, so entry k belongs to offset 8 + 4 * k. The -1 fills entry
  // 5, which is offset 28, the flag that is no float. It keeps the later entries in step and is
  // skipped in the loop.
  const float fields[] = {info.lifetime,
                          info.particleLifeMin,
                          info.particleLifeMax,
                          info.direction,
                          info.spread,
                          -1.0f,
                          info.speedMin,
                          info.speedMax,
                          info.gravityMin,
                          info.gravityMax,
                          info.radialAccelMin,
                          info.radialAccelMax,
                          info.tangentialAccelMin,
                          info.tangentialAccelMax,
                          info.sizeStart,
                          info.sizeEnd,
                          info.sizeVar,
                          info.spinStart,
                          info.spinEnd,
                          info.spinVar,
                          info.colourStart.r,
                          info.colourStart.g,
                          info.colourStart.b,
                          info.colourStart.a,
                          info.colourEnd.r,
                          info.colourEnd.g,
                          info.colourEnd.b,
                          info.colourEnd.a,
                          info.colourVar,
                          info.alphaVar};
  for (size_t k = 0; k < std::size(fields); ++k) {
    const size_t offset = 8 + 4 * k;
    if (offset != RELATIVE) {
      EXPECT_EQ(fields[k], offset + 0.5f) << "offset " << offset;
    }
  }
  // An age of -2 marks a system that is not emitting, -1 one that emits without end, and values
  // from 0 up count the running time.
  EXPECT_EQ(system->age, -2.0f);
  EXPECT_EQ(system->scale, 1.0f);
  EXPECT_EQ(system->aliveCount, 0);
  EXPECT_TRUE(system->boundingBox.clean);

  ParticleFile off;
  // Only the lowest byte is the flag. Reading all four bytes as one number would give true here.
  off.Int(RELATIVE, 0xFFFFFF00);
  EXPECT_FALSE(Load(off)->info.relative);
}

TEST_F(SpriteParticlesTest, RefusesFilesItCannotUse) {
  // Has the full length and differs from a usable file only in its particle life, so it gets past
  // the size check and reaches the second refusal.
  ParticleFile noLife;
  noLife.Float(LIFE_MIN, 0.0f).Float(LIFE_MAX, 0.0f);
  const struct {
    const char* what;
    std::string bytes;
    const char* log;
  } cases[] = {
      {"short", std::string(127, '\x01'), "Particle system fx.psi has incorrect format."},
      {"empty", std::string(), "Particle system fx.psi has incorrect format."},
      {"no particle life", noLife.bytes, "Particle system fx.psi has no particle life."},
  };
  for (const auto& c : cases) {
    engine->log.clear();
    engine->files["fx.psi"] = c.bytes;
    engSpriteParticles system("fx.psi", sprite.get());
    EXPECT_FALSE(system.IsLoaded()) << c.what;
    // A refused file leaves none of its values behind, and the sprite passed to the constructor is
    // kept all the same.
    EXPECT_EQ(system.info.emission, 0) << c.what;
    EXPECT_EQ(system.info.sprite, sprite.get()) << c.what;
    EXPECT_EQ(engine->log, std::vector<std::string>{c.log}) << c.what;
    // The file's contents have to be released on the refusing paths too.
    EXPECT_EQ(engine->FilesHeld(), 0u) << c.what;
    // An unusable system neither emits nor draws.
    system.Fire();
    system.Update(1.0f);
    system.Render();
    EXPECT_EQ(system.aliveCount, 0) << c.what;
    EXPECT_TRUE(engine->quads.empty()) << c.what;
  }

  engSpriteParticles missing("missing.psi", sprite.get());
  EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(SpriteParticlesTest, EmissionCarriesTheFractionToTheNextUpdate) {
  auto system = Load(ParticleFile{});
  system->Fire();
  EXPECT_EQ(system->age, -1.0f);  // endless
  // 30 a second for 0.05 s gives 1.5: one particle is made and 0.5 is kept. The next update has
  // 1.5 + 0.5 = 2, which brings the count to 3.
  system->Update(0.05f);          // 1.5 needed
  EXPECT_EQ(system->aliveCount, 1);
  EXPECT_NEAR(system->emissionResidue, 0.5f, 1e-5f);
  system->Update(0.05f);
  EXPECT_EQ(system->aliveCount, 3);
  EXPECT_NEAR(system->emissionResidue, 0.0f, 1e-5f);

  // Endless emission never ends by itself; Stop ends it.
  for (int k = 0; k < 10; ++k) system->Update(0.1f);
  EXPECT_EQ(system->age, -1.0f);
  EXPECT_EQ(system->aliveCount, 33);
  system->Stop();
  // A plain Stop ends the emission only, and the live particles carry on. Passing true removes
  // them as well.
  system->Update(1.0f);
  EXPECT_EQ(system->aliveCount, 33);
  system->Stop(true);
  EXPECT_EQ(system->aliveCount, 0);
}

TEST_F(SpriteParticlesTest, EmissionEndsWithTheLifetime) {
  ParticleFile file;
  file.Float(LIFETIME, 2.0f).Int(EMISSION, 10);
  auto system = Load(file);
  system->Fire();
  EXPECT_EQ(system->age, 0.0f);
  system->Update(1.0f);
  EXPECT_EQ(system->age, 1.0f);
  EXPECT_EQ(system->aliveCount, 10);
  // The age would reach 1.0 + 1.5 = 2.5, past the lifetime of 2. The system stops first, so the
  // second of lifetime that was left adds no particles.
  system->Update(1.5f);  // the lifetime ends before this update's emission
  EXPECT_EQ(system->age, -2.0f);
  EXPECT_EQ(system->aliveCount, 10);
  system->Fire();  // restarts, the live particles stay
  system->Update(0.5f);
  EXPECT_EQ(system->aliveCount, 15);
}

TEST_F(SpriteParticlesTest, NeverMoreThanFiveHundredParticles) {
  ParticleFile file;
  file.Int(EMISSION, 100000);
  auto system = Load(file);
  system->Fire();
  system->Update(1.0f);
  EXPECT_EQ(system->aliveCount, MAX_PARTICLES);
  EXPECT_EQ(system->emissionResidue, 0.0f);  // the dropped rest is not carried
  // 1 / 1024 is exact in binary, and so are 97.65625 and its fraction. That is why the residue can
  // be compared without a tolerance.
  system->Update(1.0f / 1024.0f);            // 97.65625 needed, no slot free
  EXPECT_EQ(system->aliveCount, MAX_PARTICLES);
  EXPECT_EQ(system->emissionResidue, 0.65625f);

  // Frees slots 0, 50 and so on up to 300: with a terminal age of 0 these particles die in the
  // next update.
  for (int k = 0; k < 7; ++k) system->particles[k * 50].terminalAge = 0.0f;
  system->Update(0.001f);  // 7 die, 100 needed: only 7 slots
  EXPECT_EQ(system->aliveCount, MAX_PARTICLES);
  int newborn = 0;
  // A particle made in an update is not aged by that same update, so age 0 singles out the
  // newcomers. The survivors have aged by at least 1 / 1024.
  for (int k = 0; k < MAX_PARTICLES; ++k) newborn += system->particles[k].age == 0.0f;
  EXPECT_EQ(newborn, 7);

  // Counts far past any integer are still only a full system.
  system->Stop(true);
  // INT_MAX times a million seconds is about 2e15. Converting such a float to an int is undefined,
  // so the count has to be limited while it is still a float.
  system->info.emission = INT_MAX;
  system->Fire();
  system->Update(1.0e6f);
  EXPECT_EQ(system->aliveCount, MAX_PARTICLES);
  EXPECT_TRUE(std::isfinite(system->emissionResidue));
}

TEST_F(SpriteParticlesTest, ADyingParticleIsReplacedByTheLastInTheSameUpdate) {
  ParticleFile file;
  file.Int(EMISSION, 0);
  auto system = Load(file);
  // Slots 0 and 3 run out at 0.05, within the update of 0.1. Slot 0 takes over the last particle,
  // 4, and is looked at again. Slot 3 is by then the last one itself and just drops off, which
  // leaves 4, 1, 2.
  const float terminal[] = {0.05f, 10.0f, 10.0f, 0.05f, 10.0f};
  for (int k = 0; k < 5; ++k) {
    system->particles[k].terminalAge = terminal[k];
    system->particles[k].size = static_cast<float>(k);  // marks the particle
  }
  system->aliveCount = 5;
  system->Update(0.1f);
  ASSERT_EQ(system->aliveCount, 3);
  const float survivors[] = {4.0f, 1.0f, 2.0f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(system->particles[k].size, survivors[k]) << "slot " << k;
    // The particle moved into slot 0 must be aged as well. Stepping on to the next slot after a
    // swap would leave it at 0.
    EXPECT_FLOAT_EQ(system->particles[k].age, 0.1f) << "slot " << k << " was skipped";
  }
}

TEST_F(SpriteParticlesTest, ParticlesMoveUnderTheirAccelerations) {
  ParticleFile file;
  file.Int(EMISSION, 0);
  auto system = Load(file);
  // The system is stopped, so this places the emitter at once. The direction of the radial pull is
  // measured from here to the particle.
  system->MoveTo(100.0f, 100.0f);
  engSpriteParticle& p = system->particles[0];
  p.terminalAge = 10.0f;
  p.location = {110.0f, 100.0f};  // to the right of the emitter
  p.velocity = {0.0f, 0.0f};
  p.gravity = 10.0f;
  p.radialAccel = 100.0f;
  p.tangentialAccel = 50.0f;
  p.spinDelta = 2.0f;
  p.sizeDelta = -1.0f;
  p.size = 1.0f;
  p.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  p.colourDelta = {-1.0f, -0.5f, 0.0f, -2.0f};
  system->aliveCount = 1;
  system->Update(0.1f);
  // Outwards along x, the tangent along +y, gravity along +y; the direction
  // is normalised only approximately.
  EXPECT_NEAR(p.velocity.x, 10.0f, 0.02f);
  EXPECT_NEAR(p.velocity.y, 5.0f + 1.0f, 0.01f);
  EXPECT_NEAR(p.location.x, 111.0f, 0.002f);
  EXPECT_NEAR(p.location.y, 100.6f, 0.001f);
  EXPECT_FLOAT_EQ(p.spin, 0.2f);
  EXPECT_FLOAT_EQ(p.size, 0.9f);
  EXPECT_FLOAT_EQ(p.colour.r, 0.9f);
  EXPECT_FLOAT_EQ(p.colour.g, 0.95f);
  EXPECT_FLOAT_EQ(p.colour.b, 1.0f);
  EXPECT_FLOAT_EQ(p.colour.a, 0.8f);
}

TEST_F(SpriteParticlesTest, NewParticlesDrawTheirRangesInOrder) {
  ParticleFile file;
  file.Int(EMISSION, 1)
      .Float(LIFE_MIN, 2.0f)
      .Float(LIFE_MAX, 4.0f)
      .Float(DIRECTION, 0.0f)
      .Float(SPREAD, 1.0f)
      .Float(SPEED_MIN, 10.0f)
      .Float(SPEED_MIN + 4, 20.0f)
      .Float(GRAVITY_MIN, 1.0f)
      .Float(GRAVITY_MIN + 4, 2.0f)
      .Float(RADIAL_MIN, 3.0f)
      .Float(RADIAL_MIN + 4, 4.0f)
      .Float(TANGENTIAL_MIN, 5.0f)
      .Float(TANGENTIAL_MIN + 4, 6.0f)
      .Float(SIZE_START, 1.0f)
      .Float(SIZE_START + 4, 3.0f)
      .Float(SIZE_START + 8, 0.5f)
      .Float(SPIN_START, 0.0f)
      .Float(SPIN_START + 4, 4.0f)
      .Float(SPIN_START + 8, 0.25f)
      .Float(COLOUR_START, 0.0f)
      .Float(COLOUR_START + 4, 0.2f)
      .Float(COLOUR_START + 8, 0.4f)
      .Float(COLOUR_START + 12, 1.0f)
      .Float(COLOUR_END, 1.0f)
      .Float(COLOUR_END + 4, 0.2f)
      .Float(COLOUR_END + 8, 0.0f)
      .Float(COLOUR_END + 12, 0.0f)
      .Float(COLOUR_VAR, 0.5f)
      .Float(ALPHA_VAR, 1.0f);
  auto system = Load(file);
  system->MoveTo(50.0f, 60.0f);
  system->Fire();
  // The fractions are used up in the order of the draws: a life of 3, the start of the path, no
  // jitter in x, the top of the jitter in y, the middle of the spread and the middle speed. Later
  // draws have no fraction left and return the first bound of their range.
  engine->randomFractions = {0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f};
  system->Update(1.0f);
  ASSERT_EQ(system->aliveCount, 1);
  // The order of the draws is part of what is tested, as the fractions would otherwise land on
  // other fields. Sizes, spins and colours are drawn from the start value to start + (end - start)
  // * variation: size 1 + 2 * 0.5 = 2, blue 0.4 - 0.4 * 0.5 = 0.2.
  const std::vector<std::pair<float, float>> ranges = {
      {2, 4}, {0, 1}, {-2, 2}, {-2, 2},   {0, 1},       {10, 20},     {1, 2}, {3, 4},
      {5, 6}, {1, 2}, {0, 1},  {0, 0.5f}, {0.2f, 0.2f}, {0.4f, 0.2f}, {1, 0}};
  EXPECT_EQ(engine->randomCalls, ranges);

  const engSpriteParticle& p = system->particles[0];
  EXPECT_EQ(p.age, 0.0f);
  EXPECT_EQ(p.terminalAge, 3.0f);
  EXPECT_FLOAT_EQ(p.location.x, 50.0f);  // the path is one point
  EXPECT_FLOAT_EQ(p.location.y, 62.0f);  // the jitter's top
  // Angle -pi/2 + 0.5 - 0.5 (upwards) at the middle speed.
  EXPECT_NEAR(p.velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -15.0f, 1e-5f);
  EXPECT_EQ(p.gravity, 1.0f);
  EXPECT_EQ(p.size, 1.0f);
  // Each delta leads from the drawn value to the end value within this particle's own life: (3 -
  // 1) / 3 for the size.
  EXPECT_FLOAT_EQ(p.sizeDelta, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.spinDelta, 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.colourDelta.r, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.colourDelta.g, 0.0f);
  EXPECT_FLOAT_EQ(p.colourDelta.b, -0.4f / 3.0f);
  EXPECT_FLOAT_EQ(p.colourDelta.a, -1.0f / 3.0f);
}

TEST_F(SpriteParticlesTest, RelativeDirectionFollowsTheEmittersMotion) {
  for (bool relative : {false, true}) {
    ParticleFile file;
    file.Int(EMISSION, 1)
        .Int(RELATIVE, relative)
        .Float(SPEED_MIN, 10.0f)
        .Float(SPEED_MIN + 4, 10.f);
    auto system = Load(file);
    system->Fire();
    // Fire has to come first. While the system is stopped, MoveTo sets the old location too, and
    // there would be no motion to follow.
    system->MoveTo(10.0f, 0.0f);  // moving right
    system->Update(1.0f);
    ASSERT_EQ(system->aliveCount, 1);
    const engVector v = system->particles[0].velocity;
    // Direction 0 emits upwards; relative to the motion it trails behind.
    EXPECT_NEAR(v.x, relative ? -10.0f : 0.0f, 1e-4f) << relative;
    EXPECT_NEAR(v.y, relative ? 0.0f : -10.0f, 1e-4f) << relative;
  }
}

TEST_F(SpriteParticlesTest, MoveToSpreadsNewParticlesAlongThePath) {
  ParticleFile file;
  file.Int(EMISSION, 2);
  auto system = Load(file);
  // While stopped both locations jump, so nothing streaks from the origin.
  system->MoveTo(100.0f, 40.0f);
  EXPECT_EQ(system->prevX, 100.0f);
  EXPECT_EQ(system->prevY, 40.0f);
  system->Fire();
  // Running: the old location stays as the path's start.
  system->MoveTo(200.0f, 80.0f);
  EXPECT_EQ(system->prevX, 100.0f);
  EXPECT_EQ(system->locationX, 200.0f);
  // The second fraction picks the point on the path: 100 + 0.25 * 100 = 125 and 40 + 0.25 * 40 =
  // 50. The two halves after it cancel the jitter of -2 to 2. The second particle gets minima, the
  // path's start and a jitter of -2, hence 98.
  engine->randomFractions = {0.0f, 0.25f, 0.5f, 0.5f};
  system->Update(1.0f);
  ASSERT_EQ(system->aliveCount, 2);
  EXPECT_FLOAT_EQ(system->particles[0].location.x, 125.0f);
  EXPECT_FLOAT_EQ(system->particles[0].location.y, 50.0f);
  EXPECT_FLOAT_EQ(system->particles[1].location.x, 98.0f);  // next draws are minima
  // Update ends by taking the present location as the start of the next path, so no stretch is
  // covered twice.
  EXPECT_EQ(system->prevX, 200.0f);
  EXPECT_EQ(system->prevY, 80.0f);

  // Moving the particles along shifts them and the path's start.
  system->MoveTo(210.0f, 70.0f, true);
  EXPECT_FLOAT_EQ(system->particles[0].location.x, 135.0f);
  EXPECT_FLOAT_EQ(system->particles[0].location.y, 40.0f);
  EXPECT_EQ(system->prevX, 210.0f);
  EXPECT_EQ(system->prevY, 70.0f);
}

TEST_F(SpriteParticlesTest, TracksTheBoundingBoxOfLiveParticles) {
  ParticleFile file;
  file.Int(EMISSION, 0);
  auto system = Load(file);
  system->trackBoundingBox = true;
  const float xs[] = {5.0f, -3.0f, 12.0f};
  for (int k = 0; k < 3; ++k) {
    system->particles[k].terminalAge = 1.0f;
    system->particles[k].location = {xs[k], xs[k] * 2.0f};
  }
  system->aliveCount = 3;
  // A step of zero leaves the particles in place but still computes the box. It encloses their
  // locations alone, without the size of the sprite.
  system->Update(0.0f);
  EXPECT_FALSE(system->boundingBox.clean);
  EXPECT_EQ(system->boundingBox.x1, -3.0f);
  EXPECT_EQ(system->boundingBox.x2, 12.0f);
  EXPECT_EQ(system->boundingBox.y1, -6.0f);
  EXPECT_EQ(system->boundingBox.y2, 24.0f);
  system->Update(2.0f);  // all die: the box is emptied
  EXPECT_TRUE(system->boundingBox.clean);
}

TEST_F(SpriteParticlesTest, RenderDrawsEachParticleWithItsColourAndTransform) {
  ParticleFile file;
  file.Int(EMISSION, 0);
  auto system = Load(file);
  sprite->SetColor(0x40123456);
  engSpriteParticle& p = system->particles[0];
  p.location = {10.0f, 20.0f};
  p.size = 2.0f;
  p.colour = {1.0f, 0.5f, 0.0f, 1.0f};
  system->particles[1] = p;
  system->particles[1].colour = {0.0f, 0.0f, 1.0f, 0.5f};
  system->particles[1].spin = kPi / 4.0f;
  system->particles[1].age = 2.0f;  // drawn turned by spin * age
  system->aliveCount = 2;
  system->scale = 0.5f;
  system->translationX = 100.0f;
  system->translationY = 200.0f;

  system->Render();
  ASSERT_EQ(engine->quads.size(), 2u);
  const engQuadPrim& first = engine->quads[0];
  EXPECT_EQ(first.v[0].colour, 0xFFFF7F00u);
  // Locations are scaled before the shift is added: 10 * 0.5 + 100 = 105 and 20 * 0.5 + 200 = 210.
  EXPECT_FLOAT_EQ(first.v[0].x, 105.0f);
  EXPECT_FLOAT_EQ(first.v[0].y, 210.0f);
  EXPECT_FLOAT_EQ(first.v[2].x, 121.0f);  // 16 * size 2 * scale 0.5
  EXPECT_FLOAT_EQ(first.v[2].y, 226.0f);
  const engQuadPrim& second = engine->quads[1];
  // Channels are cut off, not rounded: 0.5 * 255 = 127.5 becomes 7F.
  EXPECT_EQ(second.v[0].colour, 0x7F0000FFu);
  // An eighth of a turn times age 2 is a quarter turn. It swings the top right corner from 16 to
  // the right of the location to 16 below it, 210 + 16 = 226.
  EXPECT_NEAR(second.v[1].x, 105.0f, 1e-4f);  // a quarter turn
  EXPECT_NEAR(second.v[1].y, 226.0f, 1e-4f);
  // Render recolours the shared sprite for each particle, so it must put the old colour back for
  // other users of that sprite.
  for (const engVtx& v : sprite->quad.v) EXPECT_EQ(v.colour, 0x40123456u);  // restored

  const int alpha = 128;
  engine->quads.clear();
  system->Render(&alpha);
  // An alpha passed in replaces that of the particles: both quads get 80, though their own values
  // would give FF and 7F.
  EXPECT_EQ(engine->quads[0].v[0].colour, 0x80FF7F00u);
  EXPECT_EQ(engine->quads[1].v[3].colour, 0x800000FFu);

  // A negative start red keeps the sprite's own colour and fades its alpha.
  system->info.colourStart.r = -1.0f;
  engine->quads.clear();
  system->Render();
  // Only red, green and blue come from the sprite. Its alpha of 40 is not mixed in, and the
  // particle's own alpha is used.
  EXPECT_EQ(engine->quads[0].v[0].colour, 0xFF123456u);
  EXPECT_EQ(engine->quads[1].v[0].colour, 0x7F123456u);
  engine->quads.clear();
  system->Render(&alpha);
  EXPECT_EQ(engine->quads[1].v[0].colour, 0x80123456u);
  for (const engVtx& v : sprite->quad.v) EXPECT_EQ(v.colour, 0x40123456u);
}

TEST_F(SpriteParticlesTest, ColourChannelsOutsideTheirRangeAreClamped) {
  ParticleFile file;
  file.Int(EMISSION, 0);
  auto system = Load(file);
  sprite->SetColor(0x40123456);
  system->particles[0].colour = {1e10f, -5.0f, 0.5f, -2.0f};
  // NaN compares false with everything, so a clamp that only tests for too small and too large
  // would let it through. Here it has to end as 0. Clamping must come before the conversion to an
  // integer, which is undefined for values such as 1e10.
  system->particles[1].colour = {std::nanf(""), 2.0f, -1e30f, 3.0f};
  system->aliveCount = 2;
  system->Render();
  ASSERT_EQ(engine->quads.size(), 2u);
  EXPECT_EQ(engine->quads[0].v[0].colour, 0x00FF007Fu);
  EXPECT_EQ(engine->quads[1].v[0].colour, 0xFF00FF00u);
  // The sprite's own colour with a negative alpha.
  system->info.colourStart.r = -1.0f;
  engine->quads.clear();
  system->Render();
  // The path that keeps the sprite's colour needs the same limits: alpha -2 gives 00 and alpha 3
  // gives FF.
  EXPECT_EQ(engine->quads[0].v[0].colour, 0x00123456u);
  EXPECT_EQ(engine->quads[1].v[0].colour, 0xFF123456u);
}
