// A test world for the player files: the user's data folder and home are
// fresh temporary folders, the working folder (and data root of the virtual
// file system) is another one, the game parameters name the game "Pub/Game"
// with the default player "Player", and the engine only records its log.
// Player files are built here byte by byte, independent of the program's
// writer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/player/DebugLog.h"
#include "app/player/GamePath.h"
#include "app/player/ProfileManager.h"
#include "app/player/ProfileNotice.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "platform/files/SafeFile.h"
#include "platform/modules/VfsModule.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

class LogEngine : public Engine_Impl {
 public:
  __attribute__((format(printf, 2, 3))) void System_Log(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    std::string text(static_cast<size_t>(std::max(0, std::vsnprintf(nullptr, 0, format, copy))),
                     '\0');
    va_end(copy);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    lines.push_back(std::move(text));
  }
  std::vector<std::string> lines;
};

// Little-endian pieces of hand-made player files.
inline std::string Le32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
          static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}
inline std::string Sized(std::string_view text) {
  return Le32(int32_t(text.size())) + std::string(text);
}

// A .prf with the name and rank and 32 option bytes: music_volume as given,
// sound_volume 60, puzzle_style 1, the eleven bytes 1, 0, 1, 0, 1, 1, 1, 1,
// 2 (match3_mode), 0, 1 (wide_screen), difficulty 2, then 0, 1, 1, 0, 1.
inline std::string PrfBytes(std::string_view name, std::string_view rank, int32_t music) {
  return Sized(name) + Sized(rank) + Le32(music) + Le32(60) + Le32(1) +
         std::string("\x01\x00\x01\x00\x01\x01\x01\x01\x02\x00\x01", 11) + Le32(2) +
         std::string("\x00\x01\x01\x00\x01", 5);
}

inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayerFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Root());
    m_OldDir = std::filesystem::current_path();
    std::filesystem::current_path(Root());
    ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH, Root().c_str()));
    m_OldEngine = g_Engine;
    g_Engine = &m_Log;
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    g_GameParams.default_player_name = "Player";
    g_GameParams.default_settings = {33, 44, false, false, false};
    Reset();
  }
  void TearDown() override {
    Reset();
    SetSafeWriteFaultHook(nullptr);
    g_GameParams = TGameParams{};
    g_Engine = m_OldEngine;
    UnloadVfsModule();
    std::filesystem::current_path(m_OldDir);
  }
  static void Reset() {
    g_ProfileManager.Clear();
    g_GamePath.clear();
    g_NewProfileRequested = false;
    g_FirstProfilePending = false;
    g_DebugLogEnabled = false;
    ResetPlayerNotices();
  }

  std::filesystem::path Root() const { return m_Temp.Path() / "root"; }
  std::filesystem::path Profiles() const {
    return m_Temp.Path() / "share" / "Pub" / "Game" / "Profiles";
  }
  // Writes a file below the Profiles folder.
  void WriteProfileFile(std::string_view relative, std::string_view bytes) const {
    m_Temp.Write((std::filesystem::path("share/Pub/Game/Profiles") / relative).string(), bytes);
  }
  void WriteRanks(std::string_view xml) const {
    m_Temp.Write("root/Data/Scripts/Game/RankProfiles.xml", xml);
  }
  // Whether any logged line contains the text.
  bool Logged(std::string_view text) const {
    for (const std::string& line : m_Log.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TempDir m_Temp;
  ScopedEnv m_Data{"XDG_DATA_HOME", (m_Temp.Path() / "share").c_str()};
  ScopedEnv m_Home{"HOME", (m_Temp.Path() / "home").c_str()};
  LogEngine m_Log;

 private:
  std::filesystem::path m_OldDir;
  Engine_Impl* m_OldEngine = nullptr;
};
