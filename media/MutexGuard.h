// Holds a CMutex for the length of a scope, also when the scope is left by
// an exception.
#pragma once

#include "engine/Mutex.h"

class CMutexGuard {
 public:
  explicit CMutexGuard(CMutex* mutex) : m_Mutex(mutex) {
    if (m_Mutex) m_Mutex->Lock();
  }
  ~CMutexGuard() {
    if (m_Mutex) m_Mutex->Unlock();
  }
  CMutexGuard(const CMutexGuard&) = delete;
  CMutexGuard& operator=(const CMutexGuard&) = delete;

 private:
  CMutex* m_Mutex;
};
