// Moving the running game into the player's progress.
#pragma once

struct TGame;
struct TLocation;
struct TProfile;
struct TSubLocation;

// Moves the game running in game_desc into the progress record of the
// sub-location, refreshes the location bookkeeping and saves. Does nothing
// in free play or without a location, sub-location, game record or running
// game.
void StoreGameProgress(TProfile& profile, TLocation* location, TSubLocation* sub_location,
                       TGame* game_desc, bool level_end);
