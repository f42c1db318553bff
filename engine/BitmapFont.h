// UTF-16 text drawn with glyphs cut out of one texture, described by an
// "[ENGINEFONT]" file; measures text and draws it aligned, and can stop at a
// highlighted character for the typing effect.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/QuadSprite.h"
#include "engine/TextureHandle.h"

class Engine_Impl;

// Alignment of engBitmapFont::Render; only the two low bits count.
enum : int { FONT_ALIGN_LEFT = 0, FONT_ALIGN_RIGHT = 1, FONT_ALIGN_CENTER = 2 };

class engBitmapFont {
 public:
  // Loads the font file through Resource_Load; its bitmap lines name textures
  // in the font file's folder. An unreadable or malformed file gives an empty
  // font.
  explicit engBitmapFont(const char* fileName, bool mipmap = false);
  ~engBitmapFont();
  engBitmapFont(const engBitmapFont&) = delete;
  engBitmapFont& operator=(const engBitmapFont&) = delete;

  // Draws the text from (x, y). At the highlight index the glyph is drawn in
  // white with the highlight alpha, the pen position after it goes to penX and
  // penY (when both are given) and drawing stops there.
  void Render(float x, float y, int align, std::u16string_view text,
              const int* highlightIndex = nullptr, const int* highlightAlpha = nullptr,
              float* penX = nullptr, float* penY = nullptr);
  // The first line's width, or with multiline the widest line's.
  float GetTextWidth(std::u16string_view text, bool multiline = false) const;

  void SetColor(uint32_t colour);
  void SetZ(float z);
  void SetBlendMode(int blend);
  uint32_t GetColor() const { return m_Colour; }
  float GetZ() const { return m_Z; }
  int GetBlendMode() const { return m_Blend; }

  const engTextureHandle& GetTexture() const { return m_Texture; }
  // Null when the font has no glyph for the code.
  engQuadSprite* GetGlyph(char16_t code) const;
  float GetPre(char16_t code) const;
  float GetPost(char16_t code) const;

  float height = 0.0f;  // tallest glyph rectangle of the file
  float scale = 1.0f;
  float proportion = 1.0f;  // extra horizontal scale
  float rotation = 0.0f;
  float tracking = 0.0f;  // extra space after every glyph, at scale 1
  float spacing = 1.0f;   // line height factor

 private:
  void Load(const char* fileName, std::u16string_view text, bool mipmap);

  Engine_Impl* m_Engine = nullptr;
  engTextureHandle m_Texture;
  std::vector<engTextureHandle> m_EarlierTextures;  // pages replaced by a later bitmap line
  std::map<char16_t, std::unique_ptr<engQuadSprite>> m_Glyphs;
  std::map<char16_t, float> m_Pre;
  std::map<char16_t, float> m_Post;
  uint32_t m_Colour = 0xFFFFFFFF;
  float m_Z = 0.5f;
  int m_Blend = BLEND_DEFAULT;
};
