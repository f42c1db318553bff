// The tutorial page dialog over its file: the first page of a key wins, an
// unknown key changes nothing, an unknown animation leaves the page without
// one, and the pages' animations go with the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/TutorialDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/AnimationLibrary.h"
#include "support/GuiTestKit.h"
#include "tests/dialogs/HintLayer.h"

namespace {

// Builds one page. The game type and the inventory object are the two keys a page can be found by.
// The description is made from the caption, so one word is enough to tell which page filled both
// texts. The arguments go in unescaped and must not contain XML markup.
std::string Page(int gameType, const char* object, const char* caption, const char* anim) {
  return "<tutorial><game_type>" + std::to_string(gameType) + "</game_type><inventory_obj>" +
         object + "</inventory_obj><text_caption>" + caption +
         "</text_caption><text_description>about " + caption +
         "</text_description><sprite_back>spt_select</sprite_back><anim_name>" + anim +
         "</anim_name></tutorial>";
}

// Holds the kit that supplies the page file and the dialog's layout. Each test passes its own
// pages to Load and works with the dialog it returns.
class TutorialDialogTest : public testing::Test {
 protected:
  // Both files are added before the layer is loaded, because the dialog has read its pages by the
  // time this returns. The control names are those the dialog fills: MainBackGround, text_caption
  // and text_desc. The result is null when the dialog is missing or of another class, so callers
  // assert it.
  CTutorialDialog* Load(const std::string& pages) {
    kit.AddFile("data/scripts/Game/tutorial.xml",
                "<Tutorial_Desc><Array>" + pages + "</Array></Tutorial_Desc>");
    const std::string text = "<width>100</width><height>20</height><font_name>fnt_test</font_name>";
    kit.AddFile("Gui/tutorial.xml",
                GuiTestKit::GuiFile("<ctrls>" +
                                    HintControl("BackGround", "MainBackGround", true,
                                                "<sprites><spt>spt_64x32</spt></sprites>") +
                                    HintControl("Text", "text_caption", true, text) +
                                    HintControl("Text", "text_desc", true, text) + "</ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING, GuiTestKit::GuiFile("<ctrls>" +
                                       HintControl("Dialog", "tutorial_splash", false,
                                                   "<class_name>CTutorialDialog</class_name>"
                                                   "<ext_path>Gui/tutorial.xml</ext_path>") +
                                       "</ctrls>")));
    return dynamic_cast<CTutorialDialog*>(g_GuiManager.GetDialog(GL_HIDING, "tutorial_splash"));
  }
  // Reads the caption from the control and not from the page, so it shows what was really set. A
  // missing control gives "?", which fails the comparison instead of crashing.
  static std::u16string Caption(CTutorialDialog* dialog) {
    const auto* text = dynamic_cast<const CText*>(dialog->FindChild("text_caption"));
    return text ? text->GetText() : u"?";
  }

  GuiTestKit kit;
};

// Pages 0 and 1 share the game type 0, so the search has to stop at index 0. All three pages stay
// in the list, as a repeated key is not dropped when the file is read.
TEST_F(TutorialDialogTest, TheFirstPageOfAKeyWinsAndAnUnknownKeyChangesNothing) {
  CTutorialDialog* dialog =
      Load(Page(0, "", "Classic", "anim_test") + Page(0, "", "Second classic", "anim_test") +
           Page(4, "bomb", "Gun", "anim_test"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Pages().size(), 3u);
  EXPECT_TRUE(dialog->ShowForGameType(0));
  EXPECT_EQ(dialog->GetCurrentIndex(), 0);
  EXPECT_EQ(Caption(dialog), u"Classic");

  // No page has the game type 3, and "Bomb" differs from "bomb" only in its capital, so object
  // names are compared by exact case. After both failures the index and the caption must still be
  // those of the page shown before.
  EXPECT_FALSE(dialog->ShowForGameType(3));
  EXPECT_FALSE(dialog->ShowForInventoryObject("Bomb"));
  EXPECT_EQ(dialog->GetCurrentIndex(), 0);
  EXPECT_EQ(Caption(dialog), u"Classic");

  // Index 2 is the position in the whole file, not among the pages that have an object name.
  EXPECT_TRUE(dialog->ShowForInventoryObject("bomb"));
  EXPECT_EQ(dialog->GetCurrentIndex(), 2);
  EXPECT_EQ(Caption(dialog), u"Gun");
  const auto* desc = dynamic_cast<const CText*>(dialog->FindChild("text_desc"));
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->GetText(), u"about Gun");
  EXPECT_NE(dialog->FindChild("MainBackGround")->GetCurrentSprite(), nullptr);
}

// An animation name that is not in the library gives the id -1, and the page is kept and can be
// shown. The frame at the end has no expectation of its own: it must simply get through update and
// drawing with that id.
TEST_F(TutorialDialogTest, AnUnknownAnimationLeavesThePageWithoutOne) {
  CTutorialDialog* dialog = Load(Page(1, "", "Group", "no_such_anim"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Pages().size(), 1u);
  EXPECT_EQ(dialog->Pages()[0].animation_id, -1);
  EXPECT_TRUE(dialog->ShowForGameType(1));
  EXPECT_EQ(Caption(dialog), u"Group");
  dialog->Show();
  kit.RunFrame({});  // updates and draws without an animation
}

// Two pages use the same animation name, and both ids must have a play state while the dialog
// lives and none afterwards.
TEST_F(TutorialDialogTest, ThePagesAnimationsGoWithTheDialog) {
  CTutorialDialog* dialog =
      Load(Page(0, "", "Classic", "anim_test") + Page(2, "", "Spend", "anim_test"));
  ASSERT_NE(dialog, nullptr);
  std::vector<int> ids;
  for (const TTutorial& page : dialog->Pages()) {
    ASSERT_NE(page.animation_id, -1);
    EXPECT_NE(g_AnimationLibrary.GetPlayState(page.animation_id), nullptr);
    // The ids are copied because releasing the layer destroys the dialog and its pages. After that
    // neither the dialog pointer nor a page may be used.
    ids.push_back(page.animation_id);
  }
  g_GuiManager.ReleaseCurrentLayer();
  for (int id : ids) EXPECT_EQ(g_AnimationLibrary.GetPlayState(id), nullptr) << id;
}

// The dialog starts with one good page, so the empty list shows that a failed Load also discards
// the pages read before. The failures are a file with another root, a path leading to the parent
// folder and a file that is not there. The last check uses the good page's own key, which must no
// longer be found.
TEST_F(TutorialDialogTest, AFileThatDoesNotReadLeavesNoPages) {
  kit.AddFile("data/scripts/Game/other.xml", "<Other/>");
  CTutorialDialog* dialog = Load(Page(0, "", "Classic", "anim_test"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->Load("data/scripts/Game/other.xml"));
  EXPECT_TRUE(dialog->Pages().empty());
  EXPECT_FALSE(dialog->Load("../tutorial.xml"));
  EXPECT_FALSE(dialog->Load("data/scripts/Game/missing.xml"));
  EXPECT_FALSE(dialog->ShowForGameType(0));
}

}  // namespace
