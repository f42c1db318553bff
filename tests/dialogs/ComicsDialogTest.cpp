// The comics dialog: pages every eight seconds or on a click's release, a
// button held at the open, a comic without pages, a close from outside and
// the scene's own fader around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ComicsDialog.h"
#include "engine/ResourceSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "world/SceneRequest.h"

namespace {

constexpr int kLeftButton = 1;
// Both lists are filled, so a frame with this input reports a new press as well as a held button.
// Its counterpart below has the button up and nothing held.
const TFrameInput kHeld{.wentDown = {kLeftButton}, .held = {kLeftButton}};
const TFrameInput kReleased{.wentUp = {kLeftButton}};

class ComicsDialogTest : public testing::Test {
 protected:
  // The scene fader hook is set after the layer is loaded and before a comic is opened, so
  // sceneFader logs, in order, each level the dialog asks for during a test.
  ComicsDialogTest() {
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CComicsDialog</class_name>"
                                       "<type>Dialog</type><name>comics_dialog</name>"
                                       "<visible>0</visible><enable>0</enable></ctrl></ctrls>")));
    comics = dynamic_cast<CComicsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "comics_dialog"));
    g_SceneFaderLevel = [this](float level) { sceneFader.push_back(level); };
  }
  // The hook holds this fixture's address and must be dropped before the members it writes to are
  // destroyed.
  ~ComicsDialogTest() override { g_SceneFaderLevel = nullptr; }

  // Pages are set before Show, so the comic opens with them. The names are looked up in resources,
  // which the fixture keeps alive for the whole test.
  void Open(const std::vector<std::string>& names) {
    comics->SetPages(names, &resources);
    comics->Show();
  }
  // Frames of a second until the comic has closed; how many it took.
  int PlayOut() {
    // Returns 0 if the comic is closed already; the limit of 100 ends a comic that never closes.
    int frames = 0;
    while (comics->IsVisible() && frames < 100) {
      kit.RunFrame({}, 1.0f);
      ++frames;
    }
    return frames;
  }
  // Counts over the whole test, since nothing here clears the events; a second ok would show up as
  // 2.
  int OkCount() const {
    return int(std::count(kit.events.begin(), kit.events.end(),
                          TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, comics}));
  }

  GuiTestKit kit;
  // Declared after kit, so it is made once the kit exists and goes before it.
  engResourceSet resources{GuiTestKit::kResources};
  CComicsDialog* comics = nullptr;
  std::vector<float> sceneFader;
};

TEST_F(ComicsDialogTest, PagesTurnEveryEightSecondsThenTheComicFadesOutAndCloses) {
  ASSERT_NE(comics, nullptr);
  // The middle name is in no resource and is dropped, leaving two pages and no blank turn.
  Open({"spt_64x32", "not_there", "spt_100x50"});
  EXPECT_EQ(comics->GetPages().size(), 2u);
  // Level 0 is asked for by Show itself, before any frame has run.
  EXPECT_EQ(sceneFader, std::vector<float>{0.0f});
  for (int second = 0; second < 7; ++second) kit.RunFrame({}, 1.0f);
  EXPECT_EQ(comics->GetPageIndex(), 0);
  // The eighth second turns the page and puts the timer back to 0, so the second page gets its
  // full eight seconds as well.
  kit.RunFrame({}, 1.0f);
  EXPECT_EQ(comics->GetPageIndex(), 1);
  EXPECT_EQ(comics->GetPageTimer(), 0.0f);
  for (int second = 0; second < 8; ++second) kit.RunFrame({}, 1.0f);
  // State 2 is the fade out after the last page: the comic is still visible and its ok is yet to
  // come.
  EXPECT_EQ(comics->GetComicsState(), 2);
  EXPECT_TRUE(comics->IsVisible());
  PlayOut();
  EXPECT_FALSE(comics->IsVisible());
  EXPECT_EQ(OkCount(), 1);
  // The scene stays black under the closed comic and fades in by itself.
  EXPECT_EQ(sceneFader, (std::vector<float>{0.0f, 255.0f}));
}

TEST_F(ComicsDialogTest, AClickTurnsThePageOnItsRelease) {
  Open({"spt_64x32", "spt_100x50"});
  // Together with the held frame this makes 3 s, well short of eight, so only the release can turn
  // the page.
  kit.RunFrame({}, 2.0f);
  kit.RunFrame(kHeld, 1.0f);
  EXPECT_EQ(comics->GetPageIndex(), 0);
  kit.RunFrame(kReleased, 0.1f);
  EXPECT_EQ(comics->GetPageIndex(), 1);
  EXPECT_EQ(comics->GetPageTimer(), 0.0f);
}

TEST_F(ComicsDialogTest, AButtonHeldAtTheOpenTurnsOnlyWhenReleased) {
  Open({"spt_64x32", "spt_100x50"});
  // The button is down from the first frame after the open and stays down for 3 s without a turn.
  // The release at 3.5 s turns one page and restarts the timer.
  for (int frame = 0; frame < 3; ++frame) kit.RunFrame(kHeld, 1.0f);
  EXPECT_EQ(comics->GetPageIndex(), 0);
  kit.RunFrame(kReleased, 0.5f);
  EXPECT_EQ(comics->GetPageIndex(), 1);
  EXPECT_EQ(comics->GetPageTimer(), 0.0f);
}

TEST_F(ComicsDialogTest, AComicWithoutPagesClosesAfterEightSeconds) {
  // An empty list still runs through state 1 for one period of eight seconds and then fades like
  // any comic, so whoever waits for the ok gets it.
  Open({});
  EXPECT_TRUE(comics->GetPages().empty());
  for (int second = 0; second < 7; ++second) kit.RunFrame({}, 1.0f);
  EXPECT_EQ(comics->GetComicsState(), 1);
  kit.RunFrame({}, 1.0f);
  EXPECT_EQ(comics->GetComicsState(), 2);
  PlayOut();
  EXPECT_EQ(OkCount(), 1);
}

TEST_F(ComicsDialogTest, CloseFromOutsideFadesOutOnlyWhilePagesRun) {
  Open({"spt_64x32", "spt_100x50"});
  kit.RunFrame({}, 1.0f);
  comics->Close(false);
  // The state goes back to 0 at once while the dialog stays visible to fade out, so state 0 alone
  // does not mean that the comic is gone.
  EXPECT_EQ(comics->GetComicsState(), 0);
  EXPECT_TRUE(comics->IsVisible());
  PlayOut();
  EXPECT_FALSE(comics->IsVisible());
  EXPECT_EQ(OkCount(), 1);
  // Idle, a close does nothing.
  comics->Close(false);
  EXPECT_EQ(comics->GetComicsState(), 0);
  EXPECT_EQ(OkCount(), 1);
}

}  // namespace
