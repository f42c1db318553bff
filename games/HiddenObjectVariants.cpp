/*
 * Fills the game registry with makers for the hidden-object variants and a few related games.
 * After it has run, MakeGame builds these classes for their codes instead of the placeholder.
 */
#include "games/HiddenObjectVariants.h"

#include <memory>

#include "games/AllToInventoryGame.h"
#include "games/CoincidenceObjects.h"
#include "games/FindDistinction.h"
#include "games/FindObjectLantern.h"
#include "games/FindPairMiniGame.h"
#include "games/FindPairObject.h"
#include "games/FindSilhouette.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "games/GlassFinding.h"
#include "games/LupaFinding.h"
#include "games/RevertXO.h"

namespace {

template <class Game>
void Register(int code) {
  // The maker ignores the code it is handed because the class is already fixed by the template
  // argument. It just constructs the game; Init is left to whoever asked for it.
  RegisterGameType(code, [](int) { return std::make_unique<Game>(); });
}

}  // namespace

void RegisterHiddenObjectVariants() {
  Register<CFindSilhouette>(GAME_FIND_SILHOUETTE);
  Register<CCoincidenceObjects>(GAME_COINCIDENCE_OBJECTS);
  Register<CFindDistinction>(GAME_FIND_DISTINCTION);
  Register<CFindObjectLantern>(GAME_FIND_OBJECT_LANTERN);
  Register<CFindPairObject>(GAME_FIND_PAIR_OBJECT);
  Register<CLupaFinding>(GAME_LUPA_FINDING);
  Register<CGlassFinding>(GAME_GLASS_FINDING);
  Register<CFindPairMiniGame>(GAME_FIND_PAIR_MINI_GAME);
  Register<CAllToInventoryGame>(GAME_ALL_TO_INVENTORY_GAME);
  Register<CRevertXO>(GAME_REVERT_XO);
}
