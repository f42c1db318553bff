// The declared wind effects of "Data/Scripts/Wind/Declaration.xml", read once
// at start-up, and the effects made from them for their creators.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "media/WindEffect.h"
#include "xml/DescriptionFile.h"
#include "xml/WindStruct.h"

class CWindManager {
 public:
  // Load of the wind list; refusals are logged.
  void Init();
  // Reads the list (disk first, then the virtual file system; root
  // "Declarations") and stores every wind file that reads whole under its
  // declared name (a later one of a name replaces an earlier one); a file
  // that is missing, has another root or does not bind is skipped. False
  // when the list cannot be read or has another root.
  [[nodiscard]] bool Load(const char* path);
  // A new effect set up from the declaration; null for an undeclared name.
  std::unique_ptr<CWindEffect> Create(const std::string& name) const;

  // The reader of the archive copies of the files and images; tests put
  // their own here.
  void SetFileReader(const VfsFileReader& reader) { m_Files = reader; }

 private:
  std::map<std::string, TWindStruct> m_Declarations;
  VfsFileReader m_Files = kModuleVfs;
};

extern CWindManager g_WindManager;
