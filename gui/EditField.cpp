/*
 * Keeps the typed text apart from the drawn one: typing, keys and SetText change m_Typed and
 * m_Caret, and Compose then rebuilds the label's text from them. BeginEdit makes the field the GUI
 * manager's active dialog, and EndEdit or Finish clears that again. Changes made by the player are
 * told to the owner through posted events, while SetText, BeginEdit and EndEdit post none
 * themselves.
 */
#include "gui/EditField.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"

namespace {

constexpr int kLeftButton = 1;
constexpr char16_t kCaret = u'|';

enum : int { kEnter = 13, kEscape = 27, kBackspace = 8 };
enum : int { kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46 };

}  // namespace

bool CEditField::Init() {
  if (!CText::Init()) return false;
  const std::string autoEdit = GetParam("auto_edit");
  if (!autoEdit.empty()) m_AutoEdit = LeadingInt(autoEdit.c_str()) != 0;
  const std::string limit = GetParam("char_count");
  if (!limit.empty()) m_CharLimit = LeadingInt(limit.c_str());
  std::u16string allowed;
  (void)Utf8ToWide(GetParam("available_chars"), allowed);
  // An empty set lets no character in, since OnChar inserts only what it finds here.
  m_Allowed = std::set<char16_t>(allowed.begin(), allowed.end());
  m_Typed = m_Text;
  m_Caret = int(m_Typed.size());
  Compose();
  return true;
}

void CEditField::Compose() {
  std::u16string drawn = m_Typed;
  // With "abc" typed and the caret at 1, "a|bc" is drawn. The caret must stay within 0 and the
  // length, or insert throws.
  if (m_Editing) drawn.insert(size_t(m_Caret), 1, kCaret);
  // The base version is called by name; the field's own SetText would store the caret as typed
  // text and call Compose again.
  CText::SetText(drawn);
}

void CEditField::SetText(std::u16string_view text) {
  m_Typed = text;
  // A shorter text pulls the caret back to its end: from 5 to 3 when three characters remain.
  m_Caret = std::min(m_Caret, int(m_Typed.size()));
  Compose();
}

void CEditField::BeginEdit() {
  m_Caret = int(m_Typed.size());
  m_Editing = 1;
  Compose();
  g_GuiManager.SetActiveDialog(this);
}

void CEditField::EndEdit() {
  if (!m_Editing) return;
  m_Editing = 0;
  g_GuiManager.ClearActiveDialog();
  Compose();
}

void CEditField::Finish(int event) {
  m_Editing = 0;
  Compose();
  PostGuiEvent(this, event);
  g_GuiManager.ClearActiveDialog();
}

void CEditField::OnChar(int character) {
  CBaseGui::OnChar(character);
  if (!m_Editing) return;
  if (character == kEnter) {
    Finish(GE_EDIT_ACCEPT);
  } else if (character == kEscape) {
    Finish(GE_EDIT_CANCEL);
  } else if (character == kBackspace) {
    if (m_Caret > 0) {
      m_Typed.erase(size_t(m_Caret) - 1, 1);
      --m_Caret;
      Compose();
      PostGuiEvent(this, GE_CHAR_DELETED);
    }
  } else if (character > 0 && character <= 0xFFFF && m_Allowed.count(char16_t(character)) &&
             (m_CharLimit == -1 || int(m_Typed.size()) < m_CharLimit)) {
    // Reached only for an allowed character with room left: with a char_count of 8, a ninth is
    // dropped without an event.
    m_Typed.insert(size_t(m_Caret), 1, char16_t(character));
    ++m_Caret;
    Compose();
    PostGuiEvent(this, GE_CHAR_ADDED);
  }
}

void CEditField::OnKey(int key) {
  CBaseGui::OnKey(key);
  if (!m_Editing) return;
  const int length = int(m_Typed.size());
  int caret = m_Caret;
  switch (key) {
    case kEnd:
      caret = length;
      break;
    case kHome:
      caret = 0;
      break;
    case kLeft:
      caret = std::max(m_Caret - 1, 0);
      break;
    case kRight:
      caret = std::min(m_Caret + 1, length);
      break;
    case kDelete:
      // Owners that enable OK by the character events hear a deletion too.
      if (m_Caret < length) {
        // The caret index stays, as the text behind it moves up: "ab|cd" becomes "ab|d".
        m_Typed.erase(size_t(m_Caret), 1);
        Compose();
        PostGuiEvent(this, GE_CHAR_DELETED);
      }
      return;
    default:
      return;
  }
  // A key that leaves the caret in place, such as Left at 0, posts nothing.
  if (caret == m_Caret) return;
  m_Caret = caret;
  Compose();
  PostGuiEvent(this, GE_CARET_MOVED);
}

void CEditField::Update(float dt) {
  CBaseGui::Update(dt);
  // This holds in every frame the button is down; the m_Editing test keeps BeginEdit from running
  // again in each.
  if (g_Engine->Input_IsKeyHeld(kLeftButton)) {
    float x = 0.0f, y = 0.0f;
    GetMousePos(&x, &y);
    if (m_AutoEdit && !m_Editing && Contains(x, y)) BeginEdit();
    if (!Contains(x, y) && m_Editing && m_EndOnClickOutside) {
      EndEdit();
      // EndEdit posts nothing, so the accept is posted here: a press outside counts like Enter.
      PostGuiEvent(this, GE_EDIT_ACCEPT);
    }
  }
  UpdateEffect(dt);
}

void CEditField::CopyFrom(const CEditField& other) {
  CText::CopyFrom(other);
  m_Typed = other.m_Typed;
  m_Editing = other.m_Editing;
  m_Caret = other.m_Caret;
  m_AutoEdit = other.m_AutoEdit;
  m_CharLimit = other.m_CharLimit;
  m_Allowed = other.m_Allowed;
  m_EndOnClickOutside = other.m_EndOnClickOutside;
}

std::unique_ptr<CEditField> CEditField::CloneEditField() const {
  auto copy = std::make_unique<CEditField>();
  copy->CopyFrom(*this);
  return copy;
}

void CEditField::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  if (!out) {
    out = CloneEditField();
    out->SetName(name ? name : "");
  }
  CText::Clone(name, out);
}
