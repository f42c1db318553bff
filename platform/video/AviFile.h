// An AVI file opened on disk for its streams: the formats of its audio and
// video streams in file order, and a picture decoder per video stream. The
// name is a data name resolved below the data root (either separator, any
// letter case). Audio is listed, never decoded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/AvInput.h"
#include "platform/video/VideoFormat.h"

class vidFrameDecoder;

class vidAviFile {
 public:
  // Null, with the reason in why, when the name is refused or names no file,
  // or the file is no AVI or has no video stream.
  [[nodiscard]] static std::unique_ptr<vidAviFile> Open(std::string_view name, std::string& why);
  ~vidAviFile();
  vidAviFile(const vidAviFile&) = delete;
  vidAviFile& operator=(const vidAviFile&) = delete;

  const std::vector<vidVideoStream>& VideoStreams() const { return m_Video; }
  const std::vector<vidAudioFormat>& AudioStreams() const { return m_Audio; }

  // A decoder of the video stream (counted among the video streams) reading
  // the file on its own, so decoders of two streams never disturb each
  // other. Null, with the reason in why, for an index out of range, a codec
  // FFmpeg cannot decode, or a picture size that is refused (0, or above
  // VID_MAX_SIDE).
  [[nodiscard]] std::unique_ptr<vidFrameDecoder> OpenDecoder(size_t videoIndex,
                                                             std::string& why) const;

 private:
  vidAviFile() = default;

  std::filesystem::path m_Path;
  vidInput m_Input;                 // keeps the file open
  std::vector<int> m_VideoIndexes;  // container stream of each video stream
  std::vector<vidVideoStream> m_Video;
  std::vector<vidAudioFormat> m_Audio;
};
