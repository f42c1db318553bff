// The stand-alone mini-game host's short record of the player's state.
#pragma once

struct TMiniGameEntry;
struct TProfile;

// Replaces the player's .save with the short record: the score and, with an
// entry, its media path and the empty scene text (every byte raised by
// kMiniGameTextShift); then the rank and the .prf. Nothing while a mini-game
// group is chosen. True when the file was written.
[[nodiscard]] bool SaveMiniGameState(TProfile& profile, const TMiniGameEntry* entry);
