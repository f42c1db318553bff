#include "gui/ScreenLog.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// The scene loader thread may show a dialog.
std::atomic<bool> s_On{false};

}  // namespace

void SetScreenLog(bool on) { s_On.store(on, std::memory_order_relaxed); }

void LogScreenState(std::string_view kind, std::string_view name) {
  if (!s_On.load(std::memory_order_relaxed)) return;
  // One write of the whole line, so that lines of two threads never mix.
  const std::string line = "screen: " + std::string(kind) + " " + std::string(name) + "\n";
  std::fputs(line.c_str(), stderr);
}
