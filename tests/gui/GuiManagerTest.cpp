// The GUI manager: routing of input and updates while a modal dialog is open,
// the drawing order of dialogs, placement of scaled controls, the modal
// dialog list with the focus, and the two hit tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "support/GuiTestKit.h"

namespace {

using Log = std::vector<std::string>;

// Controls that write what reaches them into a shared log.
template <class Base>
class Recording : public Base {
 public:
  // this-> is needed because Base depends on the template parameter, so the compiler would not
  // look SetName up in it otherwise. The log is borrowed, not owned.
  Recording(std::string name, Log* log) : m_Log(log) { this->SetName(std::move(name)); }
  // Written before the call to Base, which still has to run: the dialog in the modal test below is
  // shown again by that base update.
  void Update(float dt) override {
    m_Log->push_back(this->GetName() + " update");
    Base::Update(dt);
  }
  void OnChar(int character) override {
    m_Log->push_back(this->GetName() + " char " + std::to_string(character));
  }
  void OnKey(int key) override {
    m_Log->push_back(this->GetName() + " key " + std::to_string(key));
  }
  void Render() override {
    m_Log->push_back(this->GetName() + " render");
    Base::Render();
  }

 private:
  Log* m_Log;
};
using RecordingControl = Recording<CBaseGui>;
using RecordingDialog = Recording<CXDialog>;

// Answering true is enough to stay out of the modal list; PushModalDialog still gives such a
// dialog the focus, as ModalListAndFocus checks.
class ModelessDialog : public CXDialog {
 public:
  bool IsModeless() const override { return true; }
};

class GuiManagerTest : public testing::Test {
 protected:
  // An empty layer whose container stands at (10, 0). If the load fails, the fatal assertion keeps
  // the test body from running with a null layer.
  void SetUp() override {
    ASSERT_TRUE(kit.LoadLayer(GL_MAIN_MENU, GuiTestKit::GuiFile("<ctrls/>", 10, 0)));
    layer = g_GuiManager.GetLayerContainer(GL_MAIN_MENU);
  }
  template <class T>
  T* Add(std::unique_ptr<T> control) {
    T* raw = control.get();
    layer->AddControl(std::move(control));
    return raw;
  }
  RecordingControl* AddControl(const std::string& name) {
    return Add(std::make_unique<RecordingControl>(name, &log));
  }
  RecordingDialog* AddDialog(const std::string& name, int zOrder = -1, bool onTop = false) {
    auto dialog = std::make_unique<RecordingDialog>(name, &log);
    dialog->SetType(GT_DIALOG);
    dialog->SetZOrder(zOrder);
    dialog->SetOnTop(onTop);
    return Add(std::move(dialog));
  }
  Log Take() { return std::exchange(log, {}); }

  GuiTestKit kit;
  CGuiContainer* layer = nullptr;
  Log log;
};

TEST_F(GuiManagerTest, AModalDialogAloneGetsInputAndUpdateWhileTheOthersStillAnimate) {
  RecordingControl* sliding = AddControl("a");
  RecordingControl* fading = AddControl("b");
  AddControl("c");
  RecordingDialog* dialog = AddDialog("d");
  sliding->SetSecondOffset({100, 0});
  sliding->SetSlideSpeed(0.03f);  // 10 pixels a second
  EXPECT_TRUE(sliding->StartSlide(true, false));
  fading->SetParam("coeff_visible_speed", "1000");
  (void)fading->Init();
  fading->StartFade(false, false);

  g_GuiManager.PushModalDialog(dialog);
  // Hidden and disabled but still listed, the dialog keeps its claim on the input: the key and the
  // character of the next frame must not fall through to a, b and c.
  dialog->SetEnabled(false);
  dialog->SetVisible(false);
  kit.RunFrame({.key = 'K', .chr = 'k'}, 0.1f);
  // Hidden, the top takes no keys, but it is shown again by its update;
  // every visible control is still drawn.
  EXPECT_EQ(Take(), (Log{"d update", "a render", "b render", "c render", "d render"}));
  EXPECT_TRUE(dialog->IsEnabled() && dialog->IsVisible());
  // 0.1 seconds at 10 pixels a second is 1 pixel. No "a update" was logged, so the slide and the
  // fade advance apart from Update.
  EXPECT_NEAR(sliding->GetPos().x, 1.0f, 0.01f);  // the slide advanced
  // 1000 a second over 0.1 seconds takes 100 from the full 255.
  EXPECT_EQ(fading->GetAlpha(), 155);             // and the fade
  EXPECT_EQ(g_GuiManager.GetTopModalDialog(), dialog);
  // The same input again, with the dialog now shown: the character arrives before the key, and
  // both before the update. 107 and 75 are the codes of 'k' and 'K'.
  kit.RunFrame({.key = 'K', .chr = 'k'}, 0.1f);
  EXPECT_EQ(Take(), (Log{"d char 107", "d key 75", "d update", "a render", "b render",
                         "c render", "d render"}));

  // With the modal list empty, input and updates go to the layer's controls in the order they were
  // added. The hidden dialog is neither updated nor drawn.
  g_GuiManager.HideModalDialog(dialog);
  kit.RunFrame({.key = 'K'});
  EXPECT_EQ(Take(), (Log{"a key 75", "b key 75", "c key 75", "a update", "b update", "c update",
                         "a render", "b render", "c render"}));
}

TEST_F(GuiManagerTest, DialogsAreDrawnByZOrderWhenTwoOrdersAreGiven) {
  struct Case {
    std::vector<int> zOrders;
    Log drawn;
  };
  // Z orders count only when at least two dialogs of the pass have one. {-1, 5, 2} is then drawn
  // as 0, 2, 1, the dialog without an order first; {7, -1} has a single order and keeps the
  // container's order; {5, 5, 2} shows that equal orders keep theirs too.
  const Case cases[] = {
      {{-1, 5, 2}, {"0 render", "2 render", "1 render"}},
      {{-1, 7}, {"0 render", "1 render"}},
      {{7, -1}, {"0 render", "1 render"}},
      {{5, 5, 2}, {"2 render", "0 render", "1 render"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.zOrders));
    layer->Release();
    for (size_t i = 0; i < c.zOrders.size(); ++i) AddDialog(std::to_string(i), c.zOrders[i]);
    // Its order of 1 is not counted for the lower pass: otherwise {7, -1} would have two orders
    // and dialog 1 would be drawn first.
    AddDialog("top", 1, true);
    g_GuiManager.RenderDialogs(false);
    EXPECT_EQ(Take(), c.drawn);
    g_GuiManager.RenderDialogs(true);
    EXPECT_EQ(Take(), Log{"top render"});
  }
}

// The dialog that takes the input is the one drawn over the others: open
// modal dialogs come after the rest of their pass, in the order they were
// opened, and one opened over a dialog of the upper pass is drawn there too.
TEST_F(GuiManagerTest, OpenModalDialogsAreDrawnInTheOrderTheyWereOpened) {
  struct Case {
    const char* what;
    std::vector<std::string> opened;  // bottom first
    Log lower, upper;
  };
  // In the container: "exit", "help", "plain", "menu" (upper pass), "note".
  const Case cases[] = {
      {"none open", {}, {"exit render", "help render", "plain render", "note render"},
       {"menu render"}},
      {"help, then exit over it", {"help", "exit"},
       {"plain render", "note render", "help render", "exit render"}, {"menu render"}},
      {"exit, then help", {"exit", "help"},
       {"plain render", "note render", "exit render", "help render"}, {"menu render"}},
      {"over the menu", {"menu", "note", "help"}, {"exit render", "plain render"},
       {"menu render", "note render", "help render"}},
      {"under the menu", {"note", "menu"}, {"exit render", "help render", "plain render", "note render"},
       {"menu render"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer->Release();
    std::map<std::string, RecordingDialog*> dialogs;
    // The map sorts by name, so the container's order has to come from this list and not from a
    // walk through the map.
    for (const char* name : {"exit", "help", "plain", "menu", "note"})
      dialogs[name] = AddDialog(name, -1, std::string(name) == "menu");
    for (const std::string& name : c.opened) g_GuiManager.PushModalDialog(dialogs[name]);
    for (auto& [name, dialog] : dialogs) dialog->SetVisible(true);
    g_GuiManager.RenderDialogs(false);
    // In "over the menu", menu belongs to the upper pass, so note and help, opened after it, are
    // lifted there, while exit and plain stay below. In "under the menu", note was opened first
    // and stays in the lower pass, after the dialogs that are not open.
    EXPECT_EQ(Take(), c.lower);
    g_GuiManager.RenderDialogs(true);
    EXPECT_EQ(Take(), c.upper);
    const std::string top = c.opened.empty() ? "" : c.opened.back();
    EXPECT_EQ(GetTopVisibleModalDialog(), top.empty() ? nullptr : dialogs[top]);
    // A null argument spares no dialog, so the next case starts with an empty modal list.
    g_GuiManager.CloseModalDialogs(nullptr);
  }
}

TEST_F(GuiManagerTest, TheTopVisibleDialogIsTheHighestListedOneShown) {
  RecordingDialog* low = AddDialog("low");
  RecordingDialog* high = AddDialog("high");
  EXPECT_EQ(GetTopVisibleModalDialog(), nullptr);
  g_GuiManager.PushModalDialog(low);
  g_GuiManager.PushModalDialog(high);
  EXPECT_EQ(GetTopVisibleModalDialog(), high);
  high->SetVisible(false);
  EXPECT_EQ(GetTopVisibleModalDialog(), low);
  low->SetVisible(false);
  EXPECT_EQ(GetTopVisibleModalDialog(), nullptr);
  // Keys go to no hidden dialog, nor past it to the layer.
  RecordingControl* plain = AddControl("plain");
  plain->SetVisible(true);
  g_GuiManager.OnKey('K');
  g_GuiManager.OnChar(13);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(GuiManagerTest, AScaledControlScalesAboutTheContainersOrigin) {
  ASSERT_TRUE(kit.LoadLayer(
      GL_MAIN_MENU, GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>s</name>"
                                        "<pos x=\"100\" y=\"40\"/><width>4</width><height>4"
                                        "</height><sprites><spt>spt_4x4</spt></sprites></ctrl>"
                                        "</ctrls>",
                                        10, 0)));
  CBaseGui* control = g_GuiManager.GetDialog(GL_MAIN_MENU, "s");
  ASSERT_NE(control, nullptr);
  // Half scale about the container's origin (10, 0): x becomes 10 + 100 * 0.5 = 60, y becomes 0 +
  // 40 * 0.5 = 20, and the size of 4 becomes 2.
  control->SetScale(0.5f);
  kit.RunFrame({});
  const std::vector<TDrawn> drawn = kit.DrawLog();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].what, "spt_4x4");
  // The sprite's half-pixel inset pulls its corners in.
  EXPECT_NEAR(drawn[0].x, 60.0f, 0.5f);
  EXPECT_NEAR(drawn[0].y, 20.0f, 0.5f);
  EXPECT_NEAR(drawn[0].width, 2.0f, 1.0f);
  // Scaling changes only where the control is drawn; its own position stays as loaded.
  EXPECT_EQ(control->GetPos(), engVector(100, 40));
  EXPECT_EQ(control->GetLastDrawnPos(), engVector(60, 20));
}

TEST_F(GuiManagerTest, ModalListAndFocus) {
  CXDialog d, e;
  ModelessDialog tip;
  d.SetName("d");
  e.SetName("e");
  using Dialogs = std::list<CXDialog*>;
  // The steps run on one shared state, each starting from the list and focus the one before left,
  // so they cannot be reordered or run singly.
  struct Step {
    const char* what;
    std::function<void()> act;
    Dialogs listed;
    CBaseGui* focus;
  };
  const Step steps[] = {
      {"push", [&] { g_GuiManager.PushModalDialog(&d); }, {&d}, &d},
      {"push another", [&] { g_GuiManager.PushModalDialog(&e); }, {&d, &e}, &e},
      {"push again: to the top, once", [&] { g_GuiManager.PushModalDialog(&d); }, {&e, &d}, &d},
      {"hide the top", [&] { g_GuiManager.HideModalDialog(&d); }, {&e}, &e},
      {"show again", [&] { g_GuiManager.PushModalDialog(&d); }, {&e, &d}, &d},
      {"a modeless dialog is focused, not listed",
       [&] { g_GuiManager.PushModalDialog(&tip); },
       {&e, &d},
       &tip},
      {"close all but d", [&] { g_GuiManager.CloseModalDialogs(&d); }, {&d}, &tip},
      {"hide the last: the focus stays", [&] { g_GuiManager.HideModalDialog(&d); }, {}, &tip},
      {"push e", [&] { g_GuiManager.PushModalDialog(&e); }, {&e}, &e},
      {"release the layer", [&] { g_GuiManager.ReleaseCurrentLayer(); }, {}, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Whatever the manager takes off the list goes back to idle, also from
    // pinned; what stays keeps its state.
    const Dialogs before = g_ModalDialogs;
    for (CXDialog* dialog : before) dialog->SetDialogState(DS_PINNED);
    step.act();
    EXPECT_EQ(g_ModalDialogs, step.listed);
    EXPECT_EQ(g_GuiManager.GetActiveDialog(), step.focus);
    // Goes through the old list, because a dialog taken off is no longer found in g_ModalDialogs.
    // "push again" has d in both lists, so a move to the top must leave it pinned.
    for (CXDialog* dialog : before) {
      const bool listed = std::count(step.listed.begin(), step.listed.end(), dialog) != 0;
      EXPECT_EQ(dialog->GetDialogState(), listed ? DS_PINNED : DS_IDLE) << dialog->GetName();
    }
  }
  EXPECT_FALSE(d.IsVisible() || d.IsEnabled());
  // The modeless dialog was never listed, so closing, hiding and releasing passed it by.
  EXPECT_TRUE(tip.IsVisible() && tip.IsEnabled());
  EXPECT_EQ(GetTopModalDialogName(), "");
  g_GuiManager.PushModalDialog(&e);
  EXPECT_TRUE(HasModalDialogs());
  EXPECT_EQ(GetTopModalDialogName(), "e");
  g_GuiManager.PushModalDialog(nullptr);
  g_GuiManager.HideModalDialog(nullptr);
  EXPECT_EQ(g_GuiManager.GetTopModalDialog(), &e);
}

// ---- hit tests

class HitTestTest : public testing::Test {
 protected:
  // more is raw XML set before the closing tag, so a box can carry further elements such as
  // ext_path or enable.
  static std::string Box(const std::string& type, const std::string& name, int x, int y, int size,
                         const std::string& more = "") {
    return "<ctrl><type>" + type + "</type><name>" + name + "</name><pos x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(size) +
           "</width><height>" + std::to_string(size) + "</height>" + more + "</ctrl>";
  }
  GuiTestKit kit;
};

TEST_F(HitTestTest, DeveloperHitTestFindsTheInnermostLastListedControl) {
  // A modal dialog whose children hold a dialog, which holds another.
  kit.AddFile("Gui/m.xml", GuiTestKit::GuiFile("<ctrls>" +
                                               Box("Dialog", "d1", 0, 0, 50,
                                                   "<enable>0</enable><ext_path>Gui/d1.xml"
                                                   "</ext_path>") +
                                               "</ctrls>"));
  // d1 and d2 are disabled because a dialog loaded visible and enabled joins the modal list, and m
  // has to be the top one there.
  kit.AddFile("Gui/d1.xml",
              GuiTestKit::GuiFile("<ctrls>" + Box("Dialog", "d2", 0, 0, 50, "<enable>0</enable>") +
                                  "</ctrls>"));
  // q stands at (10, 10) in p2, which is itself at (50, 250), so it covers 60 to 80 across and 260
  // to 280 down.
  kit.AddFile("Gui/p2.xml",
              GuiTestKit::GuiFile("<ctrls>" + Box("BackGround", "q", 10, 10, 20) + "</ctrls>"));
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING,
      GuiTestKit::GuiFile("<ctrls>" + Box("BackGround", "p1", 0, 200, 100) +
                          Box("BackGround", "p2", 50, 250, 100, "<ext_path>Gui/p2.xml</ext_path>") +
                          Box("BackGround", "hidden", 0, 200, 300, "<visible>0</visible>") +
                          Box("Dialog", "m", 600, 0, 10, "<ext_path>Gui/m.xml</ext_path>") +
                          "</ctrls>")));
  CBaseGui* m = g_GuiManager.GetDialog(GL_HIDING, "m");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(g_GuiManager.GetTopModalDialog(), m);
  CBaseGui* d1 = m->FindChild("d1");
  kit.RunFrame({});

  struct Case {
    float x, y;
    const char* hit;  // null: nothing
  };
  // "hidden" covers p1 and p2 and is listed after them, yet is not the answer, since it is not
  // visible. (5, 5) finds d1 although m stands at (600, 0), so m's position is not added to that
  // of its children.
  const Case cases[] = {
      {70, 270, "q"},                     // inside p2's child, drawn at p2's place
      {55, 255, "p2"},                    // p1 and p2 overlap: the later one
      {10, 210, "p1"},     {5, 5, "d1"},  // d2 lies one level deeper
      {605, 5, nullptr},                  // a modal dialog's own rectangle is not tested
      {900, 900, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Starts as a control rather than null, so a miss has to clear it.
    CBaseGui* out = d1;
    const bool hit = g_GuiManager.HitTest(c.x, c.y, GL_HIDING, &out);
    EXPECT_EQ(hit, c.hit != nullptr);
    EXPECT_EQ(out ? out->GetName() : "", c.hit ? c.hit : "");
  }
  // The controls are back at their own positions.
  EXPECT_EQ(g_GuiManager.GetDialog(GL_HIDING, "p2")->GetPos(), engVector(50, 250));
}

TEST_F(HitTestTest, LayerControlsWithEachExcludedType) {
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING,
      GuiTestKit::GuiFile("<ctrls>" + Box("BackGround", "off", 0, 0, 100, "<visible>0</visible>") +
                              Box("Dialog", "dialog", 0, 0, 100, "<enable>0</enable>") +
                              Box("BackGround", "picture", 0, 0, 100) + "</ctrls>",
                          500, 500)));
  struct Case {
    int excluded;
    const char* hit;
  };
  // The three boxes share one square. The visible one listed first is answered, unlike in HitTest,
  // where the later of two wins; excluding a type leaves the other visible box. Being disabled
  // does not keep the dialog from being hit.
  const Case cases[] = {{-1, "dialog"}, {GT_DIALOG, "picture"}, {GT_BACKGROUND, "dialog"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.excluded);
    CBaseGui* out = nullptr;
    // Positions as they stand, without the container offset.
    EXPECT_TRUE(g_GuiManager.HitTestLayerControls(50, 50, GL_HIDING, c.excluded, &out));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetName(), c.hit);
    EXPECT_TRUE(g_GuiManager.HitTestLayerControls(50, 50, GL_HIDING, c.excluded, nullptr));
    // 150 lies to the right of the boxes, which end at 100; out still holds the last hit and must
    // be cleared.
    EXPECT_FALSE(g_GuiManager.HitTestLayerControls(150, 50, GL_HIDING, c.excluded, &out));
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_FALSE(g_GuiManager.HitTestLayerControls(50, 50, GL_NONE, -1, nullptr));
}

}  // namespace
