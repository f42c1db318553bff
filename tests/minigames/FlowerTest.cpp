// The flower painting with the HUD's palette on layer 2: the ring order of a
// group (from any flower round), a flower painted out of turn marked wrong
// for half a second with its error note, the groups' finished looks and the
// bonus note, the painting stopped over another open window but not over
// its own, a flower of five pictures stopping the painting, the dialog note
// without a brush, the field origin, and the saved looks, group and run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "app/player/MainResources.h"
#include "engine/ResourceSet.h"
#include "games/CurrentGame.h"
#include "games/GameDialogs.h"
#include "gui/GuiManager.h"
#include "gui/hud/XPalette.h"
#include "minigames/Flower.h"
#include "xml/Game.h"

namespace {

// Paints groups of flowers with a brush taken from the HUD's palette and checks the looks, the
// current group and the notes that open. SetUp must run in order: pictures and palette description
// first, then the HUD that reads them, then the profile entries that match the palette's brush and
// paint. In a test, Dip loads the brush and Paint carries it from flower to flower, while the game
// keeps the run painted so far. A completed ring moves the game on to the next group; a wrong
// flower clears the run.
constexpr const char* kPaletteFile = "Data/paint_palette.xml";

// Brush 1 (64 x 32 at (10, 10) of the palette) and paint 2 (4 x 4 at
// (120, 60)); the palette stands at (600, 300), below the flowers.
const char* const kPalette =
    "<palette_desc><back_mini>p_back</back_mini><back_big>p_back</back_big>"
    "<Brushes size=\"1\"><element><type>1</type><mini_sprite>p_brush</mini_sprite>"
    "<big_sprite>p_brush</big_sprite><big_sprite_paint_mask>p_brush</big_sprite_paint_mask>"
    "<position_big><x>10</x><y>10</y></position_big></element></Brushes>"
    "<Paints size=\"1\"><element><type>2</type><mini_sprite>p_paint</mini_sprite>"
    "<big_sprite>p_paint</big_sprite><position_big><x>120</x><y>60</y></position_big>"
    "</element></Paints></palette_desc>";

class Flower : public TurningBench {
 public:
  void SetUp() override {
    TurningBench::SetUp();
    // A reference to the script the base fixture uses: the sprites are appended to it, and the
    // resource set is then built anew below, so that it knows them.
    std::string& script = bench.kit.Engine().files["Fixtures/puzzles.res"];
    for (int k = 0; k < 6; ++k)
      script += "Sprite look" + std::to_string(k) +
                " { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n";
    script += "Sprite window_back { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
    bench.kit.Engine().files["Fixtures/paint_main.res"] =
        "Sprite p_back { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n"
        "Sprite p_brush { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite p_paint { texture = \"Fixtures/spt_4x4_mask.png\" rect = 0,0,4,4 }\n"
        "Font fnt_test { filename = \"Fixtures/fnt_test.fnt\" }\n";
    // Built only after its script is in place, and before the font is fetched from it.
    g_MainResources = std::make_unique<engResourceSet>("Fixtures/paint_main.res");
    g_MainFont = g_MainResources->GetFont("fnt_test");
    bench.kit.AddFile(kPaletteFile, kPalette);
    ASSERT_TRUE(bench.LoadHud(
        bench.RightMenu(GameBench::Text("place_desc") + GameBench::Button("ButtonHint")) +
        GameBench::Dialog("hint_obj_dialog", nullptr) +
        "<ctrl><type>Palette</type><name>main_palette</name><pos x=\"600\" y=\"300\"/>"
        "<width>200</width><height>100</height><palette_xml>" +
        kPaletteFile + "</palette_xml></ctrl>"));
    TProgressLists& lists = bench.Profile().progress.palette;
    lists.palette_enabled = lists.palette_flag = 1;
    // These numbers match the types in the palette description: 1 is the brush and 2 the paint.
    lists.palette_entries = {1};
    lists.palette_extra_entries = {2};
    desc.palette_on = true;
    g_CurrentGameDesc = &desc;
    // The list is static and outlives each test, so it must be emptied before the next one counts
    // its notes.
    notes.clear();
    // Replaces the opening of a note by a record of its path. The lambda captures nothing, which
    // is why notes is static.
    g_GameDialogs.showObjectDescription = [](CXDialog*, const std::string& path) {
      notes.push_back(path);
      return true;
    };
  }

  // Four flowers of group 0 with sequences 0-3 (element i has sequence
  // order[i]) 150 apart from (100, 100), and one flower of group 1; six
  // looks each, or `pictures`.
  std::unique_ptr<CFlower> Make(std::vector<int> order = {0, 1, 2, 3}, size_t pictures = 6) {
    std::vector<TSpriteStates> elements;
    // One more than the order holds: the last flower is the lone member of group 1.
    for (size_t i = 0; i < order.size() + 1; ++i) {
      std::vector<std::string> looks;
      for (size_t k = 0; k < pictures; ++k) looks.push_back("look" + std::to_string(k));
      TSpriteStates e = Element(100.0f + 150.0f * float(i), 100.0f, looks);
      e.mutex = i < order.size() ? 0 : 1;
      e.sequence = i < order.size() ? order[i] : 0;
      e.dialog = "Notes/flower" + std::to_string(i) + ".xml";
      e.error_dialog = "Notes/wrong" + std::to_string(i) + ".xml";
      elements.push_back(e);
    }
    return MakeWith<CFlower>(elements, "<bonus_matrix>Notes/bonus.xml</bonus_matrix>");
  }
  // Takes the brush, then dips it in the paint.
  void Dip(CBaseGame& game) {
    // The brush lies at (600 + 10, 300 + 10), so this press takes it 10, 10 from its corner.
    Click(game, {620, 320});
    // The grabbed brush now has its corner at (720, 355) and covers the paint at (720, 360),
    // though the pointer itself is beside the paint.
    Click(game, {730, 365});
  }
  // The brush (grabbed 10, 10 into it) over flower i, pressed.
  static engVector Over(const CFlower& game, size_t i) {
    // Less the grab of 10, 10 the brush's corner is at (120, 110) for flower 0. Its 64 x 32 then
    // lies wholly inside the flower, which spans 100 to 200 by 100 to 150.
    return game.board.field_data.position + engVector(130.0f + 150.0f * float(i), 120.0f);
  }
  void PaintFlower(CFlower& game, size_t i) {
    Hold(game, Over(game, i), 0);
    // A frame without a button first, so that the click begins with the brush already over this
    // flower.
    Frame(game, {Over(game, i).x, Over(game, i).y});
    Click(game, Over(game, i));
  }
  void Paint(CFlower& game, const std::vector<size_t>& flowers) {
    for (size_t i : flowers) PaintFlower(game, i);
  }
  static std::vector<int> Looks(const CFlower& game) {
    std::vector<int> looks;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
      looks.push_back(CFlower::ShownLook(e));
    return looks;
  }
  static CXPalette* Palette() {
    // Gives null when the layer holds no such dialog or it is of another type.
    return dynamic_cast<CXPalette*>(g_GuiManager.GetDialog(2, "main_palette"));
  }

  static std::vector<std::string> notes;
};

std::vector<std::string> Flower::notes;

TEST_F(Flower, TheRingFromAnyFlowerRoundFinishesTheGroupWithTheBonusNote) {
  auto game = Make();
  Dip(*game);
  Paint(*game, {2, 3, 0});
  // Sequences 2, 3 and 0 are painted (3), and flower 1 still waits (1). The flower of group 1
  // shows 0 until its group's turn comes.
  EXPECT_EQ(Looks(*game), (std::vector<int>{3, 1, 3, 3, 0}));
  EXPECT_EQ(game->group, 0);
  PaintFlower(*game, 1);
  EXPECT_EQ(game->group, 1);
  // Closing the ring gives the whole group its finished look, 5, and group 1 changes from 0 to 1.
  EXPECT_EQ(Looks(*game), (std::vector<int>{5, 5, 5, 5, 1}));
  EXPECT_EQ(notes, std::vector<std::string>{"Notes/bonus.xml"});
  EXPECT_FALSE(game->IsSolved());
  PaintFlower(*game, 4);
  EXPECT_TRUE(game->IsSolved());
  EXPECT_EQ(notes.size(), 1u) << "group 1 finishes without a note";
}

TEST_F(Flower, AFlowerOutOfTurnIsMarkedWrongForHalfASecond) {
  auto game = Make();
  Dip(*game);
  // After sequence 2 the ring asks for 3, so 0 is out of turn. That also undoes flower 2 and
  // leaves the run empty.
  Paint(*game, {2, 0});
  EXPECT_EQ(Looks(*game)[0], CFlower::kWrong);
  EXPECT_EQ(Looks(*game)[2], CFlower::kUnpainted);
  EXPECT_EQ(notes, std::vector<std::string>{"Notes/wrong0.xml"});
  EXPECT_TRUE(game->painted.empty());
  Hold(*game, {900, 700}, 0);
  // 28 frames are about 0.47 s; the 6 that follow bring it to about 0.57 s, past the half second.
  for (int i = 0; i < 28; ++i) Frame(*game, {900, 700});  // under half a second
  EXPECT_EQ(Looks(*game)[0], CFlower::kWrong);
  for (int i = 0; i < 6; ++i) Frame(*game, {900, 700});
  EXPECT_EQ(Looks(*game)[0], CFlower::kUnpainted);
  Paint(*game, {1, 2, 3, 0});
  EXPECT_EQ(game->group, 1);
}

TEST_F(Flower, SequenceNumbersNotElementOrderMakeTheRing) {
  // By index the clicks 3, 2, 0, 1 would break the ring at the second flower; only the sequences
  // make them a ring.
  auto game = Make({3, 0, 2, 1});
  Dip(*game);
  Paint(*game, {3, 2, 0, 1});  // sequences 1, 2, 3, 0
  EXPECT_EQ(game->group, 1);
}

TEST_F(Flower, WithoutABrushAPressOpensTheFlowersNote) {
  auto game = Make();
  Click(*game, {150, 125});
  EXPECT_EQ(notes, std::vector<std::string>{"Notes/flower0.xml"});
  // With no brush taken, even the current group shows look 0, not the 1 seen after dipping.
  EXPECT_EQ(Looks(*game)[0], 0) << "nothing painted";
}

TEST_F(Flower, AnotherOpenWindowStopsThePaintingAndHidesTheBrushItsOwnDoesNot) {
  auto game = Make();
  TGame own, other;
  own.window_game = game.get();
  game->window_back_sprite = g_WorldObjectRegistry.GetLocationSprite("window_back");
  // The back is 200 x 100, so this window spans x 0 to 200 and y 60 to 160 and holds all of flower
  // 0.
  game->window_back_pos = {0, 60};  // under the first flower
  CFlower otherGame;
  other.window_game = &otherGame;
  otherGame.window_back_sprite = game->window_back_sprite;
  // Spans x 400 to 600, which covers flower 2 at 400 to 500.
  otherGame.window_back_pos = {400, 60};  // under the third flower
  desc.open_windows = {{1, &own}, {2, &other}};
  Dip(*game);
  PaintFlower(*game, 0);
  EXPECT_TRUE(Palette()->DrawsBrush());
  EXPECT_EQ(Looks(*game)[0], CFlower::kPainted);
  PaintFlower(*game, 2);
  EXPECT_FALSE(Palette()->DrawsBrush());
  EXPECT_EQ(Looks(*game)[2], CFlower::kUnpainted);
  // The description belongs to the fixture and outlives this test, while the windows it points to
  // are locals, so the pointers must go first.
  desc.open_windows.clear();
  game->window_back_sprite = nullptr;
}

TEST_F(Flower, AFlowerOfFivePicturesStopsThePainting) {
  // Five pictures give looks 0 to 4, so the finished look 5 does not exist. The ring painted below
  // is in the right order, yet nothing may be recorded.
  auto game = Make({0, 1, 2, 3}, 5);
  Dip(*game);
  Paint(*game, {0, 1, 2, 3});
  EXPECT_EQ(game->group, 0);
  EXPECT_TRUE(game->painted.empty());
}

TEST_F(Flower, TheBrushTestGoesThroughTheFieldOrigin) {
  auto game = Make();
  // Moves the flowers on the screen but not the palette, so Dip keeps its points while Over
  // follows the field.
  game->board.field_data.position = {100, 50};
  Dip(*game);
  Paint(*game, {1, 2});
  EXPECT_EQ(Looks(*game), (std::vector<int>{1, 3, 3, 1, 0}));
}

TEST_F(Flower, LooksGroupAndThePaintedRunAreRestoredAndBadTextsRefused) {
  auto game = Make();
  Dip(*game);
  // A half-finished run that has already wrapped from 3 to 0, so its order matters when it is
  // restored.
  Paint(*game, {3, 0});
  const std::string text = game->SaveState();
  // The window closed: the palette goes back to its mini form.
  desc.palette_on = false;
  Frame(*game);
  desc.palette_on = true;
  auto restored = Make();
  ASSERT_TRUE(restored->LoadState(text.c_str()));
  EXPECT_EQ(Looks(*restored), Looks(*game));
  EXPECT_EQ(restored->painted, game->painted);
  EXPECT_EQ(Palette()->GetSelectedBrush(), nullptr) << "the brush is put back";
  Dip(*restored);
  // The run goes on from the restored 3, 0. If it were lost, these two flowers alone could not
  // finish the group.
  Paint(*restored, {1, 2});
  EXPECT_EQ(restored->group, 1);

  const auto entry = [](int look, int first, int group) {
    return "<level_sprite><spt_number>" + std::to_string(look) + "</spt_number><spt_name/>" +
           "<coord><x>0</x><y>0</y></coord><coormove>" + std::to_string(first) +
           "</coormove><activflower>" + std::to_string(group) + "</activflower><angle>0</angle>" +
           "</level_sprite>";
  };
  // A flower whose pictures are all missing saves look 0 and reads it back.
  const std::string none = Make({0, 1, 2, 3}, 0)->SaveState();
  EXPECT_TRUE(Make({0, 1, 2, 3}, 0)->LoadState(none.c_str()));

  for (const std::string& bad :
       {entry(1, -1, 3), entry(1, 4, 0), entry(6, -1, 0), entry(1, -2, 0), entry(-1, -1, 0)}) {
    // A fresh game for each text, so nothing left by one refusal can affect the next.
    auto fresh = Make();
    const std::string text = "<Serialize size=\"1\">" + bad + "</Serialize>";
    EXPECT_FALSE(fresh->LoadState(text.c_str())) << bad;
    EXPECT_EQ(fresh->group, 0);
  }
}

}  // namespace
