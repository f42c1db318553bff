/*
 * Turns the streams FFmpeg finds in an AVI into the layer's own descriptions. Open resolves the
 * name, opens the container and describes its streams once; OpenDecoder then hands the path, the
 * container's stream index and the codec parameters to a vidFrameDecoder. m_VideoIndexes and
 * m_Video run in parallel, because callers count video streams alone.
 */
#include "platform/video/AviFile.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdlib>

#include "platform/files/DataRoot.h"
#include "platform/files/PathResolver.h"
#include "platform/video/FrameDecoder.h"

namespace {

constexpr int64_t kMax32 = INT32_MAX;

vidVideoStream DescribeVideo(AVStream& stream) {
  const AVCodecParameters& p = *stream.codecpar;
  vidVideoStream video;
  vidBitmapInfoHeader& f = video.format;
  f.biWidth = p.width;
  // A negative height would mark top-down rows; only the size is kept.
  f.biHeight = std::abs(p.height);
  f.biBitCount = uint16_t(std::clamp(p.bits_per_coded_sample, 0, 0xFFFF));
  f.biCompression = p.codec_tag;
  if (f.biCompression == VID_BI_RGB && f.biBitCount == 24 && vidSideAccepted(f.biWidth) &&
      vidSideAccepted(f.biHeight))
    f.biSizeImage = uint32_t(vidRgbRowPitch(f.biWidth)) * uint32_t(f.biHeight);
  // The demuxer keeps scale / rate as the time base, in lowest terms.
  if (stream.time_base.num > 0 && stream.time_base.den > 0 && stream.time_base.num <= kMax32 &&
      stream.time_base.den <= kMax32) {
    // For example, 100/2500 in the file arrives as 1/25: scale 1, rate 25. A base outside the
    // range leaves the defaults.
    video.scale = stream.time_base.num;
    video.rate = stream.time_base.den;
  }
  // The demuxer stamps the pictures from the stream's start on; its index
  // begins there.
  if (avformat_index_get_entries_count(&stream) > 0)
    video.start = std::clamp<int64_t>(avformat_index_get_entry(&stream, 0)->timestamp, 0, kMax32);
  // A header count of 500 with 320 index entries ends as 320. An unknown duration is negative in
  // FFmpeg, so the clamp below makes it 0, and the decoder's Frame then answers null.
  int64_t length = stream.nb_frames > 0 ? stream.nb_frames : stream.duration;
  // A damaged header may declare more pictures than the stream holds; the
  // index lists those it does.
  if (const int entries = avformat_index_get_entries_count(&stream); entries > 0)
    length = std::min<int64_t>(length, entries);
  video.length = std::clamp<int64_t>(length, 0, kMax32);
  return video;
}

vidAudioFormat DescribeAudio(const AVCodecParameters& p) {
  vidAudioFormat audio;
  audio.formatTag = uint16_t(p.codec_tag);
  audio.channels = uint16_t(std::clamp(p.ch_layout.nb_channels, 0, 0xFFFF));
  audio.samplesPerSec = uint32_t(std::max(p.sample_rate, 0));
  // Bits to bytes: 1411200 gives 176400. The clamp saturates odd values instead of letting the
  // cast wrap.
  audio.avgBytesPerSec = uint32_t(std::clamp<int64_t>(p.bit_rate / 8, 0, UINT32_MAX));
  audio.blockAlign = uint16_t(std::clamp(p.block_align, 0, 0xFFFF));
  audio.bitsPerSample = uint16_t(std::clamp(p.bits_per_coded_sample, 0, 0xFFFF));
  return audio;
}

}  // namespace

std::unique_ptr<vidAviFile> vidAviFile::Open(std::string_view name, std::string& why) {
  if (const char* refused = PathResolver::RefusalReason(name)) {
    why = refused;
    return nullptr;
  }
  const std::optional<std::filesystem::path> found = ProgramDataFiles().Find(name);
  if (!found || !std::filesystem::is_regular_file(*found)) {
    why = "no such file";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<vidAviFile> file(new vidAviFile());
  file->m_Path = *found;
  file->m_Input = vidOpenAviInput(file->m_Path, why);
  if (!file->m_Input) return nullptr;
  const AVFormatContext& input = *file->m_Input;
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    AVStream& stream = *input.streams[i];
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      // With streams audio, video, audio, video this becomes 1, 3, so video stream 1 is container
      // stream 3.
      file->m_VideoIndexes.push_back(int(i));
      file->m_Video.push_back(DescribeVideo(stream));
    } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      file->m_Audio.push_back(DescribeAudio(*stream.codecpar));
    }
  }
  if (file->m_Video.empty()) {
    why = "no video stream";
    return nullptr;
  }
  return file;
}

vidAviFile::~vidAviFile() = default;

std::unique_ptr<vidFrameDecoder> vidAviFile::OpenDecoder(size_t videoIndex,
                                                         std::string& why) const {
  if (videoIndex >= m_Video.size()) {
    why = "no such video stream";
    return nullptr;
  }
  const int streamIndex = m_VideoIndexes[videoIndex];
  // The parameters belong to m_Input, which stays open during this call; the decoder opens the
  // path itself.
  return vidFrameDecoder::Open(m_Path, streamIndex, *m_Input->streams[streamIndex]->codecpar,
                               m_Video[videoIndex], why);
}
