// One opened AVI file: at most 5 audio and 5 video streams with their formats,
// a picture decoder per video stream, the picture for a time and each video
// stream's end time. Neither copied nor moved.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/video/VideoFormat.h"

class vidAviFile;
class vidFrameDecoder;

class CAviFile {
 public:
  static constexpr int kMaxStreams = 5;

  CAviFile();
  virtual ~CAviFile();
  CAviFile(const CAviFile&) = delete;
  CAviFile& operator=(const CAviFile&) = delete;

  // Opens the file (a data name) for reading and takes its streams and
  // formats. False, with everything let go and the refusal logged with the
  // name and the reason, when the file is missing, no AVI or without video.
  [[nodiscard]] bool Open(std::u16string_view path);
  // Lets everything go; both counts become 0.
  void Close();

  int GetAudioStreamCount() const { return m_AudioCount; }
  int GetVideoStreamCount() const { return m_VideoCount; }
  // The format of that stream; null for an index at or beyond the count.
  const vidAudioFormat* GetAudioFormat(unsigned index) const;
  const vidBitmapInfoHeader* GetVideoFormat(unsigned index) const;

  // Starts the stream's decoder (again, when one runs) and records its end
  // time. False, logged, for an index at or beyond the count or a stream
  // that cannot be decoded.
  [[nodiscard]] bool OpenDecoder(unsigned index);
  // Ends the stream's decoder; false for an index at or beyond the count.
  bool CloseDecoder(unsigned index);
  // The stream's end time in milliseconds, 0 while its decoder is closed.
  int GetEndTime(unsigned index) const;
  // The packed picture (header, then bottom-up BGR24 rows) shown at the time,
  // valid until the next call; null for an index at or beyond the count, a
  // closed decoder, a time past the end time, or no picture.
  const vidBitmapInfoHeader* GetFrame(unsigned index, int ms);

 private:
  std::unique_ptr<vidAviFile> m_File;
  std::string m_Name;
  int m_AudioCount = 0;
  int m_VideoCount = 0;
  std::array<vidAudioFormat, kMaxStreams> m_AudioFormats{};
  std::array<vidBitmapInfoHeader, kMaxStreams> m_VideoFormats{};
  std::array<std::unique_ptr<vidFrameDecoder>, kMaxStreams> m_Decoders;
  std::array<int, kMaxStreams> m_EndTimes{};
};
