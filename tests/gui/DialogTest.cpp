// The dialog base: its parameters, the grow-and-settle and fade-in appear
// effects with their particles, Enter through the ok or cancel child, the
// close events and sounds, showing rules, clones, a click on OK and where the
// children of a dialog whose own file has a "pos" stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/player/FrameFlags.h"
#include "app/player/ProfileManager.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "support/ScriptedInput.h"
#include "xml/GameParams.h"
#include "xml/TRECT.h"

namespace {

// A child of the dialog: a 64x32 button with that id.
std::string Child(const char* type, int id, float x, float y) {
  // snprintf cuts off whatever does not fit, which would leave the markup unclosed, so a longer
  // template may need a larger buffer. The id also makes the name: id 1 is found as "child1".
  char text[320];
  std::snprintf(text, sizeof text,
                "<ctrl><type>%s</type><name>child%d</name><id>%d</id>"
                "<pos x=\"%g\" y=\"%g\"/><width>64</width><height>32</height>"
                "<subtype>box</subtype><sprites><spt>spt_64x32</spt></sprites></ctrl>",
                type, id, id, double(x), double(y));
  return text;
}

// The tests load a dialog into the GL_HIDING layer, drive it by direct calls or by whole frames,
// and read back its state, the posted events and the sounds played.
class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The growth test expects 2.5 percent a frame from this 250, which means frames of 0.01 s.
    g_GameParams.coeff_speed_dialog_open = 250.0f;
    // The close sound needs a player: CloseEventsAndSounds removes this profile and then expects
    // silence.
    TProfile profile;
    profile.name = u"tester";
    profile.options.sound_volume = 70;
    g_ProfileManager.AddProfile(profile);
    kit.AddManagerSound("splash_apear");
    kit.AddManagerSound("splash_disapear");
    kit.AddManagerSound("button_click");
    // Every dialog made by Load takes its children from this file: a background as large as the
    // dialog, and buttons with ids 1 and 2, which LoadStandard names as ok and cancel.
    kit.AddFile(
        "Gui/dlg.xml",
        GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>bg</name>"
                            "<width>200</width><height>100</height>"
                            "<sprites><spt>spt_200x100</spt></sprites></ctrl>" +
                            Child("Button", 1, 10, 60) + Child("Button", 2, 120, 60) + "</ctrls>"));
  }
  void TearDown() override {
    g_ProfileManager.Clear();
    g_CursorSet.SetCursor(0);
  }

  // Loads a layer whose one dialog carries these parameters.
  CXDialog* Load(const std::string& params, bool visible = false,
                 const std::string& name = "test_dlg") {
    // The extra parameters are placed inside the dialog's own "ctrl", beside the reference to its
    // file. With an empty string the dialog has no ok or cancel id and no effect.
    const std::string ctrl =
        "<ctrl><type>Dialog</type><name>" + name + "</name><unique_name>" + name +
        "_u</unique_name><pos x=\"100\" y=\"50\"/><width>200</width><height>100</height>"
        "<visible>" +
        (visible ? "1" : "0") + "</visible><ext_path>Gui/dlg.xml</ext_path>" + params + "</ctrl>";
    EXPECT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls>" + ctrl + "</ctrls>")));
    // The pointer belongs to the layer just loaded, so tests that load in a loop take a new one
    // each time. A failed lookup is only recorded here, because a fatal ASSERT cannot be used in a
    // function that returns a value.
    auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, name.c_str()));
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // A density of 2 gives this dialog two emitters, which the clone test counts.
  CXDialog* LoadStandard(const std::string& more = "", bool visible = false) {
    return Load(
        "<ok_id>1</ok_id><cancel_id>2</cancel_id><particle>fx_test</particle>"
        "<density_particle>2</density_particle>" +
            more,
        visible);
  }
  // One entry is returned for each matching post, so the size of the result is the number of times
  // the event was sent, by any sender.
  std::vector<int> Events(int event) const {
    std::vector<int> found;
    for (const TPostedEvent& posted : kit.events)
      if (posted.channel == GUI_CHANNEL_INTERFACE && posted.event == event) found.push_back(event);
    return found;
  }
  bool EmittersAlive(const CXDialog& dialog) {
    const std::vector<int> ids = dialog.GetEmitterIds();
    // A dialog with no emitters counts as not alive; otherwise the loop below would pass without
    // checking anything.
    if (ids.empty()) return false;
    for (int id : ids)
      if (!g_ParticleManager.IsAlive(id)) return false;
    return true;
  }

  GuiTestKit kit;
};

TEST_F(DialogTest, ParametersMakeTheEffectParticleTimeAndEmitters) {
  struct Row {
    std::string params;
    bool grow;
    float time;
    size_t emitters;
  };
  // The time is the "effect_active" value itself, while growing also depends on its size: 1.5
  // grows, 0.5 does not but still keeps its time. A density of 0 or -3 still gives one emitter,
  // and an unknown particle gives none even at density 2.
  const std::vector<Row> rows = {
      {"<effect_active>2</effect_active>", true, 2.0f, 0},
      {"<effect_active>1.5</effect_active>", true, 1.5f, 0},
      {"<effect_active>0.5</effect_active>", false, 0.5f, 0},
      {"<effect_active></effect_active>", false, 0.0f, 0},
      {"", false, 0.0f, 0},
      {"<particle>fx_test</particle>", false, 0.0f, 1},
      {"<particle>fx_test</particle><density_particle>3</density_particle>", false, 0.0f, 3},
      {"<particle>fx_test</particle><density_particle>0</density_particle>", false, 0.0f, 1},
      {"<particle>fx_test</particle><density_particle>-3</density_particle>", false, 0.0f, 1},
      {"<particle>fx_unknown</particle><density_particle>2</density_particle>", false, 0.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.params);
    CXDialog* dialog = Load(row.params);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->IsEffectActive(), row.grow);
    EXPECT_FLOAT_EQ(dialog->GetParticleTime(), row.time);
    EXPECT_EQ(dialog->GetEmitterIds().size(), row.emitters);
    // Loading a hidden dialog starts no effect; that waits for Show.
    EXPECT_EQ(dialog->GetDialogState(), DS_IDLE);
  }
  CXDialog* dialog = LoadStandard();
  EXPECT_EQ(dialog->GetOkId(), 1);
  EXPECT_EQ(dialog->GetCancelId(), 2);
}

TEST_F(DialogTest, GrowsToThePeakThenSettlesWithParticlesFromThePeak) {
  CXDialog* dialog = LoadStandard("<effect_active>2</effect_active>");
  dialog->Show();
  // Show changes the state, plays the sound and enters the modal list at once, before any frame
  // has run.
  EXPECT_EQ(dialog->GetDialogState(), DS_GROW);
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"splash_apear"});
  EXPECT_EQ(g_ModalDialogs.back(), dialog);

  // Scale percent 1 + 2.5 per frame; alpha = percent / 120 * 255.
  for (int frame = 1; frame <= 47; ++frame) {
    kit.RunFrame({});
    // Frame 47 gives 1 + 117.5 = 118.5, the last value below the peak of 120, so the loop ends
    // there and the next frame is checked apart.
    const float percent = 1.0f + 2.5f * float(frame);
    ASSERT_NEAR(dialog->GetScalePercent(), percent, 1e-3) << frame;
    ASSERT_NEAR(dialog->GetDialogAlpha(), percent / 120.0f * 255.0f, 1e-2) << frame;
    ASSERT_EQ(dialog->GetDialogState(), DS_GROW);
    // The emitters must stay quiet during the whole growth, as they start only at the peak.
    ASSERT_FALSE(EmittersAlive(*dialog)) << frame;
    if (frame == 20) {
      // Drawn about the dialog's centre (300, 100) at the last update's scale.
      const float scale = percent / 100.0f;
      // Without this flag the checks would pass if the background were never drawn.
      bool drawn = false;
      for (const TDrawn& quad : kit.DrawLog()) {
        // The buttons may be in the log too; only the background has the dialog's own size.
        if (quad.what != "spt_200x100") continue;
        drawn = true;
        // The dialog stands at (100, 50) and measures 200 by 100, so its middle is (200, 100) and
        // must not move while it scales.
        EXPECT_NEAR(quad.x + quad.width / 2, 200.0f, 0.01f);
        // The sprite is inset by half a texel on each side.
        EXPECT_NEAR(quad.width, 200.0f * scale, 1.5f);
        // At frame 20 the percent is 1 + 50 = 51, so the quad is about 102 by 51.
        EXPECT_NEAR(quad.height, 100.0f * scale, 1.5f);
        EXPECT_NEAR(quad.y + quad.height / 2, 100.0f, 0.01f);
      }
      EXPECT_TRUE(drawn);
    }
  }
  kit.RunFrame({});  // 48: 121 snaps to 120
  EXPECT_FLOAT_EQ(dialog->GetScalePercent(), 120.0f);
  EXPECT_FLOAT_EQ(dialog->GetDialogAlpha(), 255.0f);
  EXPECT_EQ(dialog->GetDialogState(), DS_SETTLE);
  EXPECT_TRUE(EmittersAlive(*dialog));

  // Seven frames bring 120 down to 102.5, still settling; the eighth lands on 100 and ends the
  // effect.
  for (int frame = 1; frame <= 7; ++frame) {
    kit.RunFrame({});
    ASSERT_NEAR(dialog->GetScalePercent(), 120.0f - 2.5f * float(frame), 1e-3);
    ASSERT_EQ(dialog->GetDialogState(), DS_SETTLE);
  }
  kit.RunFrame({});
  EXPECT_FLOAT_EQ(dialog->GetScalePercent(), 100.0f);
  EXPECT_EQ(dialog->GetDialogState(), DS_IDLE);

  // The particle time (2 s from the peak) runs out: the emitters stop.
  for (int frame = 0; frame < 200 && EmittersAlive(*dialog); ++frame) kit.RunFrame({});
  // The dialog must still be open after the loop, whose cap of 200 frames keeps it finite if an
  // emitter never stops.
  EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(DialogTest, AlphaOnlySettlesAtOnceThenFadesIn) {
  CXDialog* dialog = LoadStandard("<effect_active_only_alpha>1</effect_active_only_alpha>");
  dialog->Show();
  EXPECT_EQ(dialog->GetDialogState(), DS_SETTLE);
  EXPECT_FLOAT_EQ(dialog->GetDialogAlpha(), 0.0f);
  // This first frame only moves the state from settling to idle. The alpha starts to rise on the
  // next one, by 4 a frame, and reaches 20 after five.
  kit.RunFrame({});
  EXPECT_EQ(dialog->GetDialogState(), DS_IDLE);
  EXPECT_FLOAT_EQ(dialog->GetScalePercent(), 100.0f);
  for (int frame = 1; frame <= 5; ++frame) {
    kit.RunFrame({});
    EXPECT_NEAR(dialog->GetDialogAlpha(), 4.0f * float(frame), 1e-3);
  }
}

TEST_F(DialogTest, EnterClosesThroughTheUsableChild) {
  struct Row {
    const char* what;
    bool okUsable, cancelUsable, focused;
    int event;  // -1: stays open
  };
  // The first row has both children usable and expects only the ok event, so ok goes before
  // cancel.
  const Row rows[] = {
      {"ok enabled and visible", true, true, true, GE_DIALOG_OK},
      {"only cancel enabled and visible", false, true, true, GE_DIALOG_CANCEL},
      {"neither", false, false, true, -1},
      {"dialog not focused", true, true, false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CXDialog* dialog = LoadStandard();
    dialog->Show();
    CBaseGui* ok = dialog->FindChildById(1);
    CBaseGui* cancel = dialog->FindChildById(2);
    // Both children are needed below; a wrong id in the markup stops the test here.
    ASSERT_TRUE(ok && cancel);
    // One child disabled, the other hidden, for each unusable child.
    if (!row.okUsable) ok->SetEnabled(false);
    // Ok is disabled and cancel is hidden, so between them the rows cover both ways a child can be
    // unusable.
    if (!row.cancelUsable) cancel->SetVisible(false);
    // This comes after Show, which gives the dialog the focus.
    if (!row.focused) g_GuiManager.ClearActiveDialog();
    kit.events.clear();
    // 13 is the character code of Enter.
    dialog->OnChar(13);
    if (row.event == -1) {
      EXPECT_TRUE(Events(GE_DIALOG_OK).empty());
      EXPECT_TRUE(Events(GE_DIALOG_CANCEL).empty());
      EXPECT_TRUE(dialog->IsVisible());
    } else {
      EXPECT_EQ(Events(row.event).size(), 1u);
      EXPECT_FALSE(dialog->IsVisible());
    }
    // The rows with -1 leave their dialog open, and it must not stay in the modal list when the
    // next row loads its own.
    g_GuiManager.CloseModalDialogs(nullptr);
  }
}

TEST_F(DialogTest, CloseEventsAndSounds) {
  // The five names between the first and the last close without a sound. "Hint_Splash" is there to
  // show that the match minds upper and lower case.
  const char* names[] = {"test_dlg",    "global_map_dialog",  "global_map_dialog_locations",
                         "hint_splash", "dialog_dialogs_obj", "dialog_dialogs",
                         "Hint_Splash"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    CXDialog* dialog = Load("", false, name);
    dialog->Show();
    kit.events.clear();
    kit.Engine().effectPlays.clear();
    // The flag is global and the previous pass left it set, so it is cleared to prove that this
    // Close sets it.
    g_DialogClosedThisFrame = false;
    dialog->Close(false);
    EXPECT_EQ(Events(GE_DIALOG_CANCEL).size(), 1u);
    EXPECT_TRUE(Events(GE_DIALOG_OK).empty());
    EXPECT_TRUE(g_DialogClosedThisFrame);
    EXPECT_TRUE(g_ModalDialogs.empty());
    const bool silent = std::string(name) != "test_dlg" && std::string(name) != "Hint_Splash";
    EXPECT_EQ(kit.ManagerPlays(),
              silent ? std::vector<std::string>{} : std::vector<std::string>{"splash_disapear"});
    // A second close does nothing.
    kit.events.clear();
    // The argument is the opposite of the first call's, yet neither an ok nor a cancel event may
    // follow once the dialog is closed.
    dialog->Close(true);
    EXPECT_TRUE(kit.events.empty());
  }
  // No player: no sound.
  g_ProfileManager.Clear();
  kit.Engine().effectPlays.clear();
  // The dialog is loaded after the profile is removed, so the whole show and close runs without a
  // player.
  CXDialog* dialog = Load("");
  dialog->Show();
  dialog->Close(true);
  EXPECT_TRUE(kit.ManagerPlays().empty());
}

TEST_F(DialogTest, LoadedVisibleIgnoresShowUntilClosed) {
  CXDialog* dialog = LoadStandard("<effect_active>2</effect_active>", true);
  // A dialog loaded visible is in the modal list from the start, though Show was never called and
  // no sound was played.
  EXPECT_EQ(dialog->GetDialogState(), DS_PINNED);
  EXPECT_EQ(g_ModalDialogs.size(), 1u);
  dialog->Show();
  EXPECT_EQ(dialog->GetDialogState(), DS_PINNED);
  EXPECT_TRUE(kit.ManagerPlays().empty());
  // Closing ends the pinned state, so the Show that follows runs the appear effect like that of
  // any hidden dialog.
  dialog->Close(true);
  dialog->Show();
  EXPECT_EQ(dialog->GetDialogState(), DS_GROW);
  // Showing during the appear effect does nothing.
  dialog->Show();
  // The second Show must not enter the dialog in the modal list twice.
  EXPECT_EQ(g_ModalDialogs.size(), 1u);
  EXPECT_EQ(dialog->GetDialogState(), DS_GROW);
}

TEST_F(DialogTest, NothingShowsOverTheOnlyOpenSubSubLocationDialog) {
  // These two dialogs need no file or children, since only their names and their visibility matter
  // here.
  const std::string body =
      "<ctrls><ctrl><type>Dialog</type><name>subsublocation_dlg</name><visible>0</visible></ctrl>"
      "<ctrl><type>Dialog</type><name>other</name><visible>0</visible></ctrl></ctrls>";
  ASSERT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile(body)));
  auto* sub = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "subsublocation_dlg"));
  auto* other = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "other"));
  ASSERT_TRUE(sub && other);
  EXPECT_EQ(GetOpenSubSubLocationDialog(), nullptr);
  sub->Show();
  EXPECT_EQ(GetOpenSubSubLocationDialog(), sub);
  // The cursor is set to a known index after the first dialog opens, so that any change made by
  // the refused Show would be seen.
  g_CursorSet.SetCursor(6);
  other->Show();
  EXPECT_FALSE(other->IsVisible());
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 6);
  // The refused dialog must not enter the modal list either; the one entry is the dialog already
  // open.
  EXPECT_EQ(g_ModalDialogs.size(), 1u);
}

TEST_F(DialogTest, DeletingACloneLeavesTheSourcesEmittersAlive) {
  CXDialog* dialog = LoadStandard();
  std::unique_ptr<CBaseGui> made;
  // Clone hands over ownership through its second argument; the cast pointer below only borrows
  // the object.
  dialog->Clone("copy", made);
  auto* clone = dynamic_cast<CXDialog*>(made.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetName(), "copy");
  ASSERT_EQ(clone->GetEmitterIds().size(), 2u);
  // The clone has emitters of its own, as many as its source but with no id in common. Shared ids
  // would let the clone's destruction stop the source's particles.
  for (int id : clone->GetEmitterIds())
    for (int source : dialog->GetEmitterIds()) EXPECT_NE(id, source);
  ASSERT_NE(clone->FindChildById(1), nullptr);
  // The children are copied as well: the same id finds a different object in each dialog.
  EXPECT_NE(clone->FindChildById(1), dialog->FindChildById(1));

  // The source was never shown, so its emitters are started by hand to have something that could
  // be stopped.
  for (int id : dialog->GetEmitterIds()) g_ParticleManager.Start(id);
  // This destroys the clone; its pointer must not be used afterwards.
  made.reset();
  EXPECT_TRUE(EmittersAlive(*dialog));
}

// A clone's own ok and cancel children close the clone, not its source.
TEST_F(DialogTest, ACloneClosesByItsOwnOkAndCancel) {
  CXDialog* dialog = LoadStandard();
  std::unique_ptr<CBaseGui> made;
  dialog->Clone("copy", made);
  auto* clone = dynamic_cast<CXDialog*>(made.get());
  ASSERT_NE(clone, nullptr);
  for (const auto& [id, event] : {std::pair{1, GE_DIALOG_OK}, std::pair{2, GE_DIALOG_CANCEL}}) {
    SCOPED_TRACE(id);
    // Both are shown again in each pass, as the clone was closed by its child and the source at
    // the end of the pass.
    dialog->Show();
    clone->Show();
    kit.events.clear();
    // The child's activation is posted directly, so no mouse or frame is involved.
    PostGuiEvent(clone->FindChildById(id), GE_ACTIVATE);
    EXPECT_FALSE(clone->IsVisible());
    EXPECT_TRUE(dialog->IsVisible());
    // The expected event includes its sender, so one sent in the source's name would not count.
    const TPostedEvent closed{GUI_CHANNEL_INTERFACE, event, clone};
    EXPECT_EQ(std::count(kit.events.begin(), kit.events.end(), closed), 1);
    dialog->Close(false);
  }
}

TEST_F(DialogTest, AClickOnOkClosesTheDialog) {
  CXDialog* dialog = LoadStandard();
  dialog->Show();
  // One frame runs with the dialog open before the log is cleared, so only what the click causes
  // is checked.
  kit.RunFrame({});
  kit.events.clear();
  kit.Engine().effectPlays.clear();
  // The OK button lies at (110, 110) to (174, 142).
  kit.RunFrame({.mouseX = 140, .mouseY = 125});
  // Pressing alone must not close the dialog; the ok event comes on the release, which may be a
  // pixel away as long as it is on the button.
  kit.RunFrame({.mouseX = 140, .mouseY = 125, .wentDown = {1}, .held = {1}});
  EXPECT_TRUE(Events(GE_DIALOG_OK).empty());
  kit.RunFrame({.mouseX = 141, .mouseY = 126, .wentUp = {1}});
  EXPECT_EQ(Events(GE_DIALOG_OK).size(), 1u);
  EXPECT_TRUE(Events(GE_DIALOG_CANCEL).empty());
  EXPECT_TRUE(g_ModalDialogs.empty());
  EXPECT_FALSE(dialog->IsVisible());
  // The order matters: the button sounds first, then the dialog it closes.
  EXPECT_EQ(kit.ManagerPlays(), (std::vector<std::string>{"button_click", "splash_disapear"}));
}

// The dialog stands where its "ctrl" puts it; its own file's "pos" moves
// all its children further, and a click is taken there only.
TEST_F(DialogTest, ChildrenStandAtTheDialogPlusItsFilesPos) {
  kit.AddFile("Gui/placed.xml",
              GuiTestKit::GuiFile("<ctrls>" + Child("Button", 1, 8, 96) + "</ctrls>", 372, 304));
  // The dialog is loaded hidden and with "enable" 0, yet it must take the click on OK once it has
  // been shown.
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><type>Dialog</type><name>placed</name>"
                                     "<pos x=\"0\" y=\"0\"/><visible>0</visible><enable>0</enable>"
                                     "<ok_id>1</ok_id><ext_path>Gui/placed.xml</ext_path></ctrl>"
                                     "</ctrls>")));
  auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "placed"));
  ASSERT_NE(dialog, nullptr);
  // The file's pos does not change the dialog's own position; it shows only in where the children
  // stand.
  EXPECT_EQ(dialog->GetPos(), engVector(0, 0));
  const engVector ok = ChildCenter(GL_HIDING, "placed", "child1");
  // File pos plus child pos plus half the button's size: 372 + 8 + 32 = 412 and 304 + 96 + 16 =
  // 416.
  EXPECT_EQ(ok, engVector(372 + 8 + 32, 304 + 96 + 16));

  // A click takes three frames: the mouse arrives, the button goes down, and it comes up at the
  // same place.
  const auto click = [this](const engVector& at) {
    kit.RunFrame({.mouseX = at.x, .mouseY = at.y});
    kit.RunFrame({.mouseX = at.x, .mouseY = at.y, .wentDown = {1}, .held = {1}});
    kit.RunFrame({.mouseX = at.x, .mouseY = at.y, .wentUp = {1}});
  };
  dialog->Show();
  kit.RunFrame({});
  click(engVector(8 + 32, 96 + 16));  // where the button would be without the file's pos
  EXPECT_TRUE(dialog->IsVisible());
  click(ok);
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(Events(GE_DIALOG_OK).size(), 1u);
}

TEST_F(DialogTest, HitTestAndRectFollowTheBackground) {
  CXDialog* dialog = LoadStandard();
  // The fields start at -1 so that the zeros expected below can only come from GetRect.
  TRECT rect{-1, -1, -1, -1};
  dialog->GetRect(&rect);
  // The rectangle is relative to the dialog: it starts at 0, not at the dialog's (100, 50).
  EXPECT_EQ(rect, (TRECT{0, 0, 200, 100}));
  // Hit tests take screen coordinates. The left and top edges belong to the dialog, but the right
  // edge, 100 + 200 = 300, does not.
  EXPECT_TRUE(dialog->HitTest({100.0f, 50.0f}));
  EXPECT_TRUE(dialog->HitTest({299.5f, 149.5f}));
  EXPECT_FALSE(dialog->HitTest({300.0f, 100.0f}));
  EXPECT_FALSE(dialog->HitTest({99.9f, 100.0f}));
  CXDialog* bare = Load("");
  // Without the background there is nothing to hit, even at the corner that counted above.
  bare->DestroyChildren();
  EXPECT_FALSE(bare->HitTest({100.0f, 50.0f}));
}

}  // namespace
