/*
 * Reads the steady clock and sleeps, unless a replacement function is installed. Each call looks
 * up the replacement afresh, so a setter takes effect from the next call on.
 */
#include "platform/window/PlatClock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

std::function<uint32_t()>& ClockSource() {
  // Built on first use, so a call during static initialisation also finds it ready.
  static std::function<uint32_t()> source;
  return source;
}

std::function<void(uint32_t)>& SleepSource() {
  static std::function<void(uint32_t)> source;
  return source;
}

}  // namespace

uint32_t platGetTime() {
  if (ClockSource()) return ClockSource()();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void platSleep(uint32_t milliseconds) {
  if (SleepSource()) {
    SleepSource()(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t platGetMicroseconds() {
  // Widened before multiplying, so the product is not cut to 32 bits.
  if (ClockSource()) return uint64_t(ClockSource()()) * 1000;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void platSleepMicroseconds(uint64_t microseconds) {
  if (SleepSource()) {
    // Rounds up: 1 microsecond still sleeps 1 millisecond, 1001 sleep 2, and 0 stays 0.
    SleepSource()(uint32_t((microseconds + 999) / 1000));
    return;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void platSetClockSource(std::function<uint32_t()> clock) { ClockSource() = std::move(clock); }

void platSetSleepSource(std::function<void(uint32_t)> sleep) { SleepSource() = std::move(sleep); }
