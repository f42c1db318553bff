// Blank surface storage: zeroed at every size, in a mapping of its own from
// a huge page up, and handed on by a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gfx/PixelBlock.h"

namespace {

TEST(PixelBlock, IsZeroedAndWritableAtEverySize) {
  constexpr size_t huge = gfxPixelBlock::kHugePage / sizeof(uint32_t);
  const size_t counts[] = {1, 1000, huge - 1, huge, 1024 * 768, 1920 * 1080 + 7};
  for (size_t count : counts) {
    gfxPixelBlock block(count);
    uint32_t* p = block.Data();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(block.Mapped(), count >= huge) << count;
    EXPECT_TRUE(std::all_of(p, p + count, [](uint32_t v) { return v == 0; })) << count;
    std::fill(p, p + count, 0xFF204060u);  // every pixel of it is its own
    EXPECT_EQ(p[count - 1], 0xFF204060u);
  }
  EXPECT_EQ(gfxPixelBlock(0).Data(), nullptr);
}

TEST(PixelBlock, MovesHandTheStorageOn) {
  for (size_t count : {size_t(64), size_t(1024 * 768)}) {
    gfxPixelBlock a(count);
    a.Data()[count - 1] = 7;
    uint32_t* storage = a.Data();
    gfxPixelBlock b(std::move(a));
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(b.Data(), storage);
    gfxPixelBlock c(16);
    c = std::move(b);  // c's own storage goes back
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(c.Data(), storage);
    EXPECT_EQ(c.Data()[count - 1], 7u);
  }
}

}  // namespace
