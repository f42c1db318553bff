// The letter-reading game's description ("TReadWordsDesc" files) and the
// letter set its Letters member names ("Letters_Desc" files).
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

inline constexpr const char* kReadWordsDescRoot = "TReadWordsDesc";
inline constexpr const char* kLettersDescRoot = "Letters_Desc";

// The numbers start at zero: a read that stops early leaves them unread and
// the game takes width and height as sizes.
struct TReadWordsDesc {
  std::string Letters;
  std::string cursor;
  engVector position;
  float width = 0.0f;
  float height = 0.0f;
  std::vector<std::string> words;
  std::string user_sound1;
  std::string user_sound2;

  bool operator==(const TReadWordsDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TReadWordsDesc>& b) {
    b.Required("Letters", &TReadWordsDesc::Letters);
    b.Optional("cursor", &TReadWordsDesc::cursor);
    b.Required("position", &TReadWordsDesc::position);
    b.Required("width", &TReadWordsDesc::width);
    b.Required("height", &TReadWordsDesc::height);
    b.Required("words", &TReadWordsDesc::words);
    b.Required("user_sound1", &TReadWordsDesc::user_sound1);
    b.Required("user_sound2", &TReadWordsDesc::user_sound2);
  }
};

struct TLettersDesc {
  std::string Resources;
  std::vector<std::string> Letters;

  bool operator==(const TLettersDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TLettersDesc>& b) {
    b.Required("Resources", &TLettersDesc::Resources);
    b.Required("Letters", &TLettersDesc::Letters);
  }
};
