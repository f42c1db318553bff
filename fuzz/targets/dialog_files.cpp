// The story dialogs' own file readers. The first byte picks the reader: the
// conversation file (from the file system module, or from disk with an odd
// selector), the title card's layout with the wrap of its own text, or the
// global object card; the rest is the file.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/TitleLayout.h"
#include "engine/XmlText.h"
#include "platform/files/DataRoot.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"

namespace {

std::string g_File;

void* ServeFile(const char*, std::uint32_t* size) {
  void* buffer = std::calloc(g_File.size() + 1, 1);
  std::memcpy(buffer, g_File.data(), g_File.size());
  if (size) *size = static_cast<std::uint32_t>(g_File.size());
  return buffer;
}
void FreeFile(void* buffer) { std::free(buffer); }
constexpr VfsFileReader kServe{&ServeFile, &FreeFile};
void* NoFile(const char*, std::uint32_t*) { return nullptr; }
constexpr VfsFileReader kNone{&NoFile, &FreeFile};

void Quiet(const char*) {}

constexpr const char* kPath = "Data/Scripts/Dialogs/fuzz.xml";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  SetXmlLogHook(&Quiet);
  SetDataRoot(FuzzFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzSplit input(data, size);
  g_File.assign(reinterpret_cast<const char*>(input.rest), input.restSize);
  const bool onDisk = input.selector & 1;
  std::filesystem::remove(FuzzFolder() / kPath);
  if (onDisk) WriteFuzzFile(kPath, std::span<const uint8_t>(input.rest, input.restSize));
  const VfsFileReader& vfs = onDisk ? kNone : kServe;
  switch ((input.selector >> 1) % 3) {
    case 0: {
      TPersDialogs record;
      if (ReadConversationFile(kPath, &record, vfs)) {
        // Every speech's token and picture, as the dialog walks them.
        size_t names = 0;
        for (const TPersDialog& dialog : record.Dialogs)
          for (const TConversation& speech : dialog.Conversations)
            names += speech.speech.size() + speech.image.sprite.size() + speech.Images.size();
        static_cast<void>(names);
      }
      break;
    }
    case 1: {
      TTitleLayout layout;
      if (ReadTitleLayout(g_File.c_str(), layout)) {
        static_cast<void>(WrapTitleText(g_File, layout.simbol_title));
        static_cast<void>(WrapTitleText(g_File, layout.simbol_text));
      }
      static_cast<void>(WrapTitleText(g_File, input.selector % 7));
      break;
    }
    default: {
      TGlobalObjectStr card;
      static_cast<void>(ReadGlobalObjectCard(kPath, &card, vfs));
    }
  }
  return 0;
}
