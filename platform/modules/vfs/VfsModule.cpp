// The virtual file system module: serves plain files under the data root or a
// zip pack. Placeholder entry until the module's operations land.
extern "C" const void* GetModuleDescription() { return nullptr; }
