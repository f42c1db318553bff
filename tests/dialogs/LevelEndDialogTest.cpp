// The results panel: its texts with and without a player, the OK button's
// place by the bonus button, and the circles of the current mini-game's
// place in its group with where they are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/LevelEndDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "support/GuiTestKit.h"
#include "world/MiniGameList.h"
#include "xml/GameParams.h"

namespace {

class LevelEndDialogTest : public testing::Test {
 protected:
  // Each text starts as "old", so a test can tell whether Show has written to it. The panel's
  // place, (100, 50), is the base of the circle positions checked at the end.
  LevelEndDialogTest() {
    kit.AddMainSprites({{"spt_circle", "spt_select"}});
    std::string body = "<ctrls>";
    for (const char* name : {"game_score", "bonus", "scores", "rank", "time_btn_int"})
      body += std::string("<ctrl><type>Text</type><name>") + name +
              "</name><font_name>fnt_test</font_name><default_text>old</default_text></ctrl>";
    for (const char* name : {"button_ok", "button_bonus"})
      body += std::string("<ctrl><type>Button</type><name>") + name +
              "</name><width>10</width><height>10</height><sprites><spt>spt_4x4</spt></sprites>"
              "</ctrl>";
    kit.AddFile("Gui/results.xml", GuiTestKit::GuiFile(body + "</ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_BASE_GAME,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CLevelEndDialog</class_name>"
                            "<type>Dialog</type><name>exit_splash</name><pos x=\"100\" y=\"50\"/>"
                            "<visible>0</visible><enable>0</enable>"
                            "<ext_path>Gui/results.xml</ext_path></ctrl></ctrls>")));
    panel = dynamic_cast<CLevelEndDialog*>(g_GuiManager.GetDialog(GL_BASE_GAME, "exit_splash"));
  }
  // The current entry points into the list, so it is reset together with it. Clearing the profiles
  // matters too: the texts test begins by expecting no player.
  ~LevelEndDialogTest() override {
    g_ProfileManager.Clear();
    g_MiniGameList.entries.clear();
    g_CurrentMiniGameEntry = nullptr;
    g_GameParams = TGameParams{};
  }
  // The result of the cast is used unchecked, so the name must be one of the five texts built
  // above.
  std::u16string Text(const char* name) const {
    return dynamic_cast<CText*>(panel->FindChild(name))->GetText();
  }
  // One listed entry first, then that many counted ones; the current is the
  // counted entry at that place (none for -1).
  static void List(int counted, int current) {
    // The pointer is taken only after the last emplace_back, because a growing vector may move its
    // entries. The listed entry sits at index 0, hence the added one: current 2 is entries[3].
    g_MiniGameList.entries.clear();
    g_MiniGameList.entries.emplace_back().listed = 1;
    for (int i = 0; i < counted; ++i) g_MiniGameList.entries.emplace_back();
    g_CurrentMiniGameEntry = current < 0 ? nullptr : &g_MiniGameList.entries[size_t(current + 1)];
  }

  GuiTestKit kit;
  CLevelEndDialog* panel = nullptr;
};

TEST_F(LevelEndDialogTest, TextsWithAndWithoutAPlayer) {
  ASSERT_NE(panel, nullptr);
  panel->score = 1234;
  panel->bonus = 5000;
  panel->time = 3725.9f;
  panel->Show();
  // Without a profile Show leaves all five texts as they were, although the values are already
  // set.
  for (const char* name : {"game_score", "bonus", "scores", "rank", "time_btn_int"})
    EXPECT_EQ(Text(name), u"old") << name;

  TProfile profile;
  profile.name = u"Kim";
  profile.rank_name = "Lamplighter";
  g_ProfileManager.AddProfile(profile);
  g_ProfileManager.SetCurrentName(u"Kim");
  panel->Show();
  // The game score is the sum, 1234 + 5000 = 6234, written with a comma for the thousands. The
  // time drops its fraction and does not turn minutes into hours: 3725 seconds are 62 minutes, or
  // 3720 seconds, and 5 more, so 62:05.
  EXPECT_EQ(Text("game_score"), u"6,234");
  EXPECT_EQ(Text("bonus"), u"5,000");
  EXPECT_EQ(Text("scores"), u"1,234");
  EXPECT_EQ(Text("rank"), u"Lamplighter");
  EXPECT_EQ(Text("time_btn_int"), u"62:05");
}

TEST_F(LevelEndDialogTest, OkSitsByTheBonusButton) {
  ASSERT_NE(panel, nullptr);
  g_GameParams.default_continue_pos = engVector(300, 400);
  g_GameParams.bonus_continue_pos = engVector(500, 420);
  panel->Show();
  CBaseGui* ok = panel->FindChild("button_ok");
  CBaseGui* bonus = panel->FindChild("button_bonus");
  // The button's visibility changes after Show, and each change needs a frame before the place is
  // read. OK takes the default place while the bonus button is visible and the bonus place while
  // it is hidden.
  bonus->SetVisible(true);
  kit.RunFrame({});
  EXPECT_EQ(ok->GetPos(), engVector(300, 400));
  bonus->SetVisible(false);
  kit.RunFrame({});
  EXPECT_EQ(ok->GetPos(), engVector(500, 420));
}

TEST_F(LevelEndDialogTest, CirclesOfThePlaceInTheGroup) {
  ASSERT_NE(panel, nullptr);
  // A fifth of the counted entries, rounded down, is the group size, and the results fit 14 *
  // place / size rounded down, with places from 1: the second of six gives 28 / 6, so 4. The case
  // of 4 also shows that the listed entry is left out, since five entries would make groups of
  // one.
  const struct {
    int counted, current, circles;
  } cases[] = {
      {30, 0, 2},  {30, 1, 4},   {30, 2, 7},   {30, 3, 9}, {30, 4, 11},  // groups of six
      {30, 5, 14}, {30, 6, 2},   {30, 29, 14},                           // the next and last group
      {4, 3, 0},                                                         // no group size
      {5, 4, 14},                                                        // a group of one
      {6, 5, 14},  {12, 11, 14},  // beyond the fifth group: clamped
      {30, -1, 0},                // no current entry
  };
  for (const auto& c : cases) {
    List(c.counted, c.current);
    panel->Show();
    EXPECT_EQ(panel->GetCircleCount(), c.circles) << c.counted << " " << c.current;
    // The static count works from the globals that List has just set and must agree with what the
    // panel holds after Show.
    EXPECT_EQ(CLevelEndDialog::CountCircles(), c.circles);
  }

  List(30, 2);
  panel->Show();
  // The log is cleared so that it holds the draws of one frame, or the circles of other frames
  // would add to the 7.
  kit.ClearDrawLog();
  kit.RunFrame({});
  std::vector<engVector> circles;
  for (const TDrawn& drawn : kit.DrawLog())
    if (drawn.what == "spt_select") circles.emplace_back(drawn.x, drawn.y);
  const engVector at = panel->GetPos();
  // The loop below runs over what was drawn, so without this assert an empty list would pass.
  ASSERT_EQ(circles.size(), 7u);
  // Circles stand 30 apart in draw order: with the panel at (100, 50) the seventh is at x 100 +
  // 148 + 180 = 428 and y 175.
  for (size_t i = 0; i < circles.size(); ++i)
    EXPECT_EQ(circles[i], engVector(at.x + 148 + 30.0f * float(i), at.y + 125)) << i;
}

}  // namespace
