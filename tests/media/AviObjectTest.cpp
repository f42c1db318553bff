// Video objects over an engine with the software device: the picture copy
// into the texture, playing through to the end with and without the loop
// flag, stopping and playing again, a device loss through the engine's hook,
// the listener list, and the copy's refusal of pictures that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/InstalledGfxEngine.h"
#include "engine/QuadSprite.h"
#include "media/AVIObject.h"
#include "media/RenderConditionListener.h"
#include "media/RgbFrameCopy.h"
#include "platform/gfx/Texture.h"
#include "support/AviFixture.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"

namespace {

// The texels a picture of the pattern becomes.
std::vector<uint32_t> PatternTexels(int frame, int width, int height) {
  // Texels come row by row from the top with alpha forced to 0xFF, as the copy should leave them,
  // although the picture's own rows run from the bottom up.
  std::vector<uint32_t> texels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texels.push_back(0xFF000000u | AviPatternRgb(frame, x, y));
  return texels;
}

// A packed picture: the header, then the rows.
std::vector<uint8_t> PackedPicture(const vidBitmapInfoHeader& header,
                                   const std::vector<uint8_t>& rows) {
  // The copy gets nothing but a pointer to the header and finds the pixels behind it, so both have
  // to lie in one block.
  std::vector<uint8_t> packed(sizeof header + rows.size());
  std::memcpy(packed.data(), &header, sizeof header);
  std::memcpy(packed.data() + sizeof header, rows.data(), rows.size());
  return packed;
}

// A plain 24-bit picture with its size given in padded rows. For 101 x 60 a row has 303 bytes,
// padded to 304, which makes 18240 in all.
vidBitmapInfoHeader RgbHeader(int width, int height) {
  vidBitmapInfoHeader header;
  header.biWidth = width;
  header.biHeight = height;
  header.biBitCount = 24;
  header.biSizeImage = uint32_t(vidRgbRowPitch(width) * height);
  return header;
}

class AviObjectTest : public InstalledGfxEngineTest {
 protected:
  void SetUp() override {
    InstalledGfxEngineTest::SetUp();
    root.Write("Movies/clip.avi", MakeUncompressedAvi(AviLayout{}));  // 16 x 8, 10 at 20/s
    // Taken before a test opens a video, so that what the device holds for itself can be
    // subtracted later.
    m_DeviceOwn = engine->Device().LiveResources(gfxPool::Default);
  }
  void TearDown() override {
    // The hooks go first, so that the engine's own shutdown no longer calls into the listener
    // list.
    engine->m_System.deviceLostFunc = nullptr;
    engine->m_System.gfxRestoreFunc = nullptr;
    InstalledGfxEngineTest::TearDown();
    // The list is global and holds plain pointers; anything left in it would be a dangling pointer
    // in the next test.
    g_RenderConditionListeners.clear();
  }

  // Opened and playing.
  void Start(CAVIObject& video, const char* name = "Movies/clip.avi") {
    // A failed ASSERT in a helper only leaves the helper. The test goes on, with the failure
    // already recorded.
    ASSERT_TRUE(video.Open(std::string(name)));
    video.Play();
    ASSERT_TRUE(video.IsPlaying());
  }
  // Default-pool resources besides the device's own (back buffer and such).
  int DynamicTextures() { return engine->Device().LiveResources(gfxPool::Default) - m_DeviceOwn; }

  // Has to stay above scoped, whose initialiser uses this path; members are built in the order
  // they are declared.
  TempDir root;
  ScopedDataRoot scoped{root.Path()};

 private:
  int m_DeviceOwn = 0;
};

TEST_F(AviObjectTest, PicturesBecomeTopDownOpaqueTexels) {
  // 100 pixels make 300 bytes, already a multiple of 4, while 101 make 303 and need a byte of
  // padding. The second width also leaves one pixel over when a row is handled four at a time.
  for (int width : {100, 101}) {
    const vidBitmapInfoHeader header = RgbHeader(width, 60);
    EXPECT_EQ(vidRgbRowPitch(width), width == 100 ? 300 : 304);
    std::vector<uint8_t> rows = AviPatternBottomUp(3, width, 60);
    // Padding is never a pixel.
    for (size_t row = 0; row < 60; ++row)
      for (size_t b = size_t(width) * 3; b < size_t(vidRgbRowPitch(width)); ++b)
        rows[row * size_t(vidRgbRowPitch(width)) + b] = 0xAB;
    const std::vector<uint8_t> packed = PackedPicture(header, rows);
    engTextureHandle texture = engine->Texture_Create(width, 60, true);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(CopyRgbFrameToTexture(reinterpret_cast<const vidBitmapInfoHeader*>(packed.data()),
                                      texture.Texture(), true));
    const std::vector<uint32_t> texels = Texels(texture);
    EXPECT_EQ(texels, PatternTexels(3, width, 60)) << width;
    // The last pixel of each row, on its own when the width is not a
    // multiple of four.
    for (int y = 0; y < 60; ++y)
      ASSERT_EQ(texels[size_t(y) * width + width - 1], 0xFF000000u | AviPatternRgb(3, width - 1, y))
          << width << " row " << y;
    engine->Texture_Free(texture);
  }

  // The same through the object, from a file of each width.
  for (int width : {100, 101}) {
    AviLayout layout;
    layout.width = width;
    layout.height = 60;
    root.Write("Movies/wide.avi", MakeUncompressedAvi(layout));
    CAVIObject video;
    Start(video, "Movies/wide.avi");
    // An update shows the picture for the time before its step: the first one shows picture 0 and
    // then moves the clock to 50 ms. The frame numbers in the later tests follow from this.
    video.Update(0.05f);
    ASSERT_TRUE(video.Texture());
    EXPECT_EQ(Texels(video.Texture()), PatternTexels(0, width, 60)) << width;
    video.Stop();
  }
}

TEST_F(AviObjectTest, TheCopyRefusesPicturesThatDoNotFitTheTexture) {
  engTextureHandle texture = engine->Texture_Create(100, 60, true);
  engTextureHandle managed = engine->Texture_Create(100, 60, false);
  const std::vector<uint32_t> marker(100 * 60, 0x12345678u);
  // Every texel gets a marker that the source pictures cannot produce, since their alpha is 0xFF.
  // The pitch counts texels here, because it is added to a pointer to 32-bit values.
  for (engTextureHandle* t : {&texture, &managed}) {
    int pitch = 0;
    uint32_t* bits = engine->Texture_Lock(t, false, 0, 0, 0, 0, &pitch);
    ASSERT_NE(bits, nullptr);
    for (int y = 0; y < 60; ++y) std::fill_n(bits + y * pitch, 100, 0x12345678u);
    engine->Texture_Unlock(t);
  }
  struct Case {
    const char* what;
    vidBitmapInfoHeader header;
  };
  std::vector<Case> cases;
  // Each of these rows starts from the good 100 x 60 header and spoils one property, so a refusal
  // can be blamed on that property alone.
  const auto with = [](auto change) {
    vidBitmapInfoHeader header = RgbHeader(100, 60);
    change(header);
    return header;
  };
  cases.push_back({"32-bit", with([](auto& h) { h.biBitCount = 32; })});
  cases.push_back({"compressed", with([](auto& h) { h.biCompression = 0x30355649; })});
  cases.push_back({"top-down", with([](auto& h) { h.biHeight = -60; })});
  cases.push_back({"wider", RgbHeader(101, 60)});
  cases.push_back({"higher", RgbHeader(100, 61)});
  // A smaller picture would fit without overrunning anything, but is refused too: the sizes have
  // to match exactly.
  cases.push_back({"smaller", RgbHeader(50, 30)});
  // A full picture needs 300 x 60 = 18000 bytes; this header announces one row less, 17700.
  cases.push_back({"rows missing", with([](auto& h) { h.biSizeImage = 300 * 59; })});
  cases.push_back({"longer header", with([](auto& h) { h.biSize = 44; })});
  // Large enough for the padded rows of both the wider and the higher picture, so the rows behind
  // those headers are really there.
  const std::vector<uint8_t> rows(size_t(304) * 61, 0x7F);
  for (const Case& c : cases) {
    const std::vector<uint8_t> packed = PackedPicture(c.header, rows);
    EXPECT_FALSE(CopyRgbFrameToTexture(reinterpret_cast<const vidBitmapInfoHeader*>(packed.data()),
                                       texture.Texture(), true))
        << c.what;
    // Refusing is not enough: the texture must still hold the marker, which shows that nothing was
    // written before the check.
    EXPECT_EQ(Texels(texture), marker) << c.what;
  }
  const std::vector<uint8_t> good = PackedPicture(RgbHeader(100, 60), rows);
  const auto* picture = reinterpret_cast<const vidBitmapInfoHeader*>(good.data());
  // A managed texture is not locked with discard; the previous picture stays.
  EXPECT_FALSE(CopyRgbFrameToTexture(picture, managed.Texture(), true));
  EXPECT_EQ(Texels(managed), marker);
  // The same picture goes into the same texture once discard is off, so the refusal above came
  // from the way of locking and not from the picture.
  EXPECT_TRUE(CopyRgbFrameToTexture(picture, managed.Texture(), false));
  EXPECT_FALSE(CopyRgbFrameToTexture(nullptr, texture.Texture(), true));
  EXPECT_FALSE(CopyRgbFrameToTexture(picture, nullptr, true));
  engine->Texture_Free(texture);
  engine->Texture_Free(managed);
}

TEST_F(AviObjectTest, ALoopingVideoShowsNothingNewAfterItsLastPictureThenStartsAgain) {
  CAVIObject video;
  video.loop = true;
  Start(video);
  // Ten updates show pictures 0 to 9. The eleventh looks for the one at 500 ms, which does not
  // exist, and so leaves the last picture standing.
  for (int update = 0; update < 11; ++update) video.Update(0.05f);  // through 500 ms
  EXPECT_EQ(Texels(video.Texture()), PatternTexels(9, 16, 8));
  // This update only sets the clock back to 0; the first picture appears with the one after it, so
  // the last picture is on screen for one more step.
  video.Update(0.05f);  // 550 ms: past the end
  EXPECT_EQ(video.PlayTime(), 0.0f);
  EXPECT_EQ(Texels(video.Texture()), PatternTexels(9, 16, 8));
  video.Update(0.05f);
  EXPECT_EQ(Texels(video.Texture()), PatternTexels(0, 16, 8));
  EXPECT_TRUE(video.IsPlaying());
  // Looping back does not count as stopping.
  EXPECT_FALSE(video.IsStopped());
  video.Stop();
}

TEST_F(AviObjectTest, WithoutTheLoopFlagTheEndStopsAndAPlayStartsAfreshAtZero) {
  CAVIObject video;
  Start(video);
  video.Update(0.05f);
  EXPECT_TRUE(IsRenderConditionListenerRegistered(&video));
  EXPECT_EQ(DynamicTextures(), 1);
  // With the update above this makes twelve, the same number that took the looping video past its
  // end.
  for (int update = 0; update < 11; ++update) video.Update(0.05f);
  EXPECT_FALSE(video.IsPlaying());
  EXPECT_TRUE(video.IsStopped());
  // At the end the object leaves the listener list and gives up texture and sprite, without a call
  // to Stop.
  EXPECT_FALSE(IsRenderConditionListenerRegistered(&video));
  EXPECT_FALSE(video.Texture());
  EXPECT_EQ(video.Sprite(), nullptr);
  EXPECT_EQ(DynamicTextures(), 0);

  // No second Open is needed: the file is still held, and Play with one update builds texture,
  // sprite and registration anew.
  video.Play();
  video.Update(0.05f);
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_TRUE(video.IsStopped());  // set for good
  ASSERT_TRUE(video.Texture());
  ASSERT_NE(video.Sprite(), nullptr);
  EXPECT_EQ(video.PlayTime(), 50.0f);
  EXPECT_EQ(Texels(video.Texture()), PatternTexels(0, 16, 8));
  EXPECT_TRUE(IsRenderConditionListenerRegistered(&video));

  // Stopped midway, a play starts at 0 again too.
  video.Update(0.05f);
  video.Update(0.05f);
  video.Stop();
  video.Play();
  // Three updates had been made before the Stop. Picture 0 shows that the play started over and
  // did not resume.
  video.Update(0.05f);
  EXPECT_EQ(Texels(video.Texture()), PatternTexels(0, 16, 8));
  video.Stop();
}

TEST_F(AviObjectTest, AnObjectDestroyedWhilePlayingLeavesNothingBehind) {
  {
    // The inner scope ends the object's life with no Stop before it, so the destructor alone has
    // to release the texture and leave the listener list.
    CAVIObject video;
    Start(video);
    video.Update(0.05f);
    ASSERT_EQ(DynamicTextures(), 1);
  }
  EXPECT_EQ(DynamicTextures(), 0);  // the device can be reset
  EXPECT_TRUE(g_RenderConditionListeners.empty());
}

TEST_F(AviObjectTest, ADeviceLossThroughTheEngineHookKeepsTheTimeReached) {
  // The engine knows nothing of videos; these two hooks are what carries its loss and restore to
  // the registered listeners.
  engine->m_System.deviceLostFunc = [] {
    NotifyListenersDeviceLost();
    return true;
  };
  engine->m_System.gfxRestoreFunc = [] {
    NotifyListenersDeviceRestored();
    return true;
  };
  CAVIObject video;
  Start(video);
  for (int update = 0; update < 3; ++update) video.Update(0.05f);
  EXPECT_EQ(video.PlayTime(), 150.0f);
  // Remembered to check that the same sprite object lives through the loss, so a caller that holds
  // the pointer can keep it.
  engQuadSprite* sprite = video.Sprite();

  engine->Device().SimulateDeviceLoss();
  engine->Device().SimulateDeviceRegain();
  // The reset happens inside this call, and a device cannot be reset while default-pool resources
  // are alive. It succeeds only if the video let its texture go when told of the loss.
  ASSERT_TRUE(engine->Gfx_BeginScene()) << engine->System_GetErrorText();  // the reset succeeds
  engine->Gfx_EndScene();
  EXPECT_FALSE(video.Texture());
  EXPECT_EQ(DynamicTextures(), 0);
  EXPECT_EQ(video.Sprite(), sprite);

  video.Update(0.05f);
  ASSERT_TRUE(video.Texture());
  EXPECT_EQ(video.Sprite(), sprite);
  // The sprite has to be pointed at the new texture, as the one it was made with is gone.
  EXPECT_EQ(video.Sprite()->quad.tex, video.Texture());
  // The clock went on from 150 to 200 ms, and the picture shown is the one for 150 ms: 150 / 50 =
  // 3.
  EXPECT_EQ(video.PlayTime(), 200.0f);
  EXPECT_EQ(Texels(video.Texture()), PatternTexels(3, 16, 8));
  EXPECT_TRUE(IsRenderConditionListenerRegistered(&video));
  video.Stop();
}

TEST_F(AviObjectTest, FilesThatCannotBeShown) {
  CAVIObject missing;
  EXPECT_FALSE(missing.Open(std::string("Movies/none.avi")));
  // Play without an open file does nothing and needs no check by the caller.
  missing.Play();
  EXPECT_FALSE(missing.IsPlaying());

  // A picture size the layer refuses: the object plays, the first update
  // finds no picture and ends it.
  AviLayout layout;
  // The file announces a width of 5000 while its one picture is an 8 x 8 PNG, and it still opens
  // and starts; the trouble only shows when a picture is asked for.
  layout.width = 5000;
  layout.frames = 1;
  const std::vector<uint8_t> png = EncodePng(8, 8, std::vector<uint32_t>(64, 0xFF000000u));
  root.Write("Movies/huge.avi",
             MakeCompressedAvi(layout, "MPNG", 24, {std::string(png.begin(), png.end())}));
  CAVIObject huge;
  Start(huge, "Movies/huge.avi");
  huge.Update(0.05f);
  EXPECT_FALSE(huge.IsPlaying());
  EXPECT_TRUE(huge.IsStopped());
  EXPECT_EQ(huge.Sprite(), nullptr);

  // Both forms of a name beyond ASCII.
  root.Write("Movies/Vid\xC3\xA9o.avi", MakeUncompressedAvi(AviLayout{}));
  CAVIObject narrow, wide;
  // The letter case differs from the file on disk as well, so the lookup has to ignore it for the
  // narrow form.
  EXPECT_TRUE(narrow.Open(std::string("movies/VID\xC3\xA9O.avi")));
  EXPECT_TRUE(wide.Open(std::u16string(u"Movies/Vid\u00E9o.avi")));
  // Opening another file, or none, lets the first go.
  EXPECT_FALSE(wide.Open(std::u16string(u"Movies/none.avi")));
  // The failed Open has already dropped the earlier file, so Play must not fall back on it.
  wide.Play();
  EXPECT_FALSE(wide.IsPlaying());
}

TEST_F(AviObjectTest, TheListenerListHoldsEachOnceAndIsWalkedInOrder) {
  // Writes its calls into a vector shared by all recorders, which shows the order between
  // listeners. It holds a reference, so the vector has to be declared before the recorders and
  // outlive them.
  struct Recorder : CRenderConditionListener {
    Recorder(std::vector<std::string>& calls, std::string name) : calls(calls), name(name) {}
    void OnDeviceLost() override {
      calls.push_back(name + " lost");
      // Leaves the list while the list is being walked, the case a plain loop over the vector
      // would get wrong by skipping the next listener.
      if (leaveWhenLost) UnregisterRenderConditionListener(this);
    }
    void OnDeviceRestored() override { calls.push_back(name + " restored"); }
    std::vector<std::string>& calls;
    std::string name;
    bool leaveWhenLost = false;
  };
  std::vector<std::string> calls;
  Recorder a(calls, "a"), b(calls, "b"), c(calls, "c");
  RegisterRenderConditionListener(&a);
  RegisterRenderConditionListener(&b);
  // The second registration of a changes neither the size nor a's place at the front.
  RegisterRenderConditionListener(&a);
  EXPECT_EQ(g_RenderConditionListeners, (std::vector<CRenderConditionListener*>{&a, &b}));
  // c was never registered, and removing it leaves the others alone.
  UnregisterRenderConditionListener(&c);
  EXPECT_EQ(g_RenderConditionListeners.size(), 2u);
  EXPECT_FALSE(IsRenderConditionListenerRegistered(&c));

  RegisterRenderConditionListener(&c);
  // a hears of the loss and leaves during that call. b and c must still be told, in order, and the
  // restore then reaches just those two.
  a.leaveWhenLost = true;
  NotifyListenersDeviceLost();
  NotifyListenersDeviceRestored();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a lost", "b lost", "c lost", "b restored", "c restored"}));
  CRenderConditionListener plain;
  RegisterRenderConditionListener(&plain);
  NotifyListenersDeviceLost();  // the base does nothing
  // The recorders and plain are local objects, so their pointers are dropped before they go out of
  // scope.
  g_RenderConditionListeners.clear();
}

}  // namespace
