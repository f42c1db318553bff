// The sound manager as the service self-playing sound references play
// through, at the current player's sound volume.
#pragma once

// Installs g_SoundManager as the player of every TSoundDesc.
void InstallSoundDescPlayer();
