/*
 * Holds a texture lock from construction to destruction and turns coordinates into texel
 * addresses.
 */
#include "engine/TexelLock.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "platform/gfx/Texture.h"

engTexelLock::engTexelLock(const engTextureHandle& texture, bool readOnly) : m_Texture(texture) {
  gfxTexture* t = texture.Texture();
  if (!t || !g_Engine) return;
  gfxSurfaceDesc desc;
  if (!t->GetLevelDesc(0, &desc)) return;
  // The size is stored only after this succeeds, so a failed lock leaves it 0 by 0.
  m_Bits = g_Engine->Texture_Lock(&m_Texture, readOnly, 0, 0, 0, 0, &m_Pitch);
  if (!m_Bits) return;
  m_Width = desc.width;
  m_Height = desc.height;
}

engTexelLock::~engTexelLock() {
  if (m_Bits) g_Engine->Texture_Unlock(&m_Texture);
}

uint32_t* engTexelLock::At(int x, int y) const {
  if (!m_Bits || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
  // With a pitch of 256, texel (3, 2) is at index 515.
  return m_Bits + static_cast<size_t>(y) * static_cast<size_t>(m_Pitch) + static_cast<size_t>(x);
}
