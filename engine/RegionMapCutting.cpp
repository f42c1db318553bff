/*
 * Scans a region map for light areas, flood-fills each one and copies the matching picture texels
 * into a texture and sprite of their own. Both CutPiecesByRegionMap forms lock the images, check
 * that they agree in size and pitch, and hand them to CutLocked, which finds a region with
 * FillRegion and builds its piece through MakeSpriteOf and ShadePieceEdges. FloodFillRegion and
 * MakePieceSprite do the same two steps with position sets instead of marks. The fills of one cut
 * share a mark array, so a piece has to be built before the next fill starts.
 */
#include "engine/RegionMapCutting.h"

#include <cstring>
#include <optional>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TexelLock.h"
#include "engine/TexturePixels.h"
#include "platform/gfx/Texture.h"

namespace {

// Alpha plays no part, and a single zero channel makes the texel outline: 0x010101 is inside, pure
// red 0xFF0000 is not.
bool IsInside(uint32_t texel) {
  return (texel & 0xFF0000u) != 0 && (texel & 0xFF00u) != 0 && (texel & 0xFFu) != 0;
}

// Rounds to the nearest byte and saturates, so 0.5 gives 128 and a shift past either end cannot
// wrap into the neighbouring channel.
uint32_t ToByte(float fraction) {
  if (fraction >= 1.0f) return 255;
  if (fraction <= 0.0f) return 0;
  return static_cast<uint32_t>(fraction * 255.0f + 0.5f);
}

// A device texture made from image bytes, released on every path.
struct ImageTexture {
  gfxTexture* texture = nullptr;
  gfxImageInfo info;
  gfxLockedRect locked{};
  bool isLocked = false;

  ImageTexture(const void* data, uint32_t size) {
    if (data) texture = CreateTextureFromMemory(data, size, &info);
  }
  ~ImageTexture() {
    if (isLocked) (void)texture->UnlockRect(0);  // locked by this object
    if (texture) texture->Release();
  }
  ImageTexture(const ImageTexture&) = delete;
  ImageTexture& operator=(const ImageTexture&) = delete;

  bool Lock() {
    isLocked = texture && texture->LockRect(0, &locked, nullptr, 0);
    return isLocked;
  }
  const uint32_t* Texels() const { return static_cast<const uint32_t*>(locked.bits); }
};

}  // namespace

void ShiftPixelBrightness(uint32_t* texel, float amount) {
  if (!texel || (*texel >> 24) == 0) return;
  const uint32_t r = ToByte(ChannelFraction((*texel >> 16) & 0xFF) + amount);
  const uint32_t g = ToByte(ChannelFraction((*texel >> 8) & 0xFF) + amount);
  const uint32_t b = ToByte(ChannelFraction(*texel & 0xFF) + amount);
  *texel = (*texel & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

void ShadePieceEdges(uint32_t* texels, int width, int height, const uint32_t* alphaMap, int offsetX,
                     int offsetY, int mapWidth, int mapHeight) {
  if (!texels || !alphaMap || width <= 0 || height <= 0) return;
  // Map texel of a piece texel; null beyond the map (a texture larger than
  // the piece's box reaches past it).
  auto mapAt = [&](int x, int y) -> const uint32_t* {
    const int mx = x + offsetX, my = y + offsetY;
    if (mx < 0 || my < 0 || mx >= mapWidth || my >= mapHeight) return nullptr;
    return alphaMap + static_cast<size_t>(my) * mapWidth + mx;
  };
  auto at = [&](std::vector<uint32_t>& v, int x, int y) {
    return &v[static_cast<size_t>(y) * width + x];
  };
  // A texel counts as clear when its alpha fraction is below 0.01, that is
  // an alpha byte of 2 or less, and as opaque above it (3 or more); outside
  // the texels as clear. Read from a plane with a clear border.
  const int planeWidth = width + 2;
  // One clear texel on each side lets opaque() take x from -1 to width and y from -1 to height
  // without a bounds test.
  std::vector<uint8_t> plane(static_cast<size_t>(planeWidth) * (height + 2), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      plane[static_cast<size_t>(y + 1) * planeWidth + x + 1] =
          (texels[static_cast<size_t>(y) * width + x] >> 24) > 2;
  auto opaque = [&](int x, int y) -> bool {
    return plane[static_cast<size_t>(y + 1) * planeWidth + x + 1] != 0;
  };
  auto mapAlpha = [&](int x, int y) -> float {
    const uint32_t* m = mapAt(x, y);
    return m ? ChannelFraction(*m >> 24) : 0.0f;
  };

  // Each texel on its own: row by row.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t* texel = texels + static_cast<size_t>(y) * width + x;
      const uint32_t* m = mapAt(x, y);
      // Full red shifts by nothing.
      if ((*texel >> 24) != 0 && y <= height / 2 && m && ((*m >> 16) & 0xFF) != 0xFF)
        ShiftPixelBrightness(texel, 1.0f - ChannelFraction((*m >> 16) & 0xFF));
    }
  }

  std::vector<uint32_t> copy(texels, texels + static_cast<size_t>(width) * height);
  constexpr float D = 0.2f;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // The texel shaded is the opaque neighbour, so edges inside the texture come out two texels
      // wide. With opaque texels 4 to 9 in a row, x = 3 lights 4 and x = 4 lights 5, while x = 9
      // darkens 8 and x = 10 darkens 9.
      const bool l = opaque(x - 1, y), r = opaque(x + 1, y);
      const bool u = opaque(x, y - 1), d = opaque(x, y + 1);
      if (l == r && u == d) continue;  // inside or outside: no edge here
      // A neighbour that tested opaque lies within the texels, so at() stays in range. The shift
      // is 0.2 where the map's alpha is full; beyond the map it is 1.2, which saturates to white
      // or, on the dark sides, black.
      if (!l && r) ShiftPixelBrightness(at(copy, x + 1, y), (1.0f - mapAlpha(x + 1, y)) + D);
      if (!u && d) ShiftPixelBrightness(at(copy, x, y + 1), (1.0f - mapAlpha(x, y + 1)) + D);
      if (!r && l) ShiftPixelBrightness(at(copy, x - 1, y), -((1.0f - mapAlpha(x - 1, y)) + D));
      if (!d && u) ShiftPixelBrightness(at(copy, x, y - 1), -((1.0f - mapAlpha(x, y - 1)) + D));
    }
  }
  std::memcpy(texels, copy.data(), copy.size() * sizeof(uint32_t));
}

void QueueRegionPixel(int x, int y, engPositionSet& queued, std::deque<engPosition>& queue,
                      int width, int height) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // A position enters the set when queued, not when taken out, so neighbours reaching it again
  // cannot queue it twice.
  if (!queued.insert({x, y}).second) return;
  queue.push_back({x, y});
}

void FloodFillRegion(int startX, int startY, int width, int height, int stride,
                     const uint32_t* regionMap, engPositionSet& piece, engPositionSet& visited,
                     int& extentX, int& extentY, int& minX, int& minY) {
  // On this early return the extents and minima keep the caller's values. Otherwise minX and minY
  // are only lowered, so they must come in at or above the region's positions.
  if (piece.count({startX, startY}) || startX < 0 || startY < 0 || startX >= width ||
      startY >= height)
    return;
  std::deque<engPosition> queue;
  engPositionSet queued;
  QueueRegionPixel(startX, startY, queued, queue, width, height);
  int maxX = 0, maxY = 0;
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    if (px < minX) minX = px;
    if (py < minY) minY = py;
    if (px > maxX) maxX = px;
    if (py > maxY) maxY = py;
    piece.insert({px, py});
    visited.insert({px, py});
    // An outline texel joins the piece but passes nothing on. In a single row light, light, dark,
    // light, a fill from the first takes three texels and one from the last takes two, sharing the
    // dark one.
    if (IsInside(regionMap[static_cast<size_t>(py) * stride + px])) {
      QueueRegionPixel(px + 1, py, queued, queue, width, height);
      QueueRegionPixel(px - 1, py, queued, queue, width, height);
      QueueRegionPixel(px, py + 1, queued, queue, width, height);
      QueueRegionPixel(px, py - 1, queued, queue, width, height);
    }
  }
  extentX = maxX - minX;
  extentY = maxY - minY;
}

namespace {

// forEachTexel(visit) calls visit(x, y) for every texel of the piece.
template <class ForEachTexel>
std::unique_ptr<engQuadSprite> MakeSpriteOf(ForEachTexel forEachTexel, const uint32_t* picture,
                                            const uint32_t* alphaMap, int extentX, int extentY,
                                            int minX, int minY, int stride, int alphaMapHeight) {
  if (!picture) return nullptr;
  // Extents are max - min, so a box from 3 to 9 has extent 6 and needs 7 texels. The size is read
  // back because the texture can be larger than asked.
  engTextureHandle texture = g_Engine->Texture_Create(extentX + 1, extentY + 1, false);
  if (!texture) return nullptr;
  const int tw = g_Engine->Texture_GetWidth(&texture, false);
  const int th = g_Engine->Texture_GetHeight(&texture, false);

  // Built aside from zero, so texels outside the piece are transparent
  // whatever the new texture held.
  std::vector<uint32_t> texels(static_cast<size_t>(tw) * th, 0u);
  forEachTexel([&](int x, int y) {
    const int tx = x - minX, ty = y - minY;
    if (tx < 0 || ty < 0 || tx >= tw || ty >= th) return;
    const size_t source = static_cast<size_t>(y) * stride + x;
    uint32_t texel = picture[source];
    if (alphaMap) texel = (texel & 0xFFFFFFu) | (((alphaMap[source] >> 16) & 0xFFu) << 24);
    texels[static_cast<size_t>(ty) * tw + tx] = texel;
  });
  // Without an alpha map the piece keeps the picture's alpha and no shading.
  if (alphaMap)
    ShadePieceEdges(texels.data(), tw, th, alphaMap, minX, minY, stride, alphaMapHeight);

  bool written = false;
  {
    // The block ends the lock before the texture is freed or wrapped in a sprite. Rows are copied
    // singly because the lock's rows may lie further apart than tw.
    const engTexelLock lock(texture, false);
    if (lock) {
      for (int y = 0; y < th && y < lock.Height(); ++y)
        std::memcpy(lock.At(0, y), texels.data() + static_cast<size_t>(y) * tw,
                    static_cast<size_t>(std::min(tw, lock.Width())) * sizeof(uint32_t));
      written = true;
    }
  }
  // The test uses the texture's real size, not the box. No sprite holds the texture yet, so it is
  // freed here.
  if (!written || tw <= 5 || th <= 5) {
    g_Engine->Texture_Free(texture);
    return nullptr;
  }
  // Leaves out the outermost ring of texels: a texture 10 wide shows texels 1 to 8.
  auto sprite = std::make_unique<engQuadSprite>(texture, 1.0f, 1.0f, static_cast<float>(tw - 2),
                                                static_cast<float>(th - 2));
  sprite->quad.blend = BLEND_DEFAULT;
  sprite->hotX = 0.0f;
  sprite->hotY = 0.0f;
  return sprite;
}

// The texels one region fill has queued (by fill number) and those any fill
// has reached, over the whole map, with the piece's texels in fill order:
// the same pieces as FloodFillRegion's sets give, without a node per texel.
struct TRegionFill {
  // Holds the number of the last fill that queued each texel. A new number makes old marks stale,
  // so nothing is cleared between fills, and the initial 0 matches no fill because the first is 1.
  std::vector<int> queuedBy;
  std::vector<uint8_t> visited;
  std::vector<engPosition> stack;
  int fill = 0;
};

void FillRegion(int startX, int startY, int width, int height, int stride,
                const uint32_t* regionMap, TRegionFill& f, int& extentX, int& extentY, int& minX,
                int& minY) {
  // The start must lie inside the map, as it is marked without a bounds test. Marks and visited
  // have rows of width entries, while the region map's rows are stride texels apart.
  const int fill = ++f.fill;
  int* marks = f.queuedBy.data();
  std::vector<engPosition>& stack = f.stack;
  stack.clear();
  marks[static_cast<size_t>(startY) * width + startX] = fill;
  stack.push_back({startX, startY});
  int maxX = 0, maxY = 0;
  // The order of the visit does not matter: only the set of texels does.
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if (px < minX) minX = px;
    if (py < minY) minY = py;
    if (px > maxX) maxX = px;
    if (py > maxY) maxY = py;
    const size_t at = static_cast<size_t>(py) * width + px;
    f.visited[at] = 1;
    if (!IsInside(regionMap[static_cast<size_t>(py) * stride + px])) continue;
    // The column test comes first because at + 1 in the last column is the first texel of the next
    // row. Marking on push keeps a texel from entering the stack twice.
    if (px + 1 < width && marks[at + 1] != fill) {
      marks[at + 1] = fill;
      stack.push_back({px + 1, py});
    }
    if (px > 0 && marks[at - 1] != fill) {
      marks[at - 1] = fill;
      stack.push_back({px - 1, py});
    }
    if (py + 1 < height && marks[at + width] != fill) {
      marks[at + width] = fill;
      stack.push_back({px, py + 1});
    }
    if (py > 0 && marks[at - width] != fill) {
      marks[at - width] = fill;
      stack.push_back({px, py - 1});
    }
  }
  extentX = maxX - minX;
  extentY = maxY - minY;
}

// Every region of the locked map: its piece of the picture into pieces.
void CutLocked(const uint32_t* regionTexels, const uint32_t* imageTexels,
               const uint32_t* alphaTexels, int width, int height, int stride, int alphaHeight,
               engPieceMap& pieces) {
  TRegionFill fill;
  fill.queuedBy.assign(static_cast<size_t>(width) * height, 0);
  fill.visited.assign(static_cast<size_t>(width) * height, 0);
  // Each fill pushes a texel at most once, so this capacity is enough for a region covering the
  // whole map and the stack does not reallocate.
  fill.stack.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!IsInside(regionTexels[static_cast<size_t>(y) * stride + x]) ||
          fill.visited[static_cast<size_t>(y) * width + x])
        continue;
      // FillRegion only lowers the minima, so they start high and must not lie below any position
      // of the region.
      int minX = 10000, minY = 10000, extentX = 0, extentY = 0;
      FillRegion(x, y, width, height, stride, regionTexels, fill, extentX, extentY, minX, minY);
      // The piece's box row by row, its own texels by their mark.
      auto forEachTexel = [&, extentX, extentY, minX, minY](auto visit) {
        // Marks hold only until the next FillRegion, which overwrites the outline texels it shares
        // with this region; the piece is therefore built now.
        for (int py = minY; py <= minY + extentY; ++py) {
          const int* marks = &fill.queuedBy[static_cast<size_t>(py) * width];
          for (int px = minX; px <= minX + extentX; ++px)
            if (marks[px] == fill.fill) visit(px, py);
        }
      };
      std::unique_ptr<engQuadSprite> sprite =
          MakeSpriteOf(forEachTexel, imageTexels, alphaTexels, extentX, extentY, minX, minY, stride,
                       alphaHeight);
      if (!sprite) continue;
      // The key is the corner of the bounding box, so interlocking regions can share one. The old
      // texture is freed while its sprite still holds the handle, before the assignment destroys
      // that sprite.
      std::unique_ptr<engQuadSprite>& slot = pieces[{minX, minY}];
      if (slot) g_Engine->Texture_Free(slot->quad.tex);
      slot = std::move(sprite);
    }
  }
}

}  // namespace

std::unique_ptr<engQuadSprite> MakePieceSprite(const engPositionSet& piece, const uint32_t* picture,
                                               const uint32_t* alphaMap, int extentX, int extentY,
                                               int minX, int minY, int stride, int alphaMapHeight) {
  auto forEachTexel = [&piece](auto visit) {
    for (const auto& [x, y] : piece) visit(x, y);
  };
  return MakeSpriteOf(forEachTexel, picture, alphaMap, extentX, extentY, minX, minY, stride,
                      alphaMapHeight);
}

bool CutPiecesByRegionMap(const void* regionMap, uint32_t regionMapSize, const void* picture,
                          uint32_t pictureSize, const void* alphaMap, uint32_t alphaMapSize,
                          engPieceMap& pieces) {
  if (!g_Engine || !g_Engine->Gfx_GetDevice() || !regionMap || !picture) return false;
  ImageTexture region(regionMap, regionMapSize);
  ImageTexture image(picture, pictureSize);
  ImageTexture alpha(alphaMap, alphaMapSize);

  if (!region.Lock()) return false;
  if (alpha.texture && !alpha.Lock()) return false;
  if (!image.Lock()) return false;
  // One stride serves all three images: they must agree in size and layout.
  const int width = region.info.width, height = region.info.height;
  auto same = [&](const ImageTexture& other) {
    return other.info.width == width && other.info.height == height &&
           other.locked.pitch == region.locked.pitch;
  };
  if (!same(image) || (alpha.texture && !same(alpha))) return false;
  // Pitch counts bytes and a texel takes four, so a pitch of 256 is a stride of 64.
  const int stride = region.locked.pitch / 4;
  const uint32_t* alphaTexels = alpha.texture ? alpha.Texels() : nullptr;
  CutLocked(region.Texels(), image.Texels(), alphaTexels, width, height, stride, alpha.info.height,
            pieces);
  return true;
}

bool CutPiecesByRegionMap(const engTextureHandle& regionMap, const engTextureHandle& picture,
                          const engTextureHandle& alphaMap, engPieceMap& pieces) {
  if (!g_Engine || !regionMap || !picture) return false;
  const engTexelLock region(regionMap, true);
  const engTexelLock image(picture, true);
  if (!region || !image) return false;
  std::optional<engTexelLock> alpha;
  if (alphaMap) {
    alpha.emplace(alphaMap, true);
    if (!*alpha) return false;
  }
  auto same = [&](const engTexelLock& other) {
    return other.Width() == region.Width() && other.Height() == region.Height() &&
           other.Pitch() == region.Pitch();
  };
  if (!same(image) || (alpha && !same(*alpha))) return false;
  // Pitch() serves as the stride undivided, in texels, unlike the byte pitch of the other form.
  CutLocked(region.Bits(), image.Bits(), alpha ? alpha->Bits() : nullptr, region.Width(),
            region.Height(), region.Pitch(), alpha ? alpha->Height() : 0, pieces);
  return true;
}
