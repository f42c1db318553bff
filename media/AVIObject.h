// A short AVI video shown as an engine sprite: each update decodes the
// picture of its play time into a dynamic texture, which goes with the device
// and is made again, at the time reached, after a loss. Neither copied nor
// moved: the listener list holds its address.
#pragma once

#include <memory>
#include <string>

#include "engine/TextureHandle.h"
#include "media/AviFile.h"
#include "media/RenderConditionListener.h"

class engQuadSprite;

class CAVIObject : public CRenderConditionListener {
 public:
  CAVIObject();
  // Closes the file and leaves the listener list; a texture or sprite still
  // held goes with it.
  ~CAVIObject() override;
  CAVIObject(const CAVIObject&) = delete;
  CAVIObject& operator=(const CAVIObject&) = delete;

  // Frees the texture; the sprite stays, without one, until the next update.
  void OnDeviceLost() override;
  // The UTF-8 path converted to the wide form.
  [[nodiscard]] virtual bool Open(const std::string& path);
  // Closes a file held, then opens this one (a data name); true when it has a
  // video stream with a format. Neither plays nor touches texture, sprite or
  // play time.
  [[nodiscard]] virtual bool Open(const std::u16string& path);
  // Shows the picture of the play time, then advances it by dt seconds. At
  // the end a looping object starts again at 0 on the next update; another
  // one stops.
  virtual void Update(float dt);
  // When opened: playing, with the first video stream's decoder started.
  virtual void Play();
  virtual bool IsPlaying() const { return m_Playing; }
  // Playing ends, the stopped flag is set for good, the decoder, texture and
  // sprite go and the object leaves the listener list.
  virtual void Stop();
  // Draws the picture at the position, white with that alpha (0..255).
  void Render(int alpha);

  bool IsStopped() const { return m_Stopped; }
  float PlayTime() const { return m_PlayTime; }  // milliseconds
  const engTextureHandle& Texture() const { return m_Texture; }
  engQuadSprite* Sprite() const { return m_Sprite.get(); }

  float x = 0.0f, y = 0.0f;  // where the picture's top-left corner goes
  bool loop = false;         // at the end start again instead of stopping

 private:
  // Gives the texture back (the sprite first lets go of it).
  void FreeTexture();

  CAviFile m_File;
  const vidBitmapInfoHeader* m_Format = nullptr;  // video stream 0 while open
  engTextureHandle m_Texture;
  bool m_Dynamic = false;
  bool m_Opened = false;
  bool m_Playing = false;
  bool m_Stopped = false;
  std::unique_ptr<engQuadSprite> m_Sprite;
  float m_PlayTime = 0.0f;
};
