// The fair's match-3 boards played through the real program, headless, on
// the bundled data: the player's save puts them in the lamplighters' fair,
// so the map's "enter" leads there. The lamp stall opens the classic board,
// which bounces in and draws its cells, frame and fireflies; "group_btn"
// runs the board transition into group mode, which a way out through the
// in-game menu and back, and a restart of the program, find again with the
// same tiles. Ctrl lets the player peek under the tiles; with "cheats_on"
// F5 ends the level: the lantern piece flies into the static inventory,
// "exit_splash" shows the score, and its OK goes back to the fair without
// the board's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/player/ControllerFlags.h"
#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/NumberFormat.h"
#include "engine/TextConvert.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/GameType.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr int kFair = 3;
constexpr int kLampBoard = 1;  // the lamp stall's game record
constexpr int kCtrl = 17, kF5 = 0x74;

CWorldObject* SceneObject(const std::string& type) {
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (const THidingObjectDesc* desc = object->GetDescription(); desc && desc->type == type)
        return object.get();
  return nullptr;
}

// The fair plays and nothing stands over it.
bool FairFree() {
  return g_CurrentGame && g_CurrentGameDesc && g_CurrentGameDesc->unique_name == "fair" &&
         !g_CurrentMiniGame && g_WindowOpenness == 0 && !HasModalDialogs() &&
         !Shown(GL_HIDING, "hint_splash") && !Shown(GL_HIDING, "promt_dialog") &&
         SceneObject("stall_lamps");
}

// The lamp stall's board, once it plays in front of everything.
CMatch3* Board() {
  auto* board = dynamic_cast<CMatch3*>(g_CurrentGame);
  return board && g_CurrentGameDesc && g_CurrentGameDesc->n == kLampBoard && !HasModalDialogs()
             ? board
             : nullptr;
}

// The board has bounced in, no transition runs and no tile moves.
bool BoardSettled() {
  const CMatch3* board = Board();
  if (!board || board->pop_in || board->board_state != M3_BOARD_PLAY) return false;
  return board->board.fall_phase == 0 && board->board.action_state == 0 &&
         !board->board.tiles.empty();
}

// The colour of every cell's tile.
std::map<int, int> Tiles() {
  std::map<int, int> colours;
  if (const CMatch3* board = Board())
    for (const auto& [cell, tile] : board->board.tiles) colours[cell] = tile ? tile->colour : -1;
  return colours;
}

bool Holds(const std::string& item) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  const std::vector<TInventoryItemState>& items =
      profile->progress.GetLocationState(g_CurrentPlayer).items;
  return std::any_of(items.begin(), items.end(),
                     [&](const TInventoryItemState& entry) { return entry.name == item; });
}

class Match3Scenario : public ScenarioTest {
 protected:
  Match3Scenario() { options.switches = "cheats_on"; }

  // Turns the guide's welcome, the prompts and the tutorial pages away as a
  // player does, then runs the script.
  void Run(CScript& script, int& frame, const std::function<void()>& watch) {
    const auto run = script.Observer(frame);
    options.frameObserver = [&](int shown) {
      TurnPopupsAway(script, shown);
      watch();
      run(shown);
    };
    EXPECT_EQ(RunGame(options), 0);
  }

  // From the main menu to the fair; with `makeProfile` the player is made
  // first and the save put in the fair through the profile code.
  std::vector<TStep> IntoTheFair(CScript* const& script, int& frame, bool makeProfile) {
    return StepsIntoSubLocation(script, frame, makeProfile, kFair, "the fair",
                                [] { return FairFree(); });
  }
};

// From the fair or from the board where the player left: the board in
// group mode with the tiles it had.
std::vector<TStep> BackToTheGroupBoard(CScript* const& script, const int& frame,
                                       const std::map<int, int>& kept) {
  return {
      {"the lamp stall's board again",
       [&script, &frame] {
         if (FairFree() && frame % 60 == 0) {
           const engVector at = ClickPoint(*SceneObject("stall_lamps"));
           script->Click(at.x, at.y, frame);
         }
         return BoardSettled();
       },
       [&kept] {
         EXPECT_EQ(Board()->board.game_type, M3_GAME_GROUP);
         EXPECT_EQ(Tiles(), kept);
         EXPECT_TRUE(Shown(GL_HIDING, "group_btn"));
       }},
  };
}

TEST_F(Match3Scenario, TheLampStallsBoardKeepsItsTypeAndEndsIntoTheInventory) {
  std::map<int, int> kept;
  std::set<int> boardStates;
  float smallest = 1000.0f, largest = 1000.0f;
  bool firefliesBehind = false, firefliesFront = false;
  const auto watch = [&] {
    const CMatch3* board = Board();
    if (!board) return;
    boardStates.insert(board->board_state);
    if (board->pop_in) {
      smallest = std::min(smallest, board->board_scale);
      largest = std::max(largest, board->board_scale);
    }
    firefliesBehind |= board->back_fx[0] != -1 && g_ParticleManager.IsAlive(board->back_fx[0]);
    firefliesFront |= board->back_fx[1] != -1 && g_ParticleManager.IsAlive(board->back_fx[1]);
  };
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheFair(self, frame, true);
    const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
    const std::vector<TStep> play = {
        {"click the lamp stall", [] { return FairFree(); },
         [&] { clickAt(ClickPoint(*SceneObject("stall_lamps"))); }},
        // The board bounces in; its fireflies start behind and in front of it.
        {"the classic board",
         [&] {
           return BoardSettled() && firefliesBehind && firefliesFront &&
                  Board()->tutorial_delay < -0.5f;
         },
         [&] {
           const CMatch3* board = Board();
           EXPECT_EQ(board->board.game_type, M3_GAME_CLASSIC);
           EXPECT_LT(smallest, 850.0f);
           EXPECT_GT(largest, 1050.0f);
           EXPECT_NE(board->border_sprite, nullptr);
           EXPECT_NE(board->dynamic_border_sprite, nullptr);
           for (const auto& [cell, tile] : board->board.tiles) EXPECT_GT(tile->draw_alpha, 0.0f);
           EXPECT_TRUE(Shown(GL_HIDING, "classic_btn"));
           EXPECT_TRUE(Shown(GL_HIDING, "group_btn"));
           EXPECT_TRUE(Shown(GL_HIDING, "inventory"));
           boardStates.clear();
           clickAt(Control(GL_HIDING, "group_btn")->GetCenter());
         }},
        // Its page of the tutorial has come and gone.
        {"the group board",
         [] {
           return BoardSettled() && Board()->board.game_type == M3_GAME_GROUP &&
                  Board()->tutorial_delay < -0.5f;
         },
         [&] {
           EXPECT_EQ(boardStates, (std::set<int>{M3_BOARD_PLAY, M3_BOARD_FLY_OUT,
                                                 M3_BOARD_CROSS_FADE, M3_BOARD_SETTLE}));
           kept = Tiles();
           self->Key(kEscape, frame);
         }},
        {"in-game menu",
         [] {
           return ChildShown(GL_HIDING, "menu_dialog", "button_menu") || InLayer(GL_MAIN_MENU);
         },
         [&] {
           if (!InLayer(GL_MAIN_MENU))
             clickAt(ChildCenter(GL_HIDING, "menu_dialog", "button_menu"));
         }},
        {"the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
         [&] { clickAt(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
        {"the map again",
         [&] {
           if (ChildShown(GL_HIDING, "global_map_dialog", "enter") && frame % 60 == 0)
             clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter"));
           return g_CurrentGame && !Shown(GL_HIDING, "global_map_dialog");
         },
         {}},
    };
    steps.insert(steps.end(), play.begin(), play.end());
    const std::vector<TStep> back = BackToTheGroupBoard(self, frame, kept);
    steps.insert(steps.end(), back.begin(), back.end());
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame, watch);
    ASSERT_TRUE(script.Finished()) << "first run stuck at: " << script.Stuck();
  }

  // The second run starts from the player's saved files.
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheFair(self, frame, false);
    steps.pop_back();  // the save may stand in the board itself
    steps.push_back({"the village again",
                     [&] {
                       if (!g_CurrentGame && ChildShown(GL_HIDING, "global_map_dialog", "enter") &&
                           frame % 60 == 0) {
                         const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
                         self->Click(at.x, at.y, frame);
                       }
                       return g_CurrentGame && !Shown(GL_HIDING, "global_map_dialog");
                     },
                     {}});
    const std::vector<TStep> back = BackToTheGroupBoard(self, frame, kept);
    steps.insert(steps.end(), back.begin(), back.end());
    std::string score, levelScore;
    const std::vector<TStep> play = {
        // Holding Ctrl fades the tiles to show the cells; letting go brings
        // them back.
        {"Ctrl held", [] { return true; },
         [] { PostWindowEvent(platEventType::KeyDown, kCtrl, 0, 0); }},
        {"the tiles faded",
         [] {
           const CMatch3* board = Board();
           if (!board || board->ctrl_fade > 0.0f) return false;
           return std::all_of(board->board.tiles.begin(), board->board.tiles.end(),
                              [](const auto& entry) { return entry.second->draw_alpha <= 0.0f; });
         },
         [] { PostWindowEvent(platEventType::KeyUp, kCtrl, 0, 0); }},
        {"the tiles back",
         [] {
           const CMatch3* board = Board();
           return board &&
                  std::all_of(board->board.tiles.begin(), board->board.tiles.end(),
                              [](const auto& entry) { return entry.second->draw_alpha >= 255.0f; });
         },
         [&] { self->Key(kF5, frame); }},
        // F5 ends the level: the lantern's cap flies to the static inventory,
        // the tiles fly out and the splash tells the score.
        {"the lantern cap won",
         [] {
           const auto* board = dynamic_cast<CMatch3*>(g_CurrentGame);
           return board && board->artefact_given;
         },
         {}},
        {"the board leaves",
         [] {
           const auto* board = dynamic_cast<CMatch3*>(g_CurrentGame);
           return board && board->board_leaving;
         },
         [] { EXPECT_TRUE(Holds("lantern_cap")); }},
        {"the exit splash", [] { return ChildShown(GL_HIDING, "exit_splash", "button_ok"); },
         [&] {
           EXPECT_TRUE(Holds("lantern_cap"));
           if (const auto* text =
                   dynamic_cast<const CText*>(Child(GL_HIDING, "exit_splash", "score")))
             score = std::string(text->GetText().begin(), text->GetText().end());
           levelScore = std::to_string(g_LevelScore);
           // The results panel's total, the player's rank and the time played.
           const auto text = [](const char* name) {
             const auto* shown = dynamic_cast<const CText*>(Child(GL_HIDING, "exit_splash", name));
             return shown ? shown->GetText() : std::u16string(u"?");
           };
           EXPECT_EQ(text("game_score"), FormatThousands(g_LevelScore));
           EXPECT_EQ(text("bonus"), u"0");
           std::u16string rank;
           ASSERT_TRUE(Utf8ToWide(g_ProfileManager.GetCurrentProfile()->GetRankName(), rank));
           EXPECT_EQ(text("rank"), rank);
           EXPECT_NE(text("time_btn_int").find(u':'), std::u16string::npos);
           self->Click(ChildCenter(GL_HIDING, "exit_splash", "button_ok").x,
                       ChildCenter(GL_HIDING, "exit_splash", "button_ok").y, frame);
         }},
        {"the fair after the board", [] { return FairFree(); },
         [] {
           for (const char* name : {"classic_btn", "group_btn", "spend_btn", "stretch_btn",
                                    "gun_btn", "left_rotate_btn", "right_rotate_btn", "clicks_text",
                                    "inventory", "exit_splash"}) {
             const CBaseGui* control = Control(GL_HIDING, name);
             ASSERT_NE(control, nullptr) << name;
             EXPECT_FALSE(control->IsVisible()) << name;
           }
           EXPECT_TRUE(Holds("lantern_cap"));
           RequestQuit();
         }},
    };
    steps.insert(steps.end(), play.begin(), play.end());
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame, watch);
    ASSERT_TRUE(script.Finished()) << "second run stuck at: " << script.Stuck();
    EXPECT_EQ(score, levelScore);
  }
}

}  // namespace
