// The game classes by type code: each folder that builds games registers its
// makers once at start-up; a valid code without a maker gets the placeholder
// game, which reports its code.
#pragma once

#include <functional>
#include <memory>

class CBaseGame;

using GameMaker = std::function<std::unique_ptr<CBaseGame>(int typeCode)>;

// Sets (or replaces) the maker of a type code; false for a code that names
// no game (see IsGameTypeCode).
bool RegisterGameType(int typeCode, GameMaker make);
// Forgets every maker: each valid code makes the placeholder again.
void ClearGameTypes();
// A new game of the code: null for a code that names no game, the
// placeholder when no maker is registered.
[[nodiscard]] std::unique_ptr<CBaseGame> MakeGame(int typeCode);
