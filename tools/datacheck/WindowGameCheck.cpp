/*
 * Reads the description of a picture puzzle the way the game does, reports why it would not load,
 * and otherwise lists the sprites, sound and effect it names. It also lists the sprites of a
 * window skin, a separate task that shares no data with the first. CheckPictureBoard stops at the
 * first failure to read or load, because the names are taken from the loaded board.
 */
#include "WindowGameCheck.h"

#include "games/BaseGame.h"
#include "games/FieldMiniGame.h"
#include "games/GameType.h"
#include "games/PuzzleGame.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/PuzzleDesc.h"

bool IsPictureBoardType(int gameType) { return gameType == GAME_PUZZLE_GAME; }

void CheckPictureBoard(const std::string& main, const std::string& element, const TGame& game,
                       TObjectPuzzleCheck& out) {
  const std::string& path = game.path;
  // Read separately from the game's own load below, so that a file which cannot be read is told
  // apart from a board the game refuses. The field data is also needed to find the reason for a
  // refusal.
  TPuzzleDesc read;
  if (!ReadDescriptionFile(path.c_str(), kPuzzleDescRoot, &read)) {
    out.faults.push_back(
        {main, element, "picture puzzle description \"" + path + "\" missing or not read whole"});
    return;
  }
  CPuzzleGame puzzle;
  if (!puzzle.LoadDescription(path.c_str())) {
    // The call is made only for the reason it writes, so its result is dropped. The text "refused"
    // stands if it writes none.
    std::string reason = "refused";
    static_cast<void>(FieldGeometryOf(read.field_data, nullptr, &reason));
    out.faults.push_back({path, "field_data",
                          "the game refuses the board (" + reason +
                              "): it must be columns x rows of equal squares"});
    return;
  }
  const TPuzzleDesc& board = puzzle.board;
  // Holds pointers into puzzle.board, so puzzle must stay alive until the names have been copied
  // into out.
  const std::pair<const char*, const std::string*> looks[] = {
      {"active_image", &board.active_image},
      {"inactive_image", &board.inactive_image},
      {"over_image", &board.over_image}};
  for (const auto& [member, name] : looks) {
    // These three looks are required, so an empty name is a fault; a given name goes on the sprite
    // list under the member it came from.
    if (name->empty())
      out.faults.push_back({path, member, "no picture: the pieces have no look there"});
    else
      out.locationSprites.push_back({path, member, *name, {}});
  }
  // The two backgrounds are optional: an empty name is skipped without a fault.
  for (const auto& [member, name] : {std::pair{"back_image", &board.back_image},
                                     std::pair{"over_back_image", &board.over_back_image}})
    if (!name->empty()) out.locationSprites.push_back({path, member, *name, {}});
  out.sounds.push_back({path, "user_sound1", board.user_sound1, {}});
  // The particle is named in the game record and not in the board's description, so it is filed
  // under main and the element.
  out.effects.push_back({main,
                         element + " <game_params> particle",
                         LookUpGameParam(game.game_params, "particle"),
                         {}});
}

std::vector<std::pair<std::string, std::string>> WindowSkinSprites(const TSubGameBlock& skin) {
  // Pairs each member's name with a pointer to its value, so one loop handles them all. A sprite
  // member added to the skin must be added here to be listed.
  const std::pair<const char*, const std::string*> members[] = {
      {"back_spt", &skin.back_spt},
      {"back_over_spt", &skin.back_over_spt},
      {"back_over_mg_special_spt", &skin.back_over_mg_special_spt},
      {"spt_back_minigame", &skin.spt_back_minigame},
      {"blur_back_spt", &skin.blur_back_spt},
      {"button_spt_active", &skin.button_spt_active},
      {"button_spt_over", &skin.button_spt_over},
      {"button_spt_press", &skin.button_spt_press},
      {"button_spt_disable", &skin.button_spt_disable},
      {"button_spt_maska", &skin.button_spt_maska},
      {"button_skip_spt_active", &skin.button_skip_spt_active},
      {"button_skip_spt_over", &skin.button_skip_spt_over},
      {"button_skip_spt_press", &skin.button_skip_spt_press},
      {"button_skip_spt_disable", &skin.button_skip_spt_disable}};
  std::vector<std::pair<std::string, std::string>> sprites;
  // Empty members are left out and the rest keep the table's order. The names are copied, so the
  // result does not depend on skin afterwards.
  for (const auto& [member, name] : members)
    if (!name->empty()) sprites.emplace_back(member, *name);
  return sprites;
}
