// The palette flower with the HUD's palette on layer 2: a petal the
// palette does not match only opens its description; in-order and
// out-of-order presses finish a level and open the next; the saved level
// and lit petals come back, the rest of the level finishing it; a saved
// petal index outside the flower is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PressBench.h"
#include "app/player/MainResources.h"
#include "engine/ResourceSet.h"
#include "games/CurrentGame.h"
#include "games/GameDialogs.h"
#include "games/GameHudQueries.h"
#include "minigames/PaletteFlower.h"
#include "xml/Game.h"

namespace {

constexpr const char* kPaletteFile = "Data/flower_palette.xml";

// Brush 1 (64 x 32 at (10, 10) of the palette) and paint 2 (4 x 4 at
// (120, 60)); the palette stands at (600, 300), below the petals.
const char* const kPalette =
    "<palette_desc><back_mini>p_back</back_mini><back_big>p_back</back_big>"
    "<Brushes size=\"1\"><element><type>1</type><mini_sprite>p_brush</mini_sprite>"
    "<big_sprite>p_brush</big_sprite><big_sprite_paint_mask>p_brush</big_sprite_paint_mask>"
    "<position_big><x>10</x><y>10</y></position_big></element></Brushes>"
    "<Paints size=\"1\"><element><type>2</type><mini_sprite>p_paint</mini_sprite>"
    "<big_sprite>p_paint</big_sprite><position_big><x>120</x><y>60</y></position_big>"
    "</element></Paints></palette_desc>";

class PaletteFlower : public PressBench {
 public:
  void SetUp() override {
    PressBench::SetUp();
    bench.kit.Engine().files["Fixtures/flower_main.res"] =
        "Sprite p_back { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n"
        "Sprite p_brush { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite p_paint { texture = \"Fixtures/spt_4x4_mask.png\" rect = 0,0,4,4 }\n"
        "Font fnt_test { filename = \"Fixtures/fnt_test.fnt\" }\n";
    g_MainResources = std::make_unique<engResourceSet>("Fixtures/flower_main.res");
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
    lists.palette_entries = {1};
    lists.palette_extra_entries = {2};
    desc.palette_on = true;
    g_CurrentGameDesc = &desc;
    shown.clear();
    g_GameDialogs.showObjectDescription = [](CXDialog*, const std::string& path) {
      shown.push_back(path);
      return true;
    };
  }

  // Two levels of three petals wanting brush 1 in paint 2; with odd,
  // petal 5 wants paint 3, which the palette lacks.
  static std::vector<TSpriteStates> Petals(bool odd) {
    std::vector<TSpriteStates> petals = Row(6);
    for (size_t i = 0; i < petals.size(); ++i) {
      petals[i].mutex = i < 3 ? 0 : 1;
      petals[i].brush = 1;
      petals[i].paint = odd && i == 5 ? 3 : 2;
      petals[i].dialog = "Dialogs/petal" + std::to_string(i) + ".xml";
    }
    return petals;
  }
  static std::string Members() {
    return "<user_particle1>Get_Hint</user_particle1><user_particle2>fx_test</user_particle2>"
           "<wait_press_demo>0.02</wait_press_demo><wait_demo_step>0.05</wait_demo_step>"
           "<pause_time>0.1</pause_time>";
  }
  std::unique_ptr<CPaletteFlower> Flower(bool odd = false) {
    auto game = MakeWith<CPaletteFlower>(Petals(odd), Members());
    Input(*game);
    return game;
  }
  void Input(CPaletteFlower& game) {
    ASSERT_TRUE(Until(game, [&] { return game.phase == CPressButtonsGame::INPUT; }));
  }
  // Takes the brush, then dips it in the paint.
  void Dip(CBaseGame& game) {
    Click(game, {620, 320});
    Click(game, {730, 365});
  }
  // The player closes the description the press opened.
  void CloseDescription() {
    auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "hint_obj_dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsVisible());
    dialog->Close(false);
  }
  static std::vector<int> Looks(const CPaletteFlower& game) {
    std::vector<int> looks;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States) looks.push_back(e.kind);
    return looks;
  }
  // Presses the petal over its over look (no press takes an inactive one).
  void PressInactive(CBaseGame& game, size_t i) {
    for (int n = 0; n < 20; ++n) Frame(game, {Centre(i).x, Centre(i).y});
    Click(game, Centre(i));
    for (int n = 0; n < 20; ++n) Frame(game, {-500, -500});
  }

  static std::vector<std::string> shown;
};

std::vector<std::string> PaletteFlower::shown;

TEST_F(PaletteFlower, MismatchedPaletteOnlyOpensThePetalsDescription) {
  auto game = Flower(true);
  int selection[2] = {0, 0};
  EXPECT_TRUE(QueryPaletteSelection(selection));
  EXPECT_EQ(selection[0], -1) << "no brush";
  EXPECT_EQ(selection[1], -1);
  PressInactive(*game, 0);
  EXPECT_EQ(shown, std::vector<std::string>{"Dialogs/petal0.xml"});
  EXPECT_TRUE(game->pressed.empty());
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].kind, 0);
  CloseDescription();

  Dip(*game);
  ASSERT_TRUE(QueryPaletteSelection(selection));
  EXPECT_EQ(selection[0], 1);
  EXPECT_EQ(selection[1], 2);
  ASSERT_TRUE(Press(*game, 0));
  EXPECT_EQ(game->pressed, std::vector<int>{0});
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].kind, 3) << "lit";
  // The brush in another paint than the petal's.
  PressInactive(*game, 5);
  EXPECT_EQ(shown, (std::vector<std::string>{"Dialogs/petal0.xml", "Dialogs/petal5.xml"}));
  EXPECT_EQ(game->pressed, std::vector<int>{0});
  CloseDescription();
}

TEST_F(PaletteFlower, LevelsFinishInOrderAndWithOnePetalOutOfOrder) {
  for (const std::vector<size_t>& order : {std::vector<size_t>{0, 1, 2}, {1, 0, 2}}) {
    SCOPED_TRACE(std::to_string(order[0]) + " first");
    bench.emitters.clear();
    auto game = Flower();
    Dip(*game);
    for (size_t i : order) {
      EXPECT_EQ(game->level, 0);
      ASSERT_TRUE(Press(*game, i)) << i;
    }
    EXPECT_EQ(game->level, 1);
    EXPECT_TRUE(Emitted("start fx_test")) << "the level's right effect";
    EXPECT_FALSE(game->IsCompleted());
    EXPECT_EQ(game->answer, (std::vector<int>{3, 4, 5}));
    Input(*game);
    EXPECT_EQ(Looks(*game), (std::vector<int>{3, 3, 3, 0, 0, 0}));
  }
}

TEST_F(PaletteFlower, SavedLevelAndLitPetalsComeBackAndTheRestFinishesIt) {
  auto game = Flower();
  Dip(*game);
  for (size_t i : {0u, 1u, 2u}) ASSERT_TRUE(Press(*game, i));
  Input(*game);
  ASSERT_TRUE(Press(*game, 4));  // out of order: lit, out of the answer
  EXPECT_EQ(game->answer, (std::vector<int>{3, 5}));
  const std::string text = game->SaveState();
  game.reset();

  bool restored = false;
  auto back = Restore<CPaletteFlower>(text, &restored);
  ASSERT_TRUE(restored) << text;
  EXPECT_EQ(back->level, 1);
  EXPECT_TRUE(back->restored);
  EXPECT_EQ(back->answer, (std::vector<int>{3, 5})) << "the lit petal stays out";
  EXPECT_EQ(Looks(*back), (std::vector<int>{3, 3, 3, 0, 3, 0}));
  EXPECT_FALSE(back->IsCompleted());
  Input(*back);
  ASSERT_TRUE(Press(*back, 3));
  ASSERT_TRUE(Press(*back, 5));
  EXPECT_TRUE(back->IsCompleted());
  EXPECT_EQ(Looks(*back), (std::vector<int>{3, 3, 3, 3, 3, 3}));

  // A petal index outside the flower refuses the text: nothing changes.
  auto other = Flower();
  EXPECT_FALSE(
      other->LoadState("<Serialize><disabled><int_array><param>9</param></int_array></disabled>"
                       "<current>1</current></Serialize>"));
  EXPECT_EQ(other->level, 0);
  EXPECT_FALSE(other->restored);
  EXPECT_EQ(other->answer, (std::vector<int>{0, 1, 2}));
}

}  // namespace
