/*
 * Loads a location and prepares it for one player. ReadLocationDocument parses the main file, lets
 * the member bindings fill the record, locks the dependent sub-locations and then reads the
 * prompts of the chosen player's block from a second file. The lookups are linear searches that
 * return pointers into the record's own vectors, so such a pointer is lost when its vector grows
 * or is replaced.
 */
#include "xml/Location.h"

#include <string>

void TLocation::BindMembers(MemberTiXmlBinding<TLocation>& b) {
  b.Required("TechName", &TLocation::TechName);
  b.Required("Resources", &TLocation::Resources);
  // The order of these calls is the order of the elements in the file. If MusicArray came before
  // LevelSpritesPath, the latter would be skipped as missing, and its late element would then fail
  // the required Players_Desc_Blocks.
  b.Optional("LevelSpritesPath", &TLocation::LevelSpritesPath);
  b.Optional("MusicArray", &TLocation::MusicArray);
  b.Required("Players_Desc_Blocks", &TLocation::Players_Desc_Blocks);
  b.Required("Location", &TLocation::Location);
}

void TPlayerBlockDesc::BindMembers(MemberTiXmlBinding<TPlayerBlockDesc>& b) {
  b.Required("Name", &TPlayerBlockDesc::Name);
  b.Required("player_index", &TPlayerBlockDesc::player_index);
  b.Optional("global_map", &TPlayerBlockDesc::global_map);
  b.Optional("Promts", &TPlayerBlockDesc::Promts);
  b.Optional("game_time", &TPlayerBlockDesc::game_time);
  b.Optional("comics", &TPlayerBlockDesc::comics);
  b.Optional("comics_end", &TPlayerBlockDesc::comics_end);
  b.Optional("splash_title", &TPlayerBlockDesc::splash_title);
  b.Optional("splash_desc", &TPlayerBlockDesc::splash_desc);
  b.Optional("splash_time", &TPlayerBlockDesc::splash_time);
  b.Optional("Default_SubLocation", &TPlayerBlockDesc::Default_SubLocation);
  b.Optional("Default_Game", &TPlayerBlockDesc::Default_Game);
  b.Optional("start_game", &TPlayerBlockDesc::start_game);
}

void TSubLocation::BindMembers(MemberTiXmlBinding<TSubLocation>& b) {
  b.Required("n", &TSubLocation::n);
  b.Optional("player_index", &TSubLocation::player_index);
  b.Optional("enable_default", &TSubLocation::enable_default);
  b.Optional("enable_dependes", &TSubLocation::enable_dependes);
  b.Optional("enable_work_dependes", &TSubLocation::enable_work_dependes);
  b.Optional("Games", &TSubLocation::Games);
  b.Optional("game_data", &TSubLocation::game_data);
}
void TLocation::LockDependentSubLocations() {
  for (TSubLocation& sub : Location) {
    // Only enable_dependes locks; a sub-location with entries just in enable_work_dependes stays
    // as it was read.
    if (sub.enable_dependes.empty()) continue;
    sub.enable_default = false;
    sub.lock_state = 1;
  }
}

TPlayerBlockDesc* TLocation::FindPlayerBlock(int playerIndex) {
  for (TPlayerBlockDesc& block : Players_Desc_Blocks)
    if (block.player_index == playerIndex) return &block;
  return nullptr;
}

TSubLocation* TLocation::FindSubLocation(int n) {
  for (TSubLocation& sub : Location)
    if (sub.n == n) return &sub;
  return nullptr;
}

const TSubLocation* TLocation::FindSubLocation(int n) const {
  // The cast is sound only while the other overload changes nothing in the location.
  return const_cast<TLocation*>(this)->FindSubLocation(n);
}

TGame* TSubLocation::FindGame(int gameNumber) {
  for (TGame& game : Games)
    if (game.n == gameNumber) return &game;
  return nullptr;
}

TGame* TSubLocation::FindFirstSceneGame() {
  for (TGame& game : Games)
    if (game.game_type < 3) return &game;
  return nullptr;
}

bool ReadPromtsFile(const char* path, std::vector<TPromt>* prompts, const VfsFileReader& vfs) {
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly, vfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, "Promts");
  if (!root) return false;
  // Prompts read in part are kept: the file counts as read.
  (void)GetBinding<std::vector<TPromt>>()->ReadXml(*root, prompts, TBindParams{});
  return true;
}

bool ReadLocationDocument(const char* name, int playerIndex, TLocation* location,
                          const VfsFileReader& vfs) {
  // Tested before the path is built, since appending a null character pointer to a std::string is
  // undefined.
  if (!name || !location) return false;
  const std::string path = std::string("data/Maps/") + name + "/main.xml";
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path.c_str(), DescriptionSource::VfsOnly, vfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, nullptr);
  if (!root) return false;
  // Whatever was read before a failing member is kept.
  (void)ReadFromElement(*root, location);
  // Has to follow the read, which fills enable_default from the file: a sub-location read with
  // enable_default true and one entry in enable_dependes ends with false and lock_state 1.
  location->LockDependentSubLocations();
  // Best effort: a block whose prompts file cannot be read goes without prompts
  // (a file that does not parse is logged as it is read).
  if (TPlayerBlockDesc* block = location->FindPlayerBlock(playerIndex))
    (void)ReadPromtsFile(block->Promts.c_str(), &block->promts, vfs);
  // True says that the root was found, not that every member or the prompts were read.
  return true;
}
