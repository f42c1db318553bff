// The entry points of a harness, as libFuzzer calls them; the replay program
// calls the same ones with the files kept in the repository.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: set-up once per process, before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// Splits a harness input: the first byte picks what the rest is fed to.
struct FuzzSplit {
  FuzzSplit(const uint8_t* data, size_t size)
      : selector(size ? data[0] : 0), rest(size ? data + 1 : data), restSize(size ? size - 1 : 0) {}
  uint8_t selector;
  const uint8_t* rest;
  size_t restSize;
};
