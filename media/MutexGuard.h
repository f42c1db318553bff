// Holds a CMutex for the length of a scope, also when the scope is left by
// an exception. It takes the lock itself, never a pointer, so there is no
// guard that silently locks nothing.
#pragma once

#include "engine/Mutex.h"

class CMutexGuard {
 public:
  explicit CMutexGuard(CMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
  ~CMutexGuard() { m_Mutex.Unlock(); }
  CMutexGuard(const CMutexGuard&) = delete;
  CMutexGuard& operator=(const CMutexGuard&) = delete;

 private:
  CMutex& m_Mutex;
};
