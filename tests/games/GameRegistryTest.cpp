// The registry of game classes: a maker per type code, the placeholder for
// a valid code without one, nothing for codes that name no game.
#include <gtest/gtest.h>

#include "games/BaseGame.h"
#include "games/GameRegistry.h"
#include "games/PlaceholderGame.h"

namespace {

// Adds nothing to the placeholder but its type, so a dynamic_cast can tell a game of the
// registered maker from the default one.
class MarkedGame : public CPlaceholderGame {
 public:
  explicit MarkedGame(int code) : CPlaceholderGame(code) {}
};

TEST(GameRegistry, MakesANewRecordlessGameForEveryCodeButOne) {
  // The range runs one past the valid codes at both ends: -1 and 61 give null, as does 1 in the
  // middle, while 0 and 2 to 60 each give a game.
  for (int code = -1; code <= 61; ++code) {
    SCOPED_TRACE(code);
    std::unique_ptr<CBaseGame> first = MakeGame(code);
    if (code == -1 || code == 1 || code == 61) {
      EXPECT_EQ(first, nullptr);
      continue;
    }
    ASSERT_NE(first, nullptr);
    std::unique_ptr<CBaseGame> second = MakeGame(code);
    ASSERT_NE(second, nullptr);
    // Both games are alive here, so different addresses do prove two objects; the ids must differ
    // as well.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->GetGameId(), second->GetGameId());
    auto* placeholder = dynamic_cast<CPlaceholderGame*>(first.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetGameType(), code);
    EXPECT_EQ(first->GetGameDesc(), nullptr);
    EXPECT_EQ(first->IsMatch3Game(), code == 14 || code == 51);
  }
  EXPECT_EQ(MakeGame(1000), nullptr);
}

TEST(GameRegistry, ARegisteredMakerServesItsCodeOnlyUntilCleared) {
  const GameMaker make = [](int code) { return std::make_unique<MarkedGame>(code); };
  EXPECT_FALSE(RegisterGameType(1, make));
  EXPECT_FALSE(RegisterGameType(61, make));
  ASSERT_TRUE(RegisterGameType(57, make));
  EXPECT_EQ(MakeGame(1), nullptr);

  std::unique_ptr<CBaseGame> made = MakeGame(57);
  auto* marked = dynamic_cast<MarkedGame*>(made.get());
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->GetGameType(), 57);
  EXPECT_EQ(dynamic_cast<MarkedGame*>(MakeGame(56).get()), nullptr);

  ClearGameTypes();
  EXPECT_EQ(dynamic_cast<MarkedGame*>(MakeGame(57).get()), nullptr);
  // Clearing takes away the registered maker, not the code: 57 falls back to the plain
  // placeholder.
  EXPECT_NE(MakeGame(57), nullptr);
}

}  // namespace
