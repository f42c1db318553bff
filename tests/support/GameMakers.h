// Tests that script their games make every valid type code through one maker.
#pragma once

#include "games/GameRegistry.h"
#include "games/GameType.h"

inline void MakeEveryGameWith(const GameMaker& make) {
  for (int code = 0; code < kGameTypeCodeEnd; ++code)
    if (IsGameTypeCode(code)) RegisterGameType(code, make);
}
