// The type codes of the dial and ring games make their classes.
#include <gtest/gtest.h>

#include "MiniGameBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "minigames/GameRotateDisc.h"
#include "minigames/LockGate.h"
#include "minigames/MagicCircles.h"
#include "minigames/MiniGameRegistry.h"
#include "minigames/Sphere.h"
#include "minigames/SuperMagicCircles.h"

namespace {

class RingRegistry : public MiniGameBench {};

TEST_F(RingRegistry, TypeCodesMakeTheirGames) {
  RegisterMiniGames();
  // The temporary that MakeGame returns lives until the end of the statement, so the pointer is
  // still valid when the cast runs. An empty result casts to null and fails the check just like a
  // game of the wrong class.
  EXPECT_NE(dynamic_cast<CGameRotateDisc*>(MakeGame(GAME_ROTATE_DISC).get()), nullptr);
  auto circles = MakeGame(GAME_MAGIC_CIRCLES);
  ASSERT_NE(dynamic_cast<CMagicCircles*>(circles.get()), nullptr);
  // The cast alone would accept a super game as well, since that is also a CMagicCircles; the
  // variant flag is what tells the two apart.
  EXPECT_FALSE(dynamic_cast<CMagicCircles*>(circles.get())->IsExtendedVariant());
  auto super = MakeGame(GAME_SUPER_MAGIC_CIRCLES);
  ASSERT_NE(dynamic_cast<CSuperMagicCircles*>(super.get()), nullptr);
  EXPECT_TRUE(dynamic_cast<CMagicCircles*>(super.get())->IsExtendedVariant());
  EXPECT_NE(dynamic_cast<CSphere*>(MakeGame(GAME_SPHERE).get()), nullptr);
  EXPECT_NE(dynamic_cast<CLockGate*>(MakeGame(GAME_LOCK_GATE).get()), nullptr);
  // Takes the registrations back so that they do not carry over into tests run later in the same
  // process.
  ClearGameTypes();
}

}  // namespace
