/*
 * Replaces whole files by way of a rename and reads small ones under a size limit, directly on
 * POSIX calls. A write is guarded by a TemporaryFile, whose destructor cleans up on an early
 * return, until the rename gives the data its final name. Failures travel through errno, which
 * Fail turns into text, so nothing may disturb errno between the failing call and Fail. The fault
 * hook is process-wide and acts inside the same chain, so a simulated failure takes the same
 * cleanup path as a real one.
 */
#include "platform/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".safewrite-";
constexpr size_t kTemporarySuffixLength = 6;  // mkostemp's XXXXXX

std::atomic<SafeWriteFaultHook> g_FaultHook{nullptr};

// True when the test hook makes the step fail; errno is then set as an I/O
// error would set it.
bool Faulted(SafeWriteStep step) {
  // One load serves both the test and the call, so a hook cleared meanwhile on another thread
  // cannot be called as null.
  const SafeWriteFaultHook hook = g_FaultHook.load();
  if (!hook || !hook(step)) return false;
  errno = EIO;
  return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
 public:
  TemporaryFile(int fd, std::string path) : m_Fd(fd), m_Path(std::move(path)) {}
  ~TemporaryFile() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (!m_Path.empty()) ::unlink(m_Path.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return m_Fd; }
  const std::string& Path() const { return m_Path; }
  bool Close() {
    const int fd = m_Fd;
    // Cleared before the result is known, so the destructor does not close the same number again,
    // which could by then belong to another file.
    m_Fd = -1;
    return ::close(fd) == 0;
  }
  // The file was renamed away: nothing is left to remove.
  void Release() { m_Path.clear(); }

 private:
  int m_Fd;
  std::string m_Path;
};

bool Fail(std::string* reason, const char* step) {
  if (reason) {
    *reason = step;
    reason->append(": ").append(std::strerror(errno));
  }
  return false;
}

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // File systems that cannot sync a folder say EINVAL; nothing more can be done.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  // close may change errno, which the caller's Fail still needs.
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

}  // namespace

void SetSafeWriteFaultHook(SafeWriteFaultHook hook) { g_FaultHook.store(hook); }

bool WriteFileSafely(const fs::path& path, std::span<const uint8_t> bytes, std::string* reason) {
  // The temporary file sits beside the target because rename cannot cross file systems; a bare
  // file name means the current folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string pattern = (folder / kTemporaryPrefix).string();
  pattern.append(kTemporarySuffixLength, 'X');

  if (Faulted(SafeWriteStep::Create)) return Fail(reason, "create");
  // mkostemp replaces the X's in pattern, so pattern holds the real name from here on. The file
  // starts with access for its owner only.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Fail(reason, "create");
  TemporaryFile temporary(fd, pattern);

  // A file that is replaced keeps its permission bits.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(temporary.Fd(), old.st_mode & 07777);

  // Two halves give the fault hook a partly written file to fail on: 5 bytes go out as 2, then 3.
  const size_t half = bytes.size() / 2;
  if (!WriteAll(temporary.Fd(), bytes.first(half)) || Faulted(SafeWriteStep::Write) ||
      !WriteAll(temporary.Fd(), bytes.subspan(half)))
    return Fail(reason, "write");
  // The bytes must be on disk before the rename, or a power loss could leave the final name on an
  // incomplete file.
  if (Faulted(SafeWriteStep::Sync) || ::fsync(temporary.Fd()) != 0) return Fail(reason, "sync");
  if (!temporary.Close()) return Fail(reason, "close");
  if (Faulted(SafeWriteStep::Rename) || ::rename(temporary.Path().c_str(), path.c_str()) != 0)
    return Fail(reason, "rename");
  temporary.Release();
  if (!SyncFolder(folder)) return Fail(reason, "sync folder");
  return true;
}

bool IsSafeWriteTemporaryName(std::string_view fileName) {
  if (fileName.size() != kTemporaryPrefix.size() + kTemporarySuffixLength ||
      !fileName.starts_with(kTemporaryPrefix))
    return false;
  for (char c : fileName.substr(kTemporaryPrefix.size())) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return false;
  }
  return true;
}

// Must not run while a write is under way in the folder, since its live temporary file looks just
// like a stale one. A file that cannot be removed is passed over without a report.
void RemoveStaleTemporaryFiles(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!IsSafeWriteTemporaryName(it->path().filename().string())) continue;
    std::error_code statusError;
    if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError) continue;
    fs::remove(it->path(), statusError);
  }
}

SmallFileStatus ReadSmallFile(const fs::path& path, size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? SmallFileStatus::Missing : SmallFileStatus::Unreadable;
  struct stat info {};
  SmallFileStatus status = SmallFileStatus::Read;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    status = SmallFileStatus::Unreadable;
  } else if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
    status = SmallFileStatus::TooLarge;
  } else {
    // Read to the end, whatever the size said: the file may have grown.
    uint8_t chunk[4096];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        status = SmallFileStatus::Unreadable;
        break;
      }
      if (got == 0) break;
      // Tested before the append, so bytes never grows past maxBytes even when the file grew after
      // fstat.
      if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
        status = SmallFileStatus::TooLarge;
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
  }
  ::close(fd);
  if (status != SmallFileStatus::Read) bytes.clear();
  return status;
}
