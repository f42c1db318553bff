// The one-line text input (player names, a list's edit line): a label whose
// text, while edited, shows a caret "|" at the insertion point. Accepts the
// allowed characters up to a count, and tells each step by an event.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "gui/Text.h"

class CEditField : public CText {
 public:
  CEditField() = default;

  // Fails when the label part fails (no font).
  bool Init() override;
  void Update(float dt) override;
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;
  // Enter accepts, Escape cancels, Backspace deletes, allowed characters
  // are inserted at the caret (while editing).
  void OnChar(int character) override;
  // End, Home, Left, Right and Delete (while editing).
  void OnKey(int key) override;
  // The typed text; the caret keeps its place within it.
  void SetText(std::u16string_view text) override;

  // Exactly what was typed, without the caret.
  std::u16string GetTextWithoutCaret() const { return m_Typed; }
  void SetEndOnClickOutside(bool end) { m_EndOnClickOutside = end; }
  bool GetEndOnClickOutside() const { return m_EndOnClickOutside; }

  // Puts the caret at the end and takes the focus.
  void BeginEdit();
  // Drops the caret and the focus; no event.
  void EndEdit();
  bool IsEditing() const { return m_Editing != 0; }
  // The index of the caret within the typed text.
  int GetCaret() const { return m_Caret; }

  std::unique_ptr<CEditField> CloneEditField() const;
  void CopyFrom(const CEditField& other);

 private:
  // The drawn text: the typed text, with the caret while editing.
  void Compose();
  void Finish(int event);

  std::u16string m_Typed;
  int m_Editing = 0;
  int m_Caret = 0;
  bool m_AutoEdit = false;
  int m_CharLimit = -1;  // -1: none
  std::set<char16_t> m_Allowed;
  bool m_EndOnClickOutside = true;
};
