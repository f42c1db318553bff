// A sound of the interface: played once at the current player's sound
// volume on a fresh channel; nothing without a player or a name.
#pragma once

#include <string>

void PlayInterfaceSound(const std::string& name);
