// The virtual file system module: serves the data files of one data root,
// from the zip pack "Packs\pack.dat" when there is one, else plain files.
// Every operation may be called from several threads at once.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "platform/files/ExecutableFolder.h"
#include "platform/files/PathResolver.h"
#include "platform/files/WholeFile.h"
#include "platform/files/ZipReader.h"
#include "platform/modules/vfs/VfsModuleInterface.h"

namespace {

constexpr const char* kPackName = "Packs\\pack.dat";

// A pack opened once, with its entries indexed by their compare key.
struct Pack {
  std::unique_ptr<ZipReader> zip;
  std::unordered_map<std::string, ZipReader::Position> entries;
  std::mutex zipMutex;  // minizip handles are not shareable between threads
};

struct VfsState {
  std::shared_mutex configMutex;
  std::optional<PathResolver> resolver;
  std::unique_ptr<Pack> pack;
  bool usePack = false;
};

VfsState& State() {
  static VfsState state;
  return state;
}

std::unique_ptr<Pack> OpenPack(const PathResolver& resolver) {
  std::optional<std::filesystem::path> path = resolver.Resolve(kPackName);
  if (!path) return nullptr;
  auto pack = std::make_unique<Pack>();
  pack->zip = std::make_unique<ZipReader>(path->string());
  if (!pack->zip->IsOpen()) return nullptr;
  std::string name;
  ZipReader::Position position;
  for (bool more = pack->zip->GoToFirst(); more; more = pack->zip->GoToNext()) {
    if (!pack->zip->CurrentName(name) || !pack->zip->CurrentPosition(position)) return nullptr;
    // The first entry of a name wins, as in a walk from the start.
    pack->entries.emplace(PackEntryKey(name), position);
  }
  return pack;
}

void* ReadFromPack(Pack& pack, const char* name, uint32_t* size, bool& found) {
  auto it = pack.entries.find(PackEntryKey(name));
  found = it != pack.entries.end();
  if (!found) return nullptr;
  std::lock_guard lock(pack.zipMutex);
  if (!pack.zip->GoTo(it->second)) return nullptr;
  return pack.zip->ReadCurrent(nullptr, size);
}

void* ReadPlainFile(const PathResolver& resolver, const char* name, uint32_t* size) {
  std::optional<std::filesystem::path> path = resolver.Resolve(name);
  return path ? ReadWholeFile(*path, size) : nullptr;
}

void* VfsRead(const char* name, uint32_t* size) {
  if (!name) return nullptr;
  VfsState& state = State();
  std::shared_lock lock(state.configMutex);
  if (!state.resolver) return nullptr;
  if (state.usePack && state.pack) {
    bool found = false;
    void* data = ReadFromPack(*state.pack, name, size, found);
    if (found) return data;
  }
  return ReadPlainFile(*state.resolver, name, size);
}

void VfsReserved() {}

void VfsFree(void** buffer) {
  if (!buffer) return;
  std::free(*buffer);
  *buffer = nullptr;
}

int VfsInitialise(const char* dataRoot) {
  VfsState& state = State();
  std::unique_lock lock(state.configMutex);
  std::string root = dataRoot && *dataRoot ? std::string(dataRoot) : ExecutableFolder();
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) {
    state.resolver.reset();
    state.pack.reset();
    state.usePack = false;
    return 0;
  }
  state.resolver.emplace(root);
  state.pack = OpenPack(*state.resolver);
  state.usePack = state.pack != nullptr;
  return 1;
}

int VfsHasPack() {
  VfsState& state = State();
  std::shared_lock lock(state.configMutex);
  return state.usePack && state.pack ? 1 : 0;
}

void VfsSetMode(int mode) {
  VfsState& state = State();
  std::unique_lock lock(state.configMutex);
  state.usePack = mode != VFS_MODE_PLAIN_FILES && state.pack != nullptr;
}

void VfsRelease(int) {
  VfsState& state = State();
  std::unique_lock lock(state.configMutex);
  state.pack.reset();
  state.resolver.reset();
  state.usePack = false;
}

const VfsModuleInterface kInterface = {
    VFS_MODULE_VERSION, &VfsRead,    &VfsReserved, &VfsFree,    &VfsInitialise,
    &VfsReserved,       &VfsHasPack, &VfsSetMode,  &VfsRelease,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const VfsModuleInterface* GetModuleDescription() {
  return &kInterface;
}
