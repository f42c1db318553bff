// The board game's start-up, its parameters, the remembered type, the type
// change with its board transition, and what destruction leaves behind.
#include <algorithm>

#include "BoardGameFixture.h"
#include "app/player/GameProgress.h"
#include "gui/CheckBox.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"

namespace {

// One row of the parameter table: the parameters given to the start, then the six values the board
// must hold afterwards. A goal of -1 means that no goal was set, and a limit of 0 that clicks are
// not limited.
struct ParamCase {
  std::vector<std::string> params;
  int goal, amount, bonus, counter, retry, limit;
};

}  // namespace

class LifeCycleTest : public BoardGameFixture {};

TEST_F(LifeCycleTest, TheParametersSetGoalCoefficientsAndLimit) {
  // A row that leaves a coefficient out expects 5, 50 and 15 for bonus, counter and retry. The
  // goal named "lanterns" is not known, so its row expects -1 and otherwise the same values as a
  // board without parameters.
  const ParamCase cases[] = {
      // Either order of the goal and its amount gives the goal.
      {{"game_accept_param:12", "game_accept:scores"}, GOAL_SCORES, 12, 5, 50, 15, 0},
      {{"game_accept:scores", "game_accept_param:12"}, GOAL_SCORES, 12, 5, 50, 15, 0},
      {{"game_accept:fallen_cells", "click_limit:10"}, GOAL_FALLEN_CELLS, 0, 5, 50, 15, 10},
      {{"game_accept:lanterns"}, -1, 0, 5, 50, 15, 0},
      // 0 keeps the defaults.
      {{"bonus_score_coeff:0", "one_counter_score:0", "retry_score_coeff:0"}, -1, 0, 5, 50, 15, 0},
      {{"bonus_score_coeff:7", "one_counter_score:9", "retry_score_coeff:3"}, -1, 0, 7, 9, 3, 0},
  };
  // The HUD is loaded once and shared by all rows, so a start has to switch the clicks texts both
  // ways: the row with a limit of 10 shows them and the next one, without a limit, must hide them
  // again.
  LoadHud();
  for (const ParamCase& c : cases) {
    // Only the first parameter labels a failure, and front() needs a row with at least one.
    SCOPED_TRACE(c.params.front());
    CMatch3* board = Start(c.params);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->board.goal_kind, c.goal);
    EXPECT_EQ(board->board.goal_amount, c.amount);
    EXPECT_EQ(board->board.bonus_score_coeff, c.bonus);
    EXPECT_EQ(board->board.one_counter_score, c.counter);
    EXPECT_EQ(board->retry_score_coeff, c.retry);
    EXPECT_EQ(board->click_limit, c.limit);
    Frames(1);
    // The clicks texts show only with a limit.
    for (const char* name : {"clicks_text", "clicks_text2"}) {
      EXPECT_EQ(Control(name)->IsVisible(), c.limit > 0) << name;
      EXPECT_EQ(Control(name)->IsEnabled(), c.limit > 0) << name;
    }
  }
  // The log has gathered lines over all the starts above, so the search takes any line that names
  // both the unknown goal and the board's file.
  const auto& log = m3.bench.kit.Engine().log;
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("lanterns") != std::string::npos &&
           line.find("board.xml") != std::string::npos;
  }));
}

TEST_F(LifeCycleTest, TheRememberedTypeWinsOverTheParameterAndIsStoredOnce) {
  LoadHud();
  // With -1 nothing is remembered yet, so the parameter decides and its 2 is stored.
  ASSERT_EQ(Location().location_extra, -1);
  ASSERT_NE(Start({"game_type:2"}), nullptr);
  EXPECT_EQ(game->board.game_type, 2);
  EXPECT_EQ(Location().location_extra, 2);
  EXPECT_TRUE(dynamic_cast<CCheckBox*>(Control("spend_btn"))->IsChecked());

  // A remembered 1 differs from both the earlier 2 and the coming parameter 0, so a board of type
  // 1 can only have taken it from the location.
  Location().location_extra = 1;
  ASSERT_NE(Start({"game_type:0"}), nullptr);
  EXPECT_EQ(game->board.game_type, 1);
  EXPECT_EQ(Location().location_extra, 1);
}

TEST_F(LifeCycleTest, SkippedAndGunTypesArePickedAmongTheEnabledButtons) {
  LoadHud();
  // The pick may differ from start to start, hence several runs. Each one puts the skipped type 0
  // back first; otherwise the type stored by the run before would be the remembered one and
  // nothing would be picked.
  for (int run = 0; run < 6; ++run) {
    Location().location_extra = 0;
    ASSERT_NE(Start({"game_type:0", "skip_types:classic"}), nullptr);
    EXPECT_FALSE(Control("classic_btn")->IsEnabled());
    const int type = game->board.game_type;
    EXPECT_TRUE(type == 1 || type == 2 || type == 3) << type;
    EXPECT_EQ(Location().location_extra, type);
  }
  // With mode buttons a gun board is replaced; "gun_btn" never takes part.
  Location().location_extra = -1;
  ASSERT_NE(Start({"game_type:4"}), nullptr);
  EXPECT_NE(game->board.game_type, 4);
  EXPECT_LT(game->board.game_type, 4);
}

TEST_F(LifeCycleTest, AGunBoardWithoutModeButtonsKeepsItsType) {
  LoadHud(false);
  ASSERT_NE(Start({"game_type:4"}), nullptr);
  EXPECT_EQ(game->board.game_type, 4);
  EXPECT_FALSE(Control("left_rotate_btn")->IsVisible());
}

TEST_F(LifeCycleTest, TheFirstPairAndFallenBoardsPostOncePerProfile) {
  LoadHud();
  for (const char* goal : {"game_accept:pair_cells", "game_accept:fallen_cells"}) {
    SCOPED_TRACE(goal);
    // Only the flags in memory are cleared, here and before the second start. The profile keeps
    // its mark, and that mark must hold the second post back.
    g_HintEvents = THintEvents();
    ASSERT_NE(Start({goal}), nullptr);
    const bool pair = std::string(goal).find("pair") != std::string::npos;
    EXPECT_EQ(g_HintEvents.first_pair_game, pair);
    EXPECT_EQ(g_HintEvents.first_fallen_game, !pair);
    g_HintEvents = THintEvents();
    ASSERT_NE(Start({goal}), nullptr);
    EXPECT_FALSE(g_HintEvents.first_pair_game);
    EXPECT_FALSE(g_HintEvents.first_fallen_game);
  }
  // Each goal has its own mark, so having seen the pair board does not silence the fallen one.
  EXPECT_EQ(m3.bench.Profile().progress.match3_mode6_seen, 1);
  EXPECT_EQ(m3.bench.Profile().progress.match3_mode5_seen, 1);
}

TEST_F(LifeCycleTest, ATypeChangeResetsTheBoardAndRunsTheTransition) {
  LoadHud();
  ASSERT_NE(Start({"game_type:0", "finds:red#4"}), nullptr);
  PopIn();
  Frames(5);
  ASSERT_EQ(game->board_state, M3_BOARD_PLAY);
  // Every value set from here on differs from what the reset should give (clicks 3 against 0,
  // matrix 2 against -1), so a field the reset misses shows up below.
  game->board.saved.current_clicks = 3;
  game->board.saved.objects_matrix.assign(16, 2);
  game->board.counters["red"] = 2;
  game->play_time = 40.0f;
  g_LevelScore = 500;
  // A copy of the map, since the type change replaces the board's own tiles. It serves later to
  // pair new tiles with old ones by cell.
  std::map<int, CMatch3WorldObject*> before = game->board.tiles;
  ASSERT_EQ(before.size(), 16u);

  // The change happens inside the dispatch: no frame runs before the checks that follow. The old
  // tiles are already set aside while 16 new ones fill the board.
  g_GuiEventRegistry.Dispatch(0, GE_ACTIVATE, Control("group_btn"));
  EXPECT_EQ(game->board.game_type, 1);
  EXPECT_EQ(Location().location_extra, 1);
  EXPECT_EQ(game->board.saved.current_clicks, 0);
  EXPECT_EQ(game->board.saved.objects_matrix, std::vector<int>(16, -1));
  EXPECT_EQ(game->board.counters["red"], 0);
  EXPECT_EQ(g_LevelScore, 0);
  EXPECT_EQ(game->play_time, 0.0f);
  EXPECT_EQ(game->board_state, M3_BOARD_FLY_OUT);
  EXPECT_EQ(game->old_tiles, before);
  EXPECT_EQ(game->board.tiles.size(), 16u);

  // Only changes of state are recorded, beginning with the fly-out. The 600 frames merely bound
  // the wait: if play is not reached by then, the list does not end in 0 and the comparison fails.
  std::vector<int> states = {game->board_state};
  // One mismatch in any frame clears this for good. The lookup by cell needs the old board to have
  // had a tile in every cell of the new one.
  bool paired = true;
  for (int i = 0; i < 600 && game->board_state != M3_BOARD_PLAY; ++i) {
    Frames(1);
    if (states.back() != game->board_state) states.push_back(game->board_state);
    // While the boards cross-fade each new tile travels with its old one.
    if (game->board_state == M3_BOARD_CROSS_FADE)
      for (const auto& [cell, tile] : game->board.tiles)
        paired = paired && tile->position == before[cell]->position;
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_TRUE(paired);
  EXPECT_TRUE(game->old_tiles.empty());
  for (const auto& [cell, tile] : game->board.tiles) {
    engVector centre;
    ASSERT_TRUE(game->board.CellCentre(cell, centre));
    EXPECT_EQ(tile->position, centre);
  }
  // The old tiles have left the scene.
  g_WorldObjectRegistry.Update(0.0f);
  // These tiles may be destroyed by now, so their pointers serve only for the lookup and must not
  // be followed.
  for (const auto& [cell, tile] : before) EXPECT_FALSE(g_WorldObjectRegistry.ContainsObject(tile));
}

TEST_F(LifeCycleTest, DestructionLeavesNothingOfTheBoard) {
  LoadHud();
  // The location's effects go through the bench's recorder.
  TWordsDesc desc = Desc();
  // The same effect is used behind and above the board, which is why two live emitters are
  // expected below.
  desc.back_fx = desc.back_fx_up = "fx_test";
  desc.hint_anim = "m3_hint";
  m3.bench.kit.AddManagerSound("level_start");
  // Both counts are taken after the HUD is loaded and before the board starts, so what the HUD
  // itself holds is not blamed on the board.
  const int animations = m3.LiveAnimations();
  const size_t fields = g_WorldObjectRegistry.fields.size();
  CBaseGui* button = Control("group_btn");
  const CBaseGui* inventory = Control("inventory");
  ASSERT_NE(Start({"game_type:0", "finds:red#4"}, desc), nullptr);
  // The static inventory shows while the board runs.
  EXPECT_TRUE(inventory->IsVisible());
  EXPECT_TRUE(inventory->IsEnabled());
  Frames(3);
  EXPECT_EQ(m3.bench.LiveEmitters("fx_test"), 2);
  EXPECT_GT(m3.LiveAnimations(), animations);
  EXPECT_GT(g_WorldObjectRegistry.fields.size(), fields);
  EXPECT_TRUE(g_GuiEventRegistry.HasSubscribers(0, GE_ACTIVATE, button));
  g_GuiEventRegistry.Dispatch(0, GE_ACTIVATE, button);  // a second field
  Frames(2);

  game.reset();
  g_WorldObjectRegistry.Update(0.0f);
  EXPECT_EQ(m3.bench.LiveEmitters("fx_test"), 0);
  EXPECT_EQ(m3.LiveAnimations(), animations);
  EXPECT_EQ(g_WorldObjectRegistry.fields.size(), fields);
  // A subscription that outlived the board would call into a destroyed object at the next press of
  // the button.
  EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(0, GE_ACTIVATE, button));
  for (const char* name : {"classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn",
                           "left_rotate_btn", "right_rotate_btn"})
    EXPECT_FALSE(Control(name)->IsVisible()) << name;
  EXPECT_FALSE(inventory->IsVisible());
  EXPECT_FALSE(inventory->IsEnabled());
}

TEST_F(LifeCycleTest, TheRecordKeepsTheBoardsTilesAndCountersForTheNextStart) {
  LoadHud();
  ASSERT_NE(Start({"game_type:1", "finds:red#4|blue#3"}), nullptr);
  PopIn();
  Frames(3);
  // Colours are copied by value, because the tiles go with the old board before the comparison.
  std::map<int, int> colours;
  for (const auto& [cell, tile] : game->board.tiles) colours[cell] = tile->colour;
  // Unequal counts, neither of them zero, show up both a lost counter and two swapped ones.
  game->board.counters["red"] = 3;
  game->board.counters["blue"] = 1;
  const std::map<std::string, int> counted = game->board.counters;
  TGameProgress saved;
  // The call returns false even though the record is filled, so the saved text is what tells that
  // something was stored.
  EXPECT_FALSE(game->SaveStateToRecord(saved));
  ASSERT_FALSE(saved.initial_scene_text.empty());

  // The board is built by hand here because the record must be restored after the description and
  // parameters are set but before Init.
  std::unique_ptr<CBaseGame> made = MakeGame(GAME_MATCH3);
  // The old board is destroyed at this point, so the new one can draw only on the record.
  game.reset(dynamic_cast<CMatch3*>(made.release()));
  game->SetGameDesc(&record);
  game->game_params = record.game_params;
  ASSERT_TRUE(game->RestoreFromRecord(&saved, false));
  (void)game->Init();
  std::map<int, int> again;
  for (const auto& [cell, tile] : game->board.tiles) again[cell] = tile->colour;
  EXPECT_EQ(again, colours);
  EXPECT_EQ(game->board.game_type, 1);
  EXPECT_EQ(game->board.counters, counted);
}

TEST_F(LifeCycleTest, TheFactoryMakesTheBoardForItsTypeCode) {
  std::unique_ptr<CBaseGame> made = MakeGame(GAME_MATCH3);
  ASSERT_NE(dynamic_cast<CMatch3*>(made.get()), nullptr);
  EXPECT_TRUE(made->IsMatch3Game());
  // Read straight from the factory, before any description or Init, so this is the policy's value
  // from construction.
  EXPECT_EQ(dynamic_cast<CMatch3*>(made.get())->board.policy.arm_blocked_cells, false);
}
