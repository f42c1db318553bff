/*
 * Makes AVI files for tests, either assembled in memory or encoded to disk with FFmpeg's FFV1
 * encoder. MakeAvi gathers the picture and sound chunks, then writes headers, data and index in
 * that order through RiffWriter. AviPatternRgb supplies the pixels of both the uncompressed and
 * the FFV1 files, so a test can compute the colour it should find.
 */
#include "support/AviFixture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>

namespace {

constexpr uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME
constexpr uint32_t kHasIndex = 0x10;  // AVIF_HASINDEX
constexpr int kAudioRate = 8000;

// Little-endian byte writer with chunk bookkeeping.
class RiffWriter {
 public:
  void U16(uint32_t v) {
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char((v >> 8) & 0xFF));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Tag(const char* fourcc) { bytes.append(fourcc, 4); }
  // Starts a chunk (or a LIST/RIFF with its form type); answers where its
  // size goes.
  size_t Begin(const char* id, const char* form = nullptr) {
    Tag(id);
    const size_t at = bytes.size();
    U32(0);
    if (form) Tag(form);
    return at;
  }
  // Fills in the size left as 0 by Begin, not counting the size field itself. Five data bytes
  // store 5 and then get one zero of padding, as RIFF chunks start at even offsets. The padding
  // counts toward the enclosing chunk, so inner chunks must be ended before outer ones.
  void End(size_t at) {
    const uint32_t size = uint32_t(bytes.size() - at - 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((size >> (8 * i)) & 0xFF);
    if (size & 1) bytes.push_back(0);
  }

  std::string bytes;
};

struct Chunk {
  std::string id;
  std::string data;
};

void WriteStreamHeader(RiffWriter& w, const char* type, const char* handler, uint32_t scale,
                       uint32_t rate, uint32_t start, uint32_t length, uint32_t sampleSize,
                       int width, int height) {
  const size_t strh = w.Begin("strh");
  w.Tag(type);
  if (handler)
    w.Tag(handler);
  else
    w.U32(0);
  w.U32(0);  // flags
  w.U16(0);  // priority
  w.U16(0);  // language
  w.U32(0);  // initial frames
  // rate / scale is the number of samples per second, a sample being one picture for video.
  w.U32(scale);
  w.U32(rate);
  w.U32(start);
  w.U32(length);
  w.U32(0);           // suggested buffer size
  w.U32(0xFFFFFFFF);  // quality
  w.U32(sampleSize);
  w.U16(0);
  w.U16(0);
  w.U16(uint32_t(width));
  w.U16(uint32_t(height));
  w.End(strh);
}

std::string MakeAvi(const AviLayout& layout, const char* fourcc, int bitCount,
                    const std::vector<std::string>& pictures) {
  // The first letter goes in the lowest byte, so U32 writes the four in reading order. The uint8_t
  // casts keep a negative char from spreading into the higher bytes. 0 means uncompressed.
  const uint32_t compression =
      fourcc ? uint32_t(uint8_t(fourcc[0])) | uint32_t(uint8_t(fourcc[1])) << 8 |
                   uint32_t(uint8_t(fourcc[2])) << 16 | uint32_t(uint8_t(fourcc[3])) << 24
             : 0;
  // A scale of 1 and a rate of 10 give 800 samples for each picture; a fraction is cut off. The
  // rate must not be 0.
  const int samplesPerPicture = int(int64_t(kAudioRate) * layout.scale / layout.rate);
  std::vector<Chunk> chunks;
  // The digits are the stream number, so sound becomes stream 00 when there is no video. "dc"
  // marks compressed pictures and "db" uncompressed ones.
  const char* videoId = fourcc ? "00dc" : "00db";
  const char* audioId = layout.video ? "01wb" : "00wb";
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (layout.video) chunks.push_back({videoId, pictures[i]});
    if (layout.audio) {
      std::string samples(size_t(samplesPerPicture) * 2, '\0');
      // Only the high byte of each 16-bit sample is set, giving a ramp from 0 to 63 * 256 = 16128
      // that repeats every 64 samples.
      for (int s = 0; s < samplesPerPicture; ++s) samples[size_t(s) * 2 + 1] = char(s % 64);
      chunks.push_back({audioId, samples});
    }
  }

  RiffWriter w;
  const size_t riff = w.Begin("RIFF", "AVI ");
  const size_t hdrl = w.Begin("LIST", "hdrl");
  const size_t avih = w.Begin("avih");
  // Microseconds per picture: scale 1 and rate 25 give 40000.
  w.U32(uint32_t(int64_t(1000000) * layout.scale / layout.rate));
  w.U32(0);
  w.U32(0);
  w.U32(kHasIndex);
  w.U32(uint32_t(pictures.size()));
  w.U32(0);
  w.U32(uint32_t(int(layout.video) + int(layout.audio)));
  w.U32(0);
  w.U32(uint32_t(layout.width));
  w.U32(uint32_t(layout.height));
  for (int i = 0; i < 4; ++i) w.U32(0);
  w.End(avih);
  if (layout.video) {
    const size_t strl = w.Begin("LIST", "strl");
    WriteStreamHeader(w, "vids", fourcc, layout.scale, layout.rate, layout.start,
                      uint32_t(pictures.size()), 0, layout.width, layout.height);
    const size_t strf = w.Begin("strf");
    w.U32(40);
    w.U32(uint32_t(layout.width));
    // A positive height means the rows are stored bottom-up, as AviPatternBottomUp lays them out.
    w.U32(uint32_t(layout.height));
    w.U16(1);
    w.U16(uint32_t(bitCount));
    w.U32(compression);
    w.U32(fourcc ? 0 : uint32_t(pictures.empty() ? 0 : pictures[0].size()));
    for (int i = 0; i < 4; ++i) w.U32(0);
    w.End(strf);
    w.End(strl);
  }
  if (layout.audio) {
    const size_t strl = w.Begin("LIST", "strl");
    // For PCM the scale is the bytes per sample and the rate the bytes per second: 16000 / 2 =
    // 8000 samples.
    WriteStreamHeader(w, "auds", nullptr, 2, kAudioRate * 2, 0,
                      uint32_t(pictures.size()) * uint32_t(samplesPerPicture), 2, 0, 0);
    const size_t strf = w.Begin("strf");
    w.U16(1);  // PCM
    w.U16(1);  // mono
    w.U32(kAudioRate);
    w.U32(kAudioRate * 2);
    w.U16(2);
    w.U16(16);
    w.U16(0);
    w.End(strf);
    w.End(strl);
  }
  w.End(hdrl);

  const size_t movi = w.Begin("LIST", "movi");
  const size_t moviStart = movi + 4;  // index offsets count from the "movi" form type
  std::vector<uint32_t> offsets;
  for (const Chunk& chunk : chunks) {
    // The first chunk gets offset 4, just past the form type.
    offsets.push_back(uint32_t(w.bytes.size() - moviStart));
    const size_t at = w.Begin(chunk.id.c_str());
    w.bytes += chunk.data;
    w.End(at);
  }
  w.End(movi);
  const size_t idx1 = w.Begin("idx1");
  for (size_t i = 0; i < chunks.size(); ++i) {
    w.Tag(chunks[i].id.c_str());
    w.U32(kKeyFrame);
    w.U32(offsets[i]);
    w.U32(uint32_t(chunks[i].data.size()));
  }
  w.End(idx1);
  w.End(riff);
  return w.bytes;
}

}  // namespace

// Each channel wraps at 256 and shifts with the frame number. Frame 1 at x 2, y 3 gives 45, 56 and
// 72, or 0x2D3848.
uint32_t AviPatternRgb(int frame, int x, int y) {
  const uint32_t r = uint32_t(x * 7 + frame * 31) & 0xFF;
  const uint32_t g = uint32_t(y * 13 + frame * 17) & 0xFF;
  const uint32_t b = uint32_t(x * 3 + y * 5 + frame * 11 + 40) & 0xFF;
  return r << 16 | g << 8 | b;
}

std::vector<uint8_t> AviPatternBottomUp(int frame, int width, int height) {
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and gets 16.
  const size_t pitch = size_t(((width * 24 + 31) / 8) & ~3);
  std::vector<uint8_t> rows(pitch * size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + size_t(height - 1 - y) * pitch;
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = AviPatternRgb(frame, x, y);
      // Pixels are stored blue first.
      row[x * 3] = uint8_t(rgb);
      row[x * 3 + 1] = uint8_t(rgb >> 8);
      row[x * 3 + 2] = uint8_t(rgb >> 16);
    }
  }
  return rows;
}

std::string MakeUncompressedAvi(const AviLayout& layout) {
  std::vector<std::string> pictures;
  for (int i = 0; i < layout.frames; ++i) {
    const std::vector<uint8_t> rows = AviPatternBottomUp(i, layout.width, layout.height);
    pictures.emplace_back(rows.begin(), rows.end());
  }
  return MakeAvi(layout, nullptr, 24, pictures);
}

std::string MakeCompressedAvi(const AviLayout& layout, const char* fourcc, int bitCount,
                              const std::vector<std::string>& packets) {
  return MakeAvi(layout, fourcc, bitCount, packets);
}

bool WriteFfv1Avi(const std::filesystem::path& path, const AviLayout& layout) {
  AVFormatContext* output = nullptr;
  const std::string name = path.string();
  if (avformat_alloc_output_context2(&output, nullptr, "avi", name.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
  AVStream* stream = codec ? avformat_new_stream(output, nullptr) : nullptr;
  AVCodecContext* encoder = stream ? avcodec_alloc_context3(codec) : nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // A failed step leaves null for the next ones, so this one check covers them all.
  bool ok = encoder && frame && packet;
  if (ok) {
    encoder->width = layout.width;
    encoder->height = layout.height;
    encoder->pix_fmt = AV_PIX_FMT_0RGB32;
    // One tick lasts one picture, which lets pts be the plain frame number.
    encoder->time_base = AVRational{int(layout.scale), int(layout.rate)};
    encoder->framerate = AVRational{int(layout.rate), int(layout.scale)};
    if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
         avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
  }
  if (ok) {
    stream->time_base = encoder->time_base;
    ok = avio_open(&output->pb, name.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(output, nullptr) >= 0;
  }
  // Writes out the packets that are ready. Writing the header may change the stream's time base,
  // so times are converted from the encoder's. The muxer takes over each packet's data, leaving
  // packet free for reuse.
  const auto drain = [&] {
    while (avcodec_receive_packet(encoder, packet) >= 0) {
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(output, packet) < 0) ok = false;
    }
  };
  for (int i = 0; ok && i < layout.frames; ++i) {
    // These are set for each picture because av_frame_unref below resets them. A new buffer each
    // time leaves alone any data the encoder still holds.
    frame->width = layout.width;
    frame->height = layout.height;
    frame->format = AV_PIX_FMT_0RGB32;
    if (av_frame_get_buffer(frame, 0) < 0) {
      ok = false;
      break;
    }
    for (int y = 0; y < layout.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(frame->data[0] + ptrdiff_t(y) * frame->linesize[0]);
      for (int x = 0; x < layout.width; ++x) row[x] = 0xFF000000u | AviPatternRgb(i, x, y);
    }
    frame->pts = i;
    ok = avcodec_send_frame(encoder, frame) >= 0;
    av_frame_unref(frame);
    drain();
  }
  if (ok) {
    // A null frame makes the encoder give up the packets it held back, which must be written
    // before the trailer.
    ok = avcodec_send_frame(encoder, nullptr) >= 0;
    drain();
    ok = ok && av_write_trailer(output) >= 0;
  }
  // Reached on failure too. The file is closed separately because freeing the context does not
  // close it.
  if (output && output->pb) avio_closep(&output->pb);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&encoder);
  avformat_free_context(output);
  return ok;
}
