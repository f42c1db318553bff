// The scene editor: the object-under-mouse text with the mode off, the
// hidden toggle on a right release, a drag into another field or out of
// every field, the requests of the developer keys, and location dialog texts
// that name no plain folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "support/GuiTestKit.h"
#include "support/LocationFixture.h"
#include "support/ScopedDataRoot.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/SceneEditor.h"
#include "xml/HOScene.h"

namespace {

// The tests drive CSceneEditor one Update at a time with a set mouse position and set of held
// codes, then look at the scene's objects, the editor's mode and its dialog. Load has to come
// first, because it builds the GUI layer and calls Init on the editor. A release is a code held in
// one step and gone in the next, so clicks and drags take at least two steps. The mode is 0 at
// rest, 1 during a drag, 2 when the dialog creates and 3 when it loads.
std::string Ctrl(const char* type, const char* name, const char* text = "") {
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><default_text>" +
         text + "</default_text></ctrl>";
}

// An object hit within 10 of its position.
class BoxObject : public CWorldObject {
 public:
  void Render() override {}
  // The edges count as hits: an object at (50, 50) is hit from 40 to 60 on both axes, so (52, 50)
  // hits and (90, 90) misses.
  bool HitTest(float x, float y) override {
    const engVector at = GetPosition();
    return at.x - 10 <= x && x <= at.x + 10 && at.y - 10 <= y && y <= at.y + 10;
  }
};

class SceneEditorTest : public ::testing::Test {
 protected:
  // The registry and the editor's flags are global, so objects or an open request would otherwise
  // reach the next test.
  void TearDown() override {
    g_EditingModeActive = false;
    g_EditorCreateRequested = g_EditorLoadRequested = false;
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
  }
  // A field of 100 x 100 at (x, y).
  TWorldFieldGroup* Field(int x, int y) {
    TWorldField field;
    field.rect = {x, y, x + 100, y + 100};
    return g_WorldObjectRegistry.AddField(field, nullptr);
  }
  // The field takes ownership; the returned pointer is only good while the object lives. After a
  // step that may delete it, ask ContainsObject before using it.
  CWorldObject* Put(TWorldFieldGroup* field, float x, float y) {
    auto object = std::make_unique<BoxObject>();
    object->SetPosition(x, y);
    CWorldObject* raw = object.get();
    field->objects.insert(std::move(object));
    return raw;
  }
  // One update with the mouse at (x, y) and those buttons held.
  void Step(float x, float y, std::set<int> held) {
    // The held set replaces the one of the step before, so leaving a code out is what releases it.
    kit.Engine().input.mouseX = x;
    kit.Engine().input.mouseY = y;
    kit.Engine().input.held = std::move(held);
    static_cast<void>(editor.Update(0.01f));
  }
  // The three texts are the location, the sub-location and a third that must be a number. save.xml
  // is added before the layer that names it in ext_path, and Init runs once the dialogs exist.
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

  // Declared before the editor, so it is built first and destroyed last.
  GuiTestKit kit;
  CSceneEditor editor;
};

TEST_F(SceneEditorTest, WithTheModeOffOnlyTheTextFollowsTheMouse) {
  Load("", "", "");
  ASSERT_NE(editor.hud, nullptr);
  kit.Engine().input.held = {1};
  // Even with the mode off the result depends on the button: false with 1 held, true with 2.
  EXPECT_FALSE(editor.Update(0.01f));
  kit.Engine().input.held = {2};
  EXPECT_TRUE(editor.Update(0.01f));
  auto* text = dynamic_cast<CText*>(g_GuiManager.GetDialog(2, "intersect_obj"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), u"Non intersect");
  EXPECT_EQ(editor.mode, 0);

  // Over an object: the text names it, and no button or key touches it.
  CWorldObject* object = Put(Field(0, 0), 50, 50);
  // A right click, a drag away to (500, 500) and a key press, each of which could change the
  // object if the mode were on.
  Step(50, 50, {2});
  Step(50, 50, {});
  Step(50, 50, {1});
  Step(500, 500, {1});
  Step(500, 500, {});
  Step(50, 50, {0x2E});
  EXPECT_EQ(text->GetText(), u"Intersect with  pos: X: 50 Y: 50");
  // Asserted first, because the lines below use the pointer.
  ASSERT_TRUE(g_WorldObjectRegistry.ContainsObject(object));
  EXPECT_FALSE(object->hidden);
  EXPECT_FLOAT_EQ(object->GetPosition().x, 50.0f);
  EXPECT_EQ(editor.mode, 0);
}

TEST_F(SceneEditorTest, RightReleaseTogglesHiddenOnlyOverAnObject) {
  Load("", "", "");
  CWorldObject* object = Put(Field(0, 0), 50, 50);
  g_EditingModeActive = true;
  Step(50, 50, {2});
  EXPECT_FALSE(object->hidden);  // held: nothing yet
  Step(50, 50, {});
  EXPECT_TRUE(object->hidden);
  Step(50, 50, {});
  EXPECT_TRUE(object->hidden);  // a release counts once
  Step(50, 50, {2});
  Step(90, 90, {});  // released beside the object
  EXPECT_TRUE(object->hidden);
}

TEST_F(SceneEditorTest, DragMovesIntoTheFieldUnderTheDropOrDeletes) {
  Load("", "", "");
  TWorldFieldGroup* home = Field(0, 0);
  TWorldFieldGroup* other = Field(200, 0);
  g_EditingModeActive = true;
  CWorldObject* object = Put(home, 50, 50);
  // The grab is 2 to the right of the object's position, and the drag keeps that distance: with
  // the mouse at 252 the object stands at 250.
  Step(52, 50, {1});
  EXPECT_EQ(editor.mode, 1);
  Step(252, 40, {1});
  EXPECT_FLOAT_EQ(object->GetPosition().x, 250.0f);
  // The release hands the object over to the field from 200 to 300; until then only its position
  // had changed.
  Step(252, 40, {});
  EXPECT_EQ(editor.mode, 0);
  EXPECT_TRUE(home->objects.empty());
  EXPECT_EQ(other->objects.size(), 1u);

  // Picks the object up again from its new field, where it now stands at x 250.
  Step(252, 40, {1});
  Step(600, 400, {1});
  Step(600, 400, {});  // outside every field
  // The object is deleted by now, so the pointer is only compared, and the editor must not keep
  // its own.
  EXPECT_FALSE(g_WorldObjectRegistry.ContainsObject(object));
  EXPECT_EQ(editor.dragged_object, nullptr);
}

// One Update answers the request and clears the flag, so the dialog is not opened again by the
// next one.
TEST_F(SceneEditorTest, RequestsOpenTheDialogInTheirMode) {
  Load("", "", "");
  g_EditorLoadRequested = true;
  static_cast<void>(editor.Update(0.01f));
  EXPECT_EQ(editor.mode, 3);
  EXPECT_TRUE(editor.save_dialog->IsVisible());
  EXPECT_FALSE(g_EditorLoadRequested);
}

// The rows try a path upwards, a slash in the sub-location, a third text that is no number and an
// empty location. Each must end in mode 0 with no folder made.
TEST_F(SceneEditorTest, InvalidDialogTextsCreateNothing) {
  const char* cases[][3] = {
      {"../evil", "1", "0"}, {"Town", "1/..", "0"}, {"Town", "1", "x"}, {"", "1", "0"}};
  for (const auto& c : cases) {
    Load(c[0], c[1], c[2]);
    // Set by hand, together with the direct call below, to stand in for a create request and a
    // click in the dialog.
    editor.mode = 2;
    editor.OnTemplateDialog(editor.save_dialog);
    EXPECT_EQ(editor.mode, 0);
    EXPECT_FALSE(std::filesystem::exists("data/Maps/Town")) << c[0];
    EXPECT_FALSE(std::filesystem::exists("evil")) << c[0];
  }
}

// The sub-location text "-1" loads the whole location: its objects and texts.
TEST_F(SceneEditorTest, TheSubLocationMinusOneLoadsTheWholeLocation) {
  LocationFixture location;
  const ScopedDataRoot root(location.Root());
  // The same files go to the kit and to the engine's own file map, so both ways of reading find
  // them.
  for (const auto& [name, text] : location.Files()) {
    kit.AddFile(name, text);
    kit.Engine().files[name] = text;
  }
  Load(LocationFixture::kName, "-1", "0");
  editor.mode = 3;
  editor.OnTemplateDialog(editor.save_dialog);
  EXPECT_EQ(editor.mode, 0);
  // All five descriptions of the fixture's location are there, not just those of one sub-location.
  EXPECT_EQ(g_WorldObjectRegistry.descriptions_by_name.size(), 5u);
  EXPECT_NE(g_WorldObjectRegistry.FindDescription("key"), nullptr);
}

}  // namespace
