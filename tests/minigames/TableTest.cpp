// The board piece: the axis direction towards the pointer (the later test
// winning on the shared bounds), a step onto a transparent pixel refused
// while the pointer is still pinned, the traps and the collected targets,
// the goal beyond points entry 0, the field origin, the reset held, and the
// refused descriptions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TurningBench.h"
#include "engine/ResourceSet.h"
#include "gui/CursorSet.h"
#include "minigames/Table.h"
#include "platform/window/PlatWindow.h"
#include "world/WorldObjectRegistry.h"

namespace {

// Drives a bead across a board with simulated pointer frames and checks where it ends up, where
// the pointer is warped to and when the puzzle counts as solved. SetUp serves the pictures, Make
// writes a description and loads it, Take presses the bead, and Move adds an offset to the pointer
// position the game last stored. Bead positions are in field coordinates, while the pointer and
// the warps are in screen coordinates; the two differ by the field origin.
class Table : public TurningBench {
 public:
  // The board "tray" 300 x 100 at (0, 0), opaque but for columns 150 to
  // 159; the bead "bead*" the patch about its middle.
  void SetUp() override {
    TurningBench::SetUp();
    std::vector<uint32_t> pixels(300 * 100, 0xFFFFFFFFu);
    // Only the alpha byte differs from the other pixels, so the gap at x 150 to 159 can be told
    // from the board by its transparency alone.
    for (int y = 0; y < 100; ++y)
      for (int x = 150; x < 160; ++x) pixels[size_t(y * 300 + x)] = 0x00FFFFFFu;
    bench.kit.Engine().AddPixelTexture("Fixtures/tray.png", 300, 100, pixels);
    // A reference, so the sprites are appended to the served script itself; this has to precede
    // the resource set built from the same path below.
    std::string& script = bench.kit.Engine().files["Fixtures/puzzles.res"];
    script += "Sprite tray { texture = \"Fixtures/tray.png\" rect = 0,0,300,100 }\n";
    for (const char* name : {"bead", "bead_idle", "bead_held"})
      script += std::string("Sprite ") + name +
                " { texture = \"Fixtures/patch.png\" rect = 0,0,20,20 hotspot = 10,10 }\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
    // The observer captures this fixture, so TearDown must unset it before the fixture is
    // destroyed.
    platSetCursorWarpObserver([this](int x, int y) { warps.emplace_back(x, y); });
  }
  void TearDown() override {
    platSetCursorWarpObserver(nullptr);
    TurningBench::TearDown();
  }

  static constexpr engVector kStart{50, 50}, kResetAt{50, 225};
  // Board, bead at the start, the targets, the reset knob (100 x 50 from
  // (0, 200)).
  static std::vector<TSpriteStates> Layout(const std::vector<engVector>& targets = {}) {
    // The order of the pictures matters: slot 0 takes the picture of slot 2 while the bead is
    // dragged and that of slot 1 after the release.
    TSpriteStates bead = Element(kStart.x, kStart.y, {"bead", "bead_idle", "bead_held"});
    bead.mutex = CTable::kPiece;
    // The tests rely on these indices: board 0, bead 1, targets from 2 on, and the reset knob
    // last.
    std::vector<TSpriteStates> elements = {Piece(CTable::kBoard, {0, 0}, "tray"), bead};
    for (const engVector& at : targets)
      elements.push_back(Piece(CTable::kTarget, at, "pivot_patch"));
    elements.push_back(Piece(CTable::kReset, {0, 200}, "el_a"));
    return elements;
  }
  // The layout with the goal and type_no_demo under the field origin.
  std::unique_ptr<CTable> Make(const std::vector<TSpriteStates>& elements, int collect = 0,
                               engVector origin = {}, engVector goal = {280, 60}) {
    const std::string path = "Puzzles/table.xml";
    const std::string text =
        "<?xml version=\"1.0\" ?><TWordsDesc><Puzzle><field_data><position><x>" + Number(origin.x) +
        "</x><y>" + Number(origin.y) + "</y></position></field_data></Puzzle>" +
        ElementsXml(elements) + Points({goal}) + "<type_no_demo>" + std::to_string(collect) +
        "</type_no_demo></TWordsDesc>";
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
    desc.path = path;
    auto game = std::make_unique<CTable>();
    game->SetGameDesc(&desc);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(game->LoadDescription(path.c_str()));
    EXPECT_TRUE(game->Init());
    return game;
  }
  static TSpriteStates& Bead(CTable& game) { return game.desc.Sprites_Desc_States[1]; }
  // The pointer rests on the bead and presses it.
  void Take(CTable& game) {
    // Adds the field origin to get the screen point: with origin (100, 50) a bead at (50, 50) is
    // pressed at (150, 100).
    const engVector at = game.board.field_data.position + Bead(game).position;
    Frame(game, {at.x, at.y, {}, {}, {}});
    Press(game, at);
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_EQ(game.state, 1);
  }
  // A held frame whose pointer moved by d from where the game pinned it.
  void Move(CTable& game, engVector d) { Hold(game, game.previous_pointer + d); }

  // Warps from the whole test pile up here, so a test clears the list just before the move whose
  // warp it checks.
  std::vector<std::pair<int, int>> warps;
};

TEST_F(Table, TheLaterTestWinsOnASharedBound) {
  struct Row {
    engVector towards, direction;
  };
  // The four diagonal rows fit the test order down, left, up, right: right beats both of its
  // neighbours, up beats left, and down loses to either side. Here y grows downwards.
  for (const Row& row :
       {Row{{1, 1}, {1, 0}}, Row{{-1, 1}, {-1, 0}}, Row{{-1, -1}, {0, -1}}, Row{{1, -1}, {1, 0}},
        Row{{0, 1}, {0, 1}}, Row{{0, -5}, {0, -1}}, Row{{-5, 0}, {-1, 0}}}) {
    EXPECT_EQ(CTable::DirectionTo({100, 100}, engVector(100, 100) + row.towards), row.direction)
        << row.towards.x << ", " << row.towards.y;
  }
}

TEST_F(Table, TheBeadMovesAtMost20OntoOpaquePixelsAndIsPinnedEitherWay) {
  auto game = Make(Layout());
  Take(*game);
  EXPECT_EQ(Bead(*game).states_sprites[0], Bead(*game).states_sprites[2]) << "dragging look";
  // The larger offset picks the axis: 30 to the right is cut to 20 and the 0.5 downwards is
  // dropped, so 50 becomes 70 and y stays 50.
  Move(*game, {30, 0.5f});
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), -1) << "hidden while dragging";
  EXPECT_EQ(Bead(*game).position, engVector(70, 50)) << "20 at most, whole numbers";
  // Three full steps, 70 to 130, leave the bead one step short of the gap.
  for (int i = 0; i < 3; ++i) Move(*game, {20, 0});
  ASSERT_EQ(Bead(*game).position, engVector(130, 50));
  warps.clear();
  Move(*game, {20, 0});  // 150: the transparent gap
  EXPECT_EQ(Bead(*game).position, engVector(130, 50));
  // One warp back to the bead's place, although the step was refused.
  EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{130, 50}}));
  Move(*game, {0, -60});  // 20 up: on the board still
  EXPECT_EQ(Bead(*game).position, engVector(130, 30));
  Release(*game, game->previous_pointer);
  EXPECT_EQ(game->state, 0);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 0);
  EXPECT_EQ(Bead(*game).states_sprites[0], Bead(*game).states_sprites[1]) << "normal look";
}

TEST_F(Table, ATrapSendsTheBeadBackACollectedTargetStaysHidden) {
  // With type_no_demo 0 the target is a trap. The bead goes 70, 90, 110, and the third step
  // touches it and returns the bead to the start.
  auto trap = Make(Layout({{110, 50}}), 0);
  Take(*trap);
  for (int i = 0; i < 3; ++i) Move(*trap, {20, 0});
  EXPECT_EQ(Bead(*trap).position, kStart) << "touched the hole at 110";

  // With type_no_demo 1 targets are collected instead. The second one, at 250, stays out of the
  // bead's reach and so remains uncollected.
  auto collect = Make(Layout({{110, 50}, {250, 50}}), 1, {}, {200, 40});
  Take(*collect);
  for (int i = 0; i < 3; ++i) Move(*collect, {20, 0});
  TSpriteStates& first = collect->desc.Sprites_Desc_States[2];
  EXPECT_FALSE(first.shown);
  EXPECT_EQ(Bead(*collect).position, engVector(110, 50));
  // Steps off the collected target and back onto it, so a second touch would show if it toggled
  // the target.
  Move(*collect, {-20, 0});
  Move(*collect, {20, 0});
  EXPECT_FALSE(first.shown) << "stays hidden";
  // Beyond the goal point, the bead is home only once every target is.
  Bead(*collect).position = {230, 60};
  // (230, 60) is beyond the goal (200, 40) on both axes, so only the target still shown keeps this
  // false.
  EXPECT_FALSE(collect->IsPieceHome());
  collect->desc.Sprites_Desc_States[3].shown = false;
  EXPECT_TRUE(collect->IsPieceHome());
}

TEST_F(Table, HomeIsStrictlyBeyondTheGoalPoint) {
  auto game = Make(Layout(), 0, {}, {500, 400});
  struct Row {
    engVector at;
    bool home;
  };
  // Each refused row equals the goal on one axis and passes it on the other, so both axes must be
  // strictly greater.
  for (const Row& row : {Row{{500, 450}, false}, Row{{501, 401}, true}, Row{{550, 400}, false}}) {
    Bead(*game).position = row.at;
    EXPECT_EQ(game->IsPieceHome(), row.home) << row.at.x << ", " << row.at.y;
  }
}

TEST_F(Table, WithAFieldOriginTheBeadMovesAndIsPinnedWhereItIsDrawn) {
  auto game = Make(Layout({{110, 50}}), 0, {100, 50}, {280, 60});
  Take(*game);  // at (150, 100) on the screen
  warps.clear();
  Move(*game, {15, 0});
  EXPECT_EQ(Bead(*game).position, engVector(65, 50));
  // Field (65, 50) plus the origin (100, 50) gives the warp at (165, 100).
  EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{165, 100}}));
  // Three more steps of 15 take the bead from 65 to 110, onto the trap.
  for (int i = 0; i < 3; ++i) Move(*game, {15, 0});
  EXPECT_EQ(Bead(*game).position, kStart) << "the hole at field x 110 is touched where drawn";
}

TEST_F(Table, HeldOverTheResetTheBeadGoesBackEveryFrame) {
  auto game = Make(Layout());
  Take(*game);
  Move(*game, {20, 0});
  // Ends the drag first, so the frames below act on the knob and not on a held bead.
  Release(*game, game->previous_pointer);
  Hold(*game, kResetAt);
  EXPECT_EQ(Bead(*game).position, kStart);
  // Moved by hand with no release in between: the second held frame must reset the bead again, not
  // just the first.
  Bead(*game).position = {90, 50};
  Hold(*game, kResetAt);
  EXPECT_EQ(Bead(*game).position, kStart);
}

TEST_F(Table, SolvedWhileDraggingBeyondTheGoal) {
  auto game = Make(Layout(), 0, {}, {40, 60});
  Take(*game);
  // x 50 already exceeds the goal's 40; y goes from 50 to 65 and passes 60, which completes the
  // game without a release.
  Move(*game, {0, 15});
  EXPECT_TRUE(game->IsCompleted());
  bool restored = false;
  auto back = Restore<CTable>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Bead(*back).position, engVector(50, 65));
}

TEST_F(Table, DescriptionsWithoutABoardOrWithAOnePictureBeadAreRefused) {
  std::vector<TSpriteStates> noBoard = Layout();
  // Every later element moves down one index, so the bead now stands at 0.
  noBoard.erase(noBoard.begin());
  std::vector<TSpriteStates> onePicture = Layout();
  // Leaves slots 1 and 2, the normal and dragging looks, without pictures.
  onePicture[1].States = {"bead"};
  struct Row {
    const char* name;
    std::vector<TSpriteStates> elements;
    const char* logged;
  };
  for (const Row& row :
       {Row{"no-board", noBoard, "board"}, Row{"one-picture", onePicture, "element 1"}}) {
    const std::string path = std::string("Puzzles/table-") + row.name + ".xml";
    ServeWords(path, ElementsXml(row.elements) + Points({{280, 60}}));
    CTable game;
    // The result is dropped on purpose; only the refusal by LoadDescription is checked.
    static_cast<void>(game.Init());
    EXPECT_FALSE(game.LoadDescription(path.c_str())) << row.name;
    EXPECT_TRUE(Logged(path, row.logged)) << row.name;
    // No expectation follows: these calls pass if a game whose description was refused gets
    // through a press, a drag and a release without crashing.
    Press(game, kStart);
    Hold(game, kStart + engVector(10, 0));
    Release(game, kStart);
  }
}

}  // namespace
