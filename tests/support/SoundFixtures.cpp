/*
 * Builds small sound files as byte vectors. The WAV makers get a 44-byte header from WavHeader and
 * append the samples to it. The encoder gives libsndfile five callbacks that treat a Sink as a
 * file in memory, then returns the Sink's bytes. The MOD is laid out field by field in file order.
 * Nothing is kept between calls, so the functions can be used in any order.
 */
#include "support/SoundFixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Low byte first, as RIFF stores numbers; bits above the sixteenth are dropped, so 0x12345 gives
// 45 23.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutText(Bytes& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

Bytes WavHeader(uint32_t dataBytes, int chans, int freq, int bits) {
  Bytes b;
  PutText(b, "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 44 header bytes less 8 is 36, plus
  // the data.
  Put32(b, 36 + dataBytes);
  PutText(b, "WAVE");
  PutText(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(chans));
  Put32(b, static_cast<uint32_t>(freq));
  // Bytes per second, then bytes per frame: 44100 Hz in 16-bit stereo gives 176400 and 4.
  Put32(b, static_cast<uint32_t>(freq * chans * bits / 8));
  Put16(b, static_cast<uint32_t>(chans * bits / 8));
  Put16(b, static_cast<uint32_t>(bits));
  PutText(b, "data");
  Put32(b, dataBytes);
  return b;
}

// pos may stand past the end after a seek: a read there gives 0 bytes, and a write fills the gap
// with zeros.
struct Sink {
  Bytes bytes;
  sf_count_t pos = 0;
};

sf_count_t SinkLength(void* u) {
  return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size());
}
sf_count_t SinkSeek(sf_count_t offset, int whence, void* u) {
  auto* s = static_cast<Sink*>(u);
  const sf_count_t base = whence == SEEK_CUR   ? s->pos
                          : whence == SEEK_END ? static_cast<sf_count_t>(s->bytes.size())
                                               : 0;
  s->pos = base + offset;
  return s->pos;
}
sf_count_t SinkRead(void* ptr, sf_count_t count, void* u) {
  auto* s = static_cast<Sink*>(u);
  // Limits the read to what is left: with 10 bytes, pos 8 and count 4 it gives 2. The max keeps a
  // pos past the end from giving a negative count.
  const sf_count_t n =
      std::max<sf_count_t>(0, std::min(count, static_cast<sf_count_t>(s->bytes.size()) - s->pos));
  if (n > 0) std::memcpy(ptr, s->bytes.data() + s->pos, static_cast<size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t SinkWrite(const void* ptr, sf_count_t count, void* u) {
  auto* s = static_cast<Sink*>(u);
  const auto end = static_cast<size_t>(s->pos + count);
  // Grows only when the write passes the end, so a header rewritten after a seek back keeps the
  // data behind it.
  if (s->bytes.size() < end) s->bytes.resize(end);
  std::memcpy(s->bytes.data() + s->pos, ptr, static_cast<size_t>(count));
  s->pos += count;
  return count;
}
sf_count_t SinkTell(void* u) { return static_cast<Sink*>(u)->pos; }

}  // namespace

Bytes MakeWav16(const std::vector<int16_t>& samples, int chans, int freq) {
  Bytes b = WavHeader(static_cast<uint32_t>(samples.size() * 2), chans, freq, 16);
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

Bytes MakeWav8(const std::vector<uint8_t>& samples, int chans, int freq) {
  Bytes b = WavHeader(static_cast<uint32_t>(samples.size()), chans, freq, 8);
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

Bytes EncodeSound(const std::vector<float>& samples, int chans, int freq, int format) {
  Sink sink;
  SF_VIRTUAL_IO io{SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
  SF_INFO info{};
  info.channels = chans;
  info.samplerate = freq;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (!file) return {};
  // libsndfile counts frames here, not samples: 6 stereo samples are 3 frames. chans must not be
  // 0.
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / chans));
  // Closing writes out what libsndfile still holds and completes the header, so the bytes are
  // taken only afterwards.
  sf_close(file);
  return sink.bytes;
}

// The size is fixed: 20 title bytes, 31 headers of 30, 2 + 128 bytes of song order and a 4-byte
// tag make 1084; two patterns of 1024 and 64 sample bytes bring it to 3196.
Bytes MakeMod() {
  Bytes b(20, 0);  // title
  const int sampleWords = 32;
  for (int i = 0; i < 31; ++i) {
    Bytes header(30, 0);
    if (i == 0) {
      header[22] = 0;
      header[23] = sampleWords;  // length in words, big-endian
      header[25] = 64;           // volume
      header[28] = 0;
      header[29] = sampleWords;  // loop the whole sample
    } else {
      // A loop length of one word is the MOD way of saying that a sample does not loop.
      header[29] = 1;
    }
    b.insert(b.end(), header.begin(), header.end());
  }
  b.push_back(2);    // song length
  b.push_back(127);  // restart
  Bytes orders(128, 0);
  orders[1] = 1;
  b.insert(b.end(), orders.begin(), orders.end());
  PutText(b, "M.K.");
  const int period = 428;
  for (int pattern = 0; pattern < 2; ++pattern) {
    Bytes cells(64 * 4 * 4, 0);
    unsigned char* note = &cells[static_cast<size_t>(pattern) * 4];  // row 0, channel = pattern
    // The period is split over two bytes: 428 is 0x1AC, so 0x01 and 0xAC.
    note[0] = static_cast<unsigned char>(period >> 8);
    note[1] = period & 0xFF;
    note[2] = 0x10;                        // sample 1
    unsigned char* speed = &cells[3 * 4];  // row 0, channel 3: speed 1
    speed[2] = 0x0F;
    speed[3] = 0x01;
    b.insert(b.end(), cells.begin(), cells.end());
  }
  // Samples are signed bytes: 32 of +64, then 32 of 0xC0, which is -64.
  for (int i = 0; i < sampleWords * 2; ++i) b.push_back(i < sampleWords ? 64 : 0xC0);
  return b;
}

std::vector<int16_t> Ramp(int n, int16_t step) {
  std::vector<int16_t> v(static_cast<size_t>(n));
  // The product is an int cut to 16 bits, so large ramps wrap: step 1000 at i = 33 gives -32536.
  for (int i = 0; i < n; ++i) v[i] = static_cast<int16_t>(i * step);
  return v;
}
