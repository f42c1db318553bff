// Crash tests of file writers: a forked child writes again and again until it
// is killed with SIGKILL at a seeded moment after its first write, and the
// test then checks what the kill left on disk.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

// Runs rounds of: fork a child calling write(0), write(1), ... for ever; wait
// for its first write; sleep a seeded 0..maxDelayMicroseconds; kill it; check().
inline void KillWhileWriting(int rounds, std::uint32_t seed, int maxDelayMicroseconds,
                             const std::function<void(std::uint64_t i)>& write,
                             const std::function<void()>& check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, maxDelayMicroseconds);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (std::uint64_t i = 0;; ++i) {
        write(i);
        if (i == 0) {
          static_cast<void>(::write(ready[1], "r", 1));
          close(ready[1]);
        }
      }
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    poll(&wait, 1, 5000);  // the child has written once, or is gone
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    check();
  }
}
