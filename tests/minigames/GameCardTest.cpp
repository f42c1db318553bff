// The card pairs: the picks (the first again is no second; none while two
// flip or a card is queued to flip back), a pair vanishing card by card, a
// mismatch flipping back, the 300 ms rest, a table with decoration solved,
// and the parked cards restored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "minigames/GameCard.h"

namespace {

class GameCard : public MiniGameBench {
 public:
  // Cards 120 apart (100 x 50) of the pairs, with pictures drawn, back,
  // back under the mouse and face; a decoration first when asked.
  static std::vector<TSpriteStates> Table(const std::vector<int>& pairs, bool cloth = false) {
    std::vector<TSpriteStates> elements;
    if (cloth) elements.push_back(Element(0, 200, {"el_c"}));
    for (size_t i = 0; i < pairs.size(); ++i) {
      TSpriteStates card = Element(120.0f * float(i), 0, {"el_a", "el_a", "el_over", "el_fin"});
      card.mutex = pairs[i];
      elements.push_back(card);
    }
    return elements;
  }
  std::unique_ptr<CGameCard> Deal(const std::vector<int>& pairs, bool cloth = false) {
    auto game = Make<CGameCard>(Table(pairs, cloth));
    for (int i = 0; i < 19; ++i)
      Frame(*game, {kAway.x, kAway.y, {}, {}, {}});  // past the 300 ms rest
    return game;
  }
  static engVector Centre(size_t i) { return {120.0f * float(i) + 50.0f, 25.0f}; }
  static const TSpriteStates& Card(const CGameCard& game, size_t i) {
    return game.desc.Sprites_Desc_States[i];
  }
  static constexpr engVector kAway{600, 400};
  // Frames (the pointer away from the cards) until the condition holds, at
  // most two seconds; true when it held.
  template <class Condition>
  bool Until(CGameCard& game, Condition condition) {
    for (int i = 0; i < 120 && !condition(); ++i) Frame(game, {kAway.x, kAway.y, {}, {}, {}});
    return condition();
  }
  // Frames until the flips are played out.
  void Settle(CGameCard& game) {
    EXPECT_TRUE(Until(game, [&] { return game.flips.empty(); }));
  }
  // A click on each card, each flip played out, and the pair judged.
  void Turn(CGameCard& game, size_t a, size_t b) {
    Click(game, Centre(a));
    Settle(game);
    Click(game, Centre(b));
    Settle(game);
    Frame(game, {kAway.x, kAway.y, {}, {}, {}});
  }
};

TEST_F(GameCard, TheFirstPickAgainIsNoSecondPick) {
  auto game = Deal({1, 1, 2, 2});
  Click(*game, Centre(0));
  EXPECT_EQ(game->first, 0);
  EXPECT_GT(Card(*game, 0).scale, 1.0f) << "swelling";
  Settle(*game);
  EXPECT_EQ(Card(*game, 0).state_number, CGameCard::kFace);
  EXPECT_EQ(Card(*game, 0).scale, 1.0f);
  Click(*game, Centre(0));
  EXPECT_EQ(game->second, -1);
  EXPECT_TRUE(game->flips.empty());
}

TEST_F(GameCard, ClicksWaitWhileTwoCardsFlip) {
  auto game = Deal({1, 2, 1, 2});
  Click(*game, Centre(0));
  Click(*game, Centre(1));
  ASSERT_EQ(game->flips.size(), 2u);
  Click(*game, Centre(2));
  EXPECT_EQ(game->flips.size(), 2u);
  EXPECT_EQ(game->first, 0);
  EXPECT_EQ(game->second, 1);
  EXPECT_EQ(Card(*game, 2).scale, 1.0f);
}

TEST_F(GameCard, AMismatchFlipsBack) {
  auto game = Deal({1, 2, 1, 2});
  Turn(*game, 0, 1);
  EXPECT_FALSE(game->vanishing);
  EXPECT_EQ(game->flips.size(), 2u) << "both flip back";
  Settle(*game);
  for (const size_t i : {0u, 1u}) {
    EXPECT_EQ(Card(*game, i).state_number, CGameCard::kBack) << i;
    EXPECT_EQ(Card(*game, i).scale, 1.0f) << i;
    EXPECT_EQ(Card(*game, i).position, Card(*game, i).start_position) << i;
  }
}

TEST_F(GameCard, ACardQueuedToFlipBackCannotBePicked) {
  auto game = Deal({1, 2, 1, 2});
  Turn(*game, 0, 1);
  ASSERT_EQ(game->flips.size(), 2u);
  Click(*game, Centre(0));
  EXPECT_EQ(game->first, -1);
  EXPECT_EQ(game->flips.size(), 2u);
  Settle(*game);
  Click(*game, Centre(0));
  EXPECT_EQ(game->first, 0) << "once flipped back it can be picked";
}

TEST_F(GameCard, APairVanishesCardByCardWhileClicksWait) {
  auto game = Deal({2, 1, 2, 1});
  Turn(*game, 0, 2);
  ASSERT_TRUE(game->vanishing);
  Click(*game, Centre(1));
  EXPECT_EQ(game->first, -1) << "no pick while the pair vanishes";
  const engVector parked(CGameCard::kParkX, CGameCard::kParkY);
  ASSERT_TRUE(Until(*game, [&] { return Card(*game, 0).position == parked; }));
  EXPECT_NE(Card(*game, 2).position, parked) << "one after the other";
  Frame(*game);
  EXPECT_EQ(Card(*game, 2).position, parked);
  EXPECT_FALSE(game->vanishing);
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(GameCard, InputRests300msAfterTheLoad) {
  auto game = Make<CGameCard>(Table({1, 1}));
  for (int i = 0; i < 16; ++i) Frame(*game);
  Click(*game, Centre(0));
  EXPECT_EQ(game->first, -1) << "0.3 s not yet passed";
  Frame(*game);
  Click(*game, Centre(0));
  EXPECT_EQ(game->first, 0);
}

TEST_F(GameCard, SixCardsAndADecorationCanBeSolved) {
  auto game = Deal({1, 2, 3, 3, 2, 1}, true);
  // Element 0 is the cloth: card i is element i + 1.
  for (const auto& [a, b] : {std::pair<size_t, size_t>{0, 5}, {1, 4}, {2, 3}}) {
    Turn(*game, a, b);
    ASSERT_TRUE(game->vanishing) << a;
    ASSERT_TRUE(Until(*game, [&] { return !game->vanishing; })) << a;
  }
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_EQ(Card(*game, 0).position, Card(*game, 0).start_position) << "the cloth stays";
}

TEST_F(GameCard, ARestoreKeepsVanishedCardsParked) {
  auto game = Deal({1, 2, 1, 2});
  Turn(*game, 1, 3);
  ASSERT_TRUE(Until(*game, [&] { return !game->vanishing; }));
  bool restored = false;
  auto back = Restore<CGameCard>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  const engVector parked(CGameCard::kParkX, CGameCard::kParkY);
  EXPECT_EQ(Card(*back, 1).position, parked);
  EXPECT_EQ(Card(*back, 3).position, parked);
  EXPECT_EQ(Card(*back, 0).position, Card(*back, 0).start_position);
  EXPECT_EQ(Card(*back, 0).state_number, 0) << "its description picture";
  EXPECT_EQ(back->SaveState(), game->SaveState());
}

}  // namespace
