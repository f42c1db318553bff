// One player's record: name, rank, options block, progress and score.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/player/Progress.h"

struct TGame;
struct TLocation;
struct TMiniGameEntry;
struct TMiniGameRecord;
struct TSubLocation;

// The options block, exchanged as a whole by the settings dialog.
struct TProfileOptions {
  int32_t music_volume = 0;
  int32_t sound_volume = 0;
  uint8_t full_screen = 0;
  uint8_t system_cursor = 0;
  uint8_t relax_mode = 0;
  uint8_t play_back = 0;
  int32_t puzzle_style = 0;
  uint8_t puzzle_show_image = 1;
  uint8_t puzzle_show_picture = 1;
  uint8_t puzzle_show_cells = 1;
  uint8_t puzzle_option_4 = 1;
  int32_t match3_mode = 0;
  uint8_t inventory_opened = 0;
  uint8_t wide_screen = 0;
  int32_t difficulty = 0;
  uint8_t difficulty_flag_1 = 1;
  uint8_t difficulty_flag_2 = 1;
  float factor_1 = 1.0f;
  float factor_2 = 1.0f;
  uint8_t skip_allowed = 1;
  uint8_t hint_allowed = 1;
  uint8_t tutorial_enabled = 1;
};

struct TProfile {
  std::u16string name;
  std::string rank_name;
  TProfileOptions options;
  TProgress progress;
  int32_t score = 0;
  // Notepad pages the player has opened, in the order they were added.
  std::vector<int32_t> notepad_pages;

  // Sets both names, takes the option defaults and writes the .prf (a failed
  // write is logged; the profile still exists). False when either is null.
  [[nodiscard]] bool Create(const char16_t* profileName, const char* rankName);

  // Volumes, screen and cursor choices of a new or re-read profile: those of
  // the current profile, or the game parameters' defaults when none is current.
  void InitOptions();

  // Writes "<name>/<name>.prf" in the Profiles folder through the crash-safe
  // writer, creating the folder first. False (logged) when it cannot be
  // written (the player is told once a run that nothing can be saved), the
  // name is no plain folder name or its folder is a link; false silently
  // while no Profiles folder is known.
  [[nodiscard]] bool WritePrf() const;
  // Reads a .prf: the option defaults first, then name, rank name and the
  // options in the file; the stored rank name is kept. The file is then
  // rewritten complete when it is the stored name's own .prf (GetPrfPath);
  // any other file is left untouched (logged). False when the file is
  // missing, or when it cannot be read (too large, unreadable, a damaged
  // length, bytes after the options): it is then kept aside
  // (KeepDamagedFile, its copy in *keptAside) and the profile is unchanged
  // but for its option defaults.
  [[nodiscard]] bool ReadPrf(const std::filesystem::path& path,
                             std::filesystem::path* keptAside = nullptr);

  std::string GetRankName() const { return rank_name; }
  // The rank of the highest threshold the score reaches; the name stays when
  // the score is below every threshold or there are no ranks.
  void UpdateRank();

  // Deletes the profile's folder in the Profiles folder.
  void DeleteFolder() const;

  // "<name>/<name>.prf" in the Profiles folder, the only file WritePrf
  // writes; empty for a name that is no plain folder name or while no
  // Profiles folder is known.
  std::filesystem::path GetPrfPath() const;
  // "<name>/<name>.save" in the Profiles folder; empty for a name that is no
  // plain folder name or while no Profiles folder is known.
  std::filesystem::path GetSavePath() const;

  // Writes (load false) or reads (load true) the .save file. A save writes
  // the whole progress through the crash-safe writer; then arriving items
  // count as stored, the score follows saved_score, the rank is recomputed
  // and the .prf rewritten. It is refused in free play and while
  // location_name is empty, and fails (logged, the player told once a run)
  // when the file cannot be written. A load reads the file and merges it
  // into the progress (see ApplySave), the score following saved_score; a
  // missing file fails silently, the mini-game host's short record is
  // refused (logged), and a file that cannot be read (damaged, cut short,
  // another header, bytes after the last field) is refused and kept aside
  // (KeepDamagedFile, logged with field and offset). A refused or failed
  // save or load leaves the profile as it was.
  [[nodiscard]] bool SaveOrLoad(bool load);
  [[nodiscard]] bool LoadSave() { return SaveOrLoad(true); }
  // Saves unless g_FreePlayMode is set; a failure is logged.
  void Save();

  // Replaces the .save with the short record of the stand-alone mini-game
  // host (app/player/MiniGameRecord.h), then updates the rank and the .prf.
  // True when the file was written.
  [[nodiscard]] bool WriteMiniGameRecord(const TMiniGameRecord& record);
  // The stored stand-alone mini-game entry: the profile remembers none.
  TMiniGameEntry* FindMiniGameEntry(bool /*group*/) const { return nullptr; }
  // The last mini-game entry the story has reached, as the installed query
  // answers (world/MiniGameListFile.h); null without a query.
  TMiniGameEntry* GetLastMiniGame() const;
  using MiniGameQuery = TMiniGameEntry* (*)(const TProfile& profile);
  static void SetMiniGameQuery(MiniGameQuery query);
  // The location the story has reached: the progress's, or while it holds
  // none the save's (read into a copy).
  std::string StoryLocation() const;

  // Takes one item of that name from the inventory of the current player's
  // location state; true when none of that name is left afterwards, false
  // when the name was absent or some remain.
  bool RemoveInventoryObject(const std::string& name);
};

// Free play, chosen in the main menu: progress is neither stored nor saved.
extern bool g_FreePlayMode;
