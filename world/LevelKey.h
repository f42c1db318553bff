// The level keys a profile remembers: the current location and player seen
// on the map.
#pragma once

// Adds the current location's key to the current profile and saves it;
// nothing without a profile.
void RememberLevelKey();
