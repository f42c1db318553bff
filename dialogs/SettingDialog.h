// The settings dialog ("setting_dialog"): volumes, screen mode, cursor and
// play options of the current player. Volumes, full screen, the cursor and
// wide screen act at once; OK keeps every choice in the profile and its
// .prf, Cancel puts back the options the dialog was shown with.
#pragma once

#include "app/player/Profile.h"
#include "dialogs/SettingMouse.h"
#include "gui/XDialog.h"

class CCheckBox;

class CSettingDialog : public CXDialog {
 public:
  // Where the desktop size comes from: the display unless tests give one.
  using DesktopSizeSource = bool (*)(int* width, int* height);
  static void SetDesktopSizeSource(DesktopSizeSource source);

  bool Init() override;
  // Sliders and boxes from the current profile's options, which are kept
  // for Cancel.
  void Show() override;
  // "%d%%" of each slider into its percent text, then the dialog.
  void Render() override;
  // "ch_fullscreen" on a desktop under 1024 x 700 only leads into full
  // screen; "ch_widescreen" is off while the game runs in a window.
  void Update(float dt) override;
  void Close(bool ok) override;

  // The options OK would store: the profile's, with the controls' values.
  TProfileOptions OptionsFromControls(const TProfileOptions& stored) const;
  // The desktop and the current player's logical screen.
  static TScreenSizes ScreenSizes();

 private:
  CCheckBox* Box(const char* name) const;
  static void OnMusicChanged(void* sender, void* context);
  static void OnSoundChanged(void* sender, void* context);
  static void OnFullScreen(void* sender, void* context);
  static void OnSystemCursor(void* sender, void* context);
  static void OnWideScreen(void* sender, void* context);

  int m_MusicSliderId = -1;
  int m_SoundSliderId = -1;
  int m_MusicTextId = -1;
  int m_SoundTextId = -1;
  // The options when shown, put back by Cancel.
  TProfileOptions m_Shown;
  bool m_HasShown = false;
};
