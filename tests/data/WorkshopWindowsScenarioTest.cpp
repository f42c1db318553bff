// The workshop's window games through the real program on the bundled data.
// The corner cupboard: its drawers open one by one in the window, which
// closes only after the last drawer's cross-fade; the tinderbox of the
// bottom drawer flies from the window into the strip as a flight of the
// workshop's game, and the cupboard stays open and opens nothing more.
// The painting over the workbench: its cloth clicked away, the board dealt
// with no square at home, one swap, the board kept across its window and a
// restart of the program that ends with the window open; then a solver
// reading the board from the game puts every square home, each swap scoring
// by the combo and the last adding the time bonus; the window shows the
// finished painting with its plate and closes, and the painting hangs
// uncovered.
// The wick cupboard: its doors open its window over the scene, where its
// flask takes a click; closed, its objects are neither drawn nor hit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "WorkshopQueries.h"
#include "WorkshopScenario.h"
#include "app/player/LevelScore.h"
#include "dialogs/SubSubLocationDialog.h"
#include "games/ObjectActionGame.h"
#include "games/PuzzleGame.h"
#include "world/SpriteWorldObject.h"

namespace {

constexpr int kCupboard = 1, kPainting = 2;

// The workshop plays with no window over it.
bool WorkshopFree() {
  return SceneFree() && !g_CurrentMiniGame && g_WindowOpenness == 0 &&
         SceneObject("workshop_painting");
}

// The progress record of the workshop.
const TGameProgress* WorkshopRecord() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? profile->progress.FindGameProgress(0) : nullptr;
}

bool AnyEffectRunning(const std::string& name) {
  for (CWorldObject* object : SceneObjects(name))
    if (object->IsEffectRunning()) return true;
  return false;
}

class WorkshopWindowScenario : public LoftScenario {
 protected:
  // From the main menu into the workshop: a new player declines the guide;
  // after a restart the saved player comes back through the map.
  std::vector<TStep> IntoWorkshop(CScript* const& self, int& frame, bool newPlayer) {
    if (newPlayer) {
      std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
      steps.push_back({"the workshop free", WorkshopFree, {}});
      return steps;
    }
    return StepsIntoSubLocation(self, frame, false, 0, "the workshop", WorkshopFree);
  }

  void RunInWorkshop(bool newPlayer, const Play& play, const std::string& what) {
    CScript* self = nullptr;
    int frame = 0;
    mapFrames = sceneFrames = 0;
    std::vector<TStep> steps = IntoWorkshop(self, frame, newPlayer);
    play(steps, self, frame);
    RunSteps(std::move(steps), frame, self, what);
  }

  // Steps that click the hotspot until the record's window holds a T open
  // all the way and `arrived` holds.
  template <class T>
  static std::vector<TStep> OpenFrom(CScript* const& self, int& frame, const std::string& hotspot,
                                     int game, std::function<bool()> arrived) {
    return {Drive(
        "open the " + hotspot, frame, [game, arrived] { return Game<T>(game) && arrived(); },
        [] { return WorkshopFree(); },
        [&self, &frame, hotspot, game] {
          const engVector at = ClickPoint(*SceneObject(hotspot));
          self->Click(at.x, at.y, frame);
          return std::function<bool()>([game] { return Game<T>(game) != nullptr; });
        })};
  }

  int mapFrames = 0, sceneFrames = 0;
};

// ---- The corner cupboard ----

using CupboardWindowScenario = WorkshopWindowScenario;

CObjectActionGame* Cupboard() { return Game<CObjectActionGame>(kCupboard); }

CWorldObject* Drawer(size_t n) {
  std::vector<CWorldObject*> drawers = SceneObjects("cupboard_drawer");
  for (CWorldObject* low : SceneObjects("cupboard_drawer_low")) drawers.push_back(low);
  return n < drawers.size() ? drawers[n] : nullptr;
}

TEST_F(CupboardWindowScenario, DrawersOpenOneByOneAndTheTinderboxFliesFromTheWindowIntoTheStrip) {
  bool fadeSeen = false, fadeWhileClosing = false, flewWithTheWorkshop = false;
  const auto inTheAir = [] {
    if (const CFindObject* workshop = Workshop())
      for (const auto& flight : workshop->flying_objects)
        if (flight && flight->type == "tinderbox") return true;
    return false;
  };
  watch = [&] {
    if (!WindowGame<CObjectActionGame>(kCupboard)) return;
    const bool fading = AnyEffectRunning("cupboard_drawer_low");
    fadeSeen = fadeSeen || fading;
    if (fading && (g_WindowFinishing || g_WindowOpenness < 255)) fadeWhileClosing = true;
    flewWithTheWorkshop = flewWithTheWorkshop || inTheAir();
  };

  RunInWorkshop(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenFrom<CObjectActionGame>(self, frame, "workshop_cupboard", kCupboard,
                                                  [] { return Drawer(2) != nullptr; }));
        for (size_t n = 0; n < 3; ++n) {
          steps.push_back(Drive(
              "open drawer " + std::to_string(n), frame, [n] { return StateOf(Drawer(n)) == 1; },
              [n] { return Cupboard() && Drawer(n) && !Shown(GL_HIDING, "Get_Object"); },
              [&self, &frame, n] {
                for (size_t k = 0; k < 3; ++k)
                  EXPECT_EQ(StateOf(Drawer(k)), k < n ? 1 : 0) << "drawer " << k;
                EXPECT_FALSE(Cupboard()->IsCompleted()) << "a drawer is still shut";
                const engVector at = ClickPoint(*Drawer(n));
                self->Click(at.x, at.y, frame);
                return std::function<bool()>([n] { return StateOf(Drawer(n)) == 1; });
              }));
        }
        // The bottom drawer hands out the tinderbox through the pick-up
        // dialog; the window waits for it.
        steps.push_back({"the tinderbox shown", [] { return Shown(GL_HIDING, "Get_Object"); },
                         [&self, &frame] {
                           EXPECT_NE(WindowGame<CObjectActionGame>(kCupboard), nullptr);
                           const engVector at = ChildCenter(GL_HIDING, "Get_Object", "ok");
                           self->Click(at.x, at.y, frame);
                         }});
        steps.push_back({"the window closed and the tinderbox landed",
                         [] { return WorkshopFree() && Landed("tinderbox"); },
                         [] {
                           CWorldObject* cupboard = SceneObject("workshop_cupboard");
                           ASSERT_NE(cupboard, nullptr);
                           EXPECT_EQ(StateOf(cupboard), 1) << "the cupboard stands open";
                           EXPECT_FALSE(cupboard->enabled);
                           EXPECT_TRUE(Held("tinderbox"));
                           ASSERT_NE(WorkshopRecord(), nullptr);
                           EXPECT_EQ(WorkshopRecord()->sub_location_done, 0)
                               << "a window game does not finish the workshop";
                         }});
        // The open cupboard opens no window any more.
        auto clicked = std::make_shared<int>(0);
        steps.push_back({"click the open cupboard", [] { return WorkshopFree(); },
                         [&self, &frame, clicked] {
                           const engVector at = ClickPoint(*SceneObject("workshop_cupboard"));
                           self->Click(at.x, at.y, frame);
                           *clicked = frame;
                         }});
        steps.push_back({"no window",
                         [&frame, clicked] {
                           EXPECT_EQ(g_CurrentMiniGame, nullptr);
                           return frame - *clicked > kHotspotPatience;
                         },
                         {}});
      },
      "the cupboard");
  watch = nullptr;
  EXPECT_TRUE(fadeSeen);
  EXPECT_FALSE(fadeWhileClosing) << "the window closed during the drawer's cross-fade";
  // The flight leaves the window's game for the workshop's, so that the
  // window may close under it.
  EXPECT_TRUE(flewWithTheWorkshop) << "the flight belongs to the workshop's game";
}

// ---- The wick cupboard ----

using WickCupboardScenario = WorkshopWindowScenario;

CSubSubLocationDialog* CupboardWindow() {
  return dynamic_cast<CSubSubLocationDialog*>(Control(GL_HIDING, "subsublocation_dlg"));
}

// The window is the only dialog open and has come in all the way.
bool CupboardWindowIn() {
  const CSubSubLocationDialog* window = CupboardWindow();
  return window && GetOpenSubSubLocationDialog() == window && window->GetScalePercent() >= 100.0f &&
         window->GetDialogAlpha() >= 255.0f;
}

// Where a player clicks a window's object: the middle of its picture in the
// window's frame (its position counts from the window's corner).
engVector InCupboard(const std::string& name) {
  CWorldObject* object = SceneObject(name);
  const CSubSubLocationDialog* window = CupboardWindow();
  const engQuadSprite* image = object ? object->GetDisplayImage() : nullptr;
  if (!object || !window || !image) return engVector(-1.0f, -1.0f);
  return window->GetPos() + object->position + engVector(image->width * 0.5f, image->height * 0.5f);
}

TEST_F(WickCupboardScenario, ItsWindowShowsItsObjectsAndTakesTheirClicksOnlyWhileOpen) {
  const char* const kObjects[] = {"cupboard_inside", "cupboard_oil", "cupboard_wicks"};
  // Neither drawn (a drawing moves a sprite's draw position off the marker)
  // nor hit where the open window shows them.
  std::map<std::string, engVector> points;
  const auto markUndrawn = [&] {
    for (const char* name : kObjects) {
      auto* sprite = dynamic_cast<CSpriteWorldObject*>(SceneObject(name));
      ASSERT_NE(sprite, nullptr) << name;
      sprite->sprite_position = engVector(-5000.0f, -5000.0f);
    }
  };
  const auto expectHidden = [&](const char* when) {
    for (const char* name : kObjects) {
      auto* sprite = dynamic_cast<CSpriteWorldObject*>(SceneObject(name));
      ASSERT_NE(sprite, nullptr) << name;
      EXPECT_EQ(sprite->sprite_position, engVector(-5000.0f, -5000.0f))
          << name << " drawn " << when;
      const engVector at = points[name];
      EXPECT_NE(g_WorldObjectRegistry.PickObjectAt(at.x, at.y, nullptr, false), sprite)
          << name << " hit " << when;
    }
  };
  auto since = std::make_shared<int>(0);
  RunInWorkshop(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        steps.push_back({"the cupboard's doors",
                         [] { return WorkshopFree() && Shown(GL_HIDING, "subsublocation_btn1"); },
                         [&, since] {
                           for (const char* name : kObjects) {
                             ASSERT_NE(SceneObject(name), nullptr) << name;
                             EXPECT_EQ(SceneObject(name)->sub_object, 1) << name;
                           }
                           markUndrawn();
                           *since = frame;
                         }});
        steps.push_back(
            {"the shut cupboard a while", [&frame, since] { return frame - *since > 30; },
             [&self, &frame, kObjects] {
               // Shut, the cupboard drew none of them.
               for (const char* name : kObjects)
                 EXPECT_EQ(dynamic_cast<CSpriteWorldObject*>(SceneObject(name))->sprite_position,
                           engVector(-5000.0f, -5000.0f))
                     << name << " drawn while shut";
               const engVector at = Control(GL_HIDING, "subsublocation_btn1")->GetCenter();
               self->Click(at.x, at.y, frame);
             }});
        steps.push_back({"the window in", CupboardWindowIn, [&] {
                           EXPECT_EQ(CupboardWindow()->GetWindowId(), 1);
                           for (const char* name : kObjects) points[name] = InCupboard(name);
                           const engVector at = points["cupboard_oil"];
                           EXPECT_EQ(g_WorldObjectRegistry.PickObjectAt(at.x, at.y, nullptr, false),
                                     SceneObject("cupboard_oil"));
                           self->Click(at.x, at.y, frame);
                         }});
        steps.push_back(
            {"the flask's cork drawn", [] { return StateOf(SceneObject("cupboard_oil")) == 1; },
             [&self, &frame] {
               EXPECT_EQ(StateOf(SceneObject("cupboard_wicks")), 0);
               EXPECT_NE(GetOpenSubSubLocationDialog(), nullptr) << "the click leaves it open";
               const engVector at = ChildCenter(GL_HIDING, "subsublocation_dlg", "button_close");
               self->Click(at.x, at.y, frame);
             }});
        steps.push_back({"the window closed", [] { return WorkshopFree(); },
                         [&, since] {
                           EXPECT_EQ(CupboardWindow()->GetWindowId(), -1);
                           markUndrawn();
                           *since = frame;
                         }});
        steps.push_back({"the scene a while", [&frame, since] { return frame - *since > 30; },
                         [&] { expectHidden("after the close"); }});
      },
      "the wick cupboard");
}

// ---- The painting ----

using TBoard = std::map<TFieldCellKey, int>;

CPuzzleGame* Board() { return Inside<CPuzzleGame>(kPainting); }

TBoard Cells(const CPuzzleGame& g) {
  TBoard cells;
  for (const auto& [cell, entry] : g.field_cells) cells[cell] = entry.piece;
  return cells;
}

TFieldCellKey HomeOf(int piece) { return {piece % 3, piece / 3}; }

engVector CellMiddle(const CPuzzleGame& g, const TFieldCellKey& cell) {
  return g.board.field_data.position + engVector(static_cast<float>(cell.first) * 100.0f + 50.0f,
                                                 static_cast<float>(cell.second) * 100.0f + 50.0f);
}

// The solver's next swap: the first square off its home, taken to the
// square that stands on that home.
bool NextSwap(const TBoard& cells, TFieldCellKey& from, TFieldCellKey& to) {
  for (const auto& [cell, piece] : cells) {
    if (cell == HomeOf(piece)) continue;
    from = cell;
    to = HomeOf(piece);
    return true;
  }
  return false;
}

class PaintingWindowScenario : public WorkshopWindowScenario {
 protected:
  // One swap by two release clicks, once the squares before have landed
  // (none when the board is whole); the score rises by the swap table: with
  // m the combo, a swap that brings n > 0 squares home gives (m + (n > 1)) x
  // click_score, plus double_swap_bonus for two; the last swap also brings
  // the time bonus, handed back in `bonus`.
  static TStep Swap(CScript* const& self, int& frame, const std::string& what,
                    std::shared_ptr<int32_t> bonus) {
    auto state = std::make_shared<int>(0);
    auto expected = std::make_shared<int32_t>(0);
    auto before = std::make_shared<int32_t>(0);
    auto cells = std::make_shared<TBoard>();
    const auto left = [] {
      CPuzzleGame* open = WindowGame<CPuzzleGame>(kPainting);
      return open && !open->IsGoalReached();
    };
    return Drive(
        what, frame, [state, left] { return *state == 2 || (*state == 0 && !left()); },
        [state] {
          // A combo about to lapse is let lapse first, so the release
          // frame reads it as the click did.
          const CPuzzleGame* g = Board();
          return g && g->moving_elements.empty() &&
                 (*state == 0 || g->combo_timer <= 0.0f || g->combo_timer > 0.5f);
        },
        [&self, &frame, state, expected, before, cells, bonus, what] {
          CPuzzleGame& g = *Board();
          TFieldCellKey from, to;
          EXPECT_TRUE(NextSwap(Cells(g), from, to)) << what;
          if (*state == 0) {
            const engVector at = CellMiddle(g, from);
            self->Click(at.x, at.y, frame);
            const int piece = Cells(g)[from];
            return std::function<bool()>([state, piece] {
              if (!Board() || Board()->selected_piece != piece) return false;
              *state = 1;
              return true;
            });
          }
          *cells = Cells(g);
          const int home = 1 + ((*cells)[to] == (from.second * 3 + from.first) ? 1 : 0);
          const int m = g.combo_timer > 0.0f ? g.combo_multiplier : 1;
          *expected =
              (m + (home > 1 ? 1 : 0)) * g.click_score + (home > 1 ? g.double_swap_bonus : 0);
          *before = g_LevelScore;
          const engVector at = CellMiddle(g, to);
          self->Click(at.x, at.y, frame);
          return std::function<bool()>([state, expected, before, cells, bonus, what] {
            CPuzzleGame* open = WindowGame<CPuzzleGame>(kPainting);
            if (open && Cells(*open) == *cells) return false;
            const int32_t gained = g_LevelScore - *before;
            if (open && open->IsGoalReached())
              *bonus = gained - *expected;  // the last swap also brings the time bonus
            else
              EXPECT_EQ(gained, *expected) << what;
            *state = 2;
            return true;
          });
        });
  }
};

TEST_F(PaintingWindowScenario, CoverThenSwapsKeptAcrossTheWindowAndARestartThenSolved) {
  auto kept = std::make_shared<TBoard>();
  bool innerViewSeen = false, solved = false;
  float playedAtSolve = -1.0f;
  watch = [&] {
    if (CPuzzleGame* g = WindowGame<CPuzzleGame>(kPainting)) {
      if (g->IsGoalReached() && !g->field_cells.empty() && playedAtSolve < 0.0f)
        playedAtSolve = g->play_time;
      solved = solved || g->solved;
      if (QueryGameProgressState(kPainting) == 2 && SceneObject("painting_plate"))
        innerViewSeen = true;
    }
  };

  RunInWorkshop(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenFrom<CPuzzleGame>(self, frame, "workshop_painting", kPainting, [] {
                 return QueryGameProgressState(kPainting) == 0 && SceneObject("painting_cloth");
               }));
        steps.push_back(Drive(
            "lift the cloth", frame, [] { return Board() != nullptr; },
            [] { return Game<CPuzzleGame>(kPainting) && SceneObject("painting_cloth"); },
            [&self, &frame] {
              const engVector at = ClickPoint(*SceneObject("painting_cloth"));
              self->Click(at.x, at.y, frame);
              return std::function<bool()>(
                  [] { return StateOf(SceneObject("painting_cloth")) > 0 || Board(); });
            }));
        steps.push_back({"dealt with no square at home", [] { return Board() != nullptr; },
                         [] {
                           const TBoard cells = Cells(*Board());
                           ASSERT_EQ(cells.size(), 6u);
                           for (const auto& [cell, piece] : cells)
                             EXPECT_NE(cell, HomeOf(piece)) << "square " << piece;
                           EXPECT_EQ(Board()->GetCounterText(), "(0/6)");
                         }});
        steps.push_back(Swap(self, frame, "a first swap", std::make_shared<int32_t>(0)));
        steps.push_back({"half done", [] { return Board() && Board()->moving_elements.empty(); },
                         [kept] {
                           *kept = Cells(*Board());
                           EXPECT_FALSE(Board()->IsGoalReached());
                         }});
        Append(steps, CloseWindow(self, frame, "painting", WorkshopFree));
        Append(steps, OpenFrom<CPuzzleGame>(self, frame, "workshop_painting", kPainting,
                                            [] { return Board() != nullptr; }));
        steps.push_back({"the same board", [] { return Board() != nullptr; },
                         [kept] {
                           EXPECT_EQ(Cells(*Board()), *kept);
                           EXPECT_EQ(SceneObject("painting_cloth"), nullptr) << "no cloth again";
                         }});
        // The program ends with the window open over the half-done board.
      },
      "first run");

  auto bonus = std::make_shared<int32_t>(-1);
  RunInWorkshop(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenFrom<CPuzzleGame>(self, frame, "workshop_painting", kPainting,
                                            [] { return Board() != nullptr; }));
        steps.push_back({"the same board after the restart", [] { return Board() != nullptr; },
                         [kept] { EXPECT_EQ(Cells(*Board()), *kept); }});
        // At most five swaps bring six squares home.
        for (int n = 1; n <= 5; ++n)
          steps.push_back(Swap(self, frame, "the solver's swap " + std::to_string(n), bonus));
        steps.push_back({"the painting done", [] { return WorkshopFree(); },
                         [] {
                           CWorldObject* painting = SceneObject("workshop_painting");
                           ASSERT_NE(painting, nullptr);
                           EXPECT_EQ(StateOf(painting), 1) << "uncovered and whole";
                           EXPECT_FALSE(painting->enabled);
                           ASSERT_NE(WorkshopRecord(), nullptr);
                           EXPECT_EQ(WorkshopRecord()->sub_location_done, 0);
                         }});
      },
      "second run");
  watch = nullptr;
  EXPECT_TRUE(solved);
  EXPECT_TRUE(innerViewSeen) << "the finished painting shows with its plate";
  // The time bonus of the whole seconds played when the last square came home.
  const int seconds = static_cast<int>(playedAtSolve);
  EXPECT_EQ(*bonus, seconds < 60 ? 300 : (seconds < 180 ? 150 : 50)) << seconds << " s";
}

}  // namespace
