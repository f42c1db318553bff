// A location of the game: its names and resources, one block per player
// with that player's prompts, and the sub-locations with their games.
#pragma once

#include <string>
#include <vector>

#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/GlobalMapDesc.h"
#include "xml/PersDialogs.h"
#include "xml/XmlBinding.h"

// A prompt a game shows once per profile, asked for by its token.
struct TPromt {
  std::string token;
  std::string caption;
  std::string text;
  engVector position;

  bool operator==(const TPromt&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPromt>& b) {
    b.Required("token", &TPromt::token);
    b.Required("caption", &TPromt::caption);
    b.Required("text", &TPromt::text);
    b.Required("position", &TPromt::position);
  }
};

// What a location holds for one player.
struct TPlayerBlockDesc {
  std::string Name;
  int player_index = 0;
  std::string global_map;
  std::string Promts;
  int game_time = 0;
  std::vector<std::string> comics;
  std::vector<std::string> comics_end;
  std::string splash_title;
  std::string splash_desc;
  float splash_time = 0.0f;
  int Default_SubLocation = 0;
  int Default_Game = 0;
  int start_game = 0;

  // Not part of the location file: the block's two conversation sets and the
  // rooms of its global map, kept by the world, and the prompts read from the
  // file named by Promts when the location loads.
  TPersDialogs dialogs;
  TPersDialogs dialogs_end;
  std::vector<TGlobalMapDesc> global_map_rooms;
  std::vector<TPromt> promts;
  // The player's value as shown, run down to 0 after the closing conversation.
  float display_value = 0.0f;

  bool operator==(const TPlayerBlockDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPlayerBlockDesc>& b);
};

struct TSubLocation {
  int n = -1;
  int player_index = 0;
  bool enable_default = true;
  std::vector<int> enable_dependes;
  std::vector<std::string> enable_work_dependes;
  std::vector<TGame> Games;
  std::string game_data;

  // Kept by the world while the location is played; not part of the file.
  int lock_state = 0;
  bool finished = false;
  bool done = false;

  bool operator==(const TSubLocation&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSubLocation>& b);

  // The first game of that n, or null.
  TGame* FindGame(int gameNumber);
  // The first hidden-object scene game (game_type below 3), or null.
  TGame* FindFirstSceneGame();
};

struct TLocation {
  std::string TechName;
  std::string Resources;
  std::string LevelSpritesPath;
  std::vector<std::string> MusicArray;
  std::vector<TPlayerBlockDesc> Players_Desc_Blocks;
  std::vector<TSubLocation> Location;

  bool operator==(const TLocation&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLocation>& b);

  // Closes every sub-location that depends on others until the world opens it.
  void LockDependentSubLocations();
  // The first block of that player, or null.
  TPlayerBlockDesc* FindPlayerBlock(int playerIndex);
  // The first sub-location of that n, or null.
  TSubLocation* FindSubLocation(int n);
  const TSubLocation* FindSubLocation(int n) const;
};

// Reads "data/Maps/<name>/main.xml" from the virtual file system into
// location, locks the dependent sub-locations and reads the prompts of the
// block of playerIndex. False when the document or its root is missing; a
// location without that player's block is read without prompts.
[[nodiscard]] bool ReadLocationDocument(const char* name, int playerIndex, TLocation* location,
                                        const VfsFileReader& vfs = kModuleVfs);

// Reads a prompts file (root exactly "Promts") from the virtual file system
// into prompts. False, with prompts untouched, when the file is missing or
// its root is another.
[[nodiscard]] bool ReadPromtsFile(const char* path, std::vector<TPromt>* prompts,
                                  const VfsFileReader& vfs = kModuleVfs);
