// The binary effect file: writing and reading keep every field, and every
// damaged or cut file is refused with an error naming offset and field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/particles/EffectFile.h"
#include "platform/particles/EffectText.h"
#include "platform/particles/ParticleSystem.h"

namespace {

// An effect that uses every kind of field: both image kinds with frame
// grids, every shape parameter, curves of several keys, bursts, every frame
// mode and blend.
fxEffectDesc EveryField() {
  fxEffectDesc effect;
  fxImageDesc embedded;
  embedded.png = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
  embedded.width = 64;
  embedded.height = 32;
  // A grid of 4 x 2 gives 8 frames, numbered 0 to 7. The broken file with frame 8 relies on this.
  embedded.framesX = 4;
  embedded.framesY = 2;
  fxImageDesc named;
  named.fileName = "sparks/star.png";
  named.width = 16;
  named.height = 16;
  // The order matters: the table of broken files patches fixed offsets inside the first image and
  // renames the second, and the types refer to the images by index.
  effect.images = {embedded, named};

  fxEmitterDesc ring;
  ring.name = "ring";
  ring.duration = 2.5f;
  ring.loop = true;
  ring.shape = fxShape::Ring;
  ring.shapeA = 40.0f;
  ring.shapeB = 12.5f;
  ring.rate = {{0.0f, 10.0f}, {0.5f, 80.0f}, {1.0f, 0.0f}};
  ring.bursts = {{0.0f, 20}, {1.25f, 5}};
  fxTypeDesc flame;
  flame.name = "flame";
  flame.maxParticles = 300;
  flame.emissionFactor = 0.5f;
  flame.lifeMin = 0.4f;
  flame.lifeMax = 1.2f;
  flame.speedMin = -5.0f;
  flame.speedMax = 60.0f;
  flame.direction = 90.0f;
  flame.spread = 35.0f;
  flame.gravityX = 3.0f;
  flame.gravityY = -40.0f;
  flame.drag = 0.75f;
  flame.angleMin = -10.0f;
  flame.angleMax = 10.0f;
  flame.spinMin = -90.0f;
  flame.spinMax = 45.0f;
  flame.alignToMotion = true;
  flame.size = {{0.0f, 8.0f}, {0.3f, 24.0f}, {1.0f, 4.0f}};
  flame.sizeRandom = 0.25f;
  flame.colour = {{0.0f, 0xFFE080}, {0.6f, 0xFF6010}, {1.0f, 0x401008}};
  flame.alpha = {{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}};
  flame.image = 0;
  flame.frameMode = fxFrameMode::Animated;
  flame.frame = 3;
  flame.frameRate = 12.0f;
  flame.blend = fxBlend::Additive;
  // Starts as a copy, so both types share their curves and ranges and differ only in the fields
  // set below.
  fxTypeDesc spark = flame;
  spark.name = "spark";
  spark.image = 1;
  spark.frameMode = fxFrameMode::Random;
  spark.frame = 0;
  spark.frameRate = 0.0f;
  spark.blend = fxBlend::Alpha;
  spark.alignToMotion = false;
  ring.types = {flame, spark};

  fxEmitterDesc box;
  box.name = "box";
  box.shape = fxShape::Rectangle;
  box.shapeA = 100.0f;
  box.shapeB = 20.0f;
  fxTypeDesc dot;
  dot.name = "dot";
  dot.image = 1;
  box.types = {dot};
  // Copied from the rectangle, so its second shape value must go back to 0 below: a line does not
  // use it, and the reader refuses an unused value that is not 0.
  fxEmitterDesc line = box;
  line.name = "";
  line.shape = fxShape::Line;
  line.shapeB = 0.0f;
  effect.emitters = {ring, box, line};
  return effect;
}

TEST(ParticleEffectFile, WritingReadingAndWritingAgainGivesTheSameBytes) {
  const fxEffectDesc effect = EveryField();
  const std::vector<uint8_t> bytes = fxWriteEffect(effect);
  fxEffectDesc read;
  std::string error;
  ASSERT_TRUE(fxReadEffect(bytes, read, error)) << error;
  EXPECT_EQ(read, effect);
  // Writing again also catches a field that the comparison of the two descriptions might leave
  // out.
  EXPECT_EQ(fxWriteEffect(read), bytes);
}

TEST(ParticleEffectFile, ATextDumpCompilesToTheSameBytes) {
  const std::vector<uint8_t> bytes = fxWriteEffect(EveryField());
  fxEffectDesc read;
  std::string error;
  ASSERT_TRUE(fxReadEffect(bytes, read, error)) << error;
  // The embedded bytes are no real PNG, so sizes come from the text alone.
  read.images[0].png.clear();
  // With its embedded bytes gone the image needs a file name, so that the text has something to
  // refer to it by.
  read.images[0].fileName = "flame.png";
  const std::vector<uint8_t> plain = fxWriteEffect(read);
  const std::string text = fxPrintEffectText(read);
  fxEffectDesc compiled;
  ASSERT_TRUE(fxParseEffectText(text, nullptr, compiled, error)) << error << "\n" << text;
  // Compared with the bytes written after the image was changed, not with those of the first
  // write, which still held the embedded data.
  EXPECT_EQ(fxWriteEffect(compiled), plain);
}

TEST(ParticleEffectFile, EveryProperPrefixIsRefusedWithAnErrorText) {
  const std::vector<uint8_t> bytes = fxWriteEffect(EveryField());
  fxSystem system;
  // Cuts the file after every possible byte, from nothing at all to one byte short. A length check
  // left out for just one field would show up here.
  for (size_t length = 0; length < bytes.size(); ++length) {
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
    ASSERT_EQ(system.LoadFile(prefix.data(), prefix.size()), FX_LOAD_FAILED) << length;
    // rfind with start 0 can only match at the very beginning, so this tests that the text starts
    // with "offset ".
    EXPECT_EQ(system.LastError().rfind("offset ", 0), 0u) << length << ": " << system.LastError();
  }
  // None of the failed loads left an emitter behind, and the same system must still accept the
  // whole file afterwards.
  EXPECT_EQ(system.LastLoadedEmitter(), FX_NO_EMITTER);
  EXPECT_GE(system.LoadFile(bytes.data(), bytes.size()), 1);
}

// One row spoils the effect in one of two ways. A change makes a description that is wrong but
// written in full, while damage alters bytes of a good file, for errors that no description can
// express. The unused one is null and skipped.
struct BrokenFile {
  const char* name;
  std::function<void(fxEffectDesc&)> change;          // before writing
  std::function<void(std::vector<uint8_t>&)> damage;  // after writing
  const char* error;                                  // part of the error text
};

class ParticleEffectFileBroken : public testing::TestWithParam<BrokenFile> {};

TEST_P(ParticleEffectFileBroken, IsRefusedNamingOffsetAndField) {
  const BrokenFile& broken = GetParam();
  fxEffectDesc effect = EveryField();
  if (broken.change) broken.change(effect);
  // The writer turns even an invalid description into bytes, which is what lets these rows reach
  // the checks of the reader.
  std::vector<uint8_t> bytes = fxWriteEffect(effect);
  if (broken.damage) broken.damage(bytes);
  fxSystem system;
  EXPECT_EQ(system.LoadFile(bytes.data(), bytes.size()), FX_LOAD_FAILED);
  EXPECT_EQ(system.LastError().rfind("offset ", 0), 0u) << system.LastError();
  // Only a part of the text is looked for, so most rows need not know the exact offset of their
  // field.
  EXPECT_NE(system.LastError().find(broken.error), std::string::npos) << system.LastError();
  // A refused file must leave nothing loaded, even where the fault sits in the last emitter and
  // the ones before it were fine.
  EXPECT_EQ(system.LastLoadedEmitter(), FX_NO_EMITTER);
}

// The first image is the embedded one: its kind at offset 8, its length at 9.
const BrokenFile kBrokenFiles[] = {
    {"BadMagic", nullptr, [](auto& b) { b[1] = 'X'; }, "offset 0: magic"},
    {"UnknownVersion", nullptr, [](auto& b) { b[4] = 2; }, "offset 4: version"},
    {"TooManyImages", nullptr, [](auto& b) { b[6] = 65; }, "images: 65 outside"},
    {"TooManyEmitters", [](fxEffectDesc& e) { e.emitters.resize(65, e.emitters[1]); }, nullptr,
     "emitters: 65 outside"},
    {"TooManyTypes", [](fxEffectDesc& e) { e.emitters[1].types.resize(9, e.emitters[1].types[0]); },
     nullptr, "emitter 1 types: 9 outside"},
    {"TooManyKeys",
     [](fxEffectDesc& e) {
       e.emitters[0].types[0].size.clear();
       // The 17 keys run in rising order from 0 to 16/17, so that their number is the only thing
       // wrong. The clear before it removes the three keys of the effect.
       for (int i = 0; i < 17; ++i) e.emitters[0].types[0].size.push_back({float(i) / 17, 1.0f});
     },
     nullptr, "emitter 0 type 0 size keys: 17 outside"},
    {"TooManyParticles", [](fxEffectDesc& e) { e.emitters[2].types[0].maxParticles = 10001; },
     nullptr, "emitter 2 type 0 max"},
    {"CurveKeysOutOfOrder",
     [](fxEffectDesc& e) {
       // Each key alone is in range. It is the second that breaks the order, so the error names
       // key 1.
       e.emitters[0].types[1].alpha = {{0.5f, 1.0f}, {0.2f, 0.0f}};
     },
     nullptr, "emitter 0 type 1 alpha key 1 time: keys out of order"},
    {"BurstsOutOfOrder",
     [](fxEffectDesc& e) {
       // Both times lie within the duration of 2.5, which leaves the order as the only fault.
       e.emitters[0].bursts = {{1.0f, 1}, {0.5f, 1}};
     },
     nullptr, "emitter 0 burst 1 time: bursts out of order"},
    {"ImageIndexOutOfRange", [](fxEffectDesc& e) { e.emitters[1].types[0].image = 2; }, nullptr,
     "emitter 1 type 0 image: index 2 out of range"},
    {"FrameOutOfRange", [](fxEffectDesc& e) { e.emitters[0].types[0].frame = 8; }, nullptr,
     "emitter 0 type 0 frame: index 8"},
    {"ImageNameLeavesTheFolder", [](fxEffectDesc& e) { e.images[1].fileName = "a/../../x.png"; },
     nullptr, "image 1 name"},
    {"ImageNameAbsolute", [](fxEffectDesc& e) { e.images[1].fileName = "/etc/x.png"; }, nullptr,
     "image 1 name"},
    {"ImageNameWithDrive", [](fxEffectDesc& e) { e.images[1].fileName = "C:\\x.png"; }, nullptr,
     "image 1 name"},
    {"EmbeddedLengthPastTheEnd", nullptr, [](auto& b) { b[11] = 0x40; },
     "image 0 png: past the end"},
    {"LifeBelowZero", [](fxEffectDesc& e) { e.emitters[1].types[0].lifeMin = 0.0f; }, nullptr,
     "life min: not above 0"},
    {"RangeUpsideDown", [](fxEffectDesc& e) { e.emitters[1].types[0].speedMin = 5.0f; }, nullptr,
     "speed max: below speed min"},
    {"NotANumber", [](fxEffectDesc& e) { e.emitters[0].duration = std::nanf(""); }, nullptr,
     "emitter 0 duration: not a finite number"},
    {"UnusedShapeValue", [](fxEffectDesc& e) { e.emitters[2].shapeB = 1.0f; }, nullptr,
     "emitter 2 shape b: not 0"},
    {"TrailingBytes", nullptr, [](auto& b) { b.push_back(0); }, "1 bytes after the last emitter"},
};

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, ParticleEffectFileBroken, testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleEffectFile, ImageNamesStayBelowTheTextureFolder) {
  EXPECT_TRUE(fxIsImageNameAllowed("glow.png"));
  // Two dots inside a longer name are harmless. Only a path part that is exactly ".." leads out of
  // the folder.
  EXPECT_TRUE(fxIsImageNameAllowed("sub/dir/glow..png"));
  EXPECT_FALSE(fxIsImageNameAllowed(""));
  EXPECT_FALSE(fxIsImageNameAllowed(".."));
  // Backslashes separate path parts just as slashes do, so the ".." between them is found as well.
  EXPECT_FALSE(fxIsImageNameAllowed("a\\..\\b.png"));
  EXPECT_FALSE(fxIsImageNameAllowed("\\\\server\\b.png"));
  // The explicit length keeps the zero byte in the string. From the bare literal it would hold
  // just "a" and test nothing.
  EXPECT_FALSE(fxIsImageNameAllowed(std::string("a\0b", 3)));
}

}  // namespace
