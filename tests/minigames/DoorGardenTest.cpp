// The garden door: an item used up on a bed of another kind, the fly back
// (beside the beds, on its own kind, or with no picture of the kind left),
// the look taken from a bed, the counts against points, the field origin,
// the refused descriptions and the shown flags saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/DoorGarden.h"

namespace {

// Plays the garden door by dragging items onto beds and checks which pictures are shown
// afterwards. An item dropped on a bed of another kind is used up and reveals a hidden picture of
// that kind; otherwise it flies back to its start. The helpers work in screen points and add the
// field origin, so the same drags hold when the field is moved. FlyHome runs the frames of a
// flight, and MakeRefused hands back a game whose description failed to load, so that it can be
// played all the same.
class DoorGarden : public TurningBench {
 public:
  // Elements: 0, 1 bags (kind 0); 2, 3 roses (kind 1); 4 a tulip (kind 2);
  // 5 a kind-3 picture; beds of kinds 1, 2, 3 and 0 (100 x 50) at x 600,
  // y 0, 100, 200 and 300.
  static std::vector<TSpriteStates> Garden() {
    // Beds carry 100 plus their kind, so 102 is the bed of kind 2. The order matters too: the
    // tests address elements by index, and the first of each kind stands at 0, 2, 4 and 5.
    return {Piece(0, {0, 0}, "el_a"),       Piece(0, {0, 100}, "el_a"),
            Piece(1, {300, 0}, "el_b"),     Piece(1, {300, 100}, "el_b"),
            Piece(2, {400, 0}, "el_b"),     Piece(3, {400, 100}, "el_b"),
            Piece(101, {600, 0}, "el_a"),   Piece(102, {600, 100}, "el_a"),
            Piece(103, {600, 200}, "el_a"), Piece(100, {600, 300}, "el_a")};
  }
  static std::string Members(const std::vector<engVector>& points, int maxCount = 4) {
    // The coeff_swap of 2 doubles the flight speed, from 333 to 666 units a second.
    return Points(points) + "<coeff_swap>2</coeff_swap><max_count>" + std::to_string(maxCount) +
           "</max_count>";
  }
  std::unique_ptr<CDoorGarden> Make(const std::vector<engVector>& points = {{0, 0}, {0, 2}}) {
    return MakeWith<CDoorGarden>(Garden(), Members(points));
  }
  // Screen points: an element's middle, a bed's middle by kind.
  static engVector Middle(const CDoorGarden& game, size_t i) {
    // Half of a 100 x 50 picture, measured from its corner.
    return game.board.field_data.position + game.desc.Sprites_Desc_States[i].position +
           engVector(50, 25);
  }
  static engVector Bed(const CDoorGarden& game, int kind) {
    // Kind 3 gives y 225, the middle of the bed at y 200; the bed of kind 0 stands last, hence its
    // own 325.
    return game.board.field_data.position + engVector(650, kind == 0 ? 325.0f : 100.0f * kind - 75);
  }
  static std::vector<bool> Shown(const CDoorGarden& game) {
    std::vector<bool> shown;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States) shown.push_back(e.shown);
    return shown;
  }
  // The element taken at its middle, carried to the point and dropped.
  void Drag(CDoorGarden& game, size_t i, engVector to) {
    Press(game, Middle(game, i));
    Hold(game, to);
    Release(game, to);
  }
  // A game whose load of the elements and members refuses them.
  std::unique_ptr<CDoorGarden> MakeRefused(const std::vector<TSpriteStates>& elements,
                                           const std::string& members, const std::string& path) {
    // The text is served under the path before the load, and the description is set first, so the
    // game still holds it after the refusal.
    ServeWords(path, ElementsXml(elements) + members);
    desc.path = path;
    auto game = std::make_unique<CDoorGarden>();
    game->SetGameDesc(&desc);
    EXPECT_FALSE(game->LoadDescription(path.c_str())) << path;
    return game;
  }
  void FlyHome(CDoorGarden& game) {
    // The longest flight here, from the bed of kind 0 at (600, 300) to (0, 0), covers about 671
    // units in some 61 frames. The limit makes a flight that never ends fail instead of hanging
    // the test.
    for (int i = 0; i < 120 && game.mode != CDoorGarden::kIdle; ++i) Frame(game);
    EXPECT_EQ(game.mode, CDoorGarden::kIdle);
  }
};

TEST_F(DoorGarden, AnItemOnABedOfAnotherKindShowsItsNextHiddenPicture) {
  auto game = Make();
  // The index of the first element of each kind, for kinds 0 to 3; the beds add no entries.
  ASSERT_EQ(game->kind_list, (std::vector<int>{0, 2, 4, 5}));
  EXPECT_EQ(Shown(*game), (std::vector<bool>{true, true, false, false, false, false, false, false,
                                             false, false}));
  Drag(*game, 0, Bed(*game, 2));
  EXPECT_TRUE(game->desc.Sprites_Desc_States[4].shown);
  const TSpriteStates& bag = game->desc.Sprites_Desc_States[0];
  EXPECT_FALSE(bag.shown);
  // The used item is put back at its start while hidden, with no flight.
  EXPECT_EQ(bag.position, bag.start_position);
  EXPECT_EQ(game->mode, CDoorGarden::kIdle);
  EXPECT_EQ(game->shown_kind, -1);
}

TEST_F(DoorGarden, AnItemFliesBackAt333TimesTheSpeed) {
  struct Row {
    const char* where;
    bool bed;
  };
  for (const Row& row : {Row{"beside the beds", false}, Row{"on its own kind", true}}) {
    auto game = Make();
    const engVector to = row.bed ? Bed(*game, 0) : engVector(250, 25);
    Drag(*game, 0, to);
    const TSpriteStates& bag = game->desc.Sprites_Desc_States[0];
    ASSERT_EQ(game->mode, CDoorGarden::kFlyingBack) << row.where;
    EXPECT_TRUE(bag.shown) << row.where;
    EXPECT_EQ(bag.position, to - engVector(50, 25)) << row.where;
    // This bag's start is (0, 0), so the length of its position is the distance still to fly. One
    // frame must shorten it by 666 / 60, or 11.1.
    const float before = bag.position.Length();
    Frame(*game);
    EXPECT_NEAR(before - bag.position.Length(), 333.0f * 2.0f * kFrame, 0.05f) << row.where;
    FlyHome(*game);
    EXPECT_EQ(bag.position, bag.start_position) << row.where;
    EXPECT_TRUE(bag.shown) << row.where;
    EXPECT_FALSE(game->desc.Sprites_Desc_States[2].shown) << row.where;
  }
}

TEST_F(DoorGarden, TheLookOfABedsKindStaysAfterLeavingIt) {
  auto game = Make();
  Press(*game, Middle(*game, 0));
  EXPECT_EQ(game->shown_kind, 0);
  // Passing over a bed changes the look to that bed's kind, and the empty ground visited next must
  // not change it back.
  Hold(*game, Bed(*game, 3));
  EXPECT_EQ(game->shown_kind, 3);
  Hold(*game, {250, 25});
  EXPECT_EQ(game->shown_kind, 3);
  EXPECT_TRUE(game->dragging);
}

TEST_F(DoorGarden, SolvedExactlyWhenTheShownCountsMatchPoints) {
  // The y of each point is the number of shown pictures wanted for the kind at that index: here
  // two bags and one rose. Kinds past the end of points are not counted, so showing elements 4 and
  // 5 as well still solves it.
  auto game = Make({{0, 2}, {0, 1}});
  struct Row {
    std::vector<size_t> shown;
    bool solved;
  };
  for (const Row& row : {Row{{0, 1}, false}, Row{{0, 1, 2}, true}, Row{{0, 1, 2, 3}, false},
                         Row{{0, 2}, false}, Row{{0, 1, 2, 4, 5}, true}}) {
    for (TSpriteStates& e : game->desc.Sprites_Desc_States) e.shown = false;
    for (const size_t i : row.shown) game->desc.Sprites_Desc_States[i].shown = true;
    EXPECT_EQ(game->SolvedTest(), row.solved) << row.shown.size();
  }
  // After a drop the flag follows.
  auto door = Make({{0, 1}, {0, 1}});
  Drag(*door, 0, Bed(*door, 1));
  EXPECT_TRUE(door->IsCompleted());
}

TEST_F(DoorGarden, WithNoHiddenPictureOfTheKindLeftTheItemFliesBack) {
  auto game = Make();
  Drag(*game, 0, Bed(*game, 3));
  EXPECT_TRUE(game->desc.Sprites_Desc_States[5].shown);
  // Kind 3 has a single picture, element 5, and the first drag has already shown it.
  Drag(*game, 1, Bed(*game, 3));
  EXPECT_EQ(game->mode, CDoorGarden::kFlyingBack);
  FlyHome(*game);
  const TSpriteStates& bag = game->desc.Sprites_Desc_States[1];
  EXPECT_TRUE(bag.shown);
  EXPECT_EQ(bag.position, bag.start_position);
}

TEST_F(DoorGarden, WithAFieldOriginDragAndDropLandWhereDrawn) {
  auto game = Make();
  game->board.field_data.position = engVector(100, 50);
  // With the origin at (100, 50) this is the middle of bag 0: 150 - 100 = 50 and 75 - 50 = 25 into
  // its picture.
  Press(*game, {150, 75});
  EXPECT_EQ(game->grab_offset, engVector(50, 25));
  Hold(*game, {350, 75});
  Release(*game, {350, 75});
  // Dropped where the dragged picture stood: the pointer less the offset.
  EXPECT_EQ(game->board.field_data.position + game->desc.Sprites_Desc_States[0].position,
            engVector(300, 50));
  FlyHome(*game);
  Drag(*game, 0, Bed(*game, 2));
  EXPECT_TRUE(game->desc.Sprites_Desc_States[4].shown);
}

TEST_F(DoorGarden, DescriptionsItCannotPlayAreRefused) {
  struct Row {
    const char* what;
    std::vector<TSpriteStates> elements;
    std::string members;
    const char* logged;
  };
  TSpriteStates bag = Piece(0, {0, 0}, "el_a");
  TSpriteStates blind = bag;
  blind.States = {"no_such_picture"};
  TSpriteStates blindBed = blind;
  blindBed.mutex = 101;
  // Each row breaks one rule and names the word the log must hold: the index of the offending
  // element, or the member at fault. In the second row kinds 0 and 2 appear with no kind 1 between
  // them.
  const std::vector<Row> rows = {
      {"a negative mutex", {bag, Piece(-1, {0, 100}, "el_a")}, Members({}), "element 1"},
      {"a kind past the kind list", {bag, Piece(2, {0, 100}, "el_a")}, Members({}), "element 1"},
      {"a bed without a picture", {bag, blindBed}, Members({}), "element 1"},
      {"a kind without a picture", {blind, Piece(1, {0, 100}, "el_a")}, Members({}), "element 0"},
      {"points longer than max_count", {bag}, Members({{0, 1}, {0, 1}}, 1), "max_count"}};
  for (const Row& row : rows) {
    // A path of its own for each row, so a message logged for an earlier row cannot satisfy the
    // check.
    const std::string path = std::string("Puzzles/garden-") + row.what + ".xml";
    auto game = MakeRefused(row.elements, row.members, path);
    EXPECT_TRUE(Logged(path, row.logged)) << row.what;
    // Nothing read out of range when played all the same.
    Drag(*game, 0, {650, 25});
    FlyHome(*game);
  }
}

TEST_F(DoorGarden, TheShownFlagsRoundTrip) {
  auto game = Make();
  // Uses up both bags and shows elements 2 and 4, so the saved flags differ from those of a fresh
  // game in both directions.
  Drag(*game, 0, Bed(*game, 1));
  Drag(*game, 1, Bed(*game, 2));
  bool restored = false;
  auto back = Restore<CDoorGarden>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Shown(*back), Shown(*game));
  EXPECT_EQ(back->SaveState(), game->SaveState());
}

}  // namespace
