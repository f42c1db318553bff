/*
 * Turns a source's frames into stereo output at the mixer's rate. Mix primes a pair of
 * neighbouring frames, blends between them and steps on through Advance, which draws on Fetch and
 * its read-ahead buffer. Direct settings and slides write the same frequency, volume and pan that
 * Mix reads once at its start, so a change is heard from the next Mix call. A jump to another
 * place must also drop the primed pair and the buffer, as SetPosition and SetOrderRow do, or old
 * frames would still play.
 */
#include "platform/audio/Channel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/TrackerModule.h"

namespace {
constexpr int kBufFrames = 256;
constexpr float kMinFreq = 100.0f;
constexpr float kMaxFreq = 1000000.0f;
}  // namespace

audChannel::audChannel(uint32_t ctype, std::unique_ptr<audSource> source, uint32_t flags,
                       audHandle sample)
    : m_CType(ctype), m_Source(std::move(source)), m_Flags(flags), m_Sample(sample) {
  // Set before SetFlags below, which passes the loop flag on to a module only through this
  // pointer.
  if (m_CType == AUD_CTYPE_MUSIC) m_Music = static_cast<audTrackerModule*>(m_Source.get());
  m_Freq = static_cast<float>(m_Source->Freq());
  m_Buf.resize(static_cast<size_t>(kBufFrames) * std::max(1, m_Source->Chans()));
  SetFlags(flags);
}

void audChannel::SetFlags(uint32_t flags) {
  m_Flags = flags;
  if (m_Music) m_Music->SetLooping(flags & AUD_SAMPLE_LOOP);
}

audChannelInfo audChannel::Info() const {
  audChannelInfo info;
  info.freq = static_cast<uint32_t>(m_Source->Freq());
  info.chans = static_cast<uint32_t>(m_Source->Chans());
  info.flags = m_Flags;
  info.ctype = m_CType;
  return info;
}

// Byte positions count 8- or 16-bit samples although decoding yields floats: 16-bit stereo is 4
// bytes a frame.
uint32_t audChannel::BytesPerFrame() const {
  const uint32_t bytes = (m_Flags & AUD_SAMPLE_8BITS) ? 1 : 2;
  return bytes * static_cast<uint32_t>(m_Source->Chans());
}

void audChannel::Play(bool restart) {
  // A source that cannot seek plays on from where it stands.
  if (restart || m_Ended) (void)SetPosition(0);
  m_State = State::Playing;
}

void audChannel::Pause() {
  if (m_State == State::Playing) m_State = State::Paused;
}

// Keeps the position and the primed frames, so Play(false) goes on from here unless the source had
// run out.
void audChannel::Stop() { m_State = State::Stopped; }

uint32_t audChannel::Activity() const {
  switch (m_State) {
    case State::Playing:
      return AUD_ACTIVE_PLAYING;
    case State::Paused:
      return AUD_ACTIVE_PAUSED;
    default:
      return AUD_ACTIVE_STOPPED;
  }
}

// An attribute set directly ends its slide, which would otherwise overwrite the value at its next
// step.
void audChannel::SetAttributes(int freq, int volume, int pan) {
  if (freq == 0) freq = m_Source->Freq();
  if (freq > 0) {
    m_Freq = std::clamp(static_cast<float>(freq), kMinFreq, kMaxFreq);
    m_FreqSlide.active = false;
  }
  if (volume >= 0) {
    m_Volume = static_cast<float>(std::min(volume, 100));
    m_VolSlide.active = false;
  }
  if (pan >= -100) {
    m_Pan = static_cast<float>(std::min(pan, 100));
    m_PanSlide.active = false;
  }
}

void audChannel::GetAttributes(uint32_t* freq, uint32_t* volume, int* pan) const {
  if (freq) *freq = static_cast<uint32_t>(std::lround(m_Freq));
  if (volume) *volume = static_cast<uint32_t>(std::lround(m_Volume));
  if (pan) *pan = static_cast<int>(std::lround(m_Pan));
}

void audChannel::StartSlide(Slide& slide, float from, float to, uint32_t frames, float* value) {
  if (frames == 0) {
    *value = to;
    slide.active = false;
    return;
  }
  slide = Slide{true, from, to, frames, 0};
}

void audChannel::SlideAttributes(int freq, int volume, int pan, uint32_t ms, int outRate) {
  // Slides are timed in output frames: 500 ms at 44100 Hz is 22050. The 64-bit product keeps long
  // times from overflowing before the division.
  const auto frames = static_cast<uint32_t>(static_cast<uint64_t>(ms) * outRate / 1000);
  if (freq == 0) freq = m_Source->Freq();
  if (freq > 0)
    StartSlide(m_FreqSlide, m_Freq, std::clamp(static_cast<float>(freq), kMinFreq, kMaxFreq),
               frames, &m_Freq);
  if (volume >= 0)
    StartSlide(m_VolSlide, m_Volume, static_cast<float>(std::min(volume, 100)), frames, &m_Volume);
  if (pan >= -100)
    StartSlide(m_PanSlide, m_Pan, static_cast<float>(std::min(pan, 100)), frames, &m_Pan);
}

uint32_t audChannel::Sliding() const {
  return (m_FreqSlide.active ? AUD_SLIDE_FREQ : 0) | (m_VolSlide.active ? AUD_SLIDE_VOL : 0) |
         (m_PanSlide.active ? AUD_SLIDE_PAN : 0);
}

void audChannel::StepSlide(Slide& slide, int frames, float* value) {
  if (!slide.active) return;
  slide.done += static_cast<uint32_t>(frames);
  // The end lands on the target exactly, free of rounding. Before that the value is linear: 256 of
  // 1024 frames into a slide from 100 to 20 gives 80.
  if (slide.done >= slide.total) {
    *value = slide.to;
    slide.active = false;
    return;
  }
  const float t = static_cast<float>(slide.done) / static_cast<float>(slide.total);
  *value = slide.from + (slide.to - slide.from) * t;
}

void audChannel::AdvanceSlides(int frames) {
  StepSlide(m_FreqSlide, frames, &m_Freq);
  StepSlide(m_VolSlide, frames, &m_Volume);
  StepSlide(m_PanSlide, frames, &m_Pan);
}

uint64_t audChannel::Position() const {
  if (m_Music) return m_Music->Tell();
  // Once primed, m_NextIndex has run past the frame being heard, so that frame's own index is the
  // answer.
  return m_Primed ? m_CurIndex : m_NextIndex;
}

bool audChannel::SetPosition(uint64_t frame) {
  if (!m_Source->Seek(frame)) return false;
  m_Primed = false;
  m_Ended = false;
  m_BufPos = m_BufLen = 0;
  m_NextIndex = frame;
  return true;
}

bool audChannel::SetOrderRow(int order, int row) {
  if (!m_Music || !m_Music->SetOrderRow(order, row)) return false;
  m_Primed = false;
  m_Ended = false;
  m_BufPos = m_BufLen = 0;
  m_NextIndex = m_Music->Tell();
  return true;
}

int audChannel::Decode(float* out, int frames) {
  const int n = m_Source->Read(out, frames);
  m_NextIndex += static_cast<uint64_t>(n);
  return n;
}

bool audChannel::Fetch(float* frame, uint64_t* index) {
  const int chans = m_Source->Chans();
  if (m_BufPos == m_BufLen) {
    m_BufPos = 0;
    m_BufLen = m_Source->Read(m_Buf.data(), kBufFrames);
    // A looping source is rewound once, when the buffer is used up; if it still yields nothing,
    // the sound ends instead of spinning here. The first frame then follows the last one as m_Nxt,
    // so the seam is interpolated too.
    if (m_BufLen == 0 && (m_Flags & AUD_SAMPLE_LOOP) && m_Source->Seek(0)) {
      m_NextIndex = 0;
      m_BufLen = m_Source->Read(m_Buf.data(), kBufFrames);
    }
    if (m_BufLen == 0) return false;
  }
  const float* f = &m_Buf[static_cast<size_t>(m_BufPos) * chans];
  frame[0] = f[0];
  frame[1] = chans > 1 ? f[1] : f[0];
  *index = m_NextIndex++;
  ++m_BufPos;
  return true;
}

bool audChannel::Prime() {
  if (!Fetch(m_Cur, &m_CurIndex)) return false;
  m_HaveNxt = Fetch(m_Nxt, &m_NxtIndex);
  if (!m_HaveNxt) m_Nxt[0] = m_Nxt[1] = 0.0f;
  m_Frac = 0.0;
  m_Primed = true;
  return true;
}

bool audChannel::Advance() {
  // The last frame plays out blending into a silent neighbour; only the step after it reports the
  // end.
  if (!m_HaveNxt) return false;
  m_Cur[0] = m_Nxt[0];
  m_Cur[1] = m_Nxt[1];
  m_CurIndex = m_NxtIndex;
  m_HaveNxt = Fetch(m_Nxt, &m_NxtIndex);
  if (!m_HaveNxt) m_Nxt[0] = m_Nxt[1] = 0.0f;
  return true;
}

void audChannel::Mix(float* out, int frames, int outRate, float gain) {
  if (m_State != State::Playing) return;
  if (!m_Primed && !Prime()) {
    m_State = State::Stopped;
    m_Ended = true;
    return;
  }
  // Source frames per output frame: 22050 Hz into 44100 is 0.5, so each source frame spans two
  // output frames. Above 1, one output frame can take several Advance calls.
  const double step = static_cast<double>(m_Freq) / outRate;
  // Balance: the side away from the pan keeps full level, the other fades.
  const float volume = m_Volume / 100.0f * gain;
  // At pan 50 the left gets half the volume and the right keeps all of it.
  const float left = volume * (m_Pan > 0.0f ? 1.0f - m_Pan / 100.0f : 1.0f);
  const float right = volume * (m_Pan < 0.0f ? 1.0f + m_Pan / 100.0f : 1.0f);
  for (int i = 0; i < frames; ++i) {
    const auto frac = static_cast<float>(m_Frac);
    out[2 * i] += (m_Cur[0] + (m_Nxt[0] - m_Cur[0]) * frac) * left;
    out[2 * i + 1] += (m_Cur[1] + (m_Nxt[1] - m_Cur[1]) * frac) * right;
    m_Frac += step;
    while (m_Frac >= 1.0) {
      m_Frac -= 1.0;
      if (!Advance()) {
        m_State = State::Stopped;
        // Makes the next Play rewind even when no restart is asked for.
        m_Ended = true;
        return;
      }
    }
  }
}
