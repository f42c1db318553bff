// The cursor set: the choice of cursor with and without the player's system
// cursor, the sprite given to the control list, the lookup by sprite name,
// and drawing at the mouse only while the mouse is over the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/player/ProfileManager.h"
#include "engine/ControlList.h"
#include "engine/ResourceSet.h"
#include "gui/CursorSet.h"
#include "support/GuiTestKit.h"

namespace {

// Every test starts with the global g_CursorSet filled from a four-sprite script and must leave it
// released, at index 0 and with no profiles, since these globals outlive the fixture.
class CursorSetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The script has to be registered under this path before the resource set is built from it.
    // Each sprite has a texture of a different size, so a texture name in the draw log tells which
    // cursor was drawn.
    kit.Engine().files["Fixtures/cursors.res"] =
        "Sprite spt_cursor_default { texture = \"Fixtures/spt_4x4.png\" }\n"
        "Sprite spt_cursor_custom { texture = \"Fixtures/spt_200x100.png\" }\n"
        "Sprite spt_cursor_hand { texture = \"Fixtures/spt_64x32.png\" }\n"
        "Sprite spt_cursor_window { texture = \"Fixtures/spt_100x50.png\" }\n";
    resources = std::make_unique<engResourceSet>("Fixtures/cursors.res");
    ASSERT_TRUE(g_CursorSet.Init(resources.get()));
  }
  void TearDown() override {
    g_CursorSet.Release();
    EXPECT_EQ(g_CursorSet.GetControlList(), nullptr);
    // The index is set back after the release, so the next test does not inherit the last cursor
    // chosen.
    g_CursorSet.SetCursor(0);
    g_ProfileManager.Clear();
  }
  static void UseProfile(bool systemCursor) {
    // Clearing first makes the added profile the only one, so its option is the one in force.
    g_ProfileManager.Clear();
    TProfile profile;
    profile.name = u"tester";
    profile.options.system_cursor = systemCursor;
    g_ProfileManager.AddProfile(profile);
  }

  // Members are destroyed in reverse order, so the resources go before the kit that served their
  // files.
  GuiTestKit kit;
  std::unique_ptr<engResourceSet> resources;
};

TEST_F(CursorSetTest, NullResourcesFail) {
  CCursorSet set;
  EXPECT_FALSE(set.Init(nullptr));
  EXPECT_EQ(set.GetControlList(), nullptr);
}

TEST_F(CursorSetTest, SetCursorStoresTheIndexAndGivesItsSprite) {
  struct Row {
    int index;
    const char* sprite;  // null: none drawn
  };
  const Row rows[] = {{-1, nullptr},
                      {0, "spt_cursor_default"},
                      {1, nullptr},
                      {6, "spt_cursor_hand"},
                      {20, "spt_cursor_window"},
                      {21, nullptr},
                      {7, nullptr}};  // not in the script
  for (bool systemCursor : {false, true}) {
    UseProfile(systemCursor);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(row.index) + (systemCursor ? " system cursor" : ""));
      g_CursorSet.SetCursor(row.index);
      // With the system cursor on, the index reads as 1 whatever was set: 6 gives 6 without it and
      // 1 with it. Without it even -1 and 21, which have no sprite, are kept unchanged.
      EXPECT_EQ(g_CursorSet.GetCurrentCursor(), systemCursor ? 1 : row.index);
      engQuadSprite* expected =
          !systemCursor && row.sprite ? resources->GetSprite(row.sprite) : nullptr;
      EXPECT_EQ(g_CursorSet.GetControlList()->cursor, expected);
    }
  }
  // Without a player the index decides alone.
  g_ProfileManager.Clear();
  g_CursorSet.SetCursor(6);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), 6);
  EXPECT_EQ(g_CursorSet.GetControlList()->cursor, resources->GetSprite("spt_cursor_hand"));
}

TEST_F(CursorSetTest, FindCursorMatchesTheExactName) {
  EXPECT_EQ(g_CursorSet.FindCursor("spt_cursor_hand"), CUR_HAND);
  EXPECT_EQ(g_CursorSet.FindCursor("SPT_Cursor_Hand"), -1);
  EXPECT_EQ(g_CursorSet.FindCursor(""), -1);
  // This name and the next have no sprite in the script, yet they are found: the lookup does not
  // depend on what was loaded.
  EXPECT_EQ(g_CursorSet.FindCursor("spt_cursor_hand-finger"), CUR_HAND_FINGER);
  EXPECT_EQ(g_CursorSet.FindCursor("spt_cursor_10"), CUR_10);
  EXPECT_EQ(g_CursorSet.FindCursor("spt_cursor_window"), CUR_WINDOW);
}

TEST_F(CursorSetTest, DrawnAtTheMouseOnlyWhileItIsOverTheWindow) {
  g_CursorSet.SetCursor(CUR_HAND);
  for (bool over : {true, false}) {
    SCOPED_TRACE(over);
    // Without this the second pass would still see the sprite drawn in the first.
    kit.ClearDrawLog();
    kit.Engine().input.mouseX = 300.0f;
    kit.Engine().input.mouseY = 200.0f;
    kit.Engine().input.mouseOver = over;
    (void)g_CursorSet.GetControlList()->Update(0.01f);  // only the mouse matters here
    g_CursorSet.GetControlList()->Render();
    const std::vector<TDrawn> log = kit.DrawLog();
    if (!over) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, "spt_64x32");
    // The quad's corner, not its centre, stands at the mouse; a centred 64 wide sprite would start
    // at 268.
    EXPECT_NEAR(log[0].x, 300.0f, 1.0f);
    EXPECT_NEAR(log[0].y, 200.0f, 1.0f);
  }
}

}  // namespace
