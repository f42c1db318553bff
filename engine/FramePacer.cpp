#include "engine/FramePacer.h"

void engFramePacer::SetRate(int rate) {
  m_Rate = rate;
  m_FellBack = false;
  m_FastFrames = 0;
  m_HaveLast = false;
  m_Running = false;
}

void engFramePacer::SetRefreshRate(int hz) { m_Refresh = hz > 0 ? hz : kFallbackRate; }

int engFramePacer::CadenceRate() const {
  if (m_Rate > 0) return m_Rate;
  return m_FellBack ? kFallbackRate : 0;
}

uint64_t engFramePacer::DueUs() const {
  // Frame k at start + k periods, without the rounding of a whole period
  // adding up.
  return m_StartUs + m_Frames * 1000000 / uint64_t(CadenceRate());
}

uint64_t engFramePacer::Wait(uint64_t nowUs) const {
  if (CadenceRate() == 0 || !m_Running) return 0;
  const uint64_t due = DueUs();
  return due > nowUs ? due - nowUs : 0;
}

bool engFramePacer::Started(uint64_t nowUs) {
  bool fellBack = false;
  if (m_Rate < 0 && !m_FellBack) {
    // A waiting present spaces frames a refresh period apart; a run of much
    // shorter ones means it returned at once.
    if (m_HaveLast && nowUs - m_LastUs < PeriodUs(m_Refresh) * 4 / 5)
      ++m_FastFrames;
    else
      m_FastFrames = 0;
    if (m_FastFrames >= kFastRun) fellBack = m_FellBack = true;
  }
  m_HaveLast = true;
  m_LastUs = nowUs;

  const int rate = CadenceRate();
  if (rate == 0) return fellBack;
  // A frame late by a whole period starts the cadence again instead of
  // hurrying the frames after it.
  if (!m_Running || nowUs >= DueUs() + PeriodUs(rate)) {
    m_Running = true;
    m_StartUs = nowUs;
    m_Frames = 0;
  }
  ++m_Frames;
  return fellBack;
}
