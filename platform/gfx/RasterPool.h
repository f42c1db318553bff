// The software device's rasterizer threads: a job is split into bands that
// the calling thread and the workers woken for it take one by one until none
// is left; Run returns once every band is done and no worker is inside the
// job. Workers sleep until a job wakes them and never start work of their
// own, so the calling thread's contract (only it draws) holds: they draw
// bands of the call it is waiting in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class gfxRasterPool {
 public:
  // threads in all, the calling thread among them: threads - 1 workers.
  explicit gfxRasterPool(int threads);
  ~gfxRasterPool();
  gfxRasterPool(const gfxRasterPool&) = delete;
  gfxRasterPool& operator=(const gfxRasterPool&) = delete;

  int Threads() const { return int(m_Workers.size()) + 1; }

  // task(context, band) for every band in 0..bands-1, in any order and on
  // any of at most `threads` threads (the calling one among them), each band
  // once. Returns the workers woken: none when one thread or band is enough.
  int Run(int bands, void (*task)(void*, int), void* context, int threads);

  template <class Task>
  int Run(int bands, Task& task, int threads) {
    return Run(
        bands, [](void* c, int band) { (*static_cast<Task*>(c))(band); }, &task, threads);
  }

 private:
  struct Worker {
    std::thread thread;
    std::condition_variable wake;
    bool woken = false;  // guarded by m_Mutex
  };

  void Work(Worker& self);
  void TakeBands();

  std::vector<std::unique_ptr<Worker>> m_Workers;
  std::mutex m_Mutex;
  bool m_Stop = false;  // guarded by m_Mutex
  // The current job: open while its bands may be taken. A worker woken late
  // finds it closed (or a later job open) and goes back to sleep.
  std::atomic<bool> m_Open{false};
  std::atomic<int> m_Next{0}, m_Done{0}, m_Inside{0};
  int m_Bands = 0;
  void (*m_Task)(void*, int) = nullptr;
  void* m_Context = nullptr;
};
