// The two boards the shared rule tables run for: the main board (game type
// 14) and the mini-window board (type 51), told apart by their policy.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/GameType.h"
#include "match3/Match3Board.h"

// A test parameterised by the board's game type.
class BothBoards : public ::testing::WithParamInterface<int> {
 protected:
  static bool Mini() { return GetParam() == GAME_MATCH3_MINI; }
  static TMatch3Policy Policy() { return Mini() ? TMatch3Policy::Mini() : TMatch3Policy::Main(); }
  // A bare board as the game of the type would hold it.
  static void AdoptPolicy(TMatch3Board& board) {
    board.policy = Policy();
    board.snap_tiles = board.policy.snap_first_placement;
  }
};

inline std::string BoardName(const ::testing::TestParamInfo<int>& info) {
  return info.param == GAME_MATCH3_MINI ? "Mini" : "Main";
}

// Runs the suite's TEST_P cases for both boards.
#define INSTANTIATE_FOR_BOTH_BOARDS(suite)                                                  \
  INSTANTIATE_TEST_SUITE_P(Boards, suite, ::testing::Values(GAME_MATCH3, GAME_MATCH3_MINI), \
                           BoardName)
