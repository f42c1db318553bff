#include "DxtFixture.h"

#include <cstring>

namespace {

// 5:6:5 endpoints and their 8-bit expansions.
constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0, kWhite = 0xFFFF, kBlack = 0x0000;
// r = b = 16 of 31 expands to 132, so the three-colour midpoint is exactly 66.
constexpr uint16_t kPurple = 0x8010;

std::vector<uint8_t> Header(const char* fourCc) {
  std::vector<uint8_t> d = DdsHeader(8, 8, fourCc);
  PutLe32(d, 8, 0x1007);
  return d;
}

void PutColourBlock(std::vector<uint8_t>& d, uint16_t c0, uint16_t c1, const uint8_t (&rows)[4]) {
  d.push_back(uint8_t(c0));
  d.push_back(uint8_t(c0 >> 8));
  d.push_back(uint8_t(c1));
  d.push_back(uint8_t(c1 >> 8));
  d.insert(d.end(), rows, rows + 4);
}

// Alpha block: endpoints, then sixteen 3-bit indices, pixel 0 lowest.
void PutAlphaBlock(std::vector<uint8_t>& d, uint8_t a0, uint8_t a1, const uint8_t (&idx)[16]) {
  d.push_back(a0);
  d.push_back(a1);
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint64_t(idx[i]) << (3 * i);
  for (int i = 0; i < 6; ++i) d.push_back(uint8_t(bits >> (8 * i)));
}

// Two-bit indices of one row, pixel 0 lowest.
constexpr uint8_t Row(int p0, int p1, int p2, int p3) {
  return uint8_t(p0 | p1 << 2 | p2 << 4 | p3 << 6);
}

void Fill(std::vector<uint32_t>& px, int bx, int by, uint32_t v) {
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) px[size_t(by * 4 + y) * 8 + bx * 4 + x] = v;
}

}  // namespace

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> DdsHeader(int width, int height, const char* fourCc) {
  std::vector<uint8_t> d(128, 0);
  std::memcpy(d.data(), "DDS ", 4);
  PutLe32(d, 4, 124);
  PutLe32(d, 12, uint32_t(height));
  PutLe32(d, 16, uint32_t(width));
  PutLe32(d, 76, 32);
  if (fourCc) {
    PutLe32(d, 80, 0x4);
    std::memcpy(d.data() + 84, fourCc, 4);
  }
  return d;
}

std::vector<uint8_t> MakeDxt1Picture() {
  std::vector<uint8_t> d = Header("DXT1");
  // Top left: red > blue, four colours; first row walks the indices.
  PutColourBlock(d, kRed, kBlue, {Row(0, 1, 2, 3), 0, 0, 0});
  // Top right: black < purple, three colours and transparent black.
  PutColourBlock(d, kBlack, kPurple, {Row(2, 3, 0, 1), 0xFF, 0xFF, 0xFF});
  // Bottom left: equal endpoints also mean three colours.
  PutColourBlock(d, kWhite, kWhite, {0, 0, 0, 0xFF});
  // Bottom right: plain green.
  PutColourBlock(d, kGreen, kBlack, {0, 0, 0, 0});
  return d;
}

std::vector<uint32_t> Dxt1PicturePixels() {
  std::vector<uint32_t> px(64);
  Fill(px, 0, 0, 0xFFFF0000u);
  px[1] = 0xFF0000FFu;
  px[2] = 0xFFAA0055u;  // (2 red + blue) / 3
  px[3] = 0xFF5500AAu;
  Fill(px, 1, 0, 0x00000000u);
  px[4] = 0xFF420042u;  // (black + purple) / 2
  px[5] = 0x00000000u;
  px[6] = 0xFF000000u;
  px[7] = 0xFF840084u;
  Fill(px, 0, 1, 0xFFFFFFFFu);
  for (int x = 0; x < 4; ++x) px[7 * 8 + x] = 0x00000000u;
  Fill(px, 1, 1, 0xFF00FF00u);
  return px;
}

std::vector<uint8_t> MakeDxt5Picture() {
  std::vector<uint8_t> d = Header("DXT5");
  // Top left: 217 > 0, eight alphas in steps of 31; white.
  PutAlphaBlock(d, 217, 0, {0, 1, 2, 7});
  PutColourBlock(d, kWhite, kWhite, {0, 0, 0, 0});
  // Top right: 0 < 250, six alphas in steps of 50 plus 0 and 255.
  PutAlphaBlock(d, 0, 250, {2, 6, 7, 1, 5});
  PutColourBlock(d, kWhite, kWhite, {0, 0, 0, 0});
  // Bottom left: opaque, red > blue.
  PutAlphaBlock(d, 255, 255, {});
  PutColourBlock(d, kRed, kBlue, {Row(0, 1, 2, 3), 0, 0, 0});
  // Bottom right: blue < red still gives four colours in DXT5.
  PutAlphaBlock(d, 255, 255, {});
  PutColourBlock(d, kBlue, kRed, {Row(3, 2, 0, 1), 0, 0, 0});
  return d;
}

std::vector<uint32_t> Dxt5PicturePixels() {
  std::vector<uint32_t> px(64);
  Fill(px, 0, 0, 0xD9FFFFFFu);
  px[1] = 0x00FFFFFFu;
  px[2] = 0xBAFFFFFFu;  // 6 * 217 / 7
  px[3] = 0x1FFFFFFFu;  // 217 / 7
  Fill(px, 1, 0, 0x00FFFFFFu);
  px[4] = 0x32FFFFFFu;  // 250 / 5
  px[5] = 0x00FFFFFFu;
  px[6] = 0xFFFFFFFFu;
  px[7] = 0xFAFFFFFFu;
  px[8 + 4] = 0xC8FFFFFFu;  // 4 * 250 / 5
  Fill(px, 0, 1, 0xFFFF0000u);
  px[4 * 8 + 1] = 0xFF0000FFu;
  px[4 * 8 + 2] = 0xFFAA0055u;
  px[4 * 8 + 3] = 0xFF5500AAu;
  Fill(px, 1, 1, 0xFF0000FFu);
  px[4 * 8 + 4] = 0xFFAA0055u;  // (blue + 2 red) / 3
  px[4 * 8 + 5] = 0xFF5500AAu;
  px[4 * 8 + 7] = 0xFFFF0000u;
  return px;
}
