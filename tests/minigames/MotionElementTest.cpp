// The moving pieces: the neighbour lists, the selection (a place not joined
// keeps it, a second piece takes it), the glide at 333 units per second with
// no input meanwhile, the 700 ms rest, solved on the last arrival, and the
// save and restore of moved pieces (judged from their new places; a glide
// saved at its end; a piece between places refused).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "minigames/MotionElement.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

class MotionElement : public MiniGameBench {
 public:
  // Places 1 to 4 in a row 100 apart: 1 -> 2, 2 -> 1 and 3, 3 -> 2 and 4, 4
  // one-way back to nothing; pieces A on 1 (target 3) and B on 4 (target 4).
  static std::vector<TSpriteStates> Board() {
    std::vector<TSpriteStates> elements;
    const char* neighbours[] = {"2|", "1|3|", "2|4|", ""};
    for (int id = 1; id <= 4; ++id) {
      TSpriteStates place = Element(Place(id).x, Place(id).y, {"patch"});
      place.first_state = id;
      place.neighbors = neighbours[id - 1];
      elements.push_back(place);
    }
    for (const auto& [on, target] : {std::pair{1, 3}, std::pair{4, 4}}) {
      TSpriteStates piece = Element(Place(on).x, Place(on).y, {"patch", "patch", "patch", "patch"});
      piece.mutex = 1;
      piece.need_state = target;
      piece.user_sound1 = "click";  // selected
      piece.user_sound2 = "chime";  // sent gliding
      elements.push_back(piece);
    }
    return elements;
  }
  static engVector Place(int id) { return {100.0f * float(id), 100.0f}; }
  static engVector Over(int id) { return Place(id) + engVector(10, 10); }
  static constexpr size_t kA = 4, kB = 5;

  std::unique_ptr<CMotionElement> Open() {
    auto game = Make<CMotionElement>(Board());
    for (int i = 0; i < 43; ++i) Frame(*game);  // past the 700 ms rest
    return game;
  }
  static const TSpriteStates& Piece(const CMotionElement& game, size_t i) {
    return game.desc.Sprites_Desc_States[i];
  }
  // Selects the piece on the place and sends it to the other; frames until
  // it arrives.
  void Move(CMotionElement& game, int from, int to) {
    Click(game, Over(from));
    Click(game, Over(to));
    ASSERT_TRUE(bench.FramesUntil(
        game, [&] { return game.move_state == 0; }, 200));
  }
};

TEST_F(MotionElement, NeighbourListsTakeOnlyPiecesFollowedByABar) {
  const struct {
    const char* text;
    std::vector<int> ids;
  } cases[] = {{"2|5", {2}}, {"2|5|", {2, 5}}, {"", {}}, {"7|x|12|", {7, 0, 12}}};
  for (const auto& c : cases) EXPECT_EQ(CMotionElement::ParseNeighbours(c.text), c.ids) << c.text;
}

TEST_F(MotionElement, ClicksRest700msAfterTheLoad) {
  auto game = Make<CMotionElement>(Board());
  for (int i = 0; i < 40; ++i) Frame(*game);
  Click(*game, Over(1));
  EXPECT_EQ(game->selected, -1) << "0.7 s not yet passed";
  Frame(*game);
  Click(*game, Over(1));
  EXPECT_EQ(game->selected, int(kA));
  EXPECT_EQ(Piece(*game, kA).state_number, CMotionElement::kSelected);
}

TEST_F(MotionElement, APlaceNotJoinedKeepsTheSelectionAndASecondPieceTakesIt) {
  auto game = Open();
  Click(*game, Over(1));
  Click(*game, Over(3));  // 1 leads only to 2
  EXPECT_EQ(game->move_state, 0);
  EXPECT_EQ(game->selected, int(kA));
  EXPECT_EQ(Piece(*game, kA).position, Place(1));

  Click(*game, Over(4));
  EXPECT_EQ(game->selected, int(kB));
  EXPECT_EQ(Piece(*game, kA).state_number, CMotionElement::kIdle);
  Click(*game, Over(3));  // 4 leads nowhere
  EXPECT_EQ(game->move_state, 0);
  EXPECT_EQ(Piece(*game, kB).position, Place(4));
}

TEST_F(MotionElement, APieceGlidesAt333UnitsASecondAndInputWaits) {
  auto game = Open();
  Click(*game, Over(1));
  Frame(*game, {Over(2).x, Over(2).y, {1}, {}, {1}});
  ASSERT_EQ(game->move_state, CMotionElement::kMoving);
  EXPECT_EQ(Piece(*game, kA).first_state, 2);
  EXPECT_EQ(bench.Sounds(), (std::vector<std::string>{"click", "chime"}));
  Frame(*game, {Over(4).x, Over(4).y, {}, {1}, {}});
  EXPECT_NEAR(Piece(*game, kA).position.x, 100.0f + 333.0f * kFrame, 0.01f);

  Click(*game, Over(4));  // the other piece, mid-glide
  EXPECT_EQ(game->selected, int(kA));
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->move_state == 0; }, 200));
  EXPECT_EQ(Piece(*game, kA).position, Place(2));
  EXPECT_EQ(game->selected, -1);
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(MotionElement, SolvedOnTheArrivalOfTheLastPiece) {
  auto game = Open();
  Move(*game, 1, 2);
  Click(*game, Over(2));
  Click(*game, Over(3));
  ASSERT_EQ(game->move_state, CMotionElement::kMoving);
  EXPECT_FALSE(game->IsCompleted()) << "on the way";
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->move_state == 0; }, 200));
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(MotionElement, AMovedPieceIsRestoredOnItsNewPlaceAndMovesOnFromIt) {
  auto game = Open();
  Move(*game, 1, 2);
  bool restored = false;
  auto back = Restore<CMotionElement>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  const TSpriteStates& piece = Piece(*back, kA);
  EXPECT_EQ(piece.position, Place(2));
  EXPECT_EQ(piece.first_state, 2);
  EXPECT_TRUE(back->CanMoveTo(piece, 3));
  EXPECT_FALSE(back->CanMoveTo(piece, 2));
  for (int i = 0; i < 43; ++i) Frame(*back);
  Move(*back, 2, 3);
  EXPECT_EQ(Piece(*back, kA).position, Place(3));
  EXPECT_TRUE(back->IsCompleted());
}

TEST_F(MotionElement, ASaveMidGlideStoresThePlaceTheGlideEndsOn) {
  auto game = Open();
  Click(*game, Over(1));
  Click(*game, Over(2));
  Frame(*game);
  ASSERT_EQ(game->move_state, CMotionElement::kMoving);
  bool restored = false;
  auto back = Restore<CMotionElement>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Piece(*back, kA).position, Place(2));
  EXPECT_EQ(Piece(*back, kA).first_state, 2);
}

TEST_F(MotionElement, ATextLeavingAPieceBetweenPlacesIsRefused) {
  auto game = Open();
  TSerializeEngVectorArray state;
  for (const TSpriteStates& e : game->desc.Sprites_Desc_States)
    state.eng_vec_array.push_back(e.position);
  state.eng_vec_array[kA] = Place(1) + engVector(50, 0);
  const std::string text = WriteStateText(state);
  EXPECT_FALSE(game->LoadState(text.c_str()));
  EXPECT_EQ(Piece(*game, kA).position, Place(1)) << "nothing changed";
  EXPECT_EQ(Piece(*game, kA).first_state, 1);
  bool restored = true;
  static_cast<void>(Restore<CMotionElement>(text, &restored));
  EXPECT_FALSE(restored);
}

}  // namespace
