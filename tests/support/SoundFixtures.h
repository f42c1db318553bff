// Tiny sound files built in memory for the audio tests: WAV by hand, other
// formats encoded with libsndfile, and a small four-channel MOD.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<unsigned char>;

// 16-bit PCM WAV of interleaved samples.
Bytes MakeWav16(const std::vector<int16_t>& samples, int chans, int freq);
// 8-bit (unsigned) PCM WAV.
Bytes MakeWav8(const std::vector<uint8_t>& samples, int chans, int freq);
// Encodes interleaved float samples with libsndfile; `format` is a libsndfile
// SF_FORMAT_* major | subtype. Empty when libsndfile cannot write it.
Bytes EncodeSound(const std::vector<float>& samples, int chans, int freq, int format);
// A MOD of two orders (patterns 0 and 1) at speed 1, one looping square-wave
// sample played on channel 0 in pattern 0 and channel 1 in pattern 1.
Bytes MakeMod();

// Samples 0..n-1 scaled so that sample i is i * step (16-bit).
std::vector<int16_t> Ramp(int n, int16_t step);
