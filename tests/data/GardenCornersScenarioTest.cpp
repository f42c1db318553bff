// The garden's corners played through the real program, headless, on the
// bundled data: from the garden the gate glides the view to the orchard,
// whose hotspots zoom into each corner; each is played to its end and the
// garden plays again. The shed is dark but for the lantern at the mouse;
// the tool rack's tools all go to the strip, the rack done only once the
// last one has landed; the flower bed is searched under the magnifier and
// the greenhouse through its glass. The leaf basket's pairs window closes
// once its pairs are gone, though the garden's objects lie under it. The
// tool wall's window hands out its tools once and ends when they hang on
// their hooks, whatever else the strip holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "app/QuitRequest.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ViewTransform.h"
#include "games/AllToInventoryGame.h"
#include "games/FindObjectLantern.h"
#include "games/FindPairMiniGame.h"
#include "games/GlassFinding.h"
#include "games/LupaFinding.h"
#include "games/RevertXO.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "xml/GameParams.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr int kGarden = 1;
constexpr int kPairs = 59;  // the garden's window games
constexpr int kWall = 60;

// How many of the item the profile holds; 0 without it.
int HeldCount(const std::string& item) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TInventoryItemState* entry =
      profile ? FindInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items, item)
              : nullptr;
  return entry ? entry->count : 0;
}

// The objects of that name in the window game's own fields.
std::vector<CWorldObject*> WindowObjects(int game, const std::string& name) {
  std::vector<CWorldObject*> found;
  CBaseGame* owner = g_CurrentMiniGame;
  const TGame* rec = owner ? owner->GetGameDesc() : nullptr;
  if (!rec || rec->n != game) return found;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    if (field.owner == TGameRef(owner))
      for (const auto& object : field.objects)
        if (object->GetName() == name) found.push_back(object.get());
  return found;
}

// Where a player clicks an object of a window game: the middle of its
// picture, placed in screen coordinates.
engVector WindowPoint(CWorldObject* object) {
  if (!object) return engVector(-1.0f, -1.0f);
  engQuadSprite* image = object->GetCurrentImage();
  const engVector size = image ? engVector(image->width, image->height) : engVector();
  return object->GetPosition() + size * 0.5f;
}

bool NothingOver() { return !HasModalDialogs() && !Shown(GL_HIDING, "hint_splash"); }

// The garden plays, nothing stands over it and no glide runs.
CFindObject* GardenFree() {
  auto* game = dynamic_cast<CFindObject*>(g_CurrentGame);
  return game && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "garden" && NothingOver() &&
                 !g_CurrentMiniGame && g_WindowOpenness == 0 && game->camera_glide_active == 0
             ? game
             : nullptr;
}

// The corner's game of that type while it plays in front of everything.
template <class Game>
Game* Corner(const char* name) {
  auto* game = dynamic_cast<Game*>(g_CurrentGame);
  return game && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == name && NothingOver()
             ? game
             : nullptr;
}

class GardenCornersScenario : public ScenarioTest {
 protected:
  // Where a player clicks the object: on the screen, the view's offset taken off.
  void ClickOn(CWorldObject* object) {
    ASSERT_NE(object, nullptr);
    const engVector at = ClickPoint(*object) - engVector(g_ViewTransform.offsetX, 0.0f);
    self->Click(at.x, at.y, frame);
  }
  static bool OnScreen(CWorldObject& object) {
    const float x = ClickPoint(object).x - g_ViewTransform.offsetX;
    return x >= 0.0f && x < 1024.0f;
  }
  // From the garden, wherever its view stands, by the gate to the orchard
  // and the hotspot's click until `arrived` holds.
  void IntoCorner(std::vector<TStep>& steps, const std::string& hotspot,
                  std::function<bool()> arrived) {
    steps.push_back({"the orchard for " + hotspot,
                     [this, hotspot] {
                       if (!GardenFree() || !SceneObject(hotspot)) return false;
                       if (OnScreen(*SceneObject(hotspot))) return true;
                       // The view may stand anywhere after a corner: the gate
                       // on the screen glides it on.
                       if (frame % 60 == 0)
                         for (CWorldObject* gate : SceneObjects("orchard_gate"))
                           if (OnScreen(*gate)) {
                             ClickOn(gate);
                             break;
                           }
                       return false;
                     },
                     {}});
    steps.push_back({"into " + hotspot,
                     [this, hotspot, arrived] {
                       if (arrived()) return true;
                       if (GardenFree() && frame % 60 == 0) ClickOn(SceneObject(hotspot));
                       return false;
                     },
                     {}});
  }
  // Every object of the corner clicked, one by one, until `done` holds.
  void ClickAll(std::vector<TStep>& steps, const std::string& corner,
                std::vector<std::string> names, std::function<bool()> free) {
    for (const std::string& name : names)
      steps.push_back({corner + ": " + name, free, [this, name] { ClickOn(SceneObject(name)); }});
  }
  void BackInTheGarden(std::vector<TStep>& steps, const std::string& corner) {
    steps.push_back({"back from " + corner, [] { return GardenFree() != nullptr; }, {}});
  }
  // The tool rack's three tools clicked into the strip, each flight landed,
  // and back in the garden.
  void EmptyTheRack(std::vector<TStep>& steps) {
    const auto rack = [] { return Corner<CAllToInventoryGame>("garden_rack"); };
    IntoCorner(steps, "tool_rack", [rack] { return rack() != nullptr; });
    ClickAll(steps, "the rack", {"rack_shovel", "rack_can", "rack_bucket"},
             [rack] { return rack() && rack()->flying_objects.empty(); });
    BackInTheGarden(steps, "the rack");
  }
  bool Run(std::vector<TStep> steps, std::function<void()> everyFrame = {}) {
    CScript script(std::move(steps));
    self = &script;
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      if (everyFrame) everyFrame();
      TurnStoryAway(script, shown);
      TurnPopupsAway(script, shown);
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
    EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
    return script.Finished();
  }

  CScript* self = nullptr;
  int frame = 0;
};

TEST_F(GardenCornersScenario, EachCornerIsPlayedFromItsHotspotAndBack) {
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, kGarden, "the garden",
                                                  [] { return GardenFree() != nullptr; });

  // The shed: the lantern's sheet at the mouse, the hints in its alpha.
  const auto shed = [] { return Corner<CFindObjectLantern>("garden_shed"); };
  IntoCorner(steps, "garden_shed", [shed] { return shed() != nullptr; });
  steps.push_back({"the lantern", [shed] { return shed() != nullptr; },
                   [shed] {
                     CFindObjectLantern* lantern = shed();
                     ASSERT_NE(lantern->lantern_sprite, nullptr);
                     EXPECT_EQ(lantern->GetHintAlpha(), 90);
                     EXPECT_EQ(g_GameParams.finding_with_lantern_alpha, 255);
                   }});
  ClickAll(steps, "the shed", {"feather", "bottle", "boot"}, [shed] {
    CFindObjectLantern* lantern = shed();
    return lantern && lantern->flying_objects.empty() && !lantern->IsGoalReached();
  });
  BackInTheGarden(steps, "the shed");

  // The tool rack: every tool to the strip; done after the last flight.
  EmptyTheRack(steps);
  steps.push_back({"the tools in the strip", [] { return true; },
                   [] {
                     for (const char* tool : {"rack_shovel", "rack_can", "rack_bucket"})
                       EXPECT_GE(Slot(tool), 0) << tool;
                   }});

  // The flower bed under the magnifier, its lens passed every frame.
  const auto bed = [] { return Corner<CLupaFinding>("garden_bed"); };
  IntoCorner(steps, "flower_bed", [bed] { return bed() != nullptr; });
  steps.push_back({"the magnifier", [bed] { return bed() != nullptr; },
                   [bed] {
                     CLupaFinding* lupa = bed();
                     EXPECT_EQ(lupa->scale, 2.0f);
                     EXPECT_NE(lupa->lupa_sprite, nullptr);
                     ASSERT_NE(lupa->lens_target, nullptr);
                     EXPECT_NE(lupa->lens_target->sprite, nullptr);
                   }});
  ClickAll(steps, "the flower bed", {"apple", "cup", "scissors"},
           [bed] { return bed() && bed()->flying_objects.empty(); });
  BackInTheGarden(steps, "the flower bed");

  // The greenhouse: the hourglass hides and is drawn only in the glass's
  // lens pass; found by a click through the glass.
  const auto house = [] { return Corner<CGlassFinding>("garden_greenhouse"); };
  IntoCorner(steps, "greenhouse", [house] { return house() != nullptr; });
  steps.push_back({"the glass", [house] { return house() != nullptr; },
                   [house] {
                     EXPECT_NE(house()->glass_sprite, nullptr);
                     ASSERT_NE(SceneObject("hourglass"), nullptr);
                     EXPECT_EQ(SceneObject("hourglass")->hide_type, 1);
                   }});
  ClickAll(steps, "the greenhouse", {"candle", "bell", "hourglass"},
           [house] { return house() && house()->flying_objects.empty(); });
  BackInTheGarden(steps, "the greenhouse");

  steps.push_back({"the end", [] { return true; }, [] { RequestQuit(); }});

  // The rack's last flight in the air and its completion, by frame.
  int goalInFlight = -1, landed = -1, completedAt = -1;
  const auto watch = [&] {
    auto* game = dynamic_cast<CAllToInventoryGame*>(g_CurrentGame);
    if (!game || !g_CurrentGameDesc || g_CurrentGameDesc->unique_name != "garden_rack") return;
    if (game->HasObjectsForInventory()) return;
    if (!game->flying_objects.empty()) {
      EXPECT_FALSE(game->IsCompleted()) << "completed with a tool in the air";
      if (game->IsGoalReached() && goalInFlight < 0) goalInFlight = frame;
    } else if (landed < 0) {
      landed = frame;
    }
    if (game->IsCompleted() && completedAt < 0) completedAt = frame;
  };
  ASSERT_TRUE(Run(std::move(steps), watch));
  EXPECT_GE(goalInFlight, 0);
  EXPECT_GE(completedAt, landed);
}

TEST_F(GardenCornersScenario, ThePairsWindowClosesWhenItsPairsAreGoneOverTheGarden) {
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, kGarden, "the garden",
                                                  [] { return GardenFree() != nullptr; });
  // The rack's tools first: items from elsewhere in the strip.
  EmptyTheRack(steps);

  // The leaf basket's window: the pairs taken two by two; the window closes
  // once they are gone, though the garden's objects lie under it.
  IntoCorner(steps, "leaf_basket", [] { return Game<CFindPairMiniGame>(kPairs) != nullptr; });
  for (const char* name : {"acorn", "snail", "mushroom"})
    for (int n = 0; n < 2; ++n)
      steps.push_back({std::string("the pair of ") + name,
                       [] { return Game<CFindPairMiniGame>(kPairs) != nullptr; },
                       [this, name, n] {
                         // The first of the pair, then the other one.
                         const std::vector<CWorldObject*> left = WindowObjects(kPairs, name);
                         ASSERT_EQ(left.size(), 2u);
                         const engVector at = WindowPoint(left[size_t(n)]);
                         self->Click(at.x, at.y, frame);
                       }});
  BackInTheGarden(steps, "the leaf basket");

  steps.push_back({"the end", [] { return true; }, [] { RequestQuit(); }});
  ASSERT_TRUE(Run(std::move(steps)));
}

TEST_F(GardenCornersScenario, TheToolWallHandsOutItsToolsOnceAndEndsWhenTheyHang) {
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, kGarden, "the garden",
                                                  [] { return GardenFree() != nullptr; });
  // The rack's tools first: items from elsewhere stay in the strip.
  EmptyTheRack(steps);

  // The wall hands out the spade and the can (the starred bucket not); left
  // and opened again, it hands out none.
  const auto wall = [] { return Game<CRevertXO>(kWall); };
  const auto handedOnce = [] {
    EXPECT_EQ(HeldCount("wall_spade"), 1);
    EXPECT_EQ(HeldCount("wall_can"), 1);
    EXPECT_EQ(HeldCount("wall_bucket"), 0);
    EXPECT_GE(Slot("wall_spade"), 0);
    EXPECT_GE(Slot("wall_can"), 0);
  };
  IntoCorner(steps, "tool_wall", [wall] { return wall() != nullptr; });
  steps.push_back({"the tools handed out", [wall] { return wall() && g_WindowOpenness >= 255; },
                   [this, handedOnce] {
                     handedOnce();
                     const engVector at = Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter();
                     self->Click(at.x, at.y, frame);
                   }});
  BackInTheGarden(steps, "the tool wall");
  IntoCorner(steps, "tool_wall", [wall] { return wall() != nullptr; });
  steps.push_back({"none again", [wall] { return wall() && g_WindowOpenness >= 255; },
                   [handedOnce] {
                     handedOnce();
                     EXPECT_FALSE(Game<CRevertXO>(kWall)->IsCompleted());
                   }});

  // Each tool carried from the strip to its hook.
  for (const auto& [tool, hook] : {std::pair<std::string, std::string>{"wall_spade", "hook_spade"},
                                   {"wall_can", "hook_can"}}) {
    steps.push_back({"take " + tool,
                     [wall, tool] {
                       return wall() && g_WindowOpenness >= 255 && HoldState() == 0 &&
                              Slot(tool) >= 0;
                     },
                     [this, tool] {
                       const engVector at = SlotCenter(tool);
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back({tool + " on " + hook, [] { return HoldState() == kStripHolding; },
                     [this, hook] {
                       const std::vector<CWorldObject*> hooks = WindowObjects(kWall, hook);
                       ASSERT_EQ(hooks.size(), 1u);
                       const engVector at = WindowPoint(hooks.front());
                       self->Click(at.x, at.y, frame);
                     }});
  }
  steps.push_back({"the wall done", [wall] { return !wall() || wall()->IsCompleted(); },
                   [] {
                     EXPECT_FALSE(Held("wall_spade"));
                     EXPECT_FALSE(Held("wall_can"));
                     EXPECT_GE(Slot("rack_shovel"), 0) << "the rack's tools stay";
                   }});
  BackInTheGarden(steps, "the tool wall");

  steps.push_back({"the end", [] { return true; }, [] { RequestQuit(); }});
  ASSERT_TRUE(Run(std::move(steps)));
}

}  // namespace
