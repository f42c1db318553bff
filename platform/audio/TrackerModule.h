// Tracker music (MOD, XM, IT, S3M) rendered with libopenmpt as stereo float
// frames, with the order/row position and the volume controls the engine
// uses. libopenmpt offers no gain per instrument, only muting: an instrument
// volume of 0 mutes it and any other value plays it at full volume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Source.h"

struct openmpt_module_ext;
struct openmpt_module;
struct openmpt_module_ext_interface_interactive;

class audTrackerModule final : public audSource {
 public:
  // Null when libopenmpt cannot read the bytes. The bytes are copied.
  [[nodiscard]] static std::unique_ptr<audTrackerModule> Open(const void* data, size_t size,
                                                              int freq);
  ~audTrackerModule() override;
  audTrackerModule(const audTrackerModule&) = delete;
  audTrackerModule& operator=(const audTrackerModule&) = delete;

  [[nodiscard]] int Read(float* out, int frames) override;
  [[nodiscard]] bool Seek(uint64_t frame) override;
  uint64_t Length() const override;
  int Chans() const override { return 2; }
  int Freq() const override { return m_Freq; }

  uint64_t Tell() const;  // frames
  void SetLooping(bool loop);
  void SetRamping(bool ramp);
  int Orders() const;
  // Order in the low 16 bits, row in the high 16 bits.
  uint32_t OrderPosition() const;
  [[nodiscard]] bool SetOrderRow(int order, int row);

  // Amplify 0..100 (50 plays at the module's own level).
  [[nodiscard]] bool SetAmplify(int value);
  int Amplify() const { return m_Amplify; }
  // Volumes 0..100; -1 from the getters for an index out of range.
  [[nodiscard]] bool SetChannelVolume(int channel, int volume);
  int ChannelVolume(int channel) const;
  [[nodiscard]] bool SetInstrumentVolume(int instrument, int volume);
  int InstrumentVolume(int instrument) const;

 private:
  audTrackerModule() = default;

  std::vector<unsigned char> m_Bytes;
  openmpt_module_ext* m_Ext = nullptr;
  openmpt_module* m_Module = nullptr;
  std::unique_ptr<openmpt_module_ext_interface_interactive> m_Interactive;
  int m_Freq = 44100;
  int m_Amplify = 50;
  std::vector<int> m_ChannelVolumes;
  std::vector<int> m_InstrumentVolumes;
};
