// The match-3 board's classic move search on seeded 10 x 10 boards of six
// colours, some with several moves and one with none, against a reference
// written here: every adjacent swap tried on a plain colour array, a run
// looked for through both cells, the swap put back, and each swap found put
// through the board's own visibility test. Each iteration times both in
// thread CPU time, so the ratio holds on a loaded machine. Target: the
// board's search within 1.5 times the reference ("ratio"); the group search
// on the same board is printed beside it ("group_us").
//
// The board's frame: the game's Update with its input pass and the
// registry's update of its tiles, on a seeded 10 x 10 classic board at rest
// (no back effects), against a reference written here that glides 100
// sprites to their cells with MovePointTowards, advances their animation
// instances and scans a colour array's rows and columns for runs. Target:
// the frame within 2 times the reference ("frame_ratio"); the frame's share
// of the 60 Hz budget is printed ("budget_pct").
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <random>
#include <vector>

#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "match3/Match3Bench.h"
#include "match3/Match3Board.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "support/GuiTestKit.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kSide = 10;
constexpr int kColours = 6;
constexpr int kCells = kSide * kSide;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A deal without a starting run of three; seed 0 gives a board without a
// move (the colours step by one along a row and by two down a column).
std::vector<int> Deal(unsigned seed) {
  std::vector<int> colours(kCells, -1);
  if (seed == 0) {
    for (int i = 0; i < kCells; ++i) colours[size_t(i)] = (i % kSide + 2 * (i / kSide)) % kColours;
    return colours;
  }
  std::mt19937 random(seed);
  for (int i = 0; i < kCells; ++i) {
    const int col = i % kSide;
    const int row = i / kSide;
    int colour = 0;
    do {
      colour = int(random() % kColours);
    } while ((col >= 2 && colours[size_t(i - 1)] == colour && colours[size_t(i - 2)] == colour) ||
             (row >= 2 && colours[size_t(i - kSide)] == colour &&
              colours[size_t(i - 2 * kSide)] == colour));
    colours[size_t(i)] = colour;
  }
  return colours;
}

struct Board {
  GuiTestKit kit;
  std::vector<THidingObjectDesc> descs = std::vector<THidingObjectDesc>(kColours);
  std::vector<std::unique_ptr<CMatch3WorldObject>> tiles;
  TMatch3Board board;
  std::vector<int> colours;

  explicit Board(unsigned seed) : colours(Deal(seed)) {
    TProfile profile;
    profile.name = u"bench";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"bench");
    board.width = board.height = kSide;
    board.cell_width = board.cell_height = 40;
    board.origin = engVector(100.0f, 100.0f);
    board.raw_type.assign(kCells, CELL_NORMAL);
    board.hits_needed.assign(kCells, 0);
    board.hits_done.assign(kCells, 0);
    board.bonus_index.assign(kCells, 0);
    board.bonus_state.assign(kCells, 0);
    board.alpha_flag.assign(kCells, 0);
    board.upper_index.assign(kCells, 0);
    for (int i = 0; i < kCells; ++i) {
      auto tile = std::make_unique<CMatch3WorldObject>();
      tile->colour = colours[size_t(i)];
      tile->description = &descs[size_t(tile->colour)];
      board.CellCentre(i, tile->position);
      board.tiles[i] = tile.get();
      tiles.push_back(std::move(tile));
    }
  }
  ~Board() {
    board.tiles.clear();
    g_ProfileManager.Clear();
  }
};

bool RunThrough(const std::vector<int>& c, int col, int row) {
  const int colour = c[size_t(col + row * kSide)];
  int across = 1;
  for (int x = col - 1; x >= 0 && c[size_t(x + row * kSide)] == colour; --x) ++across;
  for (int x = col + 1; x < kSide && c[size_t(x + row * kSide)] == colour; ++x) ++across;
  int down = 1;
  for (int y = row - 1; y >= 0 && c[size_t(col + y * kSide)] == colour; --y) ++down;
  for (int y = row + 1; y < kSide && c[size_t(col + y * kSide)] == colour; ++y) ++down;
  return across >= 3 || down >= 3;
}

// The reference: the visible swaps that make a run.
int ReferenceSearch(std::vector<int>& c, const TMatch3Board& board) {
  int visible = 0;
  for (int row = 0; row < kSide; ++row)
    for (int col = 0; col < kSide; ++col)
      for (const auto& [nc, nr] : {std::pair{col + 1, row}, {col, row + 1}}) {
        if (nc >= kSide || nr >= kSide) continue;
        int& a = c[size_t(col + row * kSide)];
        int& b = c[size_t(nc + nr * kSide)];
        std::swap(a, b);
        const bool run = RunThrough(c, col, row) || RunThrough(c, nc, nr);
        std::swap(a, b);
        if (run && board.IsMoveVisible({col, nc, row, nr})) ++visible;
      }
  return visible;
}

void BM_FindPossibleMoves(benchmark::State& state) {
  Board b(unsigned(state.range(0)));
  std::vector<int> plain = b.colours;
  // Both searches must agree on whether a move exists.
  b.board.FindPossibleMoves();
  const int reference = ReferenceSearch(plain, b.board);
  if (b.board.no_moves != (reference == 0)) {
    state.SkipWithError("the board's search and the reference disagree");
    return;
  }
  double board = 0.0;
  double plainTime = 0.0;
  double group = 0.0;
  int found = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    b.board.game_type = M3_GAME_CLASSIC;
    b.board.FindPossibleMoves();
    double t1 = ThreadSeconds();
    found += ReferenceSearch(plain, b.board);
    double t2 = ThreadSeconds();
    b.board.game_type = M3_GAME_GROUP;
    b.board.FindPossibleMoves();
    double t3 = ThreadSeconds();
    board += t1 - t0;
    plainTime += t2 - t1;
    group += t3 - t2;
    benchmark::DoNotOptimize(b.board.hint_move);
    benchmark::DoNotOptimize(found);
  }
  const double n = double(state.iterations());
  state.counters["board_us"] = board / n * 1e6;
  state.counters["reference_us"] = plainTime / n * 1e6;
  state.counters["ratio"] = plainTime > 0.0 ? board / plainTime : 0.0;
  state.counters["group_us"] = group / n * 1e6;
  state.counters["moves"] = reference;
}

constexpr float kFrame = 1.0f / 60.0f;

// The board game of type 14 on the match-3 bench of the tests, started over
// a 10 x 10 board of five colours and played until it rests.
struct FrameBoard {
  Match3Bench m3;
  TGame record;
  std::unique_ptr<CMatch3> game;

  explicit FrameBoard(unsigned seed) {
    g_Engine->Random_Seed(seed);
    TWordsDesc desc = Match3Bench::Board(kSide, kSide, std::string(kCells, '1'),
                                         {"red", "green", "blue", "gold", "plum"});
    desc.prompt_time_min_limit = desc.prompt_time_max_limit = 1000.0f;
    record.game_type = GAME_MATCH3;
    record.path = m3.WriteBoard(desc);
    std::unique_ptr<CBaseGame> made = MakeGame(GAME_MATCH3);
    game.reset(dynamic_cast<CMatch3*>(made.get()));
    if (!game) return;
    (void)made.release();
    game->SetGameDesc(&record);
    if (!game->LoadGame(&record)) {
      game.reset();
      return;
    }
    (void)game->Init();
    for (int i = 0; i < 600 && !AtRest(); ++i) Frame();
  }
  ~FrameBoard() { game.reset(); }

  bool AtRest() const {
    const TMatch3Board& b = game->board;
    return !game->pop_in && game->board_state == M3_BOARD_PLAY && b.action_state == 0 &&
           b.fall_phase == 0 && !b.tiles_gliding && static_cast<int>(b.tiles.size()) == kCells;
  }
  void Frame() {
    m3.bench.kit.RunFrame({}, kFrame);
    game->Update(kFrame);
    g_WorldObjectRegistry.Update(kFrame);
  }
};

// The reference frame's data: sprites at their cells, their animations and
// a colour array.
struct ReferenceFrame {
  std::vector<engVector> at, to;
  std::vector<int> anims;
  std::vector<int> colours;

  explicit ReferenceFrame(unsigned seed) : colours(Deal(seed)) {
    for (int i = 0; i < kCells; ++i) {
      const engVector cell(100.0f + 40.0f * float(i % kSide) + 20.0f,
                           100.0f + 40.0f * float(i / kSide) + 20.0f);
      at.push_back(cell);
      to.push_back(cell);
      const int id = g_AnimationLibrary.Create("m3_rest");
      if (id != -1) (void)g_AnimationLibrary.Play(id, true, false, false);
      anims.push_back(id);
    }
  }
  ~ReferenceFrame() {
    for (int& id : anims)
      if (id != -1) (void)g_AnimationLibrary.Release(id, false);
  }

  int Run() {
    for (size_t k = 0; k < at.size(); ++k) (void)MovePointTowards(&at[k], &to[k], 2.0f);
    for (int id : anims)
      if (id != -1) g_AnimationLibrary.Update(id, kFrame);
    int runs = 0;
    for (int line = 0; line < kSide; ++line) {
      int across = 1, down = 1;
      for (int n = 1; n < kSide; ++n) {
        across = colours[size_t(n + line * kSide)] == colours[size_t(n - 1 + line * kSide)]
                     ? across + 1
                     : 1;
        down = colours[size_t(line + n * kSide)] == colours[size_t(line + (n - 1) * kSide)]
                   ? down + 1
                   : 1;
        runs += (across == 3) + (down == 3);
      }
    }
    return runs;
  }
};

void BM_BoardFrame(benchmark::State& state) {
  FrameBoard b(unsigned(state.range(0)));
  if (!b.game || !b.AtRest()) {
    state.SkipWithError("the board did not come to rest");
    return;
  }
  ReferenceFrame reference(unsigned(state.range(0)));
  double frame = 0.0;
  double plain = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    b.Frame();
    const double t1 = ThreadSeconds();
    runs += reference.Run();
    const double t2 = ThreadSeconds();
    frame += t1 - t0;
    plain += t2 - t1;
    benchmark::DoNotOptimize(runs);
  }
  const double n = double(state.iterations());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["reference_us"] = plain / n * 1e6;
  state.counters["frame_ratio"] = plain > 0.0 ? frame / plain : 0.0;
  state.counters["budget_pct"] = frame / n / (1.0 / 60.0) * 100.0;
}

}  // namespace

BENCHMARK(BM_BoardFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPossibleMoves)->Arg(1)->Arg(2)->Arg(3)->Arg(0)->Unit(benchmark::kMicrosecond);
