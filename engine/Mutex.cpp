#include "engine/Mutex.h"

namespace {
constinit CMutexWin s_GraphicsLock;
}  // namespace

constinit CMutex* const g_GraphicsLock = &s_GraphicsLock;

// The lock exists from construction on; nothing is left to set up or release.
void CMutexWin::Init() {}

void CMutexWin::Delete() {}

void CMutexWin::Lock() { m_CriticalSection.lock(); }

void CMutexWin::Unlock() { m_CriticalSection.unlock(); }

std::unique_ptr<CMutex> CreateMutexObject() { return std::make_unique<CMutexWin>(); }
