// The puzzle mini-games on the template base. The first byte picks the game
// (byte / 2: 0 the safe, 1 the swap door, 2 the energy chain, 3 the opening
// eyes, 4 the press-buttons sequence, 5 the palette flower, 6 the notepad,
// 7 the boiler, 8 the bas-relief, 9 the rotating tiles, 10 the clock, 11 the
// door of dials, 12 the door of beams, 13 the bar gate, 14 the card pairs,
// 15 the garden door, 16 the tilting maze, 17 the rotating discs, 18 the
// magic circles, 19 the super magic circles, 20 the turning segments, 21
// the lock gate, 22 the moving pieces, 23 the open-lock keys, 24 the swap
// neighbours, 25 the swap counters, 26 the collect right game, 27 the lift,
// 28 the stones on lines, 29 the board piece, 30 the sliding shield, 31
// height control, 32 the keys code, 33 the locker pins, 34 the gears, 35 the
// flower painting, 36 the tile swap, 37 the star chart, 38 the sliding
// tiles, 39 the jigsaw) and what the rest is: an even byte its description, read through the game's
// own load; an odd one a state text restored over the game's fixture description. Then three frames
// of presses over the elements (the sequence games also take presses of their first elements
// directly, the flower under a palette holding brush 0 in paint 0), a drag from the first element
// to the second, the drawing, and the save. A game that loaded saves a state that restores and
// saves the same text again. The jigsaw reads its "Puzzle" description and
// pictures through a file module of fixture files, for the current profile;
// its frames press, drag and turn over the scatter rectangle.
// From byte 200 on the games on the other bases: 200 a letter game
// description over the fixture letter set, 201 a letter set under the
// fixture letter description, 202 the letter game's saved words, 203 a
// memory game description over the fixture cards, 204 the memory game's
// saved cards. Each plays in the inside view: presses on its first letters
// or cards, the drawing, and the save, which restores to the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "app/player/GamePath.h"
#include "app/player/GameProgress.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Geometry.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/XmlText.h"
#include "games/GameHudQueries.h"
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
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "support/FuzzVfsModule.h"
#include "support/LetterMemoryFixtures.h"
#include "support/PuzzleFixtures.h"
#include "world/GameFlowQueries.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

void Quiet(const char*) {}

constexpr const char* kPath = "Data/fuzz_puzzle.xml";

using Maker = std::function<std::unique_ptr<CTemplateMiniGame>()>;

template <class Game>
Maker MakerOf() {
  return [] { return std::make_unique<Game>(); };
}

const Maker kGames[] = {MakerOf<COpenSafeGame>(),
                        MakerOf<COpenDoorGame>(),
                        MakerOf<CEnergyChain>(),
                        MakerOf<CGameEyes>(),
                        MakerOf<CPressButtonsGame>(),
                        MakerOf<CPaletteFlower>(),
                        MakerOf<CNotePadGame>(),
                        MakerOf<CAddsCorrect>(),
                        MakerOf<CBasRelief>(),
                        MakerOf<CGameBoxRotate>(),
                        MakerOf<CClock>(),
                        MakerOf<CDoorAdel>(),
                        MakerOf<CDoorPolice>(),
                        MakerOf<CBarnGate>(),
                        MakerOf<CGameCard>(),
                        MakerOf<CDoorGarden>(),
                        MakerOf<CMaze>(),
                        MakerOf<CGameRotateDisc>(),
                        MakerOf<CMagicCircles>(),
                        MakerOf<CSuperMagicCircles>(),
                        MakerOf<CSphere>(),
                        MakerOf<CLockGate>(),
                        MakerOf<CMotionElement>(),
                        MakerOf<COpenLockGame>(),
                        MakerOf<CGameSwapObject>(),
                        MakerOf<CSwapCounters>(),
                        MakerOf<CCollectRightGame>(),
                        MakerOf<CLift>(),
                        MakerOf<CStoneLines>(),
                        MakerOf<CTable>(),
                        MakerOf<CShield>(),
                        MakerOf<CHeightControlGame>(),
                        MakerOf<CKeys>(),
                        MakerOf<CLocker>(),
                        MakerOf<CGears>(),
                        MakerOf<CFlower>(),
                        MakerOf<CGamePuzzle>(),
                        MakerOf<CLinkPointGame>(),
                        MakerOf<CGameNewTag>()};
constexpr int kGameCount = sizeof kGames / sizeof kGames[0];
// The number after the template games.
constexpr int kJigsaw = kGameCount;

// The game's frame with the pointer at the point: press, release, rest, or
// (step 3) held.
void Frame(CTemplateMiniGame& game, float x, float y, int step) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.mouseX = x;
  engine.mouseY = y;
  engine.wentDown.clear();
  engine.wentUp.clear();
  engine.held.clear();
  if (step == 0) engine.wentDown = engine.held = {1};
  if (step == 1) engine.wentUp = {1};
  if (step == 3) engine.held = {1};
  if (auto* eyes = dynamic_cast<CGameEyes*>(&game)) eyes->last_action_ms = -CGameEyes::kLockoutMs;
  if (auto* tiles = dynamic_cast<CGameBoxRotate*>(&game))
    tiles->load_ms = -CGameBoxRotate::kLockoutMs;
  if (auto* cards = dynamic_cast<CGameCard*>(&game)) cards->load_ms = -CGameCard::kLockoutMs;
  if (auto* discs = dynamic_cast<CGameRotateDisc*>(&game))
    discs->load_ms = -CGameRotateDisc::kLockoutMs;
  if (auto* pieces = dynamic_cast<CMotionElement*>(&game))
    pieces->guard_ms = -CMotionElement::kLockoutMs;
  if (auto* row = dynamic_cast<CGameSwapObject*>(&game))
    row->load_ms = -CGameSwapObject::kLockoutMs;
  if (auto* weights = dynamic_cast<CHeightControlGame*>(&game))
    weights->guard_start_ms = -CHeightControlGame::kGuardMs;
  if (auto* tiles = dynamic_cast<CGamePuzzle*>(&game))
    tiles->guard_start = -CGamePuzzle::kLockoutMs;
  if (auto* stars = dynamic_cast<CLinkPointGame*>(&game))
    stars->guard_start = -CLinkPointGame::kLockoutMs;
  game.Update(1.0f / 60.0f);
  game.Render();
}

std::unique_ptr<CTemplateMiniGame> Open(int which, TGame& record, const std::string& state,
                                        bool fromState, bool* loaded) {
  std::unique_ptr<CTemplateMiniGame> game = kGames[which]();
  game->SetGameDesc(&record);
  if (fromState) {
    TGameProgress progress;
    progress.initial_scene_text = state;
    *loaded = game->RestoreFromRecord(&progress, false);
  } else {
    *loaded = game->LoadDescription(kPath);
  }
  static_cast<void>(game->Init());
  return game;
}

// ---- The games on the other bases.
constexpr uint8_t kOtherBases = 200;

void WriteText(const char* path, const std::string& text) {
  WriteFuzzFile(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A press, its release and a rest at the point.
void PressAt(CBaseGame& game, engVector at) {
  if (!(std::abs(at.x) < 1e6f && std::abs(at.y) < 1e6f)) return;
  FuzzEngine& engine = FuzzEngine::Install();
  for (int step = 0; step < 3; ++step) {
    engine.mouseX = at.x;
    engine.mouseY = at.y;
    engine.wentDown.clear();
    engine.wentUp.clear();
    engine.held.clear();
    if (step == 0) engine.wentDown = engine.held = {1};
    if (step == 1) engine.wentUp = {1};
    game.Update(1.0f / 60.0f);
    game.Render();
  }
}

// The game loaded fresh, or restored from the state text.
template <class Game>
std::unique_ptr<Game> OpenOther(TGame& record, const std::string* state, bool* loaded) {
  auto game = std::make_unique<Game>();
  game->SetGameDesc(&record);
  if (state) {
    TGameProgress progress;
    progress.initial_scene_text = *state;
    *loaded = game->RestoreFromRecord(&progress, false);
  } else {
    *loaded = game->LoadGame(&record);
  }
  return game;
}

// A game restored from the saved text saves that text again.
template <class Game>
void CheckRoundTrip(TGame& record, const std::string& saved) {
  bool restored = false;
  std::unique_ptr<Game> back = OpenOther<Game>(record, &saved, &restored);
  if (!restored || back->SaveState() != saved) std::abort();
}

void PlayLetters(int which, const std::string& rest) {
  WriteText(kFuzzLetterDescPath, which == 0 ? rest : FuzzLetterDescription());
  WriteText(kFuzzLetterSetPath, which == 1 ? rest : FuzzLetterSet());
  TGame record;
  record.n = 1;
  record.path = kFuzzLetterDescPath;
  bool loaded = false;
  std::unique_ptr<CReadWords> game =
      OpenOther<CReadWords>(record, which == 2 ? &rest : nullptr, &loaded);
  static_cast<void>(game->Init());
  for (int row = 0; row < 2 && static_cast<size_t>(row) < game->rows.size(); ++row) {
    const int n = static_cast<int>(game->rows[static_cast<size_t>(row)].cells.size());
    for (const int cell : {0, 1, 1, 0})
      PressAt(*game, game->description.position + game->GetLetterOffset(row, cell, n) +
                         engVector(1.0f, 1.0f));
  }
  const std::string saved = game->SaveState();
  if (loaded && !saved.empty()) CheckRoundTrip<CReadWords>(record, saved);
}

void PlayMemory(int which, const std::string& rest) {
  WriteText(kFuzzMemoryPath, which == 3 ? rest : FuzzMemoryDescription());
  TGame record;
  record.n = 1;
  record.path = kFuzzMemoryPath;
  bool loaded = false;
  {
    std::unique_ptr<CMemoryGame> game =
        OpenOther<CMemoryGame>(record, which == 4 ? &rest : nullptr, &loaded);
    static_cast<void>(game->Init());
    const TWordsDesc& desc = game->desc;
    for (const int slot : {0, 1, 0, 2, 3}) {
      std::pair<int, int> cell;
      GridCellOf(cell, slot, desc.width, desc.height);
      if (cell.first < 0) continue;
      PressAt(
          *game,
          desc.Puzzle.field_data.position +
              engVector(
                  static_cast<float>(cell.first) * static_cast<float>(desc.width_segment) + 1.0f,
                  static_cast<float>(cell.second) * static_cast<float>(desc.height_segment) +
                      1.0f));
    }
    const std::string saved = game->SaveState();
    if (loaded && !saved.empty()) CheckRoundTrip<CMemoryGame>(record, saved);
  }
  // Taken cards would stay until their leaving effect ends: they go now.
  std::vector<CWorldObject*> leaving;
  for (const auto& card : g_WorldObjectRegistry.pending_release_objects)
    leaving.push_back(card.get());
  for (CWorldObject* card : leaving) g_WorldObjectRegistry.DetachObject(card);
  g_WorldObjectRegistry.Update(0.0f);
}

int PlayOtherBases(uint8_t selector, const std::string& rest) {
  const int which = selector - kOtherBases;
  if (which > 4) return 0;
  // Both games play in the inside view.
  const auto kept = g_GameFlowQueries.gameProgressState;
  g_GameFlowQueries.gameProgressState = [](int) { return 1; };
  if (which <= 2)
    PlayLetters(which, rest);
  else
    PlayMemory(which, rest);
  g_GameFlowQueries.gameProgressState = kept;
  return 0;
}

// The fixture location's cards: each description's type is its name, its
// picture the harness's half-opaque one.
void DescribeCards() {
  for (const std::string& name : kFuzzCardNames) {
    THidingObjectDesc card;
    card.name = card.type = name;
    card.states.resize(1);
    card.states[0].sprite_image = g_WorldObjectRegistry.GetLocationSprite("p0");
    static_cast<void>(g_WorldObjectRegistry.AddDescription(card));
  }
}

// The jigsaw's frame: the pointer at the point with the left button as in
// Frame, the right button held on odd steps.
void JigsawFrame(CClassicPuzzle& game, float x, float y, int step) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.mouseX = x;
  engine.mouseY = y;
  engine.held.clear();
  if (step == 0 || step == 3) engine.held = {1};
  if (step % 2 == 1) engine.held.insert(2);
  game.Update(1.0f / 60.0f);
  game.Render();
}

std::unique_ptr<CClassicPuzzle> OpenJigsaw(TGame& record, const std::string& state, bool fromState,
                                           bool* loaded) {
  auto game = std::make_unique<CClassicPuzzle>();
  game->SetGameDesc(&record);
  game->game_params = {"bonus_scores_true:5"};
  if (fromState) {
    TGameProgress progress;
    progress.initial_scene_text = state;
    *loaded = game->RestoreFromRecord(&progress, false);
  } else {
    *loaded = game->LoadGame(&record);
  }
  static_cast<void>(game->Init());
  return game;
}

void RunJigsaw(TGame& record, const std::string& rest, bool fromState) {
  bool loaded = false;
  std::unique_ptr<CClassicPuzzle> game = OpenJigsaw(record, rest, fromState, &loaded);
  std::vector<engVector> spots;
  for (size_t i = 0; i < game->loose_pieces.size() && i < 3; ++i)
    spots.push_back({game->loose_pieces[i].x, game->loose_pieces[i].y});
  spots.push_back(game->puzzle.position + engVector(8.0f, 8.0f));
  for (const engVector& at : spots)
    for (int step = 0; step < 4; ++step) JigsawFrame(*game, at.x, at.y, step);
  const std::string saved = game->SaveState();
  if (!loaded || saved.empty()) return;
  bool restored = false;
  std::unique_ptr<CClassicPuzzle> back = OpenJigsaw(record, saved, true, &restored);
  if (!restored || back->SaveState() != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine& engine = FuzzEngine::Install();
  SetXmlLogHook(&Quiet);
  SetDataRoot(FuzzFolder());
  engine.files["fuzz_puzzle.res"] = kPuzzleSpriteScript;
  engine.files[kFuzzLetterScript] = FuzzLetterScript();
  g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>("fuzz_puzzle.res");
  for (const char* name : {"jig_back.png", "jig_picture.png", "jig_cut.png", "jig_edge.png"})
    fuzz_vfs::files[name] = std::string("\x89PNG\r\n\x1a\n", 8) + name;
  g_VfsModule = &fuzz_vfs::kModule;
  g_GamePath = FuzzFolder().u16string();
  TProfile profile;
  profile.name = u"Fuzz";
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Fuzz");
  // The set goes before the leak check at exit.
  std::atexit([] { g_WorldObjectRegistry.location_resources.reset(); });
  // The flower's petals that ask for no brush and paint can be pressed.
  g_GameHudQueries.paletteSelection = [](int out[2]) {
    out[0] = out[1] = 0;
    return true;
  };
  // Every picture shares the engine's one loaded texture: its left half
  // opaque, so hit tests and overlaps find something.
  if (engQuadSprite* sprite = g_WorldObjectRegistry.GetLocationSprite("p0")) {
    int pitch = 0;
    const int side = FuzzEngine::kTextureSide;
    if (uint32_t* texels =
            engine.Texture_Lock(&sprite->quad.tex, false, 0, 0, side, side, &pitch)) {
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          texels[y * pitch + x] = x < side / 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
      engine.Texture_Unlock(&sprite->quad.tex);
    }
  }
  DescribeCards();
  // The registry keeps what it holds at exit: the cards' descriptions go
  // before the leak check (and before the set above).
  std::atexit([] {
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] >= kOtherBases)
    return PlayOtherBases(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (size == 0 || data[0] / 2 > kJigsaw) return 0;
  const int which = data[0] / 2;
  const bool fromState = (data[0] & 1) != 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string description = fromState ? PuzzleFixtureDescription(which) : rest;
  WriteFuzzFile(kPath,
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(description.data()),
                                         description.size()));

  TGame record;
  record.n = 1;
  record.path = kPath;
  if (which == kJigsaw) {
    RunJigsaw(record, rest, fromState);
    return 0;
  }
  bool loaded = false;
  std::unique_ptr<CTemplateMiniGame> game = Open(which, record, rest, fromState, &loaded);
  const auto& elements = game->desc.Sprites_Desc_States;
  const engVector& origin = game->board.field_data.position;
  for (size_t i = 0; i < elements.size() && i < 3; ++i)
    for (int step = 0; step < 3; ++step)
      Frame(*game, origin.x + elements[i].position.x + 5.0f,
            origin.y + elements[i].position.y + 5.0f, step);
  for (int step = 0; step < 3; ++step) Frame(*game, origin.x, origin.y, step);
  if (auto* sequence = dynamic_cast<CPressButtonsGame*>(game.get()))
    for (int i = 0; i < 3; ++i) {
      sequence->OnElementPressed(i);
      Frame(*game, origin.x, origin.y, 2);
    }
  if (elements.size() >= 2) {
    const engVector from = origin + elements[0].position + engVector(5.0f, 5.0f);
    const engVector to = origin + elements[1].position + engVector(5.0f, 5.0f);
    Frame(*game, from.x, from.y, 0);
    Frame(*game, (from.x + to.x) / 2.0f, from.y, 3);
    Frame(*game, to.x, to.y, 3);
    Frame(*game, to.x, to.y, 1);
  }
  const std::string saved = game->SaveState();
  if (!loaded || saved.empty()) return 0;

  bool restored = false;
  std::unique_ptr<CTemplateMiniGame> back = Open(which, record, saved, true, &restored);
  if (!restored || back->SaveState() != saved) std::abort();
  return 0;
}
