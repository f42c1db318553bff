/*
 * Builds a playable in-memory setup around one CGameController and swaps in games that log what
 * they are asked. The constructor patches the location fixture, registers its files and the layer
 * 2 GUI, then creates a current player with a save file; the destructor undoes the global state in
 * turn. Tests drive the controller through LoadOnThread and RunFrames. Once RecordGames has run,
 * newly made games append to the bench's gameLog, which is how a test sees the order of loads,
 * restores and deletions.
 */
#include "world/controller/ControllerHarness.h"

#include <thread>

#include "app/player/ControllerFlags.h"
#include "app/player/GamePath.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "media/GuiEventRegistry.h"
#include "platform/files/DataRoot.h"
#include "support/GameMakers.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/SceneRequest.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"

namespace {

std::string Button(const char* name) {
  return std::string("<ctrl><type>Button</type><name>") + name +
         "</name><width>64</width><height>32</height><subtype>box</subtype>"
         "<sprites><spt>spt_64x32</spt></sprites></ctrl>";
}

// A null className or children leaves out its element. The unique name is the name plus "_u", so
// "menu_dialog" becomes "menu_dialog_u", and the dialog starts hidden.
std::string Dialog(const char* name, const char* className, const char* children = nullptr) {
  std::string ctrl = "<ctrl><type>Dialog</type>";
  if (className) ctrl += std::string("<class_name>") + className + "</class_name>";
  ctrl += std::string("<name>") + name + "</name><unique_name>" + name +
          "_u</unique_name><visible>0</visible>";
  if (children) ctrl += std::string("<ext_path>") + children + "</ext_path>";
  return ctrl + "</ctrl>";
}

std::string Controls(const std::string& body) {
  return GuiTestKit::GuiFile("<ctrls>" + body + "</ctrls>");
}

}  // namespace

RecordingGame::RecordingGame(int gameType, GameLog& log) : CPlaceholderGame(gameType), m_Log(log) {}

// The derived destructor runs before the base part goes, so the record number can still be read
// here. The log must outlive the game.
RecordingGame::~RecordingGame() { m_Log.calls.push_back("Deleted " + std::to_string(Number())); }

int RecordingGame::Number() const { return GetGameDesc() ? GetGameDesc()->n : -1; }

// Passes this game along with a scene of one default field, so each call that really builds raises
// the registry's field count by one.
void RecordingGame::BuildField() {
  THOScene scene;
  scene.fields.emplace_back();
  CreateWorldObjectsFromScene(scene, this);
}

bool RecordingGame::LoadGame(TGame* /*desc*/) {
  m_Log.calls.push_back("Load " + std::to_string(Number()));
  BuildField();
  return true;
}

// Logs the call first, so a refused restore shows up too. Both records are copied because the log
// is read after later starts may have changed the profile. With restores set to false no field is
// built, which leaves the LoadGame that follows to build the only one.
bool RecordingGame::RestoreFromRecord(const TGameProgress* record, bool replay) {
  m_Log.calls.push_back((replay ? "Replay " : "Restore ") + std::to_string(Number()));
  if (record) m_Log.restored_from = *record;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* kept =
      profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
  m_Log.profile_record = kept ? *kept : TGameProgress();
  if (m_Log.restores) BuildField();
  return m_Log.restores;
}

// The -1 check matters because goal_reached_n is -1 by default: without it a game that has no
// record would count as won.
bool RecordingGame::IsGoalReached() { return Number() != -1 && Number() == m_Log.goal_reached_n; }

// Only logs, for example "SetRemainingTime 1 37"; GetRemainingTime keeps answering the log's
// remaining value.
void RecordingGame::SetRemainingTime(int32_t seconds) {
  m_Log.calls.push_back("SetRemainingTime " + std::to_string(Number()) + " " +
                        std::to_string(seconds));
}

ControllerHarness::ControllerHarness() {
  // The location: block start times and player 0's global map.
  const std::string mainXml = std::string(LocationFixture::kFolder) + "/main.xml";
  // Edits a copy of the fixture's text. Each marker searched for below must exist in it: a failed
  // find gives npos, and replace then throws out_of_range.
  std::string main = location.Files().at(mainXml);
  const std::string block0 = "<player_index>0</player_index>";
  main.replace(main.find(block0), block0.size(),
               block0 + "<global_map>" + LocationFixture::kFolder + "/Global_Map.xml</global_map>");
  const std::string promts = "/promts.xml</Promts>";
  // find stops at the first match, so the 120 seconds go after the first Promts element only.
  main.replace(main.find(promts), promts.size(), promts + "<game_time>120</game_time>");
  const std::string block1 = "<player_index>1</player_index>";
  main.replace(main.find(block1), block1.size(), block1 + "<game_time>90</game_time>");
  location.Write(mainXml, main);
  location.Write(std::string(LocationFixture::kFolder) + "/Global_Map.xml",
                 "<map><Rooms><room><room_id>4</room_id><back_sprite>spt_map</back_sprite></room>"
                 "</Rooms></map>");
  SetDataRoot(location.Root());
  // Runs after both location.Write calls, so the kit and the engine receive the patched main.xml
  // and the new map file.
  for (const auto& [name, text] : location.Files()) {
    kit.AddFile(name, text);
    kit.Engine().files[name] = text;
  }
  g_LevelList.Assign({{LocationFixture::kName, false}});

  // Layer 2 as the controller binds it.
  std::string hud;
  for (const char* name :
       {"ButtonPause", "ButtonMap", "ButtonMenu", "ButtonSkip", "ButtonHint", "ButtonPlayer1",
        "ButtonPlayer2", "NotepadBtn", "NotepadBtnReading", "StrategyGuide"})
    hud += Button(name);
  hud += "<ctrl><type>Text</type><name>place_desc</name><text>hud place</text></ctrl>";
  kit.AddFile("Gui/right_menu.xml", Controls(hud));
  kit.AddFile("Gui/reward.xml", Controls(Button("MainImage")));
  kit.AddFile("Gui/exit_splash.xml", Controls(Button("button_bonus") + Button("button_replay")));
  kit.AddFile("Gui/menu.xml",
              Controls(Button("button_menu") + Button("button_settings") + Button("button_resume") +
                       Button("button_level") + Button("button_exit")));
  kit.AddFile("Gui/map_locations.xml", Controls(Button("button_menu")));
  kit.AddFile("Gui/final.xml", Controls(Button("MainBackGround")));
  kit.AddFile("Gui/desc.xml",
              Controls("<ctrl><type>Text</type><name>place_desc</name><text>place</text></ctrl>"));
  kit.AddFile("Gui/toolbar.xml", Controls("<ctrl><type>Dialog</type><name>desc_panel</name>"
                                          "<ext_path>Gui/desc.xml</ext_path></ctrl>"));
  std::string lab;
  for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"})
    lab += Button(name);
  // The files named as ext_path are added above, before the layer that refers to them is loaded.
  const std::string layer =
      Dialog("right_menu", nullptr, "Gui/right_menu.xml") +
      Dialog("Get_Object_After_Level", nullptr, "Gui/reward.xml") +
      Dialog("exit_splash", nullptr, "Gui/exit_splash.xml") +
      Dialog("menu_dialog", nullptr, "Gui/menu.xml") +
      Dialog("toolbar_panel", nullptr, "Gui/toolbar.xml") +
      Dialog("dialog_dialogs", "CDialogsDialog") + Dialog("comics_dialog", "CComicsDialog") +
      Dialog("help_dialog", nullptr) + Dialog("global_map_dialog", "CGlobalMapHidingDialog") +
      Dialog("global_map_dialog_locations", "CGlobalMapLocations", "Gui/map_locations.xml") +
      Dialog("title_game_dialog", "CTitleGame") + Dialog("shop_dialog", nullptr) +
      Dialog("restart_splash", nullptr) + Dialog("FinalDialog", nullptr, "Gui/final.xml") +
      Button("CloseMiniWindowBtn") + Button("SkipMiniWindowBtn") + Button("global_obj_btn") +
      Button("shop_btn") + lab;
  EXPECT_TRUE(kit.LoadLayer(2, Controls(layer)));

  // A player in a temporary profile folder.
  g_GamePath = profiles.Path().u16string();
  TProfile profile;
  // The profile has to be added and made current before Profile() is called below, since that
  // dereferences the current profile.
  profile.name = u"Kim";
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Kim");
  EXPECT_TRUE(Profile().WritePrf());  // the player's folder, as the menus leave it
  g_CurrentPlayer = 0;
  g_HidingSceneActive = true;
  g_SceneLoadCancel = false;
  controller.switch_target = &switchTarget;
}

ControllerHarness::~ControllerHarness() {
  if (g_GameController == &controller) controller.Leave();
  // Recording games write into gameLog: none outlives the bench.
  if (m_Recording) {
    // gameLog is declared after controller and so is destroyed before it. Games still alive here
    // must go now, while their destructors can write to the log.
    if (g_CurrentGame || g_ParentGame) controller.DeleteGames();
    // The maker set by RecordGames captures this bench, so it must not stay registered after the
    // bench ends.
    ClearGameTypes();
  }
  g_HidingSceneActive = false;
  g_PlayHeld = false;
  g_SceneLoadCancel = false;
  g_SceneSwitchRequest = nullptr;
  g_NextLocationName.clear();
  g_LevelMode = LEVEL_MODE_NONE;
  g_LevelList.Assign({});
  g_ProfileManager.Clear();
  g_GamePath.clear();
  g_FreePlayMode = false;
  g_CurrentLocation = TLocation();
  g_CurrentSubLocation = g_CurrentGameNumber = -1;
  g_CurrentLevelDesc = nullptr;
  g_CurrentSubLocationDesc = nullptr;
  g_CurrentLevelEntry = nullptr;
  g_HudDialog = nullptr;
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
  g_WorldObjectRegistry.global_objects.clear();
  g_WorldObjectRegistry.global_object_of_part.clear();
}

// Needs a current profile, as the pointer is dereferenced unchecked.
TProfile& ControllerHarness::Profile() const { return *g_ProfileManager.GetCurrentProfile(); }

std::filesystem::path ControllerHarness::ProfileFile() const { return Profile().GetSavePath(); }

// m_LastWrite starts at the clock's epoch, so the constructor's own write counts: the first call
// gives 1, and 2 follows after a save with a new time. Several writes between two calls count
// once, and a missing file leaves the count as it was.
int ControllerHarness::ProfileWrites() {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(ProfileFile(), error);
  if (!error && time != m_LastWrite) {
    m_LastWrite = time;
    ++m_Writes;
  }
  return m_Writes;
}

void ControllerHarness::LoadOnThread(
    const std::function<void(std::stop_source&)>& beforeEachFrame) {
  // Declared before the thread, so it outlives it: the jthread is joined first when the function
  // ends.
  std::atomic<bool> done{false};
  std::jthread loader([this, &done](std::stop_token stop) {
    controller.Load(stop);
    // The release store pairs with the acquire load in the loop, so what Load wrote is visible to
    // the main thread once the loop ends.
    done.store(true, std::memory_order_release);
  });
  std::stop_source source = loader.get_stop_source();
  // If Load finishes before the first check, no frame runs and beforeEachFrame is not called.
  while (!done.load(std::memory_order_acquire)) {
    if (beforeEachFrame) beforeEachFrame(source);
    // The loading screen: the fader, its animation's pauses, focus and drawing.
    controller.fader.Update(0.01f);
    // The number is thrown away; the point is to draw from the engine while Load runs on the other
    // thread.
    static_cast<void>(g_Engine->Random_FloatInRange(0.0f, 1.0f));
    kit.RunFrame({}, 0.01f);
    std::this_thread::yield();
  }
}

void ControllerHarness::RunFrames(int count, float dt) {
  // The controller updates before the GUI frame, both with the same dt.
  for (int i = 0; i < count; ++i) {
    controller.Update(dt);
    kit.RunFrame({}, dt);
  }
}

// Affects games made from now on, so call it before the StartLevel whose games should be logged.
// The flag tells the destructor to delete the games and clear the makers.
void ControllerHarness::RecordGames() {
  m_Recording = true;
  MakeEveryGameWith([this](int type) { return std::make_unique<RecordingGame>(type, gameLog); });
}
