// The palette: its file from disk or from the file-system module, taking,
// dipping and using a brush with the mouse, the mini form, paint contact at
// alpha 0.2, the brush cursor, and the flash-in of new brushes and paints in
// frame time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/player/MainResources.h"
#include "app/player/ProfileManager.h"
#include "engine/ResourceSet.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "gui/hud/XPalette.h"
#include "platform/files/DataRoot.h"
#include "support/GuiTestKit.h"
#include "xml/Game.h"

namespace {

constexpr const char* kPaletteFile = "Data/palette.xml";

// Brush 1 (owned) at (10, 10) as a 64x32 square, dipped in paint 2 it is a
// 100x50 picture; paint 2 (owned) is a 4x4 square at (120, 60); brush 2 and
// paint 1 are not owned. Paint 4 (owned only where a test says) is a faint
// 4x4 square at (150, 80): its left two columns just reach the contact
// alpha of 0.2, its right two just miss it. The big back is 200x100 at the
// control's place.
const char* const kPalette =
    "<palette_desc><back_mini>p_back</back_mini><back_big>p_back</back_big>"
    "<Brushes size=\"2\">"
    "<element><type>1</type><mini_sprite>p_mini_brush</mini_sprite><big_sprite>p_brush</big_sprite>"
    "<big_sprite_paint_mask>p_brush</big_sprite_paint_mask><cursor>spt_cursor_hand</cursor>"
    "<position_mini><x>0</x><y>60</y></position_mini><position_big><x>10</x><y>10</y></"
    "position_big>"
    "<paints><element><type>2</type><big_sprite>p_dipped</big_sprite></element></paints></element>"
    "<element><type>3</type><mini_sprite>p_mini_brush</mini_sprite><big_sprite>p_brush</big_sprite>"
    "<position_mini><x>8</x><y>60</y></position_mini><position_big><x>300</x><y>10</y></"
    "position_big>"
    "</element></Brushes>"
    "<Paints size=\"3\">"
    "<element><type>1</type><mini_sprite>p_paint</mini_sprite><big_sprite>p_paint</big_sprite>"
    "<position_mini><x>30</x><y>60</y></position_mini><position_big><x>150</x><y>60</y></"
    "position_big>"
    "</element>"
    "<element><type>2</type><mini_sprite>p_paint</mini_sprite><big_sprite>p_paint</big_sprite>"
    "<position_mini><x>20</x><y>60</y></position_mini><position_big><x>120</x><y>60</y></"
    "position_big>"
    "</element>"
    "<element><type>4</type><mini_sprite>p_faint</mini_sprite><big_sprite>p_faint</big_sprite>"
    "<position_mini><x>40</x><y>60</y></position_mini><position_big><x>150</x><y>80</y></"
    "position_big>"
    "</element></Paints></palette_desc>";

class PaletteTest : public testing::Test {
 protected:
  void SetUp() override {
    // The palette's sprites over the kit's textures, so the draw log names
    // them by texture. A sprite declared without a rectangle is 0 x 0, and
    // nothing would hit it.
    kit.Engine().files["Fixtures/palette.res"] =
        "Sprite p_back { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n"
        "Sprite p_brush { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite p_dipped { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n"
        "Sprite p_paint { texture = \"Fixtures/spt_4x4_mask.png\" rect = 0,0,4,4 }\n"
        "Sprite p_mini_brush { texture = \"Fixtures/spt_4x4.png\" rect = 0,0,4,4 }\n"
        "Sprite p_faint { texture = \"Fixtures/faint.png\" rect = 0,0,4,4 }\n"
        "Font fnt_test { filename = \"Fixtures/fnt_test.fnt\" }\n";
    // 51/255 lies just above 0.2, 50/255 just below.
    std::vector<uint32_t> faint(16);
    for (int i = 0; i < 16; ++i) faint[size_t(i)] = (i % 4) < 2 ? 0x33FFFFFFu : 0x32FFFFFFu;
    kit.Engine().AddPixelTexture("Fixtures/faint.png", 4, 4, std::move(faint));
    g_MainResources = std::make_unique<engResourceSet>("Fixtures/palette.res");
    g_MainFont = g_MainResources->GetFont("fnt_test");
    TProfile profile;
    profile.name = u"painter";
    profile.progress.palette.palette_enabled = 1;
    profile.progress.palette.palette_flag = 1;
    profile.progress.palette.palette_entries = {1};
    profile.progress.palette.palette_extra_entries = {2};
    g_ProfileManager.AddProfile(profile);
    record.palette_on = true;
    g_CurrentGameDesc = &record;
    g_HintEvents = THintEvents{};
  }
  void TearDown() override {
    g_ProfileManager.Clear();
    g_CurrentGameDesc = nullptr;
    g_CurrentGame = nullptr;
    g_CursorSet.SetCursor(0);
    g_HintEvents = THintEvents{};
  }

  TProgressLists& Lists() { return g_ProfileManager.GetCurrentProfile()->progress.palette; }
  CXPalette* Load(bool fromDisk = false) {
    if (fromDisk) {
      const std::filesystem::path path = DataRoot() / kPaletteFile;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path) << kPalette;
    } else {
      kit.AddFile(kPaletteFile, kPalette);
    }
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><type>Palette</type><name>main_palette</name>"
                            "<width>200</width><height>100</height><palette_xml>" +
                            std::string(kPaletteFile) + "</palette_xml></ctrl></ctrls>")));
    return dynamic_cast<CXPalette*>(g_GuiManager.GetDialog(GL_HIDING, "main_palette"));
  }
  // Frames of the mouse at (x, y): a press starts with a frame where the
  // button went down.
  void Frame(float x, float y, bool held, bool press = false) {
    TFrameInput input{.mouseX = x, .mouseY = y};
    if (held) input.held = {1};
    if (press) input.wentDown = {1};
    kit.RunFrame(input, 0.01f);
  }
  // The quads of that texture drawn in the last frame.
  std::vector<TDrawn> Drawn(const std::string& what) const {
    std::vector<TDrawn> found;
    for (const TDrawn& quad : kit.DrawLog())
      if (quad.what == what) found.push_back(quad);
    return found;
  }
  bool DrawnAt(const std::string& what, float x, float y) const {
    for (const TDrawn& quad : Drawn(what))
      if (std::abs(quad.x - x) <= 1.0f && std::abs(quad.y - y) <= 1.0f) return true;
    return false;
  }

  GuiTestKit kit;
  TGame record;
};

TEST_F(PaletteTest, ReadsItsFileFromDiskOrFromTheModuleWithTheMainResourcesSprites) {
  for (bool disk : {true, false}) {
    SCOPED_TRACE(disk ? "disk" : "module");
    CXPalette* palette = Load(disk);
    ASSERT_NE(palette, nullptr);
    const TPaletteDesc& desc = palette->GetDescription();
    ASSERT_EQ(desc.Brushes.size(), 2u);
    ASSERT_EQ(desc.Paints.size(), 3u);
    EXPECT_EQ(desc.spr_back_big, g_MainResources->GetSprite("p_back"));
    EXPECT_EQ(desc.Brushes[0].spr_big_paint_mask, g_MainResources->GetSprite("p_brush"));
    EXPECT_EQ(desc.Brushes[0].paints[0].spr_big, g_MainResources->GetSprite("p_dipped"));
    EXPECT_EQ(palette->FindPaint(2)->spr_mini, g_MainResources->GetSprite("p_paint"));
    std::filesystem::remove(DataRoot() / kPaletteFile);
  }
  CXPalette* palette = Load();
  EXPECT_FALSE(palette->LoadDescription("Data/none.xml"));
  EXPECT_TRUE(palette->GetDescription().Brushes.empty());
}

TEST_F(PaletteTest, TakesDipsUsesAndTakesTheBrushAgain) {
  CXPalette* palette = Load();
  Frame(20, 20, true, true);
  ASSERT_EQ(palette->GetState(), PS_BRUSH_TAKEN);
  EXPECT_EQ(palette->GetSelectedBrush(), palette->FindBrush(1));
  EXPECT_EQ(palette->GetGrabOffset(), engVector(10, 10));
  Frame(300, 300, true);
  EXPECT_TRUE(DrawnAt("spt_64x32", 290, 290));  // follows the mouse at the grab offset

  Frame(130, 65, false);
  Frame(130, 65, true, true);
  ASSERT_EQ(palette->GetState(), PS_BRUSH_PAINTED);
  EXPECT_EQ(palette->GetSelectedPaint(), palette->FindPaint(2));
  EXPECT_TRUE(g_HintEvents.palette_brush_painted);
  int selection[2] = {0, 0};
  EXPECT_EQ(palette->GetSelection(selection), palette->FindBrush(1));
  EXPECT_EQ(selection[0], 1);
  EXPECT_EQ(selection[1], 2);
  Frame(300, 300, false);
  EXPECT_TRUE(DrawnAt("spt_100x50", 290, 290));  // the dipped brush

  Frame(180, 20, true, true);  // on the back, away from the paints
  ASSERT_EQ(palette->GetState(), PS_BRUSH_USED);
  Frame(300, 300, false);
  EXPECT_TRUE(DrawnAt("spt_100x50", 10, 10));  // lies at the brush's place
  EXPECT_EQ(palette->GetPaintPoint(), engVector(-10, -5));

  Frame(20, 20, true, true);
  EXPECT_EQ(palette->GetState(), PS_BRUSH_PAINTED);
  EXPECT_EQ(palette->GetSelectedPaint(), palette->FindPaint(2));
}

TEST_F(PaletteTest, TheMiniFormForcesIdleAndAProfileWithoutPaintsTakesNothing) {
  CXPalette* palette = Load();
  Frame(20, 20, true, true);
  ASSERT_EQ(palette->GetState(), PS_BRUSH_TAKEN);
  g_CurrentGameDesc = nullptr;
  Frame(20, 20, true);
  EXPECT_TRUE(palette->IsMini());
  EXPECT_EQ(palette->GetState(), PS_IDLE);

  g_CurrentGameDesc = &record;
  Lists().palette_extra_entries.clear();
  palette->ClearSelection();
  Frame(20, 20, false);
  Frame(20, 20, true, true);
  EXPECT_EQ(palette->GetState(), PS_IDLE);
}

TEST_F(PaletteTest, PaintContactContainsAndTheBrushCursor) {
  CXPalette* palette = Load();
  Frame(0, 0, false);  // big form
  Frame(20, 20, true, true);
  ASSERT_EQ(palette->GetSelectedBrush(), palette->FindBrush(1));
  // The brush (64x32) lies at the point less the grab offset (10, 10); its
  // right edge reaches paint 2 (120..124, 60..64) from x 67, its bottom
  // from y 39. Of the faint paint only columns 150 and 151 count.
  Lists().palette_extra_entries = {2, 4};
  struct Row {
    float x, y;
    bool touches;
  } rows[] = {{130, 65, true},  {67, 39, true},    {66, 39, false}, {67, 38, false},
              {135, 55, false}, {300, 300, false}, {161, 80, true}, {162, 80, false}};
  for (const Row& row : rows)
    EXPECT_EQ(palette->PaintAt({row.x, row.y}) != nullptr, row.touches) << row.x << "," << row.y;

  EXPECT_TRUE(palette->Contains(150, 90));   // the back
  EXPECT_TRUE(palette->Contains(122, 62));   // a paint over the back
  EXPECT_FALSE(palette->Contains(250, 90));  // outside
  Lists().palette_enabled = 0;
  EXPECT_FALSE(palette->Contains(150, 90));
  Lists().palette_enabled = 1;

  CBaseGame game;
  g_CurrentGame = &game;
  EXPECT_TRUE(palette->UpdateBrushCursor({20, 20}));
  const int cursor = g_CursorSet.FindCursor("spt_cursor_hand");
  EXPECT_NE(cursor, -1);
  EXPECT_EQ(palette->GetCursor(), cursor);
  EXPECT_EQ(game.cursor_index, cursor);
  EXPECT_FALSE(palette->UpdateBrushCursor({180, 90}));
}

TEST_F(PaletteTest, NewBrushesAndPaintsFlashInFrameTimeEachOnItsOwn) {
  g_CurrentGameDesc = nullptr;  // the mini form
  CXPalette* palette = Load();
  ASSERT_NE(palette, nullptr);
  Frame(500, 500, false);
  EXPECT_EQ(Drawn("spt_4x4").size(), 1u);  // brush 1
  Lists().palette_entries = {1, 3};
  int firstBrushFrame = -1, firstPaintFrame = -1, brushDone = -1, paintDone = -1;
  for (int frame = 1; frame <= 500; ++frame) {
    if (frame == 100) Lists().palette_extra_entries = {2, 1};
    Frame(500, 500, false);
    const std::vector<TDrawn> brushes = Drawn("spt_4x4");
    const std::vector<TDrawn> paints = Drawn("spt_4x4_mask");
    if (!brushes.empty() && firstBrushFrame < 0 && brushes.size() == 2 &&
        (brushes[0].argb >> 24) < 255) {
      firstBrushFrame = frame;
      EXPECT_NEAR(double(brushes[0].argb >> 24), 2.4, 1.01);
    }
    if (brushDone < 0 && brushes.size() == 2 && (brushes[0].argb >> 24) == 255) brushDone = frame;
    if (firstPaintFrame < 0 && frame > 100 && !paints.empty() && (paints[0].argb >> 24) < 255)
      firstPaintFrame = frame;
    if (paintDone < 0 && paints.size() == 2 && (paints[0].argb >> 24) == 255) paintDone = frame;
    if (frame > 1 && frame < 200) {
      ASSERT_TRUE(brushes.empty()) << frame;
    }
    if (frame >= 100 && frame < 299) {
      ASSERT_TRUE(paints.empty()) << frame;
    }
    if (frame == 350) {
      EXPECT_TRUE(g_HintEvents.palette_first_paint);
    }
  }
  // Nothing for 2 s, then 240 per second up to 250: about 1.05 s more.
  EXPECT_NEAR(firstBrushFrame, 201, 1);
  EXPECT_NEAR(firstPaintFrame, 301, 1);
  EXPECT_NEAR(brushDone, 201 + 105, 2);
  EXPECT_NEAR(paintDone, 301 + 105, 2);
  // Acknowledged once: no flash again.
  Frame(500, 500, false);
  ASSERT_EQ(Drawn("spt_4x4").size(), 2u);
  EXPECT_EQ(Drawn("spt_4x4")[0].argb >> 24, 255u);
}

}  // namespace
