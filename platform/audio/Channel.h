// One playing sound of the mixer: a sample's playback, a stream or a music.
// Resamples its source linearly to the output rate, applies volume and pan,
// and moves its attributes towards slide targets as output time passes.
// Not locked: the mixer calls it under its own lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/Source.h"

class audTrackerModule;

class audChannel {
 public:
  // `ctype` is AUD_CTYPE_*; `sample` the owning sample's handle (or 0).
  audChannel(uint32_t ctype, std::unique_ptr<audSource> source, uint32_t flags, audHandle sample);

  uint32_t CType() const { return m_CType; }
  audHandle Sample() const { return m_Sample; }
  uint32_t Flags() const { return m_Flags; }
  void SetFlags(uint32_t flags);
  audChannelInfo Info() const;
  audSource& Source() { return *m_Source; }
  audTrackerModule* Music() { return m_Music; }
  uint32_t BytesPerFrame() const;

  void Play(bool restart);
  void Pause();
  void Stop();
  uint32_t Activity() const;
  uint64_t Sequence() const { return m_Sequence; }
  void SetSequence(uint64_t sequence) { m_Sequence = sequence; }

  // freq 0 = default, -1 unchanged; volume -1 unchanged; pan -101 unchanged.
  void SetAttributes(int freq, int volume, int pan);
  void GetAttributes(uint32_t* freq, uint32_t* volume, int* pan) const;
  void SlideAttributes(int freq, int volume, int pan, uint32_t ms, int outRate);
  uint32_t Sliding() const;
  float Volume() const { return m_Volume; }

  uint64_t Position() const;  // frames
  [[nodiscard]] bool SetPosition(uint64_t frame);
  [[nodiscard]] bool SetOrderRow(int order, int row);
  // Reads decoded frames of a decoding stream straight from its source.
  [[nodiscard]] int Decode(float* out, int frames);

  // Adds `frames` stereo frames to `out` at `outRate`, scaled by `gain`.
  void Mix(float* out, int frames, int outRate, float gain);
  void AdvanceSlides(int frames);

 private:
  struct Slide {
    bool active = false;
    float from = 0.0f, to = 0.0f;
    uint32_t total = 0, done = 0;
  };
  enum class State { Stopped, Playing, Paused };

  [[nodiscard]] bool Fetch(float* frame, uint64_t* index);
  [[nodiscard]] bool Prime();
  [[nodiscard]] bool Advance();
  static void StartSlide(Slide& slide, float from, float to, uint32_t frames, float* value);
  static void StepSlide(Slide& slide, int frames, float* value);

  uint32_t m_CType;
  std::unique_ptr<audSource> m_Source;
  audTrackerModule* m_Music = nullptr;  // m_Source when it is a tracker module
  uint32_t m_Flags;
  audHandle m_Sample;
  uint64_t m_Sequence = 0;
  State m_State = State::Stopped;
  bool m_Ended = false;

  float m_Freq;
  float m_Volume = 100.0f;
  float m_Pan = 0.0f;
  Slide m_FreqSlide, m_VolSlide, m_PanSlide;

  // Resampler: the frame under the play position, the one after it and the
  // fraction between them; frames come through a small read-ahead buffer.
  std::vector<float> m_Buf;
  int m_BufPos = 0, m_BufLen = 0;
  bool m_Primed = false;
  float m_Cur[2] = {0, 0}, m_Nxt[2] = {0, 0};
  bool m_HaveNxt = false;
  double m_Frac = 0.0;
  uint64_t m_CurIndex = 0, m_NxtIndex = 0, m_NextIndex = 0;
};
