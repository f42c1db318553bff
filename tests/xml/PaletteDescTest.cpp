// The palette description: brushes holding their paints, and the bound on
// how deep paints may nest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "XmlTestUtil.h"
#include "support/TempDir.h"
#include "xml/DescriptionFile.h"
#include "xml/PaletteDesc.h"

namespace {

// An element of the given type holding `levels` - 1 levels of paints below it.
std::string NestedElement(int levels, int type = 1) {
  std::string text = "<element><type>" + std::to_string(type) + "</type>";
  if (levels > 1) text += "<paints>" + NestedElement(levels - 1, type + 1) + "</paints>";
  return text + "</element>";
}

std::string PaletteWithBrush(int levels) {
  return "<palette_desc><back_big>big</back_big><Brushes>" + NestedElement(levels) +
         "</Brushes><Paints>" + NestedElement(1, 100) + "</Paints></palette_desc>";
}

int Levels(const TPaletteElementXML& element) {
  int deepest = 0;
  for (const auto& paint : element.paints) deepest = std::max(deepest, Levels(paint));
  return 1 + deepest;
}

TEST(PaletteDesc, FileWithNestedPaints) {
  TempDir dir;
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  dir.Write("Data/palette.xml",
            "<palette_desc><default_active>1</default_active><back_mini>mini</back_mini>"
            "<position_big><x>4</x><y>5</y></position_big>"
            "<Brushes size=\"2\">"
            "<element><type>1</type><cursor>brush</cursor><paints>"
            "<element><type>7</type><big_sprite>dipped</big_sprite><paints>"
            "<element><type>8</type></element></paints></element></paints></element>"
            "<element><type>2</type></element></Brushes>"
            "<Paints><element><type>7</type><mini_sprite>red</mini_sprite></element></Paints>"
            "</palette_desc>");
  TPaletteDesc palette;
  EXPECT_TRUE(ReadDescriptionFile("Data/palette.xml", kPaletteDescRoot, &palette));
  TPaletteDesc other;
  EXPECT_FALSE(ReadDescriptionFile("Data/palette.xml", "Palette_desc", &other));
  std::filesystem::current_path(old);

  EXPECT_EQ(other, TPaletteDesc{});
  EXPECT_TRUE(palette.default_active);
  EXPECT_EQ(palette.back_mini, "mini");
  EXPECT_EQ(palette.position_big, engVector(4, 5));
  ASSERT_EQ(palette.Brushes.size(), 2u);
  const TPaletteElementXML& brush = palette.Brushes[0];
  EXPECT_EQ(brush.cursor, "brush");
  ASSERT_EQ(brush.paints.size(), 1u);
  EXPECT_EQ(brush.paints[0].big_sprite, "dipped");
  ASSERT_EQ(brush.paints[0].paints.size(), 1u);
  EXPECT_EQ(brush.paints[0].paints[0].type, 8);
  EXPECT_TRUE(palette.Brushes[1].paints.empty());
  ASSERT_EQ(palette.Paints.size(), 1u);
  EXPECT_EQ(palette.Paints[0].mini_sprite, "red");
  EXPECT_EQ(palette.Paints[0].spr_mini, nullptr);
}

TEST(PaletteDesc, PaintsNestNoDeeperThanTheCap) {
  const struct {
    int levels;
    int kept;
  } cases[] = {
      {kMaxPaletteElementDepth, kMaxPaletteElementDepth},
      {kMaxPaletteElementDepth + 1, kMaxPaletteElementDepth},
      {kMaxPaletteElementDepth + 50, kMaxPaletteElementDepth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    TPaletteDesc palette;
    // The cut falls inside optional lists, so the record itself reads.
    EXPECT_TRUE(ReadText(PaletteWithBrush(c.levels), &palette));
    ASSERT_EQ(palette.Brushes.size(), 1u);
    EXPECT_EQ(Levels(palette.Brushes[0]), c.kept);
    EXPECT_EQ(palette.Brushes[0].type, 1);
    // Members after a cut list still read.
    ASSERT_EQ(palette.Paints.size(), 1u);
    EXPECT_EQ(palette.Paints[0].type, 100);
  }

  // A cut read leaves the count where it was: the next file reads in full,
  // and an element read on its own counts from one.
  TPaletteDesc again;
  EXPECT_TRUE(ReadText(PaletteWithBrush(kMaxPaletteElementDepth), &again));
  EXPECT_EQ(Levels(again.Brushes[0]), kMaxPaletteElementDepth);
  TPaletteElementXML element;
  EXPECT_TRUE(ReadText(NestedElement(kMaxPaletteElementDepth + 3), &element));
  EXPECT_EQ(Levels(element), kMaxPaletteElementDepth);
}

}  // namespace
