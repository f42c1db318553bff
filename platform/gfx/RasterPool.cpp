#include "platform/gfx/RasterPool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// Waiting workers spin this many pauses (some tens of microseconds) for the
// next job before they sleep: the draw calls of a frame follow each other
// closely, and a sleeping worker takes longer to wake.
constexpr int kSpins = 1000;

// Spins while busy() holds, giving the processor away after a while: the
// thread being waited for may have lost its processor.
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
  for (int i = 1; i < threads; ++i) m_Workers.emplace_back([this] { Work(); });
}

gfxRasterPool::~gfxRasterPool() {
  m_Stop = true;
  NextGeneration();
  for (std::thread& t : m_Workers) t.join();
}

void gfxRasterPool::NextGeneration() {
  {
    // Under the lock, so a worker going to sleep cannot miss it.
    std::lock_guard lock(m_Mutex);
    m_Generation.fetch_add(1);
  }
  m_Wake.notify_all();
}

void gfxRasterPool::TakeBands() {
  for (int band = m_Next.fetch_add(1); band < m_Bands; band = m_Next.fetch_add(1)) {
    m_Task(m_Context, band);
    m_Done.fetch_add(1, std::memory_order_release);
  }
}

void gfxRasterPool::Run(int bands, void (*task)(void*, int), void* context) {
  if (bands <= 0) return;
  if (m_Workers.empty()) {
    for (int band = 0; band < bands; ++band) task(context, band);
    return;
  }
  // No worker is inside a job here: the last Run waited for them.
  m_Bands = bands;
  m_Task = task;
  m_Context = context;
  m_Next.store(0);
  m_Done.store(0);
  m_Open.store(true);
  NextGeneration();
  TakeBands();
  SpinWhile([&] { return m_Done.load(std::memory_order_acquire) < bands; });
  // Close the job, then wait for workers that entered it to leave: a worker
  // counts itself in before it looks whether the job is open.
  m_Open.store(false);
  SpinWhile([&] { return m_Inside.load() != 0; });
}

void gfxRasterPool::Work() {
  // The generation the pool started with: a job or the stop may come before
  // this thread first runs.
  uint32_t seen = 0;
  for (;;) {
    for (int spins = 1; m_Generation.load() == seen; ++spins) {
      if (spins < kSpins) {
        Pause();
      } else {
        std::unique_lock lock(m_Mutex);
        m_Wake.wait(lock, [&] { return m_Generation.load() != seen; });
      }
    }
    seen = m_Generation.load();
    if (m_Stop) return;
    m_Inside.fetch_add(1);
    if (m_Open.load()) TakeBands();
    m_Inside.fetch_sub(1);
  }
}
