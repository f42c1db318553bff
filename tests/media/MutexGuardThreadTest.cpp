// The process-wide locks and the scope guard over them.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Mutex.h"
#include "media/MutexGuard.h"
#include "media/SoundManager.h"
#include "support/LockContender.h"

namespace {

TEST(MutexGuardThreads, ProcessLocksExistWithoutSetUpAndGuardsHoldThem) {
  // The process-wide locks need no start-up step: a guard excludes other
  // threads for exactly its scope, also when taken again by its holder.
  for (CMutex* lock : {g_GraphicsLock, g_SoundLock}) {
    ASSERT_NE(lock, nullptr);
    std::optional<Contender> other;
    {
      CMutexGuard outer(*lock);
      CMutexGuard inner(*lock);
      other.emplace(*lock);
      EXPECT_FALSE(other->GotSoon());
    }
    EXPECT_TRUE(other->GotSoon());
  }
}

}  // namespace
