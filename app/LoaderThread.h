// The hidden-object scene's loader thread and its completion flag. The scene
// starts the thread; the frame callback watches the flag, and shutdown stops
// the thread by a cancel request and a join, never by killing it.
#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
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
  // The work looks at its stop token (or CancelRequested) between its steps.
  void Start(std::function<void(std::stop_token)> work);
  void Start(std::function<void()> work);
  // A thread is held (started and not yet joined): the handle is "not -1".
  bool IsHeld() const { return m_Thread.joinable(); }
  // Asks the work to end early; it ends at its next look.
  void RequestCancel() { m_Stop.request_stop(); }
  bool CancelRequested() const { return m_Stop.stop_requested(); }
  // Waits for the thread and lets go of it.
  void Join();
  // RequestCancel, then Join.
  void Stop();

 private:
  std::thread m_Thread;
  std::stop_source m_Stop;
};

extern CLoaderThread g_LoaderThread;
