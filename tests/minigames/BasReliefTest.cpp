// The bas-relief: the degree readings of the eighths both ways, a click
// turning its own set and the second set each piece its own way, set
// numbers beyond the element count, a full round back to the start, the
// completed flag following the pieces, and the angles saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/BasRelief.h"

namespace {

class BasRelief : public TurningBench {
 public:
  // A piece (a box about its middle) 150 apart from the next, of the set,
  // turning backwards when rotate is set, with its second set.
  static TSpriteStates Piece(size_t i, int set, bool backwards = false, int second = 0) {
    TSpriteStates e = Element(150.0f * float(i) + 50.0f, 50.0f, {"pivot_box"});
    e.mutex = set;
    e.rotate = backwards ? 1.0f : 0.0f;
    e.need_state = second;
    return e;
  }
  static engVector Centre(size_t i) { return {150.0f * float(i) + 60.0f, 55.0f}; }
  static std::vector<int> Readings(const CBasRelief& game) {
    std::vector<int> degrees;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
      degrees.push_back(CBasRelief::Degrees(e.angle));
    return degrees;
  }
};

TEST_F(BasRelief, EighthsReadTheDescriptionsDegreesBothWays) {
  const std::vector<int> table = {0, 44, 90, 134, 180, 224, 270, 314};
  auto game = Make<CBasRelief>({Piece(0, 1), Piece(1, 1, true)});
  for (size_t k = 0; k <= 8; ++k) {
    EXPECT_EQ(Readings(*game), (std::vector<int>{table[k % 8], table[(8 - k % 8) % 8]})) << k;
    game->TurnSet(1);
  }
}

TEST_F(BasRelief, AClickTurnsItsSetAndTheSecondSetEachPieceItsOwnWay) {
  // Six pieces: set 5 exists, since the list is longer than 5.
  auto game = Make<CBasRelief>({Piece(0, 3, false, 5), Piece(1, 5, true), Piece(2, 4),
                                Piece(3, 3, true), Piece(4, 5), Piece(5, 0)});
  Click(*game, Centre(0));
  EXPECT_EQ(Readings(*game), (std::vector<int>{44, 314, 0, 314, 44, 0}));
  // A piece of set 5 turns only its own set.
  Click(*game, Centre(1));
  EXPECT_EQ(Readings(*game), (std::vector<int>{44, 270, 0, 314, 90, 0}));
}

TEST_F(BasRelief, SetNumbersBeyondTheElementCountTurnNothing) {
  auto game = Make<CBasRelief>({Piece(0, 6), Piece(1, 6), Piece(2, 1, false, 6), Piece(3, 4)});
  Click(*game, Centre(0));
  Click(*game, Centre(2));
  EXPECT_EQ(Readings(*game), (std::vector<int>{0, 0, 44, 0}));
  game->TurnSet(4);
  EXPECT_EQ(Readings(*game), (std::vector<int>{0, 0, 44, 44})) << "four elements turn set 4";
}

TEST_F(BasRelief, AFullRoundComesBackAndTheFlagFollowsThePieces) {
  TSpriteStates piece = Piece(0, 1);
  piece.first_angle = 90;
  piece.angles = 90;
  auto game = Make<CBasRelief>({piece});
  Frame(*game);
  EXPECT_TRUE(game->IsCompleted()) << "at its target from the start";
  Click(*game, Centre(0));
  EXPECT_FALSE(game->IsCompleted());
  for (int i = 0; i < 7; ++i) Click(*game, Centre(0));
  EXPECT_EQ(Readings(*game), (std::vector<int>{90}));
  EXPECT_TRUE(game->IsCompleted());
  // 45 degrees read 44: a target of 45 is never met.
  piece.first_angle = 45;
  piece.angles = 45;
  auto off = Make<CBasRelief>({piece}, "Puzzles/relief45.xml");
  for (int i = 0; i < 8; ++i) {
    Click(*off, Centre(0));
    EXPECT_FALSE(off->IsCompleted()) << i;
  }
}

TEST_F(BasRelief, AnglesAreSavedAndRestoredExactly) {
  TSpriteStates a = Piece(0, 1), b = Piece(1, 2, true);
  a.angles = 134;
  b.angles = 314;
  auto game = Make<CBasRelief>({a, b});
  Click(*game, Centre(0));
  Click(*game, Centre(0));
  Click(*game, Centre(1));
  const std::vector<float> turned = {game->desc.Sprites_Desc_States[0].angle,
                                     game->desc.Sprites_Desc_States[1].angle};
  bool restored = false;
  auto back = Restore<CBasRelief>(game->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].angle, turned[0]);
  EXPECT_EQ(back->desc.Sprites_Desc_States[1].angle, turned[1]);
  EXPECT_FALSE(back->IsCompleted());
  Click(*back, Centre(0));
  EXPECT_TRUE(back->IsCompleted()) << "the restored relief plays on from its angles";
}

TEST_F(BasRelief, AStartBeyondATurnIsRefused) {
  TSpriteStates piece = Piece(1, 1);
  piece.first_angle = -361;
  bool loaded = true;
  auto game = Make<CBasRelief>({Piece(0, 1), piece}, "Puzzles/relief_far.xml", &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(Logged("Puzzles/relief_far.xml", "piece 1"));
}

}  // namespace
