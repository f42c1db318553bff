// The audio layer's mixer: samples, streams, tracker music and their
// channels behind 32-bit handles, mixed in float to stereo at one output
// rate and clipped at the end. Every call takes one lock, so the game's
// threads and the output device may call it at once. Without an output
// device (device 0) it mixes only when Mix is called by hand.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Source.h"

class audMixer {
 public:
  audMixer() = default;
  ~audMixer();
  audMixer(const audMixer&) = delete;
  audMixer& operator=(const audMixer&) = delete;

  static uint32_t Version() { return AUD_VERSION; }

  // Device -1 opens the default output, 0 none (mixing by hand only).
  // False when the default output cannot be opened.
  [[nodiscard]] bool Init(int device, int freq);
  // Closes the output and frees every sample, stream and music.
  void Free();
  const char* DeviceDescription() const;
  int OutputRate() const { return m_Rate; }

  // The whole output: Pause halts it, Start runs it, Stop also stops
  // every channel.
  bool Start();
  bool Pause();
  bool Stop();
  void SetGlobalVolume(audVolumeKind kind, int volume);
  int GlobalVolume(audVolumeKind kind) const;

  // Samples: loaded from plain (uncompressed WAV or AIFF) file bytes, or
  // created from 16-bit (8-bit with AUD_SAMPLE_8BITS) interleaved PCM.
  [[nodiscard]] audHandle SampleLoad(const void* data, uint32_t length, uint32_t max,
                                     uint32_t flags);
  [[nodiscard]] audHandle SampleCreate(const void* pcm, uint32_t length, uint32_t freq,
                                       uint32_t chans, uint32_t max, uint32_t flags);
  [[nodiscard]] bool SampleGetInfo(audHandle sample, audSampleInfo* info) const;
  // A channel to play the sample. At most `max` of its channels are active
  // (playing or paused): beyond that it gives 0, or with `onlyNew` false and
  // AUD_SAMPLE_OVER_VOL it stops the quietest one and gives a new channel.
  [[nodiscard]] audHandle SampleGetChannel(audHandle sample, bool onlyNew);
  [[nodiscard]] bool SampleFree(audHandle sample);

  // Tracker music; the bytes are copied. freq 0 = the output rate.
  [[nodiscard]] audHandle MusicLoad(const void* data, uint32_t length, uint32_t flags,
                                    uint32_t freq);
  [[nodiscard]] bool MusicFree(audHandle music);
  uint32_t MusicGetOrders(audHandle music) const;  // AUD_ERROR on failure
  // Order in the low 16 bits, row in the high 16 bits; AUD_ERROR on failure.
  uint32_t MusicGetOrderPosition(audHandle music) const;
  [[nodiscard]] bool MusicSetAttribute(audHandle music, uint32_t attrib, uint32_t value);
  uint32_t MusicGetAttribute(audHandle music, uint32_t attrib) const;

  // Streams decode from the caller's bytes while they play: the bytes must
  // stay until StreamFree.
  [[nodiscard]] audHandle StreamCreate(const void* data, uint64_t offset, uint64_t length,
                                       uint32_t flags);
  [[nodiscard]] bool StreamFree(audHandle stream);

  // Channels: sample channels, streams and music.
  [[nodiscard]] bool ChannelGetInfo(audHandle channel, audChannelInfo* info) const;
  [[nodiscard]] bool ChannelGetAttributes(audHandle channel, uint32_t* freq, uint32_t* volume,
                                          int* pan) const;
  // freq 0 = default, -1 unchanged; volume 0..100, -1 unchanged;
  // pan -100..100, -101 unchanged.
  [[nodiscard]] bool ChannelSetAttributes(audHandle channel, int freq, int volume, int pan);
  [[nodiscard]] bool ChannelSlideAttributes(audHandle channel, int freq, int volume, int pan,
                                            uint32_t ms);
  uint32_t ChannelIsSliding(audHandle channel) const;
  [[nodiscard]] bool ChannelSetFlags(audHandle channel, uint32_t flags);
  // Decoding streams only: 16-bit PCM bytes written, AUD_ERROR on failure.
  [[nodiscard]] uint32_t ChannelGetData(audHandle channel, void* buffer, uint32_t length);
  [[nodiscard]] bool ChannelPlay(audHandle channel, bool restart);
  [[nodiscard]] bool ChannelPause(audHandle channel);
  [[nodiscard]] bool ChannelStop(audHandle channel);
  uint32_t ChannelIsActive(audHandle channel) const;
  uint64_t ChannelGetLength(audHandle channel) const;    // bytes, AUD_ERROR64 on failure
  uint64_t ChannelGetPosition(audHandle channel) const;  // bytes, AUD_ERROR64 on failure
  // Bytes; for music also AUD_POS_ORDER_ROW | order | row << 16.
  [[nodiscard]] bool ChannelSetPosition(audHandle channel, uint64_t position);
  uint64_t ChannelSeconds2Bytes(audHandle channel, double seconds) const;
  double ChannelBytes2Seconds(audHandle channel, uint64_t bytes) const;  // -1 on failure

  // Mixes `frames` stereo float frames into `out` (overwritten).
  void Mix(float* out, int frames);

 private:
  struct Sample {
    std::shared_ptr<const audSampleData> data;
    uint32_t flags = 0;
    uint32_t max = 1;
    uint32_t volume = 100;
    int pan = 0;
    std::vector<audHandle> channels;
  };

  static void DevicePull(void* self, float* out, int frames);
  audHandle NewHandle();
  audHandle AddSample(std::shared_ptr<const audSampleData> data, uint32_t max, uint32_t flags);
  audChannel* Find(audHandle channel) const;
  // Keeps a new music or stream channel under a new handle.
  audHandle AddChannel(std::unique_ptr<audChannel> channel);
  // Frees the channel when it is of the type; false otherwise.
  [[nodiscard]] bool FreeChannel(audHandle channel, uint32_t ctype);
  float Gain(uint32_t ctype) const;

  mutable std::mutex m_Lock;
  audDevice m_Device;
  int m_Rate = 44100;
  bool m_Paused = false;
  std::array<int, 3> m_Volumes = {100, 100, 100};
  audHandle m_NextHandle = 0x10000;
  uint64_t m_Sequence = 0;
  std::unordered_map<audHandle, Sample> m_Samples;
  std::unordered_map<audHandle, std::unique_ptr<audChannel>> m_Channels;
};
