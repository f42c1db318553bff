// Textures and render targets: the name cache with use counts, blank and
// loaded textures, size queries, locks (decompressing DXT levels into lock
// buffers) and render targets.
#include <squish.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Engine_Impl.h"
#include "platform/gfx/TextureLoader.h"

namespace {

bool IsPlain(gfxFormat f) { return f == gfxFormat::A8R8G8B8 || f == gfxFormat::X8R8G8B8; }

int SquishFlags(gfxFormat f) {
  return f == gfxFormat::Dxt1   ? squish::kDxt1
         : f == gfxFormat::Dxt3 ? squish::kDxt3
                                : squish::kDxt5;
}

struct Size {
  int width = 0, height = 0;
};

// The texture's size, or that of the image its cache entry was loaded from;
// 0 x 0 when neither is known.
Size TextureSize(engGraphicsArea& g, const engTextureHandle* texture, bool imageSize) {
  if (!texture || !texture->Texture()) return {};
  if (imageSize) {
    std::lock_guard lock(g.textureLock);
    for (const engTextureEntry& e : g.textures)
      if (e.handle.Texture() == texture->Texture()) return {e.imageWidth, e.imageHeight};
    return {};
  }
  gfxSurfaceDesc desc;
  if (!texture->Texture()->GetLevelDesc(0, &desc)) return {};
  return {desc.width, desc.height};
}

}  // namespace

void ReleaseRetiredTextures(engGraphicsArea& g) {
  std::lock_guard lock(g.textureLock);
  for (gfxTexture* texture : g.retiredTextures) {
    // A later texture may take its address: the batch must not take it for
    // the one still set.
    if (g.currentTexture.Texture() == texture) {
      if (g.device) g.device->SetTexture(0, nullptr);
      g.currentTexture = engTextureHandle();
    }
    texture->Release();
  }
  g.retiredTextures.clear();
}

void Engine_Impl::Gfx_ForgetTexture(gfxTexture* texture) {
  engGraphicsArea& g = m_Graphics;
  if (!texture) return;
  // Pending primitives still use it: draw them before it goes.
  if (g.currentTexture.Texture() == texture) {
    Gfx_FlushBatch(false);
    std::lock_guard lock(g.textureLock);
    if (g.device) g.device->SetTexture(0, nullptr);
    g.currentTexture = engTextureHandle();
  }
  std::lock_guard lock(g.textureLock);
  g.lockBuffers.erase(engTextureHandle(texture));
}

engTextureHandle Engine_Impl::Texture_Create(int width, int height, bool dynamic) {
  gfxTexture* texture = gfxCreateTexture(
      m_Graphics.device, width, height, 1, dynamic ? GFX_USAGE_DYNAMIC : GFX_USAGE_NONE,
      gfxFormat::A8R8G8B8, dynamic ? gfxPool::Default : gfxPool::Managed);
  if (!texture) {
    PostError("Can't create texture");
    return engTextureHandle(static_cast<gfxTexture*>(nullptr));
  }
  return engTextureHandle(texture);
}

namespace {

bool IsDds(const void* data, uint32_t bytes) {
  return bytes >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

// Decodes file bytes for a texture of the name cache; any thread may. DDS
// files are left to MakeTexture, whose loader may keep their blocks.
bool DecodeForCache(const void* data, uint32_t bytes, bool mipmaps, gfxDecodedTexture& out) {
  if (IsDds(data, bytes)) return false;
  return gfxDecodeTexture({static_cast<const uint8_t*>(data), bytes}, mipmaps ? 0 : 1,
                          gfxFormat::A8R8G8B8, out);
}

// The texture of file bytes: DDS keeps its own format where it can,
// anything else becomes A8R8G8B8.
gfxTexture* MakeTexture(gfxDevice* device, const void* data, uint32_t bytes, bool mipmaps,
                        gfxImageInfo& info) {
  const bool dds = IsDds(data, bytes);
  const gfxFormat first = dds ? gfxFormat::Unknown : gfxFormat::A8R8G8B8;
  const gfxFormat second = dds ? gfxFormat::A8R8G8B8 : gfxFormat::Unknown;
  const int levels = mipmaps ? 0 : 1;
  gfxTexture* texture =
      gfxCreateTextureFromMemory(device, data, bytes, levels, first, gfxPool::Managed, &info);
  if (!texture)
    texture =
        gfxCreateTextureFromMemory(device, data, bytes, levels, second, gfxPool::Managed, &info);
  return texture;
}

// The cached entry of the name with one more use, or null. Called with the
// texture lock held.
engTextureEntry* TakeCached(engGraphicsArea& g, const std::string& name) {
  for (engTextureEntry& entry : g.textures)
    if (entry.name == name) {
      ++entry.uses;
      return &entry;
    }
  return nullptr;
}

// Files the cache as the name's texture (an unnamed one under no name);
// another thread may have loaded the same name meanwhile: then one entry
// is kept and the new texture released.
engTextureHandle KeepLoaded(engGraphicsArea& g, std::string name, gfxTexture* texture,
                            const gfxImageInfo& info) {
  std::lock_guard lock(g.textureLock);
  if (!name.empty())
    if (const engTextureEntry* hit = TakeCached(g, name)) {
      texture->Release();
      return hit->handle;
    }
  engTextureEntry entry;
  entry.name = std::move(name);
  entry.handle = texture;
  entry.uses = 1;
  entry.imageWidth = info.width;
  entry.imageHeight = info.height;
  g.textures.push_front(std::move(entry));
  return g.textures.front().handle;
}

}  // namespace

engTextureHandle Engine_Impl::Texture_Load(const char* nameOrData, uint32_t size, bool mipmaps) {
  engGraphicsArea& g = m_Graphics;
  if (!nameOrData) return engTextureHandle();
  const void* data = nameOrData;
  uint32_t bytes = size;
  void* loaded = nullptr;
  std::string name;
  if (size == 0) {
    name = nameOrData;
    {
      std::lock_guard lock(g.textureLock);
      if (const engTextureEntry* hit = TakeCached(g, name)) return hit->handle;
    }
    // The file is read and decoded without the lock, so other threads are
    // not held up by it.
    loaded = Resource_Load(nameOrData, &bytes);
    if (!loaded) return engTextureHandle();
    data = loaded;
  }
  gfxImageInfo info;
  gfxTexture* texture = g.device ? MakeTexture(g.device, data, bytes, mipmaps, info) : nullptr;
  if (loaded) Resource_Free(loaded);
  if (!texture) {
    const char* reason =
        !g.device ? "no graphics device" : "not a PNG, JPEG, BMP, TGA or DDS picture that decodes";
    if (size == 0)
      PostError("Can't create texture from %s: %s", name.c_str(), reason);
    else
      PostError("Can't create texture: %s", reason);
    return engTextureHandle();
  }
  return KeepLoaded(g, std::move(name), texture, info);
}

std::vector<engTextureHandle> Engine_Impl::Texture_LoadAll(
    const std::vector<TextureRequest>& requests) {
  engGraphicsArea& g = m_Graphics;
  std::vector<engTextureHandle> handles(requests.size());
  // Without a device each file is left to its own load, which tells why.
  if (!g.device) return handles;
  // What a worker made of one file: its decoded levels, or its bytes where
  // they are left to the calling thread (DDS, or pictures that do not
  // decode, which Texture_Load's own way then refuses with its message).
  struct TWork {
    size_t request = 0;
    void* bytes = nullptr;
    uint32_t size = 0;
    bool read = false;
    gfxDecodedTexture decoded;
  };
  std::vector<TWork> work;
  {
    std::lock_guard lock(g.textureLock);
    for (size_t i = 0; i < requests.size(); ++i) {
      if (const engTextureEntry* hit = TakeCached(g, requests[i].name))
        handles[i] = hit->handle;
      else
        work.emplace_back().request = i;
    }
  }
  std::atomic<size_t> next{0};
  const auto decode = [&] {
    for (size_t k; (k = next.fetch_add(1)) < work.size();) {
      TWork& w = work[k];
      const TextureRequest& request = requests[w.request];
      w.bytes = Resource_Load(request.name.c_str(), &w.size);
      w.read = w.bytes != nullptr;
      if (w.read && DecodeForCache(w.bytes, w.size, request.mipmaps, w.decoded)) {
        Resource_Free(w.bytes);
        w.bytes = nullptr;
      }
    }
  };
  {
    // The calling thread decodes too; the helpers are joined at the end of
    // the block.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({work.size() > 0 ? work.size() - 1 : 0, cores - 1, size_t(7)});
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(decode);
    decode();
  }
  for (TWork& w : work) {
    if (!w.read) continue;
    const TextureRequest& request = requests[w.request];
    gfxImageInfo info = w.decoded.info;
    gfxTexture* texture =
        w.bytes ? MakeTexture(g.device, w.bytes, w.size, request.mipmaps, info)
                : gfxCreateTextureFromDecoded(g.device, std::move(w.decoded), gfxPool::Managed);
    if (w.bytes) Resource_Free(w.bytes);
    if (!texture) {
      PostError("Can't create texture from %s: %s", request.name.c_str(),
                "not a PNG, JPEG, BMP, TGA or DDS picture that decodes");
      continue;
    }
    handles[w.request] = KeepLoaded(g, request.name, texture, info);
  }
  return handles;
}

void Engine_Impl::Texture_Free(engTextureHandle texture) {
  engGraphicsArea& g = m_Graphics;
  gfxTexture* t = texture.Texture();
  if (!t) return;
  std::lock_guard lock(g.textureLock);
  const auto it = std::find_if(g.textures.begin(), g.textures.end(),
                               [t](const engTextureEntry& e) { return e.handle.Texture() == t; });
  if (it != g.textures.end()) {
    if (--it->uses > 0) return;
    g.textures.erase(it);
  } else if (t->Usage() & GFX_USAGE_RENDERTARGET) {
    // A render target's texture goes with its target (Target_Free, device
    // restore, shutdown); releasing it here too would release it twice.
    return;
  }
  g.lockBuffers.erase(engTextureHandle(t));
  // Loader threads free textures too, and only the main thread may flush:
  // a texture the pending batch or the device may still draw from waits for
  // the main thread's next flush.
  if (g.currentTexture.Texture() == t) {
    g.retiredTextures.push_back(t);
    return;
  }
  t->Release();
}

int Engine_Impl::Texture_GetWidth(const engTextureHandle* texture, bool imageSize) {
  return TextureSize(m_Graphics, texture, imageSize).width;
}

int Engine_Impl::Texture_GetHeight(const engTextureHandle* texture, bool imageSize) {
  return TextureSize(m_Graphics, texture, imageSize).height;
}

uint32_t* Engine_Impl::Texture_Lock(const engTextureHandle* texture, bool readOnly, int left,
                                    int top, int width, int height, int* pitch) {
  if (!texture || !texture->Texture()) return nullptr;
  gfxTexture* t = texture->Texture();
  const bool region = width != 0 && height != 0;
  gfxSurfaceDesc desc;
  if (!t->GetLevelDesc(0, &desc)) return nullptr;
  const uint32_t flags = readOnly ? GFX_LOCK_READONLY : GFX_LOCK_NONE;
  gfxLockedRect locked;

  if (IsPlain(desc.format)) {
    const gfxRect rect{left, top, left + width, top + height};
    if (!t->LockRect(0, &locked, region ? &rect : nullptr, flags)) {
      PostError("Can't lock texture");
      return nullptr;
    }
    if (pitch) *pitch = locked.pitch / 4;
    return static_cast<uint32_t*>(locked.bits);
  }
  if (!gfxIsCompressed(desc.format)) return nullptr;

  // The region, width x height texels from (left, top), kept inside the
  // image so nothing outside it is read.
  const int w = desc.width, h = desc.height;
  int64_t l = 0, tp = 0, r = w, b = h;
  if (region) {
    l = std::clamp<int64_t>(left, 0, w);
    tp = std::clamp<int64_t>(top, 0, h);
    r = std::clamp<int64_t>(int64_t(left) + width, l, w);
    b = std::clamp<int64_t>(int64_t(top) + height, tp, h);
  }
  if (r == l || b == tp || !t->LockRect(0, &locked, nullptr, flags)) {
    PostError("Can't lock texture");
    return nullptr;
  }
  // libsquish writes bytes red, green, blue, alpha; callers get ARGB like
  // every other texture.
  std::vector<uint32_t> buffer(size_t(w) * h);
  squish::DecompressImage(reinterpret_cast<squish::u8*>(buffer.data()), w, h, locked.bits,
                          SquishFlags(desc.format));
  (void)t->UnlockRect(0);  // locked just above
  for (uint32_t& p : buffer)
    p = (p & 0xFF00FF00u) | ((p & 0x000000FFu) << 16) | ((p >> 16) & 0x000000FFu);
  const int cw = int(r - l), ch = int(b - tp);
  if (cw != w || ch != h) {
    std::vector<uint32_t> part(size_t(cw) * ch);
    for (int y = 0; y < ch; ++y)
      std::memcpy(part.data() + size_t(y) * cw, buffer.data() + size_t(tp + y) * w + l,
                  size_t(cw) * 4);
    buffer = std::move(part);
  }
  if (pitch) *pitch = cw;
  std::lock_guard lock(m_Graphics.textureLock);
  std::vector<uint32_t>& kept = m_Graphics.lockBuffers[*texture];
  kept = std::move(buffer);
  return kept.data();
}

void Engine_Impl::Texture_Unlock(const engTextureHandle* texture) {
  if (!texture || !texture->Texture()) return;
  gfxSurfaceDesc desc;
  if (!texture->Texture()->GetLevelDesc(0, &desc)) return;
  if (IsPlain(desc.format)) {
    // Unlocking a texture that is not locked does nothing.
    (void)texture->Texture()->UnlockRect(0);
    return;
  }
  std::lock_guard lock(m_Graphics.textureLock);
  m_Graphics.lockBuffers.erase(*texture);
}

engRenderTarget* Engine_Impl::Target_Create(int width, int height, bool depthBuffer,
                                            bool backBufferFormat) {
  engGraphicsArea& g = m_Graphics;
  gfxFormat format = gfxFormat::A8R8G8B8;
  if (backBufferFormat) {
    // A loader thread may create targets while the main thread restores.
    std::lock_guard lock(g.textureLock);
    if (g.presentParams) format = g.presentParams->backBufferFormat;
  }
  gfxTexture* texture = gfxCreateTexture(g.device, width, height, 1, GFX_USAGE_RENDERTARGET, format,
                                         gfxPool::Default);
  if (!texture) {
    PostError("Can't create render target texture");
    return nullptr;
  }
  engRenderTarget target;
  target.width = texture->Width();
  target.height = texture->Height();
  target.texture = texture;
  if (depthBuffer) {
    target.depthSurface =
        g.device->CreateDepthStencilSurface(width, height, gfxFormat::D16, 0, 0, false);
    if (!target.depthSurface) {
      texture->Release();
      PostError("Can't create render target depth buffer");
      return nullptr;
    }
    target.hasDepth = true;
  }
  std::lock_guard lock(g.textureLock);
  g.targets.push_front(std::move(target));
  return &g.targets.front();
}

void Engine_Impl::Target_Free(engRenderTarget* target) {
  engGraphicsArea& g = m_Graphics;
  std::lock_guard lock(g.textureLock);
  const auto it = std::find_if(g.targets.begin(), g.targets.end(),
                               [target](const engRenderTarget& t) { return &t == target; });
  if (it == g.targets.end()) return;
  // A freed current target must not stay selected: a later target could
  // take its address and be taken for the one already set.
  if (g.currentTarget == target) Gfx_SelectScreen();
  if (gfxTexture* texture = it->texture.Texture()) {
    Gfx_ForgetTexture(texture);
    texture->Release();
  }
  if (it->depthSurface) it->depthSurface->Release();
  g.targets.erase(it);
}

engTextureHandle Engine_Impl::Target_GetTexture(engRenderTarget* target) {
  if (!target) return engTextureHandle(static_cast<gfxTexture*>(nullptr));
  return target->texture;
}
