// The scene editor: the object-under-mouse text with the mode off, the
// requests of the developer keys, and location dialog texts that name no
// plain folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/SceneEditor.h"

namespace {

// Nothing is escaped, so the dialog texts passed in must be plain text.
std::string Ctrl(const char* type, const char* name, const char* text = "") {
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><text>" + text +
         "</text></ctrl>";
}

class SceneEditorTest : public ::testing::Test {
 protected:
  // The mode and the two requests are global and would otherwise act on the next test's editor.
  void TearDown() override {
    g_EditingModeActive = false;
    g_EditorCreateRequested = g_EditorLoadRequested = false;
  }
  // Fills the three edit fields of the save dialog with a, b and c. The external file is
  // registered before the layer that refers to it, and Init runs last because the editor works
  // with the loaded dialogs.
  void Load(const char* a, const char* b, const char* c) {
    kit.AddFile("Gui/save.xml",
                GuiTestKit::GuiFile("<ctrls>" + Ctrl("Text", "edit_template", a) +
                                    Ctrl("Text", "edit_template2", b) +
                                    Ctrl("Text", "edit_template3", c) + "</ctrls>"));
    ASSERT_TRUE(kit.LoadLayer(
        2, GuiTestKit::GuiFile("<ctrls><ctrl><type>Dialog</type><name>right_menu</name></ctrl>"
                               "<ctrl><type>Dialog</type><name>save_scene_dialog</name>"
                               "<visible>0</visible><ext_path>Gui/save.xml</ext_path></ctrl>" +
                               Ctrl("Text", "intersect_obj") + "</ctrls>")));
    editor.Init();
  }

  GuiTestKit kit;
  CSceneEditor editor;
};

// Holding 1 or 2 changes the result of Update but not the mode, which stays 0. No object is
// placed, so the text reports no hit.
TEST_F(SceneEditorTest, WithTheModeOffOnlyTheTextFollowsTheMouse) {
  Load("", "", "");
  ASSERT_NE(editor.hud, nullptr);
  kit.Engine().input.held = {1};
  EXPECT_FALSE(editor.Update(0.01f));
  kit.Engine().input.held = {2};
  EXPECT_TRUE(editor.Update(0.01f));
  auto* text = dynamic_cast<CText*>(g_GuiManager.GetDialog(2, "intersect_obj"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), u"Non intersect");
  EXPECT_EQ(editor.mode, 0);
}

// One Update takes up the request, opens the dialog in mode 3 and clears the flag, so it is not
// served twice.
TEST_F(SceneEditorTest, RequestsOpenTheDialogInTheirMode) {
  Load("", "", "");
  g_EditorLoadRequested = true;
  static_cast<void>(editor.Update(0.01f));
  EXPECT_EQ(editor.mode, 3);
  EXPECT_TRUE(editor.save_dialog->IsVisible());
  EXPECT_FALSE(g_EditorLoadRequested);
}

// Each case has one bad text: a parent step in the first or second, a non-number in the third, or
// an empty first.
TEST_F(SceneEditorTest, InvalidDialogTextsCreateNothing) {
  const char* cases[][3] = {{"../evil", "1", "0"}, {"Town", "1/..", "0"}, {"Town", "1", "x"},
                            {"", "1", "0"}};
  for (const auto& c : cases) {
    Load(c[0], c[1], c[2]);
    // Set by hand in place of a create request; a refused dialog still has to return the mode to
    // 0.
    editor.mode = 2;
    editor.OnTemplateDialog(editor.save_dialog);
    EXPECT_EQ(editor.mode, 0);
    EXPECT_FALSE(std::filesystem::exists("data/Maps/Town")) << c[0];
    EXPECT_FALSE(std::filesystem::exists("evil")) << c[0];
  }
}

}  // namespace
