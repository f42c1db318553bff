// Copies a decoded video picture into a device texture: bottom-up BGR24 rows,
// each padded to 4 bytes, become top-down opaque 0xFFRRGGBB texels.
#pragma once

#include "platform/video/VideoFormat.h"

class gfxTexture;

// The picture is packed: its rows follow the header. Refused, with nothing
// written, when the header is not 24-bit plain bottom-up rows of exactly the
// texture's size, the texture is not 32-bit, or the lock fails (a dynamic
// texture is locked with discard); the texture then keeps its picture.
[[nodiscard]] bool CopyRgbFrameToTexture(const vidBitmapInfoHeader* frame, gfxTexture* texture,
                                         bool dynamic);
