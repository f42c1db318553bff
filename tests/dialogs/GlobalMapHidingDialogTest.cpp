// The map dialog's picture: ShowLocation puts the picture of the current
// player's map room into "MainBackGround", from the room the profile last
// looked at, or room 0 when the block has no such room.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "support/GuiTestKit.h"
#include "xml/GlobalMapDesc.h"
#include "xml/Location.h"

namespace {

// The dialog, the profile and the location all belong to g_CurrentPlayer, and tests vary the
// stored room number or the block's player to reach the different outcomes.
class GlobalMapHidingDialogTest : public testing::Test {
 protected:
  GlobalMapHidingDialogTest() {
    // This text must be there before the resource set is built from it, which is why resources is
    // created in the constructor body and not where it is declared.
    kit.Engine().files["Fixtures/location.res"] =
        "Sprite spt_64x32 { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite spt_100x50 { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n";
    resources = std::make_unique<engResourceSet>("Fixtures/location.res");
    kit.AddFile("Gui/map.xml", GuiTestKit::GuiFile(
                                   "<ctrls><ctrl><type>BackGround</type><name>MainBackGround</name>"
                                   "<width>1024</width><height>768</height></ctrl></ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CGlobalMapHidingDialog</class_name>"
                            "<type>Dialog</type><name>global_map_dialog</name>"
                            "<ext_path>Gui/map.xml</ext_path></ctrl></ctrls>")));
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    TPlayerBlockDesc block;
    // The block is tied to the current player; the dialog looks for rooms by this index, and a
    // test later changes it to take the rooms away.
    block.player_index = g_CurrentPlayer;
    // A room's place in this list is its number, so 0, 1 and 2 are valid stored rooms, and
    // anything below or above has to fall back.
    for (const char* sprite : {"spt_64x32", "spt_100x50", ""}) {
      TGlobalMapDesc room;
      room.back_sprite = sprite;
      block.global_map_rooms.push_back(room);
    }
    location.TechName = "village";
    location.Players_Desc_Blocks.push_back(block);
  }
  // Both the profiles and the chosen room are globals; a leftover choice could make the next
  // test's check of the room number pass by accident.
  ~GlobalMapHidingDialogTest() override {
    g_ProfileManager.Clear();
    g_GlobalMapChoice = 0;
  }

  static CGlobalMapHidingDialog* Map() {
    return dynamic_cast<CGlobalMapHidingDialog*>(
        g_GuiManager.GetDialog(GL_HIDING, "global_map_dialog"));
  }
  // Goes through Map() without a check, so tests assert that the map exists before they call this.
  static CBaseGui* Back() { return Map()->FindChild("MainBackGround"); }
  // Writes the room straight into the current profile's progress, for the current player, so a
  // current profile must be set, as the constructor does.
  static void StoreRoom(int room) {
    g_ProfileManager.GetCurrentProfile()->progress.GetLocationState(g_CurrentPlayer).map_room =
        room;
  }

  GuiTestKit kit;
  std::unique_ptr<engResourceSet> resources;
  TLocation location;
};

TEST_F(GlobalMapHidingDialogTest, TheStoredRoomsPictureFillsTheBackground) {
  ASSERT_NE(Map(), nullptr);
  ASSERT_NE(Back(), nullptr);
  struct Case {
    int stored;
    int shownRoom;
    const char* sprite;  // null: no picture
  };
  // Rooms 7 and -1 do not exist among the three, so room 0 is shown. Room 2 does exist: the choice
  // stays 2 although it has no picture, and since the case before it showed spt_64x32, that
  // picture must also be removed.
  const Case cases[] = {
      {1, 1, "spt_100x50"}, {0, 0, "spt_64x32"}, {7, 0, "spt_64x32"},
      {-1, 0, "spt_64x32"}, {2, 2, nullptr},
  };
  for (const Case& c : cases) {
    StoreRoom(c.stored);
    Map()->ShowLocation(location, resources.get());
    EXPECT_EQ(g_GlobalMapChoice, c.shownRoom) << c.stored;
    engQuadSprite* drawn = Back()->GetCurrentSprite();
    if (c.sprite) {
      EXPECT_EQ(drawn, resources->GetSprite(c.sprite)) << c.stored;
      // The same control is used for all cases, so a count of 1 shows that a new picture replaces
      // the last one instead of being added as a further state.
      EXPECT_EQ(Back()->GetStateCount(), 1u) << c.stored;
    } else {
      EXPECT_EQ(drawn, nullptr) << c.stored;
    }
  }
}

TEST_F(GlobalMapHidingDialogTest, WithoutRoomsOrResourcesNoPictureIsShown) {
  ASSERT_NE(Map(), nullptr);
  Map()->ShowLocation(location, resources.get());
  // A picture has to be up first; otherwise the null checked below would not show that it was
  // taken away.
  ASSERT_NE(Back()->GetCurrentSprite(), nullptr);
  // Another player's block: this player has no rooms, the old picture goes.
  location.Players_Desc_Blocks.front().player_index = g_CurrentPlayer + 1;
  Map()->ShowLocation(location, resources.get());
  EXPECT_EQ(Back()->GetCurrentSprite(), nullptr);
  // With no block for the player there is no room to choose, so the choice reads 0 as well.
  EXPECT_EQ(g_GlobalMapChoice, 0);
  // Without resources the map is not built at all: still noted.
  Map()->ShowLocation(location, nullptr);
  // The call is recorded even when null resources keep the map from being built, so a test can
  // still see that it was asked for.
  EXPECT_EQ(Map()->calls.back(), "ShowLocation village");
}

}  // namespace
