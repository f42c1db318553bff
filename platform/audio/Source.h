// Where a channel's frames come from: decoded sample data in memory, a
// decoder over a file in memory, or a tracker module.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class audSource {
 public:
  virtual ~audSource() = default;
  // Reads up to `frames` interleaved frames of Chans() floats; 0 at the end.
  [[nodiscard]] virtual int Read(float* out, int frames) = 0;
  [[nodiscard]] virtual bool Seek(uint64_t frame) = 0;
  virtual uint64_t Length() const = 0;  // frames
  virtual int Chans() const = 0;
  virtual int Freq() const = 0;
};

// A sample's decoded frames, shared by all of its playbacks.
struct audSampleData {
  std::vector<float> frames;  // interleaved
  int chans = 1;
  int freq = 44100;
  uint64_t Length() const { return chans ? frames.size() / chans : 0; }
};

class audSampleSource final : public audSource {
 public:
  explicit audSampleSource(std::shared_ptr<const audSampleData> data) : m_Data(std::move(data)) {}
  [[nodiscard]] int Read(float* out, int frames) override;
  [[nodiscard]] bool Seek(uint64_t frame) override;
  uint64_t Length() const override { return m_Data->Length(); }
  int Chans() const override { return m_Data->chans; }
  int Freq() const override { return m_Data->freq; }

 private:
  std::shared_ptr<const audSampleData> m_Data;
  uint64_t m_Pos = 0;
};
