/*
 * Turns a description file into a parsed TinyXML document, from disk first when asked, then from
 * the virtual file system. Both loaders copy the bytes into a string, whose c_str gives the parser
 * a terminated text, and return null on failure so that the caller can try the next source.
 */
#include "xml/DescriptionFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/XmlText.h"
#include "platform/files/DataRoot.h"
#include "platform/files/PathResolver.h"

namespace {

// Lets unique_ptr release the buffer from Read with std::free, also on an early return.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// The text with line ends as TinyXML's own file loading leaves them: CR LF
// and a lone CR become LF.
std::string WithLineFeeds(const char* data, uint32_t size) {
  std::string text;
  text.reserve(size);
  for (uint32_t i = 0; i < size; ++i) {
    if (data[i] != '\r') {
      text += data[i];
      continue;
    }
    // Each CR gives one LF and swallows an LF right after it: "a\r\n\rb" becomes "a\n\nb". The
    // size check keeps a final CR from looking past the data.
    text += '\n';
    if (i + 1 < size && data[i + 1] == '\n') ++i;
  }
  return text;
}

std::unique_ptr<TiXmlDocument> LoadFromDisk(const char* path, XmlPartial partial) {
  uint32_t size = 0;
  std::unique_ptr<void, FreeDeleter> data(ProgramDataFiles().Read(path, &size));
  if (!data) return nullptr;
  auto document = std::make_unique<TiXmlDocument>(path);
  const std::string text = WithLineFeeds(static_cast<const char*>(data.get()), size);
  if (!ParseXmlData(path, text.c_str(), *document, partial)) return nullptr;
  return document;
}

std::unique_ptr<TiXmlDocument> LoadFromVfs(const char* path, const VfsFileReader& vfs,
                                           XmlPartial partial) {
  std::uint32_t size = 0;
  void* buffer = vfs.read(path, &size);
  if (!buffer) return nullptr;
  std::string text(static_cast<const char*>(buffer), size);
  // The string holds its own copy, so the buffer goes back through the reader that supplied it
  // before parsing can return early.
  vfs.free(buffer);
  auto document = std::make_unique<TiXmlDocument>(path);
  if (!ParseXmlData(path, text.c_str(), *document, partial)) return nullptr;
  return document;
}

}  // namespace

std::unique_ptr<TiXmlDocument> LoadDescriptionDocument(const char* path, DescriptionSource source,
                                                       const VfsFileReader& vfs,
                                                       XmlPartial partial) {
  // Refused names (logged) reach neither the disk nor the archive.
  if (!path || !PathResolver::Admits(path)) return nullptr;
  if (source == DescriptionSource::DiskThenVfs) {
    if (auto document = LoadFromDisk(path, partial)) return document;
  }
  return LoadFromVfs(path, vfs, partial);
}

const TiXmlElement* DescriptionRoot(const TiXmlDocument& document, const char* requiredRoot) {
  const TiXmlElement* root = document.FirstChildElement();
  if (!root) return nullptr;
  if (requiredRoot && std::strcmp(root->Value(), requiredRoot) != 0) return nullptr;
  return root;
}
