// The notepad pages: the arrows turn the pages within their ends, hide
// there and take their finished look; only the current page is drawn; a
// notepad without pages draws none and takes presses harmlessly; it never
// completes and refuses a restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PressBench.h"
#include "minigames/NotePadGame.h"

namespace {

class NotePad : public PressBench {
 public:
  // The pages (group 0), then the previous arrow (group 1) and the next
  // arrow (group 2), each at its own place along the top.
  static std::vector<TSpriteStates> Book(size_t pages) {
    std::vector<TSpriteStates> elements = Row(pages + 2);
    for (size_t i = 0; i < pages; ++i) elements[i].States = {"el_b"};  // 64 x 32
    elements[pages].mutex = CNotePadGame::kPreviousArrow;
    elements[pages + 1].mutex = CNotePadGame::kNextArrow;
    return elements;
  }
  // The element indices drawn in a rendered frame, told by their place.
  std::vector<int> Drawn(CNotePadGame& game) {
    bench.kit.ClearDrawLog();
    game.Render();
    std::vector<int> drawn;
    for (const TDrawn& quad : bench.kit.DrawLog())
      for (size_t i = 0; i < game.desc.Sprites_Desc_States.size(); ++i)
        if (std::abs(quad.x - 150.0f * float(i)) < 1.0f && std::abs(quad.y) < 1.0f &&
            std::find(drawn.begin(), drawn.end(), int(i)) == drawn.end())
          drawn.push_back(int(i));
    return drawn;
  }
};

TEST_F(NotePad, ArrowsTurnThePagesWithinTheirEnds) {
  auto game = MakeWith<CNotePadGame>(Book(3), "");
  TSpriteStates& previous = game->desc.Sprites_Desc_States[3];
  TSpriteStates& next = game->desc.Sprites_Desc_States[4];
  EXPECT_EQ(game->pages, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Drawn(*game), (std::vector<int>{0, 4})) << "the first page and the next arrow";
  EXPECT_FALSE(previous.shown);
  EXPECT_EQ(previous.kind, 3);

  // On the first page the previous arrow, finished, takes no press.
  Click(*game, Centre(3));
  for (int n = 0; n < 40; ++n) Frame(*game, {Centre(3).x, Centre(3).y});
  EXPECT_EQ(game->page, 0);
  EXPECT_EQ(previous.kind, 3);

  for (int turn = 1; turn <= 2; ++turn) {
    ASSERT_TRUE(Press(*game, 4));
    EXPECT_EQ(game->page, turn);
  }
  // The third press finds the arrow finished on the last page.
  Click(*game, Centre(4));
  for (int n = 0; n < 40; ++n) Frame(*game);
  EXPECT_EQ(game->page, 2);
  EXPECT_EQ(Drawn(*game), (std::vector<int>{2, 3}));
  EXPECT_FALSE(next.shown);
  EXPECT_EQ(next.kind, 3);
  EXPECT_TRUE(previous.shown);
  EXPECT_EQ(previous.kind, 0);

  ASSERT_TRUE(Press(*game, 3));
  EXPECT_EQ(game->page, 1);
  EXPECT_EQ(Drawn(*game), (std::vector<int>{1, 3, 4}));
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_FALSE(game->IsGoalReached());
}

TEST_F(NotePad, WithoutPagesNothingIsDrawnAndPressesAreHarmless) {
  auto game = MakeWith<CNotePadGame>(Book(0), "");
  EXPECT_TRUE(game->pages.empty());
  Frame(*game);
  EXPECT_TRUE(Drawn(*game).empty());
  // Both arrows hidden; a press on either keeps page 0.
  for (size_t arrow : {0u, 1u}) {
    Click(*game, Centre(arrow));
    for (int n = 0; n < 40; ++n) Frame(*game);
    EXPECT_EQ(game->page, 0);
  }
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(NotePad, NeverCompletesAndRefusesRestore) {
  auto game = MakeWith<CNotePadGame>(Book(2), "");
  for (int n = 0; n < 30; ++n) Frame(*game);
  EXPECT_FALSE(game->IsCompleted());
  EXPECT_TRUE(game->SaveState().empty());
  bool restored = true;
  auto back = Restore<CNotePadGame>("", &restored);
  EXPECT_FALSE(restored);
}

}  // namespace
