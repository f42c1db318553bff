// The video layer over FFmpeg: AVI files found through the data root, their
// streams and formats, the end time and the picture each time falls on,
// going back for a loop, exact pixels of a lossless file, refused files and
// pictures, and the Indeo 5 decoder the game's files need.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>
#include <string>
#include <vector>

#include "platform/video/AviFile.h"
#include "platform/video/FrameDecoder.h"
#include "support/AviFixture.h"
#include "support/PngFixture.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"

namespace {

// Each test gets its own temporary directory, set as the data root, so a file written through root
// opens by its relative name. Open and Decoder are for files that should work; tests of refused
// files call vidAviFile::Open themselves, because these helpers record a refusal as a failure.
class VideoLayer : public testing::Test {
 protected:
  // A failure here is an EXPECT, so the test runs on and gets a null pointer; callers must assert
  // the result before using it.
  std::unique_ptr<vidAviFile> Open(const std::string& name) {
    std::string why;
    std::unique_ptr<vidAviFile> file = vidAviFile::Open(name, why);
    EXPECT_TRUE(file) << name << ": " << why;
    return file;
  }
  // The file is closed when this returns, so every test that uses this helper also relies on a
  // decoder working after its vidAviFile is gone.
  std::unique_ptr<vidFrameDecoder> Decoder(const std::string& name) {
    std::unique_ptr<vidAviFile> file = Open(name);
    if (!file) return nullptr;
    std::string why;
    std::unique_ptr<vidFrameDecoder> decoder = file->OpenDecoder(0, why);
    EXPECT_TRUE(decoder) << name << ": " << why;
    return decoder;
  }
  // The rows of the picture that follow its header.
  static std::vector<uint8_t> Rows(const vidBitmapInfoHeader* picture) {
    // The pixels start biSize bytes after the start of the header and run for biSizeImage bytes.
    // They are copied, so the result does not depend on how long the decoder keeps its picture.
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture) + picture->biSize;
    return std::vector<uint8_t>(bytes, bytes + picture->biSizeImage);
  }

  // Must stay declared before scoped, which is built from its path and, as members are destroyed
  // in reverse order, is gone before the directory object is.
  TempDir root;
  ScopedDataRoot scoped{root.Path()};
};

TEST_F(VideoLayer, StreamsAndTheirFormatsWithAndWithoutAudio) {
  AviLayout layout;
  layout.width = 100;
  layout.height = 60;
  root.Write("Movies/silent.avi", MakeUncompressedAvi(layout));
  layout.audio = true;
  root.Write("Movies/talking.avi", MakeUncompressedAvi(layout));

  for (const char* name : {"Movies/silent.avi", "Movies/talking.avi"}) {
    std::unique_ptr<vidAviFile> file = Open(name);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->VideoStreams().size(), 1u) << name;
    const vidVideoStream& video = file->VideoStreams()[0];
    EXPECT_EQ(video.format.biWidth, 100);
    EXPECT_EQ(video.format.biHeight, 60);
    EXPECT_EQ(video.format.biBitCount, 24);
    EXPECT_EQ(video.format.biCompression, VID_BI_RGB);
    // A row of 100 pixels at 3 bytes is 300 bytes, already a multiple of 4, so no padding is
    // added.
    EXPECT_EQ(video.format.biSizeImage, 300u * 60u);
    EXPECT_EQ(video.length, 10);
  }
  EXPECT_TRUE(Open("Movies/silent.avi")->AudioStreams().empty());
  std::unique_ptr<vidAviFile> talking = Open("Movies/talking.avi");
  ASSERT_EQ(talking->AudioStreams().size(), 1u);
  const vidAudioFormat& audio = talking->AudioStreams()[0];
  EXPECT_EQ(audio.formatTag, 1);
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.samplesPerSec, 8000u);
  EXPECT_EQ(audio.bitsPerSample, 16);
  // One channel of 16 bits makes 2 bytes per sample frame.
  EXPECT_EQ(audio.blockAlign, 2);
}

TEST_F(VideoLayer, NamesResolveWithEitherSeparatorAndAnyCase) {
  // Stored in lower case, while both names below differ in case and one in separators too, so on a
  // case-sensitive file system only a lookup that ignores case finds it.
  root.Write("data/movies/clip.avi", MakeUncompressedAvi(AviLayout{}));
  for (const char* name : {"Data\\Movies\\CLIP.AVI", "DATA/movies/Clip.avi"}) {
    std::string why;
    EXPECT_TRUE(vidAviFile::Open(name, why)) << name << ": " << why;
  }
}

TEST_F(VideoLayer, TimesFallOnPicturesUpToTheEndTime) {
  root.Write("clip.avi", MakeUncompressedAvi(AviLayout{}));  // 10 pictures at 20/s
  std::unique_ptr<vidFrameDecoder> decoder = Decoder("clip.avi");
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->EndTime(), 500);
  struct Case {
    int ms;
    int picture;  // -1: none
  };
  // Each picture lasts 50 ms, and the time is divided rounding down: 275 / 50 gives picture 5. The
  // end time is still inside the movie: 500 / 50 would be 10, one past the last, yet it must give
  // picture 9. One millisecond further, or any negative time, gives none.
  for (const Case& c : {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{275, 5}, Case{500, 9},
                        Case{501, -1}, Case{-1, -1}}) {
    const vidBitmapInfoHeader* picture = decoder->Frame(c.ms);
    if (c.picture < 0) {
      EXPECT_EQ(picture, nullptr) << c.ms;
      continue;
    }
    ASSERT_NE(picture, nullptr) << c.ms;
    EXPECT_EQ(picture->biBitCount, 24);
    EXPECT_EQ(picture->biCompression, VID_BI_RGB);
    EXPECT_EQ(picture->biWidth, 16);
    EXPECT_EQ(picture->biHeight, 8);  // bottom-up
    EXPECT_EQ(Rows(picture), AviPatternBottomUp(c.picture, 16, 8)) << c.ms;
  }
}

TEST_F(VideoLayer, AStreamThatStartsLaterCountsItsPicturesFromItsStart) {
  AviLayout layout;
  layout.start = 2;  // 10 pictures from 100 ms on
  root.Write("late.avi", MakeUncompressedAvi(layout));
  std::unique_ptr<vidFrameDecoder> decoder = Decoder("late.avi");
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->EndTime(), 600);
  // The two picture times before the start show picture 0 as well, so time 0 is not empty. From
  // there (149 - 100) / 50 is 0 and (150 - 100) / 50 is 1, while the end time, 600, again holds
  // the last picture, 9.
  for (const auto& [ms, picture] : {std::pair{0, 0}, {149, 0}, {150, 1}, {600, 9}}) {
    ASSERT_NE(decoder->Frame(ms), nullptr) << ms;
    EXPECT_EQ(Rows(decoder->Frame(ms)), AviPatternBottomUp(picture, 16, 8)) << ms;
  }
  EXPECT_EQ(decoder->Frame(601), nullptr);
}

// A damaged stream header cannot make a movie last longer than its pictures:
// a length beyond the index counts the pictures listed.
TEST_F(VideoLayer, ADamagedLengthEndsWithThePicturesHeld) {
  // One picture too many, far too many, the largest signed value, and a value that reads as -1
  // when taken as signed.
  for (const uint32_t length : {11u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    std::string bytes = MakeUncompressedAvi(AviLayout{});  // 10 pictures, 20 a second
    const size_t strh = bytes.find("strh");
    ASSERT_NE(strh, std::string::npos);
    // The length field lies 40 bytes from the tag: 4 for the tag, 4 for the chunk size and 32 into
    // the stream header. It is little-endian, so 1000 (0x3E8) is written as E8 03 00 00.
    for (size_t i = 0; i < 4; ++i) bytes[strh + 40 + i] = char((length >> (8 * i)) & 0xFF);
    root.Write("damaged.avi", bytes);
    std::unique_ptr<vidFrameDecoder> decoder = Decoder("damaged.avi");
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->EndTime(), 500);
    ASSERT_NE(decoder->Frame(500), nullptr);
    EXPECT_EQ(Rows(decoder->Frame(500)), AviPatternBottomUp(9, 16, 8));
    EXPECT_EQ(decoder->Frame(501), nullptr);
  }
}

TEST_F(VideoLayer, ATimeBeforeThePictureShownGoesBackToTheStart) {
  root.Write("clip.avi", MakeUncompressedAvi(AviLayout{}));
  std::unique_ptr<vidFrameDecoder> decoder = Decoder("clip.avi");
  ASSERT_TRUE(decoder);
  const vidBitmapInfoHeader* first = decoder->Frame(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(decoder->Frame(30), first);  // the same picture, handed again
  // Plays to the end in 20 ms steps, so each picture is asked for at least twice and the decoder
  // stands on the last one before the loop back to 0.
  for (int ms = 0; ms <= 500; ms += 20) ASSERT_NE(decoder->Frame(ms), nullptr) << ms;
  EXPECT_EQ(decoder->Frame(501), nullptr);
  const vidBitmapInfoHeader* again = decoder->Frame(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Rows(again), AviPatternBottomUp(0, 16, 8));
  // After going back, playing forward must count from the start again: 120 / 50 is picture 2.
  ASSERT_NE(decoder->Frame(120), nullptr);
  EXPECT_EQ(Rows(decoder->Frame(120)), AviPatternBottomUp(2, 16, 8));
}

TEST_F(VideoLayer, LosslessAndPlainPicturesKeepEveryPixel) {
  // Width 100 needs no row padding; width 101 has rows of 303 bytes padded to 304, which catches a
  // stride taken as width times 3.
  for (int width : {100, 101}) {
    AviLayout layout;
    layout.width = width;
    layout.height = 7;
    layout.frames = 6;
    const std::string ffv1 = "ffv1_" + std::to_string(width) + ".avi";
    const std::string plain = "plain_" + std::to_string(width) + ".avi";
    ASSERT_TRUE(WriteFfv1Avi(root.Path() / ffv1, layout));
    root.Write(plain, MakeUncompressedAvi(layout));
    for (const std::string& name : {ffv1, plain}) {
      std::unique_ptr<vidFrameDecoder> decoder = Decoder(name);
      ASSERT_TRUE(decoder);
      EXPECT_EQ(decoder->EndTime(), 300);
      // Forward, then back: every picture exact.
      for (int picture : {0, 3, 5, 1, 2}) {
        const vidBitmapInfoHeader* decoded = decoder->Frame(picture * 50);
        ASSERT_NE(decoded, nullptr) << name << " " << picture;
        EXPECT_EQ(decoded->biSizeImage, uint32_t(((width * 3 + 3) & ~3) * 7));
        EXPECT_EQ(Rows(decoded), AviPatternBottomUp(picture, width, 7)) << name << " " << picture;
      }
    }
  }
}

TEST_F(VideoLayer, RefusedFiles) {
  const std::string good = MakeUncompressedAvi(AviLayout{});
  // Unlike the file cut in half in the next test, which still opens, this one keeps just its first
  // 100 bytes.
  root.Write("truncated.avi", good.substr(0, 100));
  // A file with sound but no picture stream is refused as a whole.
  AviLayout audioOnly;
  audioOnly.video = false;
  audioOnly.audio = true;
  root.Write("audio.avi", MakeUncompressedAvi(audioOnly));
  // A valid image under an .avi name: the content decides, not the extension.
  const std::vector<uint8_t> png = EncodePng(4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
  root.Write("picture.avi", std::string(png.begin(), png.end()));
  root.Write("text.avi", "RIFF this is not a movie");
  // Makes folder.avi a directory, so the name exists but is not a file.
  root.Write("folder.avi/inside.txt", "x");
  for (const char* name : {"truncated.avi", "audio.avi", "picture.avi", "text.avi", "missing.avi",
                           "folder.avi", "../clip.avi", "/etc/passwd", ""}) {
    std::string why;
    EXPECT_FALSE(vidAviFile::Open(name, why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}

TEST_F(VideoLayer, AFileCutInsideItsPicturesGivesWhatItHas) {
  const std::string whole = MakeUncompressedAvi(AviLayout{});
  root.Write("cut.avi", whole.substr(0, whole.size() / 2));
  std::unique_ptr<vidAviFile> file = Open("cut.avi");
  ASSERT_TRUE(file);
  std::string why;
  std::unique_ptr<vidFrameDecoder> decoder = file->OpenDecoder(0, why);
  ASSERT_TRUE(decoder) << why;
  ASSERT_NE(decoder->Frame(0), nullptr);
  EXPECT_EQ(Rows(decoder->Frame(0)), AviPatternBottomUp(0, 16, 8));
  // Pictures after the cut may be missing, so null is accepted here, but any picture handed out
  // must have its full size of 16 * 3 bytes by 8 rows.
  for (int ms = 0; ms <= decoder->EndTime(); ms += 10) {
    const vidBitmapInfoHeader* picture = decoder->Frame(ms);
    if (picture) {
      EXPECT_EQ(picture->biSizeImage, 48u * 8u);
    }
  }
  // The cut took the index with it; a loop still finds the first picture.
  ASSERT_NE(decoder->Frame(0), nullptr);
  EXPECT_EQ(Rows(decoder->Frame(0)), AviPatternBottomUp(0, 16, 8));
  ASSERT_NE(decoder->Frame(100), nullptr);
  EXPECT_EQ(Rows(decoder->Frame(100)), AviPatternBottomUp(2, 16, 8));
}

// Outside input: sizes of 0 or above 4096 and a size that changes midway
// give no pictures.
TEST_F(VideoLayer, RefusedPictureSizes) {
  // The image size is chosen apart from the size in the AVI header, which lets the two disagree.
  const auto png = [](int width, int height) {
    const std::vector<uint8_t> bytes =
        EncodePng(width, height, std::vector<uint32_t>(size_t(width * height), 0xFF336699u));
    return std::string(bytes.begin(), bytes.end());
  };
  struct Case {
    const char* name;
    int width, height;
  };
  // 4097 is one above the limit. The images themselves are a harmless 8x8, so the declared size
  // alone must cause the refusal.
  for (const Case& c : {Case{"wide.avi", 4097, 8}, Case{"high.avi", 8, 4097},
                        Case{"flat.avi", 8, 0}, Case{"thin.avi", 0, 8}}) {
    AviLayout layout;
    layout.width = c.width;
    layout.height = c.height;
    layout.frames = 2;
    root.Write(c.name, MakeCompressedAvi(layout, "MPNG", 24, {png(8, 8), png(8, 8)}));
    std::string why;
    std::unique_ptr<vidAviFile> file = vidAviFile::Open(c.name, why);
    // Either stage may refuse: opening the file or opening its decoder. Only a file that passes
    // both fails the test.
    if (!file) continue;  // refused already
    ASSERT_EQ(file->VideoStreams().size(), 1u);
    EXPECT_FALSE(file->OpenDecoder(0, why)) << c.name;
  }

  AviLayout layout;
  layout.frames = 3;
  // The header keeps the default 16x8, which the first image matches; the second, shown from 50 to
  // 99 ms, is twice as wide and must give null throughout.
  root.Write("changing.avi",
             MakeCompressedAvi(layout, "MPNG", 24, {png(16, 8), png(32, 8), png(16, 8)}));
  std::unique_ptr<vidFrameDecoder> decoder = Decoder("changing.avi");
  ASSERT_TRUE(decoder);
  const vidBitmapInfoHeader* first = decoder->Frame(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->biWidth, 16);
  EXPECT_EQ(decoder->Frame(50), nullptr);
  EXPECT_EQ(decoder->Frame(99), nullptr);
}

TEST(VideoCodecs, TheIndeo5DecoderIsLinked) {
  // FFmpeg can be built without some decoders, and the lookup then returns null, so a build
  // lacking this one fails here rather than at playback.
  const AVCodec* indeo = avcodec_find_decoder(AV_CODEC_ID_INDEO5);
  ASSERT_NE(indeo, nullptr);
  // av_codec_get_id reads the list of tables until a null entry, so the terminator is required.
  const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
  EXPECT_EQ(av_codec_get_id(tags, MKTAG('I', 'V', '5', '0')), AV_CODEC_ID_INDEO5);
}

}  // namespace
