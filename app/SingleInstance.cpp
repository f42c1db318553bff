/*
 * Keeps a second copy of the game from running by holding an flock on a per-title file, and passes
 * raise requests through a FIFO. Acquire builds both paths, takes the lock and, as its holder,
 * opens both ends of the FIFO; a copy that finds the lock held writes one byte and reports
 * Running. The holder then polls TakeRaiseRequest. Trouble with the lock or the FIFO is logged and
 * does not stop the game.
 */
#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

constexpr size_t kMaxNameLength = 64;

bool IsPlainNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_';
}

// An open file of ours of the wanted kind.
bool IsOwnFile(int fd, mode_t kind) {
  struct stat info {};
  return fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == kind && info.st_uid == getuid();
}

void Refuse(const std::filesystem::path& path, const char* what) {
  std::fprintf(stderr, "One running copy is not checked: %s %s (%s)\n", what, path.c_str(),
               std::strerror(errno));
}

}  // namespace

std::string SingleInstanceName(std::u16string_view title) {
  std::string name;
  for (char16_t c : title) {
    if (name.size() == kMaxNameLength) break;
    // Each UTF-16 unit becomes one character, so "My Game!" gives "My_Game_" and a character
    // outside the basic plane gives two underscores.
    name += IsPlainNameCharacter(c) ? static_cast<char>(c) : '_';
  }
  return name.empty() ? "game" : name;
}

void SingleInstancePaths(std::u16string_view title, std::filesystem::path* lockFile,
                         std::filesystem::path* fifo) {
  std::string stem = SingleInstanceName(title);
  std::filesystem::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative value is ignored, as it would make the lock depend on the working folder.
  if (runtime && *runtime == '/') {
    folder = runtime;
  } else {
    std::error_code error;
    folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    stem += '-';
    stem += std::to_string(getuid());
  }
  if (lockFile) *lockFile = folder / (stem + ".lock");
  if (fifo) *fifo = folder / (stem + ".fifo");
}

CSingleInstance g_SingleInstance;

CSingleInstance::~CSingleInstance() { Close(); }

void CSingleInstance::Close() {
  // The lock goes last, so no other copy can become the holder while this one still has the FIFO
  // open.
  for (int* fd : {&m_FifoKeepFd, &m_FifoFd, &m_LockFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

CSingleInstance::EResult CSingleInstance::Acquire(std::u16string_view title) {
  // Frees what an earlier Acquire still holds, so a repeated call does not collide with its own
  // lock.
  Close();
  std::filesystem::path lockPath, fifoPath;
  SingleInstancePaths(title, &lockPath, &fifoPath);

  // O_NOFOLLOW refuses a symbolic link of that name. O_CLOEXEC keeps the descriptor out of
  // programs started by the game, which would otherwise hold the lock after the game ends.
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock < 0) {
    Refuse(lockPath, "can't open the lock");
    return EResult::NoLock;
  }
  if (!IsOwnFile(lock, S_IFREG)) {
    // Refuse prints errno, which a mismatch of kind or owner does not set.
    errno = EPERM;
    Refuse(lockPath, "the lock is not a file of this user:");
    ::close(lock);
    return EResult::NoLock;
  }
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    // errno is read at once, because the logging and close calls below may change it.
    const bool held = errno == EWOULDBLOCK;
    if (!held) Refuse(lockPath, "can't take the lock");
    ::close(lock);
    if (!held) return EResult::NoLock;
    // The running copy reads the FIFO each frame; without a reader the
    // open fails at once and the request is simply lost.
    const int fifo = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fifo >= 0) {
      // A full FIFO already holds a request.
      if (IsOwnFile(fifo, S_IFIFO) && ::write(fifo, &kRaiseByte, 1) != 1) errno = 0;
      ::close(fifo);
    }
    return EResult::Running;
  }
  m_LockFd = lock;

  // Only the lock's holder makes the FIFO; anything else of that name goes.
  struct stat info {};
  if (lstat(fifoPath.c_str(), &info) == 0 &&
      (!S_ISFIFO(info.st_mode) || info.st_uid != getuid()))
    ::unlink(fifoPath.c_str());
  // EEXIST is accepted: a FIFO left by an earlier run is used again once its kind and owner are
  // checked below.
  if (mkfifo(fifoPath.c_str(), 0600) != 0 && errno != EEXIST) {
    Refuse(fifoPath, "can't make the FIFO");
    return EResult::First;
  }
  // The read end must open first, since a non-blocking open for writing fails while the FIFO has
  // no reader.
  m_FifoFd = ::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (m_FifoFd >= 0 && IsOwnFile(m_FifoFd, S_IFIFO))
    m_FifoKeepFd = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  // Without both ends the FIFO is given up, yet the lock is held, so the result stays First and
  // TakeRaiseRequest answers false.
  if (m_FifoFd < 0 || m_FifoKeepFd < 0) {
    Refuse(fifoPath, "can't open the FIFO");
    if (m_FifoFd >= 0) ::close(m_FifoFd);
    m_FifoFd = -1;
  }
  return EResult::First;
}

bool CSingleInstance::TakeRaiseRequest() {
  if (m_FifoFd < 0) return false;
  bool asked = false;
  char bytes[64];
  for (;;) {
    const ssize_t got = ::read(m_FifoFd, bytes, sizeof bytes);
    // With our own write end open, an empty FIFO ends the loop with -1 and EAGAIN. Several waiting
    // requests are drained into one true answer.
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i)
      if (bytes[i] == kRaiseByte) asked = true;
  }
  return asked;
}
