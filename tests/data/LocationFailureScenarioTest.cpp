// A location that fails to load after another was played, through the real
// start-up on a copy of the bundled data: the village is played, left for the
// main menu, its main.xml damaged, and Play tried again. The failed scene
// goes back to the menu, storing nothing of the location played before; the
// village, mended, plays again in the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataCopy.h"
#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/SceneManager.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "world/ControllerState.h"

namespace {

namespace fs = std::filesystem;

class LocationFailure : public ScenarioTest {};

TEST_F(LocationFailure, ADamagedLocationAfterAPlayedOneGoesBackToTheMenu) {
  const CDataCopy copy;
  options.dataRoot = copy.Root().string();
  const fs::path mainXml = copy.Root() / "Data/Maps/village/main.xml";
  std::string good;
  {
    std::ifstream in(mainXml, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(good.empty());
  struct TDamage {
    const char* title;
    const char* text;  // null: the file is missing
  };
  const TDamage damages[] = {
      {"no sub-location", "<Location_Desc><TechName>village</TechName></Location_Desc>"},
      {"empty", ""},
      {"no XML", "<Location_Desc><Location"},
      {"missing", nullptr},
  };

  CScript* self = nullptr;
  int frame = 0;
  int sceneFrames = 0;
  bool leftMenu = false;
  std::vector<std::string> failed;
  auto clickOn = [&](const CBaseGui* control) {
    const engVector at = control->GetCenter();
    self->Click(at.x, at.y, frame);
  };
  // Play from the main menu; a difficulty question is answered, the start
  // movie clicked away.
  auto playing = [&] {
    if (ChildShown(GL_MAIN_MENU, "offer_dialog", "button_norm")) {
      if (frame % 30 == 0) clickOn(Child(GL_MAIN_MENU, "offer_dialog", "button_norm"));
      return false;
    }
    if (g_GuiManager.GetCurrentLayer() == GL_MAIN_MENU && frame % 30 == 0)
      self->Click(8.0f, 8.0f, frame);
    return false;
  };
  // From the village's map into its scene, then by the in-game menu back to
  // the main menu: the level's records are then those being stored.
  auto playTheVillage = [&](std::vector<TStep>& steps) {
    steps.push_back({"village map",
                     [&] {
                       if (InLayer(GL_HIDING) &&
                           ChildShown(GL_HIDING, "global_map_dialog", "enter"))
                         return true;
                       return playing();
                     },
                     [&] {
                       sceneFrames = 0;
                       clickOn(Child(GL_HIDING, "global_map_dialog", "enter"));
                     }});
    // The scene free of the story's dialogs and the guide's welcome.
    steps.push_back({"village scene",
                     [&] {
                       if (HasModalDialogs()) sceneFrames = 0;
                       return g_CurrentGame && g_CurrentLevelDesc && g_CurrentSubLocationDesc &&
                              ++sceneFrames > 60;
                     },
                     [&] { clickOn(Child(GL_HIDING, "right_menu", "ButtonMenu")); }});
    steps.push_back({"in-game menu",
                     [] { return ChildShown(GL_HIDING, "menu_dialog", "button_menu"); },
                     [&] { clickOn(Child(GL_HIDING, "menu_dialog", "button_menu")); }});
  };
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  steps.pop_back();
  for (const TDamage& damage : damages) {
    playTheVillage(steps);
    steps.push_back({std::string("damaged: ") + damage.title,
                     [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
                     [&] {
                       if (damage.text)
                         std::ofstream(mainXml, std::ios::binary | std::ios::trunc) << damage.text;
                       else
                         fs::remove(mainXml);
                       leftMenu = false;
                       clickOn(Control(GL_MAIN_MENU, "Play"));
                     }});
    steps.push_back({std::string("back in the menu: ") + damage.title,
                     [&] {
                       if (!leftMenu) return playing();
                       return leftMenu && InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
                     },
                     [&] {
                       failed.push_back(damage.title);
                       // Nothing of the failed load is left to be stored.
                       EXPECT_EQ(g_CurrentLevelDesc, nullptr);
                       EXPECT_EQ(g_CurrentSubLocationDesc, nullptr);
                       EXPECT_TRUE(g_CurrentLocation.Location.empty());
                       std::ofstream(mainXml, std::ios::binary | std::ios::trunc) << good;
                       clickOn(Control(GL_MAIN_MENU, "Play"));
                     }});
  }
  playTheVillage(steps);
  steps.push_back({"quit", [] { return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play"); },
                   [] { RequestQuit(); }});

  CScript script(std::move(steps));
  self = &script;
  // Leaving the menu is watched on every frame: a load that fails early may
  // go back before the scene's layer ever shows (the switch asked for tells
  // it left), and before the step after the click looks.
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (g_GuiManager.GetCurrentLayer() != GL_MAIN_MENU ||
        g_SceneManager.GetRequestedId() != SCENE_MAIN_MENU)
      leftMenu = true;
    TurnPopupsAway(script, shown);
    run(shown);
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(failed.size(), std::size(damages));
  EXPECT_NE(log.find("data/Maps/village/main.xml refused"), std::string::npos) << log;

  // The player's progress still names the village, whole.
  TProfile* profile = g_ProfileManager.FindProfileNoCase(u"Tester");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(profile->LoadSave());
  EXPECT_EQ(profile->progress.location_name, "village");
}

}  // namespace
