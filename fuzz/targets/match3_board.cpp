// The match-3 board's readers: its "TWordsDesc" description and its state
// text from the player's save. The first byte picks the reader: even, the
// rest is a board description; odd, a state text applied over a fixture
// description. Its second bit picks the board that plays: the main board or
// the mini-window one. A board that loads is built in a registry of fixture tiles,
// saved, restored into a second board, built and saved again: both texts
// must be the same. Each board that builds then takes scripted input in
// every game type: a swap, a drag and a click.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/XmlText.h"
#include "match3/Match3Board.h"
#include "match3/Match3Game.h"
#include "match3/Match3Mini.h"
#include "match3/Match3Registry.h"
#include "media/AnimationLibrary.h"
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"
#include "support/FuzzVfsModule.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

void Quiet(const char*) {}

constexpr const char* kInputPath = "Data/Maps/fuzz/Match3/input.xml";
constexpr const char* kFixturePath = "Data/Maps/fuzz/Match3/fixture.xml";

// Every kind, a divider, holes, hits, bonuses of both types, an upper object
// and a fixed counter.
constexpr const char* kFixture =
    "<TWordsDesc><Puzzle><field_data><position><x>100</x><y>100</y></position></field_data>"
    "</Puzzle>"
    "<words>1 2 3 4\n5 6 7 8\n9 1 1 0</words>"
    "<matrix_fill>1 1 1 1\n1 1 1 1\n1 0 1 1</matrix_fill>"
    "<iterations_matrix>0 2 1 3\n1 0 0 1\n0 0 0 0</iterations_matrix>"
    "<special_counters_pos><special_counter><type_name>wick</type_name><x>0</x><y>0</y>"
    "</special_counter></special_counters_pos>"
    "<bonuses_desc_array><promt><index>1</index><type>0</type><animation>m3_anim</animation>"
    "<param1>10</param1></promt><promt><index>2</index><type>1</type>"
    "<animation>m3_anim</animation><object_name>key</object_name></promt>"
    "</bonuses_desc_array>"
    "<bonus_matrix>0 1 0 0\n0 0 0 0\n0 0 2 0</bonus_matrix>"
    "<spec_obj_matrix>0 0 0 1\n0 0 0 0\n0 0 0 0</spec_obj_matrix>"
    "<special_objects_up><object><name>frost</name><index>1</index></object>"
    "</special_objects_up>"
    "<hint_anim>m3_anim</hint_anim>"
    "<width>4</width><height>3</height><width_segment>40</width_segment>"
    "<height_segment>40</height_segment>"
    "<random_objects><action>red</action><action>green</action><action>blue</action>"
    "<action>cage</action><action>slate</action><action>brick</action><action>key</action>"
    "<action>compass</action><action>wick</action></random_objects></TWordsDesc>";

void AddTile(const char* name) {
  THidingObjectDesc desc;
  desc.name = desc.type = name;
  const std::string n = name;
  desc.blocked = n == "cage";
  desc.hard_blocked = n == "slate";
  desc.wall = n == "brick";
  desc.fallen_down = n == "key" || n == "compass";
  desc.artefact = n == "compass";
  desc.animation_descs = {{"base_default", {"m3_anim"}, {}}, {"accepted", {"m3_anim"}, {}}};
  g_WorldObjectRegistry.AddDescription(desc);
}

void WriteText(const char* name, const std::string& text) {
  WriteFuzzFile(
      name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Builds, saves, restores into a second board and saves again.
void RoundTrip(TMatch3Board& board, const char* path) {
  board.BuildField();
  const std::string first = board.SaveState();
  if (first.empty() || board.SaveState() != first) std::abort();
  TMatch3Board again;
  if (!again.RestoreFromState(first.c_str(), path)) std::abort();
  again.BuildField();
  if (again.SaveState() != first) std::abort();
}

// One pointer state of the script: a cell's centre plus an offset, held or
// not.
struct TScriptStep {
  int cell;
  float dx;
  bool held;
};

// A swap of the first two cells, a drag of the first row, a click.
constexpr TScriptStep kScript[] = {
    {0, 0.0f, false}, {0, 0.0f, true}, {0, 0.0f, true},  {1, 0.0f, true},  {1, 0.0f, false},
    {0, 0.0f, false}, {0, 0.0f, true}, {0, 30.0f, true}, {0, 60.0f, true}, {0, 60.0f, false},
    {2, 0.0f, false}, {2, 0.0f, true}, {2, 0.0f, true},  {2, 0.0f, false}, {2, 0.0f, false}};

// The board of the description at path, or of the state text over it.
void PlayScript(const char* path, const char* state, bool mini) {
  FuzzEngine& engine = FuzzEngine::Install();
  constexpr float kFrame = 1.0f / 60.0f;
  for (int type = M3_GAME_CLASSIC; type <= M3_GAME_GUN; ++type) {
    std::unique_ptr<CMatch3> made =
        mini ? std::make_unique<CMatch3Mini>() : std::make_unique<CMatch3>();
    CMatch3& game = *made;
    if (state ? !game.board.RestoreFromState(state, path) : !game.board.LoadGame(path)) return;
    game.board.game_type = type;
    game.board.snap_tiles = true;
    game.board.BuildField();
    bool prev = false;
    for (const TScriptStep& step : kScript) {
      engVector at;
      if (!game.board.CellCentre(step.cell, at)) at = engVector(0.0f, 0.0f);
      engine.mouseX = at.x + step.dx;
      engine.mouseY = at.y;
      engine.held.clear();
      if (step.held) engine.held.insert(1);
      game.input_prev = prev;
      if (game.board.action_state == 0) game.HandleInput(true);
      for (int k = 0; k < 8 && game.board.action_state != 0; ++k) game.UpdateActionState();
      if (type == M3_GAME_GUN) game.UpdateGun(kFrame);
      game.board.UpdateFallPhase(kFrame);
      prev = step.held;
    }
    engine.held.clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine& engine = FuzzEngine::Install();
  SetXmlLogHook(&Quiet);
  SetDataRoot(FuzzFolder());
  fuzz_vfs::files["data/Scripts/Animations/Animations.xml"] =
      "<Animations><Animation><name>m3_anim</name><path>Fixtures/m3_anim.xml</path>"
      "</Animation></Animations>";
  fuzz_vfs::files["Fixtures/m3_anim.xml"] =
      "<Animation><Resource path=\"Fixtures/m3.res\"><part><name>m3_part</name></part>"
      "</Resource></Animation>";
  g_VfsModule = &fuzz_vfs::kModule;
  engine.files["Fixtures/m3.res"] =
      "Animation m3_part { texture = \"Fixtures/m3.png\" rect = 0,0,8,8 frames = 2 fps = 10 }\n";
  g_AnimationLibrary.Init();
  RegisterMatch3();
  for (const char* name :
       {"red", "green", "blue", "cage", "slate", "brick", "key", "compass", "wick", "frost"})
    AddTile(name);
  WriteText(kFixturePath, kFixture);
  g_GamePath = FuzzFolder().u16string();
  TProfile profile;
  profile.name = u"Fuzz";
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Fuzz");
  // The registry lets go of its descriptions at exit without freeing them.
  std::atexit([] {
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
    g_ProfileManager.Clear();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzSplit input(data, size);
  const std::string text(reinterpret_cast<const char*>(input.rest), input.restSize);
  const bool mini = (input.selector & 2) != 0;
  {
    TMatch3Board board;
    if (input.selector % 2 == 0) {
      WriteText(kInputPath, text);
      if (board.LoadGame(kInputPath)) {
        RoundTrip(board, kInputPath);
        PlayScript(kInputPath, nullptr, mini);
      }
    } else if (board.RestoreFromState(text.c_str(), kFixturePath)) {
      RoundTrip(board, kFixturePath);
      PlayScript(kFixturePath, text.c_str(), mini);
    }
  }
  g_WorldObjectRegistry.DeleteAllFields();
  return 0;
}
