// Images through the texture loader: PNG, JPEG, BMP, TGA and DDS bytes made
// into textures with a full mip chain, in the file's own format and decoded
// to 32-bit pixels.
#include "platform/image/Image.h"

#include <memory>

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLoader.h"
#include "support/FuzzTarget.h"

namespace {

gfxDevice& Device() {
  static std::unique_ptr<gfxDevice> device = [] {
    gfxPresentParameters p;
    p.backBufferWidth = 16;
    p.backBufferHeight = 16;
    p.backBufferFormat = gfxFormat::X8R8G8B8;
    p.windowed = true;
    return std::make_unique<gfxDevice>(nullptr, p);
  }();
  return *device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (gfxFormat format : {gfxFormat::Unknown, gfxFormat::A8R8G8B8}) {
    gfxImageInfo info;
    gfxTexture* texture = gfxCreateTextureFromMemory(&Device(), data, static_cast<uint32_t>(size),
                                                     0, format, gfxPool::Managed, &info);
    if (texture) texture->Release();
  }
  return 0;
}
