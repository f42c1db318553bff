// Collectable global objects (one file each, root exactly "global_object")
// and the global object card with its pictures.
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/Image.h"
#include "xml/XmlBinding.h"

inline constexpr const char* kGlobalObjectRoot = "global_object";
inline constexpr const char* kGlobalObjectsListFile = "Data/Scripts/Objects/global_objects.xml";
inline constexpr const char* kGlobalObjectCardRoot = "Global_Object";
inline constexpr const char* kGlobalObjectCardFile = "Data/Scripts/Global_Object/Global_Object.xml";

struct TGlobalObject {
  std::string name;
  std::string name_desc;
  std::vector<std::string> parts;  // description names; each maps to this object
  std::string sprite;
  std::string desc;
  int scores = 0;

  // Not part of the file; the global object dialogs use them.
  float runtime_a = 0.0f;
  float runtime_b = 0.0f;

  bool operator==(const TGlobalObject&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGlobalObject>& b) {
    b.Required("name", &TGlobalObject::name);
    b.Required("name_desc", &TGlobalObject::name_desc);
    b.Required("parts", &TGlobalObject::parts);
    b.Required("sprite", &TGlobalObject::sprite);
    b.Required("desc", &TGlobalObject::desc);
    b.Required("scores", &TGlobalObject::scores);
  }
};

// The global object card (root "Global_Object").
struct TGlobalObjectStr {
  std::vector<TImage> Images;

  bool operator==(const TGlobalObjectStr&) const = default;

  static void BindMembers(MemberTiXmlBinding<TGlobalObjectStr>& b) {
    b.Required("Images", &TGlobalObjectStr::Images);
  }
};

// Reads one global-object file, from disk or else the virtual file system.
// False, with object untouched, when the file is missing or its root is not
// exactly "global_object"; false too when a member failed, with object
// keeping what was read.
[[nodiscard]] bool ReadGlobalObjectFile(const char* path, TGlobalObject* object,
                                        const VfsFileReader& vfs = kModuleVfs);
