// The program's lock: worker threads and the main thread share data guarded by
// a recursive lock held through the CMutex interface.
#pragma once

#include <memory>
#include <mutex>

class CMutex {
 public:
  virtual ~CMutex() = default;
  virtual void Init() = 0;
  virtual void Delete() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

// Recursive lock: the holding thread may lock again and must unlock as often.
// The lock is usable from construction to destruction, so a lock taken before
// Init or after Delete still guards; Init and Delete only mark the lifecycle.
class CMutexWin final : public CMutex {
 public:
  void Init() override;
  void Delete() override;
  void Lock() override;
  void Unlock() override;

 private:
  std::recursive_mutex m_CriticalSection;
};

// A new lock owned by the caller.
std::unique_ptr<CMutex> CreateMutexObject();

// The process-wide lock around texture, sprite and mask loading that worker
// threads share with the main thread. It is constant-initialised: it exists
// before any code runs, static construction included, and is never replaced.
extern CMutex* const g_GraphicsLock;
