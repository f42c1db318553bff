/*
 * Decodes one video stream of an AVI and gives the picture for a time as a 24-bit bottom-up bitmap
 * behind its header. Frame turns milliseconds into a picture number, seeks back if needed, and
 * pulls pictures with DecodeNext until the wanted one is reached. m_Latest holds the newest
 * picture due, m_Next one decoded ahead. Convert writes m_Latest into m_Packed, the one buffer
 * Frame's answers point to, so a later call may overwrite an earlier picture.
 */
#include "platform/video/FrameDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <new>

std::unique_ptr<vidFrameDecoder> vidFrameDecoder::Open(const std::filesystem::path& file,
                                                       int streamIndex,
                                                       const AVCodecParameters& parameters,
                                                       const vidVideoStream& stream,
                                                       std::string& why) {
  // Checked before anything is sized: the packed buffer and the row arithmetic count on accepted
  // sides.
  if (!vidSideAccepted(stream.format.biWidth) || !vidSideAccepted(stream.format.biHeight)) {
    why = "picture size " + std::to_string(stream.format.biWidth) + "x" +
          std::to_string(stream.format.biHeight) + " refused";
    return nullptr;
  }
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  if (!codec) {
    why = "no decoder for the stream's codec";
    return nullptr;
  }
  std::unique_ptr<vidFrameDecoder> decoder(new vidFrameDecoder());
  decoder->m_File = file;
  decoder->m_StreamIndex = streamIndex;
  decoder->m_Stream = stream;
  decoder->m_EndTime = int(stream.EndTime());
  decoder->m_Input = vidOpenAviInput(file, why);
  if (!decoder->m_Input) return nullptr;
  // The index came from an earlier opening of the file, so it is checked against this one.
  if (streamIndex < 0 || unsigned(streamIndex) >= decoder->m_Input->nb_streams) {
    why = "the file changed since it was opened";
    return nullptr;
  }
  // Only the packets of this stream are wanted.
  for (unsigned i = 0; i < decoder->m_Input->nb_streams; ++i)
    decoder->m_Input->streams[i]->discard =
        int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

  decoder->m_Codec.reset(avcodec_alloc_context3(codec));
  decoder->m_Packet.reset(av_packet_alloc());
  decoder->m_Latest.reset(av_frame_alloc());
  decoder->m_Next.reset(av_frame_alloc());
  if (!decoder->m_Codec || !decoder->m_Packet || !decoder->m_Latest || !decoder->m_Next) {
    why = "out of memory";
    return nullptr;
  }
  AVCodecContext& context = *decoder->m_Codec;
  int result = avcodec_parameters_to_context(&context, &parameters);
  if (result >= 0) {
    context.thread_count = 1;
    // Damaged packets may claim any size: the codec refuses more than the
    // largest picture taken.
    context.max_pixels = int64_t(VID_MAX_SIDE) * VID_MAX_SIDE;
    result = avcodec_open2(&context, codec, nullptr);
  }
  if (result < 0) {
    why = "the decoder does not start (" + vidErrorText(result) + ")";
    return nullptr;
  }
  const int width = stream.format.biWidth, height = stream.format.biHeight;
  decoder->m_PackedSize =
      sizeof(vidBitmapInfoHeader) + size_t(vidRgbRowPitch(width)) * size_t(height);
  decoder->m_Packed.reset(new (std::nothrow) uint8_t[decoder->m_PackedSize]());  // zero padding
  if (!decoder->m_Packed) {
    why = "out of memory";
    return nullptr;
  }
  vidBitmapInfoHeader header;
  header.biWidth = width;
  header.biHeight = height;
  header.biBitCount = 24;
  header.biCompression = VID_BI_RGB;
  header.biSizeImage = uint32_t(decoder->m_PackedSize - sizeof(vidBitmapInfoHeader));
  // Starts the header's lifetime inside the byte buffer; Frame later reads it there through
  // std::launder.
  new (decoder->m_Packed.get()) vidBitmapInfoHeader(header);
  return decoder;
}

vidFrameDecoder::~vidFrameDecoder() = default;

// Stamps count pictures in the stream's time base: with start 2, stamp 7 is picture 5. A picture
// without a stamp counts as the one after m_LatestPicture.
int64_t vidFrameDecoder::PictureOf(const AVFrame& frame) const {
  const int64_t stamp =
      frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
  if (stamp == AV_NOPTS_VALUE) return m_LatestPicture + 1;
  return stamp - m_Stream.start;
}

// Receives first and feeds the codec only when it asks with EAGAIN. At the end of input one null
// packet starts the drain; the pictures still held come out over later calls, until the codec's
// end code gives false.
bool vidFrameDecoder::DecodeNext() {
  AVCodecContext* codec = m_Codec.get();
  for (;;) {
    const int received = avcodec_receive_frame(codec, m_Next.get());
    if (received >= 0) return true;
    if (received != AVERROR(EAGAIN)) {
      m_Drained = true;
      return false;
    }
    if (m_InputEnded) {
      if (m_Drained || avcodec_send_packet(codec, nullptr) < 0) {
        m_Drained = true;
        return false;
      }
      m_Drained = true;  // the flush is sent: what is left comes out above
      continue;
    }
    if (av_read_frame(m_Input.get(), m_Packet.get()) < 0) {
      m_InputEnded = true;
      continue;
    }
    if (m_Packet->stream_index == m_StreamIndex) {
      // A damaged packet is passed over; the next one may decode.
      (void)avcodec_send_packet(codec, m_Packet.get());
    }
    // The packet is reused for the next read, so its data is released here, for skipped streams
    // too.
    av_packet_unref(m_Packet.get());
  }
}

// Asks for a key picture at or before the wanted one; Frame then decodes forward from there.
void vidFrameDecoder::SeekBack(int64_t picture) {
  const int64_t stamp = m_Stream.start + std::max<int64_t>(picture, 0);
  if (av_seek_frame(m_Input.get(), m_StreamIndex, stamp, AVSEEK_FLAG_BACKWARD) < 0) {
    // When the demuxer cannot seek, the file is read again from its start.
    std::string why;
    vidInput again = vidOpenAviInput(m_File, why);
    if (again && unsigned(m_StreamIndex) < again->nb_streams) {
      for (unsigned i = 0; i < again->nb_streams; ++i)
        again->streams[i]->discard = int(i) == m_StreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
      m_Input = std::move(again);
    }
  }
  // Pictures decoded before the seek are dropped, and the flush also takes the codec out of
  // draining, so it accepts packets again.
  avcodec_flush_buffers(m_Codec.get());
  av_frame_unref(m_Latest.get());
  av_frame_unref(m_Next.get());
  m_LatestPicture = -1;
  m_HasNext = false;
  m_InputEnded = false;
  m_Drained = false;
  m_Converted = -1;
}

bool vidFrameDecoder::Convert() {
  const AVFrame& frame = *m_Latest;
  const int width = m_Stream.format.biWidth, height = m_Stream.format.biHeight;
  // The buffer was sized for the stream's declared picture; another size would not match its rows.
  if (frame.width != width || frame.height != height) return false;
  // sws_getCachedContext may free the context it is given, so m_Scaler lets go of it first.
  m_Scaler.reset(sws_getCachedContext(m_Scaler.release(), width, height,
                                      AVPixelFormat(frame.format), width, height, AV_PIX_FMT_BGR24,
                                      SWS_POINT, nullptr, nullptr, nullptr));
  if (!m_Scaler) return false;
  // Bottom-up rows: the first row written is the last one stored.
  const int pitch = vidRgbRowPitch(width);
  uint8_t* pixels = m_Packed.get() + sizeof(vidBitmapInfoHeader);
  // With height 3, rows 0, 1 and 2 go to offsets 2, 1 and 0 times pitch.
  uint8_t* const destination[4] = {pixels + size_t(height - 1) * size_t(pitch), nullptr, nullptr,
                                   nullptr};
  const int strides[4] = {-pitch, 0, 0, 0};
  return sws_scale(m_Scaler.get(), frame.data, frame.linesize, 0, height, destination, strides) ==
         height;
}

const vidBitmapInfoHeader* vidFrameDecoder::Frame(int64_t ms) {
  if (ms < 0 || ms > m_EndTime || m_Stream.length <= 0) return nullptr;
  // The end time itself is allowed; the clamp keeps it on the last picture, 249 for a length of
  // 250.
  const int64_t picture = std::clamp<int64_t>(m_Stream.PictureAt(ms), 0, m_Stream.length - 1);
  const auto packed = [this] {
    return std::launder(reinterpret_cast<const vidBitmapInfoHeader*>(m_Packed.get()));
  };
  // Asking again for the same picture repeats the last answer, a failure included, without
  // decoding.
  if (picture == m_Shown) return m_Converted >= 0 ? packed() : nullptr;

  if (m_LatestPicture > picture || (m_LatestPicture < 0 && m_HasNext && m_NextPicture > picture))
    SeekBack(picture);
  while (m_LatestPicture < picture) {
    if (!m_HasNext) {
      if (!DecodeNext()) break;
      m_HasNext = true;
      m_NextPicture = PictureOf(*m_Next);
    }
    if (m_NextPicture > picture) break;  // it belongs to a later time
    // Going from latest 10 to wanted 12, this step runs for 11 and 12. If the stream has neither
    // and 13 comes next, 10 stays on show.
    std::swap(m_Latest, m_Next);
    av_frame_unref(m_Next.get());
    m_LatestPicture = m_NextPicture;
    m_HasNext = false;
  }
  m_Shown = picture;
  if (m_LatestPicture < 0) {
    m_Converted = -1;
    return nullptr;
  }
  if (m_Converted != m_LatestPicture) {
    m_Converted = Convert() ? m_LatestPicture : -1;
  }
  return m_Converted >= 0 ? packed() : nullptr;
}
