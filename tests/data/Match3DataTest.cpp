// The bundled match-3 boards on the village's own descriptions, pictures and
// animations: each board built with seeded generators deals its cells
// without a starting run outside its fixed counters, gives every special
// cell a colour of its kind, and comes back the same from its state text;
// and datacheck names the faults of a broken copy of the boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataCheck.h"
#include "DataCopy.h"
#include "app/player/GamePath.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "match3/Match3Board.h"
#include "match3/Match3Registry.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "support/TempDir.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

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
class Match3Data : public testing::Test {
 protected:
  Match3Data() {
    SetDataRoot(ENGINE_BUILD_DIR);
    m_Module = LoadVfsModule(ENGINE_VFS_MODULE_PATH, ENGINE_BUILD_DIR);
    m_Engine = GetEngineInterface(ENGINE_VERSION);
    m_Previous = std::exchange(g_Engine, m_Engine);
    m_Engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, VfsReadFile);
    m_Engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, VfsFreeFile);
    m_Engine->System_SetStateBool(STATE_WINDOWED, true);
    m_Engine->System_SetStateBool(STATE_USE_SOUND, false);
    m_Started = m_Engine->System_Initiate();
    if (!m_Started) return;
    g_AnimationLibrary.Init();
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
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
    g_AnimationLibrary.FreeAllResources();
    if (m_Started) m_Engine->System_Finish();
    m_Engine->Interface_Release();
    g_Engine = m_Previous;
    if (m_Module) UnloadVfsModule();
    SetDataRoot({});
  }
  void SetUp() override {
    ASSERT_TRUE(m_Module);
    ASSERT_TRUE(m_Started);
  }

  CBaseGame game;

 private:
  TempDir m_Players;
  bool m_Module = false;
  bool m_Started = false;
  Engine_Impl* m_Engine = nullptr;
  Engine_Impl* m_Previous = nullptr;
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

std::string Describe(const std::vector<TDataProblem>& problems) {
  std::string text;
  for (const TDataProblem& p : problems)
    text += p.file + ": " + p.element + ": " + p.message + "\n";
  return text;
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
      {"cages.xml", "0 3 2 0 2 3 0\n0 0 0 0 0 0 0\n  </iterations_matrix>",
       "0 3 2 0 2 3 0\n  </iterations_matrix>"},
      // A colour without a description; no colour flagged for the bricks.
      {"keys.xml", "<action>m3_key</action>", "<action>m3_key</action><action>m3_nowhere</action>"},
      {"bricks.xml", "<action>m3_brick</action>", ""},
      // No plain colour; a fixed counter off the board and one not a colour.
      {"gate.xml",
       "<random_objects><action>m3_amber</action><action>m3_ruby</action><action>m3_emerald</"
       "action>"
       "<action>m3_sapphire</action><action>m3_violet</action></random_objects>",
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
      {"keys.xml", "1 1 1 1 1 1 1 1\n  </words>", "0 0 0 0 0 0 0 0\n  </words>"},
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
  EXPECT_EQ(named, expected) << Describe(problems);
}

}  // namespace
