/*
 * Lays out, draws and handles a list of items, using one text child as the template that is moved
 * and drawn for each row. Layout computes the rows for drawing, hit tests and scrolling alike.
 * ProcessItems, run while drawing, finds the hovered row and handles clicks; Update reads that
 * hover afterwards and runs the state machine for editing and dragging. A linked list, itself a
 * child, shows the sub-items of the expanded row inside this list, and its drag and double-click
 * events are passed on as this list's own. Init or Clone must have subscribed to the children
 * before those events arrive.
 */
#include "gui/BaseListBox.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "gui/Button.h"
#include "gui/EditField.h"
#include "gui/GuiContainer.h"
#include "gui/GuiGameContext.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kDoubleClickDistance = 4.0f;
constexpr float kDoubleClickSeconds = 0.35f;
// Far enough in the past that no press can pair with it: even at time 0 the gap is 1000 seconds,
// well over the 0.35 allowed.
constexpr float kNoPress = -1000.0f;
constexpr float kDragDistance = 5.0f;
constexpr float kAutoScrollZone = 80.0f;
constexpr float kToolTipDx = 38.0f, kToolTipDy = 35.0f;
constexpr int kNoRowsGameType = 4;  // spot-the-difference games hide list rows

float Distance(const engVector& a, const engVector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Pressed(const CBaseGui* control) {
  // The cast gives null for a missing child or one that is not a button, and both count as not
  // pressed.
  const auto* button = dynamic_cast<const CButton*>(control);
  return button && (button->GetButtonState() == 2 || button->GetButtonState() == 3);
}

}  // namespace

// The registry holds this list as the context of its callbacks, so the subscriptions must end with
// it.
CBaseListBox::~CBaseListBox() { g_GuiEventRegistry.UnsubscribeAll(this); }

// ---- set-up

bool CBaseListBox::Init() {
  // A list works with whatever children it has.
  (void)CBaseGui::Init();
  // A missing or empty parameter leaves the member at its present value.
  const auto readInt = [this](const char* key, int& out) {
    const std::string value = GetParam(key);
    if (!value.empty()) out = LeadingInt(value.c_str());
  };
  const auto readFloat = [this](const char* key, float& out) {
    const std::string value = GetParam(key);
    if (!value.empty()) out = LeadingFloat(value.c_str());
  };
  readInt("text_id", m_TextId);
  readInt("edit_id", m_EditId);
  const std::string tip = GetParam("tool_tip_id");
  // Presence is kept apart from the id, so no id value has to be reserved for "no tooltip".
  m_HasToolTipId = !tip.empty();
  if (m_HasToolTipId) m_ToolTipId = LeadingInt(tip.c_str());
  if (m_Resources) {
    const std::string open = GetParam("open_factor_spt"), closed = GetParam("close_factor_spt");
    if (!open.empty()) m_OpenSign = m_Resources->GetSprite(open);
    if (!closed.empty()) m_ClosedSign = m_Resources->GetSprite(closed);
  }
  readFloat("oc_factor_dx", m_SignOffset.x);
  readFloat("oc_factor_dy", m_SignOffset.y);
  readInt("button1", m_Button1Id);
  readInt("button2", m_Button2Id);
  readInt("listbox_id", m_LinkedId);
  readFloat("height_step", m_HeightStep);
  readInt("max_in_column", m_MaxInColumn);
  readFloat("width_step", m_WidthStep);
  // The flag stops the linked list from drawing rows in its own Render, because its parent draws
  // them under the expanded row. An id that finds no list is reset, so later lookups end at once.
  if (CBaseListBox* linked = GetLinkedList())
    linked->m_Linked = true;
  else
    m_LinkedId = -1;
  // The template is drawn by the item pass only.
  if (CText* text = Template()) text->SetVisible(false);
  // Has to come after the ids are read, since the children are looked up by them.
  Subscribe();
  return true;
}

void CBaseListBox::Subscribe() {
  if (CEditField* edit = EditChild()) {
    // The list goes in as the context, which the static handlers cast back to CBaseListBox.
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_EDIT_ACCEPT, edit, this, &OnEditAccept);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_EDIT_CANCEL, edit, this, &OnEditCancel);
  }
  if (CBaseListBox* linked = GetLinkedList()) {
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DROPPED, linked, this,
                                 &OnLinkedDropped);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DRAGGED, linked, this,
                                 &OnLinkedDragged);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DOUBLE_CLICK, linked, this,
                                 &OnLinkedDoubleClick);
  }
}

CText* CBaseListBox::Template() const {
  return m_TextId == -1 ? nullptr : dynamic_cast<CText*>(FindChildById(m_TextId));
}

CEditField* CBaseListBox::EditChild() const {
  return m_EditId == -1 ? nullptr : dynamic_cast<CEditField*>(FindChildById(m_EditId));
}

CBaseGui* CBaseListBox::ToolTip() const {
  return m_HasToolTipId ? FindChildById(m_ToolTipId) : nullptr;
}

CBaseListBox* CBaseListBox::GetLinkedList() const {
  if (m_LinkedId == -1) return nullptr;
  auto* linked = dynamic_cast<CBaseListBox*>(FindChildById(m_LinkedId));
  // A list that names itself counts as unlinked; otherwise Update and Render would call themselves
  // without end.
  return linked == this ? nullptr : linked;
}

bool CBaseListBox::LinkedDragging() const {
  const CBaseListBox* linked = GetLinkedList();
  return linked && linked->m_State == LS_DRAGGING;
}

engVector CBaseListBox::ChildOrigin() const {
  const CGuiContainer* children = GetChildContainer();
  // Children keep positions relative to their owner. Outside WithChildOffset the container's
  // offset lacks this list's position, so it is added here.
  return children ? m_Pos + children->GetOffset() : m_Pos;
}

// ---- layout

float CBaseListBox::BlockHeight(const CListBoxBaseElement& item) const {
  // All items share one linked list, so its row step gives the block's height: three sub-items at
  // a step of 20 take 60. Closed items take nothing.
  const CBaseListBox* linked = item.expanded ? GetLinkedList() : nullptr;
  return linked ? linked->m_HeightStep * float(item.sub_items.size()) : 0.0f;
}

float CBaseListBox::Layout(const CText& text, const engVector& textPos,
                           std::vector<TRow>* rows) const {
  const float scale = text.GetScale();
  const TGuiRect& rect = text.GetRect();
  const float width = float(rect.width) * scale, height = float(rect.height) * scale;
  const engVector origin = ChildOrigin();
  // At least one row per column keeps the division and remainder below from dividing by zero.
  const int perColumn = std::max(m_MaxInColumn, 1);
  if (rows) rows->clear();
  // An empty list still counts as one row high.
  float content = m_Items.empty() ? height : 0.0f;
  float blocks = 0.0f;  // opened above, in this column
  for (size_t i = 0; i < m_Items.size(); ++i) {
    // Items fill a column from top to bottom before the next one starts. With 10 per column, item
    // 12 lands in column 1, row 2; at a step of 20 and scale 1 its top is 40. If item 10 above it
    // has an open block of 60, the top becomes 100.
    const int column = int(i) / perColumn, row = int(i) % perColumn;
    if (row == 0) blocks = 0.0f;
    const float top = float(row) * m_HeightStep * m_Scale + blocks;
    const float block = BlockHeight(*m_Items[i]);
    // The content ends at the lowest point of any column, so the tallest column decides how far
    // the list scrolls.
    content = std::max(content, top + height + block);
    blocks += block;
    if (!rows) continue;
    TRow placed;
    placed.x = m_WidthStep * float(column) + textPos.x + origin.x;
    // Only the vertical place follows the scroll offset. The template's own y is not used, while
    // its x shifts every row.
    placed.y = top + m_Pos.y - m_ScrollOffset;
    placed.left = placed.x + float(rect.left);
    placed.top = placed.y + float(rect.top);
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    rows->push_back(placed);
  }
  return content;
}

float CBaseListBox::GetContentHeight() const {
  const CText* text = Template();
  return text ? Layout(*text, text->GetPos(), nullptr) : 0.0f;
}

int CBaseListBox::RowAt(const std::vector<TRow>& rows, float x, float y) const {
  // Rows scrolled out of the list are still in the vector, so the list's own bounds are tested
  // first. Row edges are inclusive, and where two rows touch the earlier one wins.
  if (!Contains(x, y)) return -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].left <= x && x <= rows[i].right && rows[i].top <= y && y <= rows[i].bottom)
      return int(i);
  return -1;
}

int CBaseListBox::ItemIndexAt(float x, float y) const {
  const CText* text = Template();
  if (!text) return -1;
  std::vector<TRow> rows;
  (void)Layout(*text, text->GetPos(), &rows);
  return RowAt(rows, x, y);
}

bool CBaseListBox::Contains(float x, float y) const { return CAnimObject::Contains(x, y); }

void CBaseListBox::ScrollBy(float amount) {
  // A positive amount moves towards the start, a negative one towards the end. Update calls this
  // with 0 as well, which pulls the offset back after items were removed or a block was closed.
  m_ScrollOffset = std::max(m_ScrollOffset - amount, 0.0f);
  const float content = GetContentHeight(), height = float(m_Rect.height);
  bool clamped = false;
  // With content 300 and height 100 the offset ends at 200: a step to 201 gives 300 < 301 and is
  // set back to 200. Content shorter than the list is caught below and always gives 0.
  if (content < height + m_ScrollOffset) {
    m_ScrollOffset = content - height;
    clamped = true;
  }
  if (content < height) {
    m_ScrollOffset = 0.0f;
    clamped = true;
  }
  // The dragged row is drawn at its row plus the mouse's distance from the press point. Scrolling
  // by 1 moves the rows down by 1, so the press point moves by 1 too and the dragged row stays
  // under the mouse.
  if (!clamped && m_ScrollOffset != 0.0f && LinkedDragging())
    GetLinkedList()->m_PressPoint.y += amount;
}

// ---- per frame

void CBaseListBox::Update(float dt) {
  // The first button scrolls towards the start and the second towards the end; with both pressed
  // the second wins. An id of 0 means no button.
  float amount = 0.0f;
  if (m_Button1Id != 0 && Pressed(FindChildById(m_Button1Id))) amount = 1.0f;
  if (m_Button2Id != 0 && Pressed(FindChildById(m_Button2Id))) amount = -1.0f;
  ScrollBy(amount);

  CBaseGui::Update(dt);
  // A linked list is hidden between its nested draws; it still follows the
  // mouse for its drags.
  CBaseListBox* linked = GetLinkedList();
  if (linked && !linked->IsVisible()) {
    const engVector own = linked->GetPos();
    // The linked list's position is relative to this one, so it is moved to its absolute place for
    // the mouse tests and put back afterwards.
    linked->PlaceAt(own + ChildOrigin());
    linked->Update(dt);
    linked->PlaceAt(own);
  }

  // Turns a request made by AddEmptyItem or EditSelected into an open edit field.
  if (m_State == LS_EDIT_REQUESTED) BeginItemEdit();

  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  // Update and drawing each keep their own record of the button, because each must notice its
  // change exactly once, at its own pace.
  const bool wentDown = held && !m_PrevHeldUpdate;
  // Called in every state, not only when idle, so that no press is missed when two are paired.
  const bool doubleClick = UpdateDoubleClick(wentDown, mouse);

  // Hidden anew in each frame and shown again only by UpdateIdle, so the tooltip disappears as
  // soon as the list leaves the idle state or no row is hovered.
  if (CBaseGui* tip = ToolTip()) tip->CBaseGui::SetVisible(false);

  // A drag runs from idle through pressed and dragging to dropped, and back to idle. A press
  // becomes a drag only once the mouse has moved 5 units; a release before that just returns to
  // idle. The release of a drag is told one update later, so the draw in between still sees the
  // dropped state and ignores the mouse.
  switch (m_State) {
    case LS_IDLE:
      UpdateIdle(wentDown, doubleClick, mouse);
      break;
    case LS_PRESSED:
      if (Distance(mouse, m_PressPoint) >= kDragDistance) {
        m_State = LS_DRAGGING;
        m_DraggedIndex = m_DragCandidate;
        m_DragCandidate = -1;
      } else if (!held) {
        m_DragCandidate = -1;
        m_State = LS_IDLE;
      }
      break;
    case LS_DRAGGING:
      if (held) {
        Post(GE_ITEM_DRAGGED, GetItem(m_DraggedIndex));
      } else {
        m_DragPicture = nullptr;
        m_State = LS_DROPPED;
      }
      break;
    case LS_DROPPED: {
      // The list may have become shorter during the drag, in which case the index finds no item
      // and no event goes out. The state is idle before the event, so a subscriber may start
      // something new or clear the list.
      const int dropped = std::exchange(m_DraggedIndex, -1);
      m_State = LS_IDLE;
      if (CListBoxBaseElement* item = GetItem(dropped)) {
        m_DraggedIndex = dropped;  // readable while the drop is told
        Post(GE_ITEM_DROPPED, item);
        m_DraggedIndex = -1;
      }
      break;
    }
    default:
      break;
  }

  m_DrawMode = 3;
  if (linked) linked->m_DrawMode = 0;
  m_PrevHeldUpdate = held;
}

bool CBaseListBox::UpdateDoubleClick(bool wentDown, const engVector& mouse) {
  const float now = g_Engine->Timer_GetTotalTime();
  if (wentDown) {
    m_DoublePress = Distance(mouse, m_LastPressPoint) < kDoubleClickDistance &&
                    now - m_LastPressTime < kDoubleClickSeconds;
    m_LastPressPoint = mouse;
    m_LastPressTime = now;
    return false;
  }
  if (Distance(mouse, m_LastPressPoint) < kDoubleClickDistance)
    return m_DoublePress && now - m_LastPressTime < kDoubleClickSeconds;
  m_LastPressPoint = {};
  m_LastPressTime = kNoPress;
  m_DoublePress = false;
  return false;
}

void CBaseListBox::UpdateIdle(bool wentDown, bool doubleClick, const engVector& mouse) {
  // The hover comes from the last draw and is used up here, so a list that is no longer drawn
  // stops reacting to the mouse.
  const int hovered = std::exchange(m_Hovered, -1);
  if (hovered == -1) {
    m_LastToolTipRow = -1;
  } else if (CBaseGui* tip = ToolTip()) {
    // Shown as a plain visible control: showing it as a dialog would take
    // the focus on every hovered frame.
    tip->CBaseGui::SetVisible(true);
    // The event goes out when the row changes, not in each frame. Leaving the rows resets the
    // memory, so coming back to the same row tells it again.
    if (hovered != m_LastToolTipRow) {
      m_LastToolTipRow = hovered;
      ShowItemToolTip(hovered);
    }
  }
  if (doubleClick && hovered != -1) {
    // Once per double click, not in every frame of its window.
    m_DoublePress = false;
    // Reports the selected row, which the first click's release has normally set, not the hovered
    // one. With nothing selected no event goes out.
    if (CListBoxBaseElement* item = GetItem(m_Selected)) Post(GE_ITEM_DOUBLE_CLICK, item);
  }
  // Only remembers the candidate; Update turns it into a drag when the mouse moves far enough.
  // Items that are not available can't be dragged.
  if (m_DragEnabled && wentDown && hovered != -1 && !LinkedDragging()) {
    const CListBoxBaseElement* item = GetItem(hovered);
    if (item && item->available) {
      m_State = LS_PRESSED;
      m_PressPoint = mouse;
      m_DragCandidate = hovered;
    }
  }
  if (!LinkedDragging()) {
    m_AutoScrollArmed = false;
    return;
  }
  if (!ContainsX(mouse.x)) return;
  // While the linked list drags, the mouse near the top or bottom edge scrolls this list. For a
  // list at y 100 with height 400 the zones are up to 180 and from 420. Scrolling is armed only
  // after the mouse has been between them, so a drag that starts near an edge does not scroll at
  // once.
  const bool top = mouse.y <= m_Pos.y + kAutoScrollZone;
  const bool bottom = mouse.y >= m_Pos.y + float(m_Rect.height) - kAutoScrollZone;
  if (!top && !bottom)
    m_AutoScrollArmed = true;
  else if (m_AutoScrollArmed)
    ScrollBy(bottom ? -1.0f : 1.0f);
}

void CBaseListBox::ShowItemToolTip(int row) {
  const CListBoxBaseElement* item = GetItem(row);
  // The data can be read only while the event is being told and are cleared right after it.
  m_EventData = item ? item->data : 0;
  PostGuiEvent(this, GE_ITEM_HOVERED);
  m_EventData = 0;
}

void CBaseListBox::Post(int event, CListBoxBaseElement* item) {
  // Subscribers reach the item through these two members during the call. They are cleared
  // afterwards so that no pointer to an item that may be removed stays behind. A null item is
  // still posted, with data 0.
  m_EventItem = item;
  m_EventData = item ? item->data : 0;
  PostGuiEvent(this, event);
  m_EventItem = nullptr;
  m_EventData = 0;
}

void CBaseListBox::BeginItemEdit() {
  CEditField* edit = EditChild();
  const CListBoxBaseElement* item = GetItem(m_Selected);
  // The selected row may have gone, or the list may have no edit field; the request is then
  // dropped.
  if (!edit || !item) {
    m_State = LS_IDLE;
    return;
  }
  edit->SetText(item->text);
  if (const CText* text = Template()) edit->SetFontOverride(text->GetSecondFont());
  // Where the row is drawn, relative to the list's children.
  engVector at{0.0f, m_HeightStep * m_Scale * float(m_Selected) - m_ScrollOffset};
  if (const CText* text = Template()) {
    std::vector<TRow> rows;
    (void)Layout(*text, text->GetPos(), &rows);
    // The index is valid because the item was found and Layout makes one row per item. The origin
    // is taken off here because ProcessItems adds it again when it draws the field.
    at = engVector{rows[size_t(m_Selected)].x, rows[size_t(m_Selected)].y} - ChildOrigin();
  }
  edit->Move(at.x, at.y);
  edit->BeginEdit();
  m_State = LS_EDITING;
}

// ---- drawing

void CBaseListBox::Render() {
  // Passes the list's alpha on to its children before they are drawn.
  CBaseGui::SetAlpha(GetAlpha());
  CBaseGui::Render();
  const bool rowsHidden = GuiGameContext().GameType() == kNoRowsGameType;
  // A linked list skips its rows here, as its parent draws them through DrawNested.
  if (!m_Linked && !rowsHidden) ProcessItems();
  if (CBaseListBox* linked = GetLinkedList()) {
    const engVector own = linked->GetPos();
    linked->PlaceAt(own + ChildOrigin());
    // Draws the linked list's own picture and children; its rows are left out because its m_Linked
    // flag is set.
    linked->Render();
    linked->PlaceAt(own);
  }
  CBaseGui* tip = ToolTip();
  if (tip && tip->IsVisible()) {
    engVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // Follows the mouse at a fixed distance, measured afresh in each draw.
    tip->SetPos(mouse.x + kToolTipDx, mouse.y + kToolTipDy);
    tip->Render();
  }
}

void CBaseListBox::ProcessItems() {
  m_Hovered = -1;
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  CText* text = Template();
  if (text) {
    engVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const engVector saved = text->GetPos();
    // Made visible only for this pass, so the ordinary drawing of the children does not show the
    // bare template.
    text->SetVisible(true);
    std::vector<TRow> rows;
    (void)Layout(*text, saved, &rows);
    const CBaseListBox* linked = GetLinkedList();
    const bool linkedBusy =
        linked && (linked->m_State == LS_DRAGGING || linked->m_State == LS_DROPPED);
    // Drawing and the hit test share the rows.
    m_Hovered = linkedBusy ? -1 : RowAt(rows, mouse.x, mouse.y);
    // A click counts on release: the button was down in the last draw and is up in this one.
    const bool click = m_PrevHeldDraw && !held;
    bool clickTaken = false;
    const TRow* draggedRow = nullptr;
    for (size_t i = 0; i < m_Items.size(); ++i) {
      CListBoxBaseElement& item = *m_Items[i];
      const int index = int(i);
      // The first font is for ordinary rows. Expanded, hovered and selected rows switch to the
      // second.
      text->SetUseFirstFont(!item.expanded);
      if (m_Hovered == index) {
        if (click && !clickTaken) {
          clickTaken = true;
          ClickRow(index);
          // The click may open or close a block: the rows follow.
          (void)Layout(*text, saved, &rows);
        }
        if (index != m_Selected) text->SetUseFirstFont(false);
      }
      const TRow& row = rows[i];
      // The row being edited is left out because the edit field is drawn in its place.
      if (!(index == m_Selected && m_State == LS_EDITING)) {
        if (index == m_Selected) text->SetUseFirstFont(false);
        // The dragged row is held back until after the loop, so that it appears above the others.
        if (index == m_DraggedIndex && m_State == LS_DRAGGING)
          draggedRow = &row;
        else
          item.Render(*this, text, row.x, row.y, nullptr);
      }
      if (item.expanded) DrawNested(row, *text);
      text->SetUseFirstFont(true);
    }
    if (CListBoxBaseElement* dragged = GetItem(m_DraggedIndex);
        dragged && draggedRow && m_State == LS_DRAGGING) {
      // A press at (100, 50) with the mouse now at (130, 70) draws the item 30 right and 20 below
      // its row. The position and picture are also stored in the list, and Update clears the
      // picture on release.
      const engVector offset = mouse - m_PressPoint;
      dragged->Render(*this, text, draggedRow->x, draggedRow->y, &offset);
      m_DragPosition = engVector{draggedRow->x, draggedRow->y} + offset;
      m_DragPicture = dragged->picture;
    }
    // Drawing the items may have moved the template, and its position is the base of the next
    // layout, so it must be restored.
    text->PlaceAt(saved);
    text->SetVisible(false);
  }
  if (CEditField* edit = EditChild(); edit && m_State == LS_EDITING) {
    const engVector own = edit->GetPos();
    edit->PlaceAt(own + ChildOrigin());
    edit->Render();
    edit->PlaceAt(own);
  }
  m_PrevHeldDraw = held;
}

void CBaseListBox::DrawNested(const TRow& row, const CText& text) {
  CBaseListBox* linked = GetLinkedList();
  if (!linked) return;
  const engVector own = linked->GetPos();
  const TGuiRect rect = linked->GetRect();
  // The block starts below the row's text. With the row at 100, a text height of 20 and an own y
  // of 5 it starts at 125.
  const float top = float(text.GetRect().height) * text.GetScale() + own.y + row.y;
  linked->PlaceAt({own.x + row.x, top});
  // Cut so that it ends with this list.
  const float room = m_Pos.y + float(m_Rect.height) - top;
  // If this list ends at 300, a block from 125 has room for 175, so a linked list 240 high is cut
  // to 175. A block that starts below the end gets height 0. The full size is put back after
  // drawing.
  linked->SetRect(rect.left, rect.top, rect.width, std::clamp(int(room), 0, rect.height));
  linked->CBaseGui::SetVisible(true);
  linked->ProcessItems();
  linked->PlaceAt(own);
  linked->SetRect(rect.left, rect.top, rect.width, rect.height);
  linked->CBaseGui::SetVisible(false);
}

void CBaseListBox::ClickRow(int index) {
  // Clicking another row closes a running edit without taking over its text.
  if (index != m_Selected && (m_State == LS_EDITING || m_State == LS_EDIT_REQUESTED))
    m_State = LS_IDLE;
  CBaseListBox* linked = GetLinkedList();
  CListBoxBaseElement& item = *m_Items[size_t(index)];
  const bool hasSubItems = !item.sub_items.empty();
  if (index != m_Selected) {
    // With a linked list only items with sub-items are selected.
    if (linked && !hasSubItems) return;
    // Fetched before the selection changes, so that the old row can be closed. The linked list can
    // hold only one item's sub-items, so opening row 3 has to close row 1.
    CListBoxBaseElement* previous = GetItem(m_Selected);
    m_Selected = index;
    if (hasSubItems) {
      item.FillListBox(linked);
      item.expanded = true;
      if (previous) previous->expanded = false;
    }
    return;
  }
  // A click on the selected row opens or closes it. With a linked list, closing also deselects it,
  // so the next click selects and opens it again; without one it stays selected.
  item.expanded = !item.expanded && hasSubItems;
  if (item.expanded)
    item.FillListBox(linked);
  else if (linked)
    m_Selected = -1;
}

// ---- events of the children

void CBaseListBox::OnEditAccept(void* /*sender*/, void* context) {
  auto* list = static_cast<CBaseListBox*>(context);
  list->m_State = LS_IDLE;
  const CEditField* edit = list->EditChild();
  CListBoxBaseElement* item = list->GetItem(list->m_Selected);
  if (!edit || !item) return;
  // The text is stored before a possible removal, so subscribers to the removal can read it from
  // the item. When GE_EDIT_ACCEPT is posted an item with data 0 is already gone, but GetEditText
  // still reads the field.
  item->text = edit->GetTextWithoutCaret();
  if (item->data == 0) list->RemoveAt(list->m_Selected);
  PostGuiEvent(list, GE_EDIT_ACCEPT);
}

void CBaseListBox::OnEditCancel(void* /*sender*/, void* context) {
  auto* list = static_cast<CBaseListBox*>(context);
  list->m_State = LS_IDLE;
  const CListBoxBaseElement* item = list->GetItem(list->m_Selected);
  // The item's text is written only on acceptance, so cancelling has nothing to undo; an item with
  // data 0 is removed.
  if (item && item->data == 0) list->RemoveAt(list->m_Selected);
}

void CBaseListBox::OnLinkedDropped(void* /*sender*/, void* context) {
  auto* list = static_cast<CBaseListBox*>(context);
  if (const CBaseListBox* linked = list->GetLinkedList())
    list->Post(GE_ITEM_DROPPED, linked->GetItem(linked->m_DraggedIndex));
}

void CBaseListBox::OnLinkedDragged(void* /*sender*/, void* context) {
  auto* list = static_cast<CBaseListBox*>(context);
  if (const CBaseListBox* linked = list->GetLinkedList())
    list->Post(GE_ITEM_DRAGGED, linked->GetItem(linked->m_DraggedIndex));
}

void CBaseListBox::OnLinkedDoubleClick(void* /*sender*/, void* context) {
  auto* list = static_cast<CBaseListBox*>(context);
  if (const CBaseListBox* linked = list->GetLinkedList())
    list->Post(GE_ITEM_DOUBLE_CLICK, linked->GetItem(linked->m_Selected));
}

// ---- items

CListBoxBaseElement* CBaseListBox::AddText(std::u16string_view text, intptr_t value,
                                           engBitmapFont* font) {
  // Empty text adds nothing, and callers must expect null.
  if (text.empty()) return nullptr;
  auto item = std::make_unique<CListBoxBaseElement>();
  item->text = text;
  item->data = value;
  item->font = font;
  // Items are held by pointer, so the returned address stays valid when the list grows or is
  // reordered, until the item is removed.
  return m_Items.emplace_back(std::move(item)).get();
}

CListBoxBaseElement* CBaseListBox::AddTextWithIcon(std::u16string_view text, CWorldObject* object,
                                                   engBitmapFont* font, int number) {
  // The object's address also serves as the item's data, so a null object gives data 0.
  CListBoxBaseElement* item = AddText(text, reinterpret_cast<intptr_t>(object), font);
  if (!item) return nullptr;
  item->object = object;
  if (object)
    if (const THidingObjectDesc* desc = GuiGameContext().ObjectDescription(object))
      if (!desc->sprite_icon.empty()) item->icon_name = desc->sprite_icon;
  // A number of 1 leaves the item's own default in place.
  if (number != 1) item->number = number;
  return item;
}

CListBoxBaseElement* CBaseListBox::AddTextWithIcon(std::u16string_view text,
                                                   THidingObjectDesc* desc, engBitmapFont* font,
                                                   int number) {
  // Here the description is at hand, so the icon needs no lookup through the game context.
  CListBoxBaseElement* item = AddText(text, reinterpret_cast<intptr_t>(desc), font);
  if (!item) return nullptr;
  item->description = desc;
  if (desc && !desc->sprite_icon.empty()) item->icon_name = desc->sprite_icon;
  if (number != 1) item->number = number;
  return item;
}

CListBoxBaseElement* CBaseListBox::AddItem(const CListBoxBaseElement& item) {
  return m_Items.emplace_back(std::make_unique<CListBoxBaseElement>(item)).get();
}

void CBaseListBox::AddEmptyItem() {
  // Made directly because AddText refuses empty text. Editing starts in the next Update, not here.
  m_Items.push_back(std::make_unique<CListBoxBaseElement>());
  // The new row is the one edited, also below existing rows.
  m_Selected = int(m_Items.size()) - 1;
  m_State = LS_EDIT_REQUESTED;
}

void CBaseListBox::EditSelected() {
  if (GetItem(m_Selected)) m_State = LS_EDIT_REQUESTED;
}

void CBaseListBox::CancelEdit() {
  if (m_State != LS_EDITING && m_State != LS_EDIT_REQUESTED) return;
  // The state changes first, so whatever EndEdit sets off finds the list no longer editing.
  m_State = LS_IDLE;
  if (CEditField* edit = EditChild()) edit->EndEdit();
}

CListBoxBaseElement* CBaseListBox::GetItem(int index) const {
  // The common bounds check: -1, used for no selection, hover or drag, and outdated indexes both
  // give null.
  if (index < 0 || size_t(index) >= m_Items.size()) return nullptr;
  return m_Items[size_t(index)].get();
}

CListBoxBaseElement* CBaseListBox::FindItemByText(std::u16string_view text) const {
  for (const auto& item : m_Items)
    if (item->text == text) return item.get();
  return nullptr;
}

engVector CBaseListBox::GetItemPosByObjectName(const std::string& name) const {
  const CText* text = Template();
  if (!text) return {};
  for (size_t i = 0; i < m_Items.size(); ++i) {
    CWorldObject* object = m_Items[i]->object;
    if (!object || GuiGameContext().ObjectName(object) != name) continue;
    std::vector<TRow> rows;
    (void)Layout(*text, text->GetPos(), &rows);
    // The middle of the column's width at the top of the row, with scrolling and open blocks taken
    // into account.
    return {rows[i].x + m_WidthStep * 0.5f, rows[i].y};
  }
  return {};
}

std::u16string CBaseListBox::GetEditText() const {
  const CEditField* edit = EditChild();
  return edit ? edit->GetTextWithoutCaret() : std::u16string();
}

void CBaseListBox::ClearSelectedText() {
  CEditField* edit = EditChild();
  CListBoxBaseElement* item = GetItem(m_Selected);
  if (!edit || !item) return;
  // Clears the item as well as the field, so the old text does not return if the edit is
  // cancelled.
  item->text.clear();
  edit->SetText(u"");
}

void CBaseListBox::RemoveSelected() {
  // Removes without telling subscribers; RemoveSelectedNotify is the variant that posts the event.
  if (GetItem(m_Selected)) m_Items.erase(m_Items.begin() + m_Selected);
  m_Selected = -1;
}

void CBaseListBox::RemoveAt(int index) {
  if (CListBoxBaseElement* item = GetItem(index)) {
    // Told before the removal, while the item can still be read.
    Post(GE_ITEM_REMOVED, item);
    // The owner may have changed the list while it was told.
    if (GetItem(index) == item) m_Items.erase(m_Items.begin() + index);
  }
  // Removal shifts the later indexes, so an old selection could point at a different item.
  m_Selected = -1;
}

void CBaseListBox::RemoveSelectedNotify() {
  if (m_Selected != -1) RemoveAt(m_Selected);
}

void CBaseListBox::MoveItemToEnd(int index) {
  if (GetItem(index)) {
    // Moves the pointer, not the item, so its address stays the same: A, B, C with index 0 becomes
    // B, C, A.
    auto item = std::move(m_Items[size_t(index)]);
    m_Items.erase(m_Items.begin() + index);
    m_Items.push_back(std::move(item));
  }
  m_Selected = -1;
}

void CBaseListBox::Clear() {
  m_Items.clear();
  m_Selected = -1;
  m_State = LS_IDLE;
  m_DraggedIndex = -1;
  m_DragCandidate = -1;
  if (CBaseListBox* linked = GetLinkedList()) {
    // An unfinished drag in the linked list would otherwise keep this list from seeing the mouse.
    // The linked list's items are left as they are.
    linked->m_State = LS_IDLE;
    linked->m_Selected = -1;
    linked->m_DraggedIndex = -1;
  }
}

void CBaseListBox::SetEnabledChain(bool enabled) {
  std::set<const CBaseListBox*> seen;
  // The set of visited lists ends the walk if the links lead back to an earlier list.
  for (CBaseListBox* list = this; list && seen.insert(list).second; list = list->GetLinkedList())
    list->m_DragEnabled = enabled;
}

// ---- copies

void CBaseListBox::CopyFrom(const CBaseListBox& other) {
  if (this == &other) return;
  // Leaves the copy without a child container, so the ids copied below find no children until
  // Clone attaches one.
  CBaseGui::CopyFrom(other);
  m_DrawMode = other.m_DrawMode;
  m_MaxInColumn = other.m_MaxInColumn;
  m_MaxShown = other.m_MaxShown;
  m_WidthStep = other.m_WidthStep;
  m_Linked = other.m_Linked;
  m_Button1Id = other.m_Button1Id;
  m_Button2Id = other.m_Button2Id;
  m_DragPosition = other.m_DragPosition;
  m_DragPicture = other.m_DragPicture;
  m_DragEnabled = other.m_DragEnabled;
  m_TextId = other.m_TextId;
  m_EditId = other.m_EditId;
  m_HeightStep = other.m_HeightStep;
  m_Items.clear();
  // Each item is copied, so the two lists can be changed and destroyed independently.
  for (const auto& item : other.m_Items)
    m_Items.push_back(std::make_unique<CListBoxBaseElement>(*item));
  m_PrevHeldDraw = other.m_PrevHeldDraw;
  m_Selected = other.m_Selected;
  m_Hovered = other.m_Hovered;
  m_State = other.m_State;
  m_LinkedId = other.m_LinkedId;
  m_ScrollOffset = other.m_ScrollOffset;
  m_PressPoint = other.m_PressPoint;
  m_DraggedIndex = other.m_DraggedIndex;
  m_DragCandidate = other.m_DragCandidate;
  m_EventData = 0;
  // Would point at an item of the source.
  m_EventItem = nullptr;
  m_LastPressPoint = other.m_LastPressPoint;
  m_DoublePress = other.m_DoublePress;
  m_LastPressTime = other.m_LastPressTime;
  m_PrevHeldUpdate = other.m_PrevHeldUpdate;
  m_AutoScrollArmed = other.m_AutoScrollArmed;
  m_OpenSign = other.m_OpenSign;
  m_ClosedSign = other.m_ClosedSign;
  m_SignOffset = other.m_SignOffset;
  m_ToolTipId = other.m_ToolTipId;
  m_HasToolTipId = other.m_HasToolTipId;
  m_LastToolTipRow = other.m_LastToolTipRow;
}

std::unique_ptr<CBaseListBox> CBaseListBox::CloneListBox() const {
  auto copy = std::make_unique<CBaseListBox>();
  copy->CopyFrom(*this);
  return copy;
}

void CBaseListBox::Clone(const char* name, std::unique_ptr<CBaseGui>& out) {
  // A subclass passes in an object of its own class; without one a plain list is made here and
  // named.
  if (!out) {
    out = CloneListBox();
    out->SetName(name ? name : "");
  }
  CBaseGui::Clone(name, out);
  // The copy hears its own children.
  if (auto* copy = dynamic_cast<CBaseListBox*>(out.get())) copy->Subscribe();
}
