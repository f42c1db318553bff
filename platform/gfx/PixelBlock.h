// Zeroed storage for a blank colour surface. Blocks of a huge page or more
// are mapped on their own and asked for huge pages: a render target is
// written all over every frame, and with small pages its rows cost a page
// walk each once they have left the caches.
#pragma once

#include <cstddef>
#include <cstdint>

class gfxPixelBlock {
 public:
  static constexpr size_t kHugePage = size_t(2) << 20;

  gfxPixelBlock() = default;
  // count pixels, all zero; throws std::bad_alloc when there is no memory.
  explicit gfxPixelBlock(size_t count);
  ~gfxPixelBlock();
  gfxPixelBlock(const gfxPixelBlock&) = delete;
  gfxPixelBlock& operator=(const gfxPixelBlock&) = delete;
  gfxPixelBlock(gfxPixelBlock&& other) noexcept;
  gfxPixelBlock& operator=(gfxPixelBlock&& other) noexcept;

  uint32_t* Data() const { return m_Data; }
  // Whether the block is a mapping of its own (else it is from the heap).
  bool Mapped() const { return m_MappedBytes != 0; }

 private:
  void Release() noexcept;

  uint32_t* m_Data = nullptr;
  size_t m_MappedBytes = 0;
};
