// The software device's rasterizer threads: a job is split into bands that
// the calling thread and the pool's workers take one by one until none is
// left; Run returns once every band is done and no worker is inside the job.
// Workers never start work of their own, so the calling thread's contract
// (only it draws) holds: they draw bands of the call it is waiting in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
  // any of the threads, each band once.
  void Run(int bands, void (*task)(void*, int), void* context);

  template <class Task>
  void Run(int bands, Task& task) {
    Run(
        bands, [](void* c, int band) { (*static_cast<Task*>(c))(band); }, &task);
  }

 private:
  void Work();
  void TakeBands();
  void NextGeneration();

  std::vector<std::thread> m_Workers;
  // A new job (or the stop) is a new generation; workers spin a while for
  // it, then sleep until woken.
  std::atomic<uint32_t> m_Generation{0};
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::atomic<bool> m_Stop{false};
  // The current job: open while its bands may be taken.
  std::atomic<bool> m_Open{false};
  std::atomic<int> m_Next{0}, m_Done{0}, m_Inside{0};
  int m_Bands = 0;
  void (*m_Task)(void*, int) = nullptr;
  void* m_Context = nullptr;
};
