// The achievement dialogs: the pop-up's presses, life time and copies; the
// achievements screen's medallions from the player's save, the tool tip of
// the one under the mouse, and its close once its fader covers the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/player/AchievementList.h"
#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/AchievementDialog.h"
#include "dialogs/AchievementsDialog.h"
#include "gui/AchievementPopupQueue.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ToolTip.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1;

// Three achievements: "amber" at (100, 100) and "beacon" at (130, 100),
// whose circles (radius 40) overlap, and "cinder" far away.
const char* const kAchievements =
    "<Achievements><Resources>Fixtures/gui.res</Resources>"
    "<achievement><name>amber</name><sprite>spt_64x32</sprite><radius>40</radius>"
    "<position><x>100</x><y>100</y></position><desc>Amber desc</desc>"
    "<desc_name>Amber</desc_name></achievement>"
    "<achievement><name>beacon</name><sprite>spt_100x50</sprite><radius>40</radius>"
    "<position><x>130</x><y>100</y></position><desc>Beacon desc</desc>"
    "<desc_name>Beacon</desc_name></achievement>"
    "<achievement><name>cinder</name><sprite>spt_64x32</sprite><radius>20</radius>"
    "<position><x>600</x><y>400</y></position><desc>Cinder desc</desc>"
    "<desc_name>Cinder</desc_name></achievement>"
    "</Achievements>";

// Members are built before the constructor body runs and destroyed after the destructor body, so
// the save directory and the kit are there for all the set-up and clean-up. The globals the tests
// write are put back at the end, so nothing carries over into the next test.
class AchievementDialogsTest : public testing::Test {
 protected:
  // The order counts: the XML files are registered before the layers whose ext_path names them,
  // and the parameters are set before the dialogs are made. EXPECT is used because a constructor
  // cannot hold gtest's ASSERT; a layer that failed to load is recorded, and the set-up goes on.
  AchievementDialogsTest() {
    g_GamePath.clear();
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    // Must come before the GL_HIDING layer is loaded, since the pop-up template takes its life
    // time when it is made. The frame counts of the first test rest on this value.
    g_GameParams.achiev_dlg_life_time = 2.0f;
    kit.AddFile("Fixtures/achievements.xml", kAchievements);
    EXPECT_TRUE(g_Achievements.LoadFile("Fixtures/achievements.xml"));
    kit.AddFile("Gui/popup.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>bg</name>"
                                    "<width>200</width><height>60</height>"
                                    "<sprites><spt>spt_200x100</spt></sprites></ctrl></ctrls>"));
    // The tool tip starts hidden, so a later visible tip was shown by the screen itself.
    kit.AddFile(
        "Gui/cabinet.xml",
        GuiTestKit::GuiFile(
            "<ctrls><ctrl><type>BackGround</type><name>bg</name><width>1024</width>"
            "<height>768</height><sprites><spt>spt_200x100</spt></sprites></ctrl>"
            "<ctrl><class_name>CToolTip</class_name><type>Dialog</type><name>tool_tip</name>"
            "<width>100</width><height>50</height><visible>0</visible></ctrl></ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_MAIN_MENU,
        GuiTestKit::GuiFile(
            "<ctrls><ctrl><class_name>CAchievementsDialog</class_name>"
            "<type>Dialog</type><name>achievements_dialog</name><visible>0</visible>"
            "<enable>0</enable><ext_path>Gui/cabinet.xml</ext_path></ctrl></ctrls>")));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile(
                       "<ctrls><ctrl><class_name>CAchievementDialog</class_name>"
                       "<type>Dialog</type><name>achiev_dialog</name><width>200</width><height>60</"
                       "height><visible>0</visible>"
                       "<enable>0</enable><ext_path>Gui/popup.xml</ext_path></ctrl></ctrls>")));
    // Null when the dialog is missing or has another class, which is why the listing test asserts
    // on it first.
    screen = dynamic_cast<CAchievementsDialog*>(
        g_GuiManager.GetDialog(GL_MAIN_MENU, "achievements_dialog"));
  }
  ~AchievementDialogsTest() override {
    g_Achievements.Clear();
    g_ProfileManager.Clear();
    g_GamePath.clear();
    g_GameParams = TGameParams{};
  }

  // The pop-ups the queue shows now.
  static std::vector<CXDialog*> Popups() {
    // Only names with a number count, "achiev_dialog_0" to "achiev_dialog_99"; the template
    // "achiev_dialog" has none and is never listed. A name without a dialog gives null and is
    // skipped. The list is built anew on each call, because pop-ups go away between frames.
    std::vector<CXDialog*> shown;
    for (int i = 0; i < 100; ++i)
      if (auto* popup = dynamic_cast<CXDialog*>(
              g_GuiManager.GetDialog(GL_HIDING, ("achiev_dialog_" + std::to_string(i)).c_str()));
          popup && popup->IsVisible())
        shown.push_back(popup);
    return shown;
  }
  // A player whose save holds the achieved names.
  static TProfile* Player(const std::set<std::string>& achieved) {
    EXPECT_TRUE(g_ProfileManager.AddProfile(u"Kim", ""));
    g_ProfileManager.SetCurrentProfile(u"Kim");
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // Progress is filled in before SaveOrLoad(false), which writes it out. Whatever a test changes
    // in memory afterwards does not reach the save.
    profile->progress.location_name = "village";
    profile->progress.achievements = achieved;
    EXPECT_TRUE(profile->SaveOrLoad(false));
    return profile;
  }

  // The screen's frame (its layer is not the current one).
  void Frame(float mouseX, float mouseY, float dt = 0.01f) {
    // The mouse and the frame time go into the engine before Update and Render, so the screen
    // meets the same values whether it reads them there or takes dt as its argument.
    kit.Engine().input.mouseX = mouseX;
    kit.Engine().input.mouseY = mouseY;
    kit.Engine().frameDelta = dt;
    screen->Update(dt);
    screen->Render();
  }

  // Declared first, so it is destroyed last, after the directory and the environment variable.
  GuiTestKit kit;
  TempDir home;
  // Has to follow home: initialisers run in declaration order and this one uses home's path. It is
  // also destroyed first, while the directory still exists.
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  CAchievementsDialog* screen = nullptr;
};

TEST_F(AchievementDialogsTest, APopupGoesWhenPressedOrWhenItsTimeIsOver) {
  enum EPress { NONE, OUTSIDE, INSIDE };
  struct Case {
    const char* what;
    EPress press;
    int framesToGo;  // frames of 0.5 s until it is gone
  };
  // A press outside leaves the timer running.
  for (const Case c : {Case{"left alone", NONE, 4}, Case{"pressed outside", OUTSIDE, 4},
                       Case{"pressed inside", INSIDE, 1}}) {
    SCOPED_TRACE(c.what);
    // A null entry is enough here: it still brings up one pop-up, which the next line checks.
    g_AchievementPopupQueue.Push(nullptr);
    ASSERT_EQ(Popups().size(), 1u);
    // Taken while the pop-up exists; the loop needs the point without looking the pop-up up again.
    const engVector inside = Popups().front()->FindChild("bg")->GetCenter();
    int frames = 0;
    // The limit turns a pop-up that never goes into a failed count instead of an endless loop.
    // Since the loop normally ends with none shown, the next case starts from an empty screen.
    while (!Popups().empty() && frames < 10) {
      TFrameInput input{.mouseX = 1000.0f, .mouseY = 700.0f};
      if (c.press == INSIDE) input.mouseX = inside.x, input.mouseY = inside.y;
      // The press is repeated on every frame. For the outside case this means four presses that
      // neither close the pop-up early nor restart its time.
      if (c.press != NONE) input.wentDown = input.held = {kLeftButton};
      kit.RunFrame(input, 0.5f);
      // The test steps the queue itself after each frame, with the same 0.5 s. Four such steps
      // make up the life time of 2 s, hence the 4 in the table.
      g_AchievementPopupQueue.Update(0.5f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToGo);
  }
}

TEST_F(AchievementDialogsTest, ACopyKeepsTheTimerAndTheLifeTimeOfItsTemplate) {
  auto* source =
      dynamic_cast<CAchievementDialog*>(g_GuiManager.GetDialog(GL_HIDING, "achiev_dialog"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetLifeTime(), 2.0f);
  // The life time is the one the template was made with.
  g_GameParams.achiev_dlg_life_time = 9.0f;
  // Clone hands the copy over through this pointer, which then owns it; the cast below only looks
  // at it.
  std::unique_ptr<CBaseGui> made;
  source->Clone("copy", made);
  auto* copy = dynamic_cast<CAchievementDialog*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "copy");
  // Still 2, though the parameter is 9 by now: the copy takes the value from its template and does
  // not read the parameter again.
  EXPECT_EQ(copy->GetLifeTime(), 2.0f);
  EXPECT_NE(copy->FindChild("bg"), nullptr);
  // The children are copied too. A shared "bg" would tie the copy to the template's controls.
  EXPECT_NE(copy->FindChild("bg"), source->FindChild("bg"));
}

TEST_F(AchievementDialogsTest, TheScreenListsTheSavedAchievementsAndTipsTheOneUnderTheMouse) {
  ASSERT_NE(screen, nullptr);
  // "no_such_one" is in the save but not among the known achievements, so it is left out and two
  // of the three names are listed.
  TProfile* profile = Player({"beacon", "amber", "no_such_one"});
  // In memory the player has nothing; the save counts, and memory stays.
  profile->progress.achievements.clear();
  screen->Show();
  // ASSERT, because the next lines index the list.
  ASSERT_EQ(screen->GetListed().size(), 2u);
  EXPECT_EQ(screen->GetListed()[0]->name, "amber");
  EXPECT_EQ(screen->GetListed()[1]->name, "beacon");
  EXPECT_TRUE(profile->progress.achievements.empty());

  struct Case {
    float x, y;
    const char* found;  // null: none
  };
  // (115, 100) is inside both circles: the earlier name wins. 40 away is
  // still inside.
  for (const Case c : {Case{115, 100, "amber"}, Case{165, 100, "beacon"}, Case{170, 100, "beacon"},
                       Case{171, 100, nullptr}, Case{600, 400, nullptr}}) {
    // By x on the line y = 100: 115 is 15 from both centres; 165 is 65 from amber but 35 from
    // beacon; 170 is exactly 40 from beacon and 171 is 41. The last point is cinder's own centre,
    // which finds nothing because cinder is not in the save.
    const TAchievement* found = screen->FindEntryAt(c.x, c.y);
    EXPECT_EQ(found ? found->name : std::string("none"), c.found ? c.found : "none") << c.x;
  }

  Frame(165.0f, 100.0f);
  CToolTip* tip = screen->GetToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->IsVisible());
  // With the mouse at (165, 100) the tip sits 40 to the right and 40 below it.
  EXPECT_EQ(tip->GetPos(), engVector(205.0f, 140.0f));
  // Far from both medallions, so the same tip has to be hidden again.
  Frame(900.0f, 700.0f);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(AchievementDialogsTest, TheScreenClosesWithOkOnceItsFaderCoversTheScreen) {
  Player({});
  screen->Show();
  // Drops what opening the screen may have posted, so an ok found later belongs to the close.
  kit.events.clear();
  screen->Close(false);
  // Close(false) only begins the close; the screen has to stay up while the fader rises.
  EXPECT_TRUE(screen->IsVisible());
  int frames = 0;
  while (screen->IsVisible() && frames < 200) {
    Frame(0.0f, 0.0f, 0.05f);
    ++frames;
  }
  EXPECT_FALSE(screen->IsVisible());
  // More than one frame shows that the close really waited for the fade.
  EXPECT_GT(frames, 1);
  // The sender is part of the comparison, so an ok from another dialog would not match. Only its
  // presence is checked, not how often it was posted.
  const TPostedEvent ok{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, static_cast<CXDialog*>(screen)};
  EXPECT_NE(std::find(kit.events.begin(), kit.events.end(), ok), kit.events.end());
}

}  // namespace
