// Cuts a picture into jigsaw pieces along the dark lines of a region map:
// each light region becomes a texture of the picture's texels with the alpha
// map's alpha, shaded so that the piece looks raised, wrapped in a sprite.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/QuadSprite.h"

// (x, y), ordered by x then y.
using engPosition = std::pair<int32_t, int32_t>;
using engPositionSet = std::set<engPosition>;
// Pieces by their top-left position in the picture. The owner frees each
// sprite's texture (Texture_Free) before dropping the sprite.
using engPieceMap = std::map<engPosition, std::unique_ptr<engQuadSprite>>;

// The three images are image file bytes of one size; the alpha map's red
// becomes the pieces' alpha and its alpha steers the edge shading. Pieces are
// added to the map; a piece at a position already held replaces it (its
// texture is freed). False without a device, without region map or picture
// bytes, when an image does not decode or lock, or when the sizes differ.
[[nodiscard]] bool CutPiecesByRegionMap(const void* regionMap, uint32_t regionMapSize,
                                        const void* picture, uint32_t pictureSize,
                                        const void* alphaMap, uint32_t alphaMapSize,
                                        engPieceMap& pieces);
// The same over textures already made from the images (alpha map optional):
// they are only read. False without a region map or picture, when one will
// not lock, or when their sizes differ.
[[nodiscard]] bool CutPiecesByRegionMap(const engTextureHandle& regionMap,
                                        const engTextureHandle& picture,
                                        const engTextureHandle& alphaMap, engPieceMap& pieces);

// Breadth-first fill over four neighbours from the start: the inside texels
// (red, green and blue all non-zero) of one region and the outline texels
// beside them join the piece and the visited set; the fill does not continue
// through outline texels. Extents are max - min of the piece's positions.
void FloodFillRegion(int startX, int startY, int width, int height, int stride,
                     const uint32_t* regionMap, engPositionSet& piece, engPositionSet& visited,
                     int& extentX, int& extentY, int& minX, int& minY);

// Appends the position unless it lies outside width x height or was queued.
void QueueRegionPixel(int x, int y, engPositionSet& queued, std::deque<engPosition>& queue,
                      int width, int height);

// The piece's texture (its bounding box, cleared first) with the picture's
// texels and, with an alpha map, that map's red as alpha, shaded; a sprite on
// it inset by one texel, or null (texture freed) for pieces of 5 texels or
// less across.
[[nodiscard]] std::unique_ptr<engQuadSprite> MakePieceSprite(const engPositionSet& piece,
                                                             const uint32_t* picture,
                                                             const uint32_t* alphaMap, int extentX,
                                                             int extentY, int minX, int minY,
                                                             int stride, int alphaMapHeight);

// Lights the upper half and the left and top edges, darkens the right and
// bottom edges; texels is width x height, contiguous; (x, y) lies at
// (x + offsetX, y + offsetY) of the alpha map (rows mapWidth apart).
void ShadePieceEdges(uint32_t* texels, int width, int height, const uint32_t* alphaMap, int offsetX,
                     int offsetY, int mapWidth, int mapHeight);

// Adds amount to the red, green and blue fractions of a visible texel,
// clamping each to 0..255; alpha stays.
void ShiftPixelBrightness(uint32_t* texel, float amount);
