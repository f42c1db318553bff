// A sound file decoded from memory with libsndfile (WAV, AIFF, OGG Vorbis,
// FLAC, MP3). The bytes are not copied: they must outlive the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/Source.h"

struct sf_private_tag;  // libsndfile's SNDFILE

class audSoundFile final : public audSource {
 public:
  // Null when the bytes are no sound file libsndfile reads.
  [[nodiscard]] static std::unique_ptr<audSoundFile> Open(const void* data, size_t size);
  ~audSoundFile() override;
  audSoundFile(const audSoundFile&) = delete;
  audSoundFile& operator=(const audSoundFile&) = delete;

  [[nodiscard]] int Read(float* out, int frames) override;
  [[nodiscard]] bool Seek(uint64_t frame) override;
  uint64_t Length() const override { return m_Frames; }
  int Chans() const override { return m_Chans; }
  int Freq() const override { return m_Freq; }

  // Uncompressed PCM or float data in a WAV or AIFF container.
  bool IsPlain() const;
  bool Is8Bit() const;

  // Cursor over the caller's bytes, read by libsndfile's virtual I/O.
  struct Cursor {
    const unsigned char* data = nullptr;
    int64_t size = 0;
    int64_t pos = 0;
  };

 private:
  audSoundFile() = default;

  Cursor m_Cursor;
  sf_private_tag* m_File = nullptr;
  int m_Format = 0;
  int m_Chans = 0;
  int m_Freq = 0;
  uint64_t m_Frames = 0;
};
