// The bundled match-3 boards on the village's own descriptions, pictures and
// animations: each board built with seeded generators deals its cells
// without a starting run outside its fixed counters, gives every special
// cell a colour of its kind, and comes back the same from its state text;
// each plays a hundred of the swaps it offers into consistent boards; the
// fair's board of each game type is won on the games bench by the scripted
// player from ten seeds, within 80 moves;
// and datacheck names the faults of a broken copy of the boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BuiltData.h"
#include "DataCheck.h"
#include "DataCopy.h"
#include "Match3Player.h"
#include "app/player/GamePath.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "match3/BoardGameFixture.h"
#include "match3/Match3Board.h"
#include "match3/Match3Registry.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "support/TempDir.h"
#include "world/WorldObjectRegistry.h"
#include "xml/DescriptionFile.h"
#include "xml/HidingObjectDesc.h"
#include "xml/Location.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoards = "data/Maps/village/Match3/";

std::vector<std::string> BundledBoards() {
  std::vector<std::string> names;
  for (const auto& entry :
       fs::directory_iterator(fs::path(ENGINE_SOURCE_DIR) / "data/Data/Maps/village/Match3"))
    if (entry.path().extension() == ".xml") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The built data as the program plays a board: the data root, the file
// system module, a started engine, the animation list, the village's
// descriptions and sprites, the tile maker and a current profile.
class Match3Data : public BuiltData {
 protected:
  Match3Data() {
    if (!Started()) return;
    RegisterMatch3();
    g_WorldObjectRegistry.LoadLocationObjects("data/Maps/village/Objects.xml",
                                              "data/Maps/village/Objects.res");
    g_GamePath = m_Players.Path().u16string();
    TProfile profile;
    profile.name = u"Tester";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Tester");
  }
  ~Match3Data() override {
    g_ProfileManager.Clear();
    g_GamePath.clear();
  }

  CBaseGame game;

 private:
  TempDir m_Players;
};

// Whether the colour's description carries the flag a special raw kind
// chooses its tile by.
bool FitsKind(const THidingObjectDesc& d, int raw) {
  switch (raw) {
    case CELL_BLOCKED:
      return d.blocked;
    case CELL_HARD_BLOCKED:
      return d.hard_blocked;
    case CELL_WALL:
      return d.wall;
    case CELL_FALLEN_DOWN:
      return d.fallen_down && !d.artefact;
    case CELL_ARTEFACT:
      return d.artefact;
    default:
      return true;
  }
}

// Checks one dealt board; names what is wrong, or nothing.
std::string DealtFaults(TMatch3Board& board) {
  std::string faults;
  const auto fault = [&](int cell, const std::string& what) {
    faults += "cell " + std::to_string(cell) + ": " + what + "\n";
  };
  const int cells = board.CellCount();
  for (const auto* vector : {&board.hits_needed, &board.hits_done, &board.bonus_index,
                             &board.bonus_state, &board.alpha_flag, &board.upper_index})
    if (static_cast<int>(vector->size()) != cells)
      faults += "a per-cell vector of another length\n";
  if (cells != board.width * board.height) faults += "cells other than width x height\n";
  // The colour a run sees in the cell, -1 where a run breaks as the play
  // rules find them: no tile, a dimmed cell, a key, an artefact or a paired
  // tile, no cell, a divider or a wall.
  const auto colourAt = [&](int col, int row) {
    const int i = board.CellIndex(col, row);
    const CMatch3WorldObject* tile = board.GetTileAt(i);
    const THidingObjectDesc* d = tile ? board.ColourDescription(tile->colour) : nullptr;
    const int kind = board.GetCellKind(i);
    if (!d || board.alpha_flag[static_cast<size_t>(i)] != 0 || d->artefact || d->fallen_down ||
        d->mutex != 0 || kind < CELL_NORMAL || kind == CELL_DIVIDER || kind == CELL_WALL)
      return -1;
    return tile->colour;
  };
  std::string name;
  for (int i = 0; i < cells; ++i) {
    const int raw = board.raw_type[static_cast<size_t>(i)];
    const CMatch3WorldObject* tile = board.GetTileAt(i);
    const bool empty = raw <= 0 || raw == CELL_DIVIDER ||
                       (!board.fill.empty() && board.fill[static_cast<size_t>(i)] == 0);
    if (empty != !tile) {
      fault(i, empty ? "a tile where none belongs" : "no tile");
      continue;
    }
    if (!tile) continue;
    if (tile->current_anim == -1) fault(i, "the tile shows no animation");
    const THidingObjectDesc* d = board.ColourDescription(tile->colour);
    if (!d) {
      fault(i, "a colour without a description");
      continue;
    }
    const bool held =
        board.IsSpecialCellType(i) &&
        (raw == CELL_FALLEN_DOWN || raw == CELL_ARTEFACT || board.GetRemainingHits(i) > 0);
    if (held && !FitsKind(*d, raw))
      fault(i, d->name + " does not fit raw kind " + std::to_string(raw));
    if (board.FindFixedCounterAt(i, name) && d->name != name)
      fault(i, d->name + " instead of " + name);
    if (board.upper_index[static_cast<size_t>(i)] != 0 && board.GetRemainingHits(i) > 0 &&
        !board.upper_objects.count(i))
      fault(i, "no upper object");
    // Runs of three from this cell rightwards and downwards.
    const int col = i % board.width, row = i / board.width;
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
      bool run = true, fixed = true;
      for (int k = 0; k < 3; ++k) {
        run &= colourAt(col + dc * k, row + dr * k) == colourAt(col, row);
        fixed &= board.FindFixedCounterAt(board.CellIndex(col + dc * k, row + dr * k), name);
      }
      if (run && colourAt(col, row) != -1 && !fixed) fault(i, "starts a run of three");
    }
  }
  return faults;
}

TEST_F(Match3Data, EveryBoardDealsItsCellsAndComesBackFromItsStateText) {
  const std::vector<std::string> boards = BundledBoards();
  ASSERT_FALSE(boards.empty());
  std::set<int> kinds;
  for (const std::string& file : boards) {
    const std::string path = kBoards + file;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(file + " seed " + std::to_string(seed));
      g_Engine->Random_Seed(seed);
      TMatch3Board board;
      board.game = &game;
      ASSERT_TRUE(board.LoadGame(path.c_str()));
      kinds.insert(board.raw_type.begin(), board.raw_type.end());
      EXPECT_NE(board.hint_anim, -1);
      EXPECT_EQ(board.divider_anim == -1, board.desc.divide_anim_arroy.empty());
      EXPECT_EQ(board.trap_anim == -1, board.desc.trap_anim.empty());
      for (size_t i = 0; i < board.bonus_index.size(); ++i)
        EXPECT_EQ(board.bonus_anims[i].id == -1, board.bonus_index[i] == 0) << "cell " << i;
      EXPECT_NE(board.back_counter, nullptr);
      EXPECT_NE(board.prompt_wink.sprite, nullptr);
      board.BuildField();
      EXPECT_EQ(DealtFaults(board), "");

      const std::string text = board.SaveState();
      ASSERT_FALSE(text.empty());
      std::vector<int> colours;
      board.BuildObjectsMatrix(colours);
      TMatch3Board again;
      again.game = &game;
      ASSERT_TRUE(again.RestoreFromState(text.c_str(), path.c_str()));
      again.BuildField();
      std::vector<int> restored;
      again.BuildObjectsMatrix(restored);
      EXPECT_EQ(restored, colours);
      EXPECT_EQ(again.SaveState(), text);
      g_WorldObjectRegistry.DeleteAllFields();
    }
  }
  // Together the boards use every kind "words" can write.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// ---- Playing the rules on the bundled boards.

constexpr float kFrame = 1.0f / 60.0f;
// A move settles in well under a minute of frames; a board that does not is
// stuck.
constexpr int kFrameLimit = 60 * 60;
constexpr int kMoves = 100;

// The types of the tiles that left the board's cells in one step of the
// rules other than by falling: taken off. A kind-3 cell's tile replaced by a
// fresh one was not taken.
std::map<std::string, int> TakenTypes(const TMatch3Board& board,
                                      const std::map<int, CMatch3WorldObject*>& before,
                                      const std::map<int, int>& kindsBefore) {
  std::set<CMatch3WorldObject*> now;
  for (const auto& [cell, tile] : board.tiles) now.insert(tile);
  std::map<std::string, int> taken;
  for (const auto& [cell, tile] : before) {
    if (now.contains(tile) || board.fallen_objects.contains(tile)) continue;
    if (kindsBefore.at(cell) == CELL_HARD_BLOCKED && board.GetTileAt(cell)) continue;
    const THidingObjectDesc* d = tile->GetDescription();
    ++taken[d ? d->type : "?"];
  }
  return taken;
}

// Plays one board on the bundled data: swaps its own search offers, then
// removal and the fall phases frame by frame, and keeps the tally of the
// tiles taken to check the board's counters against.
class BoardPlay {
 public:
  explicit BoardPlay(TMatch3Board& board) : m_Board(board) {
    for (const std::string& name : board.desc.random_objects)
      if (const THidingObjectDesc* d = g_WorldObjectRegistry.FindDescription(name.c_str())) {
        board.counters[d->type] = 0;
        m_Taken[d->type] = 0;
      }
  }

  // Runs a step of the rules, noting what it took.
  template <typename Step>
  void Tally(Step step) {
    const std::map<int, CMatch3WorldObject*> before = m_Board.tiles;
    std::map<int, int> kinds;
    for (const auto& [cell, tile] : before) kinds[cell] = m_Board.GetCellKind(cell);
    step();
    for (const auto& [type, n] : TakenTypes(m_Board, before, kinds)) {
      m_Taken[type] += n;
      m_TakenAll += n;
    }
  }

  // One frame of the rules that run between moves; true once the board is
  // still (no fall phase, no run, no glide).
  bool Frame() {
    bool run = false;
    if (m_Board.fall_phase == 0) {
      run = m_Board.FindMatches();
      if (run) Tally([&] { m_Board.RemoveMatches(); });
    }
    Tally([&] { m_Board.UpdateFallPhase(kFrame); });
    const bool glide = m_Board.GlideTilesToCells();
    m_Board.UpdateLeavingObjects();
    Tally([&] {
      m_Board.DestroyPairs();
      m_Board.UpdateTrapCells();
      m_Board.AdvanceTimedBlocks();
    });
    // The frame's input pass, idle between moves, brings new tiles in at
    // the entries and starts a fall once nothing glides.
    bool started = false;
    if (m_Board.fall_phase == 0 && !run && !glide) {
      const size_t before = m_Board.tiles.size();
      m_Board.SpawnTiles();
      started = m_Board.tiles.size() != before;
      if (m_Board.BuildFallMap()) {
        m_Board.fall_phase = 4;
        started = true;
      }
    }
    g_WorldObjectRegistry.Update(kFrame);
    return m_Board.fall_phase == 0 && !run && !glide && !started && !m_Board.FindMatches();
  }

  // Frames until still; false when the limit ran out first.
  bool Settle() {
    for (int frame = 0; frame < kFrameLimit; ++frame)
      if (Frame()) return true;
    return false;
  }

  // The swap, straight on the cells, and the removal of its runs. False when
  // the swap made no run.
  bool Swap(const TMatch3Move& move) {
    const int a = m_Board.CellIndex(move.col1, move.row1);
    const int b = m_Board.CellIndex(move.col2, move.row2);
    std::swap(m_Board.tiles[a], m_Board.tiles[b]);
    if (!m_Board.FindMatches()) return false;
    Tally([&] { m_Board.RemoveMatches(); });
    return true;
  }

  // A swap of two neighbours the search may offer that makes a run, tried
  // on the cells and undone; all -1 when there is none.
  TMatch3Move AnyMove() {
    const auto movable = [&](int cell) {
      const int kind = m_Board.GetCellKind(cell);
      CMatch3WorldObject* tile = m_Board.GetTileAt(cell);
      const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
      return (kind == CELL_NORMAL || kind == CELL_COUNTER) && d && !d->artefact && d->mutex == 0;
    };
    for (int row = 0; row < m_Board.height; ++row)
      for (int col = 0; col < m_Board.width; ++col)
        for (const auto& [nc, nr] : {std::pair{col + 1, row}, {col, row + 1}}) {
          const int a = m_Board.CellIndex(col, row);
          const int b = m_Board.CellIndex(nc, nr);
          if (b < 0 || !movable(a) || !movable(b)) continue;
          std::swap(m_Board.tiles[a], m_Board.tiles[b]);
          const bool run = m_Board.FindMatches();
          std::swap(m_Board.tiles[a], m_Board.tiles[b]);
          m_Board.runs.clear();
          if (run) return {col, nc, row, nr};
        }
    return {};
  }

  // What is wrong with the still board, or nothing.
  std::string Faults() const {
    std::string faults;
    const auto fault = [&](int cell, const std::string& what) {
      faults += "cell " + std::to_string(cell) + ": " + what + "\n";
    };
    std::set<CMatch3WorldObject*> seen;
    for (const auto& [cell, tile] : m_Board.tiles) {
      if (cell < 0 || cell >= m_Board.CellCount()) {
        fault(cell, "a tile outside the board");
        continue;
      }
      if (!tile || !g_WorldObjectRegistry.ContainsObject(tile)) {
        fault(cell, "a tile that is gone");
        continue;
      }
      if (!seen.insert(tile).second) fault(cell, "a tile standing in two cells");
      const int kind = m_Board.GetCellKind(cell);
      if (kind == CELL_NONE) fault(cell, "a tile on a hole");
      if (kind == CELL_DIVIDER) fault(cell, "a tile on a divider");
    }
    // Every other live tile of the board's field is on its way out.
    if (m_Board.field)
      for (const auto& object : m_Board.field->objects) {
        auto* tile = dynamic_cast<CMatch3WorldObject*>(object.get());
        if (!tile || seen.contains(tile) || tile->upper_object ||
            m_Board.fallen_objects.contains(tile) || tile->tile_state == TILE_ACCEPTED ||
            !g_WorldObjectRegistry.ContainsObject(tile))
          continue;
        int col = -1, row = -1;
        const bool on = m_Board.PointToCell(tile->position.x, tile->position.y, col, row);
        fault(on ? m_Board.CellIndex(col, row) : -1, "a second live tile in the cell");
      }
    for (int i = 0; i < m_Board.CellCount(); ++i)
      if (m_Board.hits_done[static_cast<size_t>(i)] < 0) fault(i, "hits done below 0");
    for (const auto& [type, n] : m_Taken) {
      const auto counted = m_Board.counters.find(type);
      const int c = counted == m_Board.counters.end() ? -1 : counted->second;
      if (c != n)
        faults +=
            "counter " + type + " " + std::to_string(c) + ", taken " + std::to_string(n) + "\n";
    }
    if (m_Board.saved.accepted_counters != m_TakenAll)
      faults += "accepted " + std::to_string(m_Board.saved.accepted_counters) + ", taken " +
                std::to_string(m_TakenAll) + "\n";
    return faults;
  }

 private:
  TMatch3Board& m_Board;
  std::map<std::string, int> m_Taken;
  int m_TakenAll = 0;
};

// Every bundled board played as a classic board from its seeded start, with
// runs of three and of four: a hundred swaps its own search offers, each
// settling into a consistent board, until the board runs out of moves and
// says so.
TEST_F(Match3Data, EveryBoardPlaysAHundredOfferedMovesIntoConsistentBoards) {
  g_Engine->m_System.frameDelta = kFrame;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  ASSERT_NE(profile, nullptr);
  for (const std::string& file : BundledBoards())
    for (int mode : {0, 1}) {
      SCOPED_TRACE(file + ", runs of " + std::to_string(mode + 3));
      profile->options.match3_mode = mode;
      g_Engine->Random_Seed(7);
      TMatch3Board board;
      board.game = &game;
      ASSERT_TRUE(board.LoadGame((kBoards + file).c_str()));
      board.BuildField();
      board.game_type = M3_GAME_CLASSIC;
      BoardPlay play(board);
      g_WorldObjectRegistry.Update(kFrame);
      ASSERT_TRUE(play.Settle()) << "the dealt board never came to rest";
      ASSERT_EQ(play.Faults(), "") << "dealt";
      for (int move = 0; move < kMoves; ++move) {
        SCOPED_TRACE("move " + std::to_string(move + 1));
        board.FindPossibleMoves();
        if (board.hint_move == TMatch3Move{}) {
          EXPECT_TRUE(board.no_moves) << "no move offered, yet the no-moves flag is not set";
          const TMatch3Move left = play.AnyMove();
          EXPECT_EQ(left, TMatch3Move{})
              << "out of moves, yet (" << left.col1 << ", " << left.row1 << ") - (" << left.col2
              << ", " << left.row2 << ") makes a run";
          break;
        }
        EXPECT_FALSE(board.no_moves);
        const TMatch3Move m = board.hint_move;
        ASSERT_TRUE(play.Swap(m)) << "the offered swap (" << m.col1 << ", " << m.row1 << ") - ("
                                  << m.col2 << ", " << m.row2 << ") makes no run";
        ASSERT_TRUE(play.Settle()) << "the board never came to rest";
        ASSERT_EQ(play.Faults(), "");
      }
      g_WorldObjectRegistry.DeleteAllFields();
    }
}

// One copy with a fault of each kind: each is named by its board and member,
// and nothing else is told.
TEST(Match3DataCheck, TheFaultsOfBrokenBoardsAreNamedByFileAndMember) {
  const CDataCopy copy;
  const std::string dir = "Data/Maps/village/Match3/";
  struct Fault {
    const char* board;
    std::string from, to;
  };
  const std::vector<Fault> faults = {
      // A cell short, and a matrix that ends early.
      {"porch.xml", "0 1 1 1 1 0\n  </words>", "0 1 1 1 1\n  </words>"},
      {"cages.xml", "1 0 0 1 0 0 1\n1 1 0 0 0 1 1\n  </iterations_matrix>",
       "1 0 0 1 0 0 1\n  </iterations_matrix>"},
      // A colour without a description; no colour flagged for the bricks.
      {"keys.xml", "<action>m3_key</action>", "<action>m3_key</action><action>m3_nowhere</action>"},
      {"bricks.xml", "<action>m3_brick</action>", ""},
      // No plain colour; a fixed counter off the board and one not a colour.
      {"gate.xml",
       "<random_objects><action>m3_amber</action><action>m3_ruby</action><action>m3_emerald</"
       "action>"
       "<action>m3_sapphire</action><action>m3_key</action></"
       "random_objects>",
       "<random_objects><action>m3_key</action></random_objects>"},
      {"wicks.xml", "<x>6</x><y>1</y>", "<x>8</x><y>1</y>"},
      {"wicks.xml", "<type_name>m3_wick</type_name><x>2</x>",
       "<type_name>m3_pearl</type_name><x>2</x>"},
      // An upper-object index and a bonus index without their entries.
      {"slates.xml", "<index>1</index></object>", "<index>2</index></object>"},
      {"bricks.xml", "<promt><index>2</index>", "<promt><index>3</index>"},
      // A sprite, an animation and an effect that do not exist.
      {"compass.xml", "<back_counter_spt>spt_m3_socket<", "<back_counter_spt>spt_m3_sockt<"},
      {"lockets.xml", "<gun_anim>m3_sling<", "<gun_anim>m3_slign<"},
      {"mini.xml", "<accept_particle>m3_accept<", "<accept_particle>m3_acept<"},
      // The divider never open; the hint's times the wrong way round.
      {"gate.xml", "<divide_life_Time>3<", "<divide_life_Time>0<"},
      {"lockets.xml", "<prompt_time_min_limit>6<", "<prompt_time_min_limit>12<"},
      // Traps without their snare; no column a key could leave by.
      {"compass.xml", "<trap_anim>m3_snare</trap_anim>", ""},
      {"keys.xml", "1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n  </words>",
       "0 0 0 0 0 0 0 0\n1 1 1 1 1 1 1 1\n  </words>"},
  };
  for (const Fault& f : faults)
    ASSERT_TRUE(copy.Replace((dir + f.board).c_str(), f.from, f.to)) << f.board << ": " << f.from;

  const std::vector<TDataProblem> problems = CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
  std::set<std::pair<std::string, std::string>> named;
  for (const TDataProblem& p : problems) named.insert({p.file, p.element});
  const std::string b = "data/Maps/village/Match3/";
  const std::set<std::pair<std::string, std::string>> expected = {
      {b + "porch.xml", "words"},
      {b + "cages.xml", "iterations_matrix"},
      {b + "keys.xml", "random_objects \"m3_nowhere\""},
      {b + "bricks.xml", "words"},
      {b + "gate.xml", "random_objects"},
      // With its colours gone, the gate's glimmering beads name none.
      {b + "gate.xml", "bonus_special_array 1 <type_init>"},
      {b + "gate.xml", "bonus_special_array 2 <type_init>"},
      {b + "gate.xml", "bonus_special_array 3 <type_init>"},
      {b + "gate.xml", "bonus_special_array 4 <type_init>"},
      {b + "wicks.xml", "special_counter \"m3_wick\" (8, 1)"},
      {b + "wicks.xml", "special_counter \"m3_pearl\" (2, 4)"},
      {b + "slates.xml", "spec_obj_matrix"},
      {b + "bricks.xml", "bonus_matrix"},
      {b + "compass.xml", "back_counter_spt"},
      {b + "lockets.xml", "gun_anim"},
      {b + "compass.xml", "trap_anim"},
      {b + "keys.xml", "words"},
      {b + "mini.xml", "accept_particle"},
      {b + "gate.xml", "divide_life_Time"},
      {b + "lockets.xml", "prompt_time_min_limit"},
  };
  EXPECT_EQ(named, expected) << DescribeProblems(problems);
}

// ---- The fair's boards played to their goals on the games bench.

// The fair's boards as the games bench plays them: the board files and the
// game records read from the sources, the tiles' descriptions carrying the
// flags of the fair's (their looks the bench's recorded animations), the
// pictures and fireflies of the frame left out.
class FairBoardsOnBench : public BoardGameFixture {
 protected:
  struct TFairBoard {
    std::string file;
    TWordsDesc desc;
    std::vector<std::string> params;
  };

  FairBoardsOnBench() {
    const fs::path source = fs::path(ENGINE_SOURCE_DIR) / "data";
    for (const auto& entry : fs::directory_iterator(source / "Data/Maps/village/Objects/Match3")) {
      const std::string text = ReadText(entry.path());
      THidingObjectDesc tile = Match3Bench::Tile(Element(text, "name"));
      tile.type = Element(text, "type");
      tile.blocked = Element(text, "blocked") == "1";
      tile.hard_blocked = Element(text, "hard_blocked") == "1";
      tile.wall = Element(text, "wall") == "1";
      tile.fallen_down = Element(text, "fallen_down") == "1";
      tile.artefact = Element(text, "artefact") == "1";
      tile.mutex = std::atoi(Element(text, "mutex").c_str());
      m3.AddTile(tile);
    }
    m3.bench.kit.AddManagerSound("swap_counter");
    const std::string main = "data/Maps/village/main.xml";
    m3.bench.kit.AddFile(main, ReadText(source / "Data/Maps/village/main.xml"));
    TLocation village;
    if (!ReadLocationDocument("village", 0, &village)) return;
    const TSubLocation* fair = village.FindSubLocation(3);
    if (!fair) return;
    for (const TGame& record : fair->Games) {
      if (record.game_type != GAME_MATCH3) continue;
      const std::string file = fs::path(record.path).filename().string();
      m3.bench.kit.AddFile(record.path, ReadText(source / record.path));
      TFairBoard board{file, {}, record.game_params};
      if (!ReadDescriptionFile(record.path.c_str(), kWordsDescRoot, &board.desc)) continue;
      for (std::string* sprite :
           {&board.desc.border_spt, &board.desc.dynamic_border_spt, &board.desc.back_counter_spt,
            &board.desc.back_counter_check_spt1, &board.desc.back_counter_check_spt2,
            &board.desc.back_counter_check_spt3, &board.desc.back_counter_check_spt4,
            &board.desc.back_counter_check_spt5, &board.desc.back_translate_1,
            &board.desc.back_translate_2, &board.desc.back_translate_3, &board.desc.back_fx,
            &board.desc.back_fx_up})
        sprite->clear();
      board.desc.accept_particle = "fx_test";
      boards.push_back(std::move(board));
    }
  }

  static std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The text of the first element of that name, empty without one.
  static std::string Element(const std::string& text, const std::string& name) {
    const size_t open = text.find("<" + name + ">");
    if (open == std::string::npos) return {};
    const size_t from = open + name.size() + 2;
    return text.substr(from, text.find('<', from) - from);
  }

  std::vector<const TFairBoard*> OfType(int type) const {
    std::vector<const TFairBoard*> found;
    for (const TFairBoard& board : boards)
      if (std::atoi(LookUpGameParam(board.params, "game_type").c_str()) == type)
        found.push_back(&board);
    return found;
  }

  void PlayBoard(const std::string& file) {
    for (const TFairBoard& board : boards)
      if (board.file == file) return PlayEverySeed(board);
    FAIL() << "no fair board " << file;
  }

  void PlayFirstOfType(int type) {
    const std::vector<const TFairBoard*> found = OfType(type);
    ASSERT_FALSE(found.empty()) << "no fair board of game type " << type;
    PlayEverySeed(*found.front());
  }

  // Plays the board from each seed; a board not won within the moves fails
  // with its name and seed.
  void PlayEverySeed(const TFairBoard& fair) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(fair.file + " seed " + std::to_string(seed));
      m3.bench.kit.Engine().Random_Seed(seed);
      g_LevelScore = 0;
      game.reset();
      LoadHud(false);
      Location().location_extra = -1;
      ASSERT_NE(Start(fair.params, fair.desc), nullptr);
      PopIn();
      int moves = 0, deals = 0;
      for (;;) {
        ASSERT_TRUE(Rest()) << fair.file << " seed " << seed << ": the board never came to rest"
                            << StateText();
        if (game->board.goal_reached || moves == kMoveLimit) break;
        ASSERT_FALSE(game->IsSpecialStateActive())
            << fair.file << " seed " << seed << ": out of clicks after " << moves << " moves";
        // Without a move the player deals again, as the no-moves splash offers.
        if (!Move()) {
          game->ResetGameMode();
          ++deals;
        }
        ++moves;
      }
      EXPECT_TRUE(game->board.goal_reached) << fair.file << " seed " << seed << ": not won in "
                                            << kMoveLimit << " moves (" << deals << " deals)";
      game.reset();
    }
  }

  static constexpr int kMoveLimit = 80;

  std::string StateText() {
    const TMatch3Board& b = game->board;
    return " (fall phase " + std::to_string(b.fall_phase) + ", action " +
           std::to_string(b.action_state) + ", stretch " + std::to_string(b.stretch_state) +
           ", gliding " + std::to_string(b.tiles_gliding) + ", runs " +
           std::to_string(b.runs.size()) + ", shot " + std::to_string(game->gun_shot != nullptr) +
           ", loaded " + std::to_string(game->gun_loaded) + ", gun tile " +
           std::to_string(b.gun_tile != nullptr) + ", tiles " + std::to_string(b.tiles.size()) +
           ", fall map " + std::to_string(b.fall_map.size()) + ")";
  }

  // The game's frame, then the registry's update of its objects as the
  // program makes it (which lets a key that left the board go).
  void Frames(int count, const TFrameInput& input = {}) {
    for (int i = 0; i < count; ++i) {
      BoardGameFixture::Frames(1, input);
      g_WorldObjectRegistry.Update(kFrame);
    }
  }

  // Frames until the board waits for a move; false after a minute.
  bool Rest() {
    Match3Player player(*game);
    int still = 0;
    for (int frame = 0; frame < 3600; ++frame) {
      still = player.Still() ? still + 1 : 0;
      if (still >= 6 || (still > 0 && game->board.goal_reached)) return true;
      Frames(1);
    }
    return false;
  }

  // The player's next move in frames of the bench: over each stroke's first
  // point, held along it, two frames up over its last; false without one.
  bool Move() {
    const std::vector<TMatch3Stroke> strokes = Match3Player(*game).NextMove();
    for (const TMatch3Stroke& stroke : strokes) {
      Frames(1, Pointer(stroke.front(), false));
      for (const engVector& at : stroke) Frames(1, Pointer(at, true));
      Frames(2, Pointer(stroke.back(), false));
    }
    return !strokes.empty();
  }
  static TFrameInput Pointer(const engVector& at, bool held) {
    TFrameInput input;
    input.mouseX = at.x;
    input.mouseY = at.y;
    if (held) input.held = {1};
    return input;
  }

  std::vector<TFairBoard> boards;
};

// The fair's first board of each game type, each in a suite of its own so
// that they play side by side.
class Match3ClassicBoard : public FairBoardsOnBench {};
class Match3GroupBoard : public FairBoardsOnBench {};
class Match3SpendBoard : public FairBoardsOnBench {};
class Match3StretchBoard : public FairBoardsOnBench {};
class Match3GunBoard : public FairBoardsOnBench {};

TEST_F(Match3ClassicBoard, IsWonByThePlayerFromTenSeeds) { PlayFirstOfType(M3_GAME_CLASSIC); }
TEST_F(Match3GroupBoard, IsWonByThePlayerFromTenSeeds) { PlayFirstOfType(M3_GAME_GROUP); }
TEST_F(Match3SpendBoard, IsWonByThePlayerFromTenSeeds) { PlayFirstOfType(M3_GAME_SPEND); }
TEST_F(Match3StretchBoard, IsWonByThePlayerFromTenSeeds) { PlayFirstOfType(M3_GAME_STRETCH); }
TEST_F(Match3GunBoard, IsWonByThePlayerFromTenSeeds) { PlayFirstOfType(M3_GAME_GUN); }

// The fair's other classic boards, each with a goal of its own.
class Match3CompassBoard : public FairBoardsOnBench {};
class Match3BricksBoard : public FairBoardsOnBench {};
class Match3SlatesBoard : public FairBoardsOnBench {};
class Match3GateBoard : public FairBoardsOnBench {};

TEST_F(Match3CompassBoard, IsWonByThePlayerFromTenSeeds) { PlayBoard("compass.xml"); }
TEST_F(Match3BricksBoard, IsWonByThePlayerFromTenSeeds) { PlayBoard("bricks.xml"); }
TEST_F(Match3SlatesBoard, IsWonByThePlayerFromTenSeeds) { PlayBoard("slates.xml"); }
TEST_F(Match3GateBoard, IsWonByThePlayerFromTenSeeds) { PlayBoard("gate.xml"); }

}  // namespace
