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
#include <system_error>

#include "platform/files/DataFiles.h"
#include "platform/files/PackIndex.h"
#include "platform/files/PathResolver.h"
#include "platform/modules/vfs/VfsModuleInterface.h"

namespace {

constexpr const char* kPackName = "Packs\\pack.dat";

struct VfsState {
  std::shared_mutex configMutex;
  std::optional<DataFiles> files;
  std::unique_ptr<PackIndex> pack;
  bool usePack = false;
};

VfsState& State() {
  static VfsState state;
  return state;
}

std::unique_ptr<PackIndex> OpenPack(const DataFiles& files) {
  std::optional<std::filesystem::path> path = files.Find(kPackName);
  if (!path) return nullptr;
  auto pack = std::make_unique<PackIndex>(*path);
  if (!pack->IsOpen()) return nullptr;
  return pack;
}

void* VfsRead(const char* name, uint32_t* size) {
  // Refused names (logged) reach neither the pack nor the disk.
  if (!name || !PathResolver::Admits(name)) return nullptr;
  VfsState& state = State();
  std::shared_lock lock(state.configMutex);
  if (!state.files) return nullptr;
  // A name the pack holds is served from the pack, also when it fails there.
  if (state.usePack && state.pack && state.pack->Contains(name))
    return state.pack->Read(name, size);
  return state.files->Read(name, size);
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
  std::error_code error;
  std::filesystem::path root = dataRoot && *dataRoot ? std::filesystem::absolute(dataRoot, error)
                                                     : std::filesystem::current_path(error);
  if (error || !std::filesystem::is_directory(root, error)) {
    state.files.reset();
    state.pack.reset();
    state.usePack = false;
    return 0;
  }
  state.files.emplace(root);
  state.pack = OpenPack(*state.files);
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
  state.files.reset();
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
