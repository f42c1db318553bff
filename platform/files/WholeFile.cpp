#include "platform/files/WholeFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void* ReadWholeFile(const std::filesystem::path& path, uint32_t* size) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  uintmax_t length = std::filesystem::file_size(path, error);
  // The size travels as 32 bits and the buffer holds one more byte.
  if (error || length >= UINT32_MAX) return nullptr;

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return nullptr;
  std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::malloc(length + 1)));
  if (!buffer) return nullptr;
  // A short read means the file changed under us: not the whole file.
  if (std::fread(buffer.get(), 1, length, file.get()) != length) return nullptr;
  buffer.get()[length] = '\0';
  if (size) *size = static_cast<uint32_t>(length);
  return buffer.release();
}
