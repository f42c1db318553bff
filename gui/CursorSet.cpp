/*
 * Keeps the cursor sprites in a table by index and hands the chosen one to an engine control list,
 * which Update and Render drive. Init fills the table and makes the list; without the list,
 * SetCursor only records the index. FindCursor turns a sprite name into the index SetCursor takes.
 */
#include "gui/CursorSet.h"

#include "app/player/ProfileManager.h"
#include "engine/ControlList.h"
#include "engine/ResourceSet.h"
#include "engine/ServiceTrace.h"

CCursorSet g_CursorSet;

namespace {

// The position is the ECursor index, so the order must follow the enum: "spt_cursor_lupa" stands
// at 7, which is CUR_LUPA.
constexpr std::array<const char*, CCursorSet::kCursorCount> kSpriteNames = {
    "spt_cursor_default",     "spt_cursor_custom",     "spt_default_line", "spt_cursor_link",
    "spt_cursor_shot",        "spt_cursor_transition", "spt_cursor_hand",  "spt_cursor_lupa",
    "spt_cursor_hand-finger", "spt_cursor_lupa-shest", "spt_cursor_01",    "spt_cursor_02",
    "spt_cursor_03",          "spt_cursor_04",         "spt_cursor_05",    "spt_cursor_06",
    "spt_cursor_07",          "spt_cursor_08",         "spt_cursor_09",    "spt_cursor_10",
    "spt_cursor_window"};

}  // namespace

CCursorSet::CCursorSet() = default;
CCursorSet::~CCursorSet() = default;

bool CCursorSet::Init(engResourceSet* resources) {
  if (!resources) return false;
  for (int i = 0; i < kCursorCount; ++i) {
    TCursor& cursor = m_Cursors[size_t(i)];
    cursor.name = kSpriteNames[size_t(i)];
    cursor.sprite = resources->GetSprite(cursor.name);
    cursor.loaded = true;
  }
  m_ControlList = std::make_unique<engControlList>();
  m_ControlList->SetFocus(0);
  m_ControlList->Enter();
  TraceService("cursor set", EServiceCall::Created);
  return true;
}

void CCursorSet::Update(float dt) {
  if (!m_ControlList) return;
  TraceService("cursor set", EServiceCall::Updated);
  m_ControlList->Update(dt);
}

void CCursorSet::Render() {
  if (!m_ControlList) return;
  TraceService("cursor set", EServiceCall::Drawn);
  m_ControlList->Render();
}

void CCursorSet::SetCursor(int index) {
  // A request made while held is dropped, not kept for when the hold ends.
  if (m_Hold) return;
  engQuadSprite* sprite = nullptr;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && profile->options.system_cursor)
    index = CUR_CUSTOM;
  else if (index >= 0 && index < kCursorCount && index != CUR_CUSTOM)
    sprite = m_Cursors[size_t(index)].sprite;
  // Null is handed over as well: for -1, for 1 and for an index out of range.
  if (m_ControlList) m_ControlList->SetCursor(sprite);
  m_CurrentCursor = index;
}

int CCursorSet::FindCursor(const std::string& name) const {
  if (name.empty()) return -1;
  // The names are fixed, so a button may ask before Init.
  for (int i = 0; i < kCursorCount; ++i)
    if (name == kSpriteNames[size_t(i)]) return i;
  return -1;
}

void CCursorSet::Release() {
  if (m_ControlList) TraceService("cursor set", EServiceCall::Released);
  m_ControlList.reset();
  // The sprites belong to the resource set, so the pointers are cleared and nothing is deleted.
  for (TCursor& cursor : m_Cursors) cursor.sprite = nullptr;
}
