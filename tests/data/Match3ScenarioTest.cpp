// The fair's match-3 boards played through the real program, headless, on
// the bundled data: the player's save puts them in the lamplighters' fair,
// so the map's "enter" leads there. The lamp stall opens the classic board,
// which bounces in and draws its cells, frame and fireflies; "group_btn"
// runs the board transition into group mode, which a way out through the
// in-game menu and back, and a restart of the program, find again with the
// same tiles. Ctrl lets the player peek under the tiles; with "cheats_on"
// F5 ends the level: the lantern piece flies into the static inventory,
// "exit_splash" shows the score, and its OK goes back to the fair without
// the board's buttons. The prism lying by the fair's noticeboard goes into
// the fair's own strip; the noticeboard's small board opens in a window over
// the fair, where the prism dropped on a tile takes every tile of its colour
// at once; the board, left halfway, is found again when reopened and after a
// restart, and played to its goal the window closes with the game finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Match3Player.h"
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
#include "games/FlyingObjects.h"
#include "games/GameType.h"
#include "games/InventoryStrip.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/Text.h"
#include "gui/hud/InventoryWidget.h"
#include "match3/Match3Game.h"
#include "match3/Match3Mini.h"
#include "match3/Match3WorldObject.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"
#include "xml/Match3Serialize.h"
#include "xml/MiniGameState.h"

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
std::map<int, int> TilesOf(const CMatch3& board) {
  std::map<int, int> colours;
  for (const auto& [cell, tile] : board.board.tiles) colours[cell] = tile ? tile->colour : -1;
  return colours;
}
// The board's tiles on the cells of `kept` (a restored board fills a cell
// that was empty).
std::map<int, int> OnCellsOf(const CMatch3& board, const std::map<int, int>& kept) {
  std::map<int, int> colours;
  for (const auto& [cell, tile] : board.board.tiles)
    if (kept.contains(cell)) colours[cell] = tile ? tile->colour : -1;
  return colours;
}
// The hits the board's counter cells still take before it is won.
int CounterHitsLeft(const CMatch3& board) {
  int left = 0;
  for (int cell = 0; cell < board.board.CellCount(); ++cell)
    if (board.board.raw_type[static_cast<size_t>(cell)] == CELL_COUNTER)
      left += board.board.GetRemainingHits(cell);
  return left;
}
std::map<int, int> Tiles() {
  const CMatch3* board = Board();
  return board ? TilesOf(*board) : std::map<int, int>();
}

bool Holds(const std::string& item) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  const std::vector<TInventoryItemState>& items =
      profile->progress.GetLocationState(g_CurrentPlayer).items;
  return std::any_of(items.begin(), items.end(),
                     [&](const TInventoryItemState& entry) { return entry.name == item; });
}

constexpr int kNoticeBoard = 10;  // the noticeboard's window game

// The noticeboard's small board in its window, open all the way, nothing
// over it.
CMatch3Mini* Mini() {
  const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
  if (!rec || rec->n != kNoticeBoard || g_WindowOpenness < 255 ||
      !Shown(GL_HIDING, "CloseMiniWindowBtn") || HasModalDialogs() ||
      Shown(GL_HIDING, "tutorial_splash") || Shown(GL_HIDING, "tutorial_hint_splash"))
    return nullptr;
  return dynamic_cast<CMatch3Mini*>(g_CurrentMiniGame);
}

// The small board has popped in, its first falls are over, its tutorial
// page has come and gone, and it waits for a move.
bool MiniWaiting() {
  CMatch3Mini* mini = Mini();
  return mini && !mini->pop_in && mini->board_state == M3_BOARD_PLAY &&
         mini->board.fall_speed == 1.0f && mini->tutorial_delay < -0.5f &&
         Match3Player(*mini).Still();
}

// The fair counted the small board finished: the noticeboard's step is done
// (it takes no more clicks) and the board's saved text is forgotten.
bool MiniFinished() {
  const CWorldObject* noticeboard = SceneObject("fair_noticeboard");
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* fair = profile ? profile->progress.FindGameProgress(kFair) : nullptr;
  if (!noticeboard || !fair) return false;
  const auto text = fair->game_texts.find(kNoticeBoard);
  return !noticeboard->enabled && (text == fair->game_texts.end() || text->second.empty());
}

// The uses of the item in the player's inventory list.
int Uses(const std::string& item) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return 0;
  const TInventoryItemState* entry =
      FindInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items, item);
  return entry ? entry->count : 0;
}

// The middle of the item's slot in the strip, (-1, -1) when it has none.
engVector SlotCentre(const std::string& item) {
  IInventoryStrip* strip = FindInventoryStrip();
  const int index = strip ? strip->SlotIndex(item) : -1;
  return index < 0 ? engVector(-1.0f, -1.0f)
                   : strip->SlotPos(index, true) + engVector(24.0f, 24.0f);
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

// The prism lying by the noticeboard is picked up into the fair's own strip
// (the static inventory holds the boards' items); the noticeboard opens its
// small board in a window over the fair, where the prism dropped on a tile
// takes every tile of that colour in the frame of the drop and is used up.
// Left halfway, the board is the same when its window opens again, in the
// save, and after a restart; played on, its goal closes the window and the
// fair counts it finished.
TEST_F(Match3Scenario, TheNoticeboardsBoardTakesThePrismAndKeepsItsTilesUntilWon) {
  std::map<int, int> kept;
  std::vector<int> keptHits;
  {
    CScript* self = nullptr;
    int frame = 0;
    Match3Hand hand(self, frame);
    const auto clickAt = [&](const engVector& at) { self->Click(at.x, at.y, frame); };
    std::set<const CMatch3WorldObject*> prismTiles;
    engVector aim;
    int colour = -1;
    bool prismChecked = false;
    int moves = 0, still = 0;
    // Half the counter hits of the dealt board.
    int hitsKept = 0;
    // In the frame the prism is used up, none of the tiles of its colour
    // stands on the board any more.
    // Frames the waiting board has kept every tile where it was: a cage
    // broken by the last move lets its tile fall only some frames later.
    int stable = 0;
    std::map<int, int> last;
    const auto watch = [&] {
      if (const CMatch3Mini* waiting = MiniWaiting() ? Mini() : nullptr) {
        std::map<int, int> now = TilesOf(*waiting);
        stable = now == last ? stable + 1 : 0;
        last = std::move(now);
      } else {
        stable = 0;
      }
      const auto* mini = dynamic_cast<const CMatch3Mini*>(g_CurrentMiniGame);
      if (!mini || prismTiles.empty() || prismChecked || Uses("tri") != 0) return;
      prismChecked = true;
      for (const auto& [cell, tile] : mini->board.tiles)
        EXPECT_FALSE(prismTiles.contains(tile)) << "cell " << cell;
      EXPECT_TRUE(mini->accepted_anims.empty());
    };
    std::vector<TStep> steps = IntoTheFair(self, frame, true);
    const std::vector<TStep> play = {
        {"the prism by the noticeboard",
         [] { return FairFree() && SceneObject("tri") && SceneObject("fair_noticeboard"); },
         [&] {
           EXPECT_EQ(Uses("tri"), 0);
           clickAt(ClickPoint(*SceneObject("tri")));
         }},
        {"the prism in the fair's strip",
         [&] {
           if (Shown(GL_HIDING, "Get_Object") && frame % 30 == 0)
             clickAt(ChildCenter(GL_HIDING, "Get_Object", "ok"));
           return FairFree() && !SceneObject("tri") && Uses("tri") == 1 &&
                  g_FlyingObjectCount == 0 && SlotCentre("tri").x >= 0.0f;
         },
         [&] {
           // The strip is the toolbar's, not the boards' static inventory.
           EXPECT_FALSE(g_InventoryInLayer);
           EXPECT_FALSE(FindInventoryStrip()->InLayer());
           clickAt(ClickPoint(*SceneObject("fair_noticeboard")));
         }},
        // The window stands over the fair, which stays the current game.
        {"the noticeboard's board", [] { return MiniWaiting(); },
         [&] {
           EXPECT_EQ(g_CurrentGameDesc->unique_name, "fair");
           EXPECT_FALSE(g_InventoryInLayer);
           CMatch3Mini& mini = *Mini();
           EXPECT_EQ(mini.board.width, 6);
           EXPECT_EQ(mini.board.height, 6);
           hitsKept = CounterHitsLeft(mini) / 2;
           EXPECT_GT(hitsKept, 0);
           Match3Player player(mini);
           // The colour with the most tiles on playing cells.
           std::map<int, std::vector<int>> byColour;
           for (const auto& [cell, tile] : mini.board.tiles) {
             const int kind = mini.board.GetCellKind(cell);
             if (tile && (kind == CELL_NORMAL || kind == CELL_COUNTER) &&
                 player.GroupColour(cell) != -1)
               byColour[tile->colour].push_back(cell);
           }
           ASSERT_FALSE(byColour.empty());
           const auto most = std::max_element(
               byColour.begin(), byColour.end(),
               [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
           int target = -1;
           colour = most->first;
           for (int cell : most->second) {
             prismTiles.insert(mini.board.GetTileAt(cell));
             if (target == -1 && player.Reachable(cell)) target = cell;
           }
           ASSERT_NE(target, -1);
           aim = player.Centre(target);
           // The strip gives its item to the hand by a click.
           clickAt(SlotCentre("tri"));
         }},
        {"the prism in hand",
         [] {
           const IInventoryStrip* strip = FindInventoryStrip();
           return strip && strip->HoldState() == kStripHolding;
         },
         [&] { PostWindowEvent(platEventType::MouseMove, 0, aim.x, aim.y); }},
        // Carried over a tile, the prism lights the tiles of its colour; a
        // click lets it go.
        {"the prism's colour lit",
         [] {
           const CMatch3Mini* mini = Mini();
           return mini && !mini->aimed.empty();
         },
         [&] {
           for (const auto& [tile, cell] : Mini()->aimed) EXPECT_EQ(tile->colour, colour) << cell;
           clickAt(aim);
         }},
        {"the prism used", [&] { return prismChecked && MiniWaiting(); },
         [&] {
           EXPECT_EQ(Uses("tri"), 0);
           EXPECT_LT(SlotCentre("tri").x, 0.0f);
         }},
        // Two moves, and the window closed halfway. A move is made only
        // while more than half the counter hits are left: the prism and a
        // lucky deal's cascades could otherwise win the board.
        {"two moves",
         [&] {
           if (hand.Busy()) return false;
           if (ChildShown(GL_HIDING, "restart_splash", "button_cancel")) {
             if (frame % 30 == 0)
               clickAt(ChildCenter(GL_HIDING, "restart_splash", "button_cancel"));
             return false;
           }
           still = MiniWaiting() ? still + 1 : 0;
           if (still < 6) return false;
           if (moves == 2 || CounterHitsLeft(*Mini()) <= hitsKept) return stable >= 60;
           const std::vector<TMatch3Stroke> strokes = Match3Player(*Mini()).NextMove();
           if (strokes.empty()) return false;  // until the board asks to be dealt again
           hand.Queue(strokes);
           ++moves;
           still = 0;
           return false;
         },
         [&] {
           const CMatch3Mini& mini = *Mini();
           EXPECT_FALSE(mini.board.goal_reached);
           kept = TilesOf(mini);
           keptHits = mini.board.hits_done;
           clickAt(Control(GL_HIDING, "CloseMiniWindowBtn")->GetCenter());
         }},
        {"the fair again", [] { return FairFree(); },
         [&] {
           EXPECT_FALSE(MiniFinished());
           EXPECT_EQ(SceneObject("tri"), nullptr);
           clickAt(ClickPoint(*SceneObject("fair_noticeboard")));
         }},
        {"the same board reopened", [] { return MiniWaiting(); },
         [&] {
           EXPECT_EQ(OnCellsOf(*Mini(), kept), kept);
           EXPECT_EQ(Mini()->board.hits_done, keptHits);
           self->Key(kEscape, frame);
         }},
        {"in-game menu", [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
         [&] { clickAt(ChildCenter(GL_HIDING, "menu_dialog", "button_menu")); }},
        {"the main menu", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
         [&] {
           // The save holds the small board as it was left.
           const TProfile* profile = g_ProfileManager.GetCurrentProfile();
           const TGameProgress* fair =
               profile ? profile->progress.FindGameProgress(kFair) : nullptr;
           ASSERT_NE(fair, nullptr);
           const auto text = fair->game_texts.find(kNoticeBoard);
           ASSERT_NE(text, fair->game_texts.end());
           TMatch3Serialize state;
           ASSERT_TRUE(ReadMiniGameState(text->second.c_str(), &state));
           std::map<int, int> saved;
           for (size_t k = 0; k < state.objects_matrix.size(); ++k)
             if (kept.contains(int(k))) saved[int(k)] = state.objects_matrix[k];
           EXPECT_EQ(saved, kept);
           RequestQuit();
         }},
    };
    steps.insert(steps.end(), play.begin(), play.end());
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame, watch);
    ASSERT_TRUE(script.Finished()) << "first run stuck at: " << script.Stuck();
    EXPECT_TRUE(prismChecked);
  }

  // The second run starts from the player's saved files.
  {
    CScript* self = nullptr;
    int frame = 0;
    Match3Hand hand(self, frame);
    int moves = 0, still = 0;
    // The hits the board's counter cells had left when last seen.
    int hitsLeft = -1;
    const auto watch = [&] {
      if (auto* mini = dynamic_cast<CMatch3Mini*>(g_CurrentMiniGame))
        hitsLeft = CounterHitsLeft(*mini);
    };
    std::vector<TStep> steps = IntoTheFair(self, frame, false);
    const std::vector<TStep> play = {
        {"the noticeboard's board as it was",
         [&] {
           if (FairFree() && frame % 60 == 0) {
             const engVector at = ClickPoint(*SceneObject("fair_noticeboard"));
             self->Click(at.x, at.y, frame);
           }
           return MiniWaiting();
         },
         [&] {
           EXPECT_EQ(OnCellsOf(*Mini(), kept), kept);
           EXPECT_EQ(Mini()->board.hits_done, keptHits);
           EXPECT_EQ(Uses("tri"), 0);
         }},
        // Played on by the scripted player; a board without a move asks to
        // be dealt again and is answered as the stalls' boards are.
        {"the board won and its window closed",
         [&] {
           if (!g_CurrentMiniGame && moves > 0) return FairFree();
           if (hand.Busy()) return false;
           if (ChildShown(GL_HIDING, "restart_splash", "button_cancel")) {
             if (frame % 30 == 0) {
               const engVector at = ChildCenter(GL_HIDING, "restart_splash", "button_cancel");
               self->Click(at.x, at.y, frame);
             }
             return false;
           }
           still = MiniWaiting() ? still + 1 : 0;
           if (still < 6) return false;
           const std::vector<TMatch3Stroke> strokes = Match3Player(*Mini()).NextMove();
           if (strokes.empty()) return false;
           hand.Queue(strokes);
           ++moves;
           still = 0;
           return false;
         },
         [&] {
           EXPECT_LE(moves, 80);
           EXPECT_EQ(hitsLeft, 0);
           EXPECT_TRUE(MiniFinished());
           RequestQuit();
         }},
    };
    steps.insert(steps.end(), play.begin(), play.end());
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame, watch);
    ASSERT_TRUE(script.Finished()) << "second run stuck at: " << script.Stuck();
  }
}

}  // namespace
