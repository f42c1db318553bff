// The sub-sub-location window: its number is -1 but while it is open, and the
// world's window query answers that number at the dialog's place only then.
#include <gtest/gtest.h>

#include "dialogs/SubSubLocationDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "support/GuiTestKit.h"
#include "world/SubWindowFrame.h"
#include "world/WorldObjectRegistry.h"

namespace {

TEST(SubSubLocationDialogTest, TheWindowIsOpenOnlyWhileItIsTheOnlyDialog) {
  GuiTestKit kit;
  ASSERT_TRUE(kit.LoadLayer(
      GL_HIDING,
      GuiTestKit::GuiFile(
          "<ctrls><ctrl><class_name>CSubSubLocationDialog</class_name><type>Dialog</type>"
          "<name>subsublocation_dlg</name><pos x=\"200\" y=\"100\"/><visible>0</visible>"
          "<enable>0</enable></ctrl>"
          "<ctrl><type>Dialog</type><name>other</name><visible>0</visible></ctrl></ctrls>")));
  auto* window =
      dynamic_cast<CSubSubLocationDialog*>(g_GuiManager.GetDialog(GL_HIDING, "subsublocation_dlg"));
  auto* other = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "other"));
  ASSERT_TRUE(window && other);
  EXPECT_EQ(window->GetWindowId(), -1);
  TSubSubLocationWindow open;
  EXPECT_FALSE(g_SubSubLocationWindowQuery(&open));

  window->Open(4);
  ASSERT_TRUE(window->IsVisible());
  ASSERT_TRUE(g_SubSubLocationWindowQuery(&open));
  EXPECT_EQ(open.window_id, 4);
  EXPECT_EQ(open.position, engVector(200.0f, 100.0f));
  other->Show();  // refused over the window
  EXPECT_FALSE(other->IsVisible());
  // The registry's drawing hands the open window to the sprites, which draw
  // in its frame where the pick tests them.
  g_WorldObjectRegistry.RenderObjects(nullptr, nullptr);
  EXPECT_EQ(g_RenderSubSubLocationDialog, window);

  window->Close(true);
  EXPECT_EQ(window->GetWindowId(), -1);
  EXPECT_FALSE(g_SubSubLocationWindowQuery(&open));
  g_WorldObjectRegistry.RenderObjects(nullptr, nullptr);
  EXPECT_EQ(g_RenderSubSubLocationDialog, nullptr);
}

}  // namespace
