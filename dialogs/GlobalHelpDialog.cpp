/*
 * Shows the player's notepad in one of three modes: book pages, tasks or found objects. Init reads
 * the three content files and then lays the current profile's saved progress over them, so the
 * loading has to come first. Later changes to tasks and objects are written back to the profile at
 * once. The mode buttons only set m_Mode; Render notices the change, refreshes the arrows and
 * draws the matching background and content. Close remembers how many pages the profile had, which
 * lets the next Show open on a newly added one.
 */
#include "dialogs/GlobalHelpDialog.h"

#include <algorithm>

#include "app/player/ProfileManager.h"
#include "dialogs/BookText.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "engine/ViewDrawing.h"
#include "gui/HintPosts.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/TaskDisplay.h"
#include "xml/GameParams.h"

namespace {

// TurnPage sets the lock to this value and Update runs it down, so after a turn the next one is
// refused for 255 / 500, about 0.51 seconds.
constexpr float kTurnLock = 255.0f;
constexpr float kTurnLockSpeed = 500.0f;  // per second
constexpr uint32_t kInk = 0x3B2412u;

TProfile* Profile() { return g_ProfileManager.GetCurrentProfile(); }

const std::vector<int32_t>* ProfilePages() {
  const TProfile* profile = Profile();
  return profile ? &profile->notepad_pages : nullptr;
}

int ProfilePageCount() {
  const std::vector<int32_t>* pages = ProfilePages();
  return pages ? int(pages->size()) : 0;
}

void ShowButton(CBaseGui* button, bool on) {
  if (!button) return;
  button->SetVisible(on);
  button->SetEnabled(on);
}

}  // namespace

CGlobalHelpDialog::CGlobalHelpDialog() = default;

CGlobalHelpDialog::~CGlobalHelpDialog() {
  g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this));
}

void CGlobalHelpDialog::Subscribe(const char* name, void (*callback)(void*, void*)) {
  if (CBaseGui* child = FindChild(name))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, child, this, callback);
}

bool CGlobalHelpDialog::Init() {
  if (!CXDialog::Init()) return false;
  // Before the main resources exist the veil keeps its level.
  static_cast<void>(Clear());
  // A file that cannot be read is only logged; its list stays empty and the rest of the notepad
  // still works.
  if (!LoadTasks()) g_Engine->System_Log("Notepad tasks '%s' not read", kNotepadTasksFile);
  if (!LoadObjects()) g_Engine->System_Log("Notepad objects '%s' not read", kNotepadObjectsFile);
  if (!LoadPages()) g_Engine->System_Log("Notepad pages '%s' not read", kNotepadPagesFile);
  if (const TProfile* profile = Profile()) {
    if (!profile->progress.notepad_text.empty()) RestoreFoundObjects();
    if (!profile->progress.notepad_ids_text.empty()) RestoreTasks();
  }
  // Drawn by Render in their order, not among the children.
  for (const char* name : {"BgBackGround", "MainBackGround", "Back_Task", "Back_Object"})
    if (CBaseGui* child = FindChild(name)) child->SetManualRender(true);
  Subscribe("button_next", &OnNextClick);
  Subscribe("button_prev", &OnPrevClick);
  Subscribe("button_notepad", &OnNotepadClick);
  Subscribe("button_book", &OnBookClick);
  Subscribe("button_task", &OnTaskClick);
  Subscribe("button_object", &OnObjectClick);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, static_cast<CBlackBlender*>(this),
                               this, &OnFaderCovered);
  return true;
}

// The old tasks and font go first, so a failed read leaves no font and RenderTasks draws nothing.
// The file is read into a local and moved in only when it succeeded.
bool CGlobalHelpDialog::LoadTasks() {
  m_Tasks = TNotepadTasksFile{};
  m_Font.reset();
  std::string text;
  if (!ReadBookText(kNotepadTasksFile, text)) return false;
  TNotepadTasksFile file;
  if (!ReadNotepadTasks(text.c_str(), file)) return false;
  m_Tasks = std::move(file);
  if (IsDataName(m_Tasks.font)) m_Font = std::make_unique<engBitmapFont>(m_Tasks.font.c_str());
  return true;
}

bool CGlobalHelpDialog::LoadObjects() {
  m_Objects.clear();
  std::string text;
  if (!ReadBookText(kNotepadObjectsFile, text)) return false;
  TNotepadObjectsFile file;
  if (!ReadNotepadObjects(text.c_str(), file)) return false;
  // Objects and pages share one resource set. Whichever loader comes first creates it from its own
  // file's resources, and the other then looks its sprites up in the same set.
  if (!m_Resources) m_Resources = MakeBookResources(file.resources);
  if (!m_Resources) return false;
  for (const auto& page : file.pages) {
    auto& objects = m_Objects.emplace_back();
    for (const TNotepadObjectEntry& entry : page)
      objects.push_back({entry.name, m_Resources->GetSprite(entry.sprite_visible),
                         m_Resources->GetSprite(entry.sprite_invisible), entry.x, entry.y, false});
  }
  return true;
}

bool CGlobalHelpDialog::LoadPages() {
  m_Pages.clear();
  std::string text;
  if (!ReadBookText(kNotepadPagesFile, text)) return false;
  TBookPagesFile file;
  if (!ReadBookPages(kNotepadPagesFile, text.c_str(), file)) return false;
  if (!m_Resources) m_Resources = MakeBookResources(file.resources);
  if (!m_Resources) return false;
  for (const std::string& name : file.names)
    if (engQuadSprite* sprite = m_Resources->GetSprite(name)) m_Pages.push_back(sprite);
  return true;
}

// Flattens the pages into one list, page after page. With three objects on the first page and two
// on the second, flag 3 is the second page's first object. Saved progress depends on this order.
std::vector<bool> CGlobalHelpDialog::FoundFlags() const {
  std::vector<bool> flags;
  for (const auto& page : m_Objects)
    for (const TNotepadObject& object : page) flags.push_back(object.found);
  return flags;
}

void CGlobalHelpDialog::RestoreFoundObjects() {
  const TProfile* profile = Profile();
  if (!profile) return;
  // The loop below takes one flag per object without a range check, so the parsed list must be at
  // least as long as the one passed in.
  const std::vector<bool> flags = ParseFoundText(profile->progress.notepad_text, FoundFlags());
  size_t i = 0;
  for (auto& page : m_Objects)
    for (TNotepadObject& object : page) object.found = flags[i++];
}

void CGlobalHelpDialog::SaveFoundObjects() {
  if (TProfile* profile = Profile()) profile->progress.notepad_text = FormatFoundText(FoundFlags());
}

void CGlobalHelpDialog::RestoreTasks() {
  const TProfile* profile = Profile();
  if (!profile) return;
  for (int task : ParseTaskText(profile->progress.notepad_ids_text)) m_ShownTasks.push_back(task);
}

void CGlobalHelpDialog::SaveTasks() {
  if (TProfile* profile = Profile())
    profile->progress.notepad_ids_text = FormatTaskText(m_ShownTasks);
}

// A task of -1 or one already listed is ignored, so a task added here appears once.
void CGlobalHelpDialog::AddTask(int task) {
  if (task == -1 || std::find(m_ShownTasks.begin(), m_ShownTasks.end(), task) != m_ShownTasks.end())
    return;
  m_ShownTasks.push_back(task);
  SaveTasks();
}

void CGlobalHelpDialog::RemoveTask(int task) {
  if (task == -1) return;
  const auto it = std::find(m_ShownTasks.begin(), m_ShownTasks.end(), task);
  if (it == m_ShownTasks.end()) return;
  m_ShownTasks.erase(it);
  // Rewritten now, or a removed task comes back with the next load.
  SaveTasks();
  // Keeps the first shown task inside the shortened list: with five tasks and m_FirstTask 4,
  // removing one leaves four and moves it to 3. An empty list gives 0.
  m_FirstTask = std::min(m_FirstTask, std::max(int(m_ShownTasks.size()) - 1, 0));
}

void CGlobalHelpDialog::SetObjectFound(const std::string& name) {
  if (name.empty()) return;
  for (auto& page : m_Objects)
    for (TNotepadObject& object : page)
      if (object.name == name) {
        object.found = true;
        SaveFoundObjects();
        return;
      }
}

void CGlobalHelpDialog::Show() {
  CXDialog::Show();
  const int listed = ProfilePageCount();
  // When the profile's page count differs from the one stored at the last Close, the notepad opens
  // on the last page; otherwise it stays where the player left it.
  if (listed != m_PagesSeen) m_CurrentPage = listed - 1;
  ShowPage();
  UpdateButtons(m_Mode);
  for (const char* name : {"button_book", "button_task", "button_object"})
    ShowButton(FindChild(name), true);
  for (const char* name : {"BgBackGround", "MainBackGround"})
    if (CBaseGui* child = FindChild(name)) child->SetAlpha(0);
  ShowButton(FindChild("button_notepad"), notepad_button);
}

void CGlobalHelpDialog::ShowPage() {
  if (m_CurrentPage < 0 || m_CurrentPage >= GetPageCount()) return;
  CBaseGui* main = FindChild("MainBackGround");
  if (!main) return;
  main->CAnimObject::Release();
  const std::vector<int32_t>* pages = ProfilePages();
  if (!pages || m_CurrentPage >= int(pages->size())) return;
  // Two lookups: m_CurrentPage picks an entry of the profile's list, and that entry is the index
  // into m_Pages, so each needs its own range check.
  const int32_t page = (*pages)[size_t(m_CurrentPage)];
  if (page < 0 || page >= GetPageCount()) return;
  main->SetSprite(m_Pages[size_t(page)]);
}

// Moves within the profile's pages, not the pages of the file. At either end the page stays,
// though the lock is still taken: with three pages listed, going forward from 2 stays at 2. While
// the lock runs, or on an entry of -1, nothing happens.
void CGlobalHelpDialog::TurnPage(bool forward) {
  const int listed = ProfilePageCount();
  if (m_TurnLock > 0.0f || m_Pages.empty() || listed == 0) return;
  if (m_CurrentPage < 0) m_CurrentPage = 0;
  if (m_CurrentPage >= listed || (*ProfilePages())[size_t(m_CurrentPage)] == -1) return;
  m_TurnLock = kTurnLock;
  if (forward && m_CurrentPage < listed - 1) ++m_CurrentPage;
  if (!forward && m_CurrentPage > 0) --m_CurrentPage;
  ShowPage();
  UpdateButtons(m_Mode);
}

int CGlobalHelpDialog::TaskPageEnd() const {
  // The leading :: picks the free function, which the member of the same name would hide. The
  // result is the index just past the last task on the page.
  return ::TaskPageEnd(m_Tasks.tasks, m_ShownTasks, m_FirstTask, m_Tasks.simbol_column);
}

void CGlobalHelpDialog::UpdateButtons(ENotepadMode mode) {
  bool next = false, previous = false;
  switch (mode) {
    case NM_BOOK:
      next = m_CurrentPage < ProfilePageCount() - 1;
      previous = m_CurrentPage != 0;
      break;
    case NM_TASKS:
      // Whether a page follows; a task taller than a page has one of its own.
      next = TaskPageEnd() < int(m_ShownTasks.size());
      previous = m_FirstTask != 0;
      break;
    case NM_OBJECTS:
      next = m_Objects.size() > 1 && m_ObjectPage < int(m_Objects.size()) - 1;
      previous = m_ObjectPage != 0;
      break;
  }
  m_NextEnabled = next;
  m_PrevEnabled = previous;
  ShowButton(FindChild("button_next"), next);
  ShowButton(FindChild("button_prev"), previous);
}

void CGlobalHelpDialog::OnNext() {
  switch (m_Mode) {
    case NM_BOOK:
      TurnPage(true);
      break;
    case NM_TASKS:
      // The end of this page is the start of the next. If tasks 0 to 2 fit, the end is 3 and
      // becomes m_FirstTask; when it equals the number of shown tasks, the page stays.
      m_NextFirstTask = TaskPageEnd();
      if (m_NextFirstTask < int(m_ShownTasks.size())) m_FirstTask = m_NextFirstTask;
      break;
    case NM_OBJECTS:
      if (m_ObjectPage < int(m_Objects.size()) - 1) ++m_ObjectPage;
      break;
  }
  UpdateButtons(m_Mode);
}

void CGlobalHelpDialog::OnPrev() {
  switch (m_Mode) {
    case NM_BOOK:
      TurnPage(false);
      break;
    case NM_TASKS:
      PrevTasks();
      break;
    case NM_OBJECTS:
      if (m_ObjectPage > 0) --m_ObjectPage;
      break;
  }
  UpdateButtons(m_Mode);
}

void CGlobalHelpDialog::PrevTasks() {
  if (m_Mode != NM_TASKS || m_FirstTask <= 0 || !m_Font || m_ShownTasks.empty()) return;
  m_FirstTask = PrevTaskPageStart(m_Tasks.tasks, m_ShownTasks, m_FirstTask, m_Tasks.simbol_column);
}

void CGlobalHelpDialog::Update(float dt) {
  CXDialog::Update(dt);
  CBlackBlender::Update(dt);
  MoveTowardsValue(&m_TurnLock, 0.0f, kTurnLockSpeed);
  ShowButton(FindChild("button_notepad"), notepad_button);
  if (notepad_particle != -1) g_ParticleManager.UpdateEmitter(dt, notepad_particle);
}

void CGlobalHelpDialog::RenderTasks() {
  if (!m_Font || m_ShownTasks.empty()) return;
  // Ink on the page; the font's glyphs are white.
  m_Font->SetColor(uint32_t(GetAlpha() & 0xFF) << 24 | kInk);
  const engVector origin = GetPos();
  const int end = TaskPageEnd();
  m_NextFirstTask = end;
  int line = 0;
  for (int i = std::max(m_FirstTask, 0); i < end; ++i) {
    const int task = m_ShownTasks[size_t(i)];
    if (task < 0 || task >= int(m_Tasks.tasks.size())) break;
    for (const std::string& text : m_Tasks.tasks[size_t(task)]) {
      // A task taller than the page is cut at its foot.
      if (line >= m_Tasks.simbol_column) break;
      std::u16string wide;
      Utf8ToWide(text, wide);
      m_Font->Render(origin.x + m_Tasks.coord_x,
                     origin.y + m_Tasks.coord_y + float(line * m_Tasks.indent), FONT_ALIGN_LEFT,
                     wide);
      ++line;
    }
    ++line;
  }
}

void CGlobalHelpDialog::Render() {
  // The mode buttons change m_Mode without touching the arrows, so the first frame drawn in a new
  // mode brings them up to date.
  if (m_Mode != m_ModeDrawn) {
    UpdateButtons(m_Mode);
    m_ModeDrawn = m_Mode;
  }
  RenderChild("BgBackGround");
  if (m_Mode == NM_BOOK) {
    RenderChild("MainBackGround");
  } else if (m_Mode == NM_TASKS) {
    RenderChild("Back_Task");
    RenderTasks();
  } else if (m_ObjectPage >= 0 && m_ObjectPage < int(m_Objects.size())) {
    RenderChild("Back_Object");
    const engVector origin = GetPos();
    for (const TNotepadObject& object : m_Objects[size_t(m_ObjectPage)]) {
      // An object without its found picture is skipped altogether, even while unfound. One that
      // lacks only the unfound picture stays undrawn until it is found.
      if (!object.visible) continue;
      engQuadSprite* sprite = object.found ? object.visible : object.invisible;
      if (sprite)
        DrawSpriteEx(sprite, origin.x + object.x, origin.y + object.y, 0.0f, 1.0f, 1.0f, nullptr,
                     nullptr);
    }
  } else {
    RenderChild("Back_Object");
  }
  CXDialog::Render();
  CBlackBlender::Render();
  if (notepad_particle != -1) {
    const engVector at = g_GameParams.particle_menu_pos;
    g_ParticleManager.SetPosition(notepad_particle, &at, true);
    g_ParticleManager.Render(notepad_particle, nullptr, true);
  }
}

// Closes with ok whatever is asked and hides the HUD's notepad button. The task list goes back to
// its start, while the book page and the mode are kept for the next Show.
void CGlobalHelpDialog::Close(bool /*ok*/) {
  CXDialog::Close(true);
  if (g_HudDialog)
    if (CBaseGui* button = g_HudDialog->FindChild("NotepadBtn")) {
      button->SetDrawn(false);
      button->SetEnabled(false);
      button->SetVisible(false);
    }
  g_HintEvents.notebook_closed = true;
  m_FirstTask = 0;
  notepad_button = false;
  m_PagesSeen = ProfilePageCount();
  if (g_TaskDisplayHooks.play_notepad_open_animation)
    g_TaskDisplayHooks.play_notepad_open_animation();
}

// m_Pages and m_Objects hold raw sprite pointers from m_Resources, so they are emptied together
// with it. The task texts and the list of shown tasks stay.
void CGlobalHelpDialog::Release() {
  CBaseGui::Release();
  m_Resources.reset();
  m_Font.reset();
  m_Pages.clear();
  m_Objects.clear();
}

void CGlobalHelpDialog::OnNextClick(void*, void* context) {
  static_cast<CGlobalHelpDialog*>(context)->OnNext();
}
void CGlobalHelpDialog::OnPrevClick(void*, void* context) {
  static_cast<CGlobalHelpDialog*>(context)->OnPrev();
}
void CGlobalHelpDialog::OnNotepadClick(void*, void* context) {
  auto* self = static_cast<CGlobalHelpDialog*>(context);
  self->m_HasNotepadButton = true;
  self->Close(true);
}
void CGlobalHelpDialog::OnBookClick(void*, void* context) {
  static_cast<CGlobalHelpDialog*>(context)->m_Mode = NM_BOOK;
}
void CGlobalHelpDialog::OnTaskClick(void*, void* context) {
  static_cast<CGlobalHelpDialog*>(context)->m_Mode = NM_TASKS;
}
void CGlobalHelpDialog::OnObjectClick(void*, void* context) {
  static_cast<CGlobalHelpDialog*>(context)->m_Mode = NM_OBJECTS;
}
// Calls the base class's Close directly, so the HUD button, the page count and the other steps of
// this dialog's own Close are left alone.
void CGlobalHelpDialog::OnFaderCovered(void*, void* context) {
  static_cast<CGlobalHelpDialog*>(context)->CXDialog::Close(true);
}
