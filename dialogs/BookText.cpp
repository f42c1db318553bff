/*
 * Reads whole data files into strings and makes resource sets only for names that ResolveDataPath
 * accepts.
 */
#include "dialogs/BookText.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "platform/modules/VfsModule.h"
#include "xml/DataPath.h"

bool ReadBookText(const char* path, std::string& text) {
  uint32_t size = 0;
  void* data = VfsReadFile(path, &size);
  if (!data) return false;
  // The length is passed because the text may contain zero bytes; the copy lets the module's
  // buffer go back at once through VfsFreeFile.
  text.assign(static_cast<const char*>(data), size);
  VfsFreeFile(data);
  return true;
}

bool IsDataName(std::string_view name) {
  std::string resolved;
  return ResolveDataPath(name, resolved);
}

std::unique_ptr<engResourceSet> MakeBookResources(const std::string& script) {
  if (!IsDataName(script)) {
    if (!script.empty()) g_Engine->System_Log("Resource script '%s' refused", script.c_str());
    return nullptr;
  }
  return std::make_unique<engResourceSet>(script.c_str());
}
