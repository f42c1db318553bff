#include "engine/Mutex.h"

std::unique_ptr<CMutex> g_GraphicsLock;

// The lock exists from construction on; nothing is left to set up or release.
void CMutexWin::Init() {}

void CMutexWin::Delete() {}

void CMutexWin::Lock() { m_CriticalSection.lock(); }

void CMutexWin::Unlock() { m_CriticalSection.unlock(); }

std::unique_ptr<CMutex> CreateMutexObject() { return std::make_unique<CMutexWin>(); }
