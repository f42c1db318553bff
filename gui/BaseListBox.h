// The list control: items laid out in rows and columns and drawn through a
// text child (the template), selected by a click, double-clicked, dragged
// away, edited in place through an edit child, hovered with a tool tip,
// scrolled by two buttons, and opened into a linked list that shows an
// item's sub-items nested under it. Tells its owner through events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/BaseGui.h"
#include "gui/ListBoxBaseElement.h"

class CEditField;
class CText;
class CWorldObject;
class engBitmapFont;
struct THidingObjectDesc;

enum EListState {
  LS_IDLE = 0,
  LS_EDITING = 1,
  LS_EDIT_REQUESTED = 2,
  LS_PRESSED = 3,
  LS_DRAGGING = 4,
  LS_DROPPED = 5,
};

class CBaseListBox : public CBaseGui {
 public:
  CBaseListBox() = default;
  ~CBaseListBox() override;

  // Reads the child ids, steps, signs and scroll buttons and subscribes to
  // the edit child and the linked list. Always succeeds.
  bool Init() override;
  void Update(float dt) override;
  void Render() override;
  bool Contains(float x, float y) const override;
  void ResetContent() override { Clear(); }
  void Clone(const char* name, std::unique_ptr<CBaseGui>& out) override;

  std::unique_ptr<CBaseListBox> CloneListBox() const;
  // Copies every member and the items.
  void CopyFrom(const CBaseListBox& other);

  // Appends an item; an empty text appends nothing and answers null.
  CListBoxBaseElement* AddText(std::u16string_view text, intptr_t value, engBitmapFont* font);
  // AddText with the object as data; the item shows the object's icon and,
  // unless it is 1, the number.
  CListBoxBaseElement* AddTextWithIcon(std::u16string_view text, CWorldObject* object,
                                       engBitmapFont* font, int number);
  // AddText with the description as data (and as the item's description);
  // the item shows its icon and, unless it is 1, the number.
  CListBoxBaseElement* AddTextWithIcon(std::u16string_view text, THidingObjectDesc* desc,
                                       engBitmapFont* font, int number);
  CListBoxBaseElement* AddItem(const CListBoxBaseElement& item);
  // Appends a placeholder row (data 0), selects it and edits it at the next
  // update; the row goes when its editing ends.
  void AddEmptyItem();
  // Edits the selected row in place from the next update; nothing without
  // a selection.
  void EditSelected();
  // Ends an edit in place without an event; the row keeps its text.
  void CancelEdit();
  CListBoxBaseElement* GetItem(int index) const;
  CListBoxBaseElement* FindItemByText(std::u16string_view text) const;
  // The column centre and row top of the first item made from an object of
  // that name; (0, 0) when none or without a template.
  engVector GetItemPosByObjectName(const std::string& name) const;
  // The edit child's text without the caret.
  std::u16string GetEditText() const;
  void ClearSelectedText();
  // Erases the selected item without an event.
  void RemoveSelected();
  // Posts GE_ITEM_REMOVED with the item as event item and erases it; the
  // selection is cleared.
  void RemoveAt(int index);
  void RemoveSelectedNotify();
  void Clear();
  // Moves the item behind the last one without an event; the selection is
  // cleared.
  void MoveItemToEnd(int index);
  // Whether items may be dragged, for this list and its chain of linked lists.
  void SetEnabledChain(bool enabled);

  // The item whose row rectangle holds the point (the rectangle it is drawn
  // in, columns and scale included); -1 when none.
  int ItemIndexAt(float x, float y) const;
  // Moves the rows down by amount (up for a negative one), kept within the
  // content.
  void ScrollBy(float amount);
  float GetContentHeight() const;

  int GetCount() const { return int(m_Items.size()); }
  int GetSelected() const { return m_Selected; }
  void SetSelected(int index) { m_Selected = index; }
  int GetState() const { return m_State; }
  float GetScrollOffset() const { return m_ScrollOffset; }
  bool IsLinked() const { return m_Linked; }
  bool IsDragEnabled() const { return m_DragEnabled; }
  int GetDraggedIndex() const { return m_DraggedIndex; }
  engQuadSprite* GetDragPicture() const { return m_DragPicture; }
  engVector GetDragPosition() const { return m_DragPosition; }
  CBaseListBox* GetLinkedList() const;
  // Valid while an event of the list is dispatched.
  intptr_t GetEventData() const { return m_EventData; }
  CListBoxBaseElement* GetEventItem() const { return m_EventItem; }
  int GetDrawMode() const { return m_DrawMode; }
  int GetMaxInColumn() const { return m_MaxInColumn; }
  // How many items the owner means to show (-1 unlimited); the list itself
  // draws every item.
  int GetMaxShown() const { return m_MaxShown; }
  void SetMaxShown(int count) { m_MaxShown = count; }
  // The open sign for an expanded item, else the closed one (may be null).
  engQuadSprite* SignFor(const CListBoxBaseElement& item) const {
    return item.expanded ? m_OpenSign : m_ClosedSign;
  }
  const engVector& SignOffset() const { return m_SignOffset; }
  // The line height ("height_step").
  float GetHeightStep() const { return m_HeightStep; }
  void SetHeightStep(float step) { m_HeightStep = step; }

 private:
  // Row i's position and the rectangle it is drawn and hit in.
  struct TRow {
    float x = 0.0f, y = 0.0f;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  };
  // The rows of every item in order from the list's position, with the
  // template at textPos (relative to the children); answers the content
  // height.
  float Layout(const CText& text, const engVector& textPos, std::vector<TRow>* rows) const;
  // The first row holding the point, when the point is over the list.
  int RowAt(const std::vector<TRow>& rows, float x, float y) const;
  // The height a linked-list block opened under the item takes.
  float BlockHeight(const CListBoxBaseElement& item) const;
  // Where the children's positions count from.
  engVector ChildOrigin() const;
  CText* Template() const;
  CEditField* EditChild() const;
  CBaseGui* ToolTip() const;
  bool LinkedDragging() const;

  void BeginItemEdit();
  void ShowItemToolTip(int row);
  // The item pass: hover, clicks and every row drawn.
  void ProcessItems();
  // The linked list drawn under an expanded row.
  void DrawNested(const TRow& row, const CText& text);
  void ClickRow(int index);
  // Posts with the item as event item and its data as event data.
  void Post(int event, CListBoxBaseElement* item);
  void Subscribe();
  // Whether a double click is to be told this frame.
  bool UpdateDoubleClick(bool wentDown, const engVector& mouse);
  void UpdateIdle(bool wentDown, bool doubleClick, const engVector& mouse);

  static void OnEditAccept(void* sender, void* context);
  static void OnEditCancel(void* sender, void* context);
  static void OnLinkedDropped(void* sender, void* context);
  static void OnLinkedDragged(void* sender, void* context);
  static void OnLinkedDoubleClick(void* sender, void* context);

  int m_DrawMode = 0;  // 3 drawn by itself, 0 drawn nested by its parent
  int m_MaxInColumn = 10000;
  int m_MaxShown = -1;
  float m_WidthStep = 30.0f;
  bool m_Linked = false;
  int m_Button1Id = 0, m_Button2Id = 0;
  engVector m_DragPosition;
  engQuadSprite* m_DragPicture = nullptr;
  bool m_DragEnabled = true;
  int m_TextId = -1;
  int m_EditId = -1;
  float m_HeightStep = 10.0f;
  std::vector<std::unique_ptr<CListBoxBaseElement>> m_Items;
  bool m_PrevHeldDraw = false;
  int m_Selected = -1;
  int m_Hovered = -1;
  int m_State = LS_IDLE;
  int m_LinkedId = -1;
  float m_ScrollOffset = 0.0f;
  engVector m_PressPoint;
  int m_DraggedIndex = -1;
  int m_DragCandidate = -1;
  intptr_t m_EventData = 0;
  CListBoxBaseElement* m_EventItem = nullptr;
  engVector m_LastPressPoint;
  bool m_DoublePress = false;
  float m_LastPressTime = -1000.0f;  // none
  bool m_PrevHeldUpdate = false;
  bool m_AutoScrollArmed = false;
  engQuadSprite* m_OpenSign = nullptr;
  engQuadSprite* m_ClosedSign = nullptr;
  engVector m_SignOffset;
  int m_ToolTipId = -1;
  bool m_HasToolTipId = false;
  int m_LastToolTipRow = -1;
};
