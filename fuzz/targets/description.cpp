// Description files through every record root reader. The first byte picks
// the reader and whether the file comes from the data folder on disk or from
// the file system module; the rest is the file, served under any name asked.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/XmlText.h"
#include "platform/files/DataRoot.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "xml/GameParams.h"
#include "xml/GardenDesc.h"
#include "xml/GlobalMapAdvanced.h"
#include "xml/GlobalMapDesc.h"
#include "xml/GlobalObject.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"
#include "xml/HintBehavior.h"
#include "xml/LaboratoryDesc.h"
#include "xml/Location.h"
#include "xml/MapLevelSprites.h"
#include "xml/ObjectList.h"
#include "xml/ShopingObjectDesc.h"
#include "xml/TutorialDesc.h"

namespace {

// The input's bytes after the selector. It is a global because the readers take plain function
// pointers, which cannot carry state, so it must be filled before any reader runs.
std::string g_File;

// Answers each request with a fresh copy of g_File, whatever the name. The buffer has one zeroed
// byte past the text, so an empty file still yields a valid, terminated buffer; the reported size
// leaves that byte out.
void* ServeFile(const char*, std::uint32_t* size) {
  void* buffer = std::calloc(g_File.size() + 1, 1);
  std::memcpy(buffer, g_File.data(), g_File.size());
  if (size) *size = static_cast<std::uint32_t>(g_File.size());
  return buffer;
}
// Pairs with the calloc in ServeFile.
void FreeFile(void* buffer) { std::free(buffer); }
constexpr VfsFileReader kServe{&ServeFile, &FreeFile};

// What a missing module answers.
void* NoFile(const char*, std::uint32_t*) { return nullptr; }
constexpr VfsFileReader kNone{&NoFile, &FreeFile};

void Quiet(const char*) {}

// Relative to the data root, which is the fuzz folder, so the removal, the write and the readers
// all mean the same file.
constexpr const char* kPath = "Data/Scripts/fuzz.xml";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  // Messages about malformed input are dropped instead of being logged on each run.
  SetXmlLogHook(&Quiet);
  SetDataRoot(FuzzFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzSplit input(data, size);
  g_File.assign(reinterpret_cast<const char*>(input.rest), input.restSize);
  // Odd selectors put the file on disk, where the disk copy goes first.
  const bool onDisk = input.selector & 1;
  // The folder outlives a run. A copy left by an earlier odd selector would be found first and
  // hide the served bytes.
  std::filesystem::remove(FuzzFolder() / kPath);
  if (onDisk) WriteFuzzFile(kPath, std::span<const uint8_t>(input.rest, input.restSize));
  const VfsFileReader& vfs = onDisk ? kNone : kServe;
  // The low bit is spent on the source, so the shift drops it. Selector 25 is odd and gives 12,
  // which has no case of its own and lands in the default; selector 30 gives 15 % 15 = 0, served
  // from memory.
  switch ((input.selector >> 1) % 15) {
    case 0:
      (void)LoadGameParams(kPath, vfs);
      break;
    case 1: {
      TGardenDesc garden;
      (void)LoadGardenDesc(&garden, kPath, vfs);
      break;
    }
    case 2: {
      TGlobalMapAdvanced map;
      (void)LoadGlobalMapAdvanced(&map, kPath, vfs);
      break;
    }
    case 3: {
      TGlobalMapDesc map;
      (void)LoadGlobalMapLocations(&map, kPath, vfs);
      break;
    }
    case 4: {
      TGlobalRoomDesc room;
      (void)LoadGlobalRoomDesc(&room, kPath, vfs);
      break;
    }
    case 5: {
      TGlobalObject object;
      (void)ReadGlobalObjectFile(kPath, &object, vfs);
      break;
    }
    case 6:
      (void)LoadSceneFile(kPath, nullptr, vfs);
      break;
    case 7: {
      // This reader gets kServe for odd selectors too, so disk and module then hold the same
      // bytes.
      THidingObjectDesc desc;
      (void)ReadHidingObjectDescFile(kPath, &desc, kServe);
      break;
    }
    case 8: {
      TLaboratoryDesc lab;
      (void)LoadLaboratoryDesc(&lab, kPath, vfs);
      break;
    }
    case 9: {
      // The reader is given a bare name, not kPath; kServe ignores names, so any path it asks for
      // yields the input.
      TLocation location;
      (void)ReadLocationDocument("fuzz", 0, &location, kServe);
      // The same bytes are parsed a second time, now as prompts.
      std::vector<TPromt> prompts;
      (void)ReadPromtsFile(kPath, &prompts, kServe);
      break;
    }
    case 10: {
      TMapLevelSprites sprites;
      (void)LoadMapLevelSprites(&sprites, kPath, vfs);
      break;
    }
    case 11: {
      std::vector<std::string> names;
      (void)ReadObjectList(kPath, &names, kServe);
      break;
    }
    case 13: {
      // The hint steps as the step engine reads them.
      THintBehavior behavior;
      (void)ReadDescriptionFile(kPath, kHintBehaviorRoot, &behavior, DescriptionSource::DiskThenVfs,
                                vfs);
      break;
    }
    case 14: {
      TTutorialDesc tutorial;
      (void)ReadDescriptionFile(kPath, kTutorialDescRoot, &tutorial, DescriptionSource::DiskThenVfs,
                                vfs);
      break;
    }
    default: {
      ShopArticles articles;
      // The picture lookup finds nothing for any name, so articles are read without sprites.
      LoadShopArticles(
          &articles, [](const std::string&) { return nullptr; }, kPath, kServe);
    }
  }
  return 0;
}
