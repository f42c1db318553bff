// The locker pins: the combination opening the lock, at most eight pins in,
// a pushed pin pulled out, the lever pulling every pin out in the release
// that may also toggle a pin, nothing before the release, the pins' states
// saved and refused lists, and a description of too few pins refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "minigames/Locker.h"

namespace {

constexpr int kCombinationIn[] = {3, 5, 6, 8, 13, 14, 21, 22};

class Locker : public TurningBench {
 public:
  // Pins in four rows of six, 40 apart from (100, 100); both halves' picture
  // and hit picture the centred patch; the lever at `lever`.
  std::unique_ptr<CLocker> Make(engVector lever = {500, 400}, int pins = 24,
                                bool* loaded = nullptr) {
    std::vector<TSpriteStates> elements;
    for (int group : {CLocker::kFirstHalf, CLocker::kSecondHalf}) {
      TSpriteStates half = Piece(group, {0, 0}, "pivot_patch");
      half.mask_spt = "pivot_patch";
      elements.push_back(half);
    }
    elements.push_back(Piece(CLocker::kResetButton, lever, "pivot_patch"));
    std::vector<engVector> points;
    for (int i = 0; i < pins; ++i) points.push_back(Pin(i));
    const std::string path = "Puzzles/locker.xml";
    ServeWords(path, ElementsXml(elements) + Points(points));
    desc.path = path;
    auto game = std::make_unique<CLocker>();
    game->SetGameDesc(&desc);
    const bool read = game->LoadDescription(path.c_str());
    if (loaded)
      *loaded = read;
    else
      EXPECT_TRUE(read);
    EXPECT_TRUE(game->Init());
    return game;
  }
  static engVector Pin(int i) {
    return {100.0f + 40.0f * float(i % 6), 100.0f + 40.0f * float(i / 6)};
  }
  static std::vector<int> In(const CLocker& game) {
    std::vector<int> in;
    for (size_t i = 0; i < game.cells.size(); ++i)
      if (!game.cells[i].on) in.push_back(static_cast<int>(i));
    return in;
  }
};

TEST_F(Locker, TheCombinationsEightPinsOpenTheLock) {
  auto game = Make();
  for (size_t n = 0; n < std::size(kCombinationIn); ++n) {
    EXPECT_FALSE(game->IsCompleted()) << n;
    Click(*game, Pin(kCombinationIn[n]));
  }
  EXPECT_EQ(In(*game), std::vector<int>(std::begin(kCombinationIn), std::end(kCombinationIn)));
  // The drawing finds the lock open; the next frame completes the game.
  EXPECT_TRUE(game->IsSolved());
  Frame(*game);
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(Locker, TheNinthPinStaysOutAndAPushedPinIsPulledOut) {
  auto game = Make();
  for (int i = 0; i < 9; ++i) Click(*game, Pin(i));
  EXPECT_EQ(In(*game), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  Click(*game, Pin(2));
  EXPECT_EQ(In(*game), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
  Click(*game, Pin(8));
  EXPECT_EQ(In(*game), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Locker, ThePinTogglesOnTheReleaseOnly) {
  auto game = Make();
  Press(*game, Pin(4));
  Hold(*game, Pin(4), 5);
  EXPECT_TRUE(In(*game).empty());
  Release(*game, Pin(4));
  EXPECT_EQ(In(*game), std::vector<int>{4});
}

TEST_F(Locker, TheLeverPullsEveryPinOutInTheReleaseThatTogglesOneUnderIt) {
  // The lever stands on pin 23.
  auto game = Make(Pin(23));
  for (int i : {0, 5, 9}) Click(*game, Pin(i));
  ASSERT_EQ(In(*game).size(), 3u);
  Click(*game, Pin(23));
  EXPECT_TRUE(In(*game).empty());
}

TEST_F(Locker, ThePinsStatesAreSavedAndRefusedListsChangeNothing) {
  auto game = Make();
  for (int i : {3, 5, 6, 8, 13, 14, 21}) Click(*game, Pin(i));
  const std::string text = game->SaveState();
  auto restored = Make();
  ASSERT_TRUE(restored->LoadState(text.c_str()));
  EXPECT_EQ(In(*restored), In(*game));
  Click(*restored, Pin(22));
  EXPECT_TRUE(restored->IsSolved());

  const auto list = [](std::vector<int> values) {
    std::string text = "<Serialize><int_array size=\"" + std::to_string(values.size()) + "\">";
    for (int v : values) text += "<param>" + std::to_string(v) + "</param>";
    return text + "</int_array></Serialize>";
  };
  std::vector<int> nineIn(24, 1);
  for (int i = 0; i < 9; ++i) nineIn[size_t(i)] = 0;
  std::vector<int> two(24, 1);
  two[3] = 2;
  for (const std::string& refused : {list(std::vector<int>(23, 1)), list(std::vector<int>(25, 1)),
                                     list(nineIn), list(two), std::string("<Serialize/>")}) {
    auto fresh = Make();
    Click(*fresh, Pin(1));
    EXPECT_FALSE(fresh->LoadState(refused.c_str())) << refused;
    EXPECT_EQ(In(*fresh), std::vector<int>{1});
  }
}

TEST_F(Locker, ADescriptionOfFewerThan24PinsIsRefused) {
  bool loaded = true;
  auto game = Make({500, 400}, 23, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(Logged("Puzzles/locker.xml", "24"));
}

}  // namespace
