/*
 * Edits the current profile's options through sliders and check boxes, some of which act while the
 * dialog is open. Show copies the options into m_Shown and sets the controls from them. The change
 * handlers then write volumes, full screen, cursor and wide screen straight into the profile.
 * Close either puts m_Shown back or gathers the controls through OptionsFromControls and writes
 * the profile out. Without a current profile the handlers do nothing.
 */
#include "dialogs/SettingDialog.h"

#include <string>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "gui/CheckBox.h"
#include "gui/PlayerOptions.h"
#include "gui/StatusCheck.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "platform/window/PlatDisplay.h"

namespace {

// A desktop below either number counts as small in Update, which then restricts the full screen
// box.
constexpr int kSmallDesktopWidth = 1024, kSmallDesktopHeight = 700;
constexpr const char* kModeBoxes[] = {"ch_mode1", "ch_mode2", "ch_mode3"};

// While this is null, ScreenSizes asks the platform; a source set here is shared by all dialogs of
// this class.
CSettingDialog::DesktopSizeSource s_DesktopSource = nullptr;

int IdOf(const CXDialog& dialog, const char* name) {
  const CBaseGui* child = dialog.FindChild(name);
  return child ? child->GetId() : -1;
}

// An id of -1 means Init found no such child.
CStatusCheck* Slider(const CXDialog& dialog, int id) {
  return id == -1 ? nullptr : dynamic_cast<CStatusCheck*>(dialog.FindChildById(id));
}

bool Checked(const CCheckBox* box) { return box && box->IsChecked(); }

void ShowChecked(CCheckBox* box, bool checked) {
  if (box) box->SetChecked(checked);
}

void WritePercent(const CXDialog& dialog, int sliderId, int textId) {
  const CStatusCheck* slider = Slider(dialog, sliderId);
  auto* text = textId == -1 ? nullptr : dynamic_cast<CText*>(dialog.FindChildById(textId));
  if (!slider || !text) return;
  // The digits and the percent sign are ASCII, so widening them one by one is enough: 75 becomes
  // "75%".
  const std::string percent = std::to_string(slider->GetPercent()) + "%";
  text->SetText(std::u16string(percent.begin(), percent.end()));
}

// The engine's own mouse position, moved.
template <class Move>
void MoveMouse(Move move) {
  float x = 0.0f, y = 0.0f;
  g_Engine->Input_GetMousePos(&x, &y);
  const engVector moved = move(engVector{x, y});
  g_Engine->Input_SetMousePos(moved.x, moved.y);
}

}  // namespace

void CSettingDialog::SetDesktopSizeSource(DesktopSizeSource source) { s_DesktopSource = source; }

TScreenSizes CSettingDialog::ScreenSizes() {
  TScreenSizes sizes;
  const bool known = s_DesktopSource
                         ? s_DesktopSource(&sizes.desktopWidth, &sizes.desktopHeight)
                         : platGetDesktopSize(&sizes.desktopWidth, &sizes.desktopHeight);
  // A failed query may have left one number written, so both go back to 0, which Update then takes
  // for a small desktop.
  if (!known) sizes.desktopWidth = sizes.desktopHeight = 0;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && profile->options.wide_screen) {
    sizes.logicalWidth = 1280;
    sizes.logicalHeight = 800;
  }
  return sizes;
}

bool CSettingDialog::Init() {
  if (!CXDialog::Init()) return false;
  m_MusicSliderId = IdOf(*this, "music_status_check");
  m_SoundSliderId = IdOf(*this, "sound_status_check");
  m_MusicTextId = IdOf(*this, "music_perc");
  m_SoundTextId = IdOf(*this, "sound_perc");
  struct TBinding {
    CBaseGui* sender;
    int event;
    GuiEventCallback callback;
  };
  // Box and Slider give null for a control the dialog lacks, and the loop skips it.
  // "ch_play_back", "ch_relax_mode" and the mode boxes have no binding here: they are read when OK
  // closes the dialog.
  const TBinding bindings[] = {
      {Slider(*this, m_MusicSliderId), GE_VALUE_CHANGED, &OnMusicChanged},
      {Slider(*this, m_SoundSliderId), GE_VALUE_CHANGED, &OnSoundChanged},
      {Box("ch_fullscreen"), GE_ACTIVATE, &OnFullScreen},
      {Box("ch_custom_cur"), GE_ACTIVATE, &OnSystemCursor},
      {Box("ch_widescreen"), GE_ACTIVATE, &OnWideScreen},
  };
  for (const TBinding& binding : bindings)
    if (binding.sender)
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, binding.event, binding.sender, this,
                                   binding.callback);
  return true;
}

CCheckBox* CSettingDialog::Box(const char* name) const {
  return dynamic_cast<CCheckBox*>(FindChild(name));
}

void CSettingDialog::Show() {
  CXDialog::Show();
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // Tells Close whether m_Shown was filled by this showing, so that Cancel does not restore
  // options that were not saved.
  m_HasShown = profile != nullptr;
  if (!profile) return;
  const TProfileOptions& options = profile->options;
  m_Shown = options;
  if (CStatusCheck* music = Slider(*this, m_MusicSliderId)) music->SetPercent(options.music_volume);
  if (CStatusCheck* sound = Slider(*this, m_SoundSliderId)) sound->SetPercent(options.sound_volume);
  ShowChecked(Box("ch_fullscreen"), options.full_screen);
  ShowChecked(Box("ch_custom_cur"), options.system_cursor);
  ShowChecked(Box("ch_play_back"), options.play_back);
  ShowChecked(Box("ch_relax_mode"), options.relax_mode);
  ShowChecked(Box("ch_widescreen"), options.wide_screen);
  // The boxes stand for modes 0 to 2: a stored mode of 1 checks "ch_mode2" and clears the other
  // two.
  for (int mode = 0; mode < 3; ++mode)
    ShowChecked(Box(kModeBoxes[mode]), options.match3_mode == mode);
}

void CSettingDialog::Render() {
  // Written before the base draws, so the texts match the sliders in the same frame.
  WritePercent(*this, m_MusicSliderId, m_MusicTextId);
  WritePercent(*this, m_SoundSliderId, m_SoundTextId);
  CXDialog::Render();
}

void CSettingDialog::Update(float dt) {
  CXDialog::Update(dt);
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  if (CCheckBox* full = Box("ch_fullscreen")) {
    const TScreenSizes sizes = ScreenSizes();
    // A 1280 by 600 desktop is small by its height alone. There the box is disabled while the
    // profile has full screen on, so the player can turn it on but not off again.
    if (sizes.desktopWidth < kSmallDesktopWidth || sizes.desktopHeight < kSmallDesktopHeight) {
      full->SetEnabled(!profile->options.full_screen);
    } else if (!full->IsEnabled()) {
      // The mark is taken from the profile only at the change from disabled to enabled; doing it
      // on each update would make the box follow the profile instead of the player.
      full->SetEnabled(true);
      full->SetChecked(profile->options.full_screen);
    }
  }
  if (CCheckBox* wide = Box("ch_widescreen")) {
    // Wide screen can be chosen only outside a window. When the box is enabled again, its mark
    // comes back from the profile.
    if (g_Engine->System_GetStateBool(STATE_WINDOWED)) {
      wide->SetEnabled(false);
    } else if (!wide->IsEnabled()) {
      wide->SetEnabled(true);
      wide->SetChecked(profile->options.wide_screen);
    }
  }
}

TProfileOptions CSettingDialog::OptionsFromControls(const TProfileOptions& stored) const {
  // Starting from the stored options keeps the value of whatever has no control or is not read
  // here. The system cursor is such a case: OnSystemCursor has already put it into the profile.
  TProfileOptions options = stored;
  if (const CStatusCheck* music = Slider(*this, m_MusicSliderId))
    options.music_volume = music->GetPercent();
  if (const CStatusCheck* sound = Slider(*this, m_SoundSliderId))
    options.sound_volume = sound->GetPercent();
  const CCheckBox* full = Box("ch_fullscreen");
  if (full) options.full_screen = Checked(full);
  if (const CCheckBox* box = Box("ch_play_back")) options.play_back = Checked(box);
  if (const CCheckBox* box = Box("ch_relax_mode")) options.relax_mode = Checked(box);
  // A box disabled by windowed mode is not read, so the stored wide screen choice survives.
  if (const CCheckBox* wide = Box("ch_widescreen"); wide && wide->IsEnabled())
    options.wide_screen = Checked(wide);
  // The last checked mode box wins; none keeps the stored mode.
  for (int mode = 0; mode < 3; ++mode)
    if (Checked(Box(kModeBoxes[mode]))) options.match3_mode = mode;
  // Update disables this box only on a small desktop with full screen on, so a disabled box counts
  // as on whatever its mark says.
  if (full && !full->IsEnabled()) options.full_screen = 1;
  return options;
}

void CSettingDialog::Close(bool ok) {
  if (!IsVisible() && !IsEnabled()) return;
  CXDialog::Close(ok);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  if (!ok) {
    // What acted at once is undone; the .prf was never touched.
    if (m_HasShown) SetProfileOptions(*profile, m_Shown);
    return;
  }
  SetProfileOptions(*profile, OptionsFromControls(profile->options));
  // A failed write is logged and told to the player by the writer.
  static_cast<void>(profile->WritePrf());
}

// Init binds this handler to a CStatusCheck only, which the static_cast relies on.
void CSettingDialog::OnMusicChanged(void* sender, void* /*context*/) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile) SetProfileMusicVolume(*profile, static_cast<CStatusCheck*>(sender)->GetPercent());
}

void CSettingDialog::OnSoundChanged(void* sender, void* /*context*/) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  const int volume = static_cast<CStatusCheck*>(sender)->GetPercent();
  // SetProfileSoundVolume gets only the number, so the profile's own value is written here.
  profile->options.sound_volume = volume;
  SetProfileSoundVolume(volume);
}

void CSettingDialog::OnFullScreen(void* sender, void* /*context*/) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  const bool full = Checked(static_cast<CCheckBox*>(sender));
  profile->options.full_screen = full;
  ApplyProfileOptions(*profile);
  // With the system cursor on, the mouse is left where it is. Otherwise it is moved after the
  // options have been applied, from the position the engine reports then.
  if (profile->options.system_cursor) return;
  const TScreenSizes sizes = ScreenSizes();
  MoveMouse([&](engVector mouse) { return MouseAfterFullScreenSwitch(mouse, full, sizes); });
}

void CSettingDialog::OnSystemCursor(void* sender, void* /*context*/) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  const bool system = Checked(static_cast<CCheckBox*>(sender));
  // The engine's flag says hide, so it is the opposite of the box: a checked box gives false.
  g_Engine->System_SetStateBool(STATE_HIDE_CURSOR, !system);
  profile->options.system_cursor = system;
  // The position is adjusted only in full screen; in a window just the flag and the options
  // change.
  if (profile->options.full_screen) {
    const TScreenSizes sizes = ScreenSizes();
    MoveMouse([&](engVector mouse) { return MouseAfterCursorSwitch(mouse, system, sizes); });
  }
  ApplyProfileOptions(*profile);
}

// Only the profile's value changes here, and Cancel puts it back with the rest of m_Shown.
void CSettingDialog::OnWideScreen(void* sender, void* /*context*/) {
  // The frame loop lays the screen out by the profile.
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->options.wide_screen = Checked(static_cast<CCheckBox*>(sender));
}
