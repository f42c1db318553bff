// The garden's corners played through the real program, headless, on the
// bundled data: from the garden the gate glides the view to the orchard,
// whose hotspots zoom into each corner; each is played to its end and the
// garden plays again. The shed is dark but for the lantern at the mouse;
// the tool rack's tools all go to the strip, the rack done only once the
// last one has landed; the flower bed is searched under the magnifier and
// the greenhouse through its glass. The potting bench lists silhouettes,
// four lines at a time; the noticeboard shows its notes' text in the strip;
// the woodpile is searched a pair at a time; the pond
// is two pictures, the mouse kept in the right one at any window scale. The
// leaf basket's pairs window closes once its pairs are gone, though the
// garden's objects lie under it. The tool wall's window hands out its tools
// once and ends when they hang on their hooks, whatever else the strip holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "ScenarioScript.h"
#include "WorkshopQueries.h"
#include "app/QuitRequest.h"
#include "app/ScreenScaling.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Localization.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/AllToInventoryGame.h"
#include "games/CoincidenceObjects.h"
#include "games/FindDistinction.h"
#include "games/FindObjectLantern.h"
#include "games/FindPairMiniGame.h"
#include "games/FindPairObject.h"
#include "games/FindSilhouette.h"
#include "games/GlassFinding.h"
#include "games/LupaFinding.h"
#include "games/RevertXO.h"
#include "gui/BaseListBox.h"
#include "gui/CursorSet.h"
#include "gui/GuiTypes.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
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

// The objects of that name in the current game's own fields (the garden's
// lie in the registry too).
std::vector<CWorldObject*> OwnObjects(const std::string& name) {
  std::vector<CWorldObject*> found;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    if (g_CurrentGame && field.owner == TGameRef(g_CurrentGame))
      for (const auto& object : field.objects)
        if (object->GetName() == name) found.push_back(object.get());
  return found;
}

CWorldObject* OwnObject(const std::string& name) {
  const std::vector<CWorldObject*> found = OwnObjects(name);
  return found.empty() ? nullptr : found.front();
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

TEST_F(GardenCornersScenario, TheBenchAndTheWoodpileArePlayed) {
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, kGarden, "the garden",
                                                  [] { return GardenFree() != nullptr; });

  // The potting bench: silhouettes in tall lines, four of the five shown; the
  // fifth cannot be found until a line above it is done.
  const auto bench = [] { return Corner<CFindSilhouette>("garden_bench"); };
  const auto benchFree = [bench] { return bench() && bench()->flying_objects.empty(); };
  std::vector<std::string> lines;
  IntoCorner(steps, "potting_bench", [bench] { return bench() != nullptr; });
  steps.push_back({"the silhouettes", [bench] { return bench() != nullptr; },
                   [bench, &lines] {
                     CBaseListBox* list = bench()->list_game;
                     ASSERT_NE(list, nullptr);
                     EXPECT_EQ(list->GetHeightStep(), CFindSilhouette::kLineHeight);
                     ASSERT_EQ(list->GetCount(), 5);
                     for (int i = 0; i < list->GetCount(); ++i) {
                       const CListBoxBaseElement* line = list->GetItem(i);
                       ASSERT_NE(line->description, nullptr);
                       EXPECT_NE(line->picture, nullptr);
                       EXPECT_EQ(line->picture, line->description->silhouette_image);
                       lines.push_back(line->description->name);
                     }
                   }});
  steps.push_back(
      {"the fifth, too early", benchFree, [this, &lines] { ClickOn(OwnObject(lines.at(4))); }});
  steps.push_back(
      {"the first line's", benchFree, [this, &lines] { ClickOn(OwnObject(lines.at(0))); }});
  steps.push_back({"the fifth not found",
                   [bench, benchFree, &lines] {
                     return benchFree() && bench()->found_counts[lines.at(0)] == 1;
                   },
                   [bench, &lines] {
                     EXPECT_EQ(bench()->found_counts[lines.at(4)], 0);
                     EXPECT_TRUE(bench()->IsObjectEligible(OwnObject(lines.at(4))))
                         << "shown once a line above it is done";
                   }});
  for (int i : {1, 2, 3, 4})
    steps.push_back({"the bench's line " + std::to_string(i), benchFree,
                     [this, i, &lines] { ClickOn(OwnObject(lines.at(size_t(i)))); }});
  steps.push_back({"the bench's list back", [] { return GardenFree() != nullptr; },
                   [] {
                     CFindObject* garden = GardenFree();
                     ASSERT_NE(garden->list_game, nullptr);
                     EXPECT_NE(garden->list_game->GetHeightStep(), CFindSilhouette::kLineHeight);
                   }});

  // The woodpile: an apple, then a bottle (another type), then the other
  // apple finds it and takes the first away; the bottle stays chosen no more.
  const auto pile = [] { return Corner<CFindPairObject>("garden_woodpile"); };
  const auto pileFree = [pile] { return pile() && pile()->flying_objects.empty(); };
  IntoCorner(steps, "woodpile", [pile] { return pile() != nullptr; });
  steps.push_back({"an apple", pileFree, [this] { ClickOn(OwnObjects("apple").at(0)); }});
  steps.push_back({"a bottle", [pile] { return pile() && pile()->first_pick.object; },
                   [this] { ClickOn(OwnObjects("bottle").at(0)); }});
  steps.push_back({"the other apple",
                   [pile] {
                     return pile() && pile()->first_pick.object &&
                            pile()->first_pick.object->GetName() == "apple";
                   },
                   [this] {
                     // The bottle did not take the choice: the apple keeps it.
                     ClickOn(OwnObjects("apple").at(1));
                   }});
  steps.push_back({"the apples paired",
                   [pile] { return pile() && pile()->found_counts["apple"] == 1; },
                   [pile] {
                     EXPECT_EQ(pile()->first_pick.object, nullptr);
                     EXPECT_EQ(pile()->found_counts["bottle"], 0);
                   }});
  for (const char* name : {"bottle", "candle"})
    for (int n = 0; n < 2; ++n)
      steps.push_back({std::string("the woodpile's ") + name, pileFree,
                       [this, name, n] { ClickOn(OwnObjects(name).at(size_t(n))); }});
  BackInTheGarden(steps, "the woodpile");

  steps.push_back({"the end", [] { return true; }, [] { RequestQuit(); }});
  ASSERT_TRUE(Run(std::move(steps)));
}

TEST_F(GardenCornersScenario, TheNoticeboardShowsItsTextAndIsPlayed) {
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, kGarden, "the garden",
                                                  [] { return GardenFree() != nullptr; });
  // The noticeboard: its text in the strip's description.
  const auto board = [] { return Corner<CCoincidenceObjects>("garden_board"); };
  IntoCorner(steps, "noticeboard", [board] { return board() != nullptr; });
  steps.push_back({"the notes' text", [board] { return board() != nullptr; },
                   [board] {
                     EXPECT_EQ(board()->game_type, 3);
                     EXPECT_EQ(g_CurrentGameDesc->game_capiton, "The Noticeboard");
                     auto* text = dynamic_cast<CText*>(board()->place_desc_control);
                     ASSERT_NE(text, nullptr);
                     EXPECT_EQ(text->GetText(), g_Localization.GetText("board_notes"));
                     EXPECT_NE(text->GetText(), u"board_notes");
                   }});
  ClickAll(steps, "the noticeboard", {"book", "bell", "scissors"},
           [board] { return board() && board()->flying_objects.empty(); });
  BackInTheGarden(steps, "the noticeboard");

  steps.push_back({"the end", [] { return true; }, [] { RequestQuit(); }});
  ASSERT_TRUE(Run(std::move(steps)));
}

// A desktop twice the logical screen each way: full screen scales by 2.
bool TwiceTheScreen(int* width, int* height) {
  *width = 2048;
  *height = 1536;
  return true;
}

TEST_F(GardenCornersScenario, ThePondsPicturesAreComparedAtEveryWindowScale) {
  std::vector<TStep> steps = StepsIntoSubLocation(self, frame, true, kGarden, "the garden",
                                                  [] { return GardenFree() != nullptr; });
  const auto pond = [] { return Corner<CFindDistinction>("garden_pond"); };
  const auto pondFree = [pond] { return pond() && pond()->flying_objects.empty(); };
  // The right picture, where the mouse is kept.
  const auto right = [pond] {
    return g_WorldObjectRegistry.FindFieldAt(CFindDistinction::kRightPictureX,
                                             CFindDistinction::kRightPictureY, pond());
  };
  IntoCorner(steps, "garden_pond", [pond] { return pond() != nullptr; });

  // The fish swims in the right picture only: a click at its place in the
  // left one finds it.
  steps.push_back({"the fish from the left picture", pondFree, [this, right] {
                     ASSERT_NE(right(), nullptr);
                     CWorldObject* fish = OwnObject("fish");
                     ASSERT_NE(fish, nullptr);
                     const TWorldFieldGroup* left =
                         g_WorldObjectRegistry.FindFieldAt(20.0f, 20.0f, g_CurrentGame);
                     ASSERT_NE(left, nullptr);
                     ASSERT_NE(left, right());
                     const engVector at =
                         ClickPoint(*fish) - engVector(float(right()->rect.left - left->rect.left),
                                                       float(right()->rect.top - left->rect.top));
                     EXPECT_EQ(g_WorldObjectRegistry.FindFieldAt(at.x, at.y, g_CurrentGame), left);
                     // The mouse is kept in the right picture: it comes to the
                     // left one with the press, as a quick hand gives it.
                     self->Tap(at.x, at.y, frame, true, true);
                   }});
  steps.push_back(
      {"the fish found", [pond] { return pond() && pond()->found_counts["fish"] == 1; }, {}});

  // Full screen on a desktop twice the size: the engine's mouse is in window
  // pixels, and pushed back it lands one logical pixel inside the picture.
  int systemCursorBefore = 0;
  steps.push_back({"full screen at 2x", pondFree, [&systemCursorBefore] {
                     SetDesktopSizeSource(&TwiceTheScreen);
                     TProfile* profile = g_ProfileManager.GetCurrentProfile();
                     systemCursorBefore = profile->options.system_cursor;
                     profile->options.system_cursor = 1;
                     profile->options.full_screen = 1;
                   }});
  float edge = 0.0f;
  steps.push_back({"the mouse at the left edge",
                   [pond] {
                     return pond() && g_ScreenScaleX == 2.0f &&
                            !g_Engine->System_GetStateBool(STATE_WINDOWED);
                   },
                   [right, &edge] {
                     ASSERT_NE(right(), nullptr);
                     const engQuadSprite* cursor = g_CursorSet.GetCurrentSprite();
                     const float w = cursor ? cursor->width : 0.0f;
                     edge = float(right()->rect.left) + w / 2.0f + 1.0f;
                     PostWindowEvent(platEventType::MouseMove, 0,
                                     (float(right()->rect.left) + 1.0f) * 2.0f, 300.0f * 2.0f);
                   }});
  steps.push_back({"kept in the right picture",
                   [right, &edge] {
                     const engVector m = LogicalMousePos();
                     return right() && m.x > float(right()->rect.left) + 1.0f;
                   },
                   [right, &edge] {
                     float x = 0.0f, y = 0.0f;
                     g_Engine->Input_GetMousePos(&x, &y);
                     EXPECT_NEAR(x, edge * 2.0f, 2.0f) << "in window pixels";
                     EXPECT_NEAR(y, 600.0f, 2.0f);
                     const engVector m = LogicalMousePos();
                     EXPECT_NE(g_WorldObjectRegistry.FindFieldAt(m.x, m.y, g_CurrentGame), nullptr);
                     EXPECT_GE(m.x, float(right()->rect.left));
                   }});
  steps.push_back({"a window again", [] { return true; },
                   [&systemCursorBefore] {
                     TProfile* profile = g_ProfileManager.GetCurrentProfile();
                     profile->options.system_cursor = systemCursorBefore;
                     profile->options.full_screen = 0;
                     SetDesktopSizeSource(nullptr);
                   }});
  steps.push_back({"the rest of the pond",
                   [pondFree] {
                     return pondFree() && g_ScreenScaleX == 1.0f &&
                            g_Engine->System_GetStateBool(STATE_WINDOWED);
                   },
                   {}});
  // The butterfly flies in the left picture: the player clicks in the right
  // one, the mirrored cursor over it. The garden's butterfly and umbrella
  // lie in the registry too: the pond's own are clicked.
  steps.push_back({"the pond: butterfly", pondFree, [this, right] {
                     CWorldObject* butterfly = OwnObject("butterfly");
                     ASSERT_NE(butterfly, nullptr);
                     const TWorldFieldGroup* left =
                         g_WorldObjectRegistry.FindFieldAt(20.0f, 20.0f, g_CurrentGame);
                     ASSERT_NE(left, nullptr);
                     const engVector at = ClickPoint(*butterfly) +
                                          engVector(float(right()->rect.left - left->rect.left),
                                                    float(right()->rect.top - left->rect.top));
                     self->Click(at.x, at.y, frame);
                   }});
  steps.push_back({"the pond: umbrella", pondFree, [this] { ClickOn(OwnObject("umbrella")); }});
  BackInTheGarden(steps, "the pond");

  steps.push_back({"the end", [] { return true; }, [] { RequestQuit(); }});
  const bool finished = Run(std::move(steps));
  SetDesktopSizeSource(nullptr);
  ASSERT_TRUE(finished);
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
