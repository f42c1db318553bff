/*
 * Builds a small running game for tests out of fixture texts, with a HUD, a scene, effects and a
 * saved profile. The constructor registers the files, loads what depends on them, installs the
 * game's hooks and makes a profile current; the destructor takes the global parts down again.
 * Tests join the control texts of the builder methods, pass them to LoadHud, and step the game
 * with Frame. Calls to particles and animations are logged as text through observers, while posted
 * events are filtered from the kit. Much of this state is global, so only one bench should live at
 * a time.
 */
#include "GameBench.h"

#include <algorithm>
#include <cstdint>

#include "app/player/ControllerFlags.h"
#include "app/player/GamePath.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GameDialogAnswers.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/GameDialogs.h"
#include "games/GameHudQueries.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "platform/files/DataRoot.h"
#include "platform/particles/EffectFile.h"
#include "world/ControllerState.h"
#include "world/SceneWorldObjects.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "xml/HOScene.h"

namespace {

// The tests look their dialogs up on this same layer, 2, through g_GuiManager.GetDialog.
constexpr int kHudLayer = 2;
constexpr int kGameChannel = 1;

// Adds the enclosing ctrls element, so callers pass bare ctrl elements and can join several with
// +.
std::string Controls(const std::string& body) {
  return GuiTestKit::GuiFile("<ctrls>" + body + "</ctrls>");
}

}  // namespace

GameBench::GameBench() {
  SetDataRoot(location.Root());
  // Each text is entered both in the kit and in the engine's file map; LoadScene does the same
  // with its scene.
  for (const auto& [name, text] : location.Files()) {
    kit.AddFile(name, text);
    kit.Engine().files[name] = text;
  }
  // Each name gets an effect file of its own, Get_Hint for instance Fixtures/Get_Hint.fx, and an
  // entry in the list. All of them are registered before LoadList reads the list.
  std::string list = "<magic_particles><array>";
  for (const char* name : {"fx_test", "Get_Hint", "Get_Hint_Move"}) {
    list += std::string("<particle><name>") + name + "</name><dir>Fixtures/" + name +
            ".fx</dir></particle>";
    kit.AddFile(std::string("Fixtures/") + name + ".fx", GuiTestKit::QuietEffect(name));
  }
  kit.AddFile(kParticleListFile, list + "</array></magic_particles>");
  EXPECT_TRUE(g_ParticleManager.LoadList(kParticleListFile));
  // Some calls bring only an id, with a null effect, so names are remembered by id. After a call
  // with 3 and "fx_test", a later one with 3 and null is logged as the call plus "fx_test"; an id
  // never named gives "?". Set after LoadList, so loading is not logged.
  g_ParticleManager.observer = [this](const char* call, int id, const char* effect) {
    if (effect) m_Made.emplace_back(id, effect);
    const auto made = std::find_if(m_Made.begin(), m_Made.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    emitters.push_back(std::string(call) + " " + (made == m_Made.end() ? "?" : made->second));
  };
  kit.AddFile("data/Scripts/Animations/Animations.xml",
              "<Animations><Animation><name>anim_test</name><path>Fixtures/anim_test.xml</path>"
              "</Animation><Animation><name>translate_arrow</name>"
              "<path>Fixtures/anim_test.xml</path></Animation></Animations>");
  g_AnimationLibrary.Init();
  // Works like the particle observer, with its own id table, and is set after Init for the same
  // reason.
  g_AnimationLibrary.observer = [this](const char* call, int id, const char* name) {
    if (name) m_Animated.emplace_back(id, name);
    const auto made = std::find_if(m_Animated.begin(), m_Animated.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    animations.push_back(std::string(call) + " " + (made == m_Animated.end() ? "?" : made->second));
  };

  // The rectangles fix the sprite sizes; spt_64x32 matches the 64 by 32 box that Button writes.
  kit.Engine().files["Fixtures/bench.res"] =
      "Sprite spt_64x32 { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
      "Sprite spt_100x50 { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n"
      "Sprite spt_200x100 { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n";
  m_Sprites = std::make_unique<engResourceSet>("Fixtures/bench.res");

  InstallGameDialogs();
  InstallGameHudQueries();
  InstallSceneWorld();

  // The path is set before the profile is written, and the profile is made current before
  // Profile() dereferences it.
  g_GamePath = profiles.Path().u16string();
  TProfile profile;
  profile.name = u"Kim";
  profile.progress.location_name = LocationFixture::kName;
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Kim");
  EXPECT_TRUE(Profile().WritePrf());
  g_CurrentPlayer = 0;
}

GameBench::~GameBench() {
  // Released here in the body, while the kit and its engine, being members, still exist.
  m_Sprites.reset();
  // Both observers capture this bench, so they must be gone before it is.
  g_ParticleManager.observer = nullptr;
  g_AnimationLibrary.observer = nullptr;
  g_GameDialogs = {};
  SetSceneWorld(nullptr);
  g_GameHudQueries = {};
  g_ProfileManager.Clear();
  g_GamePath.clear();
  g_FreePlayMode = false;
  g_CurrentLocation = TLocation();
  g_CurrentSubLocation = -1;
  g_CurrentSubLocationDesc = nullptr;
  // Fields go before descriptions, because the objects in the fields point to descriptions.
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
}

// Coordinates are cut to whole numbers: x = 10.9 is written as 10.
std::string GameBench::Button(const char* name, float x, float y) {
  return std::string("<ctrl><type>Button</type><name>") + name + "</name><pos x=\"" +
         std::to_string(int(x)) + "\" y=\"" + std::to_string(int(y)) +
         "\"/><width>64</width><height>32</height><subtype>box</subtype>"
         "<sprites><spt>spt_64x32</spt></sprites></ctrl>";
}

std::string GameBench::Text(const char* name) {
  return std::string("<ctrl><type>Text</type><name>") + name + "</name><text>-</text></ctrl>";
}

std::string GameBench::ListBox(const char* name) {
  return std::string("<ctrl><type>ListBox</type><name>") + name +
         "</name><width>300</width><height>60</height></ctrl>";
}

// A null className or children leaves its element out. The dialog starts hidden, so a test that
// finds it visible knows it was shown. The unique name is the name plus "_u".
std::string GameBench::Dialog(const char* name, const char* className, const char* children) {
  std::string ctrl = "<ctrl><type>Dialog</type>";
  if (className) ctrl += std::string("<class_name>") + className + "</class_name>";
  ctrl += std::string("<name>") + name + "</name><unique_name>" + name +
          "_u</unique_name><visible>0</visible>";
  // Names a file, not inline controls; it has to be registered with AddControlFile before the HUD
  // is loaded.
  if (children) ctrl += std::string("<ext_path>") + children + "</ext_path>";
  return ctrl + "</ctrl>";
}

void GameBench::AddControlFile(const char* path, const std::string& body) {
  kit.AddFile(path, Controls(body));
}

// Besides returning the control text, this registers the children's file, so even an empty string
// yields a menu with a file to load.
std::string GameBench::RightMenu(const std::string& children) {
  AddControlFile("Gui/right_menu.xml", children);
  return Dialog("right_menu", nullptr, "Gui/right_menu.xml");
}

// Supplies the list_game and inventory controls inside the panel's own file, for games whose Init
// is run against a HUD.
std::string GameBench::ToolbarPanel() {
  AddControlFile("Gui/toolbar.xml",
                 ListBox("list_game") +
                     "<ctrl><class_name>CInventory</class_name><name>inventory</name>"
                     "<width>300</width><height>60</height></ctrl>");
  return "<ctrl><class_name>CToolbarPanel</class_name><name>toolbar_panel</name>"
         "<ext_path>Gui/toolbar.xml</ext_path></ctrl>";
}

bool GameBench::LoadHud(const std::string& controls) {
  return kit.LoadLayer(kHudLayer, Controls(controls));
}

// The owner may be null for a scene without a game. The location's descriptions are loaded only
// while "lamp" is unknown, so a second scene in the same test keeps them, along with changes the
// test made to them.
bool GameBench::LoadScene(const std::string& sceneText, CWorldGame* owner) {
  const std::string folder = LocationFixture::kFolder;
  if (g_WorldObjectRegistry.FindDescription("lamp") == nullptr)
    g_WorldObjectRegistry.LoadLocationObjects((folder + "/Objects.xml").c_str(),
                                              (folder + "/Objects.res").c_str());
  const std::string path = folder + "/bench_scene.xml";
  kit.AddFile(path, sceneText);
  kit.Engine().files[path] = sceneText;
  return LoadSceneFile(path.c_str(), owner);
}

engQuadSprite* GameBench::Sprite(const char* name) { return m_Sprites->GetSprite(name); }

// Needs a current profile, which the constructor sets; there is no check for null.
TProfile& GameBench::Profile() const { return *g_ProfileManager.GetCurrentProfile(); }

bool GameBench::ReloadProfile() {
  TProfile& profile = Profile();
  const std::string location = profile.progress.location_name;
  // Progress is emptied first, so values seen afterwards come from the save and not from memory.
  // The location name is carried across and put back even when the read fails.
  profile.progress = TProgress();
  const bool read = profile.LoadSave();
  profile.progress.location_name = location;
  return read;
}

// Input and interface run first, so the game's update sees their results in the same frame. Alpha
// is set before the render passes, which then run from the scene up to the arrow.
void GameBench::Frame(CBaseGame& game, const TFrameInput& input, float dt, float alpha) {
  kit.RunFrame(input, dt);
  game.UpdateEffects(dt);
  game.Update(dt);
  game.SetAlpha(alpha);
  game.Render();
  game.RenderTop();
  game.RenderOverlay();
  game.RenderUpperLayer();
  game.RenderTranslateArrow();
}

// Counts emitters made under this name that still exist now; ended ones stay in m_Made but are
// skipped.
int GameBench::LiveEmitters(const std::string& effect) const {
  int live = 0;
  for (const auto& [id, name] : m_Made)
    if (name == effect && g_ParticleManager.Layer().Exists(id)) ++live;
  return live;
}

// Keeps the posting order and matches the channel too, so an equal event number on another channel
// is left out.
std::vector<TPostedEvent> GameBench::GameEvents(int event) const {
  std::vector<TPostedEvent> found;
  for (const TPostedEvent& posted : kit.events)
    if (posted.channel == kGameChannel && posted.event == event) found.push_back(posted);
  return found;
}

int GameBench::Cursor() const { return g_CursorSet.GetCurrentCursor(); }
