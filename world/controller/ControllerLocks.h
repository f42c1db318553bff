// Holds one of the game's locks for a scope.
#pragma once

#include "engine/Mutex.h"

class CLockHold {
 public:
  explicit CLockHold(CMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
  ~CLockHold() { m_Mutex.Unlock(); }
  CLockHold(const CLockHold&) = delete;
  CLockHold& operator=(const CLockHold&) = delete;

 private:
  CMutex& m_Mutex;
};
