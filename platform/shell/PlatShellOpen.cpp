/*
 * Checks a target, then either hands it to a replacement launcher or starts xdg-open and remembers
 * its process id. One function-local Openers object holds the launcher and the running children,
 * and its lock covers both. Ended children are collected before the real opener starts again and
 * by platReapShellChildren.
 */
#include "platform/shell/PlatShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text/AsciiCase.h"

extern char** environ;

namespace {

struct Openers {
  std::mutex lock;
  std::vector<pid_t> children;  // started and not yet reaped
  std::function<bool(const std::string&)> launcher;
};

Openers& TheOpeners() {
  static Openers openers;
  return openers;
}

// A regular file inside the folder (after resolving links and "..").
bool IsFileInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code ec;
  const auto canonicalFile = std::filesystem::canonical(file, ec);
  if (ec || !std::filesystem::is_regular_file(canonicalFile, ec)) return false;
  const auto canonicalFolder = std::filesystem::canonical(folder, ec);
  if (ec) return false;
  // Compared by path element: for folder /g/a, the file /g/ab/x gives "../ab/x" and is refused,
  // where a text prefix test would accept it.
  const auto rel = canonicalFile.lexically_relative(canonicalFolder);
  return !rel.empty() && *rel.begin() != "..";
}

void ReapLocked(Openers& openers) {
  // waitpid answers 0 only while the child still runs; its pid or an error drops the entry.
  std::erase_if(openers.children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool platShellOpen(std::string_view target, const std::filesystem::path& gameFolder) {
  std::string argument;
  if (StartsWithIgnoringAsciiCase(target, "http://") ||
      StartsWithIgnoringAsciiCase(target, "https://")) {
    argument = target;
  } else {
    if (target.empty()) return false;
    std::filesystem::path file(target);
    if (file.is_relative()) file = gameFolder / file;
    if (!IsFileInside(file, gameFolder)) return false;
    argument = file.string();
  }

  Openers& openers = TheOpeners();
  std::lock_guard<std::mutex> guard(openers.lock);
  // Runs with the lock held, so a launcher must not call back into these functions.
  if (openers.launcher) return openers.launcher(argument);
  ReapLocked(openers);
  // argv needs writable, zero-terminated text, hence the local strings.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  openers.children.push_back(pid);
  return true;
}

void platSetShellLauncher(std::function<bool(const std::string& argument)> launcher) {
  Openers& openers = TheOpeners();
  std::lock_guard<std::mutex> guard(openers.lock);
  openers.launcher = std::move(launcher);
}

void platReapShellChildren() {
  Openers& openers = TheOpeners();
  std::lock_guard<std::mutex> guard(openers.lock);
  ReapLocked(openers);
}
