// Placeholder until the module loader lands: no module, nothing to read.
#include "app/VfsModule.h"

const VfsModuleInterface* g_VfsModule = nullptr;

void* VfsReadFile(const char*, uint32_t*) { return nullptr; }

void VfsFreeFile(void*) {}
