// The records dialog: rows from every player's save, best first (equal
// scores in name order), the best ten drawn and numbered, and the players'
// progress in memory left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/RecordsDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

// The five templates share one line at y 122, and the dialog draws its rows by moving them. The
// first test reads that height again after drawing.
std::string Template(const char* name, int x) {
  return "<ctrl><type>Text</type><name>" + std::string(name) + "</name><pos x=\"" +
         std::to_string(x) +
         "\" y=\"122\"/><width>100</width><height>16</height><font_name>fnt_test</font_name>"
         "</ctrl>";
}

// The constructor loads the layer with the hidden dialog. A test then makes its players with
// Player and calls Show, which gathers the rows.
class RecordsDialogTest : public testing::Test {
 protected:
  RecordsDialogTest() {
    g_GamePath.clear();
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    kit.AddFile("Gui/records.xml",
                GuiTestKit::GuiFile("<ctrls>" + Template("num", 100) + Template("name", 200) +
                                    Template("rank", 400) + Template("score", 600) +
                                    Template("left_time", 800) + "</ctrls>"));
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor. If loading fails, dialog may stay null, which the first test checks.
    EXPECT_TRUE(kit.LoadLayer(
        GL_MAIN_MENU,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CRecordsDialog</class_name>"
                            "<type>Dialog</type><name>records</name><visible>0</visible>"
                            "<enable>0</enable><ext_path>Gui/records.xml</ext_path></ctrl>"
                            "</ctrls>")));
    dialog = dynamic_cast<CRecordsDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "records"));
  }
  // The profiles and parameters are global and would otherwise reach the next test.
  ~RecordsDialogTest() override {
    g_ProfileManager.Clear();
    g_GamePath.clear();
    g_GameParams = TGameParams{};
  }

  // A player whose save holds the score and the time played.
  static void Player(const std::u16string& name, int32_t score, float seconds) {
    ASSERT_TRUE(g_ProfileManager.AddProfile(name, "Apprentice"));
    TProfile* profile = g_ProfileManager.FindProfileNoCase(name);
    // The location also serves as a mark: were the save loaded over a player's progress, "village"
    // would turn up in memory.
    profile->progress.location_name = "village";
    profile->progress.saved_score = score;
    profile->progress.play_time = seconds;
    // With false the call writes the save, so score and time have to be set before it.
    ASSERT_TRUE(profile->SaveOrLoad(false));
    // What is in memory differs from the save from here on.
    profile->progress = TProgress{};
    profile->score = 0;
  }
  // Takes a pointer to one of the row's texts and returns that text for each row, from best to
  // last.
  std::vector<std::u16string> Column(std::u16string CRecordsDialog::TRow::*field) const {
    std::vector<std::u16string> values;
    for (const CRecordsDialog::TRow& row : dialog->GetRows()) values.push_back(row.*field);
    return values;
  }
  GuiTestKit kit;
  TempDir home;
  // Declared after home because it takes its path, and members are initialised in the order they
  // are declared.
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  CRecordsDialog* dialog = nullptr;
};

TEST_F(RecordsDialogTest, TheBestTenOfTwelveAreDrawnNumberedOneToTen) {
  ASSERT_NE(dialog, nullptr);
  // Scores 100, 200, ... 1200 for players a..l; "l" is the best.
  for (int i = 0; i < 12; ++i)
    Player(std::u16string(1, char16_t(u'a' + i)), 100 * (i + 1), 3600.0f + float(i) * 61.5f);
  dialog->Show();
  // All twelve rows are kept; the limit of ten applies to the drawing only.
  ASSERT_EQ(dialog->GetRows().size(), 12u);
  EXPECT_EQ(dialog->GetRows().front().name, u"l");
  EXPECT_EQ(dialog->GetRows().front().score, u"1,200");
  EXPECT_EQ(dialog->GetRows().back().place, u"12");
  kit.RunFrame({});
  // A row's five texts are drawn one after another on its line.
  const char* const scores[] = {"1,200", "1,100", "1,000", "900", "800",
                                "700",   "600",   "500",   "400", "300"};
  std::vector<std::string> expected;
  for (int k = 0; k < 10; ++k) {
    // Runs from the best player down: k 0 gives i 11, player "l" with 1,200, and k 9 gives i 2,
    // player "c" with 300.
    const int i = 11 - k;
    // The same float expression as in the Player call above, so both are cut to the same whole
    // second. For "l" that is 4276.5, cut to 4276, or 01:11:16.
    const int seconds = int(3600.0f + float(i) * 61.5f);
    char line[64];
    // The five texts stand without a gap, so the first row reads "01lApprentice1,20001:11:16".
    std::snprintf(line, sizeof line, "%02d%cApprentice%s%02d:%02d:%02d", k + 1, 'a' + i, scores[k],
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    expected.push_back(line);
  }
  std::vector<std::string> rows;
  std::vector<float> tops;
  for (const TDrawn& drawn : kit.DrawLog())
    if (drawn.text) {
      // Entries that are not text are left out. Each text entry holds a full row, so ten entries
      // mean ten rows.
      rows.push_back(drawn.what);
      tops.push_back(drawn.y);
    }
  EXPECT_EQ(rows, expected);
  // Asserted because the loop below uses the same index for kRowTops.
  ASSERT_EQ(tops.size(), 10u);
  // Each row at its ruled line.
  for (size_t k = 0; k < tops.size(); ++k)
    EXPECT_EQ(tops[k] - tops[0], CRecordsDialog::kRowTops[k] - CRecordsDialog::kRowTops[0]);
  // The templates are back at their place.
  EXPECT_EQ(dialog->FindChild("num")->GetPos().y, 122.0f);
}

TEST_F(RecordsDialogTest, EqualScoresKeepTheirNameOrderAndMemoryIsLeftAlone) {
  // Cid is added before Ann, so the expected order of the two can come only from their names.
  Player(u"Cid", 500, 10.0f);
  Player(u"Ann", 500, 20.0f);
  Player(u"Bea", 900, 30.0f);
  g_ProfileManager.SetCurrentProfile(u"Ann");
  TProfile* current = g_ProfileManager.GetCurrentProfile();
  // Neither 77 nor 5 is in Ann's save, so they show whether gathering the rows touched her
  // progress or score.
  current->progress.money = 77;
  current->score = 5;
  dialog->Show();
  EXPECT_EQ(Column(&CRecordsDialog::TRow::name),
            (std::vector<std::u16string>{u"Bea", u"Ann", u"Cid"}));
  // Equal scores do not share a place: Ann and Cid get 02 and 03.
  EXPECT_EQ(Column(&CRecordsDialog::TRow::place),
            (std::vector<std::u16string>{u"01", u"02", u"03"}));
  EXPECT_EQ(Column(&CRecordsDialog::TRow::rank),
            (std::vector<std::u16string>{u"Apprentice", u"Apprentice", u"Apprentice"}));
  // The current player's progress in memory is not replaced by the save.
  EXPECT_EQ(current->progress.money, 77);
  // Player emptied the progress after saving, so "village" here would mean the save had been
  // loaded into it.
  EXPECT_EQ(current->progress.location_name, "");
  EXPECT_EQ(current->score, 5);
}

TEST_F(RecordsDialogTest, WithoutPlayersOnlyTheDialogIsDrawn) {
  dialog->Show();
  EXPECT_TRUE(dialog->GetRows().empty());
  kit.RunFrame({});
  // The dialog may still draw other things; only text would mean a row.
  for (const TDrawn& drawn : kit.DrawLog()) EXPECT_FALSE(drawn.text) << drawn.what;
}

}  // namespace
