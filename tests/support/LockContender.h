// A thread that tries a lock: it takes it, flags it and gives it back, so a
// test can tell whether the lock is free.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Mutex.h"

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
