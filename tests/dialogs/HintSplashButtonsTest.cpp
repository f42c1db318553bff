// The buttons of the hint pop-up "hint_splash" on a loaded layer 2: what each
// does to the player's hints flag, the hint-closed event, the notepad button
// and the pop-up, and binding with buttons or the pop-up missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintManager.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"

namespace {

// Unlike the name, the unique_name gets a "_u" suffix, so the two differ, and the lookups below go
// by the plain name. The same flag fills visible and enable.
std::string Control(const char* type, const std::string& name, bool on,
                    const std::string& extra = "") {
  const char* flag = on ? "1" : "0";
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><unique_name>" +
         name + "_u</unique_name><visible>" + flag + "</visible><enable>" + flag +
         "</enable><sprites><spt>spt_64x32</spt></sprites>" + extra + "</ctrl>";
}

constexpr const char* kAllButtons[] = {"button_ok", "button_yes", "button_no", "button_skip"};

class HintSplashButtonsTest : public testing::Test {
 protected:
  // Progress() dereferences the current profile without a check, so every test needs one added and
  // made current first. The manager is global, which is why the destructor clears it again.
  HintSplashButtonsTest() {
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
  }
  ~HintSplashButtonsTest() override { g_ProfileManager.Clear(); }

  // Layer 2 with the shown pop-up holding those buttons, and the toolbar's
  // notepad button disabled; the events heard from here on are logged.
  void LoadLayer(const std::string& buttons, bool withSplash = true) {
    // One test calls this once per case, so the registry and the log are emptied first; an event
    // left from an earlier case would upset the count that Heard makes.
    g_GuiEventRegistry.Clear();
    kit.ListenToAllEvents();
    kit.events.clear();
    kit.AddFile("Gui/hint_splash.xml", GuiTestKit::GuiFile("<ctrls>" + buttons + "</ctrls>"));
    kit.AddFile(
        "Gui/right_menu.xml",
        GuiTestKit::GuiFile("<ctrls>" + Control("Button", "NotepadBtn", false) + "</ctrls>"));
    std::string ctrls =
        Control("Dialog", "right_menu", true, "<ext_path>Gui/right_menu.xml</ext_path>");
    if (withSplash)
      ctrls += Control("Dialog", "hint_splash", true,
                       "<class_name>CHintDialog</class_name>"
                       "<ext_path>Gui/hint_splash.xml</ext_path>");
    // A failed ASSERT returns only from this helper, and the calling test runs on.
    ASSERT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>")));
  }
  static std::string AllButtons() {
    std::string buttons;
    for (const char* name : kAllButtons) buttons += Control("Button", name, true);
    return buttons;
  }
  // The pop-up is looked up on each call and not kept, because every LoadLayer replaces the layer
  // it belongs to. The result is null when the layer was loaded without it.
  static CBaseGui* Splash() { return g_GuiManager.GetDialog(GL_HIDING, "hint_splash"); }
  static CBaseGui* NotepadButton() {
    CBaseGui* menu = g_GuiManager.GetDialog(GL_HIDING, "right_menu");
    return menu ? menu->FindChild("NotepadBtn") : nullptr;
  }
  // The event is posted straight to the button, with no mouse or frame involved. Splash() is
  // dereferenced, so the pop-up must be loaded.
  static void Click(const char* name) {
    CBaseGui* button = Splash()->FindChild(name);
    ASSERT_NE(button, nullptr) << name;
    PostGuiEvent(button, GE_ACTIVATE);
  }
  // Exactly one matching channel, event and sender is wanted: none gives false, and so does a
  // repeated one.
  bool Heard(int channel, int event, void* sender) const {
    const TPostedEvent wanted{channel, event, sender};
    return std::count(kit.events.begin(), kit.events.end(), wanted) == 1;
  }
  static TProgress& Progress() { return g_ProfileManager.GetCurrentProfile()->progress; }

  GuiTestKit kit;
};

TEST_F(HintSplashButtonsTest, EachButtonSetsTheHintsFlagAdvancesAndClosesThePopUp) {
  // Each case starts the flag at the opposite of its expected value, so a button that leaves it
  // alone fails. For example button_no goes from 1 to 0, sends the hint-closed event and enables
  // the notepad button, while button_skip does the same but leaves the notepad button disabled.
  struct Case {
    const char* button;
    uint8_t hintsBefore, hintsAfter;
    bool hintClosed, notepadEnabled;
  };
  for (const Case& c :
       {Case{"button_ok", 0, 1, false, false}, Case{"button_yes", 0, 1, false, false},
        Case{"button_no", 1, 0, true, true}, Case{"button_skip", 1, 0, true, false}}) {
    SCOPED_TRACE(c.button);
    LoadLayer(AllButtons());
    Progress().hints_enabled = c.hintsBefore;
    // Binding follows the load, since it needs the buttons to exist, and comes before the click
    // that relies on it.
    g_HintManager.BindSplashButtons();
    Click(c.button);
    EXPECT_EQ(Progress().hints_enabled, c.hintsAfter);
    EXPECT_FALSE(Splash()->IsVisible());
    EXPECT_TRUE(Heard(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, Splash()));
    EXPECT_EQ(Heard(GUI_CHANNEL_GAME, GME_HINT_CLOSED, &g_HintManager), c.hintClosed);
    // LoadLayer builds the notepad button disabled, so finding it enabled here is the work of the
    // click.
    EXPECT_EQ(NotepadButton()->IsEnabled(), c.notepadEnabled);
  }
}

TEST_F(HintSplashButtonsTest, BindingTakesThePresentButtonsOnceAndNeedsThePopUp) {
  // Binding twice still acts once per click.
  LoadLayer(Control("Button", "button_skip", true) + Control("Button", "text_desc", true));
  // Only button_skip of the four is in this layer, so binding must also cope with the other three
  // being absent.
  g_HintManager.BindSplashButtons();
  g_HintManager.BindSplashButtons();
  Click("button_skip");
  EXPECT_FALSE(Splash()->IsVisible());
  EXPECT_EQ(Progress().hints_enabled, 0);

  // Another child is not a hint button.
  LoadLayer(Control("Button", "button_skip", true) + Control("Button", "text_desc", true));
  g_HintManager.BindSplashButtons();
  // In this layer text_desc is built as a Button and gets the same GE_ACTIVATE as the others, so
  // just its name sets it apart from a hint button.
  Click("text_desc");
  EXPECT_TRUE(Splash()->IsVisible());

  // Without the pop-up there is nothing to bind.
  LoadLayer("", false);
  ASSERT_EQ(Splash(), nullptr);
  // Nothing is checked afterwards: the test passes if the call returns without a pop-up to look
  // into.
  g_HintManager.BindSplashButtons();
}

}  // namespace
