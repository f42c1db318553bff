/*
 * Decodes sound bytes held in memory into interleaved floats through libsndfile's virtual I/O.
 * Open points a cursor at the bytes, and libsndfile then calls the Cursor functions with it
 * whenever it needs input. Read and Seek share the position libsndfile keeps, so a Read goes on
 * where the last one or a Seek left off.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {

using Cursor = audSoundFile::Cursor;

sf_count_t CursorLength(void* user) { return static_cast<Cursor*>(user)->size; }

// A target before the start gives -1 and leaves the cursor alone; one past the end is accepted,
// and CursorRead then gives 0 bytes.
sf_count_t CursorSeek(sf_count_t offset, int whence, void* user) {
  auto* c = static_cast<Cursor*>(user);
  sf_count_t base = whence == SEEK_CUR ? c->pos : whence == SEEK_END ? c->size : 0;
  const sf_count_t pos = base + offset;
  if (pos < 0) return -1;
  c->pos = pos;
  return pos;
}

sf_count_t CursorRead(void* ptr, sf_count_t count, void* user) {
  auto* c = static_cast<Cursor*>(user);
  // At size 100 and pos 90 a request for 16 bytes gets 10; past the end the difference is negative
  // and becomes 0.
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, c->size - c->pos));
  if (n > 0) std::memcpy(ptr, c->data + c->pos, static_cast<size_t>(n));
  c->pos += n;
  return n;
}

sf_count_t CursorWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t CursorTell(void* user) { return static_cast<Cursor*>(user)->pos; }

}  // namespace

std::unique_ptr<audSoundFile> audSoundFile::Open(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  std::unique_ptr<audSoundFile> file(new audSoundFile());
  // libsndfile holds the address of this cursor until sf_close, so it lives in the heap object and
  // not on the stack.
  file->m_Cursor = Cursor{static_cast<const unsigned char*>(data), static_cast<int64_t>(size), 0};
  SF_VIRTUAL_IO io{CursorLength, CursorSeek, CursorRead, CursorWrite, CursorTell};
  SF_INFO info{};
  file->m_File = sf_open_virtual(&io, SFM_READ, &info, &file->m_Cursor);
  if (!file->m_File) return nullptr;
  // The handle is already open here; the destructor closes it as the pointer goes out of scope.
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) return nullptr;
  file->m_Format = info.format;
  file->m_Chans = info.channels;
  file->m_Freq = info.samplerate;
  file->m_Frames = static_cast<uint64_t>(info.frames);
  return file;
}

audSoundFile::~audSoundFile() {
  if (m_File) sf_close(m_File);
}

int audSoundFile::Read(float* out, int frames) {
  if (frames <= 0) return 0;
  const sf_count_t n = sf_readf_float(m_File, out, frames);
  return n > 0 ? static_cast<int>(n) : 0;
}

bool audSoundFile::Seek(uint64_t frame) {
  if (frame > m_Frames) return false;
  return sf_seek(m_File, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

bool audSoundFile::IsPlain() const {
  const int major = m_Format & SF_FORMAT_TYPEMASK;
  const int sub = m_Format & SF_FORMAT_SUBMASK;
  const bool container = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX ||
                         major == SF_FORMAT_AIFF || major == SF_FORMAT_RF64;
  const bool pcm = sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 ||
                   sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT ||
                   sub == SF_FORMAT_DOUBLE;
  // Both must hold: a WAV with ADPCM data passes the container test but not this one.
  return container && pcm;
}

bool audSoundFile::Is8Bit() const {
  const int sub = m_Format & SF_FORMAT_SUBMASK;
  return sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8;
}
