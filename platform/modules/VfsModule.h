// The virtual file system module as the program sees it: loaded at start-up,
// read a whole data file, give the buffer back.
#pragma once

#include <cstdint>

#include "platform/modules/vfs/VfsModuleInterface.h"

// Interface of the loaded module, null while none is loaded.
extern const VfsModuleInterface* g_VfsModule;

// Loads the module library at modulePath and initialises it on dataRoot (null:
// the program's data root, DataRoot()). False, with g_VfsModule left null, when
// the library, its entry or its initialisation fails. Does nothing while one
// is loaded.
[[nodiscard]] bool LoadVfsModule(const char* modulePath, const char* dataRoot = nullptr);
// Releases the module and unloads the library; g_VfsModule becomes null.
void UnloadVfsModule();

// Whole file with a trailing zero byte, or null (also while no module is
// loaded); size stored when given.
[[nodiscard]] void* VfsReadFile(const char* path, uint32_t* size = nullptr);
// Gives a buffer of VfsReadFile back to the module.
void VfsFreeFile(void* buffer);
