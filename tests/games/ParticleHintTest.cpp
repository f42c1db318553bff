// The particle hint: its states over a scripted walk of the stream's
// particles, the event it posts when its glow ends, its fade-out and the
// direction of its stream.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameBench.h"
#include "games/BaseGame.h"
#include "games/ParticleHint.h"
#include "media/ParticleManager.h"
#include "platform/particles/Emitter.h"
#include "xml/GameParams.h"

namespace {

// The stream's particles as the test places them: one type of particles.
class ScriptedWalk : public IParticleWalk {
 public:
  int TypeCount(int emitter) override { return emitter == -1 ? 0 : 1; }
  // Each Lock rewinds the walk, so a test can replace the vector between updates and have it read
  // from its first particle.
  bool Lock(int /*emitter*/, int /*type*/) override {
    m_Next = 0;
    return true;
  }
  const fxParticle* Next() override {
    return m_Next < particles.size() ? &particles[m_Next++] : nullptr;
  }
  // Moves the particle that Next returned last, which sits one before m_Next. A Next must come
  // first after Lock, because with m_Next at 0 the unsigned index would wrap round.
  void Move(float x, float y) override {
    particles[m_Next - 1].x = x;
    particles[m_Next - 1].y = y;
  }
  void Unlock() override {}

  std::vector<fxParticle> particles;

 private:
  size_t m_Next = 0;
};

fxParticle At(float x, float y) {
  fxParticle particle;
  particle.x = x;
  particle.y = y;
  return particle;
}

class ParticleHint : public testing::Test {
 protected:
  // The radius and the walk are global to all hints, so they are set before the hint creates its
  // emitters, and the parameters are kept for TearDown to put back.
  void SetUp() override {
    saved = g_GameParams;
    g_GameParams.hint_radius = 10.0f;
    CParticleHint::SetParticleWalk(&walk);
    hint.CreateEmitters();
  }
  void TearDown() override {
    hint.FreeEmitters();
    // The class keeps a plain pointer to the walk, which is a member of this fixture, so it must
    // be taken back before the fixture dies.
    CParticleHint::SetParticleWalk(nullptr);
    g_GameParams = saved;
  }
  void Aim(float fromX, float fromY, float toX, float toY) {
    // SetPath takes the target first and the start second, the reverse of the order in Aim.
    const float target[2] = {toX, toY}, start[2] = {fromX, fromY};
    hint.SetPath(target, start);
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : bench.emitters) n += e == entry;
    return n;
  }

  // The bench is declared first so that it is built before the owner and the hint and destroyed
  // after them.
  GameBench bench;
  TGameParams saved;
  CBaseGame owner;
  CParticleHint hint{&owner};
  ScriptedWalk walk;
};

TEST_F(ParticleHint, AStartWithinTheRadiusGoesStraightToTheGlow) {
  // The start lies 5 from the target, inside the radius of 10. SetState still accepts the flight;
  // it is the next Update that cuts it short.
  Aim(105, 100, 100, 100);
  hint.SetState(CParticleHint::kFlying);
  ASSERT_EQ(hint.GetState(), CParticleHint::kFlying);
  hint.Update(0.02f);
  EXPECT_EQ(hint.GetState(), CParticleHint::kTarget);
  EXPECT_TRUE(g_ParticleManager.IsAlive(hint.target_emitter));
}

TEST_F(ParticleHint, WithoutAStreamTheHintStartsAtTheGlow) {
  // With the stream's emitter gone, SetState itself turns the flight into the glow, with no Update
  // between.
  g_ParticleManager.Delete(hint.stream_emitter);
  Aim(0, 0, 100, 100);
  hint.SetState(CParticleHint::kFlying);
  EXPECT_EQ(hint.GetState(), CParticleHint::kTarget);
}

TEST_F(ParticleHint, ParticlesPastBothThresholdsStartTheGlowOnce) {
  Aim(0, 0, 100, 100);
  hint.SetState(CParticleHint::kFlying);
  // Glow starts are counted from here, so starts logged earlier do not matter.
  const int starts = Count("start Get_Hint");
  // Thresholds: 100 + 10 * cos 45 degrees on both axes.
  walk.particles = {At(50, 50), At(110, 50)};
  // Both thresholds are about 107.07. The second particle passes in x with 110 but not in y with
  // 50, so only its x is thrown far away and the state stays.
  hint.Update(0.02f);
  EXPECT_EQ(hint.GetState(), CParticleHint::kFlying);  // passed in x only
  EXPECT_EQ(walk.particles[0].x, 50.0f);
  EXPECT_EQ(walk.particles[1].x, 100000.0f);
  EXPECT_EQ(walk.particles[1].y, 50.0f);
  // This particle passes in y only. The x passed in the update before is remembered, so two
  // different particles together make the arrival.
  walk.particles = {At(50, 120)};
  hint.Update(0.02f);
  EXPECT_EQ(hint.GetState(), CParticleHint::kArrived);
  EXPECT_EQ(walk.particles[0].y, 100000.0f);
  // A particle past both thresholds after the arrival must not start the glow a second time.
  walk.particles = {At(120, 120)};
  hint.Update(0.02f);
  EXPECT_EQ(hint.GetState(), CParticleHint::kArrived);
  EXPECT_EQ(Count("start Get_Hint"), starts + 1);
  EXPECT_LT(hint.alpha, 255.0f);  // the stream fades
}

TEST_F(ParticleHint, TheEndOfTheGlowPostsEventTwoOnce) {
  hint.SetState(CParticleHint::kTarget);
  hint.Update(0.02f);
  EXPECT_TRUE(bench.GameEvents(CParticleHint::kFadedOutEvent).empty());
  // Stopping the glow by hand stands in for its natural end. The first update after it posts the
  // event, and the second shows that the idle hint posts no more.
  g_ParticleManager.Stop(hint.target_emitter, true);
  hint.Update(0.02f);
  hint.Update(0.02f);
  EXPECT_EQ(hint.GetState(), CParticleHint::kIdle);
  EXPECT_EQ(bench.GameEvents(CParticleHint::kFadedOutEvent),
            (std::vector<TPostedEvent>{{1, CParticleHint::kFadedOutEvent, &hint}}));
}

TEST_F(ParticleHint, AFadeOutTakesOneSecondAndKeepsTheState) {
  EXPECT_EQ(hint.StartFadeOut(), CParticleHint::kIdle);
  EXPECT_FALSE(hint.fading);  // nothing shown, nothing to fade
  hint.SetState(CParticleHint::kTarget);
  EXPECT_EQ(hint.StartFadeOut(), CParticleHint::kTarget);
  // The fade takes 255 off in a second, so half a second leaves 255 - 127.5 = 127.5.
  hint.Update(0.5f);
  EXPECT_FLOAT_EQ(hint.alpha, 127.5f);
  hint.Update(0.5f);
  EXPECT_FLOAT_EQ(hint.alpha, 0.0f);
  EXPECT_EQ(hint.GetState(), CParticleHint::kTarget);
  hint.SetState(CParticleHint::kIdle);
  EXPECT_FALSE(hint.fading);
}

TEST_F(ParticleHint, AHintWithoutOwnerRests) {
  // Without an owner the hint does not stay in the glow it was sent to: after one update it is
  // idle.
  CParticleHint orphan(nullptr);
  orphan.SetState(CParticleHint::kTarget);
  orphan.Update(0.02f);
  EXPECT_EQ(orphan.GetState(), CParticleHint::kIdle);
}

TEST_F(ParticleHint, StreamDirectionIgnoresTheSignOfTheRise) {
  // The angle runs from 0 for a target to the right to 180 for one to the left. A rise of -150 and
  // one of 150 both give 90.
  const struct {
    float fromX, fromY, toX, toY, angle;
  } cases[] = {{100, 200, 100, 50, 90},
               {100, 50, 100, 200, 90},
               {0, 0, 10, 0, 0},
               {10, 0, 0, 0, 180},
               {0, 0, 10, 10, 45}};
  for (const auto& c : cases) {
    Aim(c.fromX, c.fromY, c.toX, c.toY);
    EXPECT_NEAR(hint.direction_angle, c.angle, 1e-3) << c.fromX << "," << c.fromY;
    EXPECT_NEAR(std::hypot(hint.direction.x, hint.direction.y), 1.0f, 0.01f);
  }
}

TEST_F(ParticleHint, AStartOnTheTargetKeepsEveryValueANumber) {
  // Start and target coincide, so the path has length 0 and cannot be scaled to length 1;
  // direction and angle must come out as zeros. The radius of 0 also leaves no margin around the
  // target.
  for (float radius : {10.0f, 0.0f}) {
    g_GameParams.hint_radius = radius;
    Aim(64, 48, 64, 48);
    EXPECT_EQ(hint.direction, engVector(0.0f, 0.0f));
    EXPECT_EQ(hint.direction_angle, 0.0f);
    walk.particles = {At(64, 48), At(70, 40)};
    hint.SetState(CParticleHint::kFlying);
    hint.Update(0.02f);
    EXPECT_EQ(hint.GetState(), CParticleHint::kTarget) << radius;
    for (const fxParticle& p : walk.particles)
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // Back to idle, so the next radius begins with a fresh flight.
    hint.SetState(CParticleHint::kIdle);
  }
}

}  // namespace
