#include "platform/gfx/PixelBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace {

// A fresh anonymous mapping of bytes (a multiple of the page size) that
// starts on a huge page, or null.
void* MapAligned(size_t bytes) {
  const size_t huge = gfxPixelBlock::kHugePage;
  void* reserved =
      mmap(nullptr, bytes + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reserved == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(reserved);
  const uintptr_t aligned = (start + huge - 1) & ~uintptr_t(huge - 1);
  // The unaligned head and the unused tail go back.
  if (aligned > start) munmap(reserved, aligned - start);
  const size_t tail = start + bytes + huge - (aligned + bytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  // Without huge pages (switched off in the system) it is a plain mapping.
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

gfxPixelBlock::gfxPixelBlock(size_t count) {
  if (count == 0) return;
  if (count > SIZE_MAX / sizeof(uint32_t)) throw std::bad_alloc();
  const size_t bytes = count * sizeof(uint32_t);
  if (bytes >= kHugePage) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t mapped = (bytes + page - 1) / page * page;
    if (void* p = MapAligned(mapped)) {
      m_Data = static_cast<uint32_t*>(p);
      m_MappedBytes = mapped;
      return;
    }
  }
  // calloc's large blocks are fresh zero pages too, touched only when drawn on.
  m_Data = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
  if (!m_Data) throw std::bad_alloc();
}

gfxPixelBlock::~gfxPixelBlock() { Release(); }

gfxPixelBlock::gfxPixelBlock(gfxPixelBlock&& other) noexcept
    : m_Data(std::exchange(other.m_Data, nullptr)),
      m_MappedBytes(std::exchange(other.m_MappedBytes, 0)) {}

gfxPixelBlock& gfxPixelBlock::operator=(gfxPixelBlock&& other) noexcept {
  if (this != &other) {
    Release();
    m_Data = std::exchange(other.m_Data, nullptr);
    m_MappedBytes = std::exchange(other.m_MappedBytes, 0);
  }
  return *this;
}

void gfxPixelBlock::Release() noexcept {
  if (m_MappedBytes)
    munmap(m_Data, m_MappedBytes);
  else
    std::free(m_Data);
  m_Data = nullptr;
  m_MappedBytes = 0;
}
