// The object-action game: it completes once every object of its fields has
// reached its last state, no effect runs and nothing flies; the factory makes
// it and the picture puzzle.
#include <gtest/gtest.h>

#include "FieldBench.h"
#include "games/CurrentGame.h"
#include "games/FindWords.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "games/StrangePuzzleGame.h"
#include "media/SpriteEffect.h"
#include "xml/Location.h"

namespace {

// Runs a CObjectActionGame on the field bench and reads its completion after single frames. The
// fixture gives the game a description and an empty scene; a test adds what it needs, calls Init
// and then steps frames, because completion is decided in the update. Some tests also set registry
// entries and globals that outlive them, so they put those back before their local objects go.
class ObjectActionGame : public FieldBench {
 public:
  void SetUp() override {
    FieldBench::SetUp();
    game.SetGameDesc(&desc);
    OwnEmptyScene(&game);
  }
  void Frame() { bench.Frame(game); }

  CObjectActionGame game;
};

TEST_F(ObjectActionGame, ThreeStateObjectClosesTheWindowAfterItsLastStateAndCrossFade) {
  FieldObject* drawer = Place(3);
  ASSERT_TRUE(game.Init());
  EXPECT_FALSE(game.IsListScene());
  // With three states the last index is 2, so the object must hold the game open at both 0 and 1.
  for (int state : {0, 1}) {
    drawer->current_state = state;
    Frame();
    EXPECT_FALSE(game.IsCompleted()) << "state " << state;
    EXPECT_FALSE(game.AllObjectsAtLastState());
  }
  drawer->current_state = 2;
  drawer->effect = true;  // the cross-fade into the last state
  // Two frames pass with the effect on, so the wait is tied to the effect and is no mere delay of
  // one frame.
  Frame();
  Frame();
  EXPECT_TRUE(game.AllObjectsAtLastState());
  EXPECT_FALSE(game.IsCompleted()) << "the cross-fade still runs";
  EXPECT_FALSE(game.IsActionGoalFlagSet());
  drawer->effect = false;
  Frame();
  EXPECT_TRUE(game.IsCompleted());
  EXPECT_TRUE(game.IsActionGoalFlagSet());
}

TEST_F(ObjectActionGame, EmptyGameClosesAfterItsFirstUpdate) {
  ASSERT_TRUE(game.Init());
  EXPECT_TRUE(game.AllObjectsAtLastState());
  Frame();
  EXPECT_TRUE(game.IsCompleted());
}

TEST_F(ObjectActionGame, FlightInTheAirHoldsTheCompletion) {
  // An object with one state already stands at its last one, index 0, which leaves the flight as
  // the reason to wait.
  Place(1);
  ASSERT_TRUE(game.Init());
  auto flight = std::make_unique<TFlyingObject>();
  flight->effect = std::make_unique<CSpriteEffect>();
  flight->type = "lamp";
  game.flying_objects.push_back(std::move(flight));
  // The counter is a global apart from the list, and push_back does not touch it, so the test
  // raises it by hand to match.
  ++g_FlyingObjectCount;
  Frame();
  Frame();
  EXPECT_FALSE(game.IsCompleted());
  game.ClearFlyingObjects();
  Frame();
  EXPECT_TRUE(game.IsCompleted());
}

TEST_F(ObjectActionGame, ObjectsOfOtherGamesDoNotCount) {
  CObjectActionGame other;
  ASSERT_TRUE(bench.LoadScene(
      "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
      "<top>0</top><right>10</right><bottom>10</bottom></rect><objects></objects></field>"
      "</fields></Scene>",
      &other));
  THidingObjectDesc* d = g_WorldObjectRegistry.FindDescription("lamp");
  d->states.assign(2, TStateHidingObjDesc{});
  auto object = std::make_unique<FieldObject>();
  object->description = d;
  // The pointer is moved inside the loop, which works because the scene above has a single field
  // owned by the other game. A second match would insert an empty pointer.
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    if (field.owner == TGameRef(&other)) field.objects.insert(std::move(object));
  EXPECT_TRUE(game.AllObjectsAtLastState());
  EXPECT_FALSE(other.AllObjectsAtLastState());
}

TEST_F(ObjectActionGame, AWindowGameFinishesItsWindowNotTheSubLocationOrTheSceneUnderIt) {
  TSubLocation sub;
  TGame outer;
  g_CurrentSubLocationDesc = &sub;
  g_CurrentGameDesc = &outer;
  // Listing the description among the outer game's open windows makes this a window's game instead
  // of the scene's own.
  outer.open_windows[kGame] = &desc;
  ASSERT_TRUE(game.Init());
  EXPECT_TRUE(bench.FramesUntil(game, [this] { return game.completed; }));
  EXPECT_FALSE(sub.done) << "the window's game";
  // The same game as the scene's own finishes the sub-location.
  g_CurrentGameDesc = &desc;
  CObjectActionGame scene;
  scene.SetGameDesc(&desc);
  OwnEmptyScene(&scene);
  ASSERT_TRUE(scene.Init());
  EXPECT_TRUE(bench.FramesUntil(scene, [&scene] { return scene.completed; }));
  EXPECT_TRUE(sub.done) << "the scene's game";
  // A scene game under an open window does not win by the empty find list
  // the window's game leaves in the shared list.
  sub.done = false;
  TGame window;
  window.n = 3;
  CObjectActionGame windowGame;
  window.window_game = &windowGame;
  desc.open_windows[3] = &window;
  CObjectActionGame under;
  under.SetGameDesc(&desc);
  OwnEmptyScene(&under);
  ASSERT_TRUE(under.Init());
  EXPECT_FALSE(bench.FramesUntil(
      under, [&under] { return under.completed; }, 20));
  // The entry stays in open_windows and just its game goes. That is enough to let the scene
  // complete, so the running game under the window was the obstacle.
  window.window_game = nullptr;
  EXPECT_TRUE(bench.FramesUntil(under, [&under] { return under.completed; }));
  // The map and both globals hold pointers, some of them to locals of this test, and must be
  // emptied before those locals are destroyed.
  desc.open_windows.clear();
  g_CurrentSubLocationDesc = nullptr;
  g_CurrentGameDesc = nullptr;
}

TEST(WindowGameFactory, MakesTheWindowGamesOfTheirCodes) {
  // MakeGame is asked for these codes after registration, and ClearGameTypes at the end keeps the
  // entries from reaching other tests.
  RegisterWindowGames();
  auto action = MakeGame(GAME_OBJECT_ACTION_GAME);
  auto puzzle = MakeGame(GAME_PUZZLE_GAME);
  EXPECT_NE(dynamic_cast<CObjectActionGame*>(action.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CPuzzleGame*>(action.get()), nullptr);
  // ASSERT stops the test on a wrong or null game, since the pointer is dereferenced below.
  ASSERT_NE(dynamic_cast<CPuzzleGame*>(puzzle.get()), nullptr);
  EXPECT_EQ(puzzle->game_type, GAME_PUZZLE_GAME);
  EXPECT_EQ(action->game_type, GAME_OBJECT_ACTION_GAME);
  EXPECT_TRUE(puzzle->IsMiniGame());
  EXPECT_FALSE(action->IsMiniGame());
  auto words = MakeGame(GAME_FIND_WORDS);
  auto strange = MakeGame(GAME_STRANGE_PUZZLE_GAME);
  ASSERT_NE(dynamic_cast<CFindWords*>(words.get()), nullptr);
  ASSERT_NE(dynamic_cast<CStrangePuzzleGame*>(strange.get()), nullptr);
  EXPECT_EQ(words->game_type, GAME_FIND_WORDS);
  EXPECT_EQ(strange->game_type, GAME_STRANGE_PUZZLE_GAME);
  ClearGameTypes();
}

}  // namespace
