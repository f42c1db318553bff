/*
 * Creates textures from image data in memory and answers questions about single texels: whether a
 * point hits a mask bit or a visible part of a sprite, whether two sprites overlap visibly, and
 * which texels match a colour to be cleared. The sprite tests try plain geometry first and lock a
 * texture only when that leaves the answer open. Locks are scoped objects, so every return path
 * releases them.
 */
#include "engine/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/TexelLock.h"
#include "engine/VMPolygon.h"

namespace {

float AlphaOf(uint32_t texel) { return ChannelFraction(texel >> 24); }

}  // namespace

gfxTexture* CreateTextureFromMemory(const void* data, uint32_t size, gfxImageInfo* info) {
  gfxImageInfo local;
  // From here on info can be written without a check, and the reset below means a failed call
  // leaves no stale values.
  if (!info) info = &local;
  *info = gfxImageInfo();
  gfxDevice* device = g_Engine ? g_Engine->Gfx_GetDevice() : nullptr;
  if (!device || !data) return nullptr;
  return gfxCreateTextureFromMemory(device, data, size, 0, gfxFormat::A8R8G8B8, gfxPool::Managed,
                                    info);
}

engTextureHandle LoadTextureFromMemory(const void* data, uint32_t size, gfxImageInfo* info) {
  // With null data the call is skipped, so info is left as it was.
  gfxTexture* texture = data ? CreateTextureFromMemory(data, size, info) : nullptr;
  return engTextureHandle(texture);
}

bool TestBitMaskBits(const uint8_t* bits, size_t byteCount, float width, float height,
                     const engVector& point) {
  if (!bits) return false;
  // Written as a negated range test, so a NaN coordinate fails as well.
  if (!(point.x >= 0.0f && point.x < width && point.y >= 0.0f && point.y < height)) return false;
  // Rows follow each other without padding to whole bytes: in a mask 10 wide, point (3, 2) is bit
  // 23.
  const int64_t index =
      static_cast<int64_t>(width) * static_cast<int64_t>(point.y) + static_cast<int64_t>(point.x);
  // Masks come from files: a size that claims more bits than stored stays inside.
  if (index < 0 || static_cast<uint64_t>(index / 8) >= byteCount) return false;
  // Bits count from the lowest in each byte, so bit 23 is the top bit of byte 2.
  return (bits[index / 8] >> (index % 8)) & 1;
}

bool SpriteAlphaHitTest(const engQuadSprite* sprite, engVector point, float rotation,
                        float threshold, bool rectOnly, bool spriteSize, bool textureRect) {
  if (!sprite || !sprite->quad.tex) return false;
  const engTextureHandle& texture = sprite->quad.tex;
  const float w =
      spriteSize ? sprite->width : static_cast<float>(g_Engine->Texture_GetWidth(&texture, false));
  const float h = spriteSize ? sprite->height
                             : static_cast<float>(g_Engine->Texture_GetHeight(&texture, false));

  if (rotation != 0.0f) {
    // The sprite is drawn turned about its hot spot: turn the point back.
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float px = point.x - sprite->hotX, py = point.y - sprite->hotY;
    // The inverse rotation: at a quarter turn, a point 5 below the hot spot goes back to 5 to the
    // right of it.
    point.x = px * c + py * s + sprite->hotX;
    point.y = -px * s + py * c + sprite->hotY;
  }

  float ox = 0.0f, oy = 0.0f, right = w, bottom = h;
  // Moves the point and the bounds into texture coordinates, so that the lookup reads the sprite's
  // own part of a shared texture: with texX 64, x 3 becomes 67.
  if (textureRect) {
    ox = sprite->texX;
    oy = sprite->texY;
    right = std::min(w, sprite->width) + ox;
    bottom = std::min(h, sprite->height) + oy;
    point.x += ox;
    point.y += oy;
  }
  // Right and bottom edges are outside, so neighbouring rectangles never both claim a point.
  if (point.x < ox || point.y < oy || point.x >= right || point.y >= bottom) return false;
  if (rectOnly) return true;

  const engTexelLock lock(texture, true);
  const uint32_t* texel = lock.At(static_cast<int>(point.x), static_cast<int>(point.y));
  // An alpha equal to the threshold counts as a hit here, unlike in SpritesOverlapByAlpha, which
  // needs more than the threshold.
  return texel && AlphaOf(*texel) >= threshold;
}

bool SpritesOverlapByAlpha(const engQuadSprite* a, float xA, float yA, const engQuadSprite* b,
                           float xB, float yB, int32_t /*unused*/, float threshold) {
  if (!a || !b || !a->quad.tex || !b->quad.tex) return false;
  const float wA = a->width, hA = a->height, wB = b->width, hB = b->height;

  // Only the distance between the sprites matters, so on each axis the smaller coordinate becomes
  // 0: 100 and 130 turn into 0 and 30.
  if (xB > xA) {
    xB -= xA;
    xA = 0.0f;
  } else {
    xA -= xB;
    xB = 0.0f;
  }
  if (yB > yA) {
    yB -= yA;
    yA = 0.0f;
  } else {
    yA -= yB;
    yB = 0.0f;
  }
  const VMPolygon polygonA = BuildBoxPolygon(xA, yA, wA, hA);
  const VMPolygon polygonB = BuildBoxPolygon(xB, yB, wB, hB);
  engVector contact;
  // Sprites whose boxes are apart are rejected before any texture is locked.
  if (!polygonA.Intersects(polygonB, &contact, true, nullptr)) return false;

  const engTexelLock lockA(a->quad.tex, true);
  if (!lockA) return false;
  // Two sprites cut from the same texture share one lock instead of locking it twice.
  const bool shared = a->quad.tex.Texture() == b->quad.tex.Texture();
  std::optional<engTexelLock> ownB;
  if (!shared) {
    ownB.emplace(b->quad.tex, true);
    if (!*ownB) return false;
  }
  const engTexelLock& lockB = shared ? lockA : *ownB;

  const int ax = static_cast<int>(a->texX), ay = static_cast<int>(a->texY);
  const int bx0 = static_cast<int>(b->texX), by0 = static_cast<int>(b->texY);
  // Only A's texels over B's box can meet one of B's (a texel's spare of one
  // on each side keeps the truncation below); rows outer for the cache.
  const float dx = xA - xB, dy = yA - yB;
  // If A is 50 wide at 0 and B is 40 wide at 30, dx is -30 and i runs from 29 to 49.
  const int iFirst = std::max(0, static_cast<int>(std::floor(-dx)) - 1);
  const int iEnd = static_cast<int>(std::min(std::ceil(wA), std::ceil(wB - dx) + 1.0f));
  const int jFirst = std::max(0, static_cast<int>(std::floor(-dy)) - 1);
  const int jEnd = static_cast<int>(std::min(std::ceil(hA), std::ceil(hB - dy) + 1.0f));
  for (int j = jFirst; j < jEnd && static_cast<float>(j) < hA; ++j) {
    for (int i = iFirst; i < iEnd && static_cast<float>(i) < wA; ++i) {
      const uint32_t* texelA = lockA.At(ax + i, ay + j);
      if (!texelA || !(AlphaOf(*texelA) > threshold)) continue;
      // The cast truncates towards zero, so an offset of -0.5 still lands in column 0; the spare
      // texel in the loop bounds keeps such cases.
      const int bx = static_cast<int>(static_cast<float>(i) + xA - xB);
      const int by = static_cast<int>(static_cast<float>(j) + yA - yB);
      if (bx < 0 || by < 0 || static_cast<float>(bx) >= wB || static_cast<float>(by) >= hB)
        continue;
      const uint32_t* texelB = lockB.At(bx0 + bx, by0 + by);
      if (texelB && AlphaOf(*texelB) > threshold) return true;
    }
  }
  return false;
}

void MakeColorTransparent(const engTextureHandle& texture, float red, float green, float blue) {
  if (!texture) return;
  // The byte whose fraction is the given one, if any: texels are then
  // compared by their bytes, row by row.
  auto byteOf = [](float fraction) -> int {
    for (uint32_t byte = 0; byte < 256; ++byte)
      if (ChannelFraction(byte) == fraction) return static_cast<int>(byte);
    return -1;
  };
  // The match is exact, and -1 marks a fraction that equals no byte's.
  const int r = byteOf(red), g = byteOf(green), b = byteOf(blue);
  if (r < 0 || g < 0 || b < 0) return;  // no texel can match
  // Alpha is left out of the key, so texels match whatever their opacity.
  const uint32_t key = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
  const engTexelLock lock(texture, false);
  if (!lock) return;
  for (int y = 0; y < lock.Height(); ++y) {
    // Rows are addressed through At because the pitch may exceed the width; matching texels lose
    // their colour along with their alpha.
    uint32_t* row = lock.At(0, y);
    for (int x = 0; x < lock.Width(); ++x)
      if ((row[x] & 0xFFFFFFu) == key) row[x] = 0;
  }
}
