/*
 * Turns the layout XML into a TTitleLayout and cuts a text into lines at its spaces. The two
 * functions meet only in the caller, which passes a simbol_ count of the layout as the wrap limit.
 */
#include "dialogs/TitleLayout.h"

#include <tinyxml.h>

#include "dialogs/LayoutFields.h"
#include "engine/TextConvert.h"
#include "engine/XmlText.h"

bool ReadTitleLayout(const char* text, TTitleLayout& layout) {
  TiXmlDocument document;
  if (!text || !ParseXmlData(kTitleLayoutFile, text, document)) return false;
  const TiXmlElement* root = document.FirstChildElement();
  if (!root || std::string_view(root->Value()) != "title") return false;
  const char* fontTitle = LayoutChildText(*root, "font_title");
  if (!fontTitle) return false;
  layout.font_title = fontTitle;
  ReadLayoutFloat(*root, "title_x", layout.title_x);
  ReadLayoutFloat(*root, "title_y", layout.title_y);
  // The title position is already written here, so a refusal leaves a usable title part, with
  // simbol_title still at its former value.
  const char* fontText = LayoutChildText(*root, "font_text");
  if (!fontText) return false;
  layout.font_text = fontText;
  ReadLayoutCount(*root, "simbol_title", layout.simbol_title);
  ReadLayoutFloat(*root, "indent_title", layout.indent_title);
  ReadLayoutFloat(*root, "text_x", layout.text_x);
  ReadLayoutFloat(*root, "text_y", layout.text_y);
  ReadLayoutCount(*root, "simbol_text", layout.simbol_text);
  ReadLayoutFloat(*root, "indent_text", layout.indent_text);
  return true;
}

// With limit 5, "aa bb cc dd" becomes "aa bb" and "cc dd": the space at 8 is past the limit, so
// the cut falls at the space at 5.
std::vector<std::u16string> WrapTitleText(std::string_view utf8, int limit) {
  std::u16string text;
  static_cast<void>(Utf8ToWide(utf8, text));  // a bad byte shows as is
  std::vector<std::u16string> lines;
  const auto cut = [&](size_t from, size_t to) {
    // An empty range adds no line, so an empty text gives no lines at all.
    if (to > from) lines.push_back(text.substr(from, to - from));
  };
  const long n = limit;
  size_t begin = 0;    // where the current line starts
  long base = 0;       // the count the limit is measured from
  long previous = -1;  // the last space within the current line
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u' ') continue;
    if (long(i) - base > n) {
      if (previous >= long(begin)) {
        cut(begin, size_t(previous));
        begin = size_t(previous) + 1;
        // Counting from one past the start gives later lines one more character: with limit 10 and
        // begin 11, a space at 22 still fits.
        base = long(begin) + 1;
        // This space is tested again against the new line.
        if (long(i) - base > n) {
          cut(begin, i);
          begin = i + 1;
          base = long(begin) + 1;
          previous = -1;
          continue;
        }
      } else {
        // A word longer than the limit: a line of its own.
        cut(begin, i);
        begin = i + 1;
        base = long(begin) + 1;
        previous = -1;
        continue;
      }
    }
    previous = long(i);
  }
  // The loop tests only at spaces, so the last word is still unmeasured; a tail that is too long
  // is split at its last space.
  if (long(text.size() - begin) > n) {
    const size_t last = text.rfind(u' ');
    if (last != std::u16string::npos && last >= begin) {
      cut(begin, last);
      begin = last + 1;
    }
  }
  cut(begin, text.size());
  return lines;
}
