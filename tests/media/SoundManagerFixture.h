// A sound manager over the recording engine, with its settings file served by
// the file system module from a fresh folder; the music list, the modal
// dialogs and the music thread are left empty at the end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "media/LocationMusic.h"
#include "platform/modules/VfsModule.h"
#include "support/SoundEngineDouble.h"
#include "support/TempDir.h"

inline constexpr const char* kSettingsPath = "Data/Scripts/Sounds/SettingsSounds.xml";

// The settings file of the given items, each a name and a file.
inline std::string SettingsOf(std::initializer_list<std::pair<const char*, const char*>> items) {
  std::string text = "<Settings>";
  for (const auto& [name, file] : items)
    text += std::string("<Item><Name>") + name + "</Name><Value>" + file + "</Value></Item>";
  return text + "</Settings>";
}

class SoundManagerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, root.Path().c_str())); }
  void TearDown() override {
    EXPECT_FALSE(engine.GateTimedOut()) << "the main thread waited for a held load";
    engine.OpenLoadGate();
    manager.Shutdown();
    g_NextMusicTrack.clear();
    SetLocationMusicTracks({});
    g_LastMusicTrack.clear();
    UnloadVfsModule();
  }
  // Writes the settings file and loads it.
  void Load(const std::string& text) {
    root.Write(kSettingsPath, text);
    ASSERT_TRUE(manager.LoadSettings(kSettingsPath));
  }
  // Waits until the music thread has finished its work; false after two
  // seconds.
  static bool WaitForMusicThread() {
    for (int i = 0; i < 2000 && !g_MusicThreadDone; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_MusicThreadDone;
  }
  static TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }
  // What the GUI tells the manager when a modal dialog of that name opens
  // on top of the others, and when the last one closes.
  void OpenDialog(const char* name) {
    manager.SetModalState(true, std::string_view(name) == "setting_dialog");
  }
  void CloseDialogs() { manager.SetModalState(false, false); }

  TempDir root;
  SoundEngineDouble engine;
  CSoundManager manager;
};
