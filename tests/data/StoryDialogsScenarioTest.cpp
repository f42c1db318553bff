// The story's dialogs through the real start-up, on a copy of the bundled
// data whose workshop record asks for its conversation before the game and
// its title card: the conversation plays to its end (clicks advance it, its
// skip button shows after the delay) and moves the story on once; the title
// card waits under it until its close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataCopy.h"
#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/TitleGame.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "media/GuiEventRegistry.h"

namespace {

namespace fs = std::filesystem;

class StoryDialogs : public ScenarioTest {};

// The workshop's record with the story's parts the bundled village keeps
// for later: its title card and the conversations around its game (the one
// after it plays at the level's end).
void AskForTheStory(const fs::path& mainXml) {
  std::string text;
  {
    std::ifstream in(mainXml, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto insertAfter = [&text](const std::string& anchor, const std::string& added) {
    const size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.insert(at + anchor.size(), added);
  };
  insertAfter("<unique_name>workshop</unique_name>",
              "<title_game>The Lantern-Maker's Workshop</title_game>"
              "<declaration_game>Search the workshop before the sun sets.</declaration_game>");
  // Members are read in their order: the conversations follow the
  // background sounds.
  insertAfter("</SoundsBack>",
              "<dialog_before>Data/Maps/village/Dialogs/workshop_before.xml</dialog_before>"
              "<dialog_after>Data/Maps/village/Dialogs/workshop_after.xml</dialog_after>");
  const std::string behaviour = "<game_behavior><i>game</i></game_behavior>";
  const size_t at = text.find(behaviour);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, behaviour.size(),
               "<game_behavior><i>dialog_before</i><i>game</i></game_behavior>");
  std::ofstream(mainXml, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(StoryDialogs, TheWorkshopOpensWithItsConversationAndItsTitleCard) {
  const CDataCopy copy;
  options.dataRoot = copy.Root().string();
  AskForTheStory(copy.Root() / "Data/Maps/village/main.xml");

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
                       self->Click(60.0f, 650.0f, frame);  // bare floor
                     return !talk->IsVisible();
                   },
                   [] {}});
  steps.push_back({"the title card", [&] { return title && title->IsVisible(); },
                   [&] { clickOn(title->FindChild("button_close")); }});
  steps.push_back({"the card closed", [&] { return !title->IsVisible(); }, [] { RequestQuit(); }});

  CScript script(std::move(steps));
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
      if (const CBaseGui* skip = talk->FindChild("button_skip_to_next"))
        skipSeen = skipSeen || skip->IsVisible();
    }
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  // Dialog * 10 + speech, each in turn; 20 is past the last, as it closes.
  EXPECT_EQ(speeches, (std::vector<int>{0, 1, 10, 11, 20}));
  EXPECT_TRUE(skipSeen);
  EXPECT_EQ(oks, 1);
}

}  // namespace
