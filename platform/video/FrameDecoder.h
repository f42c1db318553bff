// Pictures of one AVI video stream by time, as packed bottom-up pictures: a
// vidBitmapInfoHeader followed by BGR24 rows, each padded to 4 bytes. It
// decodes forward from where it is, seeks back to the nearest key frame for
// an earlier time, and hands the same picture again, without decoding, while
// the time falls on the same picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/video/AvInput.h"
#include "platform/video/VideoFormat.h"

struct AVCodecParameters;

class vidFrameDecoder {
 public:
  // Null, with the reason in why, when the file cannot be read again, there
  // is no decoder for the codec, or the picture size is refused.
  [[nodiscard]] static std::unique_ptr<vidFrameDecoder> Open(const std::filesystem::path& file,
                                                             int streamIndex,
                                                             const AVCodecParameters& parameters,
                                                             const vidVideoStream& stream,
                                                             std::string& why);
  ~vidFrameDecoder();
  vidFrameDecoder(const vidFrameDecoder&) = delete;
  vidFrameDecoder& operator=(const vidFrameDecoder&) = delete;

  // The stream's end time in milliseconds.
  int EndTime() const { return m_EndTime; }

  // The picture shown at the time (ms), valid until the next call; a time
  // equal to the end time gives the last picture. Null for a negative time
  // or one past the end time, when nothing can be decoded for the time, and
  // for a decoded picture whose size differs from the stream's.
  const vidBitmapInfoHeader* Frame(int64_t ms);

 private:
  vidFrameDecoder() = default;
  // The next decoded picture into m_Next; false at the end of the stream.
  bool DecodeNext();
  // Goes back to the key frame at or before the picture, or to the start.
  void SeekBack(int64_t picture);
  // Makes the packed picture of m_Latest.
  bool Convert();
  int64_t PictureOf(const AVFrame& frame) const;

  std::filesystem::path m_File;
  int m_StreamIndex = -1;
  vidVideoStream m_Stream;
  int m_EndTime = 0;
  vidInput m_Input;
  vidCodec m_Codec;
  vidPacket m_Packet;
  vidAvFrame m_Latest;  // the last picture decoded at or before the asked one
  vidAvFrame m_Next;    // a decoded picture for a later time, kept for then
  vidScaler m_Scaler;
  int64_t m_LatestPicture = -1;  // -1: none decoded since the last seek
  bool m_HasNext = false;
  int64_t m_NextPicture = -1;
  bool m_InputEnded = false;  // no more packets: the decoder is being drained
  bool m_Drained = false;
  int64_t m_Shown = -1;      // the picture number the last answer was for
  int64_t m_Converted = -1;  // the decoded picture the packed one holds
  std::unique_ptr<uint8_t[]> m_Packed;
  size_t m_PackedSize = 0;
};
