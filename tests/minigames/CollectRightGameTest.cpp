// The collect right game: empty space and the same element twice cancel the
// pick; two elements exchange places at once (the solved test sees it)
// while their pictures glide at 333 units a second from where they stood;
// a restore puts both places back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PressBench.h"
#include "minigames/CollectRightGame.h"

namespace {

// Drives the element-swapping game through clicks and checks two positions kept for each element:
// the place it holds and the place its picture is drawn. Shelf builds three animals of which the
// first two must change plates, so a single exchange of them solves the game. The tests follow a
// pick through cancelling, through an exchange with its glide, and through a save and restore.
class CollectRight : public PressBench {
 public:
  // Animals 0 and 1 on each other's plate, 2 home.
  std::unique_ptr<CCollectRightGame> Shelf() {
    std::vector<TSpriteStates> animals = Row(3);
    const int targets[] = {1, 0, 2};
    for (size_t i = 0; i < animals.size(); ++i) {
      // Only need_position is written here, so the positions read for later animals are still
      // those of the untouched row.
      animals[i].need_position = animals[size_t(targets[i])].position;
      animals[i].min_length = 4.0f;
    }
    return MakeWith<CCollectRightGame>(animals, "");
  }
  static const TSpriteStates& Animal(const CCollectRightGame& game, size_t i) {
    return game.desc.Sprites_Desc_States[i];
  }
  static engVector Plate(size_t i) { return {150.0f * float(i), 0.0f}; }
  static constexpr engVector kEmpty{60, 300};
};

TEST_F(CollectRight, EmptySpaceOrTheSameElementCancelsThePick) {
  auto game = Shelf();
  // Both ways of cancelling run on one game, so the second round also shows that the first left it
  // ready for a new pick.
  for (const engVector second : {kEmpty, Centre(0)}) {
    Click(*game, Centre(0));
    ASSERT_EQ(game->state, CCollectRightGame::kPicked);
    EXPECT_EQ(game->held_element, &game->desc.Sprites_Desc_States[0]);
    Click(*game, second);
    EXPECT_EQ(game->state, CCollectRightGame::kIdle);
    EXPECT_EQ(game->held_element, nullptr);
    EXPECT_EQ(Animal(*game, 0).position, Plate(0));
  }
  Click(*game, kEmpty);
  EXPECT_EQ(game->state, CCollectRightGame::kIdle) << "nothing picked from empty space";
}

TEST_F(CollectRight, TwoElementsExchangeAtOnceWhileThePicturesGlide) {
  auto game = Shelf();
  Click(*game, Centre(0));
  // A single press frame instead of a full click, so the checks see the exchange before the
  // pictures have moved at all.
  Frame(*game, {Centre(1).x, Centre(1).y, {1}, {}, {1}});
  ASSERT_EQ(game->state, CCollectRightGame::kGliding);
  EXPECT_EQ(Animal(*game, 0).position, Plate(1));
  EXPECT_EQ(Animal(*game, 1).position, Plate(0));
  EXPECT_EQ(Animal(*game, 0).collect_position, Plate(0)) << "drawn where it stood";
  Frame(*game, {Centre(1).x, Centre(1).y, {}, {1}, {}});
  EXPECT_TRUE(game->IsCompleted()) << "before the glide ends";
  EXPECT_NEAR(Animal(*game, 0).collect_position.x, 333.0f * kFrame, 0.01f);
  EXPECT_NEAR(Animal(*game, 1).collect_position.x, 150.0f - 333.0f * kFrame, 0.01f);
  // The plates are 150 apart, so at 333 units a second the glide lasts about 0.45 s.
  ASSERT_TRUE(Until(
      *game, [&] { return game->state == CCollectRightGame::kIdle; }, 60));
  EXPECT_EQ(Animal(*game, 0).collect_position, Plate(1));
}

TEST_F(CollectRight, ARestorePutsThePlacesBack) {
  auto game = Shelf();
  Click(*game, Centre(2));
  Click(*game, Centre(0));
  ASSERT_EQ(Animal(*game, 2).position, Plate(0));
  bool restored = false;
  // Saved without waiting for the glide of 300 units, about 0.9 s; the restored picture must stand
  // on its new plate at once.
  auto back = Restore<CCollectRightGame>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(Animal(*back, 2).position, Plate(0));
  EXPECT_EQ(Animal(*back, 2).collect_position, Plate(0));
  EXPECT_EQ(Animal(*back, 0).position, Plate(2));
  EXPECT_FALSE(back->IsCompleted());
}

}  // namespace
