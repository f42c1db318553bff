// The title card's layout file: its two fonts, where the title and the body
// text stand and how many characters a line of each holds; and the wrap of
// a text into such lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kTitleLayoutFile = "Data/Scripts/Game/title.xml";

struct TTitleLayout {
  std::string font_title;
  float title_x = 0.0f, title_y = 0.0f;
  std::string font_text;
  int simbol_title = 0;
  float indent_title = 0.0f;
  float text_x = 0.0f, text_y = 0.0f;
  int simbol_text = 0;
  float indent_text = 0.0f;
};

// Reads the layout from the text of the file (root "title"). False without
// "title" or "font_title" (nothing set), and without "font_text" (the title
// part kept); the other values are read when present.
[[nodiscard]] bool ReadTitleLayout(const char* text, TTitleLayout& layout);

// Cuts the UTF-8 text at spaces into lines: the first of at most limit
// characters, every later one of at most limit + 1, a last word lengthening
// the last line; a word longer than the limit stands on a line of its own.
// Characters are counted, not bytes; the space at a cut goes.
std::vector<std::u16string> WrapTitleText(std::string_view utf8, int limit);
