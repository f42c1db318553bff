// The global object card and the congratulation for a found part: the card
// draws the collected parts the main resources have, at the appear scale;
// the congratulation's emitter runs out its life and goes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalObjectDialog.h"
#include "dialogs/GlobalObjectFindDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "world/SceneRequest.h"
#include "xml/GameParams.h"

namespace {

// Builds one picture entry of the card file. The y is fixed at 10; the x is what tells pictures
// with the same sprite apart.
std::string Image(const char* sprite, const char* part, int x) {
  return "<image><part_name>" + std::string(part) + "</part_name><sprite>" + sprite +
         "</sprite><pos><x>" + std::to_string(x) + "</x><y>10</y></pos></image>";
}

class GlobalObjectDialogsTest : public testing::Test {
 protected:
  GlobalObjectDialogsTest() {
    // The path and the game parameters are globals, set here to known values and put back in the
    // destructor.
    g_GamePath.clear();
    g_GameParams.publisher = "Pub";
    g_GameParams.game_tech_name = "Game";
    // Three of the four parts use the same sprite at x 100, 300 and 400, so the x in the draw log
    // names the part. The glass names a sprite the resources do not have.
    kit.AddFile(kGlobalObjectCardFile,
                "<Global_Object><Images>" + Image("spt_select", "wick", 100) +
                    Image("no_such_sprite", "glass", 200) + Image("spt_select", "frame", 300) +
                    Image("spt_select", "handle", 400) + "</Images></Global_Object>");
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile(
            "<ctrls><ctrl><class_name>CGlobalObjectDialog</class_name><type>Dialog</type>"
            "<name>global_object_dialog</name><visible>0</visible><enable>0</enable>"
            "<width>800</width><height>600</height></ctrl>"
            "<ctrl><class_name>CGlobalObjectFindDialog</class_name><type>Dialog</type>"
            "<name>find_global_obj_dialog</name><visible>0</visible><enable>0</enable></ctrl>"
            "</ctrls>")));
    card = dynamic_cast<CGlobalObjectDialog*>(
        g_GuiManager.GetDialog(GL_HIDING, "global_object_dialog"));
    found = dynamic_cast<CGlobalObjectFindDialog*>(
        g_GuiManager.GetDialog(GL_HIDING, "find_global_obj_dialog"));
  }
  ~GlobalObjectDialogsTest() override {
    g_ProfileManager.Clear();
    g_GamePath.clear();
    g_GameParams = TGameParams{};
  }
  // Makes a fresh profile current and replaces its finds: each key is a global object, each value
  // the names of its collected parts. An empty map is a player who has found nothing.
  void Player(const std::map<std::string, std::set<std::string>>& finds) {
    EXPECT_TRUE(g_ProfileManager.AddProfile(u"Kim", ""));
    g_ProfileManager.SetCurrentProfile(u"Kim");
    g_ProfileManager.GetCurrentProfile()->progress.global_object_finds = finds;
  }
  // Gives the x of each card picture in the order it was drawn, picked out by sprite name, since
  // other controls may draw in the same frame.
  std::vector<float> CardPictureXs() const {
    std::vector<float> xs;
    for (const TDrawn& drawn : kit.DrawLog())
      if (drawn.what == "spt_select") xs.push_back(drawn.x);
    return xs;
  }

  GuiTestKit kit;
  TempDir home;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  CGlobalObjectDialog* card = nullptr;
  CGlobalObjectFindDialog* found = nullptr;
};

TEST_F(GlobalObjectDialogsTest, TheCardDrawsTheCollectedPartsThatHavePictures) {
  ASSERT_NE(card, nullptr);
  // The picture with the missing sprite is counted too: loading keeps it, and drawing is what
  // skips it.
  EXPECT_EQ(card->GetImages().size(), 4u);
  // The parts come from two different objects and are joined into one card by part name. Wick,
  // glass and handle are collected, frame is not, so three of the four pictures qualify.
  Player({{"festival_lantern", {"wick", "glass"}}, {"old_key", {"handle"}}});
  card->Show();
  // The part whose sprite is missing stays in the set but is not drawn.
  ASSERT_EQ(card->GetDrawSet().size(), 3u);
  // Index 1 is the glass because the draw set follows the card file: wick, glass, handle. Sorted
  // by name, as in the player's set, glass would come before wick.
  EXPECT_EQ(card->GetDrawSet()[1]->sprite_handle, nullptr);
  // Five seconds in small steps let the appear scale reach full size; before that the pictures
  // would not stand at the offsets written in the file.
  for (int frame = 0; frame < 50; ++frame) kit.RunFrame({}, 0.1f);
  const std::vector<float> xs = CardPictureXs();
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_FLOAT_EQ(xs[0], card->GetPos().x + 100.0f);
  // The second x is 400 and not 300, which shows that the uncollected frame is left out.
  EXPECT_FLOAT_EQ(xs[1], card->GetPos().x + 400.0f);
}

TEST_F(GlobalObjectDialogsTest, APlayerWithoutPartsSeesAnEmptyCard) {
  Player({});
  card->Show();
  EXPECT_TRUE(card->GetDrawSet().empty());
  // The card is closed before the second Show so that its set is built anew, this time with no
  // current profile at all.
  card->Close(true);
  g_ProfileManager.Clear();
  card->Show();
  EXPECT_TRUE(card->GetDrawSet().empty());
}

TEST_F(GlobalObjectDialogsTest, TheMenuButtonAsksForTheMainMenu) {
  std::vector<std::pair<int, bool>> requests;
  // The callback keeps a reference to a local list, so it has to be taken out of the global before
  // this test returns.
  g_SceneSwitchRequest = [&requests](int id, bool now) { requests.emplace_back(id, now); };
  kit.AddFile("Gui/card.xml",
              GuiTestKit::GuiFile("<ctrls><ctrl><type>Button</type><name>button_Menu</name>"
                                  "<id>1</id><width>64</width><height>32</height><sprites>"
                                  "<spt>spt_64x32</spt></sprites></ctrl></ctrls>"));
  // The fixture's card has no children, so a second card with a menu button is loaded into another
  // layer, under another name.
  EXPECT_TRUE(kit.LoadLayer(
      GL_MAIN_MENU, GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CGlobalObjectDialog</class_name>"
                                        "<type>Dialog</type><name>card</name><visible>0</visible>"
                                        "<enable>0</enable><ext_path>Gui/card.xml</ext_path>"
                                        "</ctrl></ctrls>")));
  auto* menuCard = dynamic_cast<CGlobalObjectDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, "card"));
  ASSERT_NE(menuCard, nullptr);
  PostGuiEvent(menuCard->FindChild("button_Menu"), GE_ACTIVATE);
  g_SceneSwitchRequest = nullptr;
  // One press gives exactly one request, and the false asks for the switch without the "now" flag.
  EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{kSceneMainMenu, false}}));
}

TEST_F(GlobalObjectDialogsTest, TheFoundPartsEmitterStopsAtTheEndOfItsLifeAndGoes) {
  ASSERT_NE(found, nullptr);
  found->Show();
  const int emitter = g_ParticleManager.Create("fx_test");
  // Create answers -1 when it makes no emitter, the same value the dialog uses for having none;
  // without this check the final comparison could pass for the wrong reason.
  ASSERT_NE(emitter, -1);
  g_ParticleManager.Start(emitter);
  found->SetEmitter(emitter, 0.5f);
  // Half of the 0.5 s life has passed, so the dialog must still hold the emitter and it must still
  // run.
  kit.RunFrame({}, 0.25f);
  EXPECT_EQ(found->GetEmitter(), emitter);
  EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
  // The emitter may need some frames to die out after its life has ended, so the test waits for up
  // to ten frames and does not fix the exact one.
  for (int frame = 0; frame < 10 && found->GetEmitter() != -1; ++frame) kit.RunFrame({}, 0.25f);
  EXPECT_EQ(found->GetEmitter(), -1);
  // A new showing lets go of an emitter still running.
  found->Close(true);
  int again = g_ParticleManager.Create("fx_test");
  // A life of 10 s cannot have run out, as no frame follows; the -1 below can come only from the
  // new Show.
  found->SetEmitter(again, 10.0f);
  found->Show();
  EXPECT_EQ(found->GetEmitter(), -1);
}

}  // namespace
