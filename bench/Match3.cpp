// The match-3 board's classic move search on seeded 10 x 10 boards of six
// colours, some with several moves and one with none, against a reference
// written here: every adjacent swap tried on a plain colour array, a run
// looked for through both cells, the swap put back, and each swap found put
// through the board's own visibility test. Each iteration times both in
// thread CPU time, so the ratio holds on a loaded machine. Target: the
// board's search within 1.5 times the reference ("ratio"); the group search
// on the same board is printed beside it ("group_us").
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <random>
#include <vector>

#include "app/player/ProfileManager.h"
#include "match3/Match3Board.h"
#include "match3/Match3WorldObject.h"
#include "support/GuiTestKit.h"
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

}  // namespace

BENCHMARK(BM_FindPossibleMoves)->Arg(1)->Arg(2)->Arg(3)->Arg(0)->Unit(benchmark::kMicrosecond);
