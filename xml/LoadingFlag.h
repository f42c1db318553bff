// A "being loaded" mark kept in a record that the main thread and the image
// preloader thread may both try to load. Taking it is one atomic step, so
// only one thread loads; copies take the value and compare by it, so the
// record stays a plain copyable value.
#pragma once

#include <atomic>

class TLoadingFlag {
 public:
  TLoadingFlag() = default;
  TLoadingFlag(const TLoadingFlag& other) : m_Set(other.IsSet()) {}
  TLoadingFlag& operator=(const TLoadingFlag& other) {
    m_Set.store(other.IsSet());
    return *this;
  }

  // True for the one caller that found the flag clear and set it; false while
  // another load holds it.
  [[nodiscard]] bool TryBegin() {
    bool expected = false;
    return m_Set.compare_exchange_strong(expected, true);
  }
  void End() { m_Set.store(false); }
  bool IsSet() const { return m_Set.load(); }

  bool operator==(const TLoadingFlag& other) const { return IsSet() == other.IsSet(); }

 private:
  std::atomic<bool> m_Set{false};
};
