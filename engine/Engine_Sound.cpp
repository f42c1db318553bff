// Sound: effects, tracker music, streams and channels over the audio layer.
// Without the layer every operation does nothing and answers 0, -1 or false;
// on the no-sound device loads answer the dummy handle 1.
#include <algorithm>
#include <vector>

#include "engine/Engine_Impl.h"

namespace {

constexpr uint32_t kInterfaceVersion = 0x0203;
constexpr engEffect kDummyHandle = 1;
constexpr uint32_t kLoop = AUD_SAMPLE_LOOP;
constexpr uint32_t kEffectMax = 4;
constexpr uint32_t kResourceEffectMax = 10;
// Decoded effects are made in chunks of this size, up to the cap: 16-bit
// stereo at 48 kHz for ten minutes, far longer than any effect.
constexpr size_t kEffectChunkBytes = 256 * 1024;
constexpr size_t kMaxEffectBytes = size_t(48000) * 2 * 2 * 600;
constexpr uint32_t kMusicFlags = AUD_MUSIC_PRESCAN | AUD_MUSIC_POSRESET | AUD_MUSIC_RAMP;

// Frequency from a pitch factor: the default frequency unsigned, the product
// truncated toward zero.
int PitchToFrequency(float pitch, uint32_t freq) {
  return static_cast<int>(pitch * static_cast<float>(freq));
}

// The channel flags with the loop flag set or cleared.
uint32_t WithLoop(uint32_t flags, bool loop) { return (flags & ~kLoop) | (loop ? kLoop : 0); }

// Plays a music or stream at its own frequency, centred, at the volume; a
// handle that names no channel plays nothing.
void PlayAtOwnFrequency(audMixer& mixer, audHandle channel, bool loop, int volume, bool restart) {
  audChannelInfo info;
  if (!mixer.ChannelGetInfo(channel, &info)) return;
  // The channel exists, so these only fail if another thread freed it since.
  (void)mixer.ChannelSetAttributes(channel, static_cast<int>(info.freq), volume, 0);
  (void)mixer.ChannelSetFlags(channel, WithLoop(info.flags, loop));
  (void)mixer.ChannelPlay(channel, restart);
}

// A music attribute, -1 without the audio layer.
int MusicAttribute(const audMixer* mixer, engMusic music, uint32_t attrib) {
  if (!mixer) return -1;
  return static_cast<int>(mixer->MusicGetAttribute(music, attrib));
}

// Best effort, like every void music call: a handle that is no music or an
// index past the music's channels or instruments changes nothing.
void SetMusicAttribute(audMixer* mixer, engMusic music, uint32_t attrib, int value) {
  if (mixer) (void)mixer->MusicSetAttribute(music, attrib, static_cast<uint32_t>(value));
}

// The name a load was given, for its refusal; memory loads have none.
const char* LoadedName(const void* nameOrData, uint32_t size) {
  return size == 0 && nameOrData ? static_cast<const char*>(nameOrData) : "(memory)";
}

uint64_t OrderRow(int order, int row) {
  return (static_cast<uint32_t>(order) & 0xFFFF) | ((static_cast<uint32_t>(row) | 0x8000) & 0xFFFF)
                                                       << 16;
}

}  // namespace

bool Engine_Impl::Sound_Startup() {
  if (!m_System.useSound || m_Sound.mixer) return true;
  if ((audMixer::Version() >> 16) != kInterfaceVersion) {
    PostError("Incorrect BASS.DLL version");
    return false;
  }
  auto mixer = std::make_unique<audMixer>();
  m_Sound.silent = false;
  if (mixer->Init(-1, m_System.sampleRate)) {
    System_Log("Sound Device: %s", mixer->DeviceDescription());
    System_Log("Sample rate: %ld\n", static_cast<long>(m_System.sampleRate));
  } else {
    System_Log("BASS Init failed, using no sound");
    if (!mixer->Init(0, m_System.sampleRate))
      PostError("Can't start the mixer at %ld Hz", static_cast<long>(m_System.sampleRate));
    m_Sound.silent = true;
  }
  m_Sound.mixer = std::move(mixer);
  Sound_ApplyVolumes();
  return true;
}

void Engine_Impl::Sound_Shutdown() {
  if (!m_Sound.mixer) return;
  m_Sound.mixer->Stop();
  m_Sound.mixer->Free();
  m_Sound.mixer.reset();
  // The streams that played from these buffers are gone with the mixer.
  for (engStreamEntry& entry : m_Sound.streams) Resource_Free(entry.data);
  m_Sound.streams.clear();
}

void Engine_Impl::Sound_ApplyVolumes() {
  if (!m_Sound.mixer) return;
  m_Sound.mixer->SetGlobalVolume(audVolumeKind::Sample, m_System.fxVolume);
  m_Sound.mixer->SetGlobalVolume(audVolumeKind::Music, m_System.musicVolume);
  m_Sound.mixer->SetGlobalVolume(audVolumeKind::Stream, m_System.streamVolume);
}

const void* Engine_Impl::Sound_TakeData(const void* nameOrData, uint32_t size, uint32_t* length) {
  if (size != 0) {
    *length = size;
    return nameOrData;
  }
  *length = 0;
  return Resource_Load(static_cast<const char*>(nameOrData), length);
}

// ---- effects

engEffect Engine_Impl::Effect_Load(const void* nameOrData, uint32_t size) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  if (m_Sound.silent) return kDummyHandle;
  uint32_t length = 0;
  const void* data = Sound_TakeData(nameOrData, size, &length);
  if (!data) return 0;

  engEffect sample = mixer->SampleLoad(data, length, kEffectMax, AUD_SAMPLE_OVER_VOL);
  if (!sample) {
    // Not a plain sample: decode it whole and make a sample of the result,
    // in the decoded stream's own channel count, format and length.
    const audHandle stream = mixer->StreamCreate(data, 0, length, AUD_STREAM_DECODE);
    if (stream) {
      audChannelInfo info;
      // The stream was made just above: its info is there to read.
      (void)mixer->ChannelGetInfo(stream, &info);
      // Decoded in chunks, so memory follows the data actually decoded and
      // not the length the header claims; past the cap the effect is refused.
      std::vector<unsigned char> pcm;
      bool tooLong = false;
      for (;;) {
        const size_t at = pcm.size();
        if (at >= kMaxEffectBytes) {
          tooLong = true;
          break;
        }
        pcm.resize(at + kEffectChunkBytes);
        const uint32_t got = mixer->ChannelGetData(stream, pcm.data() + at,
                                                   static_cast<uint32_t>(kEffectChunkBytes));
        pcm.resize(at + (got == AUD_ERROR ? 0 : got));
        if (got == 0 || got == AUD_ERROR) break;
      }
      (void)mixer->StreamFree(stream);  // made just above
      if (tooLong) {
        PostError("Can't create sound effect %s: longer than %u bytes decoded",
                  LoadedName(nameOrData, size), static_cast<unsigned>(kMaxEffectBytes));
      } else {
        sample = mixer->SampleCreate(pcm.data(), static_cast<uint32_t>(pcm.size()), info.freq,
                                     info.chans, kEffectMax, info.flags | AUD_SAMPLE_OVER_VOL);
        if (!sample)
          PostError("Can't create sound effect %s: %s", LoadedName(nameOrData, size),
                    pcm.empty() ? "no samples decoded" : "the decoded samples were refused");
      }
    } else {
      PostError("Can't create sound effect %s: not a sound that decodes",
                LoadedName(nameOrData, size));
    }
  }
  if (size == 0) Resource_Free(const_cast<void*>(data));
  return sample;
}

void Engine_Impl::Effect_Free(engEffect effect) {
  // Freeing no effect (0, or the no-sound device's dummy handle) does nothing.
  if (m_Sound.mixer) (void)m_Sound.mixer->SampleFree(effect);
}

void Engine_Impl::Effect_Release(engEffect effect) { Effect_Free(effect); }

engChannel Engine_Impl::Effect_Play(engEffect effect) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  const audHandle channel = mixer->SampleGetChannel(effect, false);
  if (!mixer->ChannelPlay(channel, true)) return 0;
  return channel;
}

engChannel Engine_Impl::Effect_PlayWithParams(engEffect effect, int volume, int pan, float pitch,
                                              bool loop) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  audSampleInfo info;
  if (!mixer->SampleGetInfo(effect, &info)) return 0;
  const audHandle channel = mixer->SampleGetChannel(effect, false);
  if (!channel) return 0;
  // The channel was just handed out; another thread taking it over for a
  // louder sound makes these fail and the play below tell it.
  (void)mixer->ChannelSetAttributes(channel, PitchToFrequency(pitch, info.freq), volume, pan);
  (void)mixer->ChannelSetFlags(channel, WithLoop(info.flags, loop));
  if (!mixer->ChannelPlay(channel, true)) return 0;
  return channel;
}

engEffect Engine_Impl::Effect_LoadResource(const char* name) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  if (m_Sound.silent) return kDummyHandle;
  uint32_t length = 0;
  void* data = Resource_Load(name, &length);
  if (!data) return 0;
  const engEffect sample = mixer->SampleLoad(data, length, kResourceEffectMax, 0);
  Resource_Free(data);
  if (!sample) PostError("Can't create sound effect %s: not a plain sample", name);
  return sample;
}

engChannel Engine_Impl::Effect_PlayLooped(engEffect effect, bool loop, int volume, bool onlyNew) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  const audHandle channel = mixer->SampleGetChannel(effect, onlyNew);
  if (!channel) return 0;
  // As above: a channel taken over since makes the play below fail.
  (void)mixer->ChannelSetFlags(channel, loop ? 12 : 0);
  Channel_SetVolume(channel, volume);
  if (!mixer->ChannelPlay(channel, true)) return 0;
  return channel;
}

// ---- tracker music

engMusic Engine_Impl::Music_Load(const void* nameOrData, uint32_t size) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  uint32_t length = 0;
  const void* data = Sound_TakeData(nameOrData, size, &length);
  if (!data) return 0;
  const engMusic music = mixer->MusicLoad(data, length, kMusicFlags, 0);
  if (!music)
    PostError("Can't load music %s: not a tracker module that reads", LoadedName(nameOrData, size));
  if (size == 0) Resource_Free(const_cast<void*>(data));
  return music;
}

void Engine_Impl::Music_Free(engMusic music) {
  // Freeing a handle that is no music does nothing.
  if (m_Sound.mixer) (void)m_Sound.mixer->MusicFree(music);
}

engMusic Engine_Impl::Music_Play(engMusic music, bool loop, int volume, int order, int row) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  const uint32_t position = mixer->MusicGetOrderPosition(music);
  if (order == -1) order = static_cast<int>(position & 0xFFFF);
  if (row == -1) row = static_cast<int>(position >> 16);
  // A position past the music's orders leaves it where it stands.
  (void)mixer->ChannelSetPosition(music, OrderRow(order, row));
  PlayAtOwnFrequency(*mixer, music, loop, volume, false);
  return music;
}

void Engine_Impl::Music_SetAmplify(engMusic music, int value) {
  SetMusicAttribute(m_Sound.mixer.get(), music, AUD_MUSIC_ATTRIB_AMPLIFY, value);
}

int Engine_Impl::Music_GetAmplify(engMusic music) {
  return MusicAttribute(m_Sound.mixer.get(), music, AUD_MUSIC_ATTRIB_AMPLIFY);
}

int Engine_Impl::Music_GetLength(engMusic music) {
  if (!m_Sound.mixer) return -1;
  return static_cast<int>(m_Sound.mixer->MusicGetOrders(music));
}

void Engine_Impl::Music_SetPosition(engMusic music, int order, int row) {
  // Best effort: a position past the music's orders leaves it where it stands.
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelSetPosition(music, OrderRow(order, row));
}

bool Engine_Impl::Music_GetPosition(engMusic music, int* order, int* row) {
  if (!m_Sound.mixer) return false;
  const uint32_t position = m_Sound.mixer->MusicGetOrderPosition(music);
  if (position == AUD_ERROR) return false;
  *order = static_cast<int>(position & 0xFFFF);
  *row = static_cast<int>(position >> 16);
  return true;
}

void Engine_Impl::Music_SetInstrumentVolume(engMusic music, int instrument, int volume) {
  SetMusicAttribute(m_Sound.mixer.get(), music, AUD_MUSIC_ATTRIB_VOL_INST + instrument, volume);
}

int Engine_Impl::Music_GetInstrumentVolume(engMusic music, int instrument) {
  return MusicAttribute(m_Sound.mixer.get(), music, AUD_MUSIC_ATTRIB_VOL_INST + instrument);
}

void Engine_Impl::Music_SetChannelVolume(engMusic music, int channel, int volume) {
  SetMusicAttribute(m_Sound.mixer.get(), music, AUD_MUSIC_ATTRIB_VOL_CHAN + channel, volume);
}

int Engine_Impl::Music_GetChannelVolume(engMusic music, int channel) {
  return MusicAttribute(m_Sound.mixer.get(), music, AUD_MUSIC_ATTRIB_VOL_CHAN + channel);
}

// ---- streams

engStream Engine_Impl::Stream_Load(const void* nameOrData, uint32_t size) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  if (m_Sound.silent) return kDummyHandle;
  uint32_t length = 0;
  const void* data = Sound_TakeData(nameOrData, size, &length);
  if (!data) return 0;
  const engStream stream = mixer->StreamCreate(data, 0, length, 0);
  if (!stream) {
    PostError("Can't load stream %s: not a sound that decodes", LoadedName(nameOrData, size));
    if (size == 0) Resource_Free(const_cast<void*>(data));
    return 0;
  }
  if (size == 0) m_Sound.streams.push_front(engStreamEntry{stream, const_cast<void*>(data)});
  return stream;
}

void Engine_Impl::Stream_Free(engStream stream) {
  if (!m_Sound.mixer) return;
  // The stream goes first: it reads its buffer until it is freed. Freeing a
  // handle that is no stream (0, the dummy handle) does nothing.
  (void)m_Sound.mixer->StreamFree(stream);
  auto it = std::find_if(m_Sound.streams.begin(), m_Sound.streams.end(),
                         [stream](const engStreamEntry& e) { return e.stream == stream; });
  if (it != m_Sound.streams.end()) {
    void* data = it->data;
    m_Sound.streams.erase(it);
    Resource_Free(data);
  }
}

engStream Engine_Impl::Stream_Play(engStream stream, bool loop, int volume) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return 0;
  PlayAtOwnFrequency(*mixer, stream, loop, volume, true);
  return stream;
}

// ---- channels

// The void channel calls below leave a channel that ended or never was alone:
// the mixer's false for an unknown handle says nothing more.

void Engine_Impl::Channel_SetPanning(engChannel channel, int pan) {
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelSetAttributes(channel, -1, -1, pan);
}

void Engine_Impl::Channel_SetVolume(engChannel channel, int volume) {
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelSetAttributes(channel, -1, volume, -101);
}

int Engine_Impl::Channel_GetVolume(engChannel channel) {
  if (!m_Sound.mixer) return -1;
  uint32_t volume = 0;
  if (!m_Sound.mixer->ChannelGetAttributes(channel, nullptr, &volume, nullptr)) return 0;
  return static_cast<int>(volume);
}

void Engine_Impl::Channel_SetPitch(engChannel channel, float pitch) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return;
  audChannelInfo info;
  if (!mixer->ChannelGetInfo(channel, &info)) return;
  (void)mixer->ChannelSetAttributes(channel, PitchToFrequency(pitch, info.freq), -1, -101);
}

void Engine_Impl::Channel_Pause(engChannel channel) {
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelPause(channel);  // one not playing stays as it is
}

void Engine_Impl::Channel_Resume(engChannel channel) {
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelPlay(channel, false);
}

void Engine_Impl::Channel_Rewind(engChannel channel) {
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelSetPosition(channel, 0);
}

void Engine_Impl::Channel_Stop(engChannel channel) {
  if (m_Sound.mixer) (void)m_Sound.mixer->ChannelStop(channel);
}

void Engine_Impl::Channel_PauseAll() {
  if (m_Sound.mixer) m_Sound.mixer->Pause();
}

void Engine_Impl::Channel_ResumeAll() {
  if (m_Sound.mixer) m_Sound.mixer->Start();
}

void Engine_Impl::Channel_StopAll() {
  if (!m_Sound.mixer) return;
  m_Sound.mixer->Stop();
  m_Sound.mixer->Start();
}

bool Engine_Impl::Channel_IsPlaying(engChannel channel) {
  if (!m_Sound.mixer) return false;
  return m_Sound.mixer->ChannelIsActive(channel) == AUD_ACTIVE_PLAYING;
}

float Engine_Impl::Channel_GetLength(engChannel channel) {
  if (!m_Sound.mixer) return -1.0f;
  return static_cast<float>(
      m_Sound.mixer->ChannelBytes2Seconds(channel, m_Sound.mixer->ChannelGetLength(channel)));
}

float Engine_Impl::Channel_GetPosition(engChannel channel) {
  if (!m_Sound.mixer) return -1.0f;
  return static_cast<float>(
      m_Sound.mixer->ChannelBytes2Seconds(channel, m_Sound.mixer->ChannelGetPosition(channel)));
}

void Engine_Impl::Channel_SetPosition(engChannel channel, float seconds) {
  audMixer* mixer = m_Sound.mixer.get();
  // Also a position past the end (or a negative one) is left alone.
  if (mixer)
    (void)mixer->ChannelSetPosition(channel, mixer->ChannelSeconds2Bytes(channel, seconds));
}

void Engine_Impl::Channel_SlideTo(engChannel channel, float time, int volume, int pan,
                                  float pitch) {
  audMixer* mixer = m_Sound.mixer.get();
  if (!mixer) return;
  audChannelInfo info;
  if (!mixer->ChannelGetInfo(channel, &info)) return;
  const int freq = pitch == -1.0f ? -1 : PitchToFrequency(pitch, info.freq);
  const float ms = time * 1000.0f;
  (void)mixer->ChannelSlideAttributes(channel, freq, volume, pan,
                                      ms > 0.0f ? static_cast<uint32_t>(ms) : 0);
}

bool Engine_Impl::Channel_IsSliding(engChannel channel) {
  if (!m_Sound.mixer) return false;
  return m_Sound.mixer->ChannelIsSliding(channel) != 0;
}
