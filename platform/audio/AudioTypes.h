// Handles, flags and info records shared by the audio layer and its callers.
#pragma once

#include <cstdint>

// Samples, channels, music and streams are 32-bit handles; 0 is none.
using audHandle = uint32_t;

// Flags of samples and channels.
constexpr uint32_t AUD_SAMPLE_8BITS = 0x1;         // the data is 8-bit (else 16-bit)
constexpr uint32_t AUD_SAMPLE_LOOP = 0x4;          // restart at the end
constexpr uint32_t AUD_SAMPLE_OVER_VOL = 0x10000;  // all playbacks busy: take over the quietest one
constexpr uint32_t AUD_STREAM_DECODE = 0x200000;   // only decoded with ChannelGetData, never mixed
constexpr uint32_t AUD_MUSIC_RAMP = 0x200;         // volume ramping against clicks
constexpr uint32_t AUD_MUSIC_PRESCAN = 0x20000;    // length known at load
constexpr uint32_t AUD_MUSIC_POSRESET = 0x400000;  // notes stop when the position moves

// Channel kinds, as ChannelGetInfo reports them.
constexpr uint32_t AUD_CTYPE_SAMPLE = 1;
constexpr uint32_t AUD_CTYPE_STREAM = 2;
constexpr uint32_t AUD_CTYPE_MUSIC = 3;

// Answers of ChannelIsActive.
constexpr uint32_t AUD_ACTIVE_STOPPED = 0;
constexpr uint32_t AUD_ACTIVE_PLAYING = 1;
constexpr uint32_t AUD_ACTIVE_PAUSED = 3;

// What ChannelIsSliding reports, one bit per sliding attribute.
constexpr uint32_t AUD_SLIDE_FREQ = 1;
constexpr uint32_t AUD_SLIDE_VOL = 2;
constexpr uint32_t AUD_SLIDE_PAN = 4;

// Music attributes: amplify, and one volume per channel and per instrument.
constexpr uint32_t AUD_MUSIC_ATTRIB_AMPLIFY = 0;
constexpr uint32_t AUD_MUSIC_ATTRIB_VOL_CHAN = 0x100;
constexpr uint32_t AUD_MUSIC_ATTRIB_VOL_INST = 0x200;

// A music position given as order (low 16 bits) and row (bits 16-30)
// instead of bytes.
constexpr uint64_t AUD_POS_ORDER_ROW = 0x80000000u;

// Kinds of global volume.
enum class audVolumeKind { Sample, Stream, Music };

// Failure results.
constexpr uint32_t AUD_ERROR = 0xFFFFFFFFu;
constexpr uint64_t AUD_ERROR64 = ~uint64_t{0};

// Version word of the layer; the high 16 bits are the interface version.
constexpr uint32_t AUD_VERSION = 0x02030000u;

struct audSampleInfo {
  uint32_t freq = 0;    // default frequency, Hz
  uint32_t volume = 0;  // default volume 0..100
  int pan = 0;          // default pan -100..100
  uint32_t flags = 0;
  uint32_t length = 0;  // bytes
  uint32_t max = 0;     // simultaneous playbacks
  uint32_t chans = 0;
};

struct audChannelInfo {
  uint32_t freq = 0;  // default frequency, Hz
  uint32_t chans = 0;
  uint32_t flags = 0;
  uint32_t ctype = 0;
};
