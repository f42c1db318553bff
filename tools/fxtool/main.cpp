// fxtool: turns the text form of a particle effect into its binary file
// ("compile") and a binary file back into text ("dump"); see
// docs/ParticleEffects.md.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/EffectFile.h"
#include "platform/particles/EffectText.h"

namespace {

namespace fs = std::filesystem;

// Nothing is returned only when the file cannot be opened; an empty file gives an empty vector,
// which counts as read.
std::optional<std::vector<uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteFile(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  // A failed opening also leaves the stream in a failed state and turns the write into a no-op, so
  // this one test covers both.
  return bool(out);
}

// Returns the exit code 1 so that callers can report and leave in one statement; stdout stays free
// for the dumped text.
int Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "fxtool: %s: %s\n", where.c_str(), what.c_str());
  return 1;
}

// The effect is built and read back in memory first, so a source that is refused leaves an
// existing output file untouched.
int Compile(const fs::path& source, const fs::path& output, const fs::path& images) {
  const std::optional<std::vector<uint8_t>> text = ReadFile(source);
  if (!text) return Fail(source.string(), "cannot read");
  // The name is tested before it is joined, because an absolute path on the right of "/" would
  // replace the folder. A refused name and an unreadable image look the same to the parser.
  const fxImageSource lookup = [&images](const std::string& name) {
    return fxIsImageNameAllowed(name) ? ReadFile(images / name) : std::nullopt;
  };
  fxEffectDesc effect;
  std::string error;
  // The view borrows the bytes of text, which must outlive the parsing.
  const std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
  if (!fxParseEffectText(view, lookup, effect, error)) return Fail(source.string(), error);
  const std::vector<uint8_t> bytes = fxWriteEffect(effect);
  // Reading the result back reports every value outside the file's limits.
  fxEffectDesc check;
  if (!fxReadEffect(bytes, check, error)) return Fail(source.string(), error);
  if (!WriteFile(output, bytes.data(), bytes.size())) return Fail(output.string(), "cannot write");
  return 0;
}

int Dump(const fs::path& file, const char* output) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFile(file);
  if (!bytes) return Fail(file.string(), "cannot read");
  fxEffectDesc effect;
  std::string error;
  if (!fxReadEffect(*bytes, effect, error)) return Fail(file.string(), error);
  const std::string text = fxPrintEffectText(effect);
  // Without an output path the text goes to stdout, and a short write shows only in the exit code.
  if (!output) return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
  return WriteFile(output, text.data(), text.size()) ? 0 : Fail(output, "cannot write");
}

// Exit code 2 sets a wrong call apart from a failed job, which gives 1.
int Usage() {
  std::fprintf(stderr,
               "usage: fxtool compile SOURCE OUTPUT [--images FOLDER]\n"
               "       fxtool dump FILE [OUTPUT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "compile") == 0) {
    // Images are sought beside the source by default: "fx/a.txt" gives "fx", and a bare "a.txt"
    // gives an empty path, meaning the current folder.
    fs::path images = fs::path(argv[2]).parent_path();
    // The count is tested first, so argv[4] is read only when it exists; five arguments, or six
    // with another option, end in the usage text.
    if (argc == 6 && std::strcmp(argv[4], "--images") == 0)
      images = argv[5];
    else if (argc != 4)
      return Usage();
    return Compile(argv[2], argv[3], images);
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "dump") == 0)
    return Dump(argv[2], argc == 4 ? argv[3] : nullptr);
  return Usage();
}
