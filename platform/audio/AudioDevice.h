// The SDL audio output: 32-bit float stereo at the mixer's rate, pulling
// frames from a callback on SDL's audio thread.
#pragma once

#include <cstdint>
#include <string>

class audDevice {
 public:
  using Callback = void (*)(void* user, float* out, int frames);

  audDevice() = default;
  ~audDevice() { Close(); }
  audDevice(const audDevice&) = delete;
  audDevice& operator=(const audDevice&) = delete;

  // False when there is no real output: SDL's audio fails, its driver is
  // the dummy (or disk) one, or the default device refuses to open.
  [[nodiscard]] bool Open(int freq, Callback callback, void* user);
  // Waits for a running callback to return; call without the mixer's lock.
  void Close();
  bool IsOpen() const { return m_Device != 0; }
  const std::string& Description() const { return m_Description; }

 private:
  static void Pull(void* self, uint8_t* stream, int bytes);

  uint32_t m_Device = 0;
  Callback m_Callback = nullptr;
  void* m_User = nullptr;
  std::string m_Description;
};
