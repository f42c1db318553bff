#include "gui/InterfaceSound.h"

#include "app/player/ProfileManager.h"
#include "media/SoundManager.h"

void PlayInterfaceSound(const std::string& name) {
  if (name.empty()) return;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  // An unknown name or no free channel just plays nothing.
  (void)g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true);
}
