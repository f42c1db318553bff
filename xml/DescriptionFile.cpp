#include "xml/DescriptionFile.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "xml/DataPath.h"

namespace {

std::unique_ptr<TiXmlDocument> LoadFromDisk(const std::string& resolved) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(resolved, error)) return nullptr;
  auto document = std::make_unique<TiXmlDocument>(resolved);
  if (!document->LoadFile(TIXML_DEFAULT_ENCODING)) return nullptr;
  return document;
}

std::unique_ptr<TiXmlDocument> LoadFromVfs(const char* path, const VfsFileReader& vfs) {
  std::uint32_t size = 0;
  void* buffer = vfs.read(path, &size);
  if (!buffer) return nullptr;
  std::string text(static_cast<const char*>(buffer), size);
  vfs.free(buffer);
  auto document = std::make_unique<TiXmlDocument>(path);
  // A copy that parses only in part is used as far as it goes.
  document->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  return document;
}

}  // namespace

std::unique_ptr<TiXmlDocument> LoadDescriptionDocument(const char* path, DescriptionSource source,
                                                       const VfsFileReader& vfs) {
  if (!path) return nullptr;
  std::string resolved;
  if (!ResolveDataPath(path, resolved)) return nullptr;
  if (source == DescriptionSource::DiskThenVfs) {
    if (auto document = LoadFromDisk(resolved)) return document;
  }
  return LoadFromVfs(path, vfs);
}

const TiXmlElement* DescriptionRoot(const TiXmlDocument& document, const char* requiredRoot) {
  const TiXmlElement* root = document.FirstChildElement();
  if (!root) return nullptr;
  if (requiredRoot && std::strcmp(root->Value(), requiredRoot) != 0) return nullptr;
  return root;
}
