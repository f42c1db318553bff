#include "media/AVIObject.h"

#include <algorithm>
#include <climits>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/TextConvert.h"
#include "engine/ViewDrawing.h"
#include "media/RgbFrameCopy.h"

CAVIObject::CAVIObject() = default;

CAVIObject::~CAVIObject() {
  UnregisterRenderConditionListener(this);
  // A default-pool texture left alive would keep the device from a reset.
  FreeTexture();
  m_Sprite.reset();
  m_File.Close();
}

void CAVIObject::FreeTexture() {
  if (!m_Texture) return;
  if (m_Sprite) m_Sprite->SetTexture(engTextureHandle());
  if (g_Engine) g_Engine->Texture_Free(m_Texture);
  m_Texture = engTextureHandle();
}

void CAVIObject::OnDeviceLost() { FreeTexture(); }

bool CAVIObject::Open(const std::string& path) {
  std::u16string wide;
  (void)Utf8ToWide(path, wide);
  return Open(wide);
}

bool CAVIObject::Open(const std::u16string& path) {
  m_File.Close();
  m_Format = nullptr;
  m_Opened = false;
  if (!m_File.Open(path)) return false;
  m_Format = m_File.GetVideoFormat(0);
  if (!m_Format) {
    m_File.Close();
    return false;
  }
  m_Opened = true;
  m_Dynamic = true;
  return true;
}

void CAVIObject::Play() {
  if (!m_Opened) return;
  m_Playing = true;
  // A stream that cannot be decoded shows no picture: the first update
  // then ends the play (or starts it again, looping).
  (void)m_File.OpenDecoder(0);
}

void CAVIObject::Stop() {
  m_Playing = false;
  m_Stopped = true;
  (void)m_File.CloseDecoder(0);
  FreeTexture();
  m_Sprite.reset();
  UnregisterRenderConditionListener(this);
}

void CAVIObject::Update(float dt) {
  if (!m_Playing) return;
  // A play without a sprite is a new one: it shows the first picture.
  if (!m_Sprite) m_PlayTime = 0.0f;
  const int ms = m_PlayTime < float(INT_MAX) ? int(m_PlayTime) : INT_MAX;
  const vidBitmapInfoHeader* frame = m_File.GetFrame(0, ms);
  if (!frame) {
    if (loop)
      m_PlayTime = 0.0f;
    else
      Stop();
    return;
  }
  if (!m_Texture) {
    m_Texture = g_Engine->Texture_Create(frame->biWidth, frame->biHeight, m_Dynamic);
    if (m_Texture) RegisterRenderConditionListener(this);
    if (!m_Sprite)
      m_Sprite = std::make_unique<engQuadSprite>(m_Texture, 0.0f, 0.0f, float(frame->biWidth),
                                                 float(frame->biHeight));
    else
      m_Sprite->SetTexture(m_Texture);  // after a device loss: same time, new texture
  }
  m_PlayTime += dt * 1000.0f;
  // A refused copy leaves the previous picture.
  if (m_Texture) (void)CopyRgbFrameToTexture(frame, m_Texture.Texture(), m_Dynamic);
}

void CAVIObject::Render(int alpha) {
  if (!m_Sprite) return;
  const uint32_t colour = uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
  DrawSpriteEx(m_Sprite.get(), x, y, 0.0f, 1.0f, 1.0f, &colour, nullptr);
}
