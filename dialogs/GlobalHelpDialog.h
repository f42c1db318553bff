// The player's notepad ("notepad_dialog" of layer 2): a book of the story's
// picture pages the player unlocks, the current tasks written in a hand font,
// and pages of objects drawn as silhouettes until found. The shown tasks and
// the found flags live in the profile's texts, so they survive a restart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/BookFiles.h"
#include "gui/XDialog.h"
#include "media/BlackBlender.h"

class engBitmapFont;
class engQuadSprite;
class engResourceSet;

enum ENotepadMode { NM_BOOK = 0, NM_TASKS = 1, NM_OBJECTS = 2 };

struct TNotepadObject {
  std::string name;
  engQuadSprite* visible = nullptr;    // the found picture
  engQuadSprite* invisible = nullptr;  // the silhouette
  float x = 0.0f, y = 0.0f;
  bool found = false;
};

class CGlobalHelpDialog : public CXDialog, public CBlackBlender {
 public:
  CGlobalHelpDialog();
  ~CGlobalHelpDialog() override;

  // Loads the three files, restores tasks and found flags from the profile
  // and subscribes the buttons.
  bool Init() override;
  void Release() override;
  void Render() override;
  void Update(float dt) override;
  // Closes with ok whatever is asked; hides the HUD's "NotepadBtn", posts
  // notebook_closed and hands over to the controller's close animation.
  void Close(bool ok) override;
  // Opens on the newest page when pages were added since the last close.
  void Show() override;

  // Each reads its file through the file system module; false without it.
  bool LoadTasks();
  bool LoadObjects();
  bool LoadPages();
  void RestoreFoundObjects();
  void SaveFoundObjects();
  void RestoreTasks();
  void SaveTasks();

  // Shows the task (an index into the task file) once; -1 does nothing.
  void AddTask(int task);
  // Hides its first occurrence; the profile's text is rewritten at once.
  void RemoveTask(int task);
  // The first sub-object of that exact name becomes found.
  void SetObjectFound(const std::string& name);
  // Book page pictures.
  int GetPageCount() const { return int(m_Pages.size()); }

  void ShowPage();
  // One page forward or back; refused while the turn lock is up.
  void TurnPage(bool forward);
  void UpdateButtons(ENotepadMode mode);
  void OnNext();
  void OnPrev();
  void PrevTasks();
  void SetMode(ENotepadMode mode) { m_Mode = mode; }

  ENotepadMode GetMode() const { return m_Mode; }
  int GetCurrentPage() const { return m_CurrentPage; }
  int GetFirstTask() const { return m_FirstTask; }
  int GetObjectPage() const { return m_ObjectPage; }
  float GetTurnLock() const { return m_TurnLock; }
  const std::vector<int>& GetShownTasks() const { return m_ShownTasks; }
  const std::vector<TNotepadTask>& GetTasks() const { return m_Tasks.tasks; }
  const TNotepadTasksFile& GetTaskLayout() const { return m_Tasks; }
  const std::vector<std::vector<TNotepadObject>>& GetObjectPages() const { return m_Objects; }
  bool HasTaskFont() const { return bool(m_Font); }
  // The shown tasks of the current task page (positions in the shown list).
  int TaskPageEnd() const;

  // Set by the controller: an emitter drawn over the book, and whether
  // "button_notepad" shows (cleared on close).
  int notepad_particle = -1;
  bool notepad_button = false;

  // In game: the notepad waits until its opening animation has played, and
  // is released by the opening-ended flag.
  bool waits_for_opening = false;
  bool opening_ended = false;

 private:
  static void OnNextClick(void* sender, void* context);
  static void OnPrevClick(void* sender, void* context);
  static void OnNotepadClick(void* sender, void* context);
  static void OnBookClick(void* sender, void* context);
  static void OnTaskClick(void* sender, void* context);
  static void OnObjectClick(void* sender, void* context);
  static void OnFaderCovered(void* sender, void* context);
  void RenderTasks();
  std::vector<bool> FoundFlags() const;
  void Subscribe(const char* name, void (*callback)(void*, void*));

  std::unique_ptr<engResourceSet> m_Resources;
  std::vector<engQuadSprite*> m_Pages;
  TNotepadTasksFile m_Tasks;
  std::unique_ptr<engBitmapFont> m_Font;
  std::vector<std::vector<TNotepadObject>> m_Objects;
  std::vector<int> m_ShownTasks;
  int m_CurrentPage = 0;
  float m_TurnLock = 0.0f;
  int m_PagesSeen = 0;
  ENotepadMode m_Mode = NM_BOOK;
  int m_ModeDrawn = -1;
  int m_FirstTask = 0;
  int m_NextFirstTask = 0;
  bool m_PrevEnabled = false, m_NextEnabled = false;
  int m_ObjectPage = 0;
  bool m_HasNotepadButton = false;
};
