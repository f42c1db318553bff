// The whole game on the bundled data, in-process and headless: start-up, a
// profile made through the profile manager, the main menu's play button, the
// loading of the village, its global map and its scene shot with the find
// list; three listed objects found by clicks, the chest opened with its glass
// taken through the pick-up dialog into the strip, and a wrong click; the in-game
// menu by Escape and by the HUD, back to the main menu, the exit question,
// Play again into the restored scene; the rest of the list found, the win
// plaque (the recipe carried together from its halves, the brass key taken
// into the strip), the level's end and the map with the garden open; then a second start
// finds the profile and its progress. Input is scripted as the window's
// events, one step a frame once the step before has come true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SceneState.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "platform/image/Image.h"
#include "platform/window/PlatEvent.h"
#include "platform/window/PlatWindow.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

namespace fs = std::filesystem;

size_t SceneObjectCount() {
  size_t count = 0;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) count += field.objects.size();
  return count;
}

// The scene's objects whose description is of the type, in field order.
std::vector<CWorldObject*> ObjectsOfType(const std::string& type) {
  std::vector<CWorldObject*> found;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object->GetDescription(); desc && desc->type == type)
        found.push_back(object.get());
  return found;
}

// The line of the find list that names the type, null without.
const CListBoxBaseElement* ListLine(const std::string& type) {
  const CBaseListBox* list = g_CurrentGame ? g_CurrentGame->list_game : nullptr;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (const CListBoxBaseElement* line = list->GetItem(i);
        line && line->description && line->description->type == type)
      return line;
  return nullptr;
}

bool LineOpen(const std::string& type) {
  const CListBoxBaseElement* line = ListLine(type);
  return line && line->available;
}

int Found(const std::string& type) {
  if (!g_CurrentGame) return 0;
  const auto it = g_CurrentGame->found_counts.find(type);
  return it == g_CurrentGame->found_counts.end() ? 0 : it->second;
}

CFindObject* Workshop() {
  auto* game = dynamic_cast<CFindObject*>(g_CurrentGame);
  return game && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "workshop" ? game : nullptr;
}

// The scene takes clicks: the workshop plays and no dialog stands over it.
bool SceneFree() { return Workshop() && !HasModalDialogs() && !Shown(GL_HIDING, "promt_dialog"); }

// The workshop's listed types; the cup twice, the brass key always.
const std::vector<std::string> kListed = {"brass_key", "candle",       "teapot",   "bell",
                                          "book",      "cup",          "inkwell",  "spectacles",
                                          "hourglass", "pocket_watch", "scissors", "recipe"};

class WholeGame : public ScenarioTest {};

// Named for the thread checks: the scene's loader thread and the preloader
// run beside the frames.
TEST_F(WholeGame, ThreadsFromTheMenuIntoTheVillageKeepTheProfile) {
  const fs::path shot = shots.Path() / "village.jpg";
  const fs::path mapShot = shots.Path() / "map.jpg";
  engVector mapCentre;
  int mapFrames = 0;
  CScript* self = nullptr;
  int frame = 0;
  int sceneFrames = 0;
  size_t objects = 0;
  int linesAtStart = 0;
  const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
  const auto clickChild = [&](const char* dialog, const char* name) {
    clickAt(ChildCenter(GL_HIDING, dialog, name));
  };
  // The steps that find one object of the type: a click on its picture once
  // the scene is free, then the find counted.
  int foundBefore = 0;
  const auto findSteps = [&](const std::string& type) {
    return std::vector<TStep>{
        {"find the " + type,
         [&, type] {
           if (!SceneFree() || !LineOpen(type) || ObjectsOfType(type).empty()) return false;
           foundBefore = Found(type);
           return true;
         },
         [&, type] { clickAt(ClickPoint(*ObjectsOfType(type).front())); }},
        {"the " + type + " found", [&, type] { return Found(type) == foundBefore + 1; }, {}},
    };
  };
  // Each showing of the time prompt is counted.
  int timePrompts = 0;
  bool promptShown = false;
  const auto timePromptShown = [] {
    const auto* caption =
        dynamic_cast<const CText*>(Child(GL_HIDING, "promt_dialog", "caption_text"));
    return Shown(GL_HIDING, "promt_dialog") && caption && caption->GetText() == u"Take your time";
  };
  const auto countTimePrompts = [&] {
    const bool shown = timePromptShown();
    if (shown && !promptShown) ++timePrompts;
    promptShown = shown;
  };

  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  const std::vector<TStep> inTheVillage = {
      // The map has faded in: its shot, then into the village by the
      // workshop's spot.
      {"global map", [&] { return ++mapFrames > 150; },
       [&] {
         ASSERT_TRUE(g_Engine->Screenshot_Write(mapShot.c_str()));
         ASSERT_FALSE(g_MapRoom.location.empty());
         const TGlobalMapSub& workshop = g_MapRoom.location.front();
         ASSERT_EQ(workshop.n, 0);
         mapCentre = workshop.position + engVector(float(workshop.rect.right) / 2.0f,
                                                   float(workshop.rect.bottom) / 2.0f);
         self->Click(mapCentre.x, mapCentre.y, frame);
       }},
      // A new player is offered the guide; this one declines it, clicking
      // again while the welcome stays: the workshop's title card takes the
      // input until it is closed.
      {"the guide's welcome", [] { return ChildShown(GL_HIDING, "hint_splash", "button_no"); }, {}},
      {"the welcome closed",
       [&] {
         if (ChildShown(GL_HIDING, "hint_splash", "button_no") && !HasModalDialogs() &&
             frame % 45 == 0)
           clickChild("hint_splash", "button_no");
         return !Shown(GL_HIDING, "hint_splash");
       },
       {}},
      // The list shows every listed type, the scene shot with it once the
      // story's dialogs are gone.
      {"scene",
       [&] {
         if (!SceneFree() || SceneObjectCount() == 0) return false;
         return ++sceneFrames > 90;  // the fade-in is over
       },
       [&] {
         objects = SceneObjectCount();
         linesAtStart = g_CurrentGame->list_game ? g_CurrentGame->list_game->GetCount() : 0;
         for (const std::string& type : kListed) EXPECT_TRUE(LineOpen(type)) << type;
         EXPECT_EQ(g_CurrentGame->listed_count, 13);
         ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
       }},
  };
  steps.insert(steps.end(), inTheVillage.begin(), inTheVillage.end());
  for (const char* type : {"candle", "teapot", "bell"}) {
    const std::vector<TStep> find = findSteps(type);
    steps.insert(steps.end(), find.begin(), find.end());
  }
  // The chest opens on a click; its glass shows in the pick-up dialog and
  // flies into the strip after OK (the frame observer sees its flight).
  int chestState = -1;
  bool glassFlew = false;
  const auto glassSlot = [] {
    IInventoryStrip* strip = FindInventoryStrip();
    return strip ? strip->SlotIndex("lantern glass") : -1;
  };
  const std::vector<TStep> chest = {
      {"the chest",
       [&] { return SceneFree() && FindInventoryStrip() && !ObjectsOfType("chest").empty(); },
       [&] {
         chestState = ObjectsOfType("chest").front()->current_state;
         clickAt(ClickPoint(*ObjectsOfType("chest").front()));
       }},
      {"the chest's glass", [] { return Shown(GL_HIDING, "Get_Object"); },
       [&] {
         EXPECT_EQ(ObjectsOfType("chest").front()->current_state, chestState + 1);
         clickAt(ChildCenter(GL_HIDING, "Get_Object", "ok"));
       }},
      {"the glass in the strip",
       [&] { return glassSlot() >= 0 && g_FlyingObjectCount == 0 && SceneFree(); },
       {}},
  };
  steps.insert(steps.end(), chest.begin(), chest.end());
  int falseClicks = 0;
  const std::vector<TStep> wrongClickAndBack = {
      // The three lines are crossed out; a click on the bare wall beside the
      // hearth is a false click.
      {"three lines crossed out",
       [] {
         return SceneFree() && !LineOpen("candle") && !LineOpen("teapot") && !LineOpen("bell");
       },
       [&] {
         EXPECT_EQ(g_CurrentGame->listed_count, 10);
         falseClicks = g_CurrentGame->false_click_count;
         self->Click(990.0f, 400.0f, frame);
       }},
      {"a wrong click counted",
       [&] { return g_CurrentGame && g_CurrentGame->false_click_count == falseClicks + 1; },
       [&] { self->Key(kEscape, frame); }},
      // Escape opens the in-game menu and closes it again; the HUD's menu
      // button opens it too.
      {"in-game menu by Escape", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] { self->Key(kEscape, frame); }},
      {"in-game menu closed", [] { return !Shown(GL_HIDING, "menu_dialog"); },
       [&] { clickAt(ChildCenter(GL_HIDING, "right_menu", "ButtonMenu")); }},
      {"in-game menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
       [&] { clickChild("menu_dialog", "button_menu"); }},
      // Escape in the menu asks whether to quit; Escape again takes it back.
      {"back in the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
       [&] { self->Key(kEscape, frame); }},
      {"exit question", [] { return Shown(GL_MAIN_MENU, "exit_dialog"); },
       [&] { self->Key(kEscape, frame); }},
      {"exit question gone", [] { return !Shown(GL_MAIN_MENU, "exit_dialog"); },
       [&] { clickAt(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
      // Play returns to the workshop as it was left.
      {"the workshop again",
       [&] {
         if (ChildShown(GL_HIDING, "global_map_dialog", "enter") && frame % 60 == 0)
           clickChild("global_map_dialog", "enter");
         return SceneFree() && g_CurrentGame->list_game && g_CurrentGame->list_game->GetCount() > 0;
       },
       [&] {
         for (const char* type : {"candle", "teapot", "bell"}) {
           EXPECT_TRUE(ObjectsOfType(type).empty()) << type;
           EXPECT_FALSE(LineOpen(type)) << type;
         }
         EXPECT_EQ(g_CurrentGame->listed_count, 10);
         EXPECT_EQ(Workshop()->GetCounterText(), "(3/13)");
         // The clock moved on to just before the time prompt.
         g_CurrentGame->elapsed_time = std::max(g_CurrentGame->elapsed_time, 89.0f);
       }},
  };
  steps.insert(steps.end(), wrongClickAndBack.begin(), wrongClickAndBack.end());
  // On a slow machine the level's ninety seconds may have passed before the
  // clock was moved on; the prompt has then shown already, and shows once.
  steps.push_back({"the time prompt", [&] { return timePrompts > 0; }, {}});
  for (const char* type :
       {"book", "cup", "cup", "inkwell", "spectacles", "hourglass", "pocket_watch", "scissors"}) {
    const std::vector<TStep> find = findSteps(type);
    steps.insert(steps.end(), find.begin(), find.end());
  }
  // The recipe is made: one torn half picked up and dropped on the other.
  const std::vector<TStep> recipe = {
      {"carry a torn half",
       [] { return SceneFree() && LineOpen("recipe") && !ObjectsOfType("recipe_left").empty(); },
       [&] { clickAt(ClickPoint(*ObjectsOfType("recipe_left").front())); }},
      {"the half carried",
       [] { return Workshop() && Workshop()->combine_drag_object.object != nullptr; },
       [&] { clickAt(ClickPoint(*ObjectsOfType("recipe_right").front())); }},
      {"the recipe found", [] { return Found("recipe") == 1; }, {}},
  };
  steps.insert(steps.end(), recipe.begin(), recipe.end());
  {
    const std::vector<TStep> find = findSteps("brass_key");
    steps.insert(steps.end(), find.begin(), find.end());
  }
  bool plaque = false;
  bool gardenOpen = false;
  const std::vector<TStep> toTheEnd = {
      {"the plaque", [&] { return plaque; }, {}},
      {"the level's end", [] { return !Workshop(); }, {}},
      // The map comes back with the garden open; which sub-location its
      // button enters is the map's own matter.
      {"the map", [] { return ChildShown(GL_HIDING, "global_map_dialog", "enter"); },
       [&] {
         bool emotionOk = false;
         gardenOpen = AreSubLocationDependenciesMet(1, g_CurrentLocation, emotionOk);
         RequestQuit();
       }},
  };
  steps.insert(steps.end(), toTheEnd.begin(), toTheEnd.end());
  CScript script(std::move(steps));
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    countTimePrompts();
    if (const CFindObject* game = Workshop(); game && game->win_wait_state == 1) plaque = true;
    if (const CFindObject* game = Workshop())
      for (const auto& flight : game->flying_objects)
        glassFlew = glassFlew || flight->type == "lantern glass";
    // A prompt is closed as a player closes it; the key is taken with OK.
    if (Shown(GL_HIDING, "promt_dialog") && shown % 45 == 0)
      clickAt(ChildCenter(GL_HIDING, "promt_dialog", "ok"));
    else if (Shown(GL_HIDING, "Get_Object") && Found("brass_key") > 0 && shown % 45 == 15)
      clickAt(ChildCenter(GL_HIDING, "Get_Object", "ok"));
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({shot, mapShot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_GE(objects, 18u);
  EXPECT_EQ(linesAtStart, 12);
  EXPECT_EQ(timePrompts, 1);
  EXPECT_TRUE(gardenOpen);
  EXPECT_TRUE(glassFlew);
  // The level's rewards: its score and the end achievement.
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    EXPECT_TRUE(profile->progress.achievements.contains("lamplighter"));
    EXPECT_GT(profile->progress.saved_score, 0);
  } else {
    ADD_FAILURE() << "no profile";
  }

  imgImage picture;
  ASSERT_TRUE(ReadPicture(shot, picture));
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  // The HUD strip along the bottom edge, painted wood, is drawn undimmed.
  EXPECT_GT(Brightness(picture, 0, 712, picture.width, 768), 40.0);
  // The scene as the README shows it, within loose bounds: flames and
  // motes move, but every object and the background sit where they were.
  // The workshop's spot glows on the village's map.
  imgImage map;
  ASSERT_TRUE(ReadPicture(mapShot, map));
  const int mx = int(mapCentre.x), my = int(mapCentre.y);
  EXPECT_GT(Brightness(map, mx - 30, my - 30, mx + 30, my + 30), 120.0);
  EXPECT_GT(Brightness(map, 0, 0, map.width, 150), 90.0);

  ExpectLooselyLike(shot, "village.jpg", 48.0, 8.0);

  // The second start: the profile and the location it reached.
  g_ProfileManager.Clear();
  std::string location;
  std::u16string current;
  int workshopDone = -1;
  int frame2 = 0;
  CScript again({{"main menu",
                  [&] {
                    SkipToMenu(frame2);
                    return InLayer(GL_MAIN_MENU);
                  },
                  [&] {
                    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
                      current = profile->name;
                      if (profile->LoadSave()) location = profile->progress.location_name;
                      if (const TGameProgress* workshop = profile->progress.FindGameProgress(0))
                        workshopDone = workshop->sub_location_done;
                    }
                    RequestQuit();
                  }}});
  options.frameObserver = again.Observer(frame2);
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(again.Finished()) << "stuck at: " << again.Stuck();
  EXPECT_EQ(current, u"Tester");
  EXPECT_EQ(location, "village");
  EXPECT_EQ(workshopDone, 1);
}

}  // namespace
