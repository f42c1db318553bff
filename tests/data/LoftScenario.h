// The puzzle rooms of the bundled village (the loft and the workroom) as the
// puzzle scenarios reach them: the player's save puts them in the room, so
// the map's "enter" leads there; what is open there and where an element
// takes a click.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/TemplateMiniGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/hud/XPalette.h"
#include "world/ControllerState.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

inline constexpr int kLoft = 2;
inline constexpr int kWorkroom = 4;

// The scene's first object whose description has that type.
inline CWorldObject* LoftObject(const std::string& type) {
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object->GetDescription(); desc && desc->type == type)
        return object.get();
  return nullptr;
}

// A puzzle room plays and nothing stands over it.
inline bool LoftFree() {
  return g_CurrentGame && g_CurrentGameDesc &&
         (g_CurrentGameDesc->unique_name == "loft" ||
          g_CurrentGameDesc->unique_name == "workroom") &&
         !g_CurrentMiniGame && g_WindowOpenness == 0 && !HasModalDialogs() &&
         !Shown(GL_HIDING, "hint_splash") && !Shown(GL_HIDING, "promt_dialog");
}

// The window of the record is open all the way, its close button pressable.
inline bool WindowOpen(int game) {
  const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
  return rec && rec->n == game && g_WindowOpenness >= 255 && Shown(GL_HIDING, "CloseMiniWindowBtn");
}

// The puzzle game in the window, open all the way.
inline CTemplateMiniGame* Puzzle() {
  const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
  if (!rec || !WindowOpen(rec->n)) return nullptr;
  return dynamic_cast<CTemplateMiniGame*>(g_CurrentMiniGame);
}

// The record's puzzle game in the window, open all the way, as a T.
template <class T>
T* Open(int game) {
  return WindowOpen(game) ? dynamic_cast<T*>(Puzzle()) : nullptr;
}

// The record's game in its window, open all the way, as a T.
template <class T>
T* Game(int n) {
  return WindowOpen(n) ? dynamic_cast<T*>(g_CurrentMiniGame) : nullptr;
}

// The record's game while its window has it, also while a finished game's
// window closes.
template <class T>
T* WindowGame(int n) {
  if (!g_CurrentGameDesc) return nullptr;
  const auto at = g_CurrentGameDesc->open_windows.find(n);
  return at != g_CurrentGameDesc->open_windows.end() && at->second
             ? dynamic_cast<T*>(at->second->window_game)
             : nullptr;
}

// The game in the window plays its inside view (its top view done).
template <class T>
T* Inside(int n) {
  T* game = Game<T>(n);
  return game && QueryGameProgressState(n) == 1 ? game : nullptr;
}

// A point of the element's picture that the game's hit test gives to it,
// searched from the picture's middle outwards.
inline engVector ElementPoint(CTemplateMiniGame& game, int index) {
  TSpriteStates& e = game.desc.Sprites_Desc_States.at(static_cast<size_t>(index));
  engQuadSprite* sprite = CTemplateMiniGame::TestSpriteOf(e);
  if (!sprite) return game.board.field_data.position + e.position;
  const engVector middle = game.board.field_data.position + e.position -
                           engVector(sprite->hotX, sprite->hotY) +
                           engVector(sprite->width, sprite->height) * 0.5f;
  const float reach = std::max(sprite->width, sprite->height) * 0.5f;
  for (float r = 0.0f; r <= reach; r += 2.0f)
    for (const engVector& step :
         {engVector(0, 1), engVector(0, -1), engVector(1, 0), engVector(-1, 0)}) {
      const engVector at = middle + step * r;
      if (game.HitTestElement(at, nullptr) == &e) return at;
    }
  ADD_FAILURE() << "no point of element " << index << " takes a click";
  return middle;
}
// The HUD's palette, and where the player takes its brush (by its tip, the
// part that takes paint) and touches a paint's pot, in its big form.
inline CXPalette* Palette() {
  return dynamic_cast<CXPalette*>(g_GuiManager.GetDialog(GL_HIDING, "main_palette"));
}
inline engVector BrushTip(CXPalette& palette, int brush) {
  return palette.GetPos() + palette.FindBrush(brush)->position_big + engVector(18.0f, 145.0f);
}
inline engVector PotMiddle(CXPalette& palette, int paint) {
  return palette.GetPos() + palette.FindPaint(paint)->position_big + engVector(30.0f, 32.0f);
}

class LoftScenario : public ScenarioTest {
 protected:
  // Turns the guide's welcome and the prompts away as a player does, then
  // runs the script; notes every puzzle record whose game is seen solved.
  void Run(CScript& script, int& frame) {
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      TurnPopupsAway(script, shown);
      // A finished game leaves the window's current game at once but stays
      // with its record until the window has closed.
      if (g_CurrentGameDesc)
        for (const auto& [n, rec] : g_CurrentGameDesc->open_windows)
          if (auto* game = rec ? dynamic_cast<CTemplateMiniGame*>(rec->window_game) : nullptr;
              game && game->IsSolved())
            solvedSeen[n] = true;
      if (watch) watch();
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
  }

  // From the main menu to the loft; with `makeProfile` the player is made
  // first and the save put in the loft through the profile code.
  std::vector<TStep> IntoTheLoft(CScript* const& script, int& frame, bool makeProfile) {
    return StepsIntoSubLocation(script, frame, makeProfile, kLoft, "the loft",
                                [] { return LoftFree() && LoftObject("loft_owl"); });
  }
  // The same into the workroom.
  std::vector<TStep> IntoTheWorkroom(CScript* const& script, int& frame, bool makeProfile) {
    return StepsIntoSubLocation(script, frame, makeProfile, kWorkroom, "the workroom",
                                [] { return LoftFree() && LoftObject("hourglass"); });
  }

  // Steps that open the record's window from its hotspot in the loft and
  // wait until `arrived` holds (by default: its game open all the way); a
  // click the loft did not take (it still plays, no window opening) is given
  // again.
  static std::vector<TStep> OpenWindow(CScript* const& self, int& frame, const std::string& hotspot,
                                       int game, std::function<bool()> arrived = {}) {
    if (!arrived) arrived = [game] { return Open<CTemplateMiniGame>(game) != nullptr; };
    auto clicked = std::make_shared<int>(0);
    const auto click = [&self, &frame, hotspot, clicked] {
      const engVector at = ClickPoint(*LoftObject(hotspot));
      self->Click(at.x, at.y, frame);
      *clicked = frame;
    };
    return {
        {"click the " + hotspot, [hotspot] { return LoftFree() && LoftObject(hotspot); }, click},
        {"the game of record " + std::to_string(game),
         [game, click, clicked, &frame, arrived] {
           if (arrived()) return true;
           if (frame - *clicked > kHotspotPatience && LoftFree()) {
             std::fprintf(stderr, "the click on record %d's hotspot was not taken\n", game);
             click();
           }
           return false;
         },
         {}},
    };
  }
  // A step that acts until `done` holds: whenever `ready` holds and the
  // previous action was taken, `act` clicks once more and answers what shows
  // its click taken; a click nothing took is given again.
  static TStep Drive(const std::string& what, int& frame, std::function<bool()> done,
                     std::function<bool()> ready, std::function<std::function<bool()>()> act) {
    auto taken = std::make_shared<std::function<bool()>>();
    auto at = std::make_shared<int>(0);
    return {what,
            [=, &frame] {
              if (*taken) {
                if (!(*taken)()) {
                  if (frame - *at > kHotspotPatience) {
                    std::fprintf(stderr, "a click of \"%s\" was not taken\n", what.c_str());
                    *taken = nullptr;
                  }
                  return false;
                }
                *taken = nullptr;
              }
              if (done()) return true;
              if (!ready()) return false;
              *taken = act();
              *at = frame;
              return false;
            },
            {}};
  }

  // Steps that close the open window with its button until the room plays
  // (`back`, by default the loft or the workroom).
  static std::vector<TStep> CloseWindow(CScript* const& self, int& frame, const std::string& what,
                                        std::function<bool()> back = LoftFree) {
    return {
        {"close the " + what, [] { return Shown(GL_HIDING, "CloseMiniWindowBtn"); },
         [&self, &frame] {
           const engVector at = Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter();
           self->Click(at.x, at.y, frame);
         }},
        {what + " closed", std::move(back), {}},
    };
  }
  // Steps that take the palette's brush (beside the painting game's window)
  // and dip it in the paint.
  static std::vector<TStep> DipBrush(CScript* const& self, int& frame, int paint) {
    return {
        // A note may still stand over the screen.
        {"take the brush",
         [] {
           return Palette() && Palette()->GetState() != PS_BRUSH_TAKEN &&
                  !Shown(GL_HIDING, "hint_obj_dialog");
         },
         [&self, &frame] {
           const engVector at = BrushTip(*Palette(), 1);
           self->Click(at.x, at.y, frame);
         }},
        {"dip it in paint " + std::to_string(paint),
         [] { return Palette()->GetState() == PS_BRUSH_TAKEN; },
         [&self, &frame, paint] {
           const engVector at = PotMiddle(*Palette(), paint);
           self->Click(at.x, at.y, frame);
         }},
        {"the brush in paint " + std::to_string(paint),
         [paint] {
           int chosen[2] = {-1, -1};
           return Palette()->GetState() == PS_BRUSH_PAINTED && Palette()->GetSelection(chosen) &&
                  chosen[0] == 1 && chosen[1] == paint;
         },
         {}},
    };
  }
  // Runs the steps, then quits; fails naming the run and the step still
  // waiting.
  void RunSteps(std::vector<TStep> steps, int& frame, CScript*& self, const std::string& run) {
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << run << " stuck at: " << script.Stuck();
  }
  using Play = std::function<void(std::vector<TStep>&, CScript* const&, int&)>;
  // One run of the program into the loft or the workroom, then the steps
  // `play` adds; a new player on the first run, the saved one after.
  void RunInLoft(bool newPlayer, const Play& play, const std::string& what) {
    RunIn(false, newPlayer, play, what);
  }
  void RunInWorkroom(bool newPlayer, const Play& play, const std::string& what) {
    RunIn(true, newPlayer, play, what);
  }
  static void Append(std::vector<TStep>& steps, std::vector<TStep> more) {
    steps.insert(steps.end(), more.begin(), more.end());
  }

  void RunIn(bool workroom, bool newPlayer, const Play& play, const std::string& what) {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps =
        workroom ? IntoTheWorkroom(self, frame, newPlayer) : IntoTheLoft(self, frame, newPlayer);
    play(steps, self, frame);
    RunSteps(std::move(steps), frame, self, what);
  }

  // Frames a hotspot's click may take to open its window.
  static constexpr int kHotspotPatience = 120;

  std::map<int, bool> solvedSeen;
  // Called every frame before the script, also while a step waits: for
  // what lasts too short for a step to see.
  std::function<void()> watch;
};
