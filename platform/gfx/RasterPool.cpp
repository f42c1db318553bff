#include "platform/gfx/RasterPool.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// The calling thread waits for the last bands this way: they end within
// microseconds, unless the thread drawing one lost its processor, so it
// gives its own away after a while.
template <class Busy>
void SpinWhile(Busy busy) {
  for (int spins = 0; busy(); ++spins) {
    if (spins < 256)
      Pause();
    else
      std::this_thread::yield();
  }
}

}  // namespace

gfxRasterPool::gfxRasterPool(int threads) {
  for (int i = 1; i < threads; ++i) {
    m_Workers.push_back(std::make_unique<Worker>());
    Worker& w = *m_Workers.back();
    w.thread = std::thread([this, &w] { Work(w); });
  }
}

gfxRasterPool::~gfxRasterPool() {
  {
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  for (auto& w : m_Workers) {
    w->wake.notify_one();
    w->thread.join();
  }
}

void gfxRasterPool::TakeBands() {
  for (int band = m_Next.fetch_add(1); band < m_Bands; band = m_Next.fetch_add(1)) {
    m_Task(m_Context, band);
    m_Done.fetch_add(1, std::memory_order_release);
  }
}

int gfxRasterPool::Run(int bands, void (*task)(void*, int), void* context, int threads) {
  if (bands <= 0) return 0;
  const int helpers = std::min({int(m_Workers.size()), bands - 1, threads - 1});
  if (helpers <= 0) {
    for (int band = 0; band < bands; ++band) task(context, band);
    return 0;
  }
  // No worker is inside a job here: the last Run waited for them.
  m_Bands = bands;
  m_Task = task;
  m_Context = context;
  m_Next.store(0);
  m_Done.store(0);
  m_Open.store(true);
  {
    std::lock_guard lock(m_Mutex);
    for (int i = 0; i < helpers; ++i) m_Workers[size_t(i)]->woken = true;
  }
  for (int i = 0; i < helpers; ++i) m_Workers[size_t(i)]->wake.notify_one();
  TakeBands();
  SpinWhile([&] { return m_Done.load(std::memory_order_acquire) < bands; });
  // Close the job, then wait for workers that entered it to leave: a worker
  // counts itself in before it looks whether the job is open.
  m_Open.store(false);
  SpinWhile([&] { return m_Inside.load() != 0; });
  return helpers;
}

void gfxRasterPool::Work(Worker& self) {
  for (;;) {
    {
      std::unique_lock lock(m_Mutex);
      self.wake.wait(lock, [&] { return self.woken || m_Stop; });
      if (m_Stop) return;
      self.woken = false;
    }
    m_Inside.fetch_add(1);
    if (m_Open.load()) TakeBands();
    m_Inside.fetch_sub(1);
  }
}
