/*
 * Fills the game registry with one factory for each mini-game type code. RegisterMiniGames is a
 * plain run of RegisterGameType calls, each pairing a code with a lambda that builds a fresh
 * object of one class and hands its ownership over as a unique_ptr. No game is constructed during
 * registration; that happens when a factory is called. The lambdas capture nothing and ignore
 * their int argument, so the entries share no state with each other.
 */
#include "minigames/MiniGameRegistry.h"

#include <memory>

#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "minigames/AddsCorrect.h"
#include "minigames/BarnGate.h"
#include "minigames/BasRelief.h"
#include "minigames/ClassicPuzzle.h"
#include "minigames/Clock.h"
#include "minigames/CollectRightGame.h"
#include "minigames/DoorAdel.h"
#include "minigames/DoorGarden.h"
#include "minigames/DoorPolice.h"
#include "minigames/EnergyChain.h"
#include "minigames/Flower.h"
#include "minigames/GameBoxRotate.h"
#include "minigames/GameCard.h"
#include "minigames/GameEyes.h"
#include "minigames/GameNewTag.h"
#include "minigames/GamePuzzle.h"
#include "minigames/GameRotateDisc.h"
#include "minigames/GameSwapObject.h"
#include "minigames/Gears.h"
#include "minigames/HeightControlGame.h"
#include "minigames/Keys.h"
#include "minigames/Lift.h"
#include "minigames/LinkPointGame.h"
#include "minigames/LockGate.h"
#include "minigames/Locker.h"
#include "minigames/MagicCircles.h"
#include "minigames/Maze.h"
#include "minigames/MemoryGame.h"
#include "minigames/MotionElement.h"
#include "minigames/NotePadGame.h"
#include "minigames/OpenDoorGame.h"
#include "minigames/OpenLockGame.h"
#include "minigames/OpenSafeGame.h"
#include "minigames/PaletteFlower.h"
#include "minigames/PressButtonsGame.h"
#include "minigames/ReadWords.h"
#include "minigames/Shield.h"
#include "minigames/Sphere.h"
#include "minigames/StoneLines.h"
#include "minigames/SuperMagicCircles.h"
#include "minigames/SwapCounters.h"
#include "minigames/Table.h"
#include "minigames/Tag.h"

// Codes without a line here play the placeholder game.
void RegisterMiniGames() {
  // The unnamed int belongs to the factory signature and is not passed on, so a game object learns
  // nothing about its code from here. The constructors of the swap door, the moving pieces, the
  // notepad and the lock set game_type themselves, and the constant there must stay the same as
  // the one on their line here.
  RegisterGameType(GAME_OPEN_SAFE_GAME, [](int) { return std::make_unique<COpenSafeGame>(); });
  // COpenDoorGame derives from COpenSafeGame, but each code must build its exact class: with the
  // base class here, the panel swapping and its own save format would be gone.
  RegisterGameType(GAME_OPEN_DOOR_GAME, [](int) { return std::make_unique<COpenDoorGame>(); });
  RegisterGameType(GAME_ENERGY_CHAIN, [](int) { return std::make_unique<CEnergyChain>(); });
  RegisterGameType(GAME_EYES, [](int) { return std::make_unique<CGameEyes>(); });
  RegisterGameType(GAME_PRESS_BUTTONS_GAME,
                   [](int) { return std::make_unique<CPressButtonsGame>(); });
  RegisterGameType(GAME_PALETTE_FLOWER, [](int) { return std::make_unique<CPaletteFlower>(); });
  // CNotePadGame derives from the class registered for GAME_PRESS_BUTTONS_GAME and reuses its
  // loading, but needs its own factory for the page turning.
  RegisterGameType(GAME_NOTE_PAD_GAME, [](int) { return std::make_unique<CNotePadGame>(); });
  RegisterGameType(GAME_ADDS_CORRECT, [](int) { return std::make_unique<CAddsCorrect>(); });
  RegisterGameType(GAME_BAS_RELIEF, [](int) { return std::make_unique<CBasRelief>(); });
  RegisterGameType(GAME_BOX_ROTATE, [](int) { return std::make_unique<CGameBoxRotate>(); });
  RegisterGameType(GAME_CLOCK, [](int) { return std::make_unique<CClock>(); });
  RegisterGameType(GAME_DOOR_ADEL, [](int) { return std::make_unique<CDoorAdel>(); });
  RegisterGameType(GAME_DOOR_POLICE, [](int) { return std::make_unique<CDoorPolice>(); });
  RegisterGameType(GAME_BARN_GATE, [](int) { return std::make_unique<CBarnGate>(); });
  RegisterGameType(GAME_CARD, [](int) { return std::make_unique<CGameCard>(); });
  RegisterGameType(GAME_DOOR_GARDEN, [](int) { return std::make_unique<CDoorGarden>(); });
  RegisterGameType(GAME_MAZE, [](int) { return std::make_unique<CMaze>(); });
  RegisterGameType(GAME_ROTATE_DISC, [](int) { return std::make_unique<CGameRotateDisc>(); });
  RegisterGameType(GAME_MAGIC_CIRCLES, [](int) { return std::make_unique<CMagicCircles>(); });
  RegisterGameType(GAME_SUPER_MAGIC_CIRCLES,
                   [](int) { return std::make_unique<CSuperMagicCircles>(); });
  RegisterGameType(GAME_SPHERE, [](int) { return std::make_unique<CSphere>(); });
  RegisterGameType(GAME_LOCK_GATE, [](int) { return std::make_unique<CLockGate>(); });
  RegisterGameType(GAME_KEYS, [](int) { return std::make_unique<CKeys>(); });
  RegisterGameType(GAME_LOCKER, [](int) { return std::make_unique<CLocker>(); });
  RegisterGameType(GAME_GEARS, [](int) { return std::make_unique<CGears>(); });
  RegisterGameType(GAME_FLOWER, [](int) { return std::make_unique<CFlower>(); });
  // The destructor of this class gives the hint button back, so the button stays locked until the
  // owner of the returned pointer destroys the game.
  RegisterGameType(GAME_MOTION_ELEMENT, [](int) { return std::make_unique<CMotionElement>(); });
  // Building this object creates no animation yet: its Init does that, and its destructor releases
  // the handle.
  RegisterGameType(GAME_OPEN_LOCK_GAME, [](int) { return std::make_unique<COpenLockGame>(); });
  RegisterGameType(GAME_SWAP_OBJECT, [](int) { return std::make_unique<CGameSwapObject>(); });
  RegisterGameType(GAME_SWAP_COUNTERS, [](int) { return std::make_unique<CSwapCounters>(); });
  RegisterGameType(GAME_COLLECT_RIGHT_GAME,
                   [](int) { return std::make_unique<CCollectRightGame>(); });
  RegisterGameType(GAME_LIFT, [](int) { return std::make_unique<CLift>(); });
  RegisterGameType(GAME_STONE_LINES, [](int) { return std::make_unique<CStoneLines>(); });
  RegisterGameType(GAME_TABLE, [](int) { return std::make_unique<CTable>(); });
  RegisterGameType(GAME_SHIELD, [](int) { return std::make_unique<CShield>(); });
  RegisterGameType(GAME_HEIGHT_CONTROL_GAME,
                   [](int) { return std::make_unique<CHeightControlGame>(); });
  RegisterGameType(GAME_TAG, [](int) { return std::make_unique<CTag>(); });
  RegisterGameType(GAME_READ_WORDS, [](int) { return std::make_unique<CReadWords>(); });
  // The constructor takes no description, so the cards come later, through LoadGame or
  // RestoreFromRecord.
  RegisterGameType(GAME_MEMORY_GAME, [](int) { return std::make_unique<CMemoryGame>(); });
  RegisterGameType(GAME_CLASSIC_PUZZLE, [](int) { return std::make_unique<CClassicPuzzle>(); });
  RegisterGameType(GAME_PUZZLE, [](int) { return std::make_unique<CGamePuzzle>(); });
  RegisterGameType(GAME_LINK_POINT_GAME, [](int) { return std::make_unique<CLinkPointGame>(); });
  // A new class fits this pattern if it has a default constructor and its header is included
  // above.
  RegisterGameType(GAME_NEW_TAG, [](int) { return std::make_unique<CGameNewTag>(); });
}
