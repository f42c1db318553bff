/*
 * Plays shared sample data from memory, each source with its own read position.
 */
#include "platform/audio/Source.h"

#include <algorithm>
#include <cstring>

int audSampleSource::Read(float* out, int frames) {
  // The min keeps the unsigned subtraction from wrapping should the position lie past the end.
  const uint64_t left = m_Data->Length() - std::min(m_Pos, m_Data->Length());
  const auto n = static_cast<int>(std::min<uint64_t>(left, frames > 0 ? frames : 0));
  if (n > 0) {
    std::memcpy(out, m_Data->frames.data() + m_Pos * m_Data->chans,
                sizeof(float) * n * m_Data->chans);
    m_Pos += n;
  }
  return n;
}

bool audSampleSource::Seek(uint64_t frame) {
  if (frame > m_Data->Length()) return false;
  m_Pos = frame;
  return true;
}
