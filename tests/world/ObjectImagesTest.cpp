/*
 * Checks how the images and hit masks of described objects are loaded, shared and given back. The
 * fixture swaps the global file module for an in-memory one, so a test plants files by name and
 * reads back the log of names asked for. Images go through a cache that counts uses, on top of a
 * texture cache; objects take uses through LoadDescriptionImages and return them in ReleaseStates
 * or on destruction. A mask comes from a mask file, from a separate mask picture or from the alpha
 * of the image. Both caches must be empty at teardown, so a test has to return what it took.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/InstalledGfxEngine.h"
#include "engine/ResourceSet.h"
#include "engine/TexturePixels.h"
#include "platform/modules/VfsModule.h"
#include "support/MapVfsModule.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "world/ObjectImages.h"
#include "world/SpriteWorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"

namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Builds a mask file: the magic, width and height as 32-bit little-endian numbers, then the bits.
// A magicSize of 6 for "bmask" takes in the terminating zero, which makes the header 6 + 4 + 4 =
// 14 bytes.
std::string MaskFile(const char* magic, size_t magicSize, int32_t width, int32_t height,
                     std::vector<uint8_t> bits) {
  std::string text(magic, magicSize);
  for (int32_t value : {width, height})
    for (int shift = 0; shift < 32; shift += 8)
      text.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
  text.append(bits.begin(), bits.end());
  return text;
}

// 4x4: alpha by a fixed pattern, so rows and columns are told apart.
std::vector<uint32_t> Pattern() {
  const char* rows[4] = {"X..X", ".XX.", "X.XX", "..X."};
  std::vector<uint32_t> pixels;
  // Both kinds of pixel share one colour and differ in alpha alone, so a mask that matches the
  // pattern can have come from nothing but the alpha.
  for (const char* row : rows)
    for (int x = 0; x < 4; ++x) pixels.push_back(row[x] == 'X' ? 0xFF112233u : 0x00112233u);
  return pixels;
}

// The file layout of the pattern's rectangle: rows of w bits from its corner.
std::vector<uint8_t> PatternBits(int x0, int y0, int w, int h) {
  const std::vector<uint32_t> pixels = Pattern();
  // Rounds up to whole bytes: 3 by 2 pixels are 6 bits and take one byte, 4 by 4 take two.
  std::vector<uint8_t> bits(size_t((w * h + 7) / 8), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixels[size_t((y0 + y) * 4 + x0 + x)] >> 24) {
        // Rows follow one another without padding, lowest bit first. For the rectangle 2,1,2,2 the
        // rows are "X." and "XX", which set bits 0, 2 and 3 and give the byte 0x0D.
        const int n = w * y + x;
        bits[size_t(n / 8)] |= uint8_t(1u << (n % 8));
      }
  return bits;
}

class ObjectImagesTest : public InstalledGfxEngineTest {
 protected:
  // The in-memory module has to be in place before the resource set and any image are loaded,
  // since the tests count on its files and its read log.
  void SetUp() override {
    InstalledGfxEngineTest::SetUp();
    map_vfs::Reset();
    m_SavedModule = g_VfsModule;
    g_VfsModule = &map_vfs::kModule;
    map_vfs::files["img/four.png"] = Text(EncodePng(4, 4, Pattern()));
    map_vfs::files["a/b.c/img-mask.png"] = map_vfs::files["img/four.png"];
    // A decoy: this is the name a loader would reach if it cut "a/b.c/img" at the dot of the
    // folder.
    map_vfs::files["a/b-mask.png"] = map_vfs::files["img/four.png"];
    // The sprite covers the 2 by 2 rectangle whose corner is (2, 1) in the texture;
    // BuiltMaskHasTheFileLayout expects exactly that part of the pattern.
    engine->files["Objects.res"] =
        ToBytes("Sprite atlas_part { texture = \"img/four.png\" rect = 2,1,2,2 }\n");
    g_WorldObjectRegistry.location_resources = std::make_unique<engResourceSet>("Objects.res");
  }
  // The registry is emptied before the caches are checked, and the saved file module comes back
  // after that. An image still in a cache here means that a test or an object kept a use.
  void TearDown() override {
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
    EXPECT_TRUE(g_ImageCache.empty());
    EXPECT_TRUE(g_TextureCache.empty());
    g_VfsModule = m_SavedModule;
    InstalledGfxEngineTest::TearDown();
  }
  static std::vector<uint8_t> ToBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  // A description of one state showing the pattern, kept by the registry.
  static THidingObjectDesc* PatternDescription(bool noMask) {
    THidingObjectDesc desc;
    desc.name = "vase";
    desc.states.resize(1);
    desc.states[0].sprite = "img/four.png";
    desc.states[0].no_sprite_mask = noMask;
    return g_WorldObjectRegistry.AddDescription(desc);
  }

 private:
  const VfsModuleInterface* m_SavedModule = nullptr;
  // The data root is built from this directory's path, so the directory has to be declared, and
  // thereby constructed, first.
  TempDir m_Disk;
  ScopedDataRoot m_Root{m_Disk.Path()};
};

TEST_F(ObjectImagesTest, MaskFileThreeByTwo) {
  // Pixel (2, 1) has bit number 3 * 1 + 2 = 5, and 0x20 sets that bit alone.
  map_vfs::files["obj/img.bin"] = MaskFile("bmask", 6, 3, 2, {0x20});
  TStateHidingObjDesc state;
  CWorldObject::LoadHitMask(state, "obj/img.png");
  EXPECT_EQ(state.mask_width, 3.0f);
  EXPECT_EQ(state.mask_height, 2.0f);
  ASSERT_EQ(state.mask_bits.size(), 1u);
  EXPECT_TRUE(TestBitMask(&state, engVector(2, 1)));  // bit 5 of byte 0
  EXPECT_FALSE(TestBitMask(&state, engVector(1, 1)));
  EXPECT_FALSE(TestBitMask(&state, engVector(3, 1)));
}

// A file is refused when its header is cut short, its magic differs or a side is not positive.
// Missing bits are no reason to refuse: 16 by 16 needs 32 bytes and one is given, so the mask
// stands, and pixel (15, 15), bit 255 in byte 31, has to read as clear rather than past the end.
TEST_F(ObjectImagesTest, DamagedMaskFilesGiveNoMaskOrABoundedOne) {
  struct Case {
    const char* what;
    std::string file;
    bool mask;
  };
  const Case cases[] = {
      {"5 bytes", std::string("bmask"), false},
      {"13 bytes", MaskFile("bmask", 6, 3, 2, {}).substr(0, 13), false},
      {"width 0", MaskFile("bmask", 6, 0, 2, {0xFF}), false},
      {"height -1", MaskFile("bmask", 6, 3, -1, {0xFF}), false},
      {"wrong magic", MaskFile("bmasx", 6, 3, 2, {0xFF}), false},
      {"too few bits", MaskFile("bmask", 6, 16, 16, {0x01}), true},
  };
  for (const Case& c : cases) {
    // A picture beside a damaged file is not tried.
    map_vfs::files["obj/dmg.bin"] = c.file;
    map_vfs::files["obj/dmg-mask.png"] = map_vfs::files["img/four.png"];
    TStateHidingObjDesc state;
    CWorldObject::LoadHitMask(state, "obj/dmg.png");
    EXPECT_EQ(!state.mask_bits.empty(), c.mask) << c.what;
    EXPECT_EQ(state.mask_sprite, "") << c.what;
    if (c.mask) {
      EXPECT_TRUE(TestBitMask(&state, engVector(0, 0)));
      EXPECT_FALSE(TestBitMask(&state, engVector(15, 15)));  // past the bytes
    }
  }
}

TEST_F(ObjectImagesTest, MaskFallbackOrderAndTheNameThatLoadedStays) {
  TStateHidingObjDesc state;
  CWorldObject::LoadHitMask(state, "a/b.c/img.png");
  // The log holds names that were asked for, found or not: the .dds file does not exist and is
  // listed all the same. A mask file is tried before the pictures.
  EXPECT_EQ(map_vfs::reads, (std::vector<std::string>{"a/b.c/img.bin", "a/b.c/img-mask.dds",
                                                      "a/b.c/img-mask.png"}));
  EXPECT_EQ(state.mask_sprite, "a/b.c/img-mask.png");
  EXPECT_EQ(state.mask_bits, PatternBits(0, 0, 4, 4));
  EXPECT_EQ(state.mask_image, nullptr);  // held only while building

  // A dot in a folder name is no extension: no base, and "a/b-mask.png" is
  // not taken for this image's mask.
  map_vfs::reads.clear();
  TStateHidingObjDesc plain;
  CWorldObject::LoadHitMask(plain, "a/b.c/img");
  EXPECT_EQ(map_vfs::reads, (std::vector<std::string>{".bin", "-mask.dds", "-mask.png"}));
  EXPECT_TRUE(plain.mask_bits.empty());
  EXPECT_EQ(plain.mask_sprite, "");
  EXPECT_EQ(HitMaskBase("img"), "");
  EXPECT_EQ(HitMaskBase("a\\b.c\\img.png"), "a\\b.c\\img");
}

// A refused mask file is read once, not again at every draw.
TEST_F(ObjectImagesTest, ARefusedMaskIsNotLookedForAgain) {
  // Empty mask_bits look the same before the first attempt and after a refusal, so they cannot
  // tell the loader that the file was already tried.
  map_vfs::files["img/four.bin"] = "bmask";  // too short
  THidingObjectDesc* desc = PatternDescription(false);
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(desc));
  LoadDescriptionImages(desc, &object);
  LoadDescriptionImages(desc, &object);
  EXPECT_EQ(map_vfs::ReadCount("img/four.bin"), 1);
  EXPECT_TRUE(desc->states[0].mask_bits.empty());
  // The uses have to be back before teardown checks that the caches are empty.
  object.ReleaseStates();
}

TEST_F(ObjectImagesTest, BuiltMaskHasTheFileLayout) {
  engQuadSprite* whole = nullptr;
  ASSERT_TRUE(LoadCachedImage("img/four.png", &whole, false, nullptr));
  TStateHidingObjDesc state;
  state.BuildHitMaskFromAlpha(whole);
  EXPECT_EQ(state.mask_width, 4.0f);
  EXPECT_EQ(state.mask_bits, PatternBits(0, 0, 4, 4));

  engQuadSprite* part = nullptr;
  ASSERT_TRUE(LoadCachedImage("atlas_part", &part, false, nullptr));
  TStateHidingObjDesc atlas;
  atlas.BuildHitMaskFromAlpha(part);
  EXPECT_EQ(atlas.mask_width, 2.0f);
  EXPECT_EQ(atlas.mask_height, 2.0f);
  // The origin keeps the rectangle's corner within the texture, while the bits are counted from
  // that corner.
  EXPECT_EQ(atlas.mask_origin.x, 2.0f);
  EXPECT_EQ(atlas.mask_origin.y, 1.0f);
  EXPECT_EQ(atlas.mask_bits, PatternBits(2, 1, 2, 2));
  // One texture for both images.
  EXPECT_EQ(g_TextureCache.size(), 1u);
  // Each image holds one use of the texture they share, so releasing one must leave the texture to
  // the other.
  EXPECT_EQ(g_TextureCache.begin()->second.uses, 2);
  ReleaseCachedImage("atlas_part", &part);
  ReleaseCachedImage("img/four.png", &whole);
  EXPECT_EQ(whole, nullptr);
}

// Runs the same points through both ways of testing: with no_sprite_mask the state has no bits and
// the image's alpha decides, otherwise the built mask does. The object stands at (100, 50), so the
// point (102.5, 52.5) falls on pixel (2, 2).
TEST_F(ObjectImagesTest, NoSpriteMaskGivesTheAlphaTest) {
  for (bool noMask : {true, false}) {
    THidingObjectDesc* desc = PatternDescription(noMask);
    CSpriteWorldObject object;
    ASSERT_TRUE(object.LoadFromDescription(desc));
    object.SetPosition(100.0f, 50.0f);
    LoadDescriptionImages(desc, &object);
    EXPECT_EQ(desc->states[0].mask_bits.empty(), noMask);
    EXPECT_TRUE(object.HitTest(100.5f, 50.5f)) << noMask;   // (0, 0) opaque
    EXPECT_FALSE(object.HitTest(101.5f, 50.5f)) << noMask;  // (1, 0) clear
    EXPECT_TRUE(object.HitTest(102.5f, 52.5f)) << noMask;   // (2, 2) opaque
    EXPECT_FALSE(object.HitTest(104.5f, 50.5f)) << noMask;  // outside
    object.ReleaseStates();
  }
}

// The image pointer sits in the shared description, but the uses are counted per object. The first
// object to go must therefore leave the pointer alone, and the last one has to clear it, or the
// description would point at a freed image.
TEST_F(ObjectImagesTest, ObjectsOfOneDescriptionShareAndReleaseTheirOwnUses) {
  THidingObjectDesc* desc = PatternDescription(true);
  auto first = std::make_unique<CSpriteWorldObject>();
  auto second = std::make_unique<CSpriteWorldObject>();
  ASSERT_TRUE(first->LoadFromDescription(desc));
  ASSERT_TRUE(second->LoadFromDescription(desc));
  LoadDescriptionImages(desc, first.get());
  LoadDescriptionImages(desc, second.get());
  EXPECT_EQ(g_TextureCache.size(), 1u);
  ASSERT_EQ(g_ImageCache.size(), 1u);
  EXPECT_EQ(g_ImageCache.begin()->second.uses, 2);
  engQuadSprite* image = desc->states[0].sprite_image;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(first->GetDisplayImage(), image);

  first.reset();
  EXPECT_EQ(desc->states[0].sprite_image, image);
  EXPECT_EQ(second->GetDisplayImage(), image);
  second.reset();
  EXPECT_TRUE(g_ImageCache.empty());
  EXPECT_TRUE(g_TextureCache.empty());
  EXPECT_EQ(desc->states[0].sprite_image, nullptr);
}

TEST_F(ObjectImagesTest, RefusesNamesOutsideTheDataRoot) {
  engQuadSprite* image = nullptr;
  EXPECT_FALSE(LoadCachedImage("../img/four.png", &image, false, nullptr));
  EXPECT_FALSE(LoadCachedImage("/img/four.png", &image, false, nullptr));
  EXPECT_EQ(image, nullptr);
  // The refusal comes before the file module is asked, so the log stays empty.
  EXPECT_TRUE(map_vfs::reads.empty());
}

TEST_F(ObjectImagesTest, ThreadsLoadAndReleaseWhileTheMainThreadHitTests) {
  map_vfs::files["img/b.png"] = map_vfs::files["img/four.png"];
  map_vfs::files["img/c.png"] = map_vfs::files["img/four.png"];
  THidingObjectDesc* desc = PatternDescription(false);
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(desc));
  std::atomic<bool> done{false};
  // Different offsets make the two workers walk the three names out of step, so images are loaded
  // and dropped by one while the other may hold them. Names and counts are shared with the main
  // thread, whose description uses img/four.png as well.
  const auto worker = [&done](int offset) {
    const char* names[3] = {"img/four.png", "img/b.png", "img/c.png"};
    for (int i = 0; i < 1000; ++i) {
      const std::string name = names[(i + offset) % 3];
      engQuadSprite* image = nullptr;
      // A filled pointer is released even when the load reports failure, so that no use stays
      // behind.
      if (LoadCachedImage(name, &image, false, nullptr) || image) ReleaseCachedImage(name, &image);
    }
    // The first worker to finish ends the main loop; the other may still be running, hence the
    // joins before the caches are checked.
    done = true;
  };
  std::thread one(worker, 0), two(worker, 1);
  int hits = 0;
  while (!done) {
    LoadDescriptionImages(desc, &object);
    hits += object.HitTest(0.5f, 0.5f) ? 1 : 0;
    (void)object.GetDisplayImage();
    (void)object.GetSpriteLocked();
    (void)object.GetOverImage();
  }
  one.join();
  two.join();
  EXPECT_GT(hits, 0);
  object.ReleaseStates();
  EXPECT_TRUE(g_ImageCache.empty());
  EXPECT_TRUE(g_TextureCache.empty());
}

}  // namespace
