// The hidden-object scene's loader thread and its completion flag. The scene
// starts the thread; the frame callback watches the flag, and shutdown stops
// the thread by a cancel request and a join, never by killing it.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Set by the loader thread when its load is done (store with release; read
// with acquire, so what the load wrote is seen by the main thread).
extern std::atomic<bool> g_SceneLoaded;

class CLoaderThread {
 public:
  CLoaderThread() = default;
  // Stops a thread still held.
  ~CLoaderThread();
  CLoaderThread(const CLoaderThread&) = delete;
  CLoaderThread& operator=(const CLoaderThread&) = delete;

  // Runs the work on a new thread; a thread still held is stopped first.
  // The work looks at CancelRequested between its steps.
  void Start(std::function<void()> work);
  // A thread is held (started and not yet joined): the handle is "not -1".
  bool IsHeld() const { return m_Thread.joinable(); }
  // Asks the work to end early; it ends at its next look.
  void RequestCancel() { m_Cancel.store(true, std::memory_order_release); }
  bool CancelRequested() const { return m_Cancel.load(std::memory_order_acquire); }
  // Waits for the thread and lets go of it.
  void Join();
  // RequestCancel, then Join.
  void Stop();

 private:
  std::thread m_Thread;
  std::atomic<bool> m_Cancel{false};
};

extern CLoaderThread g_LoaderThread;
