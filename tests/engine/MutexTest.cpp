#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/Mutex.h"
#include "support/LockContender.h"

TEST(MutexThreads, GuardsBeforeInitAndAfterDelete) {
  // A lock used before Init (or after Delete) must still exclude other threads.
  auto lock = CreateMutexObject();
  ASSERT_NE(lock, nullptr);
  lock->Lock();
  {
    Contender other(*lock);
    EXPECT_FALSE(other.GotSoon());
    lock->Unlock();
    EXPECT_TRUE(other.GotSoon());
  }
  lock->Delete();  // never initialised: harmless
  lock->Lock();
  {
    Contender other(*lock);
    EXPECT_FALSE(other.GotSoon());
    lock->Unlock();
    EXPECT_TRUE(other.GotSoon());
  }
}

TEST(MutexThreads, HolderLocksAgainAndMustUnlockAsOften) {
  auto lock = CreateMutexObject();
  lock->Init();
  lock->Init();  // a second Init keeps the same lock
  lock->Lock();
  lock->Lock();
  Contender other(*lock);
  lock->Unlock();
  EXPECT_FALSE(other.GotSoon());
  lock->Unlock();
  EXPECT_TRUE(other.GotSoon());
}
