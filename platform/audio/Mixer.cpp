/*
 * Keeps samples and channels under 32-bit handles and sums the playing channels into one stereo
 * float output. Loading opens or decodes its data before taking the lock to store the result;
 * SampleGetChannel then makes playbacks of a sample, while a music or stream is a single channel
 * from the start. The device's thread enters through DevicePull and Mix, so the other calls share
 * m_Lock with it. Handles are looked up afresh on each call, and one that is gone gives a failure
 * or idle answer. Init sets the rate that mixing and slides work with.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/SoundFile.h"
#include "platform/audio/TrackerModule.h"

namespace {
// Slides and attribute changes take effect between blocks of this size.
constexpr int kBlockFrames = 256;
constexpr uint32_t kSampleFlags = AUD_SAMPLE_8BITS | AUD_SAMPLE_LOOP | AUD_SAMPLE_OVER_VOL;
}  // namespace

audMixer::~audMixer() { Free(); }

// Device 0 opens no output and still succeeds. A rate outside 8000 to 192000 fails, but the old
// device and every handle are gone by then.
bool audMixer::Init(int device, int freq) {
  Free();
  if (freq < 8000 || freq > 192000) return false;
  {
    std::lock_guard lock(m_Lock);
    // Set before the device opens: its callback can run before Open returns, and mixing divides by
    // this rate.
    m_Rate = freq;
    m_Paused = false;
  }
  if (device == 0) return true;
  return m_Device.Open(freq, &audMixer::DevicePull, this);
}

void audMixer::Free() {
  m_Device.Close();  // outside the lock: closing waits for the device's callback
  std::lock_guard lock(m_Lock);
  // m_NextHandle is left alone, so new sounds don't at once take over handles that callers may
  // still hold.
  m_Channels.clear();
  m_Samples.clear();
}

// The text belongs to the device and is good only until that closes or opens again.
const char* audMixer::DeviceDescription() const {
  return m_Device.IsOpen() ? m_Device.Description().c_str() : "No sound";
}

void audMixer::DevicePull(void* self, float* out, int frames) {
  static_cast<audMixer*>(self)->Mix(out, frames);
}

bool audMixer::Start() {
  std::lock_guard lock(m_Lock);
  m_Paused = false;
  return true;
}

bool audMixer::Pause() {
  std::lock_guard lock(m_Lock);
  m_Paused = true;
  return true;
}

// Channels keep their place, but the mixer stays silent until Start or Init, even for a channel
// played afterwards.
bool audMixer::Stop() {
  std::lock_guard lock(m_Lock);
  for (auto& [handle, channel] : m_Channels) channel->Stop();
  m_Paused = true;
  return true;
}

void audMixer::SetGlobalVolume(audVolumeKind kind, int volume) {
  std::lock_guard lock(m_Lock);
  m_Volumes[static_cast<size_t>(kind)] = std::clamp(volume, 0, 100);
}

int audMixer::GlobalVolume(audVolumeKind kind) const {
  std::lock_guard lock(m_Lock);
  return m_Volumes[static_cast<size_t>(kind)];
}

// Call with the lock held. Any kind that is neither music nor stream counts as a sample.
float audMixer::Gain(uint32_t ctype) const {
  const audVolumeKind kind = ctype == AUD_CTYPE_MUSIC    ? audVolumeKind::Music
                             : ctype == AUD_CTYPE_STREAM ? audVolumeKind::Stream
                                                         : audVolumeKind::Sample;
  return static_cast<float>(m_Volumes[static_cast<size_t>(kind)]) / 100.0f;
}

audHandle audMixer::NewHandle() {
  // Samples and channels share one number space, so no handle names both. Numbers below 0x10000
  // are skipped, which also keeps 0 free to mean none after the counter wraps. Call with the lock
  // held.
  do {
    ++m_NextHandle;
  } while (m_NextHandle < 0x10000 || m_Samples.count(m_NextHandle) ||
           m_Channels.count(m_NextHandle));
  return m_NextHandle;
}

audChannel* audMixer::Find(audHandle channel) const {
  auto it = m_Channels.find(channel);
  return it == m_Channels.end() ? nullptr : it->second.get();
}

audHandle audMixer::AddChannel(std::unique_ptr<audChannel> channel) {
  std::lock_guard lock(m_Lock);
  const audHandle handle = NewHandle();
  m_Channels.emplace(handle, std::move(channel));
  return handle;
}

// The kind must match, so freeing a music or stream can't remove a sample's playback:
// SampleGetChannel uses the handles in the sample's list without a null check and needs each of
// them to be live.
bool audMixer::FreeChannel(audHandle channel, uint32_t ctype) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c || c->CType() != ctype) return false;
  m_Channels.erase(channel);
  return true;
}

audHandle audMixer::AddSample(std::shared_ptr<const audSampleData> data, uint32_t max,
                              uint32_t flags) {
  std::lock_guard lock(m_Lock);
  const audHandle handle = NewHandle();
  Sample& sample = m_Samples[handle];
  sample.data = std::move(data);
  sample.flags = flags & kSampleFlags;
  sample.max = max;
  return handle;
}

audHandle audMixer::SampleLoad(const void* data, uint32_t length, uint32_t max, uint32_t flags) {
  if (max == 0) return 0;
  auto file = audSoundFile::Open(data, length);
  // Plain data holds at least a byte per frame: a header claiming more lies.
  if (!file || !file->IsPlain() || file->Length() == 0 || file->Length() > length) return 0;
  auto decoded = std::make_shared<audSampleData>();
  decoded->chans = file->Chans();
  decoded->freq = file->Freq();
  decoded->frames.resize(file->Length() * static_cast<uint64_t>(file->Chans()));
  const int frames = file->Read(decoded->frames.data(), static_cast<int>(file->Length()));
  decoded->frames.resize(static_cast<size_t>(frames) * file->Chans());
  if (frames == 0) return 0;
  // The file decides the 8-bit flag, not the caller. From here on it only sets how bytes are
  // counted, as the data is held as floats.
  flags &= ~AUD_SAMPLE_8BITS;
  if (file->Is8Bit()) flags |= AUD_SAMPLE_8BITS;
  return AddSample(std::move(decoded), max, flags);
}

audHandle audMixer::SampleCreate(const void* pcm, uint32_t length, uint32_t freq, uint32_t chans,
                                 uint32_t max, uint32_t flags) {
  if (!pcm || max == 0 || chans == 0 || chans > 8 || freq < 100 || freq > 1000000) return 0;
  const uint32_t bytes = (flags & AUD_SAMPLE_8BITS) ? 1 : 2;
  // A trailing partial frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
  const uint32_t frames = length / (bytes * chans);
  if (frames == 0) return 0;
  auto decoded = std::make_shared<audSampleData>();
  decoded->chans = static_cast<int>(chans);
  decoded->freq = static_cast<int>(freq);
  decoded->frames.resize(static_cast<size_t>(frames) * chans);
  const auto* in = static_cast<const unsigned char*>(pcm);
  for (size_t i = 0; i < decoded->frames.size(); ++i) {
    if (bytes == 1) {
      // 8-bit data is unsigned with silence at 128: 0 becomes -1, 192 becomes 0.5.
      decoded->frames[i] = (static_cast<float>(in[i]) - 128.0f) / 128.0f;
    } else {
      int16_t v;
      std::memcpy(&v, in + 2 * i, 2);
      decoded->frames[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  return AddSample(std::move(decoded), max, flags);
}

bool audMixer::SampleGetInfo(audHandle sample, audSampleInfo* info) const {
  std::lock_guard lock(m_Lock);
  auto it = m_Samples.find(sample);
  if (it == m_Samples.end() || !info) return false;
  const Sample& s = it->second;
  const uint32_t bytes = (s.flags & AUD_SAMPLE_8BITS) ? 1 : 2;
  info->freq = static_cast<uint32_t>(s.data->freq);
  info->volume = s.volume;
  info->pan = s.pan;
  info->flags = s.flags;
  // The vector holds one float per channel, so 1000 stereo frames are 2000 entries, or 4000 bytes
  // at 16 bits.
  info->length = static_cast<uint32_t>(s.data->frames.size() * bytes);
  info->max = s.max;
  info->chans = static_cast<uint32_t>(s.data->chans);
  return true;
}

// Makes a new stopped channel, first clearing room so that the sample never has more than max; 0
// when all are busy and none may be taken over. Until ChannelPlay the new channel counts as idle,
// so with max 1 a second call drops a first handle that was not yet played. Paused channels count
// as busy.
audHandle audMixer::SampleGetChannel(audHandle sample, bool onlyNew) {
  std::lock_guard lock(m_Lock);
  auto it = m_Samples.find(sample);
  if (it == m_Samples.end()) return 0;
  Sample& s = it->second;

  std::vector<audHandle> idle;
  audHandle quietest = 0;
  float quietestVolume = 0.0f;
  uint64_t quietestSequence = 0;
  uint32_t active = 0;
  for (audHandle h : s.channels) {
    const audChannel* c = Find(h);
    if (c->Activity() == AUD_ACTIVE_STOPPED) {
      idle.push_back(h);
      continue;
    }
    ++active;
    // Ties go to the oldest playback.
    if (!quietest || c->Volume() < quietestVolume ||
        (c->Volume() == quietestVolume && c->Sequence() < quietestSequence)) {
      quietest = h;
      quietestVolume = c->Volume();
      quietestSequence = c->Sequence();
    }
  }
  std::vector<audHandle> drop;
  // Both loaders refuse a max of 0, so a full sample has a quietest channel to give up.
  if (active >= s.max) {
    if (onlyNew || !(s.flags & AUD_SAMPLE_OVER_VOL)) return 0;
    drop.push_back(quietest);
  }
  // Idle channels stay valid until their slots are needed again.
  const size_t keep = s.max > active + 1 ? s.max - active - 1 : 0;
  // The list is in creation order, so the oldest idle channels go first. With max 4, 1 active and
  // 3 idle, keep is 2: one idle channel goes, leaving 1 active, 2 idle and the new one.
  for (size_t i = 0; i + keep < idle.size(); ++i) drop.push_back(idle[i]);
  for (audHandle h : drop) {
    m_Channels.erase(h);
    s.channels.erase(std::find(s.channels.begin(), s.channels.end(), h));
  }

  auto channel = std::make_unique<audChannel>(
      AUD_CTYPE_SAMPLE, std::make_unique<audSampleSource>(s.data), s.flags, sample);
  channel->SetAttributes(0, static_cast<int>(s.volume), s.pan);
  channel->SetSequence(++m_Sequence);
  const audHandle handle = NewHandle();
  m_Channels.emplace(handle, std::move(channel));
  s.channels.push_back(handle);
  return handle;
}

bool audMixer::SampleFree(audHandle sample) {
  std::lock_guard lock(m_Lock);
  auto it = m_Samples.find(sample);
  if (it == m_Samples.end()) return false;
  for (audHandle h : it->second.channels) m_Channels.erase(h);
  m_Samples.erase(it);
  return true;
}

audHandle audMixer::MusicLoad(const void* data, uint32_t length, uint32_t flags, uint32_t freq) {
  const int rate = freq ? static_cast<int>(freq) : OutputRate();
  auto music = audTrackerModule::Open(data, length, rate);
  if (!music) return 0;
  music->SetRamping(flags & AUD_MUSIC_RAMP);
  return AddChannel(std::make_unique<audChannel>(AUD_CTYPE_MUSIC, std::move(music), flags, 0));
}

bool audMixer::MusicFree(audHandle music) { return FreeChannel(music, AUD_CTYPE_MUSIC); }

uint32_t audMixer::MusicGetOrders(audHandle music) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(music);
  if (!c || !c->Music()) return AUD_ERROR;
  return static_cast<uint32_t>(c->Music()->Orders());
}

uint32_t audMixer::MusicGetOrderPosition(audHandle music) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(music);
  if (!c || !c->Music()) return AUD_ERROR;
  return c->Music()->OrderPosition();
}

bool audMixer::MusicSetAttribute(audHandle music, uint32_t attrib, uint32_t value) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(music);
  if (!c || !c->Music()) return false;
  const int v = static_cast<int>(std::min<uint32_t>(value, 100));
  if (attrib == AUD_MUSIC_ATTRIB_AMPLIFY) return c->Music()->SetAmplify(v);
  // The instrument test comes before the channel one because its range lies above it: 0x203 is
  // instrument 3, 0x105 is channel 5.
  if (attrib >= AUD_MUSIC_ATTRIB_VOL_INST)
    return c->Music()->SetInstrumentVolume(static_cast<int>(attrib - AUD_MUSIC_ATTRIB_VOL_INST), v);
  if (attrib >= AUD_MUSIC_ATTRIB_VOL_CHAN)
    return c->Music()->SetChannelVolume(static_cast<int>(attrib - AUD_MUSIC_ATTRIB_VOL_CHAN), v);
  return false;
}

uint32_t audMixer::MusicGetAttribute(audHandle music, uint32_t attrib) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(music);
  if (!c || !c->Music()) return AUD_ERROR;
  // Stays -1 for an unknown attribute, which like any negative answer of the module becomes
  // AUD_ERROR.
  int v = -1;
  if (attrib == AUD_MUSIC_ATTRIB_AMPLIFY)
    v = c->Music()->Amplify();
  else if (attrib >= AUD_MUSIC_ATTRIB_VOL_INST)
    v = c->Music()->InstrumentVolume(static_cast<int>(attrib - AUD_MUSIC_ATTRIB_VOL_INST));
  else if (attrib >= AUD_MUSIC_ATTRIB_VOL_CHAN)
    v = c->Music()->ChannelVolume(static_cast<int>(attrib - AUD_MUSIC_ATTRIB_VOL_CHAN));
  return v < 0 ? AUD_ERROR : static_cast<uint32_t>(v);
}

audHandle audMixer::StreamCreate(const void* data, uint64_t offset, uint64_t length,
                                 uint32_t flags) {
  if (!data) return 0;
  auto file = audSoundFile::Open(static_cast<const unsigned char*>(data) + offset, length);
  if (!file) return 0;
  // Only these two flags get through. Without the 8-bit one a stream counts 2 bytes a sample,
  // which matches the 16-bit data ChannelGetData writes.
  return AddChannel(std::make_unique<audChannel>(AUD_CTYPE_STREAM, std::move(file),
                                                 flags & (AUD_SAMPLE_LOOP | AUD_STREAM_DECODE), 0));
}

bool audMixer::StreamFree(audHandle stream) { return FreeChannel(stream, AUD_CTYPE_STREAM); }

bool audMixer::ChannelGetInfo(audHandle channel, audChannelInfo* info) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c || !info) return false;
  *info = c->Info();
  return true;
}

bool audMixer::ChannelGetAttributes(audHandle channel, uint32_t* freq, uint32_t* volume,
                                    int* pan) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return false;
  c->GetAttributes(freq, volume, pan);
  return true;
}

bool audMixer::ChannelSetAttributes(audHandle channel, int freq, int volume, int pan) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return false;
  c->SetAttributes(freq, volume, pan);
  return true;
}

bool audMixer::ChannelSlideAttributes(audHandle channel, int freq, int volume, int pan,
                                      uint32_t ms) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return false;
  // Slides are counted in output frames, so they need the mixer's rate, not the channel's.
  c->SlideAttributes(freq, volume, pan, ms, m_Rate);
  return true;
}

uint32_t audMixer::ChannelIsSliding(audHandle channel) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  return c ? c->Sliding() : 0;
}

bool audMixer::ChannelSetFlags(audHandle channel, uint32_t flags) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return false;
  // Only the loop flag changes; the kind of data stays what it was loaded as.
  c->SetFlags((c->Flags() & ~AUD_SAMPLE_LOOP) | (flags & AUD_SAMPLE_LOOP));
  return true;
}

// Decodes the next part of the stream into 16-bit samples and returns the bytes written, which
// fall short of the length when the source runs out and are 0 once it yields nothing.
uint32_t audMixer::ChannelGetData(audHandle channel, void* buffer, uint32_t length) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c || !buffer || !(c->Flags() & AUD_STREAM_DECODE)) return AUD_ERROR;
  const int chans = c->Source().Chans();
  auto* out = static_cast<unsigned char*>(buffer);
  std::vector<float> block(static_cast<size_t>(1024) * chans);
  uint32_t written = 0;
  // Stops when less than a whole frame fits: a stereo buffer of 10 bytes gets 8.
  while (length - written >= static_cast<uint32_t>(2 * chans)) {
    const int want = static_cast<int>(std::min<uint32_t>(1024, (length - written) / (2 * chans)));
    const int got = c->Decode(block.data(), want);
    if (got <= 0) break;
    for (int i = 0; i < got * chans; ++i) {
      const float v = std::clamp(block[i], -1.0f, 1.0f);
      // 1.0 would scale to 32768, one beyond int16_t, so the top is capped; -1.0 gives exactly
      // -32768.
      const auto s = static_cast<int16_t>(std::lrint(std::min(v * 32768.0f, 32767.0f)));
      std::memcpy(out + written + 2 * i, &s, 2);
    }
    written += static_cast<uint32_t>(got * chans * 2);
  }
  return written;
}

bool audMixer::ChannelPlay(audHandle channel, bool restart) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  // ChannelGetData reads a decoding stream straight from its source; playing it would have Mix
  // take frames from the same source.
  if (!c || (c->Flags() & AUD_STREAM_DECODE)) return false;
  c->Play(restart);
  return true;
}

bool audMixer::ChannelPause(audHandle channel) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c || c->Activity() != AUD_ACTIVE_PLAYING) return false;
  c->Pause();
  return true;
}

bool audMixer::ChannelStop(audHandle channel) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return false;
  c->Stop();
  return true;
}

uint32_t audMixer::ChannelIsActive(audHandle channel) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  return c ? c->Activity() : AUD_ACTIVE_STOPPED;
}

uint64_t audMixer::ChannelGetLength(audHandle channel) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return AUD_ERROR64;
  return c->Source().Length() * c->BytesPerFrame();
}

uint64_t audMixer::ChannelGetPosition(audHandle channel) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return AUD_ERROR64;
  return c->Position() * c->BytesPerFrame();
}

bool audMixer::ChannelSetPosition(audHandle channel, uint64_t position) {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  if (!c) return false;
  // 0x80050003 is order 3, row 5. Other positions are in bytes and round down to a whole frame:
  // byte 10 of 16-bit stereo is frame 2.
  if (c->Music() && (position & AUD_POS_ORDER_ROW))
    return c->SetOrderRow(static_cast<int>(position & 0xFFFF),
                          static_cast<int>((position >> 16) & 0x7FFF));
  return c->SetPosition(position / c->BytesPerFrame());
}

uint64_t audMixer::ChannelSeconds2Bytes(audHandle channel, double seconds) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  // Written this way round, the test turns away NaN as well as negative times.
  if (!c || !(seconds >= 0.0)) return AUD_ERROR64;
  // Goes by the source's own rate, not the current playback frequency, and drops any part of a
  // frame: 0.5 s at 44100 Hz in 16-bit stereo is 22050 frames, or 88200 bytes.
  const auto frames = static_cast<uint64_t>(seconds * c->Source().Freq());
  return frames * c->BytesPerFrame();
}

double audMixer::ChannelBytes2Seconds(audHandle channel, uint64_t bytes) const {
  std::lock_guard lock(m_Lock);
  audChannel* c = Find(channel);
  // Lets a failed length or position be passed straight in: it comes out as -1.
  if (!c || bytes == AUD_ERROR64) return -1.0;
  return static_cast<double>(bytes) / c->BytesPerFrame() / c->Source().Freq();
}

void audMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // Comes before the pause check because a paused mixer must still hand out silence; channels only
  // add to what is there.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(m_Lock);
  if (m_Paused) return;
  for (int done = 0; done < frames; done += kBlockFrames) {
    const int n = std::min(kBlockFrames, frames - done);
    for (auto& [handle, channel] : m_Channels)
      channel->Mix(out + 2 * static_cast<size_t>(done), n, m_Rate, Gain(channel->CType()));
    // Slides move on for paused and stopped channels too; pausing the whole mixer freezes them, as
    // it returns above.
    for (auto& [handle, channel] : m_Channels) channel->AdvanceSlides(n);
  }
  // Loud channels can add up beyond full scale, so the finished sum is cut, not each channel.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
