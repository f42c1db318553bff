#include "xml/DescriptionFile.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/XmlText.h"
#include "xml/DataPath.h"

namespace {

std::unique_ptr<TiXmlDocument> LoadFromDisk(const std::string& resolved, XmlPartial partial) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(resolved, error)) return nullptr;
  auto document = std::make_unique<TiXmlDocument>(resolved);
  document->LoadFile(TIXML_DEFAULT_ENCODING);
  if (!AcceptXmlDocument(resolved.c_str(), *document, partial)) return nullptr;
  return document;
}

std::unique_ptr<TiXmlDocument> LoadFromVfs(const char* path, const VfsFileReader& vfs,
                                           XmlPartial partial) {
  std::uint32_t size = 0;
  void* buffer = vfs.read(path, &size);
  if (!buffer) return nullptr;
  std::string text(static_cast<const char*>(buffer), size);
  vfs.free(buffer);
  auto document = std::make_unique<TiXmlDocument>(path);
  if (!ParseXmlData(path, text.c_str(), *document, partial)) return nullptr;
  return document;
}

}  // namespace

std::unique_ptr<TiXmlDocument> LoadDescriptionDocument(const char* path, DescriptionSource source,
                                                       const VfsFileReader& vfs,
                                                       XmlPartial partial) {
  if (!path) return nullptr;
  std::string resolved;
  if (!ResolveDataPath(path, resolved)) return nullptr;
  if (source == DescriptionSource::DiskThenVfs) {
    if (auto document = LoadFromDisk(resolved, partial)) return document;
  }
  return LoadFromVfs(path, vfs, partial);
}

const TiXmlElement* DescriptionRoot(const TiXmlDocument& document, const char* requiredRoot) {
  const TiXmlElement* root = document.FirstChildElement();
  if (!root) return nullptr;
  if (requiredRoot && std::strcmp(root->Value(), requiredRoot) != 0) return nullptr;
  return root;
}
