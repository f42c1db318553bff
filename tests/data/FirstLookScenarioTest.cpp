// What every player sees first, on the bundled data, headless: the intro's
// captions one at a time, the help text inside its frame, the player's name
// and rank on the main menu's plaque, the village's map behind the map
// dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ScenarioScript.h"
#include "app/AuthorizeScene.h"
#include "app/QuitRequest.h"
#include "app/SceneManager.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HelpDialog.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "gui/GuiTypes.h"
#include "gui/RichText.h"
#include "gui/Text.h"
#include "media/LayeredMovie.h"
#include "media/LayeredMovieLibrary.h"
#include "xml/GameParams.h"
#include "xml/TamselMovie.h"

namespace {

namespace fs = std::filesystem;

class FirstLook : public ScenarioTest {};

// The main menu is current and has faded in from black.
bool MenuClear() {
  const auto* menu = dynamic_cast<const CAuthorizeScene*>(g_SceneManager.GetScene());
  return InLayer(GL_MAIN_MENU) && menu && menu->GetFader().GetLevel() == 0.0f;
}

// The alpha a layer is drawn with this frame; 0 when it is not drawn.
int DrawnAlpha(const CLayeredMovie& movie, const TMovieLayer& layer) {
  if (movie.ended || !layer.enabled || (layer.dying && layer.alpha == 0.0f)) return 0;
  const float alpha = std::min({layer.alpha, movie.movie_alpha, float(movie.alpha_limit)});
  return std::clamp(int(alpha), 0, 255);
}

// The intro plays to its end by itself (only the logos are clicked away):
// each caption comes up to full strength, and no frame draws two at once.
TEST_F(FirstLook, TheIntroShowsOneCaptionAtATime) {
  CScript* self = nullptr;
  int frame = 0;
  int introFrames = 0;
  std::vector<int> peak;  // by caption
  std::string overlap;
  auto watch = [&] {
    const CLayeredMovie* movie = g_LayeredMovieLibrary.FindInstance(g_GameParams.movie_name_first);
    if (!movie || !movie->description) return;
    ++introFrames;
    const std::vector<TLayerMovie>& described = movie->description->Layers;
    std::vector<int> drawn;
    for (size_t i = 0; i < movie->layers.size() && i < described.size(); ++i)
      if (described[i].resource.find("caption") != std::string::npos)
        drawn.push_back(DrawnAlpha(*movie, movie->layers[i]));
    peak.resize(drawn.size(), 0);
    for (size_t i = 0; i < drawn.size(); ++i) peak[i] = std::max(peak[i], drawn[i]);
    if (overlap.empty() &&
        std::count_if(drawn.begin(), drawn.end(), [](int a) { return a > 0; }) > 1)
      overlap = "two captions drawn at t=" + std::to_string(movie->movie_time) + " s";
  };
  CScript script({
      {"intro",
       [&] {
         if (g_GuiManager.GetCurrentLayer() == GL_SPLASH && frame % 30 == 0)
           self->Click(8.0f, 8.0f, frame);
         return InLayer(GL_INTRO);
       },
       {}},
      {"main menu after the intro", [] { return InLayer(GL_MAIN_MENU); }, [] { RequestQuit(); }},
  });
  self = &script;
  options.frameObserver = [&](int count) {
    frame = count;
    if (g_GuiManager.GetCurrentLayer() == GL_INTRO) watch();
    script.OnFrame(count);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_GT(introFrames, 100);
  ASSERT_EQ(peak.size(), 2u);
  for (size_t i = 0; i < peak.size(); ++i) EXPECT_EQ(peak[i], 255) << "caption " << i;
  EXPECT_EQ(overlap, "");
}

// Main menu, Help: the help book opens on its first page with only the
// forward arrow, the arrow turns the pages to the last (where only the back
// arrow shows), and the clasp closes the book.
TEST_F(FirstLook, TheHelpBookTurnsItsPages) {
  CScript* self = nullptr;
  int frame = 0;
  int pages = 0;
  std::vector<int> seen;
  const auto help = [] { return dynamic_cast<CHelpDialog*>(Control(GL_MAIN_MENU, "help_global")); };
  const auto click = [&](const char* child) {
    const engVector at = Child(GL_MAIN_MENU, "help_global", child)->GetCenter();
    self->Click(at.x, at.y, frame);
  };
  // The next page once the arrow shows and the last turn's fade is over.
  const auto turned = [&] {
    return ChildShown(GL_MAIN_MENU, "help_global", "button_prev") &&
           help()->GetFadeLevel() == 0.0f && help()->GetPage() == int(seen.size());
  };
  CScript script({
      {"main menu",
       [&] {
         SkipToMenu(frame);
         return MenuClear() && Shown(GL_MAIN_MENU, "Help");
       },
       [&] {
         const engVector at = Control(GL_MAIN_MENU, "Help")->GetCenter();
         self->Click(at.x, at.y, frame);
       }},
      {"first page", [&] { return ChildShown(GL_MAIN_MENU, "help_global", "button_next"); },
       [&] {
         pages = help()->GetPageCount();
         seen.push_back(help()->GetPage());
         EXPECT_FALSE(ChildShown(GL_MAIN_MENU, "help_global", "button_prev"));
         click("button_next");
       }},
      {"second page", turned,
       [&] {
         seen.push_back(help()->GetPage());
         click("button_next");
       }},
      {"third page", turned,
       [&] {
         seen.push_back(help()->GetPage());
         click("button_next");
       }},
      {"last page", turned,
       [&] {
         seen.push_back(help()->GetPage());
         EXPECT_FALSE(ChildShown(GL_MAIN_MENU, "help_global", "button_next"));
         click("ok");
       }},
      {"help closed", [] { return !Shown(GL_MAIN_MENU, "help_global"); }, [] { RequestQuit(); }},
  });
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

// A first start makes the default player: the plaque shows its name and the
// first rank of the rank table, drawn (the rank's row is lit by its letters).
TEST_F(FirstLook, ThePlayerPlaqueShowsTheNameAndTheRank) {
  const fs::path shot = shots.Path() / "menu.jpg";
  int frame = 0;
  std::u16string name, rank;
  std::u16string firstRank;
  CScript script({
      {"main menu",
       [&] {
         SkipToMenu(frame);
         return MenuClear() && Shown(GL_MAIN_MENU, "Play");
       },
       [&] {
         if (auto* text = dynamic_cast<CText*>(Control(GL_MAIN_MENU, "name_welcome")))
           name = text->GetText();
         if (auto* text = dynamic_cast<CText*>(Control(GL_MAIN_MENU, "rank_text")))
           rank = text->GetText();
         if (!g_ProfileManager.GetRanks().empty())
           firstRank.assign(g_ProfileManager.GetRanks().front().Name.begin(),
                            g_ProfileManager.GetRanks().front().Name.end());
         ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
         RequestQuit();
       }},
  });
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({shot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_EQ(name, u"Player");
  ASSERT_FALSE(firstRank.empty());
  EXPECT_EQ(rank, firstRank);

  imgImage menu;
  ASSERT_TRUE(ReadPicture(shot, menu));
  // The plaque (dark wood) and its rank row, below the name.
  const double plaque = Brightness(menu, 40, 742, 290, 750);
  const double rankRow = Brightness(menu, 40, 716, 290, 736);
  EXPECT_GT(rankRow, plaque + 8.0);
}

// Play leads to the village's map: the map's picture fills the screen around
// the dialog's panel instead of black.
TEST_F(FirstLook, TheMapStepDrawsTheVillageMap) {
  const fs::path shot = shots.Path() / "map.jpg";
  CScript* self = nullptr;
  int frame = 0;
  int mapFrames = 0;
  bool pictured = false;
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  steps.insert(steps.end(), {
                                // As in the whole game's run: the map has faded in.
                                {"map shown", [&] { return ++mapFrames > 150; },
                                 [&] {
                                   CBaseGui* back =
                                       Child(GL_HIDING, "global_map_dialog", "MainBackGround");
                                   pictured = back && back->GetCurrentSprite();
                                   ASSERT_TRUE(g_Engine->Screenshot_Write(shot.c_str()));
                                   RequestQuit();
                                 }},
                            });
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  KeepShots({shot});
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_TRUE(pictured);

  imgImage map;
  ASSERT_TRUE(ReadPicture(shot, map));
  // Above, left and right of the panel (232..792 by 202..566) the map shows.
  EXPECT_GT(Brightness(map, 0, 0, map.width, 190), 90.0);
  EXPECT_GT(Brightness(map, 0, 210, 220, 560), 90.0);
  EXPECT_GT(Brightness(map, 804, 210, map.width, 560), 90.0);
}

}  // namespace
