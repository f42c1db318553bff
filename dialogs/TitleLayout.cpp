#include "dialogs/TitleLayout.h"

#include <tinyxml.h>

#include <cstdlib>

#include "engine/TextConvert.h"
#include "engine/XmlText.h"

namespace {

const char* ChildText(const TiXmlElement& parent, const char* name) {
  const TiXmlElement* child = parent.FirstChildElement(name);
  if (!child) return nullptr;
  const char* text = child->GetText();
  return text ? text : "";
}

void ReadFloat(const TiXmlElement& parent, const char* name, float& out) {
  if (const char* text = ChildText(parent, name)) out = std::strtof(text, nullptr);
}

void ReadCount(const TiXmlElement& parent, const char* name, int& out) {
  if (const char* text = ChildText(parent, name)) {
    // Truncated, and kept within what a line can hold.
    const double value = std::strtod(text, nullptr);
    out = value > 100000.0 ? 100000 : value < 0.0 ? 0 : int(value);
  }
}

}  // namespace

bool ReadTitleLayout(const char* text, TTitleLayout& layout) {
  TiXmlDocument document;
  if (!text || !ParseXmlData(kTitleLayoutFile, text, document)) return false;
  const TiXmlElement* root = document.FirstChildElement();
  if (!root || std::string_view(root->Value()) != "title") return false;
  const char* fontTitle = ChildText(*root, "font_title");
  if (!fontTitle) return false;
  layout.font_title = fontTitle;
  ReadFloat(*root, "title_x", layout.title_x);
  ReadFloat(*root, "title_y", layout.title_y);
  const char* fontText = ChildText(*root, "font_text");
  if (!fontText) return false;
  layout.font_text = fontText;
  ReadCount(*root, "simbol_title", layout.simbol_title);
  ReadFloat(*root, "indent_title", layout.indent_title);
  ReadFloat(*root, "text_x", layout.text_x);
  ReadFloat(*root, "text_y", layout.text_y);
  ReadCount(*root, "simbol_text", layout.simbol_text);
  ReadFloat(*root, "indent_text", layout.indent_text);
  return true;
}

std::vector<std::u16string> WrapTitleText(std::string_view utf8, int limit) {
  std::u16string text;
  static_cast<void>(Utf8ToWide(utf8, text));  // a bad byte shows as is
  std::vector<std::u16string> lines;
  const auto cut = [&](size_t from, size_t to) {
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
