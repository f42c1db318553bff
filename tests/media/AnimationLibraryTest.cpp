// The animations library: the list and animation files, instances sharing one
// set of engine animations, the advance over parts and loops, releasing and
// freeing, playing, drawing, and the auto-play list the back screen draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/FrameAnimation.h"
#include "engine/RecordingEngine.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "platform/modules/VfsModule.h"
#include "support/TempDir.h"

namespace {

// Counts the resource scripts it reads.
class ScriptCountingEngine : public RecordingEngine {
 public:
  // Counts before passing the call on, so a read that fails is counted too. The tests use the
  // count to tell a shared or kept animation set from one read again.
  void* Resource_Load(const char* name, uint32_t* size) override {
    ++reads[name];
    return RecordingEngine::Resource_Load(name, size);
  }
  std::map<std::string, int> reads;
};

constexpr float kFrame = 0.1f;  // every animation runs at 10 frames a second

// Most tests use the fixture's own library, so their ids start at 0. The auto-play test loads the
// global one instead, since that is where the back screen takes its list from.
class AnimationLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    engine = RecordingEngine::Install<ScriptCountingEngine>();
    m_Previous = g_Engine;
    g_Engine = engine;
    // The texture is 64 x 64 and each animation has its own row of 16 x 16 frames, so a four-frame
    // part fills the width and frame n starts at x = 16n.
    engine->AddTextureFile("Data/anims.png", 0, {64, 64, 64, 64});
    // walk: two parts of 4 and 2 frames; glow: one looping part that waits
    // one second between runs; flash: one part played once.
    engine->files["Data/walk.res"] =
        "Animation walk_a { texture = \"Data/anims.png\" rect = 0,0,16,16 frames = 4 fps = 10 }\n"
        "Animation walk_b { texture = \"Data/anims.png\" rect = 0,16,16,16 frames = 2 fps = 10 }\n";
    engine->files["Data/glow.res"] =
        "Animation glow { texture = \"Data/anims.png\" rect = 0,32,16,16 frames = 4 fps = 10\n"
        "  min_limit = 1 max_limit = 1 }\n";
    engine->files["Data/flash.res"] =
        "Animation flash { texture = \"Data/anims.png\" rect = 0,48,16,16 frames = 2 fps = 10\n"
        "  mode = NOLOOP }\n";
    engine->files["Data/ghost.res"] = "Sprite still { texture = \"Data/anims.png\" }\n";
    // An empty part and a part with an empty name stand between the two real ones. Both must be
    // skipped, which leaves walk_a as part 0 and walk_b as part 1.
    Write("Anims/walk.xml",
          "<Animation><Resource path=\"Data/walk.res\"><part><name>walk_a</name></part><part/>"
          "<part><name></name></part><part><name>walk_b</name></part></Resource></Animation>");
    Write("Anims/glow.xml",
          "<Animation><Resource path=\"Data/glow.res\"><part><name>glow</name></part>"
          "</Resource></Animation>");
    Write("Anims/flash.xml",
          "<Animation><Resource path=\"Data/flash.res\"><part><name>flash</name></part>"
          "</Resource></Animation>");
    // The file itself is well formed, but its script declares only a sprite, so the named part
    // finds no animation. This gives an instance that exists without a play state.
    Write("Anims/ghost.xml",
          "<Animation><Resource path=\"Data/ghost.res\"><part><name>nothing</name></part>"
          "</Resource></Animation>");
    Write("Anims/noResource.xml", "<Animation><part><name>walk_a</name></part></Animation>");
    Write("Anims/noPath.xml",
          "<Animation><Resource><part><name>walk_a</name></part></Resource></Animation>");
    Write("Anims/noParts.xml",
          "<Animation><Resource path=\"Data/walk.res\"><part/></Resource></Animation>");
    std::string list = "<Animations>";
    for (const char* name :
         {"walk", "glow", "flash", "ghost", "noResource", "noPath", "noParts", "missing"})
      list += std::string("<Animation><name>") + name + "</name><path>Anims/" + name +
              ".xml</path></Animation>";
    // A second entry under a name already listed, pointing at a file with two parts. If it won,
    // glow would have a part 1.
    list += "<Animation><name>glow</name><path>Anims/walk.xml</path></Animation>";
    list += "</Animations>";
    Write("Anims/list.xml", list);
    // The module serves the temporary folder, so it has to be in place before the list is loaded
    // from there.
    ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, m_Root.Path().c_str()));
    library.Load("Anims/list.xml");
  }
  void TearDown() override {
    // Both libraries give up their animations while the engine that made them is still installed;
    // the file module and the engine go afterwards.
    library.FreeAllResources();
    g_AnimationLibrary.FreeAllResources();
    library.SetLeavingScene(false);
    UnloadVfsModule();
    g_Engine = m_Previous;
    RecordingEngine::Uninstall(engine);
  }
  void Write(const char* path, const std::string& text) { m_Root.Write(path, text); }

  // GetPlayState has two ways of saying no: null for an id it does not know, and a pointer to null
  // for an instance without a state. This helper handles neither, so it is only for ids known to
  // have a state.
  TAnimPlayState& State(int id) { return **library.GetPlayState(id); }
  // Advances in steps of dt; the number of updates that ended a run.
  int Advance(int id, float seconds, float dt = 0.01f) {
    // The small tolerance keeps rounding in t from adding a step, so 0.95 s at 0.01 s makes 95
    // updates. LastUpdateFinished is read straight after each update because the next one
    // overwrites it.
    int finished = 0;
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
      library.Update(id, dt);
      finished += library.LastUpdateFinished;
    }
    return finished;
  }
  // Returns an instance at part 0, frame 0 whose clock is already running. Without the zero-length
  // update the caller's first real step would be spent on starting the part and every frame count
  // below would be off.
  int Started(const char* name) {
    const int id = library.Create(name);
    EXPECT_TRUE(library.Play(id, true, false, false)) << name;
    library.Update(id, 0.0f);  // the first update only starts the part
    return id;
  }

  ScriptCountingEngine* engine = nullptr;
  CAnimationLibrary library;

 private:
  TempDir m_Root;
  Engine_Impl* m_Previous = nullptr;
};

TEST_F(AnimationLibraryTest, ListTakesTheFirstOfANameAndSkipsRefusedFiles) {
  const int walk = library.Create("walk");
  ASSERT_NE(walk, -1);
  EXPECT_NE(library.GetPartAnimation("walk", 1), nullptr);  // empty parts were skipped
  EXPECT_EQ(library.GetPartAnimation("walk", 2), nullptr);
  const int glow = library.Create("glow");
  EXPECT_NE(library.GetPartAnimation("glow", 0), nullptr);
  EXPECT_EQ(library.GetPartAnimation("glow", 1), nullptr);  // not the later walk.xml
  for (const char* refused : {"noResource", "noPath", "noParts", "missing", "", "none"})
    EXPECT_EQ(library.Create(refused), -1) << refused;
  EXPECT_EQ(library.Create(nullptr), -1);
  // A refused file must leave its path in the engine's log, so that a broken entry in the list can
  // be traced.
  for (const char* file : {"noResource", "noPath", "noParts", "missing"}) {
    const std::string path = std::string("Anims/") + file + ".xml";
    EXPECT_TRUE(
        std::any_of(engine->log.begin(), engine->log.end(),
                    [&](const std::string& line) { return line.find(path) != std::string::npos; }))
        << file << " was refused without a word";
  }
  // Ids are handed out from 0 in the order of creation.
  EXPECT_EQ(walk, 0);
  EXPECT_EQ(glow, 1);
}

TEST_F(AnimationLibraryTest, InstancesKeepTheirOwnFramesOnOneSharedAnimation) {
  const int a = Started("walk");
  const int b = Started("walk");
  // 1.5 frame times put a on frame 1 and 3.5 put b on frame 3. The half frames keep the result
  // away from a frame boundary, where rounding could decide it.
  library.Update(a, 1.5f * kFrame);
  library.Update(b, 3.5f * kFrame);
  EXPECT_EQ(State(a).frame, 1);
  EXPECT_EQ(State(b).frame, 3);
  library.Update(a, kFrame);
  EXPECT_EQ(State(a).frame, 2);
  EXPECT_EQ(State(b).frame, 3);
  // Two instances, one read of the script: the second joined the set that the first had loaded.
  EXPECT_EQ(engine->reads["Data/walk.res"], 1);
  TAnimationEntry* entry = nullptr;
  EXPECT_EQ(library.GetInstanceAnimation(a, &entry), library.GetPartAnimation("walk", 0));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->useCount, 2);
  // An unknown id also clears the entry, so a caller cannot go on with the one from its previous
  // call.
  EXPECT_EQ(library.GetInstanceAnimation(99, &entry), nullptr);
  EXPECT_EQ(entry, nullptr);
}

TEST_F(AnimationLibraryTest, LoopedPartsCarryTheLeftoverAndFinishOncePerPass) {
  const int walk = Started("walk");
  library.Update(walk, 3.5f * kFrame);  // frame 3, half a frame in
  ASSERT_EQ(State(walk).frame, 3);
  // 3.5 + 0.7 = 4.2 frames in a part of 4. Moving on to part 1 is not a finish; only the end of
  // the last part is.
  library.Update(walk, 0.7f * kFrame);  // wraps with 0.2 frames left over
  EXPECT_FALSE(library.LastUpdateFinished);
  EXPECT_EQ(State(walk).part, 1);
  EXPECT_NEAR(State(walk).sinceLastFrame, -0.2f * kFrame,
              1e-4f);  // the next part starts late by it

  // A pass of 6 frames takes about 0.6 s.
  EXPECT_EQ(Advance(walk, 3.0f), 5);
  // Five more passes are counted one update at a time, to check that the update reporting the
  // finish has already put the instance back on part 0.
  int passes = 0;
  for (int step = 0; step < 300; ++step) {
    library.Update(walk, 0.01f);
    if (!library.LastUpdateFinished) continue;
    ++passes;
    EXPECT_EQ(State(walk).part, 0);
  }
  EXPECT_EQ(passes, 5);
}

TEST_F(AnimationLibraryTest, LoopWaitsAPauseFromTheFirstPartsRange) {
  const int glow = Started("glow");
  int step = 0;
  // Each Advance here is a single update, so the loop stops right at the end of the first run, and
  // the pause is measured from there.
  while (!Advance(glow, 0.01f) && step++ < 1000) {
  }
  ASSERT_LT(step, 1000);
  EXPECT_EQ(State(glow).frame, 0);
  // Both limits are 1, so the pause is one second. After 0.95 s the first frame still stands; 0.2
  // s more makes 1.15 s, which covers the pause and one frame of 0.1 s.
  EXPECT_EQ(Advance(glow, 0.95f), 0);
  EXPECT_EQ(State(glow).frame, 0);
  Advance(glow, 0.2f);
  EXPECT_GE(State(glow).frame, 1);
}

TEST_F(AnimationLibraryTest, IdsAreNeverReusedAndReleaseSetsThemToNone) {
  int first = library.Create("walk");
  int second = library.Create("glow");
  EXPECT_TRUE(library.Release(first, false));
  EXPECT_EQ(first, -1);
  // Id 0 is free again and 1 is in use, yet the next instance gets 2. An old id kept somewhere can
  // therefore never point at a newer instance.
  EXPECT_EQ(library.Create("walk"), 2);
  // first is -1 by now, and releasing that reports false. An id that is merely unknown, like 57,
  // reports true and is set to -1 as well.
  EXPECT_FALSE(library.Release(first, false));
  int unknown = 57;
  EXPECT_TRUE(library.Release(unknown, false));
  EXPECT_EQ(unknown, -1);
  EXPECT_EQ(library.GetPlayState(0), nullptr);
  EXPECT_NE(library.GetPlayState(second), nullptr);
}

TEST_F(AnimationLibraryTest, SetStaysAtCountZeroUnlessFreedOrLeavingALocation) {
  int walk = library.Create("walk");
  ASSERT_TRUE(library.Release(walk, false));
  walk = library.Create("walk");
  EXPECT_EQ(engine->reads["Data/walk.res"], 1);  // the set was kept

  struct Case {
    bool freeFlag, leaving;
  };
  // The release flag and the leaving state are tried one at a time, since either alone must be
  // enough to free a set whose count reaches 0.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.freeFlag);
    library.SetLeavingScene(c.leaving);
    const int reads = engine->reads["Data/walk.res"];
    int other = library.Create("walk");
    // A count that says nobody else holds the set: the set goes, and the
    // instance still on it with it.
    library.AcquireDescription("walk")->useCount = 1;
    ASSERT_TRUE(library.Release(walk, c.freeFlag));
    EXPECT_EQ(library.GetPartAnimation("walk", 0), nullptr);
    EXPECT_EQ(library.GetPlayState(other), nullptr);
    // The id whose instance went with the set can still be released without an error.
    EXPECT_TRUE(library.Release(other, false));
    // The leaving state stays in the library until it is changed, so it is put back before the
    // next row creates and releases instances.
    library.SetLeavingScene(false);
    walk = library.Create("walk");
    EXPECT_EQ(engine->reads["Data/walk.res"], reads + 1);
  }
}

TEST_F(AnimationLibraryTest, InstanceWithoutPlayStateGivesItsUseBack) {
  int ghost = library.Create("ghost");  // the script declares no part
  ASSERT_NE(ghost, -1);
  ASSERT_NE(library.GetPlayState(ghost), nullptr);
  // The id is known, but its slot holds null. Update and Render have to accept that and do
  // nothing.
  EXPECT_EQ(*library.GetPlayState(ghost), nullptr);
  library.Update(ghost, 1.0f);
  library.Render(ghost, 0, 0, 0, nullptr, nullptr);
  EXPECT_TRUE(engine->quads.empty());
  // Had the instance failed to give its use back, the count would stay above 0, the set would be
  // kept and the second Create would not read the script again.
  ASSERT_TRUE(library.Release(ghost, true));
  ghost = library.Create("ghost");
  EXPECT_EQ(engine->reads["Data/ghost.res"], 2);  // freed at count 0, so read again
}

TEST_F(AnimationLibraryTest, PlayActivatesRewindsAndWaits) {
  struct Case {
    const char* what;
    bool activeBefore, play, restart;
    bool activeAfter;
    int frameAfter;   // the instance's
    int sharedFrame;  // the shared first part's
  };
  // Instance and shared part are told apart by their frames: both stand on 2 before the call.
  // Stopping puts only the shared part on 0, and a restart puts both there.
  const Case cases[] = {
      {"playing an active instance changes nothing", true, true, false, true, 2, 2},
      {"stopping rewinds the shared parts only", true, false, false, false, 2, 0},
      {"stopping an inactive instance changes nothing", false, false, false, false, 2, 2},
      {"a restart rewinds the instance too", true, true, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int id = Started("walk");
    library.Update(id, 2.5f * kFrame);
    ASSERT_EQ(State(id).frame, 2);
    // Written directly so that nothing but the flag changes and both frames stay on 2.
    if (!c.activeBefore) State(id).active = 0;
    EXPECT_TRUE(library.Play(id, c.play, c.restart, false));
    EXPECT_EQ(State(id).active != 0, c.activeAfter);
    EXPECT_EQ(State(id).frame, c.frameAfter);
    EXPECT_EQ(library.GetPartAnimation("walk", 0)->currentFrame, c.sharedFrame);
    EXPECT_TRUE(library.Release(id, false));
  }
  EXPECT_FALSE(library.Play(-1, true, false, false));
  EXPECT_FALSE(library.Play(77, true, false, false));

  // resetToStart: one second on the first frame before the run goes on.
  const int id = Started("walk");
  library.Update(id, 2.5f * kFrame);
  EXPECT_TRUE(library.Play(id, true, true, true));
  // 0.95 s is still inside the one-second wait. The next 0.2 s passes its end by 0.15 s, more than
  // the 0.1 s a frame lasts.
  Advance(id, 0.95f);
  EXPECT_EQ(State(id).frame, 0);
  Advance(id, 0.2f);
  EXPECT_GE(State(id).frame, 1);
}

TEST_F(AnimationLibraryTest, StopDeactivateAndLastFrame) {
  const int id = Started("walk");
  library.Update(id, 2.5f * kFrame);
  // The last frame is that of the last part: walk_b has two frames, so part 1, frame 1.
  library.ShowLastFrame(id);
  EXPECT_EQ(State(id).part, 1);
  EXPECT_EQ(State(id).frame, 1);
  // Stop rewinds the instance but leaves it active; Deactivate is what clears the flag, and after
  // it neither ShowLastFrame nor Update moves anything.
  library.Stop(id);
  EXPECT_EQ(State(id).part, 0);
  EXPECT_EQ(State(id).frame, 0);
  EXPECT_TRUE(State(id).active);
  library.Deactivate(id);
  EXPECT_FALSE(State(id).active);
  library.ShowLastFrame(id);  // only for an active instance
  EXPECT_EQ(State(id).part, 0);
  library.Update(id, 1.0f);
  EXPECT_EQ(State(id).frame, 0);
}

TEST_F(AnimationLibraryTest, RenderDrawsTheInstancesFrameAndAlphaZeroNothing) {
  const int a = Started("walk");
  const int b = Started("walk");
  library.Update(a, 1.5f * kFrame);
  const TAnimPlayState before = State(a);
  const int none = 0;
  // Alpha 0 must skip the drawing without disturbing the clock, so frame and elapsed time are
  // compared with the copy taken before.
  library.Render(a, 100, 50, 0, nullptr, &none);
  EXPECT_TRUE(engine->quads.empty());
  EXPECT_EQ(State(a).frame, before.frame);
  EXPECT_EQ(State(a).sinceLastFrame, before.sinceLastFrame);

  const float scale = 2.0f;
  const int half = 128;
  // Drawing b on frame 0 just before a on frame 1 shows that each call puts its own frame on the
  // animation they share.
  library.Render(b, 100, 50, 0, &scale, &half);     // frame 0
  library.Render(a, 100, 50, 0, nullptr, nullptr);  // frame 1
  ASSERT_EQ(engine->quads.size(), 2u);
  const engQuadPrim& scaled = engine->quads[0];
  // The alpha goes into the top byte, 128 being 0x80, and the colour stays white. The scale
  // doubles the 16 pixel width to 32.
  EXPECT_EQ(scaled.v[0].colour, 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(scaled.v[2].x - scaled.v[0].x, 32.0f);
  EXPECT_FLOAT_EQ(scaled.v[0].tx * 64, 0.0f);
  const engQuadPrim& plain = engine->quads[1];
  EXPECT_EQ(plain.v[0].colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(plain.v[0].x, 100.0f);
  // The texture coordinate times the width of 64 gives texels, and frame 1 starts at 16.
  EXPECT_FLOAT_EQ(plain.v[0].tx * 64, 16.0f);
  EXPECT_EQ(State(a).frame, before.frame);
}

TEST_F(AnimationLibraryTest, LoopChoiceBelongsToTheInstance) {
  const int once = Started("walk");
  const int looped = Started("walk");
  library.SetLoop(once, false);
  // Both run past a whole pass, in turns.
  int onceFinished = 0;
  // The updates alternate so that a loop setting kept on the shared animation would show up in the
  // other instance. One second is one pass of 0.6 s plus about 0.4 s: the looped instance is near
  // the end of its first part again, the other stands on the last frame.
  for (int step = 0; step < 100; ++step) {
    library.Update(once, 0.01f);
    onceFinished += library.LastUpdateFinished;
    library.Update(looped, 0.01f);
  }
  EXPECT_GT(onceFinished, 0);
  EXPECT_EQ(State(once).part, 1);  // stays on the end
  EXPECT_EQ(State(once).frame, 1);
  EXPECT_EQ(State(looped).part, 0);  // on its second pass
  EXPECT_EQ(State(looped).frame, 3);

  // The choice can be given back to the loop.
  library.SetLoop(once, true);
  // With the loop allowed again the instance leaves the last frame, and 0.3 s later it is still
  // within the 0.4 s of its first part.
  library.Update(once, 0.01f);
  Advance(once, 0.3f);
  EXPECT_EQ(State(once).part, 0);
}

TEST_F(AnimationLibraryTest, AutoPlayDropsStoppedAnimationsAndTheBackScreenDrawsIt) {
  g_AnimationLibrary.Load("Anims/list.xml");
  // Both an unlisted name and a set without any animation are refused, so neither adds a quad to
  // the counts below.
  EXPECT_FALSE(g_AnimationLibrary.AddAutoPlay("none", 0, 0, 0));
  EXPECT_FALSE(g_AnimationLibrary.AddAutoPlay("ghost", 0, 0, 0));
  ASSERT_TRUE(g_AnimationLibrary.AddAutoPlay("flash", 30, 40, 0));
  ASSERT_TRUE(g_AnimationLibrary.AddAutoPlay("glow", 60, 40, 0));
  g_BackScreen.Render();
  ASSERT_EQ(engine->quads.size(), 2u);
  EXPECT_FLOAT_EQ(engine->quads[0].v[0].x, 30.0f);  // flash and glow in key order
  EXPECT_FLOAT_EQ(engine->quads[1].v[0].x, 60.0f);

  // flash lasts 2 frames, 0.2 s, and plays once, so 0.5 s is well past its end. Only glow at x =
  // 60 may be left in the list.
  for (int step = 0; step < 50; ++step) g_AnimationLibrary.UpdateAll(0.01f);  // flash ends
  engine->quads.clear();
  g_AnimationLibrary.RenderAutoPlay();
  ASSERT_EQ(engine->quads.size(), 1u);
  EXPECT_FLOAT_EQ(engine->quads[0].v[0].x, 60.0f);

  g_AnimationLibrary.ClearAutoPlay();
  engine->quads.clear();
  g_BackScreen.Render();
  // With the list emptied, updating and drawing must both cope with having nothing to do.
  g_AnimationLibrary.UpdateAll(0.01f);
  EXPECT_TRUE(engine->quads.empty());
}

}  // namespace
