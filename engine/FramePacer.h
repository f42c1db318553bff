// When the frame loop's next frame is due, on the microsecond clock. A fixed
// rate keeps a cadence; with the display's refresh asked for, the present
// waits for the display, and where it proves not to, the pacer keeps the
// fallback cadence itself. Pure arithmetic on the times it is given.
#pragma once

#include <cstdint>

class engFramePacer {
 public:
  // The cadence kept when the present does not wait for the display.
  static constexpr int kFallbackRate = 60;
  // Frames in a row shorter than most of a refresh period that show the
  // present does not wait (a driver's queue of two or three frames does not
  // make a run this long).
  static constexpr int kFastRun = 10;

  // rate: the engine's STATE_FPS (> 0 a fixed rate, 0 none, -1 the
  // display's refresh). The cadence and the fallback start again.
  void SetRate(int rate);
  // The display's refresh in Hz; 0 or less when unknown (60 is taken).
  void SetRefreshRate(int hz);

  // Microseconds until the next frame is due; 0 when it may start now.
  uint64_t Wait(uint64_t nowUs) const;
  // A frame starts at nowUs. True when this frame showed that the present
  // does not wait for the display, so that the fallback cadence begins.
  bool Started(uint64_t nowUs);

  // The rate kept by waiting: the fixed rate, the fallback once the present
  // proved not to wait, otherwise 0.
  int CadenceRate() const;
  bool FellBack() const { return m_FellBack; }

 private:
  uint64_t PeriodUs(int rate) const { return 1000000 / uint64_t(rate); }
  uint64_t DueUs() const;

  int m_Rate = 0;
  int m_Refresh = kFallbackRate;
  bool m_FellBack = false;
  int m_FastFrames = 0;
  bool m_HaveLast = false;
  uint64_t m_LastUs = 0;
  // Frame k of the cadence is due k periods after its start.
  bool m_Running = false;
  uint64_t m_StartUs = 0;
  uint64_t m_Frames = 0;
};
