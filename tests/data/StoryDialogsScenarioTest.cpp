// The story's dialogs through the real start-up on the bundled data: the
// workshop's conversation plays to its end (clicks advance it, its skip
// button shows after the delay) and moves the story on once; the title card
// waits under it until its close button; the cat talks when clicked, the
// relic conversation's button plays its own, and the HUD's card shows the
// collected parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "WorkshopScenario.h"
#include "app/QuitRequest.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/TitleGame.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "media/GuiEventRegistry.h"
#include "world/ControllerState.h"

namespace {

namespace fs = std::filesystem;

class StoryDialogs : public ScenarioTest {};

TEST_F(StoryDialogs, TheWorkshopOpensWithItsConversationAndItsTitleCard) {
  const fs::path talkShot = shots.Path() / "talk.jpg";
  const fs::path titleShot = shots.Path() / "title.jpg";
  bool talkShotTaken = false;
  CScript* self = nullptr;
  int frame = 0;
  int oks = 0;
  bool skipSeen = false;
  std::vector<int> speeches;
  CDialogsDialog* talk = nullptr;
  CTitleGame* title = nullptr;
  const auto clickOn = [&](const CBaseGui* control) {
    const engVector at = control->GetCenter();
    self->Click(at.x, at.y, frame);
  };

  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  steps.push_back({"the map's way in", [] { return true; },
                   [&] { clickOn(Child(GL_HIDING, "global_map_dialog", "enter")); }});
  steps.push_back(
      {"the conversation",
       [&] {
         talk = dynamic_cast<CDialogsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "dialog_dialogs"));
         return talk && talk->IsVisible() && talk->GetConversationState() == CS_SPEAKING;
       },
       [&] {
         title = dynamic_cast<CTitleGame*>(g_GuiManager.GetDialog(GL_HIDING, "title_game_dialog"));
         g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, talk, &oks,
                                      [](void*, void* count) { ++*static_cast<int*>(count); });
       }});
  // Each speech is clicked away once the skip button has come.
  steps.push_back({"its speeches",
                   [&] {
                     if (talk->GetConversationState() == CS_SPEAKING && skipSeen && frame % 20 == 0)
                       self->Click(200.0f, 20.0f, frame);  // the bare wall
                     return !talk->IsVisible();
                   },
                   [] {}});
  // The card is drawn once it is the top dialog; it has come in a while later.
  int titleFrames = 0;
  steps.push_back({"the title card",
                   [&] {
                     return title && title->IsVisible() &&
                            g_GuiManager.GetTopModalDialog() == title && ++titleFrames > 60;
                   },
                   [&] {
                     ASSERT_TRUE(g_Engine->Screenshot_Write(titleShot.c_str()));
                     clickOn(title->FindChild("button_close"));
                   }});
  // The cat wakes for its own short conversation and sleeps on.
  CDialogsDialog* catTalk = nullptr;
  steps.push_back(
      {"the cat", [&] { return !title->IsVisible() && SceneObject("cat") && !HasModalDialogs(); },
       [&] {
         catTalk =
             dynamic_cast<CDialogsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "dialog_dialogs_obj"));
         const engVector at = ClickPoint(*SceneObject("cat"));
         self->Click(at.x, at.y, frame);
       }});
  steps.push_back(
      {"the cat's talk", [&] { return catTalk && catTalk->IsVisible(); },
       [&] { EXPECT_EQ(catTalk->GetDialogFile(), "Data/Maps/village/Dialogs/cat.xml"); }});
  int relicClicked = 0;
  const auto clickRelic = [&] {
    clickOn(Control(GL_HIDING, "global_obj_btn"));
    relicClicked = frame;
  };
  steps.push_back({"the cat asleep again",
                   [&] { return !catTalk->IsVisible() && StateOf(SceneObject("cat")) == 1; },
                   clickRelic});
  // The relic button's talk is the conversation the button names.
  CDialogsDialog* relicTalk = nullptr;
  steps.push_back(
      {"the relic talk",
       [&] {
         relicTalk =
             dynamic_cast<CDialogsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "glob_obj_dlg"));
         if (relicTalk && relicTalk->IsVisible())
           return relicTalk->GetConversationState() == CS_SPEAKING;
         // On a slow machine the level's time prompt may have come over the
         // button and taken the click: the button is clicked again once
         // nothing stands over the scene.
         if (!HasModalDialogs() && frame - relicClicked > 90) clickRelic();
         return false;
       },
       [&] {
         EXPECT_EQ(relicTalk->GetDialogFile(), "Data/Maps/village/Dialogs/global_objects.xml");
         // Two parts in hand: the card shows them and nothing else.
         g_ProfileManager.GetCurrentProfile()->progress.global_object_finds["lantern_relic"] = {
             "relic_finial", "relic_bail"};
       }});
  steps.push_back({"the relic talk over", [&] { return !relicTalk->IsVisible(); },
                   [&] { clickOn(Child(GL_HIDING, "right_menu", "global_card_btn")); }});
  steps.push_back({"the card", [] { return Shown(GL_HIDING, "global_object_dialog"); },
                   [&] {
                     auto* card = dynamic_cast<CGlobalObjectDialog*>(
                         g_GuiManager.GetDialog(GL_HIDING, "global_object_dialog"));
                     ASSERT_NE(card, nullptr);
                     std::vector<std::string> drawn;
                     for (const TImage* image : card->GetDrawSet()) {
                       EXPECT_NE(image->sprite_handle, nullptr) << image->part_name;
                       drawn.push_back(image->part_name);
                     }
                     EXPECT_EQ(drawn, (std::vector<std::string>{"relic_finial", "relic_bail"}));
                     RequestQuit();
                   }});

  CScript script(std::move(steps));
  script.LetTheStoryPlay();
  self = &script;
  // The speeches are watched on every frame: a step waits a while after the
  // one before it, and on a slow machine a speech can end meanwhile.
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    if (!talk)
      talk = dynamic_cast<CDialogsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "dialog_dialogs"));
    if (talk && talk->IsVisible()) {
      const int speech = talk->GetSpeechIndex() + 10 * talk->GetDialogIndex();
      if (speeches.empty() || speeches.back() != speech) speeches.push_back(speech);
      // The first speech once the talk has faded in from black.
      if (!talkShotTaken && speech == 0 && talk->GetConversationState() == CS_SPEAKING &&
          talk->GetLevel() <= 0.0f && talk->GetOverlayAlpha() <= 0.0f)
        talkShotTaken = g_Engine->Screenshot_Write(talkShot.c_str());
      if (const CBaseGui* skip = talk->FindChild("button_skip_to_next"))
        skipSeen = skipSeen || skip->IsVisible();
    }
    TurnPopupsAway(script, shown);
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({talkShot, titleShot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  ASSERT_TRUE(talkShotTaken);
  // The portrait over the workbench with its speech, the parchment with its
  // texts: where they sit, within loose bounds (the embers and the blink move).
  ExpectLooselyLike(talkShot, "talk.jpg", 60.0, 10.0);
  ExpectLooselyLike(titleShot, "title.jpg", 60.0, 10.0);
  // Dialog * 10 + speech, each in turn; 20 is past the last, as it closes.
  EXPECT_EQ(speeches, (std::vector<int>{0, 1, 10, 11, 20}));
  EXPECT_TRUE(skipSeen);
  EXPECT_EQ(oks, 1);
}

// The workshop finished (F5 with "cheats_on"): its final picture stands
// alone until it closes, then the talk after the search plays; the garden,
// entered by the back door, opens with its three-page comic, clicks turning
// the pages, and then its title card.
TEST_F(StoryDialogs, TheWorkshopEndsWithItsPictureAndTalkAndTheGardenOpensWithItsComic) {
  options.switches = "cheats_on";
  constexpr int kF5 = 116;
  CScript* self = nullptr;
  int frame = 0, mapFrames = 0, sceneFrames = 0, backMapFrames = 0;
  bool storyEnded = true;  // the workshop's opening is ended as a player may
  bool finalSeen = false, finalOverTalk = false, talkAfterFinal = false;
  std::string afterFile;
  std::vector<int> pages;
  const auto layer2 = [](const char* name) { return g_GuiManager.GetDialog(GL_HIDING, name); };
  std::vector<TStep> steps = IntoTheWorkshop(self, frame, mapFrames, sceneFrames);
  steps.push_back({"finish the workshop", [] { return SceneFree(); },
                   [&] {
                     storyEnded = false;
                     self->Key(kF5, frame);
                   }});
  steps.push_back({"the talk after",
                   [&] {
                     const auto* talk = dynamic_cast<CDialogsDialog*>(layer2("dialog_dialogs"));
                     if (!talk || !talk->IsVisible()) return false;
                     afterFile = talk->GetDialogFile();
                     return talk->GetConversationState() == CS_SPEAKING;
                   },
                   [&] { storyEnded = true; }});
  steps.push_back({"the map",
                   [&] {
                     return WorkbenchClosed(self, frame) &&
                            ChildShown(GL_HIDING, "global_map_dialog", "enter");
                   },
                   {}});
  steps.push_back({"the map faded in",
                   [&] { return WorkbenchClosed(self, frame) && ++backMapFrames > 150; },
                   [&] {
                     const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
                     self->Click(at.x, at.y, frame);
                   }});
  steps.push_back({"the back door",
                   [&] {
                     if (SceneFree() && frame % 20 == 0) {
                       const engVector at = ClickPoint(*SceneObject("garden_door"));
                       self->Click(at.x, at.y, frame);
                     }
                     return g_CurrentSubLocation == 1 && Shown(GL_HIDING, "comics_dialog");
                   },
                   [&] { storyEnded = false; }});
  steps.push_back({"the comic's pages",
                   [&] {
                     const auto* comic = dynamic_cast<CComicsDialog*>(layer2("comics_dialog"));
                     if (!comic) return false;
                     if (pages.empty() || pages.back() != comic->GetPageIndex())
                       pages.push_back(comic->GetPageIndex());
                     if (comic->IsVisible() && frame % 40 == 0) self->Click(512.0f, 300.0f, frame);
                     return !comic->IsVisible();
                   },
                   {}});
  steps.push_back({"the garden's title card",
                   [&] {
                     const CBaseGui* title = layer2("title_game_dialog");
                     return title && title->IsVisible() &&
                            g_GuiManager.GetTopModalDialog() == title;
                   },
                   [&] {
                     const auto* title = dynamic_cast<CTitleGame*>(layer2("title_game_dialog"));
                     ASSERT_NE(title, nullptr);
                     ASSERT_FALSE(title->GetTitleLines().empty());
                     EXPECT_EQ(title->GetTitleLines().front(), u"The Courtyard Garden");
                     RequestQuit();
                   }});
  CScript script(std::move(steps));
  script.LetTheStoryPlay();
  self = &script;
  const auto run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    const CBaseGui* finalPicture = layer2("FinalDialog");
    const CBaseGui* talk = layer2("dialog_dialogs");
    const bool finalShown = finalPicture && finalPicture->IsVisible();
    const bool talkShown = talk && talk->IsVisible();
    finalSeen = finalSeen || finalShown;
    finalOverTalk = finalOverTalk || (finalShown && talkShown);
    talkAfterFinal = talkAfterFinal || (finalSeen && !finalShown && talkShown);
    // Only the workshop's own dialogs are ended: the garden's are watched.
    if (storyEnded && g_CurrentSubLocation == 0) TurnStoryAway(script, shown);
    TurnPopupsAway(script, shown);
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_TRUE(finalSeen);
  EXPECT_FALSE(finalOverTalk);
  EXPECT_TRUE(talkAfterFinal);
  EXPECT_EQ(afterFile, "Data/Maps/village/Dialogs/workshop_after.xml");
  // Each page in turn; the last stays as the comic fades out.
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
}

// The main menu's History plays the history's pages as a comic: a click
// turns a page, and after the last the comic closes back into the menu.
TEST_F(StoryDialogs, HistoryPlaysItsPagesAsAComic) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<int> pages;
  size_t pageCount = 0;
  CComicsDialog* comic = nullptr;
  std::vector<TStep> steps = {
      {"main menu",
       [&] {
         SkipToMenu(frame);
         return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "History");
       },
       [&] {
         const engVector at = Control(GL_MAIN_MENU, "History")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"the comic",
       [&] {
         comic =
             dynamic_cast<CComicsDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "comics_dialog"));
         return comic && comic->IsVisible();
       },
       [&] { pageCount = comic->GetPages().size(); }},
      {"its pages",
       [&] {
         if (pages.empty() || pages.back() != comic->GetPageIndex())
           pages.push_back(comic->GetPageIndex());
         if (comic->IsVisible() && frame % 40 == 0) self->Click(512.0f, 300.0f, frame);
         return !comic->IsVisible();
       },
       [] { RequestQuit(); }},
  };
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(pageCount, 3u);
}

}  // namespace
