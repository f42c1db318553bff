// The text form of effects: sizes come from the images, and lines that
// cannot be used are refused with their number.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/particles/EffectFile.h"
#include "platform/particles/EffectText.h"
#include "support/PngFixture.h"

namespace {

// The sizes differ on purpose: 24 x 12 for dot.png and 8 x 8 for ring.png are the numbers the
// tests below expect back, so a change here has to be carried over to them.
const std::map<std::string, std::vector<uint8_t>> kImages = {
    {"dot.png", EncodePng(24, 12, std::vector<uint32_t>(24 * 12, 0xFFFFFFFFu))},
    {"ring.png", EncodePng(8, 8, std::vector<uint32_t>(8 * 8, 0x80FFFFFFu))},
};

// Plays the image reader that the parser calls by file name. Answering nullopt for an unknown name
// is what brings out the "cannot read image" error in the table.
std::optional<std::vector<uint8_t>> Serve(const std::string& name) {
  const auto it = kImages.find(name);
  if (it == kImages.end()) return std::nullopt;
  return it->second;
}

const char* const kSource = R"(# comment line
[image dot]
file = dot.png
frames = 2 1
[image ring]
embed = ring.png   # carried in the file

[emitter]
shape = ring
radius = 20
inner_radius = 5
rate = 0:10 1:30
burst = 0.5 12

[type sparks]
image = ring
life = 0.5
colour = 0:FF8000 1:0080FF
frame = animated 0
[type dots]
image = dot
frame = random
)";

TEST(ParticleEffectText, SizesComeFromTheImagesAndEmbeddedBytesAreCarried) {
  fxEffectDesc effect;
  std::string error;
  ASSERT_TRUE(fxParseEffectText(kSource, Serve, effect, error)) << error;
  ASSERT_EQ(effect.images.size(), 2u);
  EXPECT_EQ(effect.images[0].fileName, "dot.png");
  // A "file" image keeps just its name, while "embed" copies the bytes into the effect.
  EXPECT_TRUE(effect.images[0].png.empty());
  EXPECT_EQ(effect.images[0].width, 24);
  EXPECT_EQ(effect.images[0].height, 12);
  EXPECT_EQ(effect.images[0].framesX, 2);
  EXPECT_EQ(effect.images[1].png, kImages.at("ring.png"));
  EXPECT_EQ(effect.images[1].width, 8);
  ASSERT_EQ(effect.emitters.size(), 1u);
  const fxEmitterDesc& emitter = effect.emitters[0];
  EXPECT_EQ(emitter.shape, fxShape::Ring);
  EXPECT_EQ(emitter.shapeA, 20.0f);
  EXPECT_EQ(emitter.shapeB, 5.0f);
  EXPECT_EQ(emitter.rate, (std::vector<fxKey>{{0, 10}, {1, 30}}));
  EXPECT_EQ(emitter.bursts, (std::vector<fxBurst>{{0.5f, 12}}));
  ASSERT_EQ(emitter.types.size(), 2u);
  // The image name has become an index into effect.images: ring is the second section, hence 1.
  EXPECT_EQ(emitter.types[0].image, 1);
  // A single number after "life" sets both ends of the range.
  EXPECT_EQ(emitter.types[0].lifeMin, 0.5f);
  EXPECT_EQ(emitter.types[0].lifeMax, 0.5f);
  EXPECT_EQ(emitter.types[0].colour, (std::vector<fxColourKey>{{0, 0xFF8000}, {1, 0x0080FF}}));
  EXPECT_EQ(emitter.types[0].frameMode, fxFrameMode::Animated);
  EXPECT_EQ(emitter.types[1].frameMode, fxFrameMode::Random);

  // Printed and parsed again without any image file: the same bytes.
  fxEffectDesc again;
  // With no reader to ask, this parse depends on the printed text carrying the sizes and the
  // embedded bytes itself. Comparing the written files covers whatever the writer stores in one
  // check.
  ASSERT_TRUE(fxParseEffectText(fxPrintEffectText(effect), nullptr, again, error)) << error;
  EXPECT_EQ(fxWriteEffect(again), fxWriteEffect(effect));
}

struct BadText {
  const char* text;
  const char* error;
};

class ParticleEffectTextBad : public testing::TestWithParam<BadText> {};

TEST_P(ParticleEffectTextBad, IsRefusedWithItsLine) {
  fxEffectDesc effect;
  std::string error;
  EXPECT_FALSE(fxParseEffectText(GetParam().text, Serve, effect, error));
  EXPECT_EQ(error, GetParam().error);
  // Several rows fail after an [emitter] line was already read, so this checks that a refused text
  // leaves no half-built emitter behind.
  EXPECT_TRUE(effect.emitters.empty());
}

const BadText kBadTexts[] = {
    {"duration = 1\n", "line 1: a key before the first section"},
    {"[type x]\n", "line 1: a type before the first emitter"},
    {"[emitter]\n[type]\nspeed = fast\n", "line 3: \"fast\" is not a number"},
    {"[emitter]\nwobble = 1\n[type]\n", "line 2: unknown key \"wobble\""},
    {"[emitter]\nshape = line\nradius = 3\n[type]\n",
     "line 1: \"radius\" is not used by this shape"},
    {"[emitter]\n[type]\nsize = 0:1 x\n", "line 3: bad curve key \"x\""},
    {"[emitter]\n[type]\ncolour = 0:FF00\n", "line 3: bad colour key \"0:FF00\" (T:RRGGBB)"},
    {"[image a]\nfile = missing.png\n[emitter]\n[type]\n",
     "line 1: cannot read image \"missing.png\" for its size"},
    {"[image a]\nfile = dot.png\nsize = 24 24\n[emitter]\n[type]\n",
     "line 1: size 24 24 differs from the image's 24 12"},
    {"[image a]\nfile = dot.png\nembed = dot.png\n",
     "line 3: an image has one of file, embed or data"},
    {"[emitter]\n[type]\nimage = nothing\n", "line 3: no image \"nothing\""},
    {"[emitter]\n", "line 2: emitter \"\" has no type"},
    {"[image a]\nfile = dot.png\n", "line 3: no emitter"},
};

INSTANTIATE_TEST_SUITE_P(Table, ParticleEffectTextBad, testing::ValuesIn(kBadTexts));

}  // namespace
