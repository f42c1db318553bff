// The screen fader: the events of each kind of start, its timing, reset and
// clear, and where the veil is drawn.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/RecordingEngine.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "media/BlackBlender.h"
#include "media/GuiEventRegistry.h"

namespace {

// At the default speed of 300 levels a second, one update of this length moves the level by 3.
constexpr float kStep = 0.01f;

using Heard = std::vector<std::pair<int, void*>>;  // event and sender

// A callback receives the sender but not the event, so each event needs a function of its own to
// log it.
void HeardShown(void* sender, void* context) {
  static_cast<Heard*>(context)->push_back({GME_FADER_SHOWN, sender});
}
void HeardHidden(void* sender, void* context) {
  static_cast<Heard*>(context)->push_back({GME_FADER_HIDDEN, sender});
}

// Fixture that logs both fader events from any sender, so that tests can check which were posted,
// in what order and by which fader.
class BlackBlenderTest : public testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install();
    m_Previous = g_Engine;
    g_Engine = engine;
    engine->m_System.frameDelta = kStep;
    g_GuiEventRegistry.SubscribeAny(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &heard, &HeardShown);
    g_GuiEventRegistry.SubscribeAny(GUI_CHANNEL_GAME, GME_FADER_HIDDEN, &heard, &HeardHidden);
  }
  void TearDown() override {
    // The registry is global and its entries point into this fixture, so they must go before the
    // fixture does.
    g_GuiEventRegistry.Clear();
    g_MainResources.reset();
    g_ViewTransform = CViewTransform();
    g_Engine = m_Previous;
    RecordingEngine::Uninstall(engine);
  }
  // The events heard since the last call, each checked to come from the
  // fader.
  std::vector<int> TakeEvents(const CBlackBlender& from) {
    std::vector<int> kinds;
    for (const auto& [kind, sender] : heard) {
      kinds.push_back(kind);
      EXPECT_EQ(sender, &from);
    }
    heard.clear();
    return kinds;
  }

  RecordingEngine* engine = nullptr;
  CBlackBlender fader;
  Heard heard;

 private:
  Engine_Impl* m_Previous = nullptr;
};

TEST_F(BlackBlenderTest, EachStartPostsItsEventsOnceInOrderAndEndsIdleAndClear) {
  struct Case {
    const char* what;
    bool covered, noShownEvent, keepLevel;
    float levelBefore;
    float levelAtStart;
    std::vector<int> atStart, afterwards;
  };
  // A covered start skips the darkening and posts the shown event from inside Start, unless
  // noShownEvent holds it back. Without keepLevel the old level is discarded: 80 becomes 0 for a
  // plain fade, and a covered start jumps to 255. With keepLevel the clearing begins at the
  // present 120.
  const Case cases[] = {
      {"a fade darkens, then clears",
       false,
       false,
       false,
       80.0f,
       0.0f,
       {},
       {GME_FADER_SHOWN, GME_FADER_HIDDEN}},
      {"covered without the event", true, true, false, 0.0f, 255.0f, {}, {GME_FADER_HIDDEN}},
      {"covered from the level it has",
       true,
       false,
       true,
       120.0f,
       120.0f,
       {GME_FADER_SHOWN},
       {GME_FADER_HIDDEN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBlackBlender blender;
    // Bring the level to levelBefore with a darkening fade.
    blender.Start(false, false, false, nullptr);
    while (blender.GetLevel() < c.levelBefore) blender.Update(kStep);
    // Forgets what the preparing fade may have posted, so that only the start under test is
    // counted.
    heard.clear();

    blender.Start(c.covered, c.noShownEvent, c.keepLevel, nullptr);
    EXPECT_FLOAT_EQ(blender.GetLevel(), c.levelAtStart);
    EXPECT_EQ(TakeEvents(blender), c.atStart);
    // The limit keeps a fader that never goes idle from hanging the test; a full fade needs fewer
    // than 200 updates.
    for (int update = 0; update < 500 && blender.GetState() != CBlackBlender::IDLE; ++update)
      blender.Update(kStep);
    for (int update = 0; update < 10; ++update) blender.Update(kStep);  // idle: nothing more
    EXPECT_EQ(TakeEvents(blender), c.afterwards);
    EXPECT_EQ(blender.GetState(), CBlackBlender::IDLE);
    EXPECT_EQ(blender.GetLevel(), 0.0f);
  }
}

TEST_F(BlackBlenderTest, AtThreeHundredBlackAndBackTakeAboutTheirLevelsTime) {
  fader.Start(false, false, false, nullptr);
  std::vector<float> times;
  for (int update = 1; update <= 500 && times.size() < 2; ++update) {
    const size_t before = heard.size();
    fader.Update(kStep);
    // A grown log means this update posted an event, so its number gives the event's time.
    if (heard.size() != before) times.push_back(static_cast<float>(update) * kStep);
    // 40 updates are 0.4 s, and 0.4 * 300 = 120.
    if (update == 40) {
      EXPECT_NEAR(fader.GetLevel(), 120.0f, 0.5f);
    }
  }
  ASSERT_EQ(times.size(), 2u);
  // Black after 255 / 300 s, posted by the next update; clear after as long
  // again, posted one update later.
  EXPECT_NEAR(times[0], 0.86f, 0.011f);
  EXPECT_NEAR(times[1] - times[0], 0.86f, 0.011f);

  // The speed is passed by pointer, null meaning the default 300. At 100 a second the same 0.4 s
  // reaches only 40.
  const float slow = 100.0f;
  fader.Start(false, false, false, &slow);
  for (int update = 0; update < 40; ++update) fader.Update(kStep);
  EXPECT_NEAR(fader.GetLevel(), 40.0f, 0.5f);
}

TEST_F(BlackBlenderTest, ResetPostsNothingAndClearNeedsTheMainResources) {
  fader.Start(false, false, false, nullptr);
  // Black is reached after about 85 updates and posted by the next, so 90 stop a few steps into
  // the clearing, with the hidden event still to come.
  for (int update = 0; update < 90; ++update) fader.Update(kStep);  // black, clearing
  ASSERT_EQ(TakeEvents(fader), std::vector<int>{GME_FADER_SHOWN});
  fader.Reset();
  EXPECT_EQ(fader.GetState(), CBlackBlender::IDLE);
  EXPECT_EQ(fader.GetLevel(), 0.0f);
  // Longer than the rest of the fade would take, so a hidden event that survived the reset would
  // be heard.
  for (int update = 0; update < 200; ++update) fader.Update(kStep);
  EXPECT_TRUE(heard.empty());

  fader.Start(true, true, false, nullptr);
  // Without the main resources Clear reports false and leaves the level as it is.
  EXPECT_FALSE(fader.Clear());
  EXPECT_EQ(fader.GetLevel(), 255.0f);
  g_MainResources = std::make_unique<engResourceSet>();
  EXPECT_TRUE(fader.Clear());
  EXPECT_EQ(fader.GetLevel(), 0.0f);
}

TEST_F(BlackBlenderTest, OwnerResettingOnBlackEndsTheFadeThere) {
  // The hidden-object scene resets its fader when it reports black.
  g_GuiEventRegistry.Subscribe(
      GUI_CHANNEL_GAME, GME_FADER_SHOWN, &fader, &fader,
      [](void*, void* context) { static_cast<CBlackBlender*>(context)->Reset(); });
  fader.Start(false, false, false, nullptr);
  // The shown event is dispatched from within Update, so Reset runs in the middle of that call.
  // Update must not go on to the clearing phase afterwards, or the hidden event would follow.
  for (int update = 0; update < 300; ++update) fader.Update(kStep);
  EXPECT_EQ(fader.GetState(), CBlackBlender::IDLE);
  EXPECT_EQ(fader.GetLevel(), 0.0f);
  EXPECT_EQ(TakeEvents(fader), std::vector<int>{GME_FADER_SHOWN}) << "no fade is left to end";
}

TEST_F(BlackBlenderTest, VeilCoversTheScreenAndMoreUnderAnyViewAtItsLevel) {
  g_ScreenWidth = 1024;
  g_ViewTransform.scale = 1.5f;
  g_ViewTransform.offsetX = 300.0f;
  g_ViewTransform.offsetY = -120.0f;
  fader.Render();  // level 0 is drawn too
  fader.Start(true, true, false, nullptr);
  // One update takes the level from 255 to 252, which is 0xFC.
  fader.Update(kStep);
  fader.Render();
  ASSERT_EQ(engine->quads.size(), 2u);
  EXPECT_EQ(engine->quads[0].v[0].colour, 0x00000000u);
  const engQuadPrim& veil = engine->quads[1];
  // Clockwise from the top left: on a screen 1024 wide the veil reaches 512 past either side, from
  // -512 to 1536.
  const float corners[4][2] = {{-512, 0}, {1536, 0}, {1536, 1024}, {-512, 1024}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(veil.v[i].x, corners[i][0], 1e-2f) << i;
    EXPECT_NEAR(veil.v[i].y, corners[i][1], 1e-2f) << i;
    EXPECT_EQ(veil.v[i].colour, 0xFC000000u) << i;  // level 252 in the top byte
    EXPECT_EQ(veil.v[i].z, 0.5f);
  }
  EXPECT_EQ(veil.blend, BLEND_ALPHABLEND);
  // The veil is plain black without a texture, so its look depends on the vertex alpha alone.
  EXPECT_FALSE(veil.tex);
}

}  // namespace
