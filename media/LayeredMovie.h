// One running layered movie, shared by every owner that acquired its name:
// its name, use count, description and flags.
#pragma once

#include <string>

struct TTamselMovie;

class CLayeredMovie {
 public:
  // Bit of the flags: the movie restarts by itself after its end.
  static constexpr int kRepeat = 1;

  std::string name;
  int use_count = 1;
  const TTamselMovie* description = nullptr;
  int flags = 0;

  void SetFlags(int bits) { flags |= bits; }
};
