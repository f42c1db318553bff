// The hint step engine over scripted frames: a script of blocks served to it,
// the pop-up "hint_splash" on the GUI test kit, a profile and a current game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintDialog.h"
#include "dialogs/HintManager.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "tests/dialogs/HintLayer.h"
#include "world/ControllerState.h"

namespace {

constexpr const char* kScript = "Data/Scripts/Hints/test.xml";

// One scripted step. param1 belongs to the opening event and param2 to the closing one:
// {"ET_TIME", "ET_ACTIVE_DLG", "0", "notes"} opens after 0 seconds and closes when the dialog
// "notes" is shown. The name "never" in the tests stands for a dialog that is not posted.
struct TStepSpec {
  std::string open, close;
  std::string param1 = "", param2 = "";
  std::string desc = "";  // further hint_desc members
};

std::string Vec(const char* name, float x, float y) {
  return std::string("<") + name + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) +
         "</y></" + name + ">";
}

// Each inner vector becomes one Block. The strings are pasted in without escaping, which lets desc
// carry whole elements such as time_close but means that the other texts must be valid XML too.
std::string Script(const std::vector<std::vector<TStepSpec>>& blocks) {
  std::string xml = "<hint_behavior><Blocks>";
  for (const auto& block : blocks) {
    xml += "<Block><steps>";
    for (const TStepSpec& s : block)
      xml += "<step><type_action>" + s.open + "</type_action><close_type>" + s.close +
             "</close_type><param1>" + s.param1 + "</param1><param2>" + s.param2 +
             "</param2><hint_desc><back_spt>spt_100x50</back_spt>" +
             Vec("back_positions", 100, 100) + "<text>hint_text</text>" + s.desc +
             "</hint_desc></step>";
    xml += "</steps></Block>";
  }
  return xml + "</Blocks></hint_behavior>";
}

// Start loads the layer and the script, a test then posts events between calls of Frame, and each
// Frame is one update of the manager. The results are read from the block index, the pop-up's
// visibility and the recorded GUI events. The event store, the current game and the mode flags are
// globals, so they are reset on both sides of a test.
class HintEngineTest : public testing::Test {
 public:
  // Public because the rule lambdas call it through a HintEngineTest reference, which C++ does not
  // allow a derived test for a protected member that is not static. It needs a current profile, as
  // it dereferences the pointer.
  TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }

 protected:
  HintEngineTest() {
    g_HintEvents = THintEvents{};
    TProfile profile;
    profile.name = u"Kim";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    // Set before a test can call Load, which fails without a current game.
    g_CurrentGame = &game;
    kit.AddManagerSound("hint_activate");
  }
  ~HintEngineTest() override {
    // The global points at the member game, which is destroyed right after this body.
    g_CurrentGame = nullptr;
    g_FreePlayMode = false;
    g_GameUpdateRunning = false;
    g_ProfileManager.Clear();
    g_HintEvents = THintEvents{};
  }

  // Layer 2 with the pop-up and the given dialogs, then the script loaded.
  void Start(const std::vector<std::vector<TStepSpec>>& blocks,
             const std::vector<std::pair<std::string, bool>>& dialogs = {}) {
    // A failed ASSERT here leaves Start, not the test that called it.
    ASSERT_TRUE(LoadHintLayer(kit, dialogs));
    kit.ListenToAllEvents();
    kit.events.clear();
    // The buttons belong to the pop-up of the layer just loaded, so binding follows LoadHintLayer.
    // The script comes last because Load fails when the layer has no pop-up.
    manager.BindSplashButtons();
    kit.AddFile(kScript, Script(blocks));
    ASSERT_TRUE(manager.Load(kScript, GuiTestKit::kResources));
  }
  // The step timers read the engine's frameDelta while Update takes its own dt, so both get the
  // same value. No GUI input pass runs here, which is why Click posts its event directly.
  void Frame(float dt = 0.01f) {
    kit.Engine().frameDelta = dt;
    manager.Update(dt);
  }
  // The index is also the number of steps passed: a block of one step is done at 1.
  int Index(size_t block = 0) const { return manager.Blocks()[block].current_step; }
  static CHintDialog* Splash() {
    return dynamic_cast<CHintDialog*>(g_GuiManager.GetDialog(GL_HIDING, "hint_splash"));
  }
  static bool SplashShown() { return Splash() && Splash()->IsVisible(); }
  static CBaseGui* Dialog(const char* name) { return g_GuiManager.GetDialog(GL_HIDING, name); }
  static void SetShown(const char* name, bool shown) {
    Dialog(name)->SetVisible(shown);
    Dialog(name)->SetEnabled(shown);
  }
  int StepsDone() const {
    // In a const method &manager points to const, so the cast is needed to match the event's
    // sender. The count runs from the clearing of the events in Start.
    const TPostedEvent done{GUI_CHANNEL_GAME, GME_HINT_STEPS_DONE, (void*)&manager};
    return int(std::count(kit.events.begin(), kit.events.end(), done));
  }
  void Click(const char* button) { PostGuiEvent(Splash()->FindChild(button), GE_ACTIVATE); }

  GuiTestKit kit;
  CBaseGame game;
  CHintManager manager;
};

TEST_F(HintEngineTest, AStepShowsOnItsEventAndClosesOnTheNext) {
  Start({{{"ET_TIME", "ET_ACTIVE_DLG", "0", "notes"}}});
  EXPECT_FALSE(SplashShown());
  Frame();
  ASSERT_TRUE(SplashShown());
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"hint_activate"});
  EXPECT_NE(Splash()->GetBackground(), nullptr);
  EXPECT_EQ(manager.GetCurrentStep(), &manager.Blocks()[0].steps[0]);
  Frame();
  EXPECT_TRUE(SplashShown()) << "nothing closes it yet";
  PostHintDialogShown("notes");
  Frame();
  EXPECT_FALSE(SplashShown());
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(game.hint_position, 1);
  EXPECT_EQ(manager.GetCurrentStep(), nullptr);
  EXPECT_EQ(StepsDone(), 1);
  Frame();
  EXPECT_EQ(StepsDone(), 1) << "told once";
}

TEST_F(HintEngineTest, AStepWhoseCloseIsPostedIsPassedUnseen) {
  Start({{{"ET_TIME", "FIND_OBJ", "0", "cup"}, {"ET_TIME", "ET_ACTIVE_DLG", "5"}}});
  // The close is posted before the first update, so the first step is passed although its time of
  // 0 has come. The second needs 5 seconds, so nothing shows afterwards either.
  PostHintFindObject("cup");
  Frame();
  EXPECT_FALSE(SplashShown());
  EXPECT_EQ(Index(), 1);
  EXPECT_TRUE(g_HintEvents.found_object.empty()) << "the posts of the frame are reset";
}

TEST_F(HintEngineTest, TimeCloseCountsOnlyTheFramesTheEngineRan) {
  // The dialog "never" is not posted, which leaves time_close as the one thing that can end the
  // step.
  Start({{{"ET_TIME", "ET_ACTIVE_DLG", "0", "never", "<time_close>3.0</time_close>"}}},
        {{"comics_dialog", false}});
  Frame(1.0f);  // shows
  ASSERT_TRUE(SplashShown());
  Frame(1.0f);
  Frame(1.0f);
  SetShown("comics_dialog", true);
  // These 5 seconds do not count. With them the time shown would be 2 + 5 = 7, far above the limit
  // of 3.
  for (int i = 0; i < 5; ++i) Frame(1.0f);
  SetShown("comics_dialog", false);
  Frame(1.0f);  // 3 s shown: not yet above
  EXPECT_TRUE(SplashShown());
  Frame(1.0f);
  EXPECT_FALSE(SplashShown());
  EXPECT_EQ(Index(), 1);
}

TEST_F(HintEngineTest, AChoiceStepWaitsForItsButtonsWhateverTheTime) {
  Profile().progress.hints_enabled = 1;
  Start({{{"ET_TIME", "ET_CHOICE_BTNS", "0", "", "<time_close>1.0</time_close>"}}});
  for (int i = 0; i < 10; ++i) Frame(1.0f);
  EXPECT_TRUE(SplashShown());
  EXPECT_TRUE(Splash()->IsChoice());
  // The click is handled at once, without a Frame: the pop-up closes and the index moves on. The
  // message that the block is done waits for the next update.
  Click("button_yes");
  EXPECT_FALSE(SplashShown());
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Profile().progress.hints_enabled, 1);
  Frame();
  EXPECT_EQ(StepsDone(), 1) << "a block passed through the buttons is done too";
}

TEST_F(HintEngineTest, ATimeModStepClosesAtOnceInRelaxMode) {
  // The order matters. Closing saves hint_position 1 in the game, and the next Load starts the
  // first block there, so the round that closes its step has to come last.
  for (const bool relax : {false, true}) {
    SCOPED_TRACE(relax);
    Profile().options.relax_mode = relax;
    Start({{{"ET_TIME_MOD", "ET_ACTIVE_DLG", "", "never"}}});
    Frame();
    EXPECT_TRUE(SplashShown());
    Frame();
    EXPECT_EQ(SplashShown(), !relax);
    EXPECT_EQ(Index(), relax ? 1 : 0);
  }
}

TEST_F(HintEngineTest, HidingPolicyOneClosesOnAPressOutsideThePopUp) {
  Start({{{"ET_TIME", "ET_CHOICE_BTNS", "0", "", "<hiding_policy>1</hiding_policy>"}}});
  Frame();
  ASSERT_TRUE(SplashShown());
  // The press alone ends the step, since ET_CHOICE_BTNS does not fire on posted events.
  kit.Engine().input.held = {1};
  kit.Engine().input.mouseX = 500.0f;
  kit.Engine().input.mouseY = 500.0f;
  Frame();
  kit.Engine().input.held.clear();
  EXPECT_FALSE(SplashShown()) << "a pop-up without an opaque background holds no point";
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(g_HintEvents.current_kind, ET_CHOICE_BTNS) << "a choice step keeps its kind";
}

TEST_F(HintEngineTest, TheEngineWaitsWhileThePlayerCannotFollowAHint) {
  struct Rule {
    const char* what;
    std::function<void(HintEngineTest&)> set;
    bool waits;
  };
  const Rule rules[] = {
      {"free play", [](HintEngineTest&) { g_FreePlayMode = true; }, true},
      {"tutorial page", [](HintEngineTest&) { SetShown("tutorial_splash", true); }, true},
      {"tutorial hint page", [](HintEngineTest&) { SetShown("tutorial_hint_splash", true); }, true},
      {"game update", [](HintEngineTest&) { g_GameUpdateRunning = true; }, true},
      {"game update under the exit splash",
       [](HintEngineTest&) {
         // A running game update holds the engine back, but not while the exit splash is shown.
         g_GameUpdateRunning = true;
         SetShown("exit_splash", true);
       },
       false},
      {"comics", [](HintEngineTest&) { SetShown("comics_dialog", true); }, true},
      {"conversation", [](HintEngineTest&) { SetShown("dialog_dialogs", true); }, true},
      {"object conversation", [](HintEngineTest&) { SetShown("dialog_dialogs_obj", true); }, true},
      {"tutorial option off", [](HintEngineTest& t) { t.Profile().options.tutorial_enabled = 0; },
       true},
      {"hints off", [](HintEngineTest& t) { t.Profile().progress.hints_enabled = 0; }, true},
      {"no game", [](HintEngineTest&) { g_CurrentGame = nullptr; }, true},
      {"no profile", [](HintEngineTest&) { g_ProfileManager.Clear(); }, true},
      {"nothing", [](HintEngineTest&) {}, false},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.what);
    // The rule "no profile" removed it, and Load needs one. The new profile also brings back the
    // options that earlier rules switched off, so "nothing", which expects the step to show, must
    // stay behind "no profile".
    if (!g_ProfileManager.GetCurrentProfile()) {
      TProfile profile;
      profile.name = u"Kim";
      g_ProfileManager.AddProfile(profile);
      g_ProfileManager.SetCurrentName(u"Kim");
    }
    Start({{{"ET_ACCEPT_LEVEL", "ET_ACTIVE_DLG", "", "never"}}}, {{"tutorial_splash", false},
                                                                  {"tutorial_hint_splash", false},
                                                                  {"exit_splash", false},
                                                                  {"comics_dialog", false},
                                                                  {"dialog_dialogs", false},
                                                                  {"dialog_dialogs_obj", false}});
    rule.set(*this);
    g_HintEvents.level_accepted = true;
    // A leftover value: a waiting engine must still clear it to -1, while a running one replaces
    // it with the kind it tested.
    g_HintEvents.current_kind = 5;
    Frame();
    EXPECT_EQ(g_HintEvents.current_kind, rule.waits ? -1 : ET_ACCEPT_LEVEL);
    EXPECT_EQ(g_HintEvents.level_accepted, rule.waits) << "posts kept while waiting";
    EXPECT_EQ(SplashShown(), !rule.waits);
    // The rules change globals that outlive a round; the fixture's destructor would restore them
    // too late.
    g_FreePlayMode = false;
    g_GameUpdateRunning = false;
    g_CurrentGame = &game;
  }
}

TEST_F(HintEngineTest, ClicksDuringTheComicsAreMatchedAfterIt) {
  Start({{{"ET_BUTTON_CLICK", "ET_ACTIVE_DLG", "NotepadBtn", "never"}}}, {{"comics_dialog", true}});
  // The reading variant counts as a click on NotepadBtn. The post survives the waiting frame
  // because the store is reset only by an update that runs the steps.
  PostHintButtonClick("NotepadBtnReading");
  Frame();
  EXPECT_FALSE(SplashShown());
  SetShown("comics_dialog", false);
  Frame();
  EXPECT_TRUE(SplashShown());
}

TEST_F(HintEngineTest, TheNotepadButtonWaitsUnlessTheStepAsksForIt) {
  Start({{{"ET_TIME", "ET_BUTTON_CLICK", "0", "NotepadBtn"},
          {"ET_TIME", "ET_ACTIVE_DLG", "0", "never"}}});
  CBaseGui* notepad = g_GuiManager.GetDialog(GL_HIDING, "right_menu")->FindChild("NotepadBtn");
  Frame();
  EXPECT_TRUE(notepad->IsEnabled());
  PostHintButtonClick("NotepadBtn");
  Frame();  // closes
  EXPECT_TRUE(notepad->IsEnabled());
  Frame();  // the next shows
  ASSERT_TRUE(SplashShown());
  // The second step closes on a dialog, not on this button, so showing it disables the button. The
  // first step closed on NotepadBtn and left it enabled.
  EXPECT_FALSE(notepad->IsEnabled());
}

TEST_F(HintEngineTest, EachBlockTellsOnceThatItIsDoneOnEitherPath) {
  Start(
      {{{"ET_TIME", "ET_ACTIVE_DLG", "0", "notes"}}, {{"ET_ACTIVE_DLG", "ET_CHOICE_BTNS", "map"}}});
  Frame();  // block 1 shows
  PostHintDialogShown("notes");
  // Both posts are there for the same update: "notes" closes the step of block 1, which frees the
  // pop-up for block 2 to open on "map".
  PostHintDialogShown("map");
  Frame();  // block 1 closes, block 2 shows
  EXPECT_EQ(StepsDone(), 1);
  ASSERT_TRUE(SplashShown());
  Click("button_ok");  // block 2's step: that block moves on
  EXPECT_EQ(Index(1), 1);
  EXPECT_EQ(Index(0), 1);
  Frame();
  // The second frame shows that neither block repeats its message: one for each block makes 2.
  Frame();
  EXPECT_EQ(StepsDone(), 2);
}

TEST_F(HintEngineTest, TheButtonsMoveOnTheBlockWhoseStepShows) {
  Start({{{"ET_ACTIVE_DLG", "ET_ACTIVE_DLG", "never", "never"}},
         {{"ET_TIME", "ET_CHOICE_BTNS", "0"}, {"ET_TIME", "ET_CHOICE_BTNS", "0"}}});
  Frame();
  ASSERT_TRUE(SplashShown());
  // Block 1 still waits to open, so the button must leave its index alone although it is first in
  // the list.
  Click("button_ok");
  EXPECT_EQ(Index(0), 0);
  EXPECT_EQ(Index(1), 1);
  Frame();
  ASSERT_TRUE(SplashShown()) << "block 2's next step";
  Click("button_no");
  EXPECT_EQ(Index(1), 2);
  // button_no moves the block on like button_ok, and also turns the profile's hints off.
  EXPECT_EQ(Profile().progress.hints_enabled, 0);
  const TPostedEvent closed{GUI_CHANNEL_GAME, GME_HINT_CLOSED, (void*)&manager};
  EXPECT_EQ(std::count(kit.events.begin(), kit.events.end(), closed), 1);
}

TEST_F(HintEngineTest, TheFirstBlocksIndexIsSavedAndReloaded) {
  const std::vector<std::vector<TStepSpec>> blocks = {
      {{"ET_TIME", "ET_ACTIVE_DLG", "0", "a"}, {"ET_TIME", "ET_ACTIVE_DLG", "0", "b"}},
      {{"ET_TIME", "ET_ACTIVE_DLG", "0", "c"}, {"ET_TIME", "ET_ACTIVE_DLG", "0", "d"}}};
  Start(blocks);
  Frame();
  PostHintDialogShown("a");
  PostHintDialogShown("c");
  Frame();
  Frame();  // both blocks show their second steps
  PostHintDialogShown("d");
  Frame();
  EXPECT_EQ(Index(0), 1);
  EXPECT_EQ(Index(1), 2);
  EXPECT_EQ(game.hint_position, 1) << "the first block's";

  // The game stores a single number, the first block's, so block 1 resumes at 1 while block 2
  // starts over at 0.
  ASSERT_TRUE(manager.Load(kScript, GuiTestKit::kResources));
  EXPECT_EQ(Index(0), 1);
  EXPECT_EQ(Index(1), 0);
  EXPECT_FALSE(SplashShown()) << "a load closes the pop-up";
}

TEST_F(HintEngineTest, ALoadThatFailsKeepsNoBlocks) {
  Start({{{"ET_TIME", "ET_ACTIVE_DLG", "0", "a"}}});
  kit.AddFile("Data/Scripts/Hints/other.xml", "<other/>");
  kit.AddFile("Data/Scripts/Hints/empty.xml", "<hint_behavior><Blocks/></hint_behavior>");
  // In turn: a file that is not served, a wrong root element, a path that leads out of its folder
  // and an empty path.
  for (const char* path :
       {"Data/Scripts/Hints/missing.xml", "Data/Scripts/Hints/other.xml", "../test.xml", ""}) {
    EXPECT_FALSE(manager.Load(path, GuiTestKit::kResources)) << path;
    EXPECT_TRUE(manager.Blocks().empty()) << path;
  }
  EXPECT_FALSE(manager.Load(kScript, ""));
  g_CurrentGame = nullptr;
  EXPECT_FALSE(manager.Load(kScript, GuiTestKit::kResources)) << "a profile but no game";
  EXPECT_TRUE(manager.Blocks().empty());
  g_CurrentGame = &game;
  // An empty list of blocks is no failure. Update then has nothing to do and AdvanceFirstBlock
  // reports false.
  EXPECT_TRUE(manager.Load("Data/Scripts/Hints/empty.xml", GuiTestKit::kResources));
  Frame();
  EXPECT_EQ(manager.GetCurrentStep(), nullptr);
  EXPECT_FALSE(manager.AdvanceFirstBlock());

  ASSERT_TRUE(kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls/>")));
  EXPECT_FALSE(manager.Load(kScript, GuiTestKit::kResources)) << "no pop-up";
  EXPECT_TRUE(manager.Blocks().empty());
}

}  // namespace
