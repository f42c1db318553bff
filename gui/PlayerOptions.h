// A player's options put into effect: the music and sound volumes on the
// sound manager's channels and the cursor choice on the cursor set.
#pragma once

struct TProfile;
struct TProfileOptions;

// Set by the main menu when it starts: the next ApplyProfileOptions after the
// sound table is loaded resumes the music, which starts paused.
extern bool g_ResumeMusicPending;

// Music volumes to the default-music and background-track channels (the
// audible one gets music_volume, the other 0), resumes both while
// g_ResumeMusicPending is set, the sound volume to the effects, and the
// cursor choice (1, the system cursor, or 0) to the cursor set.
void ApplyProfileOptions(const TProfile& profile);
// Takes the whole block, then ApplyProfileOptions.
void SetProfileOptions(TProfile& profile, const TProfileOptions& options);
// Stores music_volume and sets the two music channels; nothing is resumed
// or written.
void SetProfileMusicVolume(TProfile& profile, int volume);
// Hands the volume to the effects only; the caller stores sound_volume.
void SetProfileSoundVolume(int volume);
