/*
 * Turns the books' XML texts into plain structures, converts the profile's task and flag texts
 * both ways, and cuts the shown tasks into pages. The readers share Root for parsing and checking
 * the root element, and they append to the lists in out, so it should come in empty. In the page
 * functions, shown holds indices into tasks, while first and the returned positions are indices
 * into shown. A profile text may name tasks the file lacks, so such indices are handled instead of
 * assumed away.
 */
#include "dialogs/BookFiles.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>

#include "dialogs/LayoutFields.h"
#include "engine/XmlText.h"

namespace {

// A missing element leaves out as it was, so the defaults of the structures stand.
void ReadString(const TiXmlElement& parent, const char* name, std::string& out) {
  if (const char* text = LayoutChildText(parent, name)) out = text;
}

// The returned element belongs to document, which is why each reader keeps its own document alive
// while it walks the tree.
const TiXmlElement* Root(TiXmlDocument& document, const char* name, const char* text,
                         const char* root) {
  if (!text || !ParseXmlData(name, text, document)) return nullptr;
  const TiXmlElement* first = document.FirstChildElement();
  if (!first || std::string_view(first->Value()) != root) return nullptr;
  return first;
}

// Gives -1 for an index outside the task list, distinct from 0 for a task without text. The paging
// functions end a page on the first and accept the second.
int TaskLines(const std::vector<TNotepadTask>& tasks, int index) {
  if (index < 0 || index >= int(tasks.size())) return -1;
  return int(tasks[size_t(index)].size());
}

}  // namespace

bool ReadBookPages(const char* name, const char* text, TBookPagesFile& out) {
  TiXmlDocument document;
  const TiXmlElement* root = Root(document, name, text, "pages");
  if (!root) return false;
  ReadString(*root, "resources", out.resources);
  for (const TiXmlElement* page = root->FirstChildElement("page"); page;
       page = page->NextSiblingElement("page"))
    if (const char* sprite = LayoutChildText(*page, "name")) out.names.emplace_back(sprite);
  return true;
}

bool ReadNotepadTasks(const char* text, TNotepadTasksFile& out) {
  TiXmlDocument document;
  const TiXmlElement* root = Root(document, kNotepadTasksFile, text, "tasks");
  if (!root) return false;
  const char* font = LayoutChildText(*root, "font");
  if (!font) return false;
  out.font = font;
  ReadLayoutFloat(*root, "coord_x", out.coord_x);
  ReadLayoutFloat(*root, "coord_y", out.coord_y);
  ReadLayoutCount(*root, "simbol_column", out.simbol_column);
  ReadLayoutCount(*root, "indent", out.indent);
  for (const TiXmlElement* task = root->FirstChildElement("task"); task;
       task = task->NextSiblingElement("task")) {
    // The entry is made before its lines are read, so a task without text still takes its place
    // and the indices of later tasks do not shift.
    TNotepadTask& lines = out.tasks.emplace_back();
    for (const TiXmlElement* line = task->FirstChildElement("text"); line;
         line = line->NextSiblingElement("text"))
      if (const char* words = line->GetText(); words && *words) lines.emplace_back(words);
  }
  return true;
}

bool ReadNotepadObjects(const char* text, TNotepadObjectsFile& out) {
  TiXmlDocument document;
  const TiXmlElement* root = Root(document, kNotepadObjectsFile, text, "objects");
  if (!root) return false;
  const char* resources = LayoutChildText(*root, "resources");
  if (!resources) return false;
  out.resources = resources;
  for (const TiXmlElement* object = root->FirstChildElement("object"); object;
       object = object->NextSiblingElement("object")) {
    // An object without sub-objects still adds an empty page, which keeps page numbers equal to
    // the order in the file.
    auto& page = out.pages.emplace_back();
    for (const TiXmlElement* sub = object->FirstChildElement("subobject"); sub;
         sub = sub->NextSiblingElement("subobject")) {
      TNotepadObjectEntry& entry = page.emplace_back();
      ReadString(*sub, "name", entry.name);
      ReadString(*sub, "sprite_visible", entry.sprite_visible);
      ReadString(*sub, "sprite_invisible", entry.sprite_invisible);
      ReadLayoutFloat(*sub, "x", entry.x);
      ReadLayoutFloat(*sub, "y", entry.y);
    }
  }
  return true;
}

bool ReadGuidePictures(const char* text, TGuidePicturesFile& out) {
  TiXmlDocument document;
  const TiXmlElement* root = Root(document, kGuidePicturesFile, text, "pictures");
  if (!root) return false;
  const char* resources = LayoutChildText(*root, "resources");
  if (!resources) return false;
  out.resources = resources;
  ReadLayoutFloat(*root, "left_x", out.left_x);
  ReadLayoutFloat(*root, "left_y", out.left_y);
  // The data's own spelling.
  ReadLayoutFloat(*root, "rigth_x", out.right_x);
  ReadLayoutFloat(*root, "rigth_y", out.right_y);
  ReadLayoutFloat(*root, "dist_text", out.dist_text);
  for (const TiXmlElement* picture = root->FirstChildElement("picture"); picture;
       picture = picture->NextSiblingElement("picture")) {
    TGuideEntryNames entry;
    ReadString(*picture, "name", entry.picture);
    ReadString(*picture, "text", entry.caption);
    if (!entry.picture.empty() || !entry.caption.empty()) out.entries.push_back(entry);
  }
  return true;
}

std::vector<int> ParseTaskText(std::string_view text) {
  std::vector<int> shown;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string_view::npos;
       start = bar + 1, bar = text.find('|', start)) {
    const std::string_view piece = text.substr(start, bar - start);
    int value = 0;
    // from_chars takes neither leading spaces nor a plus sign and reports overflow as an error,
    // and the end check refuses trailing characters. So "12|7x|+3|5|9" gives 12 and 5; the 9 has
    // no bar after it.
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // A piece that is not wholly a number names no task.
    if (error == std::errc() && end == piece.data() + piece.size()) shown.push_back(value);
  }
  return shown;
}

std::string FormatTaskText(const std::vector<int>& shown) {
  std::string text;
  // The bar follows the last number too, since ParseTaskText ignores a piece without one: 3 and 12
  // become "3|12|".
  for (int task : shown) text += std::to_string(task) + "|";
  return text;
}

std::vector<bool> ParseFoundText(std::string_view text, std::vector<bool> keep) {
  // The size of keep fixes the number of flags, and surplus text is ignored. With keep 0, 0, 1, 1
  // and the text "10", the result is 1, 0, 1, 1.
  for (size_t i = 0; i < keep.size() && i < text.size(); ++i) keep[i] = text[i] == '1';
  return keep;
}

std::string FormatFoundText(const std::vector<bool>& found) {
  std::string text;
  for (bool flag : found) text += flag ? '1' : '0';
  return text;
}

int TaskLinesFrom(const std::vector<TNotepadTask>& tasks, const std::vector<int>& shown,
                  int first) {
  int total = 0;
  // With first 0 and tasks of 4, 5 and 3 lines this gives 4 + 1 + 5 + 1 + 3 = 14. An index that
  // names no task adds no lines of its own, but its blank line still counts.
  for (int i = std::max(first, 0); i < int(shown.size()); ++i) {
    const int lines = TaskLines(tasks, shown[size_t(i)]);
    total += std::max(lines, 0);
    if (i > first) ++total;
  }
  return total;
}

int TaskPageEnd(const std::vector<TNotepadTask>& tasks, const std::vector<int>& shown, int first,
                int column) {
  const int count = int(shown.size());
  if (first < 0) first = 0;
  int line = 0;
  for (int i = first; i < count; ++i) {
    const int lines = TaskLines(tasks, shown[size_t(i)]);
    // The blank line after a task need not fit, only its text. In a column of 10, tasks of 4, 5
    // and 3 lines go like this: 4 fits and line becomes 5, 5 + 5 = 10 fits and line becomes 11, 3
    // + 11 is too much, so the page ends at position 2.
    if (lines >= 0 && lines + line <= column) {
      line += lines + 1;
      continue;
    }
    // What cannot fit even on an empty page stands alone on it.
    return i == first ? i + 1 : i;
  }
  return count;
}

// Fills a page backwards from the task before first, with the same line count as TaskPageEnd. For
// tasks of 4 and 5 lines, first 2 and column 10, the 5 makes taken 6, then 6 + 4 = 10 still fits,
// so the page starts at 0.
int PrevTaskPageStart(const std::vector<TNotepadTask>& tasks, const std::vector<int>& shown,
                      int first, int column) {
  if (first <= 0) return 0;
  // A position past the end, as after tasks were removed, is pulled back so that i stays inside
  // shown.
  first = std::min(first, int(shown.size()));
  int taken = 0;
  for (int i = first - 1; i >= 0; --i) {
    const int lines = TaskLines(tasks, shown[size_t(i)]);
    if (lines >= 0 && taken + lines <= column) {
      taken += lines + 1;
      continue;
    }
    // A task alone taller than the page had a page of its own.
    return i == first - 1 ? i : i + 1;
  }
  return 0;
}
