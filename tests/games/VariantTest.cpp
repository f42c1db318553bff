// The hidden-object variants on the games bench: the pair table, the
// silhouette lines, the coincidence text, the lantern and the lenses, the
// differences game's confinement, menu jump and cross-field pick, and the
// scene slots the lantern and the differences game keep for themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ActionBench.h"
#include "app/player/GameProgress.h"
#include "engine/QuadSprite.h"
#include "engine/RenderTargetList.h"
#include "engine/ScreenSize.h"
#include "games/CoincidenceObjects.h"
#include "games/FindDistinction.h"
#include "games/FindObjectLantern.h"
#include "games/FindPairObject.h"
#include "games/FindSilhouette.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "games/GlassFinding.h"
#include "games/HiddenObjectVariants.h"
#include "games/LensPass.h"
#include "games/LupaFinding.h"
#include "gui/BaseListBox.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "platform/window/PlatWindow.h"

namespace {

// Two pictures of equal size, 500 wide, whose left edges are 512 apart. A point in the left one
// corresponds to the point 512 further right: 88 matches 600. The strip from 500 to 512 belongs to
// neither.
constexpr const char* kTwoPictures =
    "<?xml version=\"1.0\" ?><Scene><fields>"
    "<field><index>0</index><rect><left>0</left><top>0</top><right>500</right>"
    "<bottom>768</bottom></rect><objects></objects></field>"
    "<field><index>1</index><rect><left>512</left><top>0</top><right>1012</right>"
    "<bottom>768</bottom></rect><objects></objects></field></fields></Scene>";

// A scene object that counts the times it is drawn.
class DrawnObject : public ActionObject {
 public:
  // Replaces the drawing altogether, so the count shows whether the registry's render pass reached
  // this object, and nothing from it enters the draw log.
  void Render() override { ++draws; }
  int draws = 0;
};

class Variants : public ActionBench {
 protected:
  std::string ExtraHud() override { return GameBench::Dialog("menu_holder", nullptr); }
  // The scales, the two function hooks and the cursor set are globals that would otherwise carry
  // over into the next test. The cursor set is released here, which lets a derived fixture free
  // the cursor resources after calling this.
  void TearDown() override {
    ActionBench::TearDown();
    g_ScreenScaleX = g_ScreenScaleY = 1.0f;
    g_SystemCursorQuery = nullptr;
    g_LensScenePainter = nullptr;
    g_CursorSet.Release();
  }
  // The bench's game becomes a new G holding the same scene field.
  template <class G>
  G* Use(const std::vector<std::string>& params = {}) {
    // The order matters: the field is handed over while the old game still exists, because its
    // reference is what the registry looks the owner up by. The move into game then destroys the
    // old one. The returned pointer is owned by game and ends with it. Init is left to the caller,
    // who may first want to set more members.
    auto next = std::make_unique<G>();
    next->SetGameDesc(&desc);
    next->game_params = params;
    EXPECT_TRUE(g_WorldObjectRegistry.SetFieldOwner(TGameRef(game.get()), next.get()));
    G* raw = next.get();
    game = std::move(next);
    return raw;
  }
  // A description of that name and type, with a silhouette picture.
  THidingObjectDesc* Describe(const std::string& name, const std::string& type) {
    THidingObjectDesc d;
    d.name = name;
    d.type = type;
    d.name_desc = name;
    d.silhouette_image = Picture("solid");
    // Work continues on the pointer the registry returned, not on the local d, so the state lands
    // in the registered description.
    THidingObjectDesc* added = g_WorldObjectRegistry.AddDescription(d);
    added->states = {State("")};
    return added;
  }
  // Adds an object to the first field at any time, also after Init, which lets a test change how
  // many are left in a running game. The raw pointer is taken before the move; the field owns the
  // object from then on.
  ActionObject* Put(THidingObjectDesc* d, float x, float y) {
    auto object = std::make_unique<ActionObject>();
    object->description = d;
    object->position = engVector(x, y);
    object->layer = 2;
    ActionObject* placed = object.get();
    g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(object));
    return placed;
  }
  // The HUD's find list, whether or not a game holds it.
  static CBaseListBox* List() {
    // The dialog or the list may be absent from the loaded HUD, or the control may be of another
    // class; in each case the result is null, so callers assert on it before use.
    CBaseGui* panel = g_GuiManager.GetDialog(2, "toolbar_panel");
    return panel ? dynamic_cast<CBaseListBox*>(panel->FindChild("list_game")) : nullptr;
  }
};

TEST_F(Variants, TheFactoryMakesEveryVariant) {
  // Emptied first so that the four types can come only from the registration call, and emptied
  // again at the end so that later tests do not inherit them.
  ClearGameTypes();
  RegisterHiddenObjectVariants();
  EXPECT_TRUE(dynamic_cast<CFindSilhouette*>(MakeGame(GAME_FIND_SILHOUETTE).get()));
  EXPECT_TRUE(dynamic_cast<CFindDistinction*>(MakeGame(GAME_FIND_DISTINCTION).get()));
  EXPECT_TRUE(dynamic_cast<CLupaFinding*>(MakeGame(GAME_LUPA_FINDING).get()));
  EXPECT_TRUE(dynamic_cast<CGlassFinding*>(MakeGame(GAME_GLASS_FINDING).get()));
  ClearGameTypes();
}

TEST_F(Variants, PairsAreFoundTwoOfATypeAtATime) {
  THidingObjectDesc* nut = Describe("nut", "nut");
  THidingObjectDesc* cone = Describe("cone", "cone");
  THidingObjectDesc* stone = Describe("stone", "stone");
  ActionObject* a = Put(nut, 100, 100);
  ActionObject* a2 = Put(nut, 200, 100);
  ActionObject* b = Put(cone, 100, 200);
  Put(cone, 200, 200);
  Put(stone, 300, 300);
  // Entries are type#count, separated by bars. The scene holds two nuts, two cones and one stone,
  // so the stone can form no pair and its entry is expected to drop to a count of 0.
  CFindPairObject* pairs = Use<CFindPairObject>({"finds:nut#2|cone#2|stone#1", "find_count:10"});
  ASSERT_TRUE(pairs->Init());
  EXPECT_TRUE(pairs->pair_objects.contains("nut"));
  EXPECT_FALSE(pairs->pair_objects.contains("stone")) << "a single object is never listed";
  for (const TFindEntry& entry : pairs->find_list)
    if (entry.type == "stone") {
      EXPECT_EQ(entry.count, 0);
    }
  // The lamp's type is not in the finds list, which makes it the unlisted pick used further down.
  ActionObject* unlisted = Put(g_WorldObjectRegistry.FindDescription("lamp"), 500, 100);

  // A, then B of another type, then A': A' is found, A leaves.
  EXPECT_FALSE(pairs->IsObjectEligible(a));
  EXPECT_FALSE(pairs->IsObjectEligible(b));
  EXPECT_EQ(pairs->first_pick.object, a) << "another type keeps the selection";
  // True comes only with the pick that completes a pair, and that pick also empties first_pick.
  // The first object is taken out of the scene by the game itself, while the second is the one
  // reported as found.
  EXPECT_TRUE(pairs->IsObjectEligible(a2));
  EXPECT_EQ(pairs->first_pick.object, nullptr);
  // The pointer is compared as an address and not followed, because the object may already have
  // been destroyed.
  bool aLeft = true;
  for (const auto& held : g_WorldObjectRegistry.fields.begin()->second.objects)
    if (held.get() == a) aLeft = false;
  EXPECT_TRUE(aLeft);

  // The same object twice selects once; an unlisted type clears.
  EXPECT_FALSE(pairs->IsObjectEligible(b));
  // The type matches the selected one, but the object is the same, so it must not count as its own
  // partner.
  EXPECT_FALSE(pairs->IsObjectEligible(b));
  EXPECT_EQ(pairs->first_pick.object, b);
  EXPECT_FALSE(pairs->IsObjectEligible(unlisted));
  EXPECT_EQ(pairs->first_pick.object, nullptr);

  // A combination's result is only asked: the selection stays.
  EXPECT_FALSE(pairs->IsObjectEligible(b));
  EXPECT_TRUE(pairs->IsCombinationResultEligible(b));
  EXPECT_EQ(pairs->first_pick.object, b);

  // Four more join the stone placed at the start: five halved and rounded down is two. The result
  // comes back through the reference argument.
  for (int i = 0; i < 4; ++i) Put(stone, 400.0f + 30.0f * float(i), 500);
  int count = 0;
  EXPECT_TRUE(pairs->CountPairMatches(stone, count));
  EXPECT_EQ(count, 2) << "five objects of a type make two pairs";
}

TEST_F(Variants, SilhouettesShowFourLinesCountedByName) {
  std::vector<THidingObjectDesc*> descs;
  std::string finds = "finds:";
  // Five objects with distinct names, one more than the four lines a player can see. The text
  // built ends in a separator, "s5#1|", and the list still gets exactly five lines.
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "s" + std::to_string(i);
    descs.push_back(Describe(name, name));
    Put(descs.back(), 60.0f * float(i), 100);
    finds += name + "#1|";
  }
  ASSERT_NE(List(), nullptr);
  // Set before Init so that the game finds a step of its own to remember; the last check of this
  // test expects this 12 back.
  List()->SetHeightStep(12.0f);
  CFindSilhouette* game2 = Use<CFindSilhouette>({finds, "find_count:10"});
  ASSERT_TRUE(game2->Init());
  ASSERT_EQ(List()->GetCount(), 5);
  const CListBoxBaseElement* first = List()->GetItem(0);
  EXPECT_EQ(first->picture, Picture("solid"));
  EXPECT_TRUE(first->text.empty());
  EXPECT_EQ(first->picture_offset, engVector(70.0f, 10.0f));
  EXPECT_EQ(List()->GetHeightStep(), CFindSilhouette::kLineHeight);

  // The object is looked up through the description in the fifth line, because the test does not
  // assume that the list keeps the order of the finds text.
  CWorldObject* fifth = nullptr;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& o : field.objects)
      if (o->description == List()->GetItem(4)->description) fifth = o.get();
  ASSERT_NE(fifth, nullptr);
  EXPECT_FALSE(game2->IsObjectEligible(fifth)) << "not findable below the fourth line";
  // The fifth line has index 4, so raising the capacity to 5 brings it among the lines that may be
  // found, and the same object is now accepted.
  game2->list_capacity = 5;
  EXPECT_TRUE(game2->IsObjectEligible(fifth));

  // Three left, five wanted, one found: the line counts three.
  Put(descs[0], 500, 500);
  Put(descs[0], 530, 500);
  game2->found_counts = {{"s1", 1}};
  // Reset so that the total afterwards is what this one added line contributed.
  game2->listed_count = 0;
  game2->AddListLine(descs[0], List(), 5);
  EXPECT_EQ(game2->listed_count, 3);
  EXPECT_EQ(game2->GetFoundCount(descs[0]), 1) << "by name";

  // Something else changes the step while the game runs, and the next frame is expected to put the
  // game's own height back.
  List()->SetHeightStep(30.0f);
  Frame();
  EXPECT_EQ(List()->GetHeightStep(), CFindSilhouette::kLineHeight);
  EXPECT_EQ(game2->list_game, List());
  // Destroying the game restores the step from before Init, 12, and not the 30 that was set in
  // between.
  game.reset();
  EXPECT_EQ(List()->GetHeightStep(), 12.0f) << "given back when the game goes";
}

TEST_F(Variants, CoincidenceShowsTheDescriptionText) {
  // The HUD is replaced by one with a "place_desc" text before Init, so that the game has a
  // control to write the description to.
  ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Text("place_desc")) + bench.ToolbarPanel()));
  CCoincidenceObjects* c = Use<CCoincidenceObjects>({"finds:light#1"});
  c->game_desc_local = "bench_place";
  ASSERT_TRUE(c->Init());
  auto* text = dynamic_cast<CText*>(c->place_desc_control);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), u"bench_place") << "a missing token shows the token";
  EXPECT_EQ(c->game_type, 3);
}

TEST_F(Variants, LanternDrawsTheSheetScaledInTheParameterAlpha) {
  Place("lamp", 100, 100, {State("")});
  // The alpha of 200 is 0xC8, the top byte of the colour expected below. hint_alpha has a
  // different value, 90, so a mix-up of the two would show.
  g_GameParams.finding_with_lantern_alpha = 200;
  CFindObjectLantern* lantern = Use<CFindObjectLantern>({"finds:light#1", "hint_alpha:90"});
  ASSERT_TRUE(lantern->Init());
  EXPECT_EQ(lantern->GetHintAlpha(), 90);
  // Set after Init so that the test knows the picture's size, 8 by 8. The lantern's entry in the
  // draw log is then recognised by its width of 8 times the scale.
  lantern->lantern_sprite = Picture("soft");
  Frame({300, 200});
  // The checks on colour and height sit inside a search, so the flag is needed to fail the test
  // when no such entry was drawn.
  bool drawn = false;
  for (const TDrawn& d : bench.kit.DrawLog())
    if (d.width == 8.0f * CFindObjectLantern::kLanternScale) {
      drawn = true;
      EXPECT_EQ(d.argb, 0xC8FFFFFFu);
      EXPECT_EQ(d.height, 8.0f * CFindObjectLantern::kLanternScale);
    }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(lantern->lantern_pos, engVector(300.0f, 200.0f));
}

TEST_F(Variants, MagnifierTakesTheAreaEndingAtTheMouse) {
  // At scale 2 a lens of 100 x 80 reads 50 x 40 texels. Both rectangles end at the mouse: 400 - 50
  // = 350 and 300 - 40 = 260 for the source, 400 - 100 = 300 and 300 - 80 = 220 for the drawing.
  const TLensRect lens = MagnifierLens(400, 300, 0, 0, 2.0f, 100, 80, 0, 0);
  EXPECT_EQ(lens.texX, 350.0f);
  EXPECT_EQ(lens.texY, 260.0f);
  EXPECT_EQ(lens.texW, 50.0f);
  EXPECT_EQ(lens.texH, 40.0f);
  EXPECT_EQ(lens.drawX, 300.0f);
  EXPECT_EQ(lens.drawY, 220.0f);
  EXPECT_EQ(lens.texW * lens.scale, 100.0f) << "drawn 100 x 80";
  // Zero and negative scales are replaced by 2, so the division by the scale stays meaningful.
  for (const float useless : {0.0f, -1.0f}) EXPECT_EQ(MagnifierScale(useless), 2.0f);
  EXPECT_EQ(MagnifierScale(3.0f), 3.0f);

  Place("lamp", 100, 100, {State("")});
  CLupaFinding* lupa = Use<CLupaFinding>({"finds:light#1", "width:100", "height:80"});
  ASSERT_TRUE(lupa->Init());
  EXPECT_EQ(lupa->scale, 2.0f) << "a missing scale";
}

TEST_F(Variants, GlassShowsHiddenObjectsOnlyInTheLensPass) {
  // Stands in for the list's render target, with a size and a sprite but no real surface behind
  // it. The sprite covers the full 1024 x 768, which the check near the end compares against.
  TRenderTargetEntry target;
  target.width = 1024;
  target.height = 768;
  target.target = reinterpret_cast<engRenderTarget*>(uintptr_t{1});  // never read
  target.sprite = std::make_unique<engQuadSprite>(engTextureHandle(), 0.0f, 0.0f, 1024.0f, 768.0f);
  auto hidden = std::make_unique<DrawnObject>();
  hidden->description = g_WorldObjectRegistry.FindDescription("lamp");
  hidden->hide_type = 1;
  hidden->layer = 2;
  DrawnObject* ghost = hidden.get();
  g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(hidden));
  // Both are static because the painter below captures nothing and can reach them only that way.
  static CGlassFinding* s_Glass = nullptr;
  static bool s_SeenActive = false;
  // A static is initialised once per process, so a repeated run of the test needs this assignment.
  s_SeenActive = false;
  // Plays the part of the scene painter during the lens pass. It notes whether the pass was marked
  // active at that moment and then draws the objects, which is how the ghost gets its single draw.
  g_LensScenePainter = [] {
    s_SeenActive = s_Glass && s_Glass->lens_pass_active;
    g_WorldObjectRegistry.RenderObjects(s_Glass, nullptr);
  };
  s_Glass = Use<CGlassFinding>({"finds:light#1", "width:60", "height:60"});
  ASSERT_TRUE(s_Glass->Init());
  s_Glass->lens_target = &target;
  // The scene count is compared as a difference, and both logs are emptied, so that what Init
  // caused does not mix with the one frame under test.
  const int begun = bench.kit.Engine().scenesBegun;
  bench.kit.ClearDrawLog();
  std::vector<GuiTestEngine::TClip>& clips = bench.kit.Engine().clips;
  clips.clear();
  Frame({300, 300});
  EXPECT_EQ(bench.kit.Engine().scenesBegun, begun + 1) << "the lens pass";
  // The 60 x 60 texels from (270, 270) the lens reads, and two around them.
  const auto pass = std::find(clips.begin(), clips.end(), GuiTestEngine::TClip{268, 268, 64, 64});
  ASSERT_NE(pass, clips.end()) << "the lens pass drawn only where the lens reads";
  // The search starts at the lens clip rather than at the beginning, so the reset has to come
  // after it.
  EXPECT_NE(std::find(pass, clips.end(), GuiTestEngine::TClip{0, 0, 0, 0}), clips.end())
      << "the whole target given back";
  EXPECT_TRUE(s_SeenActive);
  EXPECT_EQ(ghost->draws, 1) << "drawn by the lens pass";
  EXPECT_FALSE(s_Glass->lens_pass_active);
  EXPECT_FALSE(g_WorldObjectRegistry.reveal_hidden_objects);
  // The frame is over and both flags are down, so the same render call that drew the ghost in the
  // pass now has to skip it.
  g_WorldObjectRegistry.RenderObjects(s_Glass, nullptr);
  EXPECT_EQ(ghost->draws, 1) << "not drawn in the plain scene";
  bool lens = false;
  for (const TDrawn& d : bench.kit.DrawLog())
    if (d.x == 270.0f && d.y == 270.0f && d.width == 60.0f && d.height == 60.0f) lens = true;
  EXPECT_TRUE(lens) << "the glass area drawn unscaled around the mouse";
  EXPECT_EQ(target.sprite->width, 1024.0f) << "the sprite's rectangle given back";
  // The game is destroyed in TearDown, and the static must not keep pointing at it.
  s_Glass = nullptr;
}

// Replaces the bench's game and scene with a differences game over the two pictures. SetUp stops
// short of Init, so that a test can place objects in the fields first and then call it. The game
// belongs to the game member; distinction is a plain pointer to it.
class Differences : public Variants {
 protected:
  std::string ExtraHud() override { return {}; }
  void SetUp() override {
    Variants::SetUp();
    // The default cursor is 10 wide. Its half, 5, is part of the distance the mouse is kept from
    // the picture's edge.
    bench.kit.Engine().files["Fixtures/cursor.res"] =
        "Sprite spt_cursor_default { texture = \"Fixtures/solid.png\" rect = 0,0,10,8 }\n"
        "Sprite spt_cursor_shot { texture = \"Fixtures/solid.png\" rect = 0,0,8,8 }\n";
    cursors = std::make_unique<engResourceSet>("Fixtures/cursor.res");
    ASSERT_TRUE(g_CursorSet.Init(cursors.get()));
    ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Button("ButtonMenu", 40.0f, 40.0f)) +
                              bench.ToolbarPanel()));
    // The bench's own field goes before its game is replaced, which leaves the two fields of the
    // new scene alone in the registry.
    g_WorldObjectRegistry.DeleteAllFields();
    distinction = new CFindDistinction();
    game.reset(distinction);
    distinction->SetGameDesc(&desc);
    distinction->game_params = {"finds:light#1", "find_count:1"};
    ASSERT_TRUE(bench.LoadScene(kTwoPictures, distinction));
    Warps().clear();
    // The observer captures nothing and writes to the static list, cleared just before, so a test
    // sees only warps made after SetUp.
    platSetCursorWarpObserver([](int x, int y) { Warps().emplace_back(x, y); });
  }
  void TearDown() override {
    // The observer goes first, so that teardown cannot add entries. The cursor resources go last,
    // after the base class has released the cursor set that was initialised from them.
    platSetCursorWarpObserver(nullptr);
    Variants::TearDown();
    cursors.reset();
  }
  // Where the engine was asked to put the mouse, in window pixels.
  static std::vector<std::pair<int, int>>& Warps() {
    static std::vector<std::pair<int, int>> warps;
    return warps;
  }
  std::unique_ptr<engResourceSet> cursors;
  CFindDistinction* distinction = nullptr;
};

TEST_F(Differences, AClickInOnePictureFindsTheObjectOfTheOther) {
  auto object = std::make_unique<ActionObject>();
  object->description = g_WorldObjectRegistry.FindDescription("lamp");
  object->position = engVector(600, 100);
  object->layer = 2;
  CWorldObject* right = object.get();
  // The last field is the right picture, so the lamp exists there only and the left picture has no
  // object at the matching place.
  std::prev(g_WorldObjectRegistry.fields.end())->second.objects.insert(std::move(object));
  ASSERT_TRUE(distinction->Init());
  // 95 + 512 = 607, so this click in the left picture and the next one in the right picture mean
  // the same spot on the lamp.
  EXPECT_EQ(distinction->GetObjectAt(95, 105, distinction, false), right);
  EXPECT_EQ(distinction->GetObjectAt(607, 105, distinction, false), right);
  EXPECT_EQ(distinction->GetObjectAt(300, 300, distinction, false), nullptr);
  ASSERT_EQ(distinction->find_list.size(), 1u);
  ASSERT_NE(distinction->list_game, nullptr);
  EXPECT_EQ(distinction->list_game->GetCount(), 1);
  EXPECT_TRUE(distinction->IsObjectEligible(right));
  // The calls above were queries; this one goes through the mouse input and must end in a recorded
  // find, counted here under the type "light".
  Press(95, 105);
  EXPECT_EQ(distinction->found_counts["light"], 1);
}

TEST_F(Differences, TheMouseStaysInTheRightPictureAtEveryWindowScale) {
  ASSERT_TRUE(distinction->Init());
  // At scale 1 the mouse at (516, 300) is pushed to (518, 300). At scale 2 it is at (1032, 600)
  // and goes to (1036, 600), because 512 + 5 + 1 is added up in logical pixels and multiplied
  // afterwards.
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    g_ScreenScaleX = g_ScreenScaleY = scale;
    g_SystemCursorQuery = [] { return true; };
    bench.kit.Engine().System_SetStateBool(STATE_WINDOWED, false);
    Warps().clear();
    // The engine's mouse is in window pixels: 4 logical pixels into the picture.
    bench.Frame(*game, {(512.0f + 4.0f) * scale, 300.0f * scale});
    // Cursor 10 wide: pushed to the edge + 5 + 1 logical pixels, in window pixels.
    EXPECT_EQ(Warps(), (std::vector<std::pair<int, int>>{
                           {int((512.0f + 5.0f + 1.0f) * scale), int(300.0f * scale)}}));
    // The point mirrored into the left picture is not on the menu button, so the push is plain
    // confinement and not a menu jump.
    EXPECT_EQ(distinction->menu_jump_state, 0);
  }
}

TEST_F(Differences, TheMenuButtonTakesTheMouseAndGivesItBack) {
  ASSERT_TRUE(distinction->Init());
  // The mirrored point (50, 50) lies on "ButtonMenu" (40, 40, 64 x 32).
  bench.Frame(*game, {512.0f + 50.0f, 50.0f});
  // The button spans 40 to 104 across and 40 to 72 down, so (50, 50) is inside. The mouse is moved
  // there from the right picture, and state 1 records that it has to be returned.
  EXPECT_EQ(distinction->menu_jump_state, 1);
  EXPECT_EQ(Warps(), (std::vector<std::pair<int, int>>{{50, 50}}));
  bench.Frame(*game, {60.0f, 60.0f});
  EXPECT_EQ(distinction->menu_jump_state, 1) << "still on the button";
  // Drops the warp of the jump, so that the next check sees the return alone.
  Warps().clear();
  // This point is left of and above the button, which ends the jump: 20 + 512 = 532 across, with
  // the height unchanged.
  bench.Frame(*game, {20.0f, 30.0f});
  EXPECT_EQ(distinction->menu_jump_state, 0);
  EXPECT_EQ(Warps(), (std::vector<std::pair<int, int>>{{512 + 20, 30}})) << "back by (left, top)";
}

TEST_F(Differences, SceneSlotsKeepOnlyTheAloneCopy) {
  ASSERT_TRUE(distinction->Init());
  TGameProgress record;
  // Marker texts in the two slots show whether a save touches them. The scene goes to
  // initial_scene_text instead, and the call still returns false.
  record.scene_text = "kept";
  record.list_scene_text = "kept too";
  EXPECT_FALSE(distinction->SaveStateToRecord(record));
  EXPECT_EQ(record.scene_text, "kept");
  EXPECT_NE(record.initial_scene_text.find("<Scene"), std::string::npos);
  EXPECT_FALSE(distinction->SaveAltStateToRecord(record));
  EXPECT_EQ(record.list_scene_text, "kept too");
  TGameProgress restore;
  restore.initial_scene_text = record.initial_scene_text;
  // Neither marker is a loadable scene, so a restore that succeeds in both replay modes must have
  // relied on initial_scene_text.
  restore.scene_text = "not a scene";
  restore.list_scene_text = "not a scene";
  for (const bool replay : {false, true})
    EXPECT_TRUE(distinction->RestoreFromRecord(&restore, replay));

  // A lantern game that was given a description but no Init is enough here: its alternative save
  // returns false and leaves the slot as it was.
  CFindObjectLantern lantern;
  lantern.SetGameDesc(&desc);
  TGameProgress alt;
  alt.list_scene_text = "kept";
  EXPECT_FALSE(lantern.SaveAltStateToRecord(alt));
  EXPECT_EQ(alt.list_scene_text, "kept");
}

}  // namespace
