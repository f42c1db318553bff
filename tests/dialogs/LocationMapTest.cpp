// The location map: the stored room's picture, spots drawn and pressed as the
// progress says, signs to other rooms, the HUD's map mode, the fade out and
// the close events, and the end of the location.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/TranslationTable.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "support/GuiTestKit.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/SceneRequest.h"
#include "world/SubLocationDependencies.h"
#include "xml/GameParams.h"
#include "xml/GlobalMapDesc.h"
#include "xml/Location.h"

namespace {

// Plays a location's map dialog against a small made-up world: a village with two sub-locations,
// the second waiting on the first, spread over three map rooms. A test first writes progress into
// the current profile, then shows the location, feeds single input frames and reads back the
// dialog, the HUD, the posted events and the scene requests. Much of that state lives in globals,
// so the fixture fills them on construction and puts them back on destruction. The order matters:
// progress is set before the location is shown, since spots and signs take their open or closed
// state from it at that point.
constexpr int kLeftButton = 1;

// Builds a spot whose 50 by 40 box is relative to its position, so one at (100, 100) reaches to
// (150, 140). The three skins use different sprites, which lets a test tell them apart in the draw
// log.
TGlobalMapSub Spot(int n, int startGame, float x, float y) {
  TGlobalMapSub spot;
  spot.n = spot.sub_location = n;
  spot.start_game = startGame;
  spot.position = engVector(x, y);
  spot.rect = TRECT{0, 0, 50, 40};
  spot.state_general.sprite = "spt_4x4";
  spot.state_over.sprite = "spt_64x32";
  spot.state_inactive.sprite = "spt_100x50";
  spot.finish_caption = "Workshop";
  spot.finish_text = "All lit.";
  return spot;
}

// The fixture owns the location, the resources and the temporary home; the dialogs belong to the
// GUI manager and are looked up by name. Spot 0 is open from the start, while spot 1, "the garden"
// in the tests, needs sub-location 0 done.
class LocationMapTest : public testing::Test {
 protected:
  LocationMapTest() {
    // The game path is cached; the .save must go below this test's home.
    g_GamePath.clear();
    kit.AddFile("Gui/map.xml",
                GuiTestKit::GuiFile(
                    "<ctrls><ctrl><type>BackGround</type><name>MainBackGround</name>"
                    "<width>1024</width><height>768</height></ctrl>"
                    "<ctrl><type>Text</type><name>desc_name</name><font_name>fnt_test</font_name>"
                    "</ctrl></ctrls>"));
    // One layout serves both the help and the end-of-location dialogs, so it carries the text
    // names of each: rich_text and rich_text_level for a finished spot, game_score and rank for
    // the end.
    kit.AddFile("Gui/texts.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>rich_text</name>"
                                    "<font_name>fnt_test</font_name></ctrl>"
                                    "<ctrl><type>Text</type><name>rich_text_level</name>"
                                    "<font_name>fnt_test</font_name></ctrl>"
                                    "<ctrl><type>Text</type><name>game_score</name>"
                                    "<font_name>fnt_test</font_name></ctrl>"
                                    "<ctrl><type>Text</type><name>rank</name>"
                                    "<font_name>fnt_test</font_name></ctrl></ctrls>"));
    std::string hud = "<ctrls>";
    for (const char* name :
         {"ButtonPause", "ButtonMap", "ButtonHint", "NotepadBtn", "list_game", "remaining_obj"})
      hud += std::string("<ctrl><type>Button</type><name>") + name +
             "</name><width>10</width><height>10</height></ctrl>";
    for (const char* name : {"place_desc", "text_time_left", "text_scores"})
      hud += std::string("<ctrl><type>Text</type><name>") + name +
             "</name><font_name>fnt_test</font_name></ctrl>";
    kit.AddFile("Gui/hud.xml", GuiTestKit::GuiFile(hud + "</ctrls>"));
    // The layer names these files in ext_path, so they are added before it is loaded. EXPECT is
    // used because a fatal ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile(
            "<ctrls>"
            "<ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>right_menu</name>"
            "<visible>1</visible><enable>1</enable><ext_path>Gui/hud.xml</ext_path></ctrl>"
            "<ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>help_dialog</name>"
            "<visible>0</visible><enable>0</enable><ext_path>Gui/texts.xml</ext_path></ctrl>"
            "<ctrl><class_name>CXDialog</class_name><type>Dialog</type>"
            "<name>end_location_dialog</name><visible>0</visible><enable>0</enable>"
            "<ext_path>Gui/texts.xml</ext_path></ctrl>"
            "<ctrl><class_name>CComicsDialog</class_name><type>Dialog</type>"
            "<name>comics_dialog</name><visible>0</visible><enable>0</enable></ctrl>"
            "<ctrl><class_name>CGlobalMapHidingDialog</class_name>"
            "<type>Dialog</type><name>global_map_dialog</name><visible>0</visible>"
            "<enable>0</enable><ext_path>Gui/map.xml</ext_path></ctrl></ctrls>")));
    TProfile profile;
    profile.name = u"Kim";
    profile.progress.location_name = "village";
    g_ProfileManager.AddProfile(profile);
    g_ProfileManager.SetCurrentName(u"Kim");
    g_GameParams.global_map = true;
    g_FreePlayMode = false;
    // The block must carry the index of the current player, the same index under which the tests
    // read and write the stored map room.
    TPlayerBlockDesc block;
    block.Name = "ember";
    block.player_index = g_CurrentPlayer;
    // Room 0 holds both spots. Their start games, 0 and 3, differ so that the resume game shows
    // which spots were open.
    TGlobalMapDesc lane;
    lane.back_sprite = "spt_64x32";
    lane.map_desc = "The lane";
    lane.location = {Spot(0, 0, 100, 100), Spot(1, 3, 300, 100)};
    TTransitionGlobalMap sign;
    sign.position = engVector(500, 500);
    sign.click_radius = 30.0f;
    sign.dst_room = 1;
    lane.transitions.push_back(sign);
    // Room 1 holds just the garden's spot, so the sign leading here stays closed until
    // sub-location 0 is done. The third room in the list is left empty to cover a valid index
    // without a picture.
    TGlobalMapDesc courtyard;
    courtyard.back_sprite = "spt_100x50";
    courtyard.location = {Spot(1, 3, 200, 200)};
    block.global_map_rooms = {lane, courtyard, TGlobalMapDesc()};
    location.TechName = "village";
    location.Players_Desc_Blocks.push_back(block);
    for (int n : {0, 1}) {
      TSubLocation sub;
      sub.n = n;
      // The dependency is written as text, "subloc:" and the number of the sub-location that has
      // to be done first.
      if (n == 1) sub.enable_work_dependes = {"subloc:0"};
      location.Location.push_back(sub);
    }
    // Scene switches are recorded instead of carried out. The lambda holds this fixture's address,
    // so the destructor has to clear the hook before the fixture is gone.
    g_SceneSwitchRequest = [this](int id, bool now) { requests.emplace_back(id, now); };
  }
  // The body runs before the members are destroyed, so g_MapResources is already null when the
  // resource set is freed. Globals left changed here would leak into the next test in the same
  // process.
  ~LocationMapTest() override {
    g_GamePath.clear();
    g_SceneSwitchRequest = nullptr;
    g_ProfileManager.Clear();
    g_MapRoomIndex = 0;
    g_MapResources = nullptr;
    g_LevelMode = LEVEL_MODE_NONE;
    g_GameParams.global_map = true;
    g_FreePlayMode = false;
    g_DevMapUnlock = false;
    g_HudDialog = nullptr;
  }

  static CGlobalMapHidingDialog* Map() {
    return dynamic_cast<CGlobalMapHidingDialog*>(
        g_GuiManager.GetDialog(GL_HIDING, "global_map_dialog"));
  }
  static CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(GL_HIDING, name); }
  static CBaseGui* Hud(const char* name) { return Layer2("right_menu")->FindChild(name); }
  static std::u16string TextOf(CBaseGui* parent, const char* name) {
    return dynamic_cast<CText*>(parent->FindChild(name))->GetText();
  }
  static CBaseGui* Back() { return Map()->FindChild("MainBackGround"); }
  static TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }
  // Writes the room to the profile only; the map takes it up at the next ShowLocation.
  static void StoreRoom(int room) {
    Profile().progress.GetLocationState(g_CurrentPlayer).map_room = room;
  }
  // Marks a sub-location done in the profile. A map already on screen keeps its spots and signs as
  // they were until ShowLocation is called again.
  static void FinishSub(int n) {
    TGameProgress& record = Profile().progress.sub_location_progress[n];
    record.sub_location_number = n;
    record.sub_location_done = 1;
  }
  // Shows the location as the profile now describes it. The HUD is handed over first, and the
  // fader is reset last so that it also clears whatever fade Show leaves behind; the tests can
  // then press at once.
  void Open() {
    Map()->SetHud(Layer2("right_menu"));
    Map()->ShowLocation(location, resources.get());
    Map()->Show();
    Map()->ResetFader();
  }
  // Counts exact matches of channel, event and sender in the kit's event list, so an event from
  // another dialog does not count.
  int Count(int event, void* sender) const {
    return int(std::count(kit.events.begin(), kit.events.end(),
                          TPostedEvent{GUI_CHANNEL_INTERFACE, event, sender}));
  }
  // Frames until the map has faded out and closed (at most 3 s).
  void FadeOut() {
    // The frame limit keeps a map that fails to close from hanging the run. Reaching it is not
    // reported, so a test that depends on the close checks IsVisible afterwards.
    for (int i = 0; i < 300 && Map()->IsVisible(); ++i) kit.RunFrame({});
  }
  // The frame in which the button goes down: it is both newly pressed and held. Hold leaves out
  // the new press and Release has the button up again, so a full click is Press, any number of
  // Holds, then Release.
  static TFrameInput Press(float x, float y) {
    return {.mouseX = x, .mouseY = y, .wentDown = {kLeftButton}, .held = {kLeftButton}};
  }
  static TFrameInput Hold(float x, float y) {
    return {.mouseX = x, .mouseY = y, .held = {kLeftButton}};
  }
  static TFrameInput Release(float x, float y) {
    return {.mouseX = x, .mouseY = y, .wentUp = {kLeftButton}};
  }

  // Declaration order counts: the directory and the environment variable are set up before the kit
  // and outlive it. The constructor body then clears the cached game path, so the next lookup
  // lands in this directory.
  TempDir home;  // the profile's .save goes here
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  GuiTestKit kit;
  // The map is given a raw pointer to this set, so the fixture keeps it alive for the whole test.
  // Sprite pointers fetched from it can be compared with those the dialog resolved.
  std::unique_ptr<engResourceSet> resources =
      std::make_unique<engResourceSet>(GuiTestKit::kResources);
  TLocation location;
  std::vector<std::pair<int, bool>> requests;
};

// The location's lanterns are read by their data name and resolved in the
// location's resources; a name outside the data root reads nothing.
TEST_F(LocationMapTest, TheLevelSpritesAreReadByTheirDataName) {
  kit.AddFile("Maps/levels.xml",
              "<map_level_sprites><map_level_sprites_array size=\"2\">"
              "<level_sprite><spt_name>spt_4x4</spt_name><coord><x>1</x><y>2</y></coord>"
              "</level_sprite><level_sprite><spt_name>spt_none</spt_name>"
              "<coord><x>3</x><y>4</y></coord></level_sprite>"
              "</map_level_sprites_array></map_level_sprites>");
  location.LevelSpritesPath = "Maps/levels.xml";
  Open();
  const std::vector<TLevelSprite>& sprites = Map()->GetLevelSprites();
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].sprite_handle, resources->GetSprite("spt_4x4"));
  EXPECT_NE(sprites[0].sprite_handle, nullptr);
  EXPECT_EQ(sprites[0].coord, engVector(1, 2));
  // An unknown sprite name keeps its entry in the list with a null handle; it is not dropped.
  EXPECT_EQ(sprites[1].sprite_handle, nullptr);

  // Both paths end in the file that loaded above, but climb out of the data root or start at the
  // file system's root. The list must also be emptied, not left with the two sprites of the
  // earlier showing.
  for (const char* outside : {"../Maps/levels.xml", "/Maps/levels.xml"}) {
    SCOPED_TRACE(outside);
    location.LevelSpritesPath = outside;
    Open();
    EXPECT_TRUE(Map()->GetLevelSprites().empty());
  }
}

TEST_F(LocationMapTest, SkinFollowsAvailabilityFinishAndTheMouse) {
  struct Case {
    bool available, finished, inside;
    const char* skin;
  };
  // Availability is decided first, then finish, then the mouse: a closed spot is inactive even
  // when finished and under the mouse, and a finished open one stays general under the mouse.
  const Case cases[] = {
      {false, false, false, "inactive"}, {false, false, true, "inactive"},
      {false, true, true, "inactive"},   {true, false, false, "general"},
      {true, false, true, "over"},       {true, true, false, "general"},
      {true, true, true, "general"},
  };
  for (const Case& c : cases) {
    TGlobalMapSub spot = Spot(0, 0, 0, 0);
    spot.available = c.available;
    spot.finished = c.finished;
    const TStateGlobalSub& skin = CGlobalMapHidingDialog::GetSpotState(spot, c.inside);
    // Skins are told apart by address, so GetSpotState has to return a reference into the spot it
    // was given; a copy would be named "general" here.
    const std::string name = &skin == &spot.state_inactive ? "inactive"
                             : &skin == &spot.state_over   ? "over"
                                                           : "general";
    EXPECT_EQ(name, c.skin) << c.available << c.finished << c.inside;
  }
}

TEST_F(LocationMapTest, SpotBoxesIncludeTheirEdgesAndResumeFollowsTheRunningMaximum) {
  TGlobalMapDesc room;
  room.location = {Spot(0, 0, 100, 100), Spot(1, 3, 300, 100)};
  // Spot 0 covers x 100 to 150 and y 100 to 140. The corner (150, 140) still hits, while half a
  // unit outside misses. In the last row x = 350 is on spot 1's edge, but y = 141 is one past it.
  const std::pair<engVector, int> points[] = {
      {{100, 100}, 0},    {{150, 140}, 0}, {{150.5f, 120}, -1},
      {{99.5f, 100}, -1}, {{300, 140}, 1}, {{350, 141}, -1},
  };
  for (const auto& [point, index] : points) {
    TGlobalMapSub* found = CGlobalMapHidingDialog::FindSpotAt(room, point);
    // The found pointer points into room.location, so subtracting the start gives the index. It
    // would dangle once the vector changes.
    EXPECT_EQ(found ? int(found - room.location.data()) : -1, index) << point.x << "," << point.y;
  }

  struct Case {
    std::vector<std::pair<int, bool>> spots;  // start game, available
    int resume;
  };
  // The maximum starts at 0 and counts open spots alone: 2, 5, 4 goes to 2, then 5, and stays
  // there, while 2 open and 5 closed gives 2. Start games of 0 or below never raise it.
  const Case cases[] = {
      {{}, 0},
      {{{2, true}, {5, true}, {4, true}}, 5},
      {{{2, true}, {5, false}}, 2},
      {{{5, true}, {3, true}}, 5},   // a lower one does not raise the maximum
      {{{0, true}, {-1, true}}, 0},  // none above 0
      {{{2, false}}, 0},
  };
  for (const Case& c : cases) {
    room.location.clear();
    for (const auto& [start, available] : c.spots) {
      room.location.push_back(Spot(0, start, 0, 0));
      room.location.back().available = available;
    }
    EXPECT_EQ(CGlobalMapHidingDialog::FindResumeStartGame(room), c.resume) << c.spots.size();
  }
}

TEST_F(LocationMapTest, TheStoredRoomIsShownAndAnUnknownOneGivesTheFirst) {
  struct Case {
    int stored, shown;
    const char* sprite;  // null: no picture
  };
  // There are rooms 0 to 2, so 7 and -1 fall back to room 0. Room 2 exists and is kept, but has no
  // back sprite, so the background must end up with none rather than keep the previous picture.
  const Case cases[] = {{1, 1, "spt_100x50"},
                        {0, 0, "spt_64x32"},
                        {7, 0, "spt_64x32"},
                        {-1, 0, "spt_64x32"},
                        {2, 2, nullptr}};
  for (const Case& c : cases) {
    StoreRoom(c.stored);
    Map()->ShowLocation(location, resources.get());
    EXPECT_EQ(g_MapRoomIndex, c.shown) << c.stored;
    engQuadSprite* drawn = Back()->GetCurrentSprite();
    EXPECT_EQ(drawn, c.sprite ? resources->GetSprite(c.sprite) : nullptr) << c.stored;
  }
}

// The sign to the courtyard opens with the garden's spot there.
TEST_F(LocationMapTest, SignsLeadOnlyWhereEverySpotIsOpenAndSwitchOnTheRelease) {
  Open();
  ASSERT_EQ(g_MapRoom.transitions.size(), 1u);
  EXPECT_FALSE(g_MapRoom.transitions[0].enabled);
  EXPECT_TRUE(g_MapRoom.location[0].available);
  EXPECT_FALSE(g_MapRoom.location[1].available);
  // The sign is a circle of radius 30 around (500, 500). This point is about 7 away, so only the
  // closed state can stop the click.
  kit.RunFrame(Press(505, 505));
  kit.RunFrame(Release(505, 505));
  EXPECT_EQ(g_MapRoomIndex, 0) << "inert while closed";

  FinishSub(0);
  // Showing the location again works out the sign's state anew from the changed progress.
  Map()->ShowLocation(location, resources.get());
  ASSERT_TRUE(g_MapRoom.transitions[0].enabled);
  kit.RunFrame(Press(505, 505));
  kit.RunFrame(Hold(505, 505));
  EXPECT_EQ(g_MapRoomIndex, 0) << "not on the press";
  // Released at another point than pressed, 29 from the centre and so still inside the circle.
  kit.RunFrame(Release(529, 500));
  EXPECT_EQ(g_MapRoomIndex, 1);
  // The switch is also stored in the profile, so the next showing opens in the same room.
  EXPECT_EQ(Profile().progress.GetLocationState(g_CurrentPlayer).map_room, 1);
  EXPECT_EQ(Back()->GetCurrentSprite(), resources->GetSprite("spt_100x50"));
}

TEST_F(LocationMapTest, SpotsActOnThePressAndAClosedOneIsIgnored) {
  kit.AddManagerSound("location_click");
  Open();
  kit.RunFrame(Press(320, 120));  // the garden, closed
  kit.RunFrame(Release(320, 120));
  EXPECT_TRUE(kit.ManagerPlays().empty());
  EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
  // The button goes down on empty ground and is then dragged onto the open spot. Neither holding
  // nor releasing it there may choose the spot; that takes a new press.
  kit.RunFrame(Press(400, 400));
  kit.RunFrame(Hold(120, 120));  // held from elsewhere: no press
  EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
  kit.RunFrame(Release(120, 120));
  EXPECT_FALSE(Map()->IsDarkeningToLevel());
  kit.RunFrame(Press(120, 120));
  // The choice and the darkening start in the same frame as the press, while the dialog itself
  // closes later.
  EXPECT_EQ(Map()->GetChosenSubLocation(), 0);
  EXPECT_TRUE(Map()->IsDarkeningToLevel());
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"location_click"});
  // The choice closes with a cancel once the screen is black.
  EXPECT_TRUE(Map()->IsVisible());
  FadeOut();
  EXPECT_FALSE(Map()->IsVisible());
  EXPECT_EQ(Count(GE_DIALOG_CANCEL, Map()), 1);
  EXPECT_EQ(Count(GE_DIALOG_OK, Map()), 0);
  // Closed, the map takes no press on its spots.
  kit.RunFrame(Release(120, 120));
  // The number of sounds is still one, which shows that the hidden map did not react to this
  // press.
  kit.RunFrame(Press(120, 120));
  EXPECT_EQ(kit.ManagerPlays().size(), 1u);
}

TEST_F(LocationMapTest, AFinishedSpotShowsItsTextsAndTheMapStays) {
  kit.AddManagerSound("location_end_click");
  FinishSub(0);
  Open();
  kit.RunFrame(Press(120, 120));
  auto* help = Layer2("help_dialog");
  EXPECT_TRUE(help->IsVisible());
  // finish_text goes to rich_text and finish_caption to rich_text_level.
  EXPECT_EQ(TextOf(help, "rich_text"), u"All lit.");
  EXPECT_EQ(TextOf(help, "rich_text_level"), u"Workshop");
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"location_end_click"});
  EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
  // Long enough for a fade to have moved on: the press on a finished spot must not have started
  // one.
  for (int i = 0; i < 100; ++i) kit.RunFrame({});
  EXPECT_TRUE(Map()->IsVisible());
}

TEST_F(LocationMapTest, AnOkCloseFadesOutAndNotesTheResumeGame) {
  FinishSub(0);  // both spots open: the garden's start game is the highest
  Open();
  Map()->Close(true);
  // The resume game is fixed at the call to Close, before the fade. The OK event is posted only
  // when the screen is black and the map hides.
  EXPECT_EQ(Map()->GetResumeStartGame(), 3);
  EXPECT_FALSE(Map()->IsCancelled());
  EXPECT_TRUE(Map()->IsVisible());
  EXPECT_TRUE(Map()->IsDarkeningToLevel());
  FadeOut();
  EXPECT_EQ(Count(GE_DIALOG_OK, Map()), 1);
  EXPECT_FALSE(Map()->IsDarkeningToLevel());
}

// Darkening that leads to no level: a cancel, the location's end (after an
// OK close of an earlier showing).
TEST_F(LocationMapTest, ACancelOrTheLocationsEndDarkensToNoLevel) {
  Open();
  Map()->Close(false);
  EXPECT_EQ(Map()->GetState(), CBlackBlender::DARKENING);
  EXPECT_FALSE(Map()->IsDarkeningToLevel());
  FadeOut();
  // An OK close sets the flag for darkening to a level. This round goes through one so that the
  // last showing proves FinishLocation does not inherit it.
  Open();
  Map()->Close(true);
  FadeOut();
  Open();
  Map()->FinishLocation();
  EXPECT_EQ(Map()->GetState(), CBlackBlender::DARKENING);
  EXPECT_FALSE(Map()->IsDarkeningToLevel());
}

// Presses while the map darkens (a double click on its button, a spot) leave
// the fade going: the map closes once, as the first press asked.
TEST_F(LocationMapTest, PressesDuringTheFadeOutKeepItGoing) {
  Open();
  Map()->Close(true);
  // A few frames bring the fade above zero; otherwise a restart from zero could not be told from a
  // fade that carried on.
  for (int i = 0; i < 10; ++i) kit.RunFrame({});
  const float level = Map()->GetLevel();
  EXPECT_GT(level, 0.0f);
  Map()->Close(true);
  kit.RunFrame(Press(120, 120));
  // A restarted fade would drop below the level noted before the second close and the press.
  EXPECT_GE(Map()->GetLevel(), level);
  EXPECT_EQ(Map()->GetChosenSubLocation(), -1);
  FadeOut();
  EXPECT_FALSE(Map()->IsVisible());
  EXPECT_EQ(Count(GE_DIALOG_OK, Map()), 1);
  EXPECT_EQ(Count(GE_DIALOG_CANCEL, Map()), 0);
}

TEST_F(LocationMapTest, WithoutTheMapParameterItClosesAtOnceAndDrawsNothing) {
  Open();
  // The parameter is switched off while the map is open. A single frame then has to close it with
  // an OK, without the fade that Close starts.
  g_GameParams.global_map = false;
  kit.ClearDrawLog();
  kit.RunFrame({});
  EXPECT_FALSE(Map()->IsVisible());
  EXPECT_EQ(Count(GE_DIALOG_OK, Map()), 1);
  // spt_4x4 is the general skin, which the open spot 0 would have drawn in this frame.
  for (const TDrawn& drawn : kit.DrawLog()) EXPECT_NE(drawn.what, "spt_4x4") << "a spot drawn";
}

TEST_F(LocationMapTest, HudModes) {
  Map()->SetHud(Layer2("right_menu"));
  struct Case {
    bool mapMode, globalMap, freePlay;
    bool pause, mapButton, placeDesc, hint;
  };
  // Map mode alone settles the pause button, the place text and the hint buttons. The map button
  // needs three things: no map mode, the map parameter on, and no free play.
  const Case cases[] = {
      {true, true, false, false, false, true, false},
      {false, true, false, true, true, false, true},
      {false, false, false, true, false, false, true},
      {false, true, true, true, false, false, true},
      {true, false, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    // Switched on before each case, so that a hidden or disabled button is the work of this call
    // and not left over from an earlier case.
    for (const char* name : {"ButtonHint", "NotepadBtn"}) {
      Hud(name)->SetVisible(true);
      Hud(name)->SetEnabled(true);
    }
    g_GameParams.global_map = c.globalMap;
    g_FreePlayMode = c.freePlay;
    Map()->UpdateHudButtons(c.mapMode);
    const std::string at =
        std::to_string(c.mapMode) + std::to_string(c.globalMap) + std::to_string(c.freePlay);
    EXPECT_EQ(Hud("ButtonPause")->IsEnabled(), c.pause) << at;
    EXPECT_EQ(Hud("ButtonMap")->IsVisible(), c.mapButton) << at;
    EXPECT_EQ(Hud("ButtonMap")->IsEnabled(), c.mapButton) << at;
    EXPECT_EQ(Hud("place_desc")->IsVisible(), c.placeDesc) << at;
    EXPECT_EQ(Hud("remaining_obj")->IsVisible(), !c.mapMode) << at;
    EXPECT_EQ(Hud("ButtonHint")->IsVisible(), c.hint) << at;
    EXPECT_EQ(Hud("NotepadBtn")->IsEnabled(), c.hint) << at;
  }
  Profile().score = 1234;
  // 3725 seconds are 3600 + 2 * 60 + 5, shown as 01:02:05. The HUD's score has no thousands
  // separator, unlike the one in the end dialog.
  Profile().progress.GetLocationState(g_CurrentPlayer).game_time = 3725;
  Map()->UpdateHudButtons(false);
  EXPECT_EQ(TextOf(Layer2("right_menu"), "text_time_left"),
            g_Translations.Translate("Time") + u": 01:02:05");
  EXPECT_EQ(TextOf(Layer2("right_menu"), "text_scores"),
            g_Translations.Translate("Score") + u": 1234");
  // Relax mode replaces the time with its own caption although the stored game time is unchanged.
  Profile().options.relax_mode = 1;
  Map()->UpdateHudButtons(false);
  EXPECT_EQ(TextOf(Layer2("right_menu"), "text_time_left"), g_Translations.Translate("Relax Mode"));
}

TEST_F(LocationMapTest, TheLocationIsCompleteWhenEveryOpenSubLocationIsDone) {
  // The check is static and runs here before the map has been shown, so the test builds the
  // dependencies itself.
  BuildSubLocationDependencies(location);
  EXPECT_FALSE(CGlobalMapHidingDialog::IsLocationComplete(location));
  FinishSub(0);  // the garden opens and is not done
  EXPECT_FALSE(CGlobalMapHidingDialog::IsLocationComplete(location));
  FinishSub(1);
  EXPECT_TRUE(CGlobalMapHidingDialog::IsLocationComplete(location));
  // A location without sub-locations does not count as complete, though nothing in it is left to
  // do.
  EXPECT_FALSE(CGlobalMapHidingDialog::IsLocationComplete(TLocation()));

  // Shown then, the map asks for the end with the score and the rank.
  Profile().score = 12345;
  Profile().rank_name = "Lamplighter";
  Open();
  auto* end = Layer2("end_location_dialog");
  EXPECT_TRUE(end->IsVisible());
  EXPECT_EQ(TextOf(end, "game_score"), u"12,345");
  EXPECT_EQ(TextOf(end, "rank"), u"Lamplighter");
}

TEST_F(LocationMapTest, TheLastLocationsEndRunsItsComicThenTheMainMenu) {
  // No level list is loaded in this test, so nothing follows the village and it counts as the last
  // location.
  location.Players_Desc_Blocks[0].comics_end = {"spt_64x32", "spt_100x50"};
  FinishSub(0);
  FinishSub(1);
  Open();
  auto* end = dynamic_cast<CXDialog*>(Layer2("end_location_dialog"));
  // Closing the end dialog with OK moves the map on to its comic; the test does not call
  // FinishLocation itself.
  end->Close(true);
  EXPECT_EQ(Map()->GetEndStage(), 2);
  EXPECT_TRUE(g_MapComicsShown);
  auto* comics = dynamic_cast<CXDialog*>(Layer2("comics_dialog"));
  ASSERT_TRUE(comics->IsVisible());
  // The comic runs on time, so bigger steps are used: at most 2000 frames of 0.05 s, or 100 s.
  for (int i = 0; i < 2000 && comics->IsVisible(); ++i) kit.RunFrame({}, 0.05f);
  ASSERT_FALSE(comics->IsVisible());
  EXPECT_EQ(g_LevelMode, LEVEL_MODE_LOCATION_FINISHED);
  // The scene request does not come with the end of the comic but some frames later, so the loop
  // waits for it.
  for (int i = 0; i < 300 && requests.empty(); ++i) kit.RunFrame({});
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::make_pair(kSceneMainMenu, false));
  EXPECT_TRUE(Profile().progress.story_completed);
  // rfind with start 0 matches only at the beginning, so a result of 0 means that the save path
  // starts with the temporary home.
  EXPECT_EQ(Profile().GetSavePath().string().rfind(home.Path().string(), 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(Profile().GetSavePath()));
  // The fixture's destructor does not restore this flag, so the test does it.
  g_MapComicsShown = false;
}

TEST_F(LocationMapTest, ALocationWithAnotherAfterItGoesToTheNextLocationScene) {
  kit.AddFile(
      "Levels.xml",
      "<Levels><Level><name>village</name></Level><Level><name>mill</name></Level></Levels>");
  // The result is dropped on purpose; a failed load would show below, as no next location would be
  // found.
  static_cast<void>(g_LevelList.Load("Levels.xml"));
  Open();
  Map()->FinishLocation();  // no end comic
  for (int i = 0; i < 300 && requests.empty(); ++i) kit.RunFrame({});
  ASSERT_EQ(requests.size(), 1u);
  // With "mill" listed after the village, the request is for the next location's scene, the story
  // is not marked completed, and the level mode stays at none.
  EXPECT_EQ(requests[0], std::make_pair(kSceneNextLocation, false));
  EXPECT_EQ(g_NextLocationName, "mill");
  EXPECT_EQ(g_LevelMode, LEVEL_MODE_NONE);
  EXPECT_FALSE(Profile().progress.story_completed);
  // The list is global and not reset by the fixture. Left loaded, it would give the village a
  // successor in a test that needs it to be the last.
  g_LevelList = CLevelList();
  g_NextLocationName.clear();
}

}  // namespace
