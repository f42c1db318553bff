// The clock: the clock position of points round the centre (with the field
// origin added), a hand dragged through the positions showing one picture
// at a time, the release deciding the completed flag, the face that cannot
// be taken, and the hands saved (positions outside 1..12 refused).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/Clock.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

class Clock : public TurningBench {
 public:
  static constexpr float kPi = 3.1415927f;
  // A face (el_c, 200 x 100 from (0, 0)), then twelve hour and twelve
  // minute pictures whose pivots stand at (100, 100).
  static std::vector<TSpriteStates> Dial(int minutePictures = 12) {
    std::vector<TSpriteStates> elements = {Piece(5, {0, 0}, "el_c")};
    for (int i = 0; i < 12; ++i)
      elements.push_back(Piece(CClock::kHour, {100, 100}, "pivot_patch"));
    for (int i = 0; i < minutePictures; ++i)
      elements.push_back(Piece(CClock::kMinute, {100, 100}, "pivot_patch"));
    return elements;
  }
  // From 3:00 to 5:30 unless told otherwise.
  std::unique_ptr<CClock> Make(const std::vector<engVector>& points = {{3, 12}, {5, 6}},
                               int minutePictures = 12) {
    return MakeWith<CClock>(Dial(minutePictures), Points(points));
  }
  // The shown picture of the kind, counted from 1; 0 for none.
  static int Shown(const CClock& game, int kind) {
    int k = 0, shown = 0;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
      if (e.mutex == kind) {
        ++k;
        if (e.shown) {
          EXPECT_EQ(shown, 0) << "two pictures of kind " << kind;
          shown = k;
        }
      }
    return shown;
  }
  // The point at the clock position's direction, r from the pivot.
  static engVector At(int position, float r = 50.0f) {
    const float a = (float(position) - 3.0f) * kPi / 6.0f;
    return {100.0f + r * std::cos(a), 100.0f + r * std::sin(a)};
  }
  // A drag of the hand showing now: taken at the pivot, carried through the
  // positions, released at the last.
  void Drag(CClock& game, const std::vector<int>& positions) {
    Press(game, {101, 100});
    for (const int p : positions) Hold(game, At(p));
    Release(game, At(positions.back()));
  }
};

TEST_F(Clock, PositionsRoundTheCentreWithTheFieldOrigin) {
  auto game = Make();
  ASSERT_EQ(game->centre, engVector(100, 100));
  const float below = 20.0f * kPi / 180.0f;
  struct Row {
    engVector offset;
    int position;
  };
  for (const engVector origin : {engVector(0, 0), engVector(200, 100)}) {
    game->board.field_data.position = origin;
    for (const Row& row : {Row{{50, 0}, 3}, Row{{0, 50}, 6}, Row{{0, -50}, 12}, Row{{-50, 0}, 9},
                           Row{{50 * std::cos(below), 50 * std::sin(below)}, 4}, Row{{50, -10}, 3},
                           Row{{-30, -40}, 11}})
      EXPECT_EQ(game->ClockPosition(origin + engVector(100, 100) + row.offset), row.position)
          << origin.x << " " << row.offset.x << "," << row.offset.y;
  }
}

TEST_F(Clock, DraggingAHandShowsOnePictureAtATimeAndTheReleaseDecides) {
  auto game = Make();
  EXPECT_EQ(Shown(*game, CClock::kHour), 3);
  EXPECT_EQ(Shown(*game, CClock::kMinute), 12);
  // The hour hand is the first shown picture at the pivot.
  Press(*game, {101, 100});
  ASSERT_EQ(game->held_kind, CClock::kHour);
  Hold(*game, At(4));
  EXPECT_EQ(Shown(*game, CClock::kHour), 4);
  Hold(*game, At(5));
  EXPECT_EQ(Shown(*game, CClock::kHour), 5);
  Release(*game, At(5));
  EXPECT_EQ(game->hour, 5);
  EXPECT_FALSE(game->IsCompleted()) << "the minute hand is still at 12";
  // The hour hand is shown on top of the pivot now as before: hide it to
  // take the minute hand.
  game->desc.Sprites_Desc_States[5].shown = false;
  Drag(*game, {1, 3, 5, 6});
  game->desc.Sprites_Desc_States[5].shown = true;
  EXPECT_EQ(game->minute, 6);
  EXPECT_EQ(Shown(*game, CClock::kMinute), 6);
  EXPECT_TRUE(game->IsCompleted());
  Drag(*game, {5, 7});
  EXPECT_EQ(game->hour, 7);
  EXPECT_FALSE(game->IsCompleted()) << "moved away and released";
}

TEST_F(Clock, TheFaceCannotBeTakenAndAPositionWithoutPictureKeepsTheHand) {
  auto game = Make({{3, 12}, {5, 6}}, 11);
  // The face alone under the pointer.
  Press(*game, {10, 10});
  EXPECT_EQ(game->mode, CClock::kIdle);
  Hold(*game, At(6));
  Release(*game, At(6));
  EXPECT_EQ(game->minute, 12);
  EXPECT_EQ(game->hour, 3);
  // The minute hand has no twelfth picture: passing 12 keeps the one shown.
  ASSERT_TRUE(game->LoadState(WriteStateText(TSerializeIntArray{{1, 11}}).c_str()));
  game->desc.Sprites_Desc_States[1].shown = false;
  Press(*game, {101, 100});
  ASSERT_EQ(game->held_kind, CClock::kMinute);
  Hold(*game, At(11));
  Hold(*game, At(12));
  EXPECT_EQ(Shown(*game, CClock::kMinute), 11);
  Hold(*game, At(1));
  Release(*game, At(1));
  EXPECT_EQ(Shown(*game, CClock::kMinute), 1);
  EXPECT_EQ(game->minute, 1);
}

TEST_F(Clock, HandsAreSavedAndPositionsOutsideTheDialRefused) {
  auto game = Make({{3, 12}, {9, 6}});
  Drag(*game, {4, 6, 8, 9});
  ASSERT_EQ(game->hour, 9);
  bool restored = false;
  auto back = Restore<CClock>(game->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(back->hour, 9);
  EXPECT_EQ(back->minute, 12);
  EXPECT_EQ(Shown(*back, CClock::kHour), 9);
  EXPECT_EQ(Shown(*back, CClock::kMinute), 12);
  EXPECT_FALSE(back->IsCompleted());
  auto solved = Restore<CClock>(WriteStateText(TSerializeIntArray{{9, 6}}), &restored);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(solved->IsCompleted());
  for (const std::vector<int>& bad :
       {std::vector<int>{13, 6}, std::vector<int>{9, 0}, std::vector<int>{9}, std::vector<int>{}}) {
    EXPECT_FALSE(solved->LoadState(WriteStateText(TSerializeIntArray{bad}).c_str()));
    EXPECT_EQ(solved->hour, 9);
    EXPECT_EQ(Shown(*solved, CClock::kHour), 9);
  }
}

}  // namespace
