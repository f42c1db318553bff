// What the program does last, after the engine has been released: open the
// advertisement page and delete the player data when the game asks for it.
#pragma once

// Opens advertisement_site through the platform's shell open, which takes
// only http/https addresses and existing files inside the game's folder (the
// data root). False when nothing was opened.
[[nodiscard]] bool OpenAdvertisementSite();

// Deletes the game's own data folder below the user's data folder. Refused
// (false) without at least one plain folder name in the game parameters, or
// when a folder on the way is a symbolic link or missing.
[[nodiscard]] bool DeleteGameDataFolder();

// Both actions as the game parameters ask for them.
void RunExitActions();
