/*
 * Keeps an opened AVI as a file object plus fixed arrays of formats, decoders and end times that
 * share one stream index. Open fills the formats, OpenDecoder must then succeed for a stream
 * before GetFrame can give a picture, and Close returns everything to the empty state. The two
 * counts gate every indexed method, so while no file is open they are 0 and m_File is not touched.
 */
#include "media/AviFile.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "platform/video/AviFile.h"
#include "platform/video/FrameDecoder.h"

namespace {

void LogRefusal(const char* what, const std::string& name, const std::string& why) {
  // Without an engine object the refusal goes unlogged; the caller still gets its false.
  if (g_Engine)
    g_Engine->System_LogRefusal("Can't %s video %s: %s", what, name.c_str(), why.c_str());
}

}  // namespace

CAviFile::CAviFile() = default;

CAviFile::~CAviFile() { Close(); }

bool CAviFile::Open(std::u16string_view path) {
  Close();
  (void)WideToUtf8(path, m_Name);
  std::string why;
  m_File = vidAviFile::Open(m_Name, why);
  if (!m_File) {
    LogRefusal("open", m_Name, why);
    Close();
    return false;
  }
  const auto& audio = m_File->AudioStreams();
  const auto& video = m_File->VideoStreams();
  // Streams past the fifth are dropped: a file with 7 audio streams gives a count of 5, so the
  // loops below stay inside the arrays.
  m_AudioCount = int(std::min<size_t>(audio.size(), kMaxStreams));
  m_VideoCount = int(std::min<size_t>(video.size(), kMaxStreams));
  for (int i = 0; i < m_AudioCount; ++i) m_AudioFormats[i] = audio[i];
  for (int i = 0; i < m_VideoCount; ++i) m_VideoFormats[i] = video[i].format;
  return true;
}

void CAviFile::Close() {
  // The decoders go before the file object that opened them.
  for (auto& decoder : m_Decoders) decoder.reset();
  m_File.reset();
  m_AudioCount = m_VideoCount = 0;
  m_AudioFormats = {};
  m_VideoFormats = {};
  m_EndTimes = {};
}

const vidAudioFormat* CAviFile::GetAudioFormat(unsigned index) const {
  // A negative int passed as the index turns into a huge unsigned value and fails this same test.
  return index < unsigned(m_AudioCount) ? &m_AudioFormats[index] : nullptr;
}

const vidBitmapInfoHeader* CAviFile::GetVideoFormat(unsigned index) const {
  return index < unsigned(m_VideoCount) ? &m_VideoFormats[index] : nullptr;
}

bool CAviFile::OpenDecoder(unsigned index) {
  if (index >= unsigned(m_VideoCount)) return false;
  // The old decoder and its end time go first, so a failed reopen leaves the stream closed with
  // end time 0.
  m_Decoders[index].reset();
  m_EndTimes[index] = 0;
  std::string why;
  m_Decoders[index] = m_File->OpenDecoder(index, why);
  if (!m_Decoders[index]) {
    LogRefusal("decode", m_Name, why);
    return false;
  }
  m_EndTimes[index] = m_Decoders[index]->EndTime();
  return true;
}

bool CAviFile::CloseDecoder(unsigned index) {
  if (index >= unsigned(m_VideoCount)) return false;
  m_Decoders[index].reset();
  m_EndTimes[index] = 0;
  return true;
}

int CAviFile::GetEndTime(unsigned index) const {
  return index < unsigned(m_VideoCount) ? m_EndTimes[index] : 0;
}

const vidBitmapInfoHeader* CAviFile::GetFrame(unsigned index, int ms) {
  // The end time itself still counts as inside: with an end time of 2000, 2000 goes to the decoder
  // and 2001 gives null.
  if (index >= unsigned(m_VideoCount) || !m_Decoders[index] || ms > m_EndTimes[index])
    return nullptr;
  return m_Decoders[index]->Frame(ms);
}
