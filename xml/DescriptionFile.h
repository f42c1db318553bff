// Reading records from description files: the file is taken from disk when
// there and otherwise from the virtual file system, or from the virtual
// file system only; its root element holds the record's members.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/XmlText.h"
#include "platform/modules/VfsModule.h"
#include "xml/XmlBinding.h"

// Reads a record from an element with the record's binding; the object keeps
// what was read, also when the read fails.
template <class T>
[[nodiscard]] bool ReadFromElement(const TiXmlElement& element, T* object) {
  return GetBinding<T>()->ReadXml(element, object, TBindParams{});
}

enum class DescriptionSource { DiskThenVfs, VfsOnly };

// The virtual file system operations a reader uses; tests put their own here.
struct VfsFileReader {
  void* (*read)(const char* path, std::uint32_t* size);
  void (*free)(void* buffer);
};
inline constexpr VfsFileReader kModuleVfs{&VfsReadFile, &VfsFreeFile};

// The parsed document of a description file, or null when the name is null
// or refused or the file can be had from neither source. Each copy is parsed
// under the data-file policy of engine/XmlText.h: one that parses only in
// part is logged and refused (a refused disk copy gives way to the archive
// copy), unless partial asks for the part.
[[nodiscard]] std::unique_ptr<TiXmlDocument> LoadDescriptionDocument(
    const char* path, DescriptionSource source, const VfsFileReader& vfs = kModuleVfs,
    XmlPartial partial = XmlPartial::Refuse);

// The document's first element when its name is exactly requiredRoot (any
// name when requiredRoot is null); null otherwise.
[[nodiscard]] const TiXmlElement* DescriptionRoot(const TiXmlDocument& document,
                                                  const char* requiredRoot);

// Fills record from a description file. True only when the root was found
// and the whole record read; a record that failed at a member keeps what was
// read up to there.
template <class T>
[[nodiscard]] bool ReadDescriptionFile(const char* path, const char* requiredRoot, T* record,
                                       DescriptionSource source = DescriptionSource::DiskThenVfs,
                                       const VfsFileReader& vfs = kModuleVfs) {
  std::unique_ptr<TiXmlDocument> document = LoadDescriptionDocument(path, source, vfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, requiredRoot);
  if (!root) return false;
  return ReadFromElement(*root, record);
}
