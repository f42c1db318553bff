#include "platform/modules/VfsModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/files/DataRoot.h"

const VfsModuleInterface* g_VfsModule = nullptr;

namespace {
void* g_VfsLibrary = nullptr;
}

bool LoadVfsModule(const char* modulePath, const char* dataRoot) {
  if (g_VfsModule) return true;
  if (!modulePath) return false;
  void* library = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "Can't load module %s: %s\n", modulePath, dlerror());
    return false;
  }
  auto entry = reinterpret_cast<VfsGetModuleDescriptionFunc>(dlsym(library, VFS_MODULE_ENTRY));
  const VfsModuleInterface* module = entry ? entry() : nullptr;
  // The module keeps no link to the program's state: it is told the root.
  const std::string root = dataRoot ? std::string(dataRoot) : DataRoot().string();
  if (!module || module->version != VFS_MODULE_VERSION || !module->Initialise(root.c_str())) {
    std::fprintf(stderr, "Can't start module %s\n", modulePath);
    dlclose(library);
    return false;
  }
  g_VfsLibrary = library;
  g_VfsModule = module;
  return true;
}

void UnloadVfsModule() {
  if (g_VfsModule) g_VfsModule->Release(1);
  g_VfsModule = nullptr;
  if (g_VfsLibrary) dlclose(g_VfsLibrary);
  g_VfsLibrary = nullptr;
}

void* VfsReadFile(const char* path, uint32_t* size) {
  // Without a module there is nothing to read from.
  if (!g_VfsModule) return nullptr;
  return g_VfsModule->ReadFile(path, size);
}

void VfsFreeFile(void* buffer) {
  if (!g_VfsModule) return;
  // The module clears the pointer it is given: hand it our own copy.
  g_VfsModule->FreeFile(&buffer);
}
