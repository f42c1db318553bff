/*
 * Feeds small pictures built in memory to imgDecode and compares size, alpha flag and 0xAARRGGBB
 * pixels with values worked out beforehand. PNG and JPEG files come from real encoders, while BMP,
 * TGA and DDS bytes are mostly laid out field by field so that a case can choose single header
 * values. JPEG results go through ExpectNear because the format is lossy. Other cases cut files
 * short or let headers claim more than the data holds, and expect false. Decoded rows run from top
 * to bottom, whichever way the file stores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// clang-format off
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include "platform/image/Image.h"
#include "support/DxtFixture.h"
#include "support/PngFixture.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 3x2 picture with distinct colours and alphas.
const std::vector<uint32_t> kPicture = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu,
                                        0xFF102030u, 0xFFFFFFFFu, 0x40808080u};

// Compresses a picture of a single colour in memory. Quality 100 and the flat colour keep the loss
// down to a few levels per channel, which the callers' tolerances rely on.
Bytes MakeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3);
  // One row is enough, because the same row is written for every scanline.
  for (int x = 0; x < width; ++x)
    row[size_t(x) * 3] = r, row[size_t(x) * 3 + 1] = g, row[size_t(x) * 3 + 2] = b;
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  // The buffer and size are final only after this call flushes the encoder. libjpeg allocated the
  // memory and jpeg_destroy_compress does not release it, so the bytes are copied out and the
  // buffer is freed by hand.
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// Compares the four channels one at a time, alpha included. As whole words, a red value off by one
// would differ by 65536 and no small tolerance would make sense.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), tolerance)
        << std::hex << actual << " vs " << expected;
}

}  // namespace

TEST(ImageDecoders, PngKeepsColoursAndAlpha) {
  imgImage image;
  ASSERT_TRUE(imgDecode(EncodePng(3, 2, kPicture), image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(image.hasAlpha);
  // Fully transparent pixels may lose their colour; the others are exact.
  for (size_t i = 0; i < kPicture.size(); ++i) {
    // Selects entries 0, 3 and 4 of kPicture, the opaque ones.
    if (kPicture[i] >> 24 == 0xFF) {
      EXPECT_EQ(image.pixels[i], kPicture[i]);
    }
  }
  EXPECT_EQ(image.pixels[2] >> 24, 0u);
}

TEST(ImageDecoders, JpegDecodesOpaque) {
  imgImage image;
  ASSERT_TRUE(imgDecode(MakeJpeg(16, 8, 200, 100, 50), image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 8);
  EXPECT_FALSE(image.hasAlpha);
  // 200, 100, 50 is C8, 64, 32 in hex, and a JPEG has no alpha, so the top byte must be FF.
  ExpectNear(image.pixels[0], 0xFFC86432u, 3);
}

TEST(ImageDecoders, BmpTwentyFourAndEightBitsBothRowOrders) {
  // 24-bit, 2x2, bottom-up: rows are stored last first, padded to 4 bytes.
  Bytes bmp(54 + 16, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  // The pixels start at 54, after the 14-byte file header and the 40-byte info header. Offsets 18
  // and 22 hold width and height, 26 the planes and 28 the bits per pixel. A row of two pixels
  // takes 6 bytes and is padded to 8, hence the 16 bytes of data.
  PutLe32(bmp, 10, 54);
  PutLe32(bmp, 14, 40);
  PutLe32(bmp, 18, 2);
  PutLe32(bmp, 22, 2);
  bmp[26] = 1, bmp[28] = 24;
  const uint8_t rows[16] = {0,   0, 255, 0,   255, 0,   0, 0,   // bottom: red, green
                            255, 0, 0,   255, 255, 255, 0, 0};  // top: blue, white
  std::memcpy(bmp.data() + 54, rows, 16);
  imgImage image;
  ASSERT_TRUE(imgDecode(bmp, image));
  // The file's second row comes first here, and its bytes are in blue, green, red order: 255, 0, 0
  // is blue.
  EXPECT_EQ(image.pixels,
            (std::vector<uint32_t>{0xFF0000FFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u}));

  // 8-bit palette, 3x1, top-down (negative height).
  Bytes pal(54 + 8 + 4, 0);
  pal[0] = 'B', pal[1] = 'M';
  // Two palette entries of 4 bytes follow the headers, so the pixels begin at 54 + 8 = 62. Offset
  // 46 below holds the number of colours, 2.
  PutLe32(pal, 10, 62);
  PutLe32(pal, 14, 40);
  PutLe32(pal, 18, 3);
  PutLe32(pal, 22, uint32_t(-1));
  pal[26] = 1, pal[28] = 8;
  PutLe32(pal, 46, 2);
  PutLe32(pal, 54, 0x00112233);
  PutLe32(pal, 58, 0x00445566);
  // Three one-byte indices; the fourth byte of the row stays 0 as padding.
  pal[62] = 1, pal[63] = 0, pal[64] = 1;
  ASSERT_TRUE(imgDecode(pal, image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF445566u, 0xFF112233u, 0xFF445566u}));
}

TEST(ImageDecoders, TgaRawAndRunLength) {
  // 32-bit raw, 2x1, top-left origin with 8 alpha bits.
  Bytes raw(18 + 8, 0);
  // Type 2 is uncompressed true colour, 2 wide and 1 high at 32 bits. In the descriptor 0x28, the
  // low four bits give 8 alpha bits and 0x20 puts the origin at the top.
  raw[2] = 2, raw[12] = 2, raw[14] = 1, raw[16] = 32, raw[17] = 0x28;
  // Bytes run blue, green, red, alpha, so the first four make 0x80102030.
  const uint8_t px[8] = {0x30, 0x20, 0x10, 0x80, 0xFF, 0x00, 0x00, 0xFF};
  std::memcpy(raw.data() + 18, px, 8);
  imgImage image;
  ASSERT_TRUE(imgDecode(raw, image));
  EXPECT_TRUE(image.hasAlpha);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x80102030u, 0xFF0000FFu}));

  // 24-bit run-length, 3x2, bottom-left origin: one run of 3, then 3 literals.
  Bytes rle = {0,    0,   10, 0, 0, 0,   0, 0,    0,   0,  0,
               0,    3,   0,  2, 0, 24,  0, 0x82, 0,   0,  255,  // 3 x red (bottom row)
               0x02, 255, 0,  0, 0, 255, 0, 255,  255, 255};     // blue, green, white
  // A packet byte with the high bit set is a run, and the low seven bits plus one give the count:
  // 0x82 repeats one colour 3 times, 0x02 announces 3 separate pixels. With the origin at the
  // bottom, the red run ends up in the last row of the result.
  ASSERT_TRUE(imgDecode(rle, image));
  EXPECT_FALSE(image.hasAlpha);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFFFFFFu, 0xFFFF0000u,
                                                 0xFFFF0000u, 0xFFFF0000u}));
}

TEST(ImageDecoders, DdsUncompressedAndDxt) {
  Bytes argb = DdsHeader(2, 1);
  // Offset 80 holds the pixel format flags: 0x40 for RGB masks plus 0x01 for a valid alpha mask.
  // Offset 88 is the bit count, and 92 to 104 are the red, green, blue and alpha masks.
  PutLe32(argb, 80, 0x41);
  PutLe32(argb, 88, 32);
  PutLe32(argb, 92, 0x00FF0000);
  PutLe32(argb, 96, 0x0000FF00);
  PutLe32(argb, 100, 0x000000FF);
  PutLe32(argb, 104, 0xFF000000);
  // The 128 bytes of header are followed by two pixels of 4 bytes.
  argb.resize(136);
  PutLe32(argb, 128, 0x80112233);
  PutLe32(argb, 132, 0xFF445566);
  imgImage image;
  ASSERT_TRUE(imgDecode(argb, image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x80112233u, 0xFF445566u}));

  // DXT5 4x4: alpha endpoints 255/0 with every alpha index 1 (alpha 0), colour
  // endpoint 0 pure blue with every colour index 0.
  Bytes dxt5 = DdsHeader(4, 4, "DXT5");
  // Alpha indices are 3 bits wide, and 0x49, 0x92, 0x24 read as the little-endian number 0x249249
  // is eight times 001. The colour bytes 0x1F, 0x00 form 0x001F, full blue in 5-6-5 bits.
  const uint8_t block[16] = {255,  0,    0x49, 0x92, 0x24, 0x49, 0x92, 0x24,
                             0x1F, 0x00, 0,    0,    0,    0,    0,    0};
  dxt5.insert(dxt5.end(), block, block + 16);
  ASSERT_TRUE(imgDecode(dxt5, image));
  ASSERT_EQ(image.pixels.size(), 16u);
  // The blue must survive although the pixel is fully transparent.
  EXPECT_EQ(image.pixels[7], 0x000000FFu);
}

TEST(ImageDecoders, DxtEightByEightBlocksDecodeExactly) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint32_t> pixels;
  };
  const Case cases[] = {{"DXT1", MakeDxt1Picture(), Dxt1PicturePixels()},
                        {"DXT5", MakeDxt5Picture(), Dxt5PicturePixels()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imgImage image;
    ASSERT_TRUE(imgDecode(c.file, image));
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 8);
    ASSERT_EQ(image.pixels.size(), 64u);
    // Compares pixel by pixel so that a failure names its place: index 19 is reported as 3,2.
    for (size_t i = 0; i < 64; ++i)
      EXPECT_EQ(image.pixels[i], c.pixels[i])
          << "pixel " << i % 8 << "," << i / 8 << std::hex << " got " << image.pixels[i];
    // One block short of the picture.
    const Bytes cut(c.file.begin(), c.file.end() - 8);
    // Eight bytes are a whole DXT1 block but half a DXT5 block, so in both files the last block is
    // incomplete.
    EXPECT_FALSE(imgDecode(cut, image));
  }
}

TEST(ImageDecoders, DamagedInputIsRefused) {
  const Bytes png = EncodePng(3, 2, kPicture);
  const Bytes jpeg = MakeJpeg(8, 8, 1, 2, 3);
  imgImage image;
  for (const Bytes* file : {&png, &jpeg}) {
    // Nothing at all, four bytes, which is half of a PNG signature, and a cut in the middle of the
    // file.
    for (const size_t keep : {size_t(0), size_t(4), file->size() / 2}) {
      const Bytes cut(file->begin(), file->begin() + std::ptrdiff_t(keep));
      EXPECT_FALSE(imgDecode(cut, image)) << keep;
    }
  }
  Bytes bmp(54, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  PutLe32(bmp, 10, 54);
  PutLe32(bmp, 14, 40);
  // 100 x 100 pixels at 24 bits need 30000 bytes, and the file ends with its headers.
  PutLe32(bmp, 18, 100);
  PutLe32(bmp, 22, 100);
  bmp[28] = 24;
  EXPECT_FALSE(imgDecode(bmp, image));  // pixel rows missing
  Bytes tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 0xFF, 1, 2, 3};
  // The packet 0xFF asks for 128 pixels where the 2 x 2 picture has room for 4.
  EXPECT_FALSE(imgDecode(tga, image));  // a run longer than the picture
  EXPECT_FALSE(imgDecode(Bytes{'D', 'D', 'S', ' ', 1, 2}, image));
  EXPECT_FALSE(imgDecode(Bytes{}, image));
}

TEST(ImageDecoders, HeadersClaimingMoreThanTheDataHoldsAreRefused) {
  imgImage image;
  // 8192 x 8192 true-colour TGAs: raw with no pixels, and run-length coded
  // with a few runs.
  Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 32, 8};
  // Bytes 12 to 15 hold two little-endian 0x2000, that is 8192. At 4 bytes a pixel the claim comes
  // to 256 MB, from a file of 18 bytes.
  EXPECT_FALSE(imgDecode(tga, image));
  tga[2] = 10;
  // Each packet 0xFF covers 128 pixels, so the 30 runs give 3840 of the 67108864 claimed.
  for (int i = 0; i < 30; ++i) tga.insert(tga.end(), {0xFF, 1, 2, 3, 4});
  EXPECT_FALSE(imgDecode(tga, image));
  // A 1-bit PNG of 8192 x 8192 needs more than 8 KB even deflated.
  Bytes png = EncodePng(1, 1, {0xFF000000u});
  const Bytes side = {0x00, 0x00, 0x20, 0x00};
  // In a PNG the big-endian width is at 16 and the height at 20, after the 8-byte signature and
  // the length and type of the first chunk. The bit depth at 24 and colour type at 25 follow.
  std::copy(side.begin(), side.end(), png.begin() + 16);
  std::copy(side.begin(), side.end(), png.begin() + 20);
  png[24] = 1;
  png[25] = 0;
  EXPECT_FALSE(imgDecode(png, image));
  // A JPEG whose frame claims 8192 x 8192 and holds the data of 64 x 64.
  Bytes jpeg = MakeJpeg(64, 64, 200, 100, 50);
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    // FF C0 marks a baseline frame. After it come two length bytes and one precision byte, so the
    // height is at +5 and the width at +7, both big-endian. Only the first match is changed.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0x20, jpeg[i + 6] = 0x00, jpeg[i + 7] = 0x20, jpeg[i + 8] = 0x00;
      break;
    }
  }
  EXPECT_FALSE(imgDecode(jpeg, image));
}

TEST(ImageDecoders, JpegCutShortIsRefusedButOneWithoutItsEndMarkerReads) {
  const Bytes jpeg = MakeJpeg(64, 64, 200, 100, 50);
  imgImage image;
  // Forty bytes take away compressed picture data as well, while the two bytes cut in the next
  // case are just the end marker FF D9.
  EXPECT_FALSE(imgDecode(Bytes(jpeg.begin(), jpeg.end() - 40), image));
  ASSERT_TRUE(imgDecode(Bytes(jpeg.begin(), jpeg.end() - 2), image));
  EXPECT_EQ(image.width, 64);
  // The last pixel shows that decoding reached the end of the picture.
  ExpectNear(image.pixels.back(), 0xFFC86432u, 2);
}

TEST(ImageDecoders, JpegSaveRoundTrip) {
  TempDir dir;
  std::vector<uint32_t> pixels(20 * 10, 0xFF3366CCu);
  pixels[0] = 0x00000000u;  // alpha is ignored in a JPEG
  const std::string path = (dir.Path() / "shot.jpg").string();
  ASSERT_TRUE(imgSaveJpeg(path.c_str(), pixels.data(), 20, 10, 20));
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  imgImage image;
  ASSERT_TRUE(imgDecode(bytes, image));
  EXPECT_EQ(image.width, 20);
  EXPECT_EQ(image.height, 10);
  // Checks the last pixel, at (19, 9). It lies in a different compression block from the black
  // pixel 0, whose blur therefore cannot reach it.
  ExpectNear(image.pixels[10 * 20 - 1], 0xFF3366CCu, 4);
  // Nothing creates the folder "missing", so the file cannot be opened and the save must report
  // false.
  EXPECT_FALSE(
      imgSaveJpeg((dir.Path() / "missing" / "x.jpg").string().c_str(), pixels.data(), 20, 10, 20));
}

namespace {

// A 16-bit RGBA PNG of the values (four per pixel), optionally interlaced and
// with a gAMA chunk.
Bytes EncodePng16(int width, int height, const std::vector<uint16_t>& rgba, bool interlaced,
                  double gamma) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  // libpng hands over its output piece by piece; the callback appends each piece to out, whose
  // address it gets back through png_get_io_ptr.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB_ALPHA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // A gamma of 0 means that the file gets no gAMA chunk.
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);
  png_set_swap(png);  // the values are host order, PNG's big-endian
  // libpng takes pointers to non-const rows, so they point into a copy that must live until the
  // image is written.
  std::vector<uint16_t> copy = rgba;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[size_t(y)] = reinterpret_cast<png_bytep>(copy.data() + size_t(y) * width * 4);
  // Goes through the passes of an interlaced picture by itself, which is why it gets all rows at
  // once.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A bitmap of the header fields given, a palette and the pixel bytes.
Bytes MakeBmp(int width, int height, int bits, uint32_t compression,
              const std::vector<uint32_t>& palette, const Bytes& data) {
  // A palette entry takes 4 bytes: with 8 colours the pixels start at 54 + 32 = 86.
  const uint32_t offset = 54 + uint32_t(palette.size()) * 4;
  Bytes bmp(offset, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  PutLe32(bmp, 10, offset);
  PutLe32(bmp, 14, 40);
  PutLe32(bmp, 18, uint32_t(width));
  PutLe32(bmp, 22, uint32_t(height));
  bmp[26] = 1, bmp[28] = uint8_t(bits);
  // 0 stands for plain rows, 1 for RLE8 and 2 for RLE4.
  PutLe32(bmp, 30, compression);
  PutLe32(bmp, 46, uint32_t(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) PutLe32(bmp, 54 + i * 4, palette[i]);
  bmp.insert(bmp.end(), data.begin(), data.end());
  return bmp;
}

// Makes an 8 x 8 picture of one ink mix. The input is CMYK in both uses, and the stored argument
// decides whether the file keeps it so or converts it to YCCK.
Bytes MakeCmykJpeg(J_COLOR_SPACE stored, const uint8_t (&cmyk)[4]) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  // Has to follow jpeg_set_defaults, which picks a stored colour space of its own from the input's
  // and would overwrite this one.
  jpeg_set_colorspace(&info, stored);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < 8; ++x) row.insert(row.end(), cmyk, cmyk + 4);
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace

TEST(ImageDecoders, SixteenBitPngsGiveTheirStoredValuesWithoutGamma) {
  // Values that are whole multiples of 257 scale to exact bytes.
  const std::vector<uint16_t> rgba = {0x8080, 0x2020, 0xFFFF, 0xFFFF,   // 128, 32, 255
                                      0x0101, 0x4040, 0xC0C0, 0x8080};  // 1, 64, 192, alpha 128
  const std::vector<uint32_t> argb = {0xFF8020FFu, 0x800140C0u};
  // The first round writes no gAMA chunk, the other two write different ones, and all three must
  // decode to the same bytes.
  for (double gamma : {0.0, 0.55, 1.0 / 2.2}) {
    SCOPED_TRACE(gamma);
    imgImage image;
    ASSERT_TRUE(imgDecode(EncodePng16(2, 1, rgba, false, gamma), image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.pixels, argb);
  }
}

TEST(ImageDecoders, InterlacedSixteenBitPngsDecodeEveryRow) {
  const int width = 7, height = 9;
  std::vector<uint16_t> rgba;
  std::vector<uint32_t> argb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The largest values are 6 * 30 = 180, 8 * 25 = 200 and 14 * 9 = 126, so each channel fits a
      // byte. Times 257, a byte repeats in both halves: 180 becomes 0xB4B4 and scales back
      // exactly.
      const uint32_t r = uint32_t(x * 30), g = uint32_t(y * 25), b = uint32_t((x + y) * 9);
      for (uint32_t v : {r, g, b, 255u}) rgba.push_back(uint16_t(v * 257));
      argb.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  imgImage image;
  // Neither 7 nor 9 is a multiple of 8, so the interlacing pattern is cut off at the right and
  // bottom edges.
  ASSERT_TRUE(imgDecode(EncodePng16(width, height, rgba, true, 0.0), image));
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.pixels, argb);
}

TEST(ImageDecoders, RunLengthBmps) {
  const std::vector<uint32_t> palette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                         0x111111, 0x222222, 0x333333, 0x444444};
  auto colour = [&](uint8_t index) { return 0xFF000000u | palette[index]; };
  // RLE8, 4x3, rows bottom-up: a run; three literal pixels (padded) and a
  // run of one; a move two right, a run of two, the end.
  const Bytes rle8 = {4, 1, 0, 0,                    // bottom: 1 1 1 1
                      0, 3, 2, 3, 2, 0, 1, 1, 0, 0,  // middle: 2 3 2 1
                      0, 2, 2, 0, 2, 3, 0, 1};       // top: 0 0 3 3
  // A first byte above 0 is a count followed by the index to repeat. A first byte of 0 is an
  // escape: then 0 ends the row, 1 ends the picture, 2 moves by the next two bytes, and 3 or more
  // is a number of literal pixels padded to an even length.
  imgImage image;
  ASSERT_TRUE(imgDecode(MakeBmp(4, 3, 8, 1, palette, rle8), image));
  EXPECT_FALSE(image.hasAlpha);
  // The two pixels that the move jumps over are expected to have palette colour 0.
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{colour(0), colour(0), colour(3), colour(3),
                                                 colour(2), colour(3), colour(2), colour(1),
                                                 colour(1), colour(1), colour(1), colour(1)}));
  // RLE4, 4x2: a run alternating two nibbles; three literal nibbles and a
  // run of one.
  const Bytes rle4 = {4, 0x12, 0,    0,              // bottom: 1 2 1 2
                      0, 3,    0x34, 0x50, 1, 0x70,  // top: 3 4 5 7
                      0, 1};
  // Counts are in pixels, two to a byte: the run 4, 0x12 gives 1 2 1 2, and the three literals 3 4
  // 5 fill 0x34 and the high half of 0x50.
  ASSERT_TRUE(imgDecode(MakeBmp(4, 2, 4, 2, palette, rle4), image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{colour(3), colour(4), colour(5), colour(7),
                                                 colour(1), colour(2), colour(1), colour(2)}));
  // Codes that run past the data are refused.
  EXPECT_FALSE(imgDecode(MakeBmp(4, 3, 8, 1, palette, Bytes(rle8.begin(), rle8.end() - 6)), image));
  // The data above ends right after the move code 0, 2 without its two distances; here the code
  // announces five literal pixels and two bytes follow.
  EXPECT_FALSE(imgDecode(MakeBmp(4, 3, 8, 1, palette, {0, 5, 1, 2}), image));
}

TEST(ImageDecoders, Os2AndThirtyTwoBitBmps) {
  // OS/2 header (12 bytes, 16-bit sizes), 8 bits with a 3-byte palette.
  Bytes os2(14 + 12 + 6, 0);
  os2[0] = 'B', os2[1] = 'M';
  // 14 + 12 + 6 = 32. This header has no field for the number of colours; the two entries just
  // fill the gap before the pixels.
  PutLe32(os2, 10, 32);
  PutLe32(os2, 14, 12);
  os2[18] = 3, os2[20] = 1, os2[22] = 1, os2[24] = 8;
  const uint8_t table[6] = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44};
  std::memcpy(os2.data() + 26, table, 6);
  os2.insert(os2.end(), {1, 0, 1, 0});
  imgImage image;
  ASSERT_TRUE(imgDecode(os2, image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF445566u, 0xFF112233u, 0xFF445566u}));
  // 32 bits without masks: the fourth byte is unused, the picture opaque.
  ASSERT_TRUE(imgDecode(MakeBmp(2, 1, 32, 0, {}, {0x30, 0x20, 0x10, 0x00, 1, 2, 3, 0x7F}), image));
  EXPECT_FALSE(image.hasAlpha);
  // The fourth bytes, 0x00 and 0x7F, must not show up as alpha.
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF102030u, 0xFF030201u}));
}

TEST(ImageDecoders, UncompressedDdsUnderAnyMasks) {
  // 24-bit R8G8B8, 3x1, rows packed.
  Bytes rgb = DdsHeader(3, 1);
  PutLe32(rgb, 80, 0x40);
  PutLe32(rgb, 88, 24);
  PutLe32(rgb, 92, 0x00FF0000);
  PutLe32(rgb, 96, 0x0000FF00);
  PutLe32(rgb, 100, 0x000000FF);
  // Three pixels take 9 bytes with no padding, unlike a BMP row. The blue mask covers the lowest
  // byte, so blue comes first.
  rgb.insert(rgb.end(), {0x30, 0x20, 0x10, 0xFF, 0, 0, 1, 2, 3});
  imgImage image;
  ASSERT_TRUE(imgDecode(rgb, image));
  EXPECT_FALSE(image.hasAlpha);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF102030u, 0xFF0000FFu, 0xFF030201u}));
  // 32-bit A8B8G8R8 with alpha, 2x1.
  Bytes abgr = DdsHeader(2, 1);
  PutLe32(abgr, 80, 0x41);
  PutLe32(abgr, 88, 32);
  // Red now sits in the lowest byte, so the bytes 0x11, 0x22, 0x33, 0x80 read as red, green, blue,
  // alpha.
  PutLe32(abgr, 92, 0x000000FF);
  PutLe32(abgr, 96, 0x0000FF00);
  PutLe32(abgr, 100, 0x00FF0000);
  PutLe32(abgr, 104, 0xFF000000);
  abgr.insert(abgr.end(), {0x11, 0x22, 0x33, 0x80, 0xFF, 0, 0, 0xFF});
  ASSERT_TRUE(imgDecode(abgr, image));
  EXPECT_TRUE(image.hasAlpha);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x80112233u, 0xFFFF0000u}));
  // X8B8G8R8: the same masks without the alpha flag are opaque.
  PutLe32(abgr, 80, 0x40);
  ASSERT_TRUE(imgDecode(abgr, image));
  // The first pixel's stored 0x80 gives way to 0xFF, though the alpha mask is still in the header.
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF112233u, 0xFFFF0000u}));
}

TEST(ImageDecoders, CmykAndYcckJpegsBecomeRgb) {
  // Stored inverted, as Adobe's files are: C 255, M 128, Y 0, K 200 give
  // red 200, green 100, blue 0.
  const uint8_t cmyk[4] = {255, 128, 0, 200};
  for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
    SCOPED_TRACE(stored);
    imgImage image;
    // With inverted inks, a colour is ink * K / 255: 255 * 200 / 255 = 200, 128 * 200 / 255 is
    // about 100, and 0 stays 0.
    ASSERT_TRUE(imgDecode(MakeCmykJpeg(stored, cmyk), image));
    EXPECT_FALSE(image.hasAlpha);
    ASSERT_EQ(image.pixels.size(), 64u);
    for (uint32_t p : {image.pixels.front(), image.pixels.back()}) ExpectNear(p, 0xFFC86400u, 3);
  }
}
