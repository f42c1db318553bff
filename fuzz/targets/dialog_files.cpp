// The story dialogs' own file readers. The first byte picks the reader: the
// conversation file (from the file system module, or from disk with an odd
// selector), the title card's layout with the wrap of its own text, the
// global object card, the notepad's pages, tasks (with the task pages over
// the shown tasks the text also reads as) and objects (with the found flags),
// the help pages, the strategy guide's pictures, an object note, the
// laboratory (with its offers over the purchases the text names), the
// shop's article list, whose every article file is the same text, with the
// garden, the mini-game list (with the entry each story level reaches) or the
// level map's path (at every level); the rest is the file.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "dialogs/BookFiles.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalMapDialog.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/HintObjectDialog.h"
#include "dialogs/TitleLayout.h"
#include "engine/QuadSprite.h"
#include "engine/XmlText.h"
#include "platform/files/DataRoot.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "world/LevelList.h"
#include "world/MiniGameList.h"
#include "world/MiniGameListFile.h"
#include "xml/GardenDesc.h"
#include "xml/LaboratoryDesc.h"
#include "xml/ShopingObjectDesc.h"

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
  switch ((input.selector >> 1) % 13) {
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
    case 2: {
      TGlobalObjectStr card;
      static_cast<void>(ReadGlobalObjectCard(kPath, &card, vfs));
      break;
    }
    case 3:
    case 6: {
      TBookPagesFile pages;
      if (ReadBookPages(kPath, g_File.c_str(), pages)) {
        size_t names = pages.resources.size();
        for (const std::string& name : pages.names) names += name.size();
        static_cast<void>(names);
      }
      break;
    }
    case 4: {
      TNotepadTasksFile tasks;
      if (ReadNotepadTasks(g_File.c_str(), tasks)) {
        // Every page forward, then back, as the buttons walk them.
        const std::vector<int> shown = ParseTaskText(g_File);
        const int column = tasks.simbol_column;
        std::vector<int> starts = {0};
        for (int end = TaskPageEnd(tasks.tasks, shown, 0, column); end < int(shown.size());
             end = TaskPageEnd(tasks.tasks, shown, end, column))
          starts.push_back(end);
        for (int first = starts.back(); first > 0;)
          first = PrevTaskPageStart(tasks.tasks, shown, first, column);
        static_cast<void>(TaskLinesFrom(tasks.tasks, shown, 0));
        static_cast<void>(FormatTaskText(shown));
      }
      break;
    }
    case 5: {
      TNotepadObjectsFile objects;
      if (ReadNotepadObjects(g_File.c_str(), objects)) {
        size_t count = 0;
        for (const auto& page : objects.pages) count += page.size();
        const std::vector<bool> found = ParseFoundText(g_File, std::vector<bool>(count, false));
        static_cast<void>(FormatFoundText(found));
      }
      break;
    }
    case 7: {
      TGuidePicturesFile guide;
      if (ReadGuidePictures(g_File.c_str(), guide)) {
        size_t names = 0;
        for (const TGuideEntryNames& entry : guide.entries)
          names += entry.picture.size() + entry.caption.size();
        static_cast<void>(names);
      }
      break;
    }
    case 9: {
      TLaboratoryDesc laboratory;
      static_cast<void>(LoadLaboratoryDesc(&laboratory, kPath, vfs));
      // The offer: an object whose dependencies all name objects the text
      // mentions counts as bought.
      size_t offered = 0;
      for (const TLabDesc& object : laboratory.Objects_Descs) {
        bool bought = true;
        for (const std::string& name : object.dependes_objects)
          bought = bought && g_File.find(name) != std::string::npos;
        offered += bought || object.artefact ? 1 : 0;
      }
      static_cast<void>(offered);
      break;
    }
    case 10: {
      // The reader only keeps the pictures it is given: a stand-in will do.
      alignas(engQuadSprite) static unsigned char standIn[sizeof(engQuadSprite)];
      ShopArticles articles;
      LoadShopArticles(
          &articles,
          [](const std::string& name) {
            return name.empty() ? nullptr : reinterpret_cast<engQuadSprite*>(standIn);
          },
          kPath, vfs);
      TGardenDesc garden;
      static_cast<void>(LoadGardenDesc(&garden, kPath, vfs));
      if (const TGardenField* field = FindGardenField(garden, 0))
        for (const auto& [name, article] : articles)
          static_cast<void>(GardenFieldHolds(*field, float(article.price), float(article.shop_cnt),
                                             float(article.category), float(name.size())));
      break;
    }
    case 11: {
      CMiniGameList list;
      if (ReadMiniGameListFile(kPath, list, vfs)) {
        CLevelList levels;
        levels.Assign({{"village", false}, {"forest", false}, {"castle", false}});
        for (const char* location : {"", "village", "forest", "castle"})
          if (const TMiniGameEntry* last = LastReachedMiniGame(location, levels, list))
            static_cast<void>(
                MiniGameGroupOf(list.IndexOf(last, true), CountUnlistedEntries(list) / 5));
      }
      break;
    }
    case 12: {
      CGlobalMapDialog map;
      if (map.LoadLevels(kPath, vfs))
        for (int level = -1; level <= 6; ++level) {
          map.reveal = (level + int(input.selector)) % 2 != 0;
          map.SetLevel(level);
        }
      break;
    }
    default: {
      TDialogHintObj note;
      if (ReadObjectNote(kPath, note, vfs)) {
        const THintObjChoice choice = note.Dialog.Pick(
            [](std::string_view name) { return !name.empty(); },
            [&](int low, int high) {
              return high > low ? low + int(input.selector) % (high - low + 1) : low;
            });
        static_cast<void>(choice);
      }
    }
  }
  return 0;
}
