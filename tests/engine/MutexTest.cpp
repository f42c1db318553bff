#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/Mutex.h"
#include "media/MutexGuard.h"
#include "media/SoundManager.h"

namespace {

// Starts a thread that takes the lock, flags it, and gives it back.
class Contender {
 public:
  explicit Contender(CMutex& lock)
      : m_Thread([&lock, this] {
          lock.Lock();
          m_Got = true;
          lock.Unlock();
        }) {}
  ~Contender() { m_Thread.join(); }

  // True when the thread got the lock within a short grace period.
  bool GotSoon() const {
    for (int i = 0; i < 50 && !m_Got; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return m_Got;
  }

 private:
  std::atomic<bool> m_Got{false};
  std::thread m_Thread;
};

}  // namespace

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

TEST(MutexThreads, ProcessLocksExistWithoutSetUpAndGuardsHoldThem) {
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
