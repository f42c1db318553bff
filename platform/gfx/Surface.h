// One 2D image of the device: a colour surface (held as 32-bit ARGB), a
// 16-bit depth surface or a level of DXT blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gfx/PixelBlock.h"
#include "platform/gfx/Resource.h"

class gfxTexture;

// How the device's queued draws use a surface (see gfxDrawQueue).
enum class gfxQueuedUse : uint8_t { None, Read, Written };

class gfxSurface : public gfxResource {
 public:
  gfxSurface(gfxDevice* device, gfxPool pool, gfxFormat format, int width, int height,
             uint32_t usage, gfxTexture* container = nullptr);
  // A colour surface that takes pixels already written (width x height of
  // them) as its storage, so they are neither cleared nor copied.
  gfxSurface(gfxDevice* device, gfxPool pool, gfxFormat format, int width, int height,
             uint32_t usage, gfxTexture* container, std::vector<uint32_t>&& pixels);

  void GetDesc(gfxSurfaceDesc* desc) const;
  gfxFormat Format() const { return m_Format; }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  gfxTexture* Container() const { return m_Container; }

  // Locks the whole surface or a rectangle of it (block-aligned for DXT).
  [[nodiscard]] bool LockRect(gfxLockedRect* locked, const gfxRect* rect, uint32_t flags);
  [[nodiscard]] bool UnlockRect();
  bool IsLocked() const { return m_Locked; }

  // Storage, for the device's own use; colour pixels with the queued draws
  // and any pending fill written.
  uint32_t* Pixels() {
    if (QueuedUse() == gfxQueuedUse::Written) DrawQueued();
    if (m_FillPending) FinishPendingFill();
    return m_PixelData;
  }
  const uint32_t* Pixels() const { return const_cast<gfxSurface*>(this)->Pixels(); }

  // A fill of a rectangle that is written only when its rows are reached:
  // the device's draws fill the rows they are about to draw on first (while
  // the rows are in the caches), any other access to the pixels fills the
  // rest. A fill that does not cover the pending one writes that one first.
  void SetPendingFill(uint32_t colour, int left, int top, int right, int bottom);
  bool HasPendingFill() const { return m_FillPending; }
  // Writes the pending fill's rows among top..bottom-1; threads may fill
  // disjoint rows at once. Streaming stores leave the rows out of the caches.
  void FillPendingRows(int top, int bottom, bool streaming = false);
  // Writes every row still pending and ends the fill.
  void FinishPendingFill(bool streaming = false);
  // Whether any row of top..bottom-1 is still to be filled.
  bool RowsPending(int top, int bottom) const;
  gfxRect PendingFillRect() const { return {m_FillLeft, m_FillTop, m_FillRight, m_FillBottom}; }
  // Writes the pending fill outside the rectangle and ends it: for a draw
  // that overwrites what lies inside.
  void FillPendingOutside(const gfxRect& covered);
  // The pixels as they are, pending rows not yet filled: for the device's
  // draws, which fill the rows they reach themselves.
  uint32_t* DrawPixels() { return m_PixelData; }
  // Depth values with the queued draws written; the raw form for the draws.
  uint16_t* DepthValues() {
    if (QueuedUse() != gfxQueuedUse::None) DrawQueued();
    return m_Depth.data();
  }
  uint16_t* DrawDepthValues() { return m_Depth.data(); }
  uint8_t* Blocks() { return m_Blocks.data(); }
  const uint8_t* Blocks() const { return m_Blocks.data(); }
  int Pitch() const;  // bytes per row (per row of blocks for DXT)

  // Set by the device's draw queue on the main thread; read by a loader
  // thread that releases the texture.
  gfxQueuedUse QueuedUse() const { return m_QueuedUse.load(std::memory_order_acquire); }
  void SetQueuedUse(gfxQueuedUse use) { m_QueuedUse.store(use, std::memory_order_release); }

 private:
  void DrawQueued();
  void AllocateZeroedPixels();

  gfxFormat m_Format;
  int m_Width, m_Height;
  uint32_t m_Usage;
  gfxTexture* m_Container;
  // Colour pixels: those taken from a decoder, or a zeroed block whose large
  // blocks are fresh zero pages that cost nothing until drawn on (a blank
  // texture or render target is mostly written before it is read).
  std::vector<uint32_t> m_TakenPixels;
  gfxPixelBlock m_ZeroedPixels;
  uint32_t* m_PixelData = nullptr;
  std::vector<uint16_t> m_Depth;
  std::vector<uint8_t> m_Blocks;
  bool m_Locked = false;
  bool m_LockWrites = false;
  std::atomic<gfxQueuedUse> m_QueuedUse{gfxQueuedUse::None};

  // The pending fill: its colour and rectangle, and a flag per row of the
  // surface, set while that row is still to be filled.
  bool m_FillPending = false;
  uint32_t m_FillColour = 0;
  int m_FillLeft = 0, m_FillTop = 0, m_FillRight = 0, m_FillBottom = 0;
  std::vector<uint8_t> m_RowPending;
};
