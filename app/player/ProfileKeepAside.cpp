#include "app/player/ProfileKeepAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/player/ProfileLog.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCopyMark = ".damaged-";
// Far more copies of one file than a player ever gathers; bounds the search.
constexpr int kMaxCopies = 10000;

// Renames without replacing an existing entry; errno as the system's rename.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails on an existing entry.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) == 0) return true;
  const int error = errno;
  ::unlink(to.c_str());
  errno = error;
  return false;
}

}  // namespace

bool IsDamagedCopyName(std::string_view name) {
  const size_t at = name.rfind(kCopyMark);
  if (at == std::string_view::npos) return false;
  const std::string_view digits = name.substr(at + kCopyMark.size());
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

fs::path KeepDamagedFile(const fs::path& file, std::string_view reason, PlayerFileKind kind) {
  const std::string why(reason);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // Nothing there (a folder on the way is no folder): nothing to keep.
  if (status.type() == fs::file_type::not_found) return {};
  if (!fs::is_regular_file(status)) {
    LogProfileError("%s refused: %s", file.c_str(), why.c_str());
    return {};
  }
  for (int n = 1; n <= kMaxCopies; ++n) {
    fs::path copy = file;
    copy += std::string(kCopyMark) + std::to_string(n);
    if (RenameNoReplace(file, copy)) {
      LogProfileError("%s refused: %s; kept as %s", file.c_str(), why.c_str(), copy.c_str());
      NoticeDamagedFile(kind, copy.filename().string());
      return copy;
    }
    if (errno != EEXIST) break;
  }
  LogProfileError("%s refused: %s; it could not be kept aside: %s", file.c_str(), why.c_str(),
                  std::strerror(errno));
  return {};
}
