// The books' data files and the notepad's task arithmetic: the notepad's
// pages, tasks and objects, the help pages and the strategy guide's pictures
// (each read from its text, plain elements), the profile texts of shown tasks
// and found flags, and how task pages are cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kNotepadPagesFile = "Data/Scripts/Notepad/pages.xml";
inline constexpr const char* kNotepadTasksFile = "Data/Scripts/Notepad/task.xml";
inline constexpr const char* kNotepadObjectsFile = "Data/Scripts/Notepad/object.xml";
inline constexpr const char* kHelpPagesFile = "Data/Scripts/Help/pages.xml";
inline constexpr const char* kGuidePicturesFile = "Data/Scripts/StrategyGuide/pictures.xml";

// Values a file may give for a count of lines or pixels are kept within this.
inline constexpr int kMaxBookCount = 100000;

// A picture book's file (notepad pages, help pages): the resource script and
// the sprite names of its pages in file order. Root "pages".
struct TBookPagesFile {
  std::string resources;
  std::vector<std::string> names;
};

// One task: its lines of text (UTF-8).
using TNotepadTask = std::vector<std::string>;

// The notepad's task file (root "tasks").
struct TNotepadTasksFile {
  std::string font;
  float coord_x = 0.0f, coord_y = 0.0f;
  int simbol_column = 0;
  int indent = 0;
  std::vector<TNotepadTask> tasks;
};

struct TNotepadObjectEntry {
  std::string name, sprite_visible, sprite_invisible;
  float x = 0.0f, y = 0.0f;
};

// The notepad's object file (root "objects"): pages of sub-objects.
struct TNotepadObjectsFile {
  std::string resources;
  std::vector<std::vector<TNotepadObjectEntry>> pages;
};

struct TGuideEntryNames {
  std::string picture, caption;
};

// The strategy guide's file (root "pictures").
struct TGuidePicturesFile {
  std::string resources;
  float left_x = 0.0f, left_y = 0.0f, right_x = 0.0f, right_y = 0.0f;
  float dist_text = 0.0f;
  std::vector<TGuideEntryNames> entries;  // kept when it names either sprite
};

// Each reads the zero-terminated text of the named file; false when it does
// not parse or its first element is not the file's root. The pages file needs
// nothing more, the tasks file its "font", the objects and guide files their
// "resources"; what was read before a failure is kept.
[[nodiscard]] bool ReadBookPages(const char* name, const char* text, TBookPagesFile& out);
[[nodiscard]] bool ReadNotepadTasks(const char* text, TNotepadTasksFile& out);
[[nodiscard]] bool ReadNotepadObjects(const char* text, TNotepadObjectsFile& out);
[[nodiscard]] bool ReadGuidePictures(const char* text, TGuidePicturesFile& out);

// The profile's task text: every piece followed by "|" read as a decimal
// number (a piece that is not wholly a number is skipped); a trailing
// piece without its bar is ignored.
std::vector<int> ParseTaskText(std::string_view text);
std::string FormatTaskText(const std::vector<int>& shown);

// The found flags from the profile text over count sub-objects: flag i is
// text[i] == '1' while text lasts, else keep[i].
std::vector<bool> ParseFoundText(std::string_view text, std::vector<bool> keep);
std::string FormatFoundText(const std::vector<bool>& found);

// Task pages: lines are counted with one blank line after every task.
// The lines of the shown tasks from first on, with one blank line between
// consecutive tasks.
int TaskLinesFrom(const std::vector<TNotepadTask>& tasks, const std::vector<int>& shown, int first);
// Where the page starting at first ends: the position of the first shown task
// that is invalid or does not fit in column lines, or shown.size(). A task
// taller than a whole page gets the page alone (drawn cut to column lines),
// so a page always moves on.
int TaskPageEnd(const std::vector<TNotepadTask>& tasks, const std::vector<int>& shown, int first,
                int column);
// The first task of the page before the one starting at first.
int PrevTaskPageStart(const std::vector<TNotepadTask>& tasks, const std::vector<int>& shown,
                      int first, int column);
