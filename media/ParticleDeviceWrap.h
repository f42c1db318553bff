// The particle layer's device over the engine: never lost, and its atlas
// factory makes engine atlases (MP_Atlas_WRAP).
#pragma once

#include "platform/particles/Device.h"

class Engine_Impl;

class MP_Device_WRAP : public fxDevice {
 public:
  MP_Device_WRAP(int width, int height, Engine_Impl* engine)
      : fxDevice(width, height), m_Engine(engine) {}

  bool Create() override { return true; }
  // The atlases keep their textures: the engine manages them.
  void Release() override {}
  // Answers the lost flag and clears it; nothing raises it.
  bool IsLost() override;
  std::unique_ptr<fxAtlas> CreateAtlas(int width, int height, const char* fileName) override;

  Engine_Impl* Engine() const { return m_Engine; }

 private:
  Engine_Impl* m_Engine;
  bool m_Lost = false;
};
