// The list box: rows in columns, clicks at any scale, the scroll buttons,
// drags, one double click, the placeholder row, the linked list, the hover
// tool tip, pointer data, the game that hides rows, and item copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/player/MainResources.h"
#include "engine/BitmapFont.h"
#include "engine/EngineTypes.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseListBox.h"
#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Used for both mouse coordinates. It lies right of every list in the layer (the tree ends at x
// 900) and below them (pics ends at y 760), so a frame run with it hovers no row.
constexpr float kAway = 1000.0f;

// Children of a list: the row template (id 1), an edit field (2), two
// scroll buttons under the list (3, 4) and a tool tip (5).
const char* const kListChildren =
    "<ctrls>"
    "<ctrl><type>Text</type><name>row</name><id>1</id><width>80</width><height>16</height>"
    "<font_name>fnt_test</font_name></ctrl>"
    "<ctrl><type>Edit</type><name>edit</name><id>2</id><width>80</width><height>16</height>"
    "<font_name>fnt_test</font_name><available_chars>abcdefgh</available_chars>"
    "<manual_render>1</manual_render></ctrl>"
    "<ctrl><type>Button</type><name>up</name><id>3</id><pos x=\"0\" y=\"210\"/><width>64</width>"
    "<height>32</height><subtype>box</subtype><sprites><spt>spt_64x32</spt></sprites></ctrl>"
    "<ctrl><type>Button</type><name>down</name><id>4</id><pos x=\"100\" y=\"210\"/>"
    "<width>64</width><height>32</height><subtype>box</subtype>"
    "<sprites><spt>spt_64x32</spt></sprites></ctrl>"
    "<ctrl><class_name>CToolTip</class_name><type>Dialog</type><name>tip</name><id>5</id>"
    "<width>100</width><height>50</height></ctrl>"
    "</ctrls>";

// Children of a list with a linked list (id 6, at (20, 0) within it), whose
// template has no font: its rows show their pictures.
const char* const kTreeChildren =
    "<ctrls>"
    "<ctrl><type>Text</type><name>row</name><id>1</id><width>80</width><height>16</height>"
    "<font_name>fnt_test</font_name></ctrl>"
    "<ctrl><type>ListBox</type><name>sub</name><id>6</id><pos x=\"20\" y=\"0\"/>"
    "<width>200</width><height>100</height><visible>0</visible><ext_path>Gui/sub.xml</ext_path>"
    "<text_id>1</text_id><height_step>20</height_step></ctrl>"
    "</ctrls>";

// "list" at (100, 50): 400 x 200, rows 20 apart, columns of 10, 120 apart.
// "scroll" at (100, 400): one column 200 high. "tree" at (600, 50), with an
// open sign ("spt_100x50") and a closed one ("spt_200x100") 30 left of and 2
// below each row. "icons" at (100, 300): rows of a rich text 200 wide.
const char* const kLayer =
    "<ctrls>"
    "<ctrl><type>ListBox</type><name>list</name><pos x=\"100\" y=\"50\"/><width>400</width>"
    "<height>200</height><ext_path>Gui/list.xml</ext_path><text_id>1</text_id>"
    "<edit_id>2</edit_id><button1>3</button1><button2>4</button2><tool_tip_id>5</tool_tip_id>"
    "<height_step>20</height_step><max_in_column>10</max_in_column><width_step>120</width_step>"
    "</ctrl>"
    "<ctrl><type>ListBox</type><name>scroll</name><pos x=\"100\" y=\"400\"/><width>200</width>"
    "<height>200</height><ext_path>Gui/list.xml</ext_path><text_id>1</text_id>"
    "<button1>3</button1><button2>4</button2><height_step>20</height_step></ctrl>"
    "<ctrl><class_name>CCompositeListBox</class_name><type>ListBox</type><name>tree</name>"
    "<pos x=\"600\" y=\"50\"/><width>300</width><height>400</height>"
    "<ext_path>Gui/tree.xml</ext_path><text_id>1</text_id><listbox_id>6</listbox_id>"
    "<height_step>20</height_step><open_factor_spt>spt_100x50</open_factor_spt>"
    "<close_factor_spt>spt_200x100</close_factor_spt><oc_factor_dx>-30</oc_factor_dx>"
    "<oc_factor_dy>2</oc_factor_dy></ctrl>"
    "<ctrl><type>ListBox</type><name>icons</name><pos x=\"100\" y=\"300\"/><width>300</width>"
    "<height>80</height><ext_path>Gui/icons.xml</ext_path><text_id>1</text_id>"
    "<height_step>40</height_step></ctrl>"
    "<ctrl><type>ListBox</type><name>pics</name><pos x=\"100\" y=\"700\"/><width>200</width>"
    "<height>60</height><ext_path>Gui/pics.xml</ext_path><text_id>1</text_id>"
    "<height_step>20</height_step></ctrl>"
    "</ctrls>";

// What a subscriber heard of the list during its events.
struct THeard {
  // The list handed in must be the one the handler is subscribed on, because Hear asks this list,
  // not the sender, about the event.
  explicit THeard(CBaseListBox* l) : list(l) {}
  CBaseListBox* list;
  // Grows in step with items: each event heard adds one entry to both, so equal indexes belong to
  // the same event.
  std::vector<intptr_t> data;
  std::vector<std::u16string> items;

  // Registered together with a THeard as its context. The event's data and item are read here,
  // inside the callback, because the list gives them only while the event runs; afterwards
  // GetEventData is 0 again. An event without an item is noted as "(none)", so the two vectors
  // stay the same length.
  static void Hear(void* /*sender*/, void* context) {
    auto* heard = static_cast<THeard*>(context);
    heard->data.push_back(heard->list->GetEventData());
    const CListBoxBaseElement* item = heard->list->GetEventItem();
    heard->items.push_back(item ? item->text : u"(none)");
  }
};

class ListBoxTest : public testing::Test {
 protected:
  // The child files go in before the layer is loaded, since the layer's lists name them in
  // ext_path. A failed assertion here keeps the test body from running, so tests can use list,
  // scroll and tree without checking them.
  void SetUp() override {
    kit.AddFile("Gui/list.xml", GuiTestKit::GuiFile(kListChildren));
    kit.AddFile("Gui/tree.xml", GuiTestKit::GuiFile(kTreeChildren));
    kit.AddFile("Gui/sub.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>row</name><id>1</id>"
                                    "<width>80</width><height>16</height></ctrl></ctrls>"));
    kit.AddFile("Gui/icons.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>RichText</type><name>row</name><id>1</id>"
                                    "<width>200</width><height>40</height>"
                                    "<font_name>fnt_test</font_name></ctrl></ctrls>"));
    kit.AddFile("Gui/pics.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>row</name><id>1</id>"
                                    "<width>64</width><height>20</height>"
                                    "<font_name>fnt_test</font_name>"
                                    "<sprites><spt>spt_64x32</spt></sprites></ctrl></ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile(kLayer)));
    list = Find("list");
    scroll = Find("scroll");
    tree = Find("tree");
    ASSERT_TRUE(list && scroll && tree);
  }
  // The cast gives null for a control that is not a list box. SetUp checks only three of the
  // lists; a test that looks up "icons" or "pics" has to check the result itself.
  CBaseListBox* Find(const char* name) {
    return dynamic_cast<CBaseListBox*>(g_GuiManager.GetDialog(GL_HIDING, name));
  }
  // Two digits, for i from 0 to 99: 7 gives "i07" and 14 gives "i14", while 100 would put ':' in
  // the tens place. The characters are all ASCII, so tests can narrow the name one character at a
  // time to compare it with a drawn run.
  static std::u16string Name(int i) {
    std::u16string name = u"i";
    name += char16_t('0' + i / 10);
    name += char16_t('0' + i % 10);
    return name;
  }
  // Row i gets the data i + 1, so no row carries 0, the value the list reports outside an event.
  // The assertion returns from this helper only; the test that called it goes on.
  void Fill(CBaseListBox& target, int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(target.AddText(Name(i), i + 1, nullptr), nullptr);
  }
  // The text runs of the last frame.
  std::vector<TDrawn> Runs() const {
    // Copies the runs in drawing order, so the result can still be read after another frame has
    // been run.
    std::vector<TDrawn> runs;
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.text) runs.push_back(drawn);
    return runs;
  }
  // The run of that text drawn in a frame with the mouse away.
  TDrawn RunOf(const std::string& text) {
    // Runs a frame of its own, so the draw log read after this call belongs to that frame. If the
    // text is not drawn, the test is marked as failed but goes on with an empty run.
    kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
    for (const TDrawn& run : Runs())
      if (run.what == text) return run;
    ADD_FAILURE() << text << " not drawn";
    return {};
  }
  // A click takes two frames: button 1 goes down and is held in the first, and goes up, no longer
  // held, in the second, with the mouse at the same point.
  void Click(float x, float y) {
    kit.RunFrame({.mouseX = x, .mouseY = y, .wentDown = {1}, .held = {1}});
    kit.RunFrame({.mouseX = x, .mouseY = y, .wentUp = {1}});
  }
  // Aims at the middle of the run as it is drawn now, so the click still finds the row after the
  // list was scaled or an open block pushed the row down.
  void ClickRun(const std::string& text) {
    const TDrawn run = RunOf(text);
    Click(run.x + run.width * 0.5f, run.y + run.height * 0.5f);
  }
  // The interface events this sender posted since kit.events was last cleared, in posting order.
  // Tests clear the log first when only the events of one step should count.
  std::vector<int> EventsOf(const void* sender) const {
    std::vector<int> found;
    for (const TPostedEvent& posted : kit.events)
      if (posted.sender == sender && posted.channel == GUI_CHANNEL_INTERFACE)
        found.push_back(posted.event);
    return found;
  }

  GuiTestKit kit;
  // The three pointers are borrowed from the GUI manager and set by SetUp; nothing here deletes
  // them.
  CBaseListBox* list = nullptr;
  CBaseListBox* scroll = nullptr;
  CBaseListBox* tree = nullptr;
};

TEST_F(ListBoxTest, RowsFillColumnsWidthStepApart) {
  Fill(*list, 25);
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  const std::vector<TDrawn> runs = Runs();
  // Stops the test if the count is wrong, because the loop below indexes runs up to 24.
  ASSERT_EQ(runs.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    const std::u16string name = Name(i);
    EXPECT_EQ(runs[size_t(i)].what, std::string(name.begin(), name.end()));
    // Columns are filled from top to bottom. Row 14 is the fifth of the second column: x = 100 +
    // 120 * 1 = 220, and y = 50 + 20 * 4 = 130.
    EXPECT_FLOAT_EQ(runs[size_t(i)].x, 100.0f + 120.0f * float(i / 10));
    EXPECT_FLOAT_EQ(runs[size_t(i)].y, 50.0f + 20.0f * float(i % 10));
  }
}

TEST_F(ListBoxTest, AClickSelectsTheRowItIsDrawnInAtAnyScale) {
  Fill(*list, 25);
  for (float scale : {1.0f, 0.5f}) {
    list->SetScale(scale);
    // Neighbouring entries differ, also from the last 0 of one scale to the first 3 of the next,
    // so a click that left the selection as it was would be noticed.
    for (int i : {3, 14, 22, 0}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " item " << i);
      const std::u16string name = Name(i);
      ClickRun(std::string(name.begin(), name.end()));
      EXPECT_EQ(list->GetSelected(), i);
    }
  }
  // Between rows and outside the list nothing is hit.
  list->SetScale(1.0f);
  // Rows are 16 high and 20 apart, which leaves a gap of 4. An offset of 18 falls in the gap after
  // row 0, 20 is the first pixel of row 1, and x = 99 is one pixel left of the list.
  EXPECT_EQ(list->ItemIndexAt(150.0f, 50.0f + 18.0f), -1);
  EXPECT_EQ(list->ItemIndexAt(150.0f, 50.0f + 20.0f), 1);
  EXPECT_EQ(list->ItemIndexAt(99.0f, 55.0f), -1);
}

TEST_F(ListBoxTest, TheScrollButtonsKeepTheOffsetWithinTheRows) {
  Fill(*scroll, 25);
  // 16 + 24 rows of 20 in 200 px: 296 to scroll.
  EXPECT_FLOAT_EQ(scroll->GetContentHeight(), 496.0f);
  // A negative amount scrolls down. The request for 1000 is cut to the 296 that the content of 496
  // exceeds the height of 200, and the cases below start from there.
  scroll->ScrollBy(-1000.0f);
  EXPECT_FLOAT_EQ(scroll->GetScrollOffset(), 296.0f);
  struct TCase {
    float buttonX;
    int frames;
    // The offset expected while the button is still held, before the release frame.
    float offset;
  };
  // The list stands at (100, 400), so the buttons' centres are x = 132 (up) and 232 (down), with y
  // = 626. Each held frame moves one pixel, and every case starts where the last one ended: 296 -
  // 100 = 196; 300 more frames up would pass the top and stop at 0; 400 down stop at 296.
  const TCase cases[] = {{132.0f, 100, 196.0f}, {132.0f, 300, 0.0f}, {232.0f, 400, 296.0f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.buttonX);
    kit.RunFrame({.mouseX = c.buttonX, .mouseY = 626.0f});
    kit.RunFrame({.mouseX = c.buttonX, .mouseY = 626.0f, .wentDown = {1}, .held = {1}});
    for (int frame = 0; frame < c.frames; ++frame)
      kit.RunFrame({.mouseX = c.buttonX, .mouseY = 626.0f, .held = {1}});
    EXPECT_FLOAT_EQ(scroll->GetScrollOffset(), c.offset);
    kit.RunFrame({.mouseX = c.buttonX, .mouseY = 626.0f, .wentUp = {1}});
  }
}

TEST_F(ListBoxTest, DragScripts) {
  struct TCase {
    const char* what;
    bool available;
    // Pixels to the right of the point where the button went down.
    float move;
    int heldFrames;
    std::vector<int> events;
    int state;
  };
  // A drag starts at 5 pixels; 4 still count as a click. Three held frames at the new place give
  // two dragged events, and the release gives one dropped event.
  const TCase cases[] = {
      {"4 px then release: a click", true, 4.0f, 3, {}, LS_IDLE},
      {"5 px: dragged while held, dropped once",
       true,
       5.0f,
       3,
       {GE_ITEM_DRAGGED, GE_ITEM_DRAGGED, GE_ITEM_DROPPED},
       LS_IDLE},
      {"an unavailable item stays", false, 20.0f, 3, {}, LS_IDLE},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    list->Clear();
    Fill(*list, 3);
    // Set after Fill, since Clear and Fill make new rows for each case.
    list->GetItem(0)->available = c.available;
    THeard heard(list);
    // Only dragged events are heard here. The dropped event is checked through kit.events,
    // together with the order of the two.
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DRAGGED, list, &heard,
                                 &THeard::Hear);
    kit.RunFrame({.mouseX = 110, .mouseY = 58});
    // The log keeps growing from frame to frame. Without this, the drags and the drop of the
    // second case would be counted again in the third.
    kit.events.clear();
    kit.RunFrame({.mouseX = 110, .mouseY = 58, .wentDown = {1}, .held = {1}});
    for (int frame = 0; frame < c.heldFrames; ++frame)
      kit.RunFrame({.mouseX = 110 + c.move, .mouseY = 58, .held = {1}});
    kit.RunFrame({.mouseX = 110 + c.move, .mouseY = 58, .wentUp = {1}});
    // Two frames without a button follow the release, so a drop posted again in a later frame
    // would show up in the list of events.
    kit.RunFrame({.mouseX = 110 + c.move, .mouseY = 58});
    kit.RunFrame({.mouseX = 110 + c.move, .mouseY = 58});
    std::vector<int> drags;
    // Other events that the press and release may post are left out; only the drag is compared.
    for (int event : EventsOf(list))
      if (event == GE_ITEM_DRAGGED || event == GE_ITEM_DROPPED) drags.push_back(event);
    EXPECT_EQ(drags, c.events);
    EXPECT_EQ(list->GetState(), c.state);
    // In the cases without a drag nothing was heard and this loop does not run; drags itself is
    // checked above.
    for (const std::u16string& item : heard.items) EXPECT_EQ(item, u"i00");
    // heard ends with this pass of the loop while the registry still holds its address, so it must
    // be unsubscribed first.
    g_GuiEventRegistry.UnsubscribeAll(&heard);
    // Row 0 ends up selected after the click and after the drag alike. For the unavailable row the
    // drawing is checked instead: its alpha, the top byte of the colour, is 128, and the other two
    // rows keep 255.
    if (c.available) {
      EXPECT_EQ(list->GetSelected(), 0);
      continue;
    }
    for (const TDrawn& run : Runs())
      EXPECT_EQ(run.argb >> 24, run.what == "i00" ? 128u : 255u) << run.what;
  }
}

TEST_F(ListBoxTest, ADoubleClickIsToldOnceWithThePointerData) {
  int described = 0;
  // The address goes through the integer data and back. It is only compared, never read through,
  // so any distinct object would serve.
  list->AddText(u"object", reinterpret_cast<intptr_t>(&described), nullptr);
  THeard heard(list);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_DOUBLE_CLICK, list, &heard,
                               &THeard::Hear);
  kit.RunFrame({.mouseX = 110, .mouseY = 58});
  kit.events.clear();
  Click(110, 58);
  Click(110, 58);
  // The mouse rests on the row for 40 more frames, so a late or repeated double click would raise
  // the count above one.
  for (int frame = 0; frame < 40; ++frame) kit.RunFrame({.mouseX = 110, .mouseY = 58});
  ASSERT_EQ(heard.data.size(), 1u);
  EXPECT_EQ(reinterpret_cast<int*>(heard.data[0]), &described);
  EXPECT_EQ(heard.items[0], u"object");
  // The row keeps its data after the event; what goes back to 0 is the list's event data, checked
  // next.
  EXPECT_EQ(reinterpret_cast<int*>(list->GetItem(0)->data), &described);
  EXPECT_EQ(list->GetEventData(), 0);  // only during the event
}

TEST_F(ListBoxTest, APlaceholderRowIsEditedAndGoesWhenTheEditEnds) {
  auto* edit = dynamic_cast<CEditField*>(list->FindChildById(2));
  ASSERT_NE(edit, nullptr);
  struct TCase {
    int end;
    std::vector<int> events;
  };
  // Character 13 (Enter) accepts the text and 27 (Escape) gives it up. Both remove the placeholder
  // row, and with Enter the removal is posted before the accept event.
  for (const TCase& c :
       {TCase{13, {GE_ITEM_REMOVED, GE_EDIT_ACCEPT}}, TCase{27, {GE_ITEM_REMOVED}}}) {
    SCOPED_TRACE(c.end);
    list->Clear();
    Fill(*list, 3);
    // The placeholder is added after the three rows and selected at once, as index 3. The edit
    // field is checked after the next frame.
    list->AddEmptyItem();
    EXPECT_EQ(list->GetSelected(), 3);
    kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
    ASSERT_TRUE(edit->IsEditing());
    EXPECT_EQ(list->GetState(), LS_EDITING);
    // The edit line stands in the new row; the others are drawn as before.
    EXPECT_FLOAT_EQ(edit->GetPos().y, 60.0f);
    std::vector<std::string> drawn;
    for (const TDrawn& run : Runs()) drawn.push_back(run.what + "@" + std::to_string(int(run.y)));
    // The empty edit draws only "|". Its y of 60 is relative to the list at 50, hence 110 on the
    // screen, where the row of index 3 belongs.
    EXPECT_EQ(drawn, (std::vector<std::string>{"i00@50", "i01@70", "i02@90", "|@110"}));
    // The edit accepts only the letters a to h, so the typed character has to be one of them.
    kit.RunFrame({.mouseX = kAway, .mouseY = kAway, .chr = 'd'});
    kit.events.clear();
    kit.RunFrame({.mouseX = kAway, .mouseY = kAway, .chr = c.end});
    EXPECT_EQ(EventsOf(list), c.events);
    // Only the placeholder is gone. The count is asserted before the rows are read by index.
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItem(0)->text, u"i00");
    EXPECT_EQ(list->GetItem(2)->text, u"i02");
    EXPECT_EQ(list->GetState(), LS_IDLE);
    // The typed text outlives the row, also after 27. It is "d" and not "dd" in the second pass,
    // so each edit starts empty.
    EXPECT_EQ(list->GetEditText(), u"d");
  }
}

TEST_F(ListBoxTest, TheLinkedListOpensAndClosesUnderItsItem) {
  engQuadSprite* picture = g_MainResources->GetSprite("spt_select");
  ASSERT_NE(picture, nullptr);
  // AddText returns the new row, so the sub-item goes straight onto it. p0 gets two sub-items, p1
  // none and p2 one; the steps below rely on these counts.
  tree->AddText(u"p0", 1, nullptr)->AddSubItem(picture, 10);
  tree->GetItem(0)->AddSubItem(picture, 11);
  tree->AddText(u"p1", 2, nullptr);
  tree->AddText(u"p2", 3, nullptr)->AddSubItem(picture, 20);
  CBaseListBox* sub = tree->GetLinkedList();
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->IsLinked());
  // Each step starts from the state the previous one left, so the order of the table matters.
  struct TStep {
    const char* click;
    int selected;
    std::string expanded;
    int subCount;
    float p1Y;
    int pictures;
  };
  // With p0 open, p1 stands at 50 + 20 + 2 * 20 = 110. Opening p2 leaves it at 70, because the
  // block opens below it. When p2 closes, the linked list still counts its one row; only the
  // pictures, down to 0, show that it is no longer drawn.
  const TStep steps[] = {
      {"p0", 0, "100", 2, 110.0f, 2},  // opened: p1 moves down by two sub-rows
      {"p1", 0, "100", 2, 110.0f, 2},  // no sub-items: not selected
      {"p2", 2, "001", 1, 70.0f, 1},   // the other one closes
      {"p2", -1, "000", 1, 70.0f, 0},  // the open one closes, nothing selected
      {"p2", 2, "001", 1, 70.0f, 1},   // and opens again
      {"p0", 0, "100", 2, 110.0f, 2},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << step.click << " -> " << step.expanded);
    ClickRun(step.click);
    EXPECT_EQ(tree->GetSelected(), step.selected);
    std::string expanded;
    for (int i = 0; i < tree->GetCount(); ++i) expanded += tree->GetItem(i)->expanded ? '1' : '0';
    EXPECT_EQ(expanded, step.expanded);
    EXPECT_EQ(sub->GetCount(), step.subCount);
    // RunOf draws a new frame with the mouse away, and the pictures below are counted in the log
    // of that frame.
    EXPECT_FLOAT_EQ(RunOf("p1").y, step.p1Y);
    int pictures = 0;
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.what.find("spt_select") != std::string::npos) {
        ++pictures;
        // The sub-rows start at the linked list's own position, 20 to the right of the tree.
        EXPECT_FLOAT_EQ(drawn.x, 600.0f + 20.0f);
      }
    EXPECT_EQ(pictures, step.pictures);
  }
}

// While a row of the linked list is dragged, the list scrolls when the mouse
// is within 80 pixels of its top or bottom edge (above and below it too),
// but only once the mouse has been between the two zones during the drag.
TEST_F(ListBoxTest, DraggingInTheLinkedListScrollsTheListAtItsEdges) {
  engQuadSprite* picture = g_MainResources->GetSprite("spt_select");
  ASSERT_NE(picture, nullptr);
  tree->AddText(u"p0", 1, nullptr)->AddSubItem(picture, 10);
  tree->GetItem(0)->AddSubItem(picture, 11);
  // With 40 rows 20 apart, the content is far higher than the tree's 400 pixels, so there is room
  // for every scroll below.
  for (int i = 1; i < 40; ++i) tree->AddText(Name(i), i + 1, nullptr);
  CBaseListBox* sub = tree->GetLinkedList();
  ClickRun("p0");
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  const std::vector<TDrawn> drawn = kit.DrawLog();
  const auto row = std::find_if(drawn.begin(), drawn.end(),
                                [](const TDrawn& d) { return d.what == "spt_select"; });
  ASSERT_NE(row, drawn.end());
  // Two pixels inside the first picture, so that the press lands on the sub-row.
  const float x = row->x + 2.0f, y = row->y + 2.0f;
  kit.RunFrame({.mouseX = x, .mouseY = y});
  kit.RunFrame({.mouseX = x, .mouseY = y, .wentDown = {1}, .held = {1}});
  // Six pixels are past the drag distance of 5, so this frame turns the press into a drag.
  kit.RunFrame({.mouseX = x + 6.0f, .mouseY = y, .held = {1}});
  ASSERT_EQ(sub->GetState(), LS_DRAGGING);
  // The first step needs a drag that has not yet been between the zones; starting lower down would
  // arm the scrolling at once.
  ASSERT_LE(y, 50.0f + 80.0f) << "the drag starts in the top zone";

  struct TStep {
    const char* what;
    float x, y;
    int frames;
    float offset;
  };
  // The tree spans y 50 to 450, so the zones end at 130 and begin at 370. The button stays held
  // through all steps and the offset adds up: 0, then 10 after ten frames at the bottom, 15 after
  // five below the list, unchanged at x = 950 (the tree ends at 900), and 15 - 4 = 11 at the top.
  const TStep steps[] = {
      {"straight to the bottom zone: not armed", 700, 420, 10, 0},
      {"between the zones: armed", 700, 250, 1, 0},
      {"bottom zone: down a pixel a frame", 700, 420, 10, 10},
      {"below the list", 700, 600, 5, 15},
      {"beside the list: nothing", 950, 420, 10, 15},
      {"top zone: up a pixel a frame", 700, 60, 4, 11},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    for (int frame = 0; frame < step.frames; ++frame)
      kit.RunFrame({.mouseX = step.x, .mouseY = step.y, .held = {1}});
    EXPECT_FLOAT_EQ(tree->GetScrollOffset(), step.offset);
  }
  // Dropped: the list no longer follows the mouse.
  kit.RunFrame({.mouseX = 700, .mouseY = 420, .wentUp = {1}});
  kit.RunFrame({.mouseX = 700, .mouseY = 420});
  EXPECT_NE(sub->GetState(), LS_DRAGGING);
  // The mouse stays in the bottom zone, where a drag would still add a pixel per frame.
  for (int frame = 0; frame < 5; ++frame) kit.RunFrame({.mouseX = 700, .mouseY = 420});
  EXPECT_FLOAT_EQ(tree->GetScrollOffset(), 11.0f);
}

// The open sign stands by an expanded row, the closed sign by the others.
TEST_F(ListBoxTest, OpenAndClosedSignsFollowTheRows) {
  engQuadSprite* picture = g_MainResources->GetSprite("spt_select");
  tree->AddText(u"p0", 1, nullptr)->AddSubItem(picture, 10);
  tree->AddText(u"p1", 2, nullptr);
  // Reads the last frame's log in drawing order. Two different sprites stand for the signs, so the
  // name tells which one was drawn.
  const auto signs = [this] {
    std::vector<std::string> found;
    for (const TDrawn& d : kit.DrawLog())
      if (d.what == "spt_100x50" || d.what == "spt_200x100")
        found.push_back(d.what + "@" + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    return found;
  };
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  // The signs stand at 600 - 30 = 570 and 50 + 2 = 52, the next one 20 lower. p1 has no sub-items
  // and still gets the closed sign.
  EXPECT_EQ(signs(), (std::vector<std::string>{"spt_200x100@570,52", "spt_200x100@570,72"}));
  ClickRun("p0");
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  // p1 moves down by the open block of one sub-row.
  EXPECT_EQ(signs(), (std::vector<std::string>{"spt_100x50@570,52", "spt_200x100@570,92"}));
}

// A row with an icon shows the location's picture in place of its text, and
// its number after the picture; the row moves left by half the number.
TEST_F(ListBoxTest, AnIconRowShowsItsPictureAndNumber) {
  CBaseListBox* icons = Find("icons");
  ASSERT_NE(icons, nullptr);
  // The resource file must exist before the set below is made from it.
  kit.Engine().files["Fixtures/location.res"] =
      "Sprite spt_64x32 { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n";
  g_WorldObjectRegistry.location_resources =
      std::make_unique<engResourceSet>("Fixtures/location.res");
  THidingObjectDesc desc;
  desc.sprite_icon = "spt_64x32";
  ASSERT_NE(icons->AddTextWithIcon(u"coins", &desc, nullptr, 3), nullptr);
  ASSERT_NE(icons->AddTextWithIcon(u"ring", &desc, nullptr, 1), nullptr);
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  std::vector<TDrawn> pictures, texts;
  for (const TDrawn& d : kit.DrawLog()) {
    // The scroll buttons of the other lists use the same sprite, at y 260 and 610. The range 300
    // to 380 holds just the two rows of this list.
    if (d.what == "spt_64x32" && d.y >= 300.0f && d.y < 380.0f) pictures.push_back(d);
    if (d.text && d.y >= 300.0f && d.y < 380.0f) texts.push_back(d);
  }
  ASSERT_EQ(pictures.size(), 2u);
  ASSERT_EQ(texts.size(), 1u) << "the names are not drawn, only the one number";
  EXPECT_NE(texts[0].what.find('3'), std::string::npos) << texts[0].what;
  // The escape takes four hex digits, so the string is a space, the sign U+2116 and the digit 3.
  // Half its width is the shift to the left expected of the first row.
  const float half = g_MainFont->GetTextWidth(u" \u21163") * 0.5f;
  // The icon is centred in the 200-wide template.
  EXPECT_FLOAT_EQ(pictures[0].x, 100.0f - half + 100.0f - 32.0f);
  EXPECT_FLOAT_EQ(pictures[0].y, 300.0f);
  // Without a number there is no shift: 100 + (200 - 64) / 2 = 168.
  EXPECT_FLOAT_EQ(pictures[1].x, 100.0f + 100.0f - 32.0f) << "number 1 shows no number";
  EXPECT_FLOAT_EQ(pictures[1].y, 340.0f);
  EXPECT_FLOAT_EQ(texts[0].x, 100.0f - half + 64.0f);
  EXPECT_FLOAT_EQ(texts[0].y, 300.0f);
  // The registry is global, so a set left in it would still be there for later tests.
  g_WorldObjectRegistry.location_resources.reset();
}

// A control bound to a row takes the row's alpha: the list's, or alpha_word
// while the row is not available.
TEST_F(ListBoxTest, ABoundControlTakesItsRowsAlpha) {
  // Any control would do here; the scroll list is bound because it is already at hand.
  CBaseGui* bound = scroll;
  CListBoxBaseElement* item = list->AddText(u"a", 1, nullptr);
  item->control_id = bound->GetUniqueControlId();
  // Unavailable comes first, so the second pass also shows that the alpha returns to 255.
  for (const bool available : {false, true}) {
    item->available = available;
    kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
    EXPECT_EQ(bound->GetAlpha(), available ? 255 : int(g_GameParams.alpha_word)) << available;
  }
}

TEST_F(ListBoxTest, HoveringARowIsToldOncePerRowWithoutTakingTheFocus) {
  list->AddText(u"a", 11, nullptr);
  list->AddText(u"b", 22, nullptr);
  THeard heard(list);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ITEM_HOVERED, list, &heard, &THeard::Hear);
  const CBaseGui* focus = g_GuiManager.GetActiveDialog();
  const float row0 = 58.0f, row1 = 78.0f, away = kAway;
  // Nine frames give four events: 11 on entering row 0, 22 on row 1, 11 on going back, nothing
  // while away, and 11 once more on coming back. Resting on a row adds none, but leaving it and
  // returning to the same row is told again.
  for (float y : {row0, row0, row0, row1, row1, row0, away, row0, row0})
    kit.RunFrame({.mouseX = 110, .mouseY = y});
  EXPECT_EQ(heard.data, (std::vector<intptr_t>{11, 22, 11, 11}));
  // The tool tip is a dialog, yet showing it changes neither the active dialog nor the top modal
  // one.
  EXPECT_TRUE(list->FindChildById(5)->IsVisible());
  EXPECT_EQ(g_GuiManager.GetActiveDialog(), focus);
  EXPECT_TRUE(g_GuiManager.GetTopModalDialog() == nullptr);
}

TEST_F(ListBoxTest, AGameOfTypeFourHidesTheRows) {
  Fill(*list, 3);
  CBaseGame game;
  g_CurrentGame = &game;
  // Type 3 is the counter-check: the same rows with a game set are still drawn.
  for (int type : {3, 4}) {
    game.game_type = type;
    kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
    EXPECT_EQ(Runs().size(), type == 4 ? 0u : 3u) << type;
  }
  // game lives on this function's stack, so the global pointer must be cleared before it goes.
  g_CurrentGame = nullptr;
}

TEST_F(ListBoxTest, DescriptionRowsAndMovingARowToTheEnd) {
  THidingObjectDesc desc;
  desc.sprite_icon = "spt_icon";
  for (const int number : {1, 3}) {
    const CListBoxBaseElement* row = list->AddTextWithIcon(u"cup", &desc, nullptr, number);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->description, &desc);
    EXPECT_EQ(row->data, reinterpret_cast<intptr_t>(&desc));
    EXPECT_EQ(row->icon_name, "spt_icon");
    // A number of 1 is stored as -1, the row then showing no number; 3 is kept as it is.
    EXPECT_EQ(row->number, number == 1 ? -1 : number);
    // A copied row points to the same description and does not make its own.
    EXPECT_EQ(CListBoxBaseElement(*row).description, &desc);
  }
  EXPECT_EQ(list->AddTextWithIcon(u"", &desc, nullptr, 1), nullptr);

  list->Clear();
  Fill(*list, 4);
  list->SetSelected(2);
  // Row 1 goes behind the others: 0, 1, 2, 3 become 0, 2, 3, 1. The selection does not follow its
  // row but is cleared to -1.
  list->MoveItemToEnd(1);
  list->MoveItemToEnd(7);  // no such row
  std::vector<std::u16string> texts;
  for (int i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItem(i)->text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{Name(0), Name(2), Name(3), Name(1)}));
  EXPECT_EQ(list->GetSelected(), -1);
  // The log was not cleared in this test, so this covers the adding, clearing, selecting and
  // moving above: none of them posts an interface event from the list.
  EXPECT_TRUE(EventsOf(list).empty());

  list->SetMaxShown(4);
  EXPECT_EQ(list->CloneListBox()->GetMaxShown(), 4);
}

TEST_F(ListBoxTest, AnItemCopyHasMediaOfItsOwn) {
  CListBoxBaseElement item;
  item.SetAnimation("anim_test");
  item.SetParticle("fx_test");
  // -1 means no animation or emitter. Without these checks the comparisons with the copy below
  // could pass on an item that has no media.
  ASSERT_NE(item.GetAnimation(), -1);
  ASSERT_NE(item.GetEmitter(), -1);
  {
    // The copy gets an animation under an id of its own, but no emitter. The inner block ends its
    // life before the source is drawn.
    const CListBoxBaseElement copy = item;
    EXPECT_NE(copy.GetAnimation(), -1);
    EXPECT_NE(copy.GetAnimation(), item.GetAnimation());
    EXPECT_EQ(copy.GetEmitter(), -1);
  }
  // Drawing the source after its copy went (ASan watches the ids' memory).
  list->AddItem(item);
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  // The row in the list is a copy too, so its animation differs from the source's as well.
  EXPECT_NE(list->GetItem(0)->GetAnimation(), item.GetAnimation());
  // Draws the source item itself, not the list's row, with its own animation and emitter ids.
  item.Render(*list, nullptr, 100.0f, 50.0f, nullptr);
}

}  // namespace

// A row's picture draws in the item strip's slot blend (6), and the template
// takes the font's blend mode again after the row.
TEST_F(ListBoxTest, TheTemplatePictureBlendsLikeASlotWhileItsRowDraws) {
  CBaseListBox* pics = Find("pics");
  ASSERT_NE(pics, nullptr);
  Fill(*pics, 2);
  kit.RunFrame({.mouseX = kAway, .mouseY = kAway});
  // -1 marks that no text run was seen, which the assertion below rules out before the value is
  // compared.
  int pictures = 0, fontBlend = -1;
  for (const TDrawn& drawn : kit.DrawLog()) {
    // The scroll buttons above draw the same sprite, the lowest at y 610, so only drawings from y
    // 700 on belong to this list.
    if (drawn.what == "spt_64x32" && drawn.y >= 700.0f) {
      ++pictures;
      EXPECT_EQ(drawn.blend, BLEND_ALPHABLEND | BLEND_ZWRITE);
    }
    if (drawn.text && drawn.y >= 700.0f) fontBlend = drawn.blend;
  }
  EXPECT_EQ(pictures, 2);
  ASSERT_NE(fontBlend, -1);
  // The one template draws every row, so a blend left on its sprite would stay on after the row.
  // It is therefore read here after the frame, not from the draw log.
  auto* row = dynamic_cast<CText*>(pics->FindChildById(1));
  // Checked from left to right, so the state and its first frame are only reached when they exist.
  ASSERT_TRUE(row && row->GetCurrentState() && !row->GetCurrentState()->frames.empty());
  EXPECT_EQ(row->GetCurrentState()->frames[0].sprite->quad.blend, fontBlend);
}
