// The workshop's items and object actions through the real program on the
// bundled data: the lantern frame taken from the shelf flies into the strip;
// the chest opens and its glass comes through the pick-up dialog; the wick
// flies in too; the glass carried onto the frame in the strip makes the
// lantern, the wick carried onto the lantern is refused with its sound and
// leaves no item behind for the scene; the firewood carried onto the hearth
// lights it; the kettle set on the hob whistles about 2.5 s later; the pattern
// book shows its note; leaving through the menu and playing again keeps the
// strip and the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "app/QuitRequest.h"
#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "media/SoundManager.h"
#include "platform/window/PlatEvent.h"
#include "world/ControllerState.h"
#include "world/DraggedObject.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/InventoryEntryList.h"

namespace {

int StateOf(const std::string& name) {
  const CWorldObject* object = SceneObject(name);
  return object ? object->current_state : -1;
}

bool SceneFree() {
  return Workshop() && FindInventoryStrip() && !HasModalDialogs() &&
         !Shown(GL_HIDING, "promt_dialog") && !Shown(GL_HIDING, "Get_Object");
}

std::u16string TextOf(const char* dialog, const char* child) {
  const auto* text = dynamic_cast<const CText*>(Child(GL_HIDING, dialog, child));
  return text ? text->GetText() : u"";
}

class InventoryScenario : public ScenarioTest {};

TEST_F(InventoryScenario, ItemsFlyIntoTheStripAndTheWorkshopActsByItsStates) {
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  const auto clickObject = [&](const char* name) {
    CWorldObject* object = SceneObject(name);
    ASSERT_NE(object, nullptr) << name;
    clickAt(ClickPoint(*object));
  };
  std::set<std::string> flown;  // the items seen in the air
  std::u16string pickupTitle, pickupText;
  bool pickupPicture = false;
  int whistleBefore = 0, noteBefore = 0, combineBefore = 0, wrongBefore = 0, wrongUseBefore = 0;
  // The game's clock when the kettle was first seen waiting and first seen
  // whistling, and the longest frame between: each is seen after its frame.
  float kettleSetAt = -1.0f, whistleAt = -1.0f, lastClock = 0.0f, longestFrame = 0.0f;
  bool kettleRecorded = false;
  std::vector<int> statesBack;
  bool itemsBack = false, frameGone = false;

  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  const std::vector<TStep> play = {
      {"global map", [&] { return ++mapFrames > 150; },
       [&] { clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter")); }},
      // A new player is offered the guide; this one declines it.
      {"the scene",
       [&] {
         if (ChildShown(GL_HIDING, "hint_splash", "button_no")) {
           if (frame % 30 == 0) clickAt(ChildCenter(GL_HIDING, "hint_splash", "button_no"));
           return false;
         }
         if (Shown(GL_HIDING, "hint_splash") || !SceneFree()) return false;
         return ++sceneFrames > 90;
       },
       [&] { clickObject("lantern_frame"); }},
      // The frame flies straight into the strip: the workshop is no hub, so
      // a taken object shows no dialog.
      {"the frame landed", [] { return Landed("lantern frame") && SceneFree(); },
       [&] {
         EXPECT_TRUE(Held("lantern frame"));
         EXPECT_EQ(SceneObject("lantern_frame"), nullptr);
         // The find list stays beside the strip.
         EXPECT_TRUE(ChildShown(GL_HIDING, "toolbar_panel", "list_game"));
         clickObject("chest");
       }},
      // The chest opens; its glass shows in the pick-up dialog first.
      {"the pick-up dialog", [] { return Shown(GL_HIDING, "Get_Object"); },
       [&] {
         EXPECT_EQ(StateOf("chest"), 1);
         const CBaseGui* image = Child(GL_HIDING, "Get_Object", "MainImage");
         pickupPicture = image && image->GetCurrentSprite() != nullptr;
         pickupTitle = TextOf("Get_Object", "title_desc");
         pickupText = TextOf("Get_Object", "text_desc");
         clickAt(ChildCenter(GL_HIDING, "Get_Object", "ok"));
       }},
      {"the glass landed", [] { return Landed("lantern glass") && SceneFree(); },
       [&] {
         EXPECT_TRUE(Held("lantern glass"));
         clickObject("wick");
       }},
      // The glass is picked up in the strip and put on the frame.
      {"the wick landed", [] { return Landed("wick") && SceneFree(); },
       [&] { clickAt(SlotCenter("lantern glass")); }},
      {"the glass carried", [] { return HoldState() == kStripHolding; },
       [&] {
         combineBefore = Plays("combine_inv_objs");
         clickAt(SlotCenter("lantern frame"));
       }},
      {"the lantern made",
       [] {
         return Slot("lantern") >= 0 && Slot("lantern frame") < 0 && Slot("lantern glass") < 0 &&
                HoldState() == 0 && SceneFree();
       },
       [&] {
         EXPECT_GT(Plays("combine_inv_objs"), combineBefore);
         EXPECT_TRUE(Held("lantern"));
         EXPECT_FALSE(Held("lantern frame"));
         EXPECT_FALSE(Held("lantern glass"));
         clickAt(SlotCenter("wick"));
       }},
      // The wick does not fit the lantern: refused with its sound, it goes
      // back to its slot and the scene is not left waiting for an item.
      {"the wick carried", [] { return HoldState() == kStripHolding; },
       [&] {
         wrongBefore = Plays("WrongCombineInvObjs");
         clickAt(SlotCenter("lantern"));
       }},
      {"the wick refused",
       [&] {
         return Plays("WrongCombineInvObjs") > wrongBefore && HoldState() == 0 && SceneFree();
       },
       [&] {
         EXPECT_TRUE(g_DraggedInventoryItem.empty()) << g_DraggedInventoryItem;
         wrongUseBefore = Plays("wrong_use_inv_obj");
         EXPECT_GE(Slot("wick"), 0);
         EXPECT_GE(Slot("lantern"), 0);
         EXPECT_EQ(StateOf("hearth_log"), 0);
         clickObject("firewood");
       }},
      // The firewood follows the mouse and is dropped on the cold hearth.
      {"the firewood carried", [] { return g_DraggedSpriteObject != nullptr; },
       [&] { clickObject("hearth_log"); }},
      {"the hearth lit", [] { return StateOf("hearth_log") == 1; }, {}},
      {"the firewood back",
       [] { return g_DraggedSpriteObject == nullptr && StateOf("firewood") == 1 && SceneFree(); },
       [&] {
         // The refused wick left nothing that a later press would use.
         EXPECT_EQ(Plays("wrong_use_inv_obj"), wrongUseBefore);
         whistleBefore = Plays("kettle_whistle");
         clickObject("kettle");
       }},
      {"the kettle on the hob", [] { return StateOf("kettle") == 1; },
       [&] {
         if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
           kettleRecorded =
               profile->progress.object_name_sets[50].contains("kettle");  // the garden's game
       }},
      {"the kettle whistles", [] { return StateOf("kettle") == 2; },
       [&] { noteBefore = Plays("active_obj_click_dialog"); }},
      {"the book clicked", [] { return SceneFree(); }, [&] { clickObject("pattern_book"); }},
      {"the book's note", [] { return Shown(GL_HIDING, "hint_obj_dialog"); },
       [&] { EXPECT_GT(Plays("active_obj_click_dialog"), noteBefore); }},
      // The note slides away by itself; then out through the menu.
      {"the note gone", [] { return !Shown(GL_HIDING, "hint_obj_dialog") && SceneFree(); },
       [&] { self->Key(kEscape, frame); }},
      {"in-game menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] { clickAt(ChildCenter(GL_HIDING, "menu_dialog", "button_menu")); }},
      {"the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
       [&] { clickAt(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
      {"the workshop again",
       [&] {
         if (ChildShown(GL_HIDING, "global_map_dialog", "enter") && frame % 60 == 0)
           clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter"));
         return SceneFree() && SceneObject("chest") != nullptr && Slot("wick") >= 0;
       },
       [&] {
         itemsBack = Slot("lantern") >= 0 && Slot("wick") >= 0 && Slot("lantern frame") < 0 &&
                     Held("lantern") && Held("wick");
         frameGone = SceneObject("lantern_frame") == nullptr;
         for (const char* name : {"chest", "hearth_log", "firewood", "kettle"})
           statesBack.push_back(StateOf(name));
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), play.begin(), play.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (const CFindObject* game = Workshop()) {
      for (const auto& flight : game->flying_objects) flown.insert(flight->type);
      const float clock = game->elapsed_time;
      const int kettle = StateOf("kettle");
      if (kettle == 1 && kettleSetAt < 0.0f) kettleSetAt = clock;
      if (kettle >= 1 && whistleAt < 0.0f) longestFrame = std::max(longestFrame, clock - lastClock);
      if (kettle == 2 && whistleAt < 0.0f) whistleAt = clock;
      lastClock = clock;
    }
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(flown, (std::set<std::string>{"lantern frame", "lantern glass", "wick"}));
  EXPECT_TRUE(pickupPicture);
  EXPECT_EQ(pickupTitle, u"The lantern glass");
  EXPECT_FALSE(pickupText.empty());
  EXPECT_TRUE(kettleRecorded);
  ASSERT_GE(kettleSetAt, 0.0f);
  EXPECT_NEAR(whistleAt - kettleSetAt, 2.5f, longestFrame + 0.05f);
  EXPECT_GT(Plays("kettle_whistle"), whistleBefore);
  EXPECT_TRUE(itemsBack);
  EXPECT_TRUE(frameGone);
  EXPECT_EQ(statesBack, (std::vector<int>{1, 1, 1, 2}));
}

}  // namespace
