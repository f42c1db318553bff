// The virtual file system module as the program sees it: loaded at start-up,
// read a whole data file, give the buffer back.
#pragma once

#include <cstdint>

struct VfsModuleInterface;  // the module's table of operations

// Interface of the loaded module, null while none is loaded.
extern const VfsModuleInterface* g_VfsModule;

// Whole file with a trailing zero byte, or null; size stored when given.
void* VfsReadFile(const char* path, uint32_t* size = nullptr);
// Gives a buffer of VfsReadFile back to the module.
void VfsFreeFile(void* buffer);
