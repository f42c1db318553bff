// Interface files: a layer file with two control files, states and their
// inheritance, the order of initialisation, the standard properties and
// numbers of "ctrl" elements, and files that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QuadSprite.h"
#include "gui/BackGround.h"
#include "gui/BaseGui.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "gui/hud/ToolbarPanel.h"
#include "gui/hud/XPalette.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"

namespace {

// A control of a type, with more elements; every control plays "anim_test"
// so that the order of their Init calls shows in the instance ids.
std::string Ctrl(const std::string& type, const std::string& name, const std::string& more = "") {
  // more is raw XML put after the standard elements, so a caller can add an id or an ext_path.
  return "<ctrl><type>" + type + "</type><name>" + name + "</name><gui_anim>anim_test</gui_anim>" +
         more + "</ctrl>";
}

// One layer file holds two owners, panel and menu_dialog, and each names a control file whose
// controls become its children in a container of their own. The tests compare the loaded tree with
// what the two control files say.
class InterfaceLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The panel's children: state 1 inherits from 0, replaces "b" and adds
    // "c"; state 3 names a state read later, a second state 1 comes too.
    kit.AddFile(
        "Gui/panel.xml",
        GuiTestKit::GuiFile("<states>"
                            "<state id=\"0\"><ctrls>" +
                                Ctrl("BackGround", "a") + Ctrl("BackGround", "b") +
                                "</ctrls></state>"
                                "<state id=\"1\" inherit_from_id=\"0\"><ctrls>" +
                                Ctrl("BackGround", "b", "<id>7</id>") + Ctrl("BackGround", "c") +
                                "</ctrls></state>"
                                "<state id=\"3\" inherit_from_id=\"2\"><ctrls>" +
                                Ctrl("BackGround", "x") +
                                "</ctrls></state>"
                                "<state id=\"1\"><ctrls>" +
                                Ctrl("BackGround", "y") +
                                "</ctrls></state>"
                                "<state id=\"2\"><ctrls>" +
                                Ctrl("BackGround", "z") + "</ctrls></state></states>",
                            5, 5));
    // The dialog's children have no state 0.
    kit.AddFile("Gui/menu.xml",
                GuiTestKit::GuiFile("<states><state id=\"4\"><ctrls>" + Ctrl("BackGround", "ok") +
                                    "</ctrls></state></states>"));
    // Both counters are read before the load, so that the tests can measure what this load alone
    // added.
    registryBefore = g_GuiManager.Registry().size();
    keyBefore = g_GuiContainerCounter;
    // Loading the layer also loads the files its controls name, so the two control files have to
    // be in place by now.
    ASSERT_TRUE(kit.LoadLayer(
        GL_MAIN_MENU,
        GuiTestKit::GuiFile(
            "<ctrls>" + Ctrl("BackGround", "panel", "<ext_path>Gui/panel.xml</ext_path>") +
                Ctrl("Dialog", "menu_dialog", "<ext_path>Gui/menu.xml</ext_path>") + "</ctrls>",
            10, 0)));
    panel = g_GuiManager.GetDialog(GL_MAIN_MENU, "panel");
    menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "menu_dialog"));
    ASSERT_TRUE(panel && menu);
  }

  bool Logged(const std::string& part) const {
    const auto& log = kit.Engine().log;
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }

  GuiTestKit kit;
  size_t registryBefore = 0;
  int keyBefore = 0;
  CBaseGui* panel = nullptr;
  CXDialog* menu = nullptr;
};

TEST_F(InterfaceLoaderTest, StatesInheritanceAndSharedControls) {
  CGuiContainer* children = panel->GetChildContainer();
  ASSERT_NE(children, nullptr);
  const std::vector<CBaseGui*>* zero = children->GetStateList(0);
  const std::vector<CBaseGui*>* one = children->GetStateList(1);
  ASSERT_TRUE(zero && one);
  ASSERT_EQ(zero->size(), 2u);
  // State 1 begins with the controls of state 0, the same objects; the "b" of its own takes the
  // place of the inherited one and "c" goes to the end: {a, b} becomes {a, b with id 7, c}.
  ASSERT_EQ(one->size(), 3u);
  EXPECT_EQ((*zero)[0], (*one)[0]);  // "a" is shared
  EXPECT_NE((*zero)[1], (*one)[1]);  // "b" replaced in place
  EXPECT_EQ((*zero)[1]->GetId(), -1);
  EXPECT_EQ((*one)[1]->GetId(), 7);
  EXPECT_EQ((*one)[2]->GetName(), "c");
  // States are read in file order, and one can inherit only from a state already read. State 3
  // comes before state 2 and is dropped whole, while state 2 itself is kept.
  EXPECT_TRUE(children->HasState(2));
  EXPECT_FALSE(children->HasState(3));  // inherited from a state read later
  EXPECT_TRUE(std::none_of(one->begin(), one->end(), [](const CBaseGui* c) {
    return c->GetName() == "y";  // the first state 1 stays
  }));
  EXPECT_TRUE(Logged("state 3 skipped"));
  EXPECT_TRUE(Logged("state 1 skipped"));
  // State 0 is chosen by itself after loading when there is one. FindChild looks only in the list
  // of the chosen state.
  EXPECT_EQ(children->GetCurrentState(), 0);
  EXPECT_EQ(panel->FindChild("a"), (*zero)[0]);
  EXPECT_EQ(panel->FindChild("c"), nullptr);  // only in state 1

  // No state 0: no children until a state is chosen.
  CGuiContainer* dialogChildren = menu->GetChildContainer();
  ASSERT_NE(dialogChildren, nullptr);
  EXPECT_TRUE(dialogChildren->Controls().empty());
  // -1 means that no state is chosen; the control "ok" exists but is not listed until
  // SelectChildState asks for state 4.
  EXPECT_EQ(dialogChildren->GetCurrentState(), -1);
  menu->SelectChildState(4);
  EXPECT_NE(menu->FindChild("ok"), nullptr);
}

TEST_F(InterfaceLoaderTest, KeysRegistryInitialisationAndThePinnedDialog) {
  // Consecutive keys for the two files, never below 6, every control
  // registered (the panel, its five children of states 0, 1 and 2, the
  // dialog and its child).
  EXPECT_GE(keyBefore, 6);
  // A container takes its key from the counter, which then moves on by one, so the keys follow the
  // order in which the files are read: the panel's first, then the dialog's.
  EXPECT_EQ(panel->GetChildContainerId(), keyBefore);
  EXPECT_EQ(menu->GetChildContainerId(), keyBefore + 1);
  EXPECT_EQ(g_GuiContainerCounter, keyBefore + 2);
  // Panel and dialog are 2, a, both b, c and z are 5, ok is 1: 8 in all. The shared a counts once,
  // and x and y of the skipped states leave nothing behind.
  EXPECT_EQ(g_GuiManager.Registry().size(), registryBefore + 8);
  EXPECT_EQ(g_GuiManager.FindContainer(keyBefore), panel->GetChildContainer());
  // The layer's (10, 0) plus the (5, 5) of the panel's file; the panel itself has no "pos" and
  // adds nothing.
  EXPECT_EQ(panel->GetChildContainer()->GetAbsoluteOffset(), engVector(15, 5));
  EXPECT_EQ(g_GuiManager.FindOwner(panel->FindChild("a")), panel);

  // Children run Init before their owner: their animations were made first.
  const int a = panel->FindChild("a")->GetGuiAnimInstance();
  const int b = panel->FindChild("b")->GetGuiAnimInstance();
  // -1 means no animation and would satisfy the comparison below on its own, so it is ruled out
  // first.
  ASSERT_NE(a, -1);
  // Instance ids grow with each animation made, so a smaller id means an earlier Init: a, b,
  // panel, menu_dialog.
  EXPECT_LT(a, b);
  EXPECT_LT(b, panel->GetGuiAnimInstance());
  EXPECT_LT(panel->GetGuiAnimInstance(), menu->GetGuiAnimInstance());
  // The home takes the child container's absolute offset.
  EXPECT_EQ(panel->GetHome(), engVector(15, 5));

  // Loaded visible and enabled: pinned, listed and focused.
  EXPECT_EQ(menu->GetDialogState(), DS_PINNED);
  EXPECT_EQ(g_ModalDialogs, std::list<CXDialog*>{menu});
  EXPECT_TRUE(menu->IsActiveDialog());
  EXPECT_EQ(menu->GetType(), GT_DIALOG);
}

TEST_F(InterfaceLoaderTest, SelectingAStateInitialisesItsNewControlsOnce) {
  CGuiContainer* children = panel->GetChildContainer();
  // c is fetched from the list of state 1 by its place after a and b, because FindChild would not
  // see it while state 0 is chosen.
  CBaseGui* c = (*children->GetStateList(1))[2];
  EXPECT_EQ(c->GetGuiAnimInstance(), -1);  // not initialised while unlisted
  panel->SelectChildState(1);
  const int first = c->GetGuiAnimInstance();
  EXPECT_NE(first, -1);
  const int a = panel->FindChild("a")->GetGuiAnimInstance();
  panel->SelectChildState(0);
  panel->SelectChildState(1);
  // A second Init would show as a new instance id. The same goes for a, which belongs to both
  // states.
  EXPECT_EQ(c->GetGuiAnimInstance(), first);
  EXPECT_EQ(panel->FindChild("a")->GetGuiAnimInstance(), a);  // shared, initialised once
}

// ---- one control at a time

class ControlPropertiesTest : public testing::Test {
 protected:
  // Loads a layer of one control and answers it (null when skipped).
  CBaseGui* Load(const std::string& ctrl) {
    // The registry must grow by just the controls in the layer's list, so a skipped element may
    // not leave a registered control behind. This holds only for controls without child files,
    // whose children would be registered as well.
    const size_t before = g_GuiManager.Registry().size();
    // ASSERT cannot be used here, because it returns without a value and this method has to return
    // a pointer; a failed load is reported and the method goes on.
    EXPECT_TRUE(kit.LoadLayer(GL_SPLASH, GuiTestKit::GuiFile("<ctrls>" + ctrl + "</ctrls>")));
    const std::vector<CBaseGui*>& list = g_GuiManager.GetLayerContainer(GL_SPLASH)->Controls();
    EXPECT_EQ(g_GuiManager.Registry().size(), before + list.size());
    return list.empty() ? nullptr : list.front();
  }
  static engQuadSprite* Mask(const CBaseGui& control, size_t state) {
    return control.GetStateAt(state).mask;
  }

  GuiTestKit kit;
};

TEST_F(ControlPropertiesTest, StandardProperties) {
  // check gets the loaded control, or null when it was skipped. An ASSERT inside a lambda leaves
  // only that lambda, so the layer is still released and the next case runs.
  struct Case {
    const char* what;
    std::string ctrl;
    std::function<void(CBaseGui*)> check;
  };
  const std::string bg = "<type>BackGround</type>";
  const Case cases[] = {
      {"type in lower case", "<ctrl><type>dialog</type></ctrl>",
       [](CBaseGui* c) {
         // A type is matched without regard to case, a class name only as spelled: the next case
         // differs in case alone and makes nothing.
         ASSERT_NE(dynamic_cast<CXDialog*>(c), nullptr);
         EXPECT_EQ(c->GetType(), GT_DIALOG);
       }},
      {"class name in the wrong case", "<ctrl><class_name>cbackground</class_name></ctrl>",
       [](CBaseGui* c) { EXPECT_EQ(c, nullptr); }},
      {"class name without a type element", "<ctrl><class_name>CSettingDialog</class_name></ctrl>",
       [](CBaseGui* c) {
         // The class name alone decides the class, and the type stays GT_NONE, because it is read
         // only from a "type" element. The class name is also kept as a parameter.
         ASSERT_NE(dynamic_cast<CXDialog*>(c), nullptr);
         EXPECT_EQ(c->GetType(), GT_NONE);
         EXPECT_EQ(c->GetParam("class_name"), "CSettingDialog");
       }},
      {"a type not in the table", "<ctrl><type>Picture</type></ctrl>",
       [](CBaseGui* c) { EXPECT_EQ(c, nullptr); }},
      {"mask before sprites",
       "<ctrl>" + bg +
           "<sprite_maska>spt_4x4_mask</sprite_maska>"
           "<sprites><spt>spt_4x4</spt></sprites></ctrl>",
       [](CBaseGui* c) {
         // A mask goes to the states that exist when it is read; here there were none yet, so no
         // state has it.
         ASSERT_EQ(c->GetStateCount(), 1u);
         EXPECT_EQ(Mask(*c, 0), nullptr);
       }},
      {"mask after sprites",
       "<ctrl>" + bg +
           "<sprites><spt>spt_4x4</spt><spt>spt_64x32</spt></sprites>"
           "<sprite_maska>spt_4x4_mask</sprite_maska></ctrl>",
       [](CBaseGui* c) {
         ASSERT_EQ(c->GetStateCount(), 2u);
         EXPECT_NE(Mask(*c, 0), nullptr);
         // One mask sprite is shared by both states rather than made for each.
         EXPECT_EQ(Mask(*c, 1), Mask(*c, 0));
       }},
      {"two sprites elements",
       "<ctrl>" + bg +
           "<sprites><spt>spt_4x4</spt><spt></spt><spt>unknown</spt></sprites>"
           "<sprites><spt>spt_64x32</spt></sprites><width>64</width><height>32</height></ctrl>",
       [](CBaseGui* c) {
         // A second "sprites" element adds to the first. The empty "spt" makes no state, so the
         // three are spt_4x4, the empty one for "unknown" and spt_64x32.
         ASSERT_EQ(c->GetStateCount(), 3u);  // "unknown" makes an empty state
         EXPECT_TRUE(c->GetStateAt(1).frames.empty());
         EXPECT_EQ(c->GetCurrentStateIndex(), 0);
         EXPECT_EQ(c->GetCurrentSprite(), c->GetStateAt(0).frames[0].sprite);
         EXPECT_TRUE(c->GetCurrentSprite()->insetOn);
         EXPECT_EQ(c->GetRect(), (TGuiRect{0, 0, 64, 32}));
         EXPECT_EQ(c->GetLoadedSize(), (TGuiRect{0, 0, 64, 32}));
       }},
      {"sounds",
       "<ctrl>" + bg +
           "<sounds><sound><name>first</name></sound></sounds><sounds>"
           "<sound><name>drip</name><loop>1</loop><period_min>1.5</period_min>"
           "<period_max>2</period_max></sound><sound><name>hiss</name></sound></sounds></ctrl>",
       [](CBaseGui* c) {
         // Unlike sprites, a second "sounds" element replaces the list: "first" is gone and only
         // drip and hiss remain.
         ASSERT_EQ(c->Sounds().size(), 2u);
         const TSoundDesc& drip = c->Sounds()[0];
         EXPECT_EQ(drip.name, "drip");
         EXPECT_TRUE(drip.loop);
         EXPECT_FLOAT_EQ(drip.period_min, 1.5f);
         EXPECT_FLOAT_EQ(drip.period_max, 2.0f);
         EXPECT_EQ(c->Sounds()[1].name, "hiss");
         // A sound without a "loop" element does not loop, whereas a particle record without one
         // does, as the next case shows.
         EXPECT_FALSE(c->Sounds()[1].loop);
       }},
      {"particles",
       "<ctrl>" + bg +
           "<particles><instance><name>fx_test</name><position><x>12</x>"
           "<y>34</y></position><loop>0</loop><period_time_min_limit>1</period_time_min_limit>"
           "<period_time_max_limit>3</period_time_max_limit></instance>"
           "<instance><name>unknown</name></instance></particles></ctrl>",
       [](CBaseGui* c) {
         const auto& records = c->Particles().Records();
         // An effect that is not known still keeps its record, so the records stay in step with
         // the file; its emitter_id of -1 marks that nothing runs.
         ASSERT_EQ(records.size(), 2u);
         EXPECT_EQ(records[0].position, engVector(12, 34));
         EXPECT_FALSE(records[0].loop);
         EXPECT_FLOAT_EQ(records[0].period_time_max_limit, 3.0f);
         EXPECT_TRUE(g_ParticleManager.IsAlive(records[0].emitter_id));
         EXPECT_EQ(records[1].emitter_id, -1);
         EXPECT_TRUE(records[1].loop);
       }},
      {"enable 0 and other flags",
       "<ctrl>" + bg +
           "<enable>0</enable><visible>0</visible><manual_render>1</manual_render>"
           "<manual_update>1</manual_update><unique_name>Btn</unique_name><game_type>7"
           "</game_type><cursor>hand</cursor><pos x=\"3\" y=\"4\"/><delta_second x=\"-5\"/>"
           "<coeff_int_second>2</coeff_int_second><speed>fast</speed><empty/></ctrl>",
       [](CBaseGui* c) {
         EXPECT_FALSE(c->IsEnabled());
         EXPECT_FALSE(c->IsVisible());
         EXPECT_TRUE(c->IsManualRender());
         EXPECT_TRUE(c->IsManualUpdate());
         EXPECT_EQ(c->GetUniqueName(), "Btn");
         EXPECT_EQ(c->GetGameTypeRule(), 7);
         EXPECT_EQ(c->GetCursorName(), "hand");
         EXPECT_EQ(c->GetPos(), engVector(3, 4));
         // Only x was given; the missing y reads as 0.
         EXPECT_EQ(c->GetSecondOffset(), engVector(-5, 0));
         EXPECT_FLOAT_EQ(c->GetSlideSpeed(), 2.0f);
         // The text of "speed" is kept as a parameter under the element's name; "empty" has no
         // text and leaves no entry.
         EXPECT_EQ(c->GetParam("speed"), "fast");
         EXPECT_EQ(c->GetParams().count("empty"), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(Load(c.ctrl));
    g_GuiManager.ReleaseCurrentLayer();
  }
}

TEST_F(ControlPropertiesTest, NumbersAreReadAsALeadingNumber) {
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
  };
  // Reading stops at the first character that does not fit, and text without a leading number is
  // 0. "-2.5e1x" is -2 as an integer, which ends at the point, and -25 as a float, which takes in
  // the exponent.
  const Case cases[] = {
      {"12px", 12, 12.0f}, {"abc", 0, 0.0f}, {"", 0, 0.0f}, {"-2.5e1x", -2, -25.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CBaseGui* control = Load(std::string("<ctrl><type>BackGround</type><id>") + c.text +
                             "</id><width>" + c.text + "</width><coeff_int_second>" + c.text +
                             "</coeff_int_second><pos x=\"" + c.text + "\"/></ctrl>");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetId(), c.asInt);
    EXPECT_EQ(control->GetRect().width, c.asInt);
    EXPECT_FLOAT_EQ(control->GetSlideSpeed(), c.asFloat);
    EXPECT_FLOAT_EQ(control->GetPos().x, c.asFloat);
    g_GuiManager.ReleaseCurrentLayer();
  }
}

TEST(ControlFactoryTest, ClassAndTypeTables) {
  const char* const dialogs[] = {"CXDialog",
                                 "CSettingDialog",
                                 "CProfileDialog",
                                 "CNewProfileDialog",
                                 "CEditProfileDialog",
                                 "CMiniGameDialog",
                                 "CRecordsDialog",
                                 "CGlobalHelpDialog",
                                 "CGlobalMapDialog",
                                 "CLevelEndDialog",
                                 "CDialogsDialog",
                                 "CComicsDialog",
                                 "CGlobalMapHidingDialog",
                                 "CGlobalObjectFindDialog",
                                 "CAchievementDialog",
                                 "CPromtDialog",
                                 "CAchievementsDialog",
                                 "CGlobalMapLocations",
                                 "CSubSubLocationDialog",
                                 "CGlobalObjectDialog",
                                 "CShopDialog",
                                 "CHintDialog",
                                 "CLaboratoryDialog",
                                 "CTutorialDialog",
                                 "CFinalDialog",
                                 "CHintObjectDialog",
                                 "CStrategyGuide",
                                 "CTitleGame",
                                 "CHelpDialog"};
  for (const char* name : dialogs) {
    SCOPED_TRACE(name);
    const std::unique_ptr<CBaseGui> made = CGuiManager::CreateByClassName(name);
    ASSERT_NE(dynamic_cast<CXDialog*>(made.get()), nullptr);
    EXPECT_EQ(made->GetType(), GT_NONE);  // the type comes only from "type"
  }
  // The object made is a temporary that lives until the end of the comparison, so its pointer may
  // be tested here but not kept.
  EXPECT_NE(dynamic_cast<CBackGround*>(CGuiManager::CreateByClassName("CBackGround").get()),
            nullptr);
  // Rows of classes not built here, and names not in the table.
  for (const char* name : {"CXPalette", "CXDIALOG", "", "CSettingDialog "})
    EXPECT_EQ(CGuiManager::CreateByClassName(name), nullptr) << name;
  EXPECT_EQ(CGuiManager::CreateByClassName(nullptr), nullptr);

  const char* const types[] = {"BackGround",  "Button",       "Dialog",  "CheckBox",
                               "StatusCheck", "Text",         "ListBox", "Edit",
                               "RichText",    "MultiElement", "Palette"};
  // types is in the order of the type numbers, and the loop runs to kGuiTypeCount, so a new type
  // needs its name added at its own place in the array, or the loop would read past the end.
  for (int i = 0; i < kGuiTypeCount; ++i) {
    std::string upper = types[i];
    // toupper is undefined for most negative values, which a plain char may hold, hence the cast.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FindGuiTypeIndex(types[i]), i);
    EXPECT_EQ(FindGuiTypeIndex(upper.c_str()), i);
  }
  EXPECT_EQ(FindGuiTypeIndex("Picture"), -1);
  EXPECT_EQ(FindGuiTypeIndex(nullptr), -1);
  EXPECT_NE(dynamic_cast<CBackGround*>(CGuiManager::CreateByType("background").get()), nullptr);
  EXPECT_NE(dynamic_cast<CXDialog*>(CGuiManager::CreateByType("DIALOG").get()), nullptr);
  // By type a palette can be made, although the class name "CXPalette" gives null above: the two
  // ways of making a control do not cover the same classes.
  EXPECT_NE(dynamic_cast<CXPalette*>(CGuiManager::CreateByType("Palette").get()), nullptr);
  EXPECT_NE(dynamic_cast<CToolbarPanel*>(CGuiManager::CreateByClassName("CToolbarPanel").get()),
            nullptr);
  // Buttons and check boxes, by class name and by type.
  EXPECT_NE(dynamic_cast<CButton*>(CGuiManager::CreateByClassName("CButton").get()), nullptr);
  EXPECT_NE(dynamic_cast<CCheckBox*>(CGuiManager::CreateByClassName("CCheckBox").get()), nullptr);
  EXPECT_NE(dynamic_cast<CButton*>(CGuiManager::CreateByType("button").get()), nullptr);
  EXPECT_NE(dynamic_cast<CCheckBox*>(CGuiManager::CreateByType("CheckBox").get()), nullptr);
}

// ---- refused files

TEST_F(ControlPropertiesTest, RefusedFilesInstallNothing) {
  // Read before the refused loads and compared after each: none may leave a registered control or
  // use up a container key.
  const size_t registry = g_GuiManager.Registry().size();
  const int keys = g_GuiContainerCounter;
  // A valid control, so in the cases that use it the file is refused for the defect named there
  // and not for its content.
  const std::string ctrls = "<ctrls><ctrl><type>BackGround</type><name>kept</name></ctrl></ctrls>";
  struct Case {
    const char* what;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"no Resources", GuiTestKit::GuiFile(ctrls, 0, 0, nullptr), "no \"Resources\""},
      {"Resources outside the data", GuiTestKit::GuiFile(ctrls, 0, 0, "../main.res"),
       "its \"Resources\" is refused"},
      {"no pos", "<gui><Resources>Fixtures/gui.res</Resources>" + ctrls + "</gui>", "no \"pos\""},
      {"no ctrls", GuiTestKit::GuiFile(""), "no \"ctrls\""},
      {"no gui root", "<interface/>", "no \"gui\" root"},
      {"does not parse", "<gui><ctrls>", "does not parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is emptied so that its last line can only come from this load.
    kit.Engine().log.clear();
    EXPECT_FALSE(kit.LoadLayer(GL_INTRO, c.file));
    EXPECT_TRUE(g_GuiManager.GetLayerContainer(GL_INTRO)->Controls().empty());
    EXPECT_EQ(g_GuiManager.GetLayerContainer(GL_INTRO)->GetResources(), nullptr);
    EXPECT_EQ(g_GuiManager.Registry().size(), registry);
    EXPECT_EQ(g_GuiContainerCounter, keys);
    ASSERT_FALSE(kit.Engine().log.empty());
    EXPECT_NE(kit.Engine().log.back().find(std::string(g_GuiLayerFiles[GL_INTRO]) +
                                           " refused: " + c.reason),
              std::string::npos)
        << kit.Engine().log.back();
  }
  EXPECT_FALSE(g_GuiManager.LoadLayer(7));
  EXPECT_FALSE(kit.LoadLayer(GL_INTRO, ""));  // an empty file

  // A control file naming a file without "Resources" and one outside the
  // data: the owners stay, without children; nothing of the refused files
  // is registered.
  kit.AddFile("Gui/outer.xml",
              GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>inner</name>"
                                  "<ext_path>Gui/bad.xml</ext_path></ctrl>"
                                  "<ctrl><type>BackGround</type><name>far</name>"
                                  "<ext_path>../secret.xml</ext_path></ctrl></ctrls>"));
  kit.AddFile("Gui/bad.xml", GuiTestKit::GuiFile(ctrls, 0, 0, nullptr));
  // Refusing a nested file does not fail the load: the layer and outer's own file are accepted.
  ASSERT_TRUE(kit.LoadLayer(
      GL_INTRO, GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>outer</name>"
                                    "<ext_path>Gui/outer.xml</ext_path></ctrl></ctrls>")));
  CBaseGui* outer = g_GuiManager.GetDialog(GL_INTRO, "outer");
  ASSERT_NE(outer, nullptr);
  CBaseGui* inner = outer->FindChild("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetChildContainerId(), -1);
  EXPECT_EQ(outer->FindChild("far")->GetChildContainerId(), -1);
  // outer, inner and far; "kept" of the refused bad.xml is not among them.
  EXPECT_EQ(g_GuiManager.Registry().size(), registry + 3);
  EXPECT_EQ(g_GuiManager.GetLayerContainer(GL_INTRO)->SubContainers().size(), 1u);
  // Only outer got a container, so one key was used; the two refused files took none.
  EXPECT_EQ(g_GuiContainerCounter, keys + 1);
}

TEST_F(ControlPropertiesTest, FilesThatNameEachOtherOrTooManyAreRefused) {
  // A file naming itself (spelled otherwise) and one naming the layer file
  // back: each owner stays without children.
  const auto owner = [](const std::string& name, const std::string& file) {
    return "<ctrl><type>BackGround</type><name>" + name + "</name><ext_path>" + file +
           "</ext_path></ctrl>";
  };
  // The backslash and the capitals do not hide that this is the same file, so names have to be
  // compared without regard to case and kind of slash.
  kit.AddFile("Gui/loop.xml",
              GuiTestKit::GuiFile("<ctrls>" + owner("self", "gui\\LOOP.xml") +
                                  owner("back", g_GuiLayerFiles[GL_INTRO]) + "</ctrls>"));
  ASSERT_TRUE(kit.LoadLayer(
      GL_INTRO, GuiTestKit::GuiFile("<ctrls>" + owner("loop", "Gui/loop.xml") + "</ctrls>")));
  CBaseGui* loop = g_GuiManager.GetDialog(GL_INTRO, "loop");
  ASSERT_NE(loop, nullptr);
  // loop itself got its children; only the two files already being read higher up are refused.
  EXPECT_NE(loop->GetChildContainerId(), -1);
  EXPECT_EQ(loop->FindChild("self")->GetChildContainerId(), -1);
  EXPECT_EQ(loop->FindChild("back")->GetChildContainerId(), -1);
  const auto logged = [this](const std::string& part) {
    const auto& log = kit.Engine().log;
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  EXPECT_EQ(logged("refused: it is being loaded already"), 2);

  // One load reads at most 256 files, the layer file among them.
  std::string ctrls;
  // More leaves than one load may read. With the layer file as the first, leaf0 to leaf254 make up
  // the 256, and leaf255 to leaf299 are the 45 refused.
  for (int i = 0; i < 300; ++i) {
    const std::string file = "Gui/leaf" + std::to_string(i) + ".xml";
    kit.AddFile(file, GuiTestKit::GuiFile("<ctrls></ctrls>"));
    ctrls += owner("leaf" + std::to_string(i), file);
  }
  kit.Engine().log.clear();
  ASSERT_TRUE(kit.LoadLayer(GL_INTRO, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>")));
  EXPECT_NE(g_GuiManager.GetDialog(GL_INTRO, "leaf254")->GetChildContainerId(), -1);
  // A leaf past the limit keeps its control and only lacks children, so the load as a whole
  // succeeds.
  EXPECT_EQ(g_GuiManager.GetDialog(GL_INTRO, "leaf255")->GetChildContainerId(), -1);
  EXPECT_EQ(logged("refused: too many interface files in one load"), 45);
}

}  // namespace
