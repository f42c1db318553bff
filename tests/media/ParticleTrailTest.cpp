// The void-click effect: one link per click at the mouse, older links fading
// out, links going when their effect ends, and the template's life.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "media/EffectTestSupport.h"
#include "media/ParticleTrail.h"
#include "xml/GameParams.h"

namespace {

constexpr float kDt = 0.05f;

class ParticleTrail : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    engine->delta = kDt;
    g_GameParams.void_click_fx = "burst_fx";
  }
  void TearDown() override {
    trail.Clear();
    g_GameParams = TGameParams();
    EffectTest::TearDown();
  }
  void ClickAt(float x, float y) {
    engine->input.mouseX = x;
    engine->input.mouseY = y;
    trail.AddLink();
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - kDt / 2; t += kDt) trail.Update(kDt);
  }

  CParticleTrail trail;
};

TEST_F(ParticleTrail, OlderLinksFadeAndGoWhileTheNewestLivesUntilItsEffectEnds) {
  trail.CreateEmitter();
  const int templateId = trail.TemplateEmitter();
  ASSERT_NE(templateId, -1);
  EXPECT_FALSE(g_ParticleManager.IsAlive(templateId)) << "the template is never started";
  ClickAt(100, 200);
  ClickAt(300, 400);
  ClickAt(500, 600);
  ASSERT_EQ(trail.Links().size(), 3u);
  const int newest = trail.Links()[2].emitter;
  const int older[] = {trail.Links()[0].emitter, trail.Links()[1].emitter};
  EXPECT_TRUE(trail.Links()[0].fading && trail.Links()[1].fading);
  EXPECT_FALSE(trail.Links()[2].fading);
  EXPECT_EQ(trail.Links()[2].x, 500.0f);
  EXPECT_EQ(trail.Links()[2].y, 600.0f);
  EXPECT_TRUE(g_ParticleManager.IsAlive(newest));

  // Half-way: the older two have lost 100 of their alpha; each link is drawn
  // at its click, its alpha the limit.
  Run(0.5f);
  ASSERT_EQ(trail.Links().size(), 3u);
  EXPECT_NEAR(trail.Links()[0].alpha, 155.0f, 0.5f);
  EXPECT_EQ(trail.Links()[2].alpha, 255.0f);
  engine->quads.clear();
  trail.Render();
  ASSERT_GT(engine->quads.size(), 0u);
  engVector at;
  g_ParticleManager.GetPosition(older[0], at);
  EXPECT_EQ(at, engVector(100.0f, 200.0f));
  std::set<uint32_t> alphas;
  for (const engQuadPrim& q : engine->quads) alphas.insert(q.v[0].colour >> 24);
  EXPECT_EQ(alphas, (std::set<uint32_t>{155, 255}));

  // 255 / 200 s after the clicks the older links have faded out and gone.
  Run(0.85f);
  ASSERT_EQ(trail.Links().size(), 1u);
  EXPECT_EQ(trail.Links()[0].emitter, newest);
  EXPECT_FALSE(Exists(older[0]));
  EXPECT_FALSE(Exists(older[1]));

  // The newest goes only once its effect has ended by itself.
  Run(1.0f);
  EXPECT_EQ(trail.Links().size(), 1u);
  Run(2.0f);
  EXPECT_TRUE(trail.Links().empty());
  EXPECT_FALSE(Exists(newest));
  EXPECT_EQ(trail.TemplateEmitter(), templateId);
}

TEST_F(ParticleTrail, ALinkWhoseEffectEndsBeforeItHasFadedGoesAtOnce) {
  trail.CreateEmitter();
  ClickAt(100, 100);
  Run(2.5f);  // most of the effect is over
  ClickAt(200, 200);
  ASSERT_EQ(trail.Links().size(), 2u);
  const int first = trail.Links()[0].emitter;
  while (g_ParticleManager.IsAlive(first)) trail.Update(kDt);
  // Still far from faded, the link goes in the next update.
  ASSERT_EQ(trail.Links().size(), 2u);
  EXPECT_GT(trail.Links()[0].alpha, 0.0f);
  trail.Update(kDt);
  ASSERT_EQ(trail.Links().size(), 1u);
  EXPECT_EQ(trail.Links()[0].x, 200.0f);
  EXPECT_FALSE(Exists(first));
}

TEST_F(ParticleTrail, AfterClearNothingHappensUntilTheNextTemplate) {
  trail.CreateEmitter();
  const int templateId = trail.TemplateEmitter();
  ClickAt(100, 100);
  const int link = trail.Links()[0].emitter;
  trail.Clear();
  EXPECT_EQ(trail.TemplateEmitter(), -1);
  EXPECT_TRUE(trail.Links().empty());
  EXPECT_FALSE(Exists(templateId));
  EXPECT_FALSE(Exists(link));

  engine->quads.clear();
  trail.Update(kDt);
  trail.Render();
  ClickAt(200, 200);
  EXPECT_TRUE(trail.Links().empty());
  EXPECT_TRUE(engine->quads.empty());

  trail.CreateEmitter();
  ClickAt(200, 200);
  EXPECT_EQ(trail.Links().size(), 1u);
}

TEST_F(ParticleTrail, AnEmptyOrUnlistedEffectShowsNothing) {
  for (const char* name : {"", "no_such_fx"}) {
    SCOPED_TRACE(name);
    g_GameParams.void_click_fx = name;
    trail.CreateEmitter();
    EXPECT_EQ(trail.TemplateEmitter(), -1);
    ClickAt(100, 100);
    EXPECT_TRUE(trail.Links().empty());
  }
}

TEST_F(ParticleTrail, ASecondTemplateReplacesTheFirst) {
  trail.CreateEmitter();
  const int first = trail.TemplateEmitter();
  trail.CreateEmitter();
  const int second = trail.TemplateEmitter();
  EXPECT_NE(second, -1);
  EXPECT_NE(second, first);
  EXPECT_FALSE(Exists(first));
  // Also when the parameter has been emptied meanwhile.
  g_GameParams.void_click_fx.clear();
  trail.CreateEmitter();
  EXPECT_EQ(trail.TemplateEmitter(), -1);
  EXPECT_FALSE(Exists(second));
}

}  // namespace
