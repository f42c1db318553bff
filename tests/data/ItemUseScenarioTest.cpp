// Items used on the workshop's objects through the real program on the
// bundled data: the locked mailbox says so and finds nothing until the brass
// key is found; the key dragged from the strip onto a hinge is refused with
// its note and sound and flies back, dragged onto the mailbox it opens it and
// leaves the strip; the oil can stays after the first hinge and goes after
// the second; the two torn halves carried together give the recipe of the
// list. Without "cheats_on" the developer keys do nothing; with it F10 shows
// the object line, PageUp advances the object under the mouse and F2 gives
// the item it waits for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/BaseListBox.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "media/SoundManager.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr int kPageUp = 33, kF2 = 113, kF10 = 121;

bool Marked(const std::string& name) {
  const CFindObject* game = Workshop();
  if (!game) return false;
  for (const auto& [ref, emitter] : game->object_emitters)
    if (g_WorldObjectRegistry.ContainsObject(ref) && ref.object->GetName() == name) return true;
  return false;
}

std::u16string TextOf(const CBaseGui* control) {
  const auto* text = dynamic_cast<const CText*>(control);
  return text ? text->GetText() : u"";
}

class ItemUseScenario : public ScenarioTest {};

TEST_F(ItemUseScenario, ItemsOpenWhatWaitsForThemAndTheHalvesMakeTheRecipe) {
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  const auto clickObject = [&](CWorldObject* object) {
    ASSERT_NE(object, nullptr);
    clickAt(ClickPoint(*object));
  };
  const auto dragItem = [&](const std::string& item, CWorldObject* onto) {
    ASSERT_NE(onto, nullptr);
    const engVector from = SlotCenter(item), to = ClickPoint(*onto);
    self->Drag(from.x, from.y, to.x, to.y, frame);
  };
  // A drop that did not reach its object (a prompt of the level may come
  // over it) is tried again: dragged again if still held, else taken again.
  const auto dropAgain = [&](const std::string& item, CWorldObject* onto) {
    if (HoldState() == kStripHolding)
      dragItem(item, onto);
    else if (HoldState() == 0 && SceneFree())
      clickAt(SlotCenter(item));
  };
  const auto hinge = [](size_t n) {
    const std::vector<CWorldObject*> hinges = SceneObjects("hinge");
    return n < hinges.size() ? hinges[n] : nullptr;
  };
  int falseClicks = 0, before = 0;
  std::u16string lockedText, detailsOff;
  std::string fitsText;
  bool fitsShown = false, fitsLocked = true, markedAtStart = false;
  // The refusal's text shows for a few seconds; a slow machine may pass them
  // within the frames a step waits, so every frame looks for it.
  bool refusalShown = false;

  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> play = {
      // Without the switch F10 and PageUp over a hinge change nothing.
      {"keys without the switch", [] { return SceneFree(); },
       [&] {
         markedAtStart = Marked("locked_mailbox");
         const engVector at = ClickPoint(*hinge(0));
         PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
         self->Key(kF10, frame);
       }},
      {"PageUp without the switch", [] { return SceneFree(); },
       [&] {
         detailsOff = TextOf(Control(GL_HIDING, "game_obj_state"));
         self->Key(kPageUp, frame);
       }},
      {"the mailbox before the key", [] { return SceneFree(); },
       [&] {
         EXPECT_EQ(StateOf(hinge(0)), 0);
         falseClicks = Workshop()->false_click_count;
         clickObject(SceneObject("locked_mailbox"));
       }},
      {"it is locked", [] { return Shown(GL_HIDING, "promt_dialog1"); },
       [&] {
         lockedText = TextOf(Child(GL_HIDING, "promt_dialog1", "desc_text"));
         clickAt(ChildCenter(GL_HIDING, "promt_dialog1", "ok"));
       }},
      {"the key", [] { return SceneFree(); },
       [&] {
         EXPECT_NE(SceneObject("locked_mailbox"), nullptr);
         EXPECT_EQ(Found("locked_mailbox"), 0);
         EXPECT_EQ(Workshop()->false_click_count, falseClicks);
         clickObject(SceneObject("brass_key"));
       }},
      {"the key's pick-up", [] { return Shown(GL_HIDING, "Get_Object"); },
       [&] { clickAt(ChildCenter(GL_HIDING, "Get_Object", "ok")); }},
      {"the key landed",
       [] { return Landed("brass_key") && Found("brass_key") == 1 && SceneFree(); },
       [&] {
         engVector at;
         fitsText = Workshop()->GetFindOpenClickText(SceneObject("locked_mailbox"), fitsShown,
                                                     fitsLocked, at);
         clickObject(SceneObject("oil_can"));
       }},
      {"the can landed", [] { return Landed("oil_can") && SceneFree(); },
       [&] { clickAt(SlotCenter("brass_key")); }},
      // The key does not fit a hinge.
      {"the key taken", [] { return HoldState() == kStripHolding; },
       [&] {
         before = Plays("wrong_use_inv_obj");
         refusalShown = false;
         dragItem("brass_key", hinge(0));
       }},
      {"the key refused",
       [&] {
         if (Plays("wrong_use_inv_obj") == before && frame % 120 == 0)
           dropAgain("brass_key", hinge(0));
         return Plays("wrong_use_inv_obj") > before && refusalShown;
       },
       {}},
      {"the key back", [] { return HoldState() == 0 && SceneFree() && Slot("brass_key") >= 0; },
       [&] {
         EXPECT_TRUE(Held("brass_key"));
         EXPECT_EQ(StateOf(hinge(0)), 0);
         EXPECT_TRUE(g_DraggedInventoryItem.empty()) << g_DraggedInventoryItem;
         clickAt(SlotCenter("brass_key"));
       }},
      {"the key taken again", [] { return HoldState() == kStripHolding; },
       [&] {
         before = Plays("use_inv_obj");
         dragItem("brass_key", SceneObject("locked_mailbox"));
       }},
      {"the mailbox opened",
       [&] {
         if (SceneObject("locked_mailbox") && frame % 120 == 0)
           dropAgain("brass_key", SceneObject("locked_mailbox"));
         return SceneObject("locked_mailbox") == nullptr && Slot("brass_key") < 0 &&
                HoldState() == 0 && SceneFree();
       },
       [&] {
         EXPECT_GT(Plays("use_inv_obj"), before);
         EXPECT_FALSE(Held("brass_key"));
         EXPECT_FALSE(Marked("locked_mailbox"));
         EXPECT_TRUE(ChildShown(GL_HIDING, "toolbar_panel", "list_game"));
         clickAt(SlotCenter("oil_can"));
       }},
      // The can oils the first hinge and is still carried.
      {"the can taken", [] { return HoldState() == kStripHolding; },
       [&] { dragItem("oil_can", hinge(0)); }},
      {"the first hinge oiled", [&] { return StateOf(hinge(0)) == 1; },
       [&] {
         EXPECT_GE(Slot("oil_can"), 0);
         EXPECT_TRUE(Held("oil_can"));
         EXPECT_EQ(StateOf(hinge(1)), 0);
       }},
      {"the can carried on", [] { return Slot("oil_can") >= 0 && SceneFree(); },
       [&] {
         if (HoldState() == kStripHolding) {
           dragItem("oil_can", hinge(1));
         } else {
           clickAt(SlotCenter("oil_can"));
         }
       }},
      {"the can on the second hinge",
       [&] {
         if (HoldState() == kStripHolding && StateOf(hinge(1)) == 0 && frame % 60 == 0)
           dragItem("oil_can", hinge(1));
         return StateOf(hinge(1)) == 1;
       },
       {}},
      {"the can used up", [] { return Slot("oil_can") < 0 && HoldState() == 0 && SceneFree(); },
       [&] {
         EXPECT_FALSE(Held("oil_can"));
         EXPECT_EQ(StateOf(hinge(0)), 1);
         clickObject(SceneObject("recipe_left"));
       }},
      // The torn halves carried together.
      {"a half carried", [] { return Workshop() && Workshop()->combine_drag_object.object; },
       [&] {
         before = Plays("find_composite_object");
         clickObject(SceneObject("recipe_right"));
       }},
      {"the recipe found", [] { return Found("recipe") == 1; },
       [&] {
         EXPECT_GT(Plays("find_composite_object"), before);
         EXPECT_EQ(SceneObject("recipe_left"), nullptr);
         EXPECT_EQ(SceneObject("recipe_right"), nullptr);
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), play.begin(), play.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (Shown(GL_HIDING, "hint_obj_dialog")) refusalShown = true;
    // The key's prompt is closed as a player closes it.
    if (Shown(GL_HIDING, "promt_dialog") && shown % 45 == 0)
      clickAt(ChildCenter(GL_HIDING, "promt_dialog", "ok"));
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_TRUE(markedAtStart);
  EXPECT_TRUE(detailsOff.empty());
  EXPECT_EQ(lockedText, u"It is locked.");
  EXPECT_EQ(fitsText, "mailbox_key_fits");
  EXPECT_TRUE(fitsShown);
  EXPECT_FALSE(fitsLocked);
}

TEST_F(ItemUseScenario, DeveloperKeysActOnTheObjectUnderTheMouseWithTheSwitch) {
  options.switches = "cheats_on";
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0;
  const auto hinge = [](size_t n) {
    const std::vector<CWorldObject*> hinges = SceneObjects("hinge");
    return n < hinges.size() ? hinges[n] : nullptr;
  };
  const auto over = [](CWorldObject* object) {
    const engVector at = ClickPoint(*object);
    PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
  };
  std::u16string line;
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  const std::vector<TStep> keys = {
      {"F10 over a hinge", [] { return SceneFree(); },
       [&] {
         over(hinge(0));
         self->Key(kF10, frame);
       }},
      {"the object line",
       [] {
         return TextOf(Control(GL_HIDING, "game_obj_state")).find(u"hinge") != std::u16string::npos;
       },
       [&] {
         line = TextOf(Control(GL_HIDING, "game_obj_state"));
         self->Key(kPageUp, frame);
       }},
      {"the hinge advanced", [&] { return StateOf(hinge(0)) == 1; },
       [&] {
         over(hinge(1));
         self->Key(kF2, frame);
       }},
      {"the can given", [] { return Held("oil_can"); },
       [&] {
         EXPECT_EQ(StateOf(hinge(1)), 0);
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), keys.begin(), keys.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) { run(shown); };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_NE(line.find(u"Current State: 0"), std::u16string::npos);
}

}  // namespace
