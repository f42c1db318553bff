// Layered movies over a software-device engine, with movie, animation,
// particle effect, image and AVI files in a temporary data root: the movie
// library and shared movies, layer lives and the movie's end, the tracks and
// the simple update, video stages and skipping them, drawing (with an offset
// and a scale) and giving every medium back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/EngineInstallation.h"
#include "engine/FrameAnimation.h"
#include "engine/GfxTestEngine.h"
#include "engine/QuadSprite.h"
#include "media/AVIObject.h"
#include "media/AnimationLibrary.h"
#include "media/LayeredMovieLibrary.h"
#include "media/ParticleManager.h"
#include "media/RenderConditionListener.h"
#include "platform/modules/VfsModule.h"
#include "platform/particles/EffectFile.h"
#include "support/AviFixture.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

// Most cases fill in layer descriptions, hand them to the fixture's `Movie`, which registers them
// under one name and acquires the running movie from the global library, then step it with
// `Update` and compare clocks, positions, alpha and flags. Media handling is watched from outside,
// through a recording engine, a recording sound player and the particle and listener globals. One
// `MovieWorld` holds the engine, data files and media managers for the whole suite, while sounds,
// mode flag and running movies are reset around each case. The engine's frame delta is kept equal
// to the step handed to `Update`.
constexpr float kStep = 0.02f;  // 50 updates a second
// A step that adds up to whole seconds exactly.
constexpr float kExactStep = 1.0f / 64.0f;

// Built from iterators rather than a C string, so zero bytes inside PNG or effect data survive and
// the length stays right.
std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Records the quads drawn, and draws them.
class MovieEngine : public GfxTestEngine {
 public:
  // The quad is copied before it is passed on, so a case can check corners and pixels from the
  // same drawing. The list grows until a case clears it, which is why drawing cases empty it just
  // before `Render`.
  void Gfx_DrawQuad(const engQuadPrim* quad) override {
    quads.push_back(*quad);
    GfxTestEngine::Gfx_DrawQuad(quad);
  }
  std::vector<engQuadPrim> quads;
};

// Sounds of the layers, recorded.
class RecordingSoundPlayer : public ISoundDescPlayer {
 public:
  // Playing always succeeds and channels count up from 1, so the first sound started in a case is
  // channel 1 and a restarted one is channel 2. The cases rely on those numbers when they compare
  // `ended`.
  std::optional<int> PlayAtPlayerVolume(const std::string& name, bool loop) override {
    plays.push_back(name + (loop ? " looped" : ""));
    return nextChannel++;
  }
  void EndChannel(int channel, bool) override { ended.push_back(channel); }
  // Answers true even for a channel already ended, so a layer is never told here that its sound
  // ran out by itself.
  bool IsChannelPlaying(int) override { return true; }

  std::vector<std::string> plays;
  std::vector<int> ended;
  int nextChannel = 1;
};

// A white 8 x 8 dot rising, looping.
fxEffectDesc Rising() {
  fxEffectDesc effect;
  fxImageDesc image;
  image.fileName = "dot.png";
  image.width = image.height = 8;
  effect.images = {image};
  fxEmitterDesc emitter;
  emitter.loop = true;
  emitter.rate = {{0.0f, 60.0f}};
  fxTypeDesc type;
  type.lifeMin = type.lifeMax = 1.0f;
  type.speedMin = type.speedMax = 40.0f;
  type.direction = 90.0f;
  type.size = {{0.0f, 8.0f}};
  effect.emitters = {emitter};
  // The type goes into the effect's own copy of the emitter. The local `emitter` was copied one
  // line earlier, so a change to it here would not reach the effect.
  effect.emitters[0].types = {type};
  return effect;
}

// Everything the movies draw on, made once: the particle manager keeps its
// emitters and atlases for the whole run, so the engine they were made on
// stays for every case.
struct MovieWorld {
  // The order matters: the engine is published and started first, then the files are written, and
  // last the file system module is loaded and the list and particle manager read from it. Failures
  // are reported with EXPECT because ASSERT returns from the function, which a constructor does
  // not allow.
  MovieWorld() : installation(&engine) {
    g_Engine = &engine;
    EXPECT_TRUE(engine.Start(160, 120)) << engine.System_GetErrorText();
    // The image is 64 x 16, which gives exactly the four 16 x 16 frames that the script below cuts
    // from it.
    engine.files["Data/anims.png"] = EncodePng(64, 16, std::vector<uint32_t>(64 * 16, 0xFF00FF00u));
    engine.files["Data/walk.res"] = [] {
      const std::string script =
          "Animation walk_a { texture = \"Data/anims.png\" rect = 0,0,16,16 frames = 4 fps = 10 "
          "}\n";
      return std::vector<uint8_t>(script.begin(), script.end());
    }();
    // Files in `engine.files` live in memory and are served by the engine; those written to `root`
    // lie on disk for the file system module. The effect names only "dot.png", while the texture
    // is stored under the particle texture folder.
    engine.files["Data/Sprites/fx_textures/dot.png"] =
        EncodePng(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
    // The name "walk" is resolved in steps: the list gives the path of walk.xml, that file names
    // the resource script, and its part `walk_a` is the animation defined in the script above.
    root.Write("Anims/list.xml",
               "<Animations><Animation><name>walk</name><path>Anims/walk.xml</path></Animation>"
               "</Animations>");
    root.Write("Anims/walk.xml",
               "<Animation><Resource path=\"Data/walk.res\"><part><name>walk_a</name></part>"
               "</Resource></Animation>");
    root.Write(kParticleListFile,
               "<magic_particles><array><particle><name>rise</name><dir>fx/rise.ptfx</dir>"
               "</particle></array></magic_particles>");
    root.Write("fx/rise.ptfx", Text(fxWriteEffect(Rising())));
    root.Write("Movies/leaf.png", Text(EncodePng(12, 6, std::vector<uint32_t>(72, 0xFFFF0000u))));
    root.Write("Movies/clip.avi", MakeUncompressedAvi(AviLayout{}));  // 16 x 8, 10 at 20/s: 500 ms
    root.Write("Movies/other.avi", MakeUncompressedAvi(AviLayout{}));
    EXPECT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, root.Path().c_str()));
    g_AnimationLibrary.Load("Anims/list.xml");
    g_ParticleManager.Init();
  }
  // The animations and particles go while the engine and the file module are still there. The
  // members die only after this body, so `g_Engine` is cleared before the engine it points to is
  // destroyed.
  ~MovieWorld() {
    g_AnimationLibrary.FreeAllResources();
    g_ParticleManager.Shutdown();
    UnloadVfsModule();
    g_Engine = nullptr;
  }

  // The declaration order is also the construction order: the folder must exist before it becomes
  // the data root, and the engine before `installation` takes its address. Destruction runs the
  // other way round.
  TempDir root;
  ScopedDataRoot scoped{root.Path()};
  MovieEngine engine;
  EngineInstallation installation;
};

class LayeredMovieTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { world = new MovieWorld(); }
  // Deleting the world here, not at program exit, lets its destructor use the global managers
  // while they still exist. The pointer is cleared so that a later suite set-up starts from
  // nothing.
  static void TearDownTestSuite() {
    delete world;
    world = nullptr;
  }
  // The mode flag is a global that one case switches on, so it is set back here as well as in
  // `TearDown`. The sound player is a member of the fixture, so it has to be registered anew for
  // each case.
  void SetUp() override {
    g_GameParams.last_movie_system = false;
    SetSoundDescPlayer(&sounds);
    engine().delta = kStep;
  }
  // Movies are cleared first, while the recorder is still registered, so a sound ended by the
  // clearing has a player to go to. The recorder is then unregistered before the fixture that owns
  // it dies. The last check catches a video that stayed registered as a listener after its movie
  // was gone.
  void TearDown() override {
    g_LayeredMovieLibrary.Clear();
    SetSoundDescPlayer(nullptr);
    g_GameParams.last_movie_system = false;
    EXPECT_TRUE(g_RenderConditionListeners.empty());
  }

  static MovieEngine& engine() { return world->engine; }

  // A layer living 100 s from the start, at full speed.
  static TLayerMovie Layer() {
    TLayerMovie layer;
    layer.life_time = 100.0f;
    return layer;
  }
  // `coeff` is the action's duration in seconds. `value` fills both the rotation and the scale,
  // and the action's type decides which of them counts: a "scale" to 3 leaves the rotation to the
  // "rotate" track.
  static TAffineBehavior Action(const char* type, float coeff, engVector to = {},
                                float value = 0.0f, float onTime = 0.0f) {
    TAffineBehavior action;
    action.type = type;
    action.coeff = coeff;
    action.move_position = to;
    action.rotation = action.scale = value;
    action.on_time = onTime;
    return action;
  }
  // A running movie of the layers (life time 100 s unless given).
  CLayeredMovie* Movie(const std::vector<TLayerMovie>& layers, float lifeTime = 100.0f,
                       bool fastStop = false) {
    TTamselMovie movie;
    movie.life_time = lifeTime;
    movie.fast_stop = fastStop;
    movie.Layers = layers;
    // The name is the same for each movie made here. While an earlier "movie" is still held,
    // `Acquire` would share that instance instead of building one from the new layers, so a case
    // that makes a second movie must release or clear the first.
    g_LayeredMovieLibrary.AddDescription("movie", movie);
    CLayeredMovie* running = g_LayeredMovieLibrary.Acquire("movie");
    EXPECT_NE(running, nullptr);
    return running;
  }
  // At 0.02 s an update, 50 updates are one second and 25 are half a second.
  static void Run(CLayeredMovie& movie, int updates) {
    for (int i = 0; i < updates; ++i) movie.Update(kStep);
  }

  static inline MovieWorld* world = nullptr;
  RecordingSoundPlayer sounds;
};

TEST_F(LayeredMovieTest, TheLibraryReadsDeclaredMoviesAndSharesRunningOnes) {
  // The list is written before `Init`, which reads it. Its four entries count as declared although
  // one file has the wrong root and another does not exist: a movie file is judged when the movie
  // is acquired.
  world->root.Write(kMovieListFile,
                    "<Movies><Movies_array size=\"4\">"
                    "<Movie><Name>leaf</Name><Dir>Movies/leaf.xml</Dir></Movie>"
                    "<Movie><Name>wrong</Name><Dir>Movies/wrong.xml</Dir></Movie>"
                    "<Movie><Name>missing</Name><Dir>Movies/missing.xml</Dir></Movie>"
                    "<Movie><Name>twice</Name><Dir>Movies/leaf.xml</Dir></Movie>"
                    "</Movies_array></Movies>");
  world->root.Write("Movies/leaf.xml",
                    "<Scene><life_time>4</life_time><Layers size=\"2\">"
                    "<Layer><resource>Movies/leaf.png</resource><hot_spot>0</hot_spot>"
                    "<enable_time>0</enable_time><life_time>2</life_time>"
                    "<alpha_enable_coeff>100</alpha_enable_coeff>"
                    "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha>"
                    "</Layer>"
                    "<Layer><resource>Movies/none.png</resource><hot_spot>0</hot_spot>"
                    "<enable_time>1</enable_time><life_time>2</life_time>"
                    "<alpha_enable_coeff>100</alpha_enable_coeff>"
                    "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha>"
                    "</Layer></Layers></Scene>");
  // Well-formed, but its root is `Movie` where the readable file above has `Scene`, so acquiring
  // "wrong" gives null.
  world->root.Write("Movies/wrong.xml", "<Movie><life_time>4</life_time><Layers/></Movie>");
  g_LayeredMovieLibrary.Init();
  ASSERT_EQ(g_LayeredMovieLibrary.Declared().Movies_array.size(), 4u);

  CLayeredMovie* first = g_LayeredMovieLibrary.Acquire("leaf");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->life_time, 4.0f);
  ASSERT_EQ(first->layers.size(), 2u);
  ASSERT_NE(first->layers[0].sprite, nullptr);  // the image, read through the file system module
  EXPECT_EQ(first->layers[0].sprite->width, 12.0f);
  EXPECT_EQ(first->layers[0].sprite->height, 6.0f);
  EXPECT_EQ(first->layers[1].sprite, nullptr);  // unreadable: the layer goes on without
  // A second `Acquire` of a running name returns the same object and raises its use count, so each
  // `Acquire` needs its own `Release`.
  CLayeredMovie* second = g_LayeredMovieLibrary.Acquire("leaf");
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->use_count, 2);
  g_LayeredMovieLibrary.Release(first);
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("leaf"), first);
  EXPECT_EQ(first->use_count, 1);
  // The second release brings the count from 1 to 0 and the instance goes; `first` and `second`
  // must not be used from here on.
  g_LayeredMovieLibrary.Release(second);
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("leaf"), nullptr);

  // "twice" is declared with the same file as "leaf". Instances are looked up by declared name,
  // not by path, so it is found and released under its own name.
  CLayeredMovie* twice = g_LayeredMovieLibrary.Acquire("twice");
  EXPECT_NE(twice, nullptr);
  g_LayeredMovieLibrary.ReleaseByName("twice");
  EXPECT_EQ(g_LayeredMovieLibrary.FindInstance("twice"), nullptr);
  for (const char* refused : {"", "wrong", "missing", "undeclared"})
    EXPECT_EQ(g_LayeredMovieLibrary.Acquire(refused), nullptr) << refused;
  EXPECT_EQ(g_LayeredMovieLibrary.Acquire(nullptr), nullptr);

  // Two ways for a list to fail: a root element that is not the expected one, and a file that does
  // not exist. Both make `Load` answer false.
  world->root.Write("Movies/badlist.xml", "<Scene><Movies_array size=\"0\"/></Scene>");
  EXPECT_FALSE(g_LayeredMovieLibrary.Load("Movies/badlist.xml"));
  EXPECT_FALSE(g_LayeredMovieLibrary.Load("Movies/nolist.xml"));
}

TEST_F(LayeredMovieTest, ALayerThatLivesNoTimeIsNeverDrawnAtFullAlpha) {
  TLayerMovie layer = Layer();
  layer.life_time = 0.0f;
  layer.alpha_enable_coeff = 5.0f;
  CLayeredMovie* movie = Movie({layer});
  // With a life time of 0, one update both enables the layer and turns it to dying, so the fade-in
  // cannot complete. The loop then covers 2 s, enough for the alpha to be back at 0.
  movie->Update(kStep);
  EXPECT_TRUE(movie->layers[0].enabled);
  EXPECT_TRUE(movie->layers[0].dying);
  for (int i = 0; i < 100; ++i) {
    EXPECT_LT(movie->layers[0].alpha, 255.0f);
    movie->Update(kStep);
  }
  EXPECT_EQ(movie->layers[0].alpha, 0.0f);
}

TEST_F(LayeredMovieTest, AMovieEndsAtItsLifeTimeWithFastStopOrAfterItsFade) {
  // 1/64 is a power of two, so 64 steps sum to exactly 1.0 and the fast stop can be checked as an
  // exact count. Sums of 0.02 would carry rounding errors.
  engine().delta = kExactStep;
  for (bool fastStop : {true, false}) {
    CLayeredMovie* movie = Movie({Layer()}, 1.0f, fastStop);
    int updates = 0;
    // The limit of 1000 updates, about 15.6 s, keeps a movie that fails to end from hanging the
    // test. The longer ending, the fade, takes 1 + 255 / 66.6, about 4.83 s.
    while (!movie->ended && updates < 1000) {
      movie->Update(kExactStep);
      ++updates;
    }
    const float seconds = float(updates) * kExactStep;
    if (fastStop)
      EXPECT_EQ(updates, 64) << "fast stop";
    else
      EXPECT_NEAR(seconds, 1.0f + 255.0f / 66.6f, 0.05f) << "fade";
    // An ended movie is neither updated nor drawn.
    const float time = movie->movie_time;
    movie->Update(kExactStep);
    EXPECT_EQ(movie->movie_time, time);
    engine().quads.clear();
    movie->layers[0].enabled = true;
    movie->Render(nullptr, nullptr);
    EXPECT_TRUE(engine().quads.empty());
    // Releasing the only use drops the instance, so the second pass gets a new movie with its own
    // `fast_stop` and not the ended one.
    g_LayeredMovieLibrary.Release(movie);
  }
}

TEST_F(LayeredMovieTest, TracksMoveOverTheirDurationAndTheNextMoveGoesOnFromTheStop) {
  TLayerMovie layer = Layer();
  layer.affine_behavior = {Action("move", 2.0f, {100, 0}), Action("move", 1.0f, {100, 50})};
  CLayeredMovie* movie = Movie({layer});
  TMovieLayer& running = movie->layers[0];
  // The move covers 100 in 2 s, so 1 per update. The first update only starts the action, which
  // leaves 49 moving steps after 50 updates, hence 49 and not 50.
  Run(*movie, 50);
  EXPECT_NEAR(running.position.x, 49.0f, 0.5f);
  EXPECT_EQ(running.position.y, 0.0f);  // the second move waits for its track
  while (!running.actions[0].done) movie->Update(kStep);
  const engVector stop = running.position;
  // A step short of the target, within one frame's step; kept as it is.
  EXPECT_LT(stop.x, 100.0f);
  EXPECT_GE(stop.x, 100.0f - 2.0f);
  // The next move of the track starts from where the layer really stopped. Starting from the first
  // move's target would make the layer jump by the part it fell short.
  EXPECT_EQ(running.actions[1].start_position, stop);
  // Half of the second move's 1 s: y is half way to 50, and x has covered half of the small rest.
  // With a stop at 99, x would be 99 + 1 / 2 = 99.5.
  Run(*movie, 25);
  EXPECT_NEAR(running.position.y, 25.0f, 1.5f);
  EXPECT_NEAR(running.position.x, stop.x + (100.0f - stop.x) / 2.0f, 0.1f);
}

TEST_F(LayeredMovieTest, TracksOfDifferentKindsRunSideBySide) {
  TLayerMovie layer = Layer();
  layer.create_position = {10, 10};
  layer.create_anim_position = {20, 10};
  layer.create_fx_position = {10, 30};
  layer.affine_behavior = {Action("move", 1.0f, {110, 10}), Action("rotate", 1.0f, {}, 2.0f),
                           Action("scale", 1.0f, {}, 3.0f)};
  CLayeredMovie* movie = Movie({layer});
  TMovieLayer& running = movie->layers[0];
  // 25 updates give 24 moving steps, 0.48 s of 1 s. That makes x 10 + 100 * 0.48 = 58, the
  // rotation 2 * 0.48 = 0.96 and the scale 1 + 2 * 0.48 = 1.96, so the scale grows from 1.
  Run(*movie, 25);
  EXPECT_NEAR(running.position.x, 58.0f, 1.0f);
  EXPECT_NEAR(running.rotation, 0.96f, 0.03f);
  EXPECT_NEAR(running.scale, 1.96f, 0.03f);
  // The animation and the particles keep their offsets to the sprite.
  EXPECT_EQ(running.anim_position - running.position, engVector(10, 0));
  EXPECT_EQ(running.fx_position - running.position, engVector(0, 20));
}

// A coeff of 0 or less (a duration of none) ends the action at once at its
// target, where the progress would divide by it.
TEST_F(LayeredMovieTest, AnActionWithoutDurationIsDoneAtOnceAtItsTarget) {
  TLayerMovie layer = Layer();
  layer.affine_behavior = {Action("move", 0.0f, {100, 20}), Action("rotate", -1.0f, {}, 1.5f),
                           Action("move", 1.0f, {0, 20})};
  CLayeredMovie* movie = Movie({layer});
  TMovieLayer& running = movie->layers[0];
  movie->Update(kStep);
  EXPECT_EQ(running.position, engVector(100, 20));
  EXPECT_EQ(running.rotation, 1.5f);
  EXPECT_TRUE(running.actions[0].done);
  EXPECT_TRUE(running.actions[1].done);
  // The third action shares the track of the first and starts from its target, x = 100. Half a
  // second later it is half way to 0. The NaN check comes first because a division of zero by zero
  // would spoil the position for good.
  Run(*movie, 25);
  EXPECT_FALSE(std::isnan(running.position.x));
  EXPECT_NEAR(running.position.x, 50.0f, 1.0f);
}

TEST_F(LayeredMovieTest, ALoopingLayerStartsItsActionsOverAndItsSoundWithThem) {
  TLayerMovie layer = Layer();
  layer.loop = true;
  layer.sound.name = "hum";
  layer.sound.loop = true;
  layer.affine_behavior = {Action("move", 0.5f, {50, 0})};
  CLayeredMovie* movie = Movie({layer});
  TMovieLayer& running = movie->layers[0];
  Run(*movie, 2);
  EXPECT_EQ(sounds.plays, std::vector<std::string>{"hum looped"});
  int updates = 2;
  // The end of the sound marks the moment the layer starts over, so the loop stops on exactly that
  // update and the reset state can be seen before the actions start again.
  while (sounds.ended.empty() && updates < 100) {
    movie->Update(kStep);
    ++updates;
  }
  // The move ended (after about 0.5 s): back to the start, sound stopped.
  EXPECT_NEAR(float(updates) * kStep, 0.5f, 2 * kStep);
  EXPECT_EQ(running.position, engVector(0, 0));
  EXPECT_FALSE(running.actions[0].started);
  EXPECT_EQ(sounds.ended, std::vector<int>{1});
  Run(*movie, 10);
  EXPECT_GT(running.position.x, 10.0f);
  EXPECT_EQ(sounds.plays.size(), 2u);

  // Without actions a looping layer keeps its sound playing.
  TLayerMovie still = Layer();
  still.loop = true;
  still.sound = layer.sound;
  // The old movie has to go first, since the name is shared. The records are emptied after it,
  // because clearing may itself end the channel that is still playing.
  g_LayeredMovieLibrary.Clear();
  sounds.plays.clear();
  sounds.ended.clear();
  CLayeredMovie* quiet = Movie({still});
  Run(*quiet, 50);
  EXPECT_EQ(sounds.plays.size(), 1u);
  EXPECT_TRUE(sounds.ended.empty());
}

TEST_F(LayeredMovieTest, TheSimpleModeRunsActionsOneAtATimeAndStartsOverWhenLooping) {
  // Switches to the simple update before the movie is made; `TearDown` switches it back.
  g_GameParams.last_movie_system = true;
  TLayerMovie layer = Layer();
  layer.loop = true;
  layer.sound.name = "hum";
  layer.sound.loop = true;
  layer.affine_behavior = {Action("move", 1.0f, {50, 0}), Action("rotate", 1.0f, {}, 0.2f)};
  CLayeredMovie* movie = Movie({layer});
  TMovieLayer& running = movie->layers[0];
  Run(*movie, 3);
  EXPECT_GT(running.position.x, 0.0f);
  EXPECT_EQ(running.rotation, 0.0f);
  int updates = 3;
  while (!running.actions[0].done && updates < 100) {
    movie->Update(kStep);
    ++updates;
  }
  // In this mode the finished move stands exactly on its target, unlike the track mode, where it
  // stops a step short.
  EXPECT_EQ(running.position, engVector(50, 0));
  movie->Update(kStep);
  EXPECT_GT(running.rotation, 0.0f);
  EXPECT_EQ(running.position, engVector(50, 0));
  while (running.rotation > 0.0f && updates < 200) {  // rotates to 0.2, then starts over
    movie->Update(kStep);
    ++updates;
  }
  EXPECT_LT(updates, 200);
  EXPECT_EQ(running.position, engVector(0, 0));
  // Here the first action is already started in the update that starts the layer over. In the
  // track mode it is still unstarted after that update.
  EXPECT_TRUE(running.actions[0].started);  // runs again at once
  movie->Update(kStep);
  EXPECT_GT(running.position.x, 0.0f);
  EXPECT_TRUE(sounds.plays.empty());  // no sounds in this mode
}

TEST_F(LayeredMovieTest, TheRepeatBitRestartsTheMovieAtItsEnd) {
  engine().delta = kExactStep;
  TLayerMovie layer = Layer();
  layer.affine_behavior = {Action("move", 10.0f, {100, 0})};
  CLayeredMovie* movie = Movie({layer}, 1.0f, true);
  movie->SetFlags(CLayeredMovie::kRepeat);
  // 63 steps are 63/64 s, just short of the life time, so the layer is still moving. The movie has
  // the fast stop, so the next step ends it without a fade in between.
  for (int i = 0; i < 63; ++i) movie->Update(kExactStep);
  EXPECT_GT(movie->layers[0].position.x, 0.0f);
  movie->Update(kExactStep);  // 1 s: the end, and at once the start
  EXPECT_FALSE(movie->ended);
  EXPECT_EQ(movie->movie_time, 0.0f);
  EXPECT_EQ(movie->layers[0].position, engVector(0, 0));
  // The restart puts the layer back to not enabled; its enabling belongs to the following update.
  EXPECT_FALSE(movie->layers[0].enabled);
  movie->Update(kExactStep);
  EXPECT_TRUE(movie->layers[0].enabled);
}

TEST_F(LayeredMovieTest, AVideoThatStopsEndsTheMovieWhenTheNextLayerHasNoVideo) {
  for (bool nextHasVideo : {false, true}) {
    TLayerMovie video = Layer();
    video.movie_avi = "Movies/clip.avi";
    TLayerMovie next = Layer();
    if (nextHasVideo) next.movie_avi = "Movies/other.avi";
    CLayeredMovie* movie = Movie({video, next});
    Run(*movie, 26);  // 0.5 s of pictures
    EXPECT_TRUE(movie->layers[0].avi->IsPlaying());
    int updates = 26;
    while (!movie->layers[0].avi->IsStopped() && updates < 100) {
      EXPECT_FALSE(movie->ended);
      movie->Update(kStep);
      ++updates;
    }
    // The loop leaves as soon as the video has stopped. The movie reacts to a stopped video in the
    // update after that, so one more is needed before `ended` tells anything.
    movie->Update(kStep);
    EXPECT_EQ(movie->ended, !nextHasVideo) << nextHasVideo;
    EXPECT_TRUE(movie->layers[0].enabled);  // its other parts go on
    g_LayeredMovieLibrary.Clear();
  }
}

TEST_F(LayeredMovieTest, SkippingAStageStopsItsVideoAndMovesTheClocksOn) {
  // Two video stages, each with a still partner enabled with it.
  TLayerMovie first = Layer(), second = Layer(), firstStill = Layer(), secondStill = Layer();
  first.movie_avi = "Movies/clip.avi";
  second.movie_avi = "Movies/other.avi";
  second.enable_time = secondStill.enable_time = 5.0f;
  first.life_time = second.life_time = firstStill.life_time = secondStill.life_time = 8.0f;
  // The order counts, since stages are skipped by layer index: 0 and 1 are the videos, 2 is the
  // still partner of 0 and 3 that of 1. Partners are told by their equal enable time, 0 or 5 s.
  CLayeredMovie* movie = Movie({first, second, firstStill, secondStill});
  Run(*movie, 5);
  struct Skip {
    bool result;
    bool ended;
    int stopped;       // the layer whose video it stops
    int partner;       // the still layer whose life ends with it, -1 none
    float enableTime;  // every layer's enable clock after it
  };
  const Skip skips[] = {
      {true, false, 0, 2, 4.0f},    // the next stage has a video
      {true, true, 1, 3, -1.0f},    // the next layer is a still one
      {true, true, 2, 2, 4.0f},     // a still layer counts as a stage
      {true, true, 3, 3, 4.0f},     // the last layer: the clocks stay
      {false, false, -1, -1, 4.0f}  // every video stopped: nothing changes
  };
  for (size_t i = 0; i < std::size(skips); ++i) {
    const Skip& skip = skips[i];
    // The clocks are noted before each skip, so that layers the skip should leave alone can be
    // compared with their own earlier value.
    std::vector<float> lifeClocks;
    for (const TMovieLayer& layer : movie->layers) lifeClocks.push_back(layer.life_clock);
    // An earlier skip may have ended the movie. Clearing the flag lets each row show whether its
    // own skip sets it.
    movie->ended = false;
    EXPECT_EQ(movie->SkipStage(), skip.result) << i;
    EXPECT_EQ(movie->ended, skip.ended) << i;
    for (size_t l = 0; l < movie->layers.size(); ++l) {
      const TMovieLayer& layer = movie->layers[l];
      const bool ends = int(l) == skip.stopped || int(l) == skip.partner;
      // A life ends by moving its clock to the life time, 8 s here, instead of waiting for it to
      // run there.
      EXPECT_EQ(layer.life_clock, ends ? 8.0f : lifeClocks[l]) << i << " " << l;
      // Videos stop in index order, so after row i the layers 0 to i are stopped. The last row
      // stops none and has -1, so i - 1 = 3 stands in: all four stay stopped.
      EXPECT_EQ(layer.avi->IsStopped(), int(l) <= std::max(skip.stopped, int(i) - 1))
          << i << " " << l;
      // The clocks jump to one second before the next layer's enable time: 5 - 1 = 4 when the next
      // layer is 1 or 3, and 0 - 1 = -1 when it is layer 2.
      EXPECT_EQ(layer.enable_clock, skip.enableTime) << i << " " << l;
    }
  }
}

TEST_F(LayeredMovieTest, DrawingScalesTheLayersOwnPositionsThenShiftsThem) {
  TLayerMovie layer = Layer();
  layer.resource = "Movies/leaf.png";
  layer.create_position = {10, 10};
  layer.animation = "walk";
  layer.create_anim_position = {20, 30};
  layer.particle = "rise";
  layer.create_fx_position = {40, 50};
  CLayeredMovie* movie = Movie({layer});
  // One update enables the layer; drawing is checked from that state on, without further steps, so
  // the differences between the cases come from the offset and scale alone.
  movie->Update(kStep);
  TMovieLayer& running = movie->layers[0];
  engFrameAnimation* walk = g_AnimationLibrary.GetInstanceAnimation(running.anim, nullptr);
  struct Case {
    std::optional<engVector> offset;
    std::optional<float> scale;
    engVector sprite, anim, video, fx;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {10, 10}, {20, 30}, {20, 30}, {40, 50}},
      // Without an offset: the animation and particles go twice as far, the
      // sprite stays (and grows).
      {std::nullopt, 2.0f, {10, 10}, {40, 60}, {20, 30}, {80, 100}},
      {engVector(100, 200), std::nullopt, {110, 210}, {120, 230}, {120, 230}, {140, 250}},
      // With both: scaled about the movie's own origin, then placed.
      {engVector(100, 200), 2.0f, {110, 210}, {140, 260}, {120, 230}, {180, 300}},
  };
  for (const Case& c : cases) {
    engine().quads.clear();
    // A null pointer stands for no offset or no scale. With both, the animation lands at (20, 30)
    // * 2 + (100, 200) = (140, 260), while the video takes the offset but not the scale: (120,
    // 230).
    movie->Render(c.offset ? &*c.offset : nullptr, c.scale ? &*c.scale : nullptr);
    const std::string label = c.offset ? "offset" : "no offset";
    // Finds a medium's quad by its texture, so the check does not depend on drawing order. If
    // nothing was drawn with that texture the answer is empty and the comparison fails.
    const auto corner = [&](const engTextureHandle& texture) -> std::optional<engVector> {
      for (const engQuadPrim& quad : engine().quads)
        if (quad.tex == texture) return engVector(quad.v[0].x, quad.v[0].y);
      return std::nullopt;
    };
    ASSERT_EQ(corner(running.sprite_texture), c.sprite) << label;
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(corner(walk->quad.tex), c.anim) << label;
    // This layer names no video, yet its `avi` object exists and is given its place on drawing.
    EXPECT_EQ(running.avi->x, c.video.x);
    EXPECT_EQ(running.avi->y, c.video.y);
    engVector fx;
    g_ParticleManager.GetPosition(running.emitter, fx);
    EXPECT_EQ(fx, c.fx) << label;
  }
}

TEST_F(LayeredMovieTest, TheVideoShowsAtTheAnimationPlaceWithTheLayersAlpha) {
  TLayerMovie layer = Layer();
  layer.movie_avi = "Movies/clip.avi";
  layer.create_anim_position = {30, 40};
  layer.max_alpha = 128.0f;
  CLayeredMovie* movie = Movie({layer});
  Run(*movie, 6);  // faded in; the picture of 80 ms, picture 1
  ASSERT_EQ(movie->layers[0].alpha, 128.0f);
  ASSERT_TRUE(engine().Gfx_BeginScene());
  // On a black ground the blend leaves just colour * alpha: a channel of 200 at alpha 128 is
  // expected as 200 * 128 / 255 = 100.
  engine().Gfx_Clear(0xFF000000u);
  movie->Render(nullptr, nullptr);
  engine().Gfx_EndScene();
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 15; ++x) {
      const uint32_t expected = AviPatternRgb(1, x, y);
      const uint32_t drawn = engine().Pixel(30 + x, 40 + y);
      for (int shift : {0, 8, 16}) {
        const int want = int((expected >> shift) & 0xFF) * 128 / 255;
        EXPECT_NEAR(int((drawn >> shift) & 0xFF), want, 2) << x << "," << y;
      }
    }
  // The 16 pixels wide picture covers x from 30 to 45, so the columns just outside it, 29 and 46,
  // must still be black.
  EXPECT_EQ(engine().Pixel(29, 40) & 0xFFFFFFu, 0u);
  EXPECT_EQ(engine().Pixel(46, 40) & 0xFFFFFFu, 0u);
}

TEST_F(LayeredMovieTest, ClearingTheLayersGivesEveryMediumBack) {
  TLayerMovie layer = Layer();
  layer.resource = "Movies/leaf.png";
  layer.animation = "walk";
  layer.particle = "rise";
  layer.movie_avi = "Movies/clip.avi";
  layer.sound.name = "hum";
  layer.sound.loop = true;
  CLayeredMovie* movie = Movie({layer});
  Run(*movie, 3);
  movie->Render(nullptr, nullptr);
  TMovieLayer& running = movie->layers[0];
  // The number is copied because `running` refers into the layer list, which `ClearLayers`
  // empties; the reference is not used after that call.
  const int emitter = running.emitter;
  ASSERT_NE(emitter, -1);
  ASSERT_NE(running.anim, -1);
  ASSERT_TRUE(IsRenderConditionListenerRegistered(running.avi.get()));
  ASSERT_EQ(sounds.plays, std::vector<std::string>{"hum looped"});
  // Counted after updating and drawing, when the layer's media hold their textures, so that a drop
  // after clearing shows they were released.
  const int textures = engine().Device().LiveResources(gfxPool::Managed);

  movie->ClearLayers();
  EXPECT_TRUE(movie->layers.empty());
  EXPECT_EQ(g_AnimationLibrary.GetPartAnimation("walk", 0), nullptr);  // freed with its resources
  EXPECT_FALSE(g_ParticleManager.Layer().Exists(emitter));
  EXPECT_TRUE(g_RenderConditionListeners.empty());
  EXPECT_EQ(sounds.ended, std::vector<int>{1});
  EXPECT_LT(engine().Device().LiveResources(gfxPool::Managed), textures);
}

TEST_F(LayeredMovieTest, PreparingMakesAnimationsAndOpensVideosWithoutPlaying) {
  TLayerMovie layer = Layer();
  layer.animation = "walk";
  layer.movie_avi = "Movies/clip.avi";
  layer.enable_time = 1.0f;
  CLayeredMovie* movie = Movie({layer});
  // No update is run and the enable time is 1 s away, so the animation and the opened video seen
  // below come from the preparing alone.
  movie->PrepareLayers();
  TMovieLayer& running = movie->layers[0];
  EXPECT_NE(running.anim, -1);
  EXPECT_FALSE(running.avi->IsPlaying());
  running.avi->Play();  // opened: it would play
  EXPECT_TRUE(running.avi->IsPlaying());
  running.avi->Stop();
}

TEST_F(LayeredMovieTest, RebuildingGivesTheOldLayersMediaBack) {
  TLayerMovie layer = Layer();
  layer.particle = "rise";
  layer.movie_avi = "Movies/clip.avi";
  CLayeredMovie* movie = Movie({layer});
  Run(*movie, 3);
  movie->Render(nullptr, nullptr);
  // Kept by value, as `Restart(true)` replaces the layers. The old emitter can then still be
  // looked up in the particle manager.
  const int emitter = movie->layers[0].emitter;
  ASSERT_TRUE(g_ParticleManager.Layer().Exists(emitter));
  ASSERT_FALSE(g_RenderConditionListeners.empty());
  movie->Restart(true);
  EXPECT_FALSE(g_ParticleManager.Layer().Exists(emitter));
  EXPECT_TRUE(g_RenderConditionListeners.empty());
  ASSERT_EQ(movie->layers.size(), 1u);
  // The rebuilt layer starts without an emitter, marked by -1, and does not take over the old
  // number.
  EXPECT_EQ(movie->layers[0].emitter, -1);
}

}  // namespace
