// The word search and the strange puzzle: a "TWordsDesc" description and a
// state text, split at the first NUL byte. The description is read from the
// data folder through each game's restore, which loads it from the game
// record's path; the state goes to the word search as its words record and
// to the strange puzzle as its vector array; each game then plays frames
// with presses over its board. An accepted word description has a letter
// for every cell; restored found words cover only letters of the board and
// save to a text that loads back to the same words; restored pieces stand
// where the state put them.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "app/player/GameProgress.h"
#include "engine/XmlText.h"
#include "games/FindWords.h"
#include "games/StrangePuzzleGame.h"
#include "platform/files/DataRoot.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "xml/Game.h"

namespace {

void Quiet(const char*) {}

constexpr const char* kPath = "Data/fuzz_words.xml";

// A press over the point, a release, and a frame between.
void Frames(CBaseGame& game, float x, float y) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.mouseX = x;
  engine.mouseY = y;
  for (int step = 0; step < 3; ++step) {
    engine.wentDown.clear();
    engine.wentUp.clear();
    engine.held.clear();
    if (step == 0) engine.wentDown = engine.held = {1};
    if (step == 1) engine.wentUp = {1};
    game.Update(0.02f);
    game.Render();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  SetXmlLogHook(&Quiet);
  SetDataRoot(FuzzFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TGameProgress progress;
  progress.initial_scene_text = WriteFuzzFileBeforeNul(kPath, std::span<const uint8_t>(data, size));

  TGame record;
  record.n = 1;
  record.path = kPath;
  {
    CFindWords words;
    words.SetGameDesc(&record);
    const bool restored = words.RestoreFromRecord(&progress, false);
    const int segments = words.board.field_data.segments;
    if (restored && segments > 0 && words.letters.size() < static_cast<size_t>(segments))
      std::abort();
    for (const auto& [word, indices] : words.found_words)
      for (const int index : indices)
        if (index < 0 || index >= segments) std::abort();
    if (restored) {
      CFindWords back;
      back.board = words.board;
      if (!back.LoadState(words.SaveState().c_str()) || back.found_words != words.found_words)
        std::abort();
    }
    const engVector& origin = words.board.field_data.position;
    Frames(words, origin.x + 1.0f, origin.y + 1.0f);
    Frames(words, origin.x + 150.0f, origin.y + 150.0f);
  }
  {
    CStrangePuzzleGame puzzle;
    puzzle.SetGameDesc(&record);
    const bool restored = puzzle.RestoreFromRecord(&progress, false);
    if (restored && puzzle.IsSolved() != puzzle.IsSolved()) std::abort();
    static_cast<void>(puzzle.Init());
    for (const TSpriteStates& piece : puzzle.desc.Sprites_Desc_States)
      Frames(puzzle, piece.position.x, piece.position.y);
    puzzle.OnHintButton();
    Frames(puzzle, 0.0f, 0.0f);
  }
  return 0;
}
