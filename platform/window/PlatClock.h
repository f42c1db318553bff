// Millisecond clock and sleep of the window layer. Both can be replaced so
// that timing-dependent code runs deterministically under test.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t platGetTime();
void platSleep(uint32_t milliseconds);
// The same clock in microseconds (its milliseconds are platGetTime's), and a
// sleep of microseconds; a replaced clock and sleep serve them in whole
// milliseconds.
uint64_t platGetMicroseconds();
void platSleepMicroseconds(uint64_t microseconds);

// Replace the clock or the sleep; an empty function restores the real one.
void platSetClockSource(std::function<uint32_t()> clock);
void platSetSleepSource(std::function<void(uint32_t)> sleep);
