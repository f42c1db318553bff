/*
 * Reads resource scripts and fills the manager with descriptors, without creating the resources
 * themselves. ParseResourceScript loads a script's text, records it as parsed and walks its top
 * level, calling itself for includes and ReadDeclaration for kind words. Text becomes tokens in
 * engScriptParser, which holds one current token and can step back by one. ReadParameters then
 * looks up parameter tokens in per-kind tables, whose functions read the values into the
 * descriptor's fields. Errors are logged with the current token, and reading goes on at the next
 * point that can be recognised.
 */
#include "engine/ResourceScriptParser.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/Engine_Impl.h"
#include "engine/FrameAnimation.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceSet.h"
#include "engine/WarpMesh.h"
#include "platform/image/Image.h"

namespace {

// Words are compared with their exact letter case, which keeps the kind Texture apart from the
// parameter texture, and the parameter rect from the constant RECT.
struct Keyword {
  int code;
  std::string_view word;
};

// Word keywords; the separators are single characters read apart.
constexpr Keyword kKeywords[] = {
    {TT_BOOL, "true"},
    {TT_BOOL, "false"},
    {TT_INCLUDE, "Include"},
    {TT_RES_RESOURCE, "Resource"},
    {TT_RES_TEXTURE, "Texture"},
    {TT_RES_SOUND, "Sound"},
    {TT_RES_MUSIC, "Music"},
    {TT_RES_STREAM, "Stream"},
    {TT_RES_TARGET, "Target"},
    {TT_RES_SPRITE, "Sprite"},
    {TT_RES_ANIMATION, "Animation"},
    {TT_RES_FONT, "Font"},
    {TT_RES_PARTICLE, "Particle"},
    {TT_RES_DISTORTION, "Distortion"},
    {TT_RES_STRINGTABLE, "StringTable"},
    {TT_PAR_FILENAME, "filename"},
    {TT_PAR_RESGROUP, "resgroup"},
    {TT_PAR_MIPMAP, "mipmap"},
    {TT_PAR_AMPLIFY, "amplify"},
    {TT_PAR_SIZE, "size"},
    {TT_PAR_ZBUFFER, "zbuffer"},
    {TT_PAR_TEXTURE, "texture"},
    {TT_PAR_RECT, "rect"},
    {TT_PAR_HOTSPOT, "hotspot"},
    {TT_PAR_BLENDMODE, "blendmode"},
    {TT_PAR_COLOR, "color"},
    {TT_PAR_ZORDER, "zorder"},
    {TT_PAR_FLIP, "flip"},
    {TT_PAR_SCALE, "scale"},
    {TT_PAR_PROPORTION, "proportion"},
    {TT_PAR_ROTATION, "rotation"},
    {TT_PAR_FRAMES, "frames"},
    {TT_PAR_FPS, "fps"},
    {TT_PAR_MODE, "mode"},
    {TT_PAR_TRACKING, "tracking"},
    {TT_PAR_SPACING, "spacing"},
    {TT_PAR_SPRITE, "sprite"},
    {TT_PAR_MESH, "mesh"},
    {TT_PAR_MINLIMIT, "min_limit"},
    {TT_PAR_MAXLIMIT, "max_limit"},
    {TT_CON_COLORMUL, "COLORMUL"},
    {TT_CON_COLORADD, "COLORADD"},
    {TT_CON_ALPHABLEND, "ALPHABLEND"},
    {TT_CON_ALPHAADD, "ALPHAADD"},
    {TT_CON_ZWRITE, "ZWRITE"},
    {TT_CON_NOZWRITE, "NOZWRITE"},
    {TT_CON_FORWARD, "FORWARD"},
    {TT_CON_REVERSE, "REVERSE"},
    {TT_CON_PINGPONG, "PINGPONG"},
    {TT_CON_NOPINGPONG, "NOPINGPONG"},
    {TT_CON_LOOP, "LOOP"},
    {TT_CON_NOLOOP, "NOLOOP"},
    {TT_CON_CIRCLE, "CIRCLE"},
    {TT_CON_RECT, "RECT"},
    {TT_CON_ALPHA, "ALPHA"},
};

// Plain ASCII comparisons do not depend on the locale and also accept negative char values, for
// which the C library's isdigit is undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Characters that end a bare word.
bool EndsWord(char c) {
  // A semicolon or quote is not in this list, so inside a bare word it is part of the word:
  // foo;bar is one token, while a comment after a word needs a space or separator before it.
  switch (c) {
    case '\0':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case '=':
    case '{':
    case '}':
    case ':':
      return true;
    default:
      return false;
  }
}

// NextToken uses the result as a condition, so 0 must stay free to mean "no separator".
int SeparatorCode(char c) {
  switch (c) {
    case '=':
      return TT_EQUALS;
    case ':':
      return TT_COLON;
    case ',':
      return TT_COMMA;
    case '{':
      return TT_LBRACE;
    case '}':
      return TT_RBRACE;
    default:
      return 0;
  }
}

// The leading number of the text as the C library reads it, locale apart.
template <class T>
T LeadingNumber(std::string_view text) {
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  // Parsing stops at the first character that does not fit: 12.5 read as an int gives 12. On
  // failure value is left alone, so text without a leading number gives 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

engScriptParser::engScriptParser(std::string scriptName, std::string text)
    : m_Engine(GetEngineInterface(ENGINE_VERSION)),
      m_ScriptName(std::move(scriptName)),
      m_Script(std::move(text)) {
  // The text ends at its first zero byte, as a C string would.
  if (size_t zero = m_Script.find('\0'); zero != std::string::npos) m_Script.resize(zero);
}

// Gives back the engine reference taken in the constructor.
engScriptParser::~engScriptParser() { m_Engine->Interface_Release(); }

// Skips blanks and comments, then classifies by the first character: number, quoted string,
// separator or bare word. The result is kept in m_Token and m_Text until the next call. At the end
// of the text it returns TT_END however often it is called, which the skipping loops further down
// rely on to stop.
int engScriptParser::NextToken() {
  const std::string& s = m_Script;
  for (;;) {
    if (m_Pos >= s.size()) break;
    const char c = s[m_Pos];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++m_Pos;
    } else if (c == '\n') {
      // Newlines are counted while skipping, before m_TokenStart is set, so m_Line names the line
      // where the token begins.
      ++m_Line;
      ++m_Pos;
    } else if (c == ';') {
      while (m_Pos < s.size() && s[m_Pos] != '\n') ++m_Pos;
    } else {
      break;
    }
  }

  // Set after the blanks, so that PutBack returns to the token itself and the newlines before it
  // are not counted twice.
  m_TokenStart = m_Pos;
  m_Text.clear();
  if (m_Pos >= s.size()) return m_Token = TT_END;

  const char c = s[m_Pos];
  // A plus sign does not start a number: +5 becomes a bare word, yet TokenInt still reads it as 5.
  if (IsDigit(c) || c == '.' || c == '-') {
    m_Token = TT_NUMBER;
    while (m_Pos < s.size() && (IsDigit(s[m_Pos]) || s[m_Pos] == '.' || s[m_Pos] == '-')) ++m_Pos;
    // Letters or digits glued on make one word, such as a colour 80FF0000.
    if (m_Pos < s.size() && IsAlnum(s[m_Pos])) {
      m_Token = TT_STRING;
      while (m_Pos < s.size() && IsAlnum(s[m_Pos])) ++m_Pos;
    }
    // The text keeps its sign and dots unchecked; converting it is left to TokenInt and
    // TokenFloat.
    m_Text.assign(s, m_TokenStart, m_Pos - m_TokenStart);
    return m_Token;
  }

  if (c == '"') {
    // The text starts after the quote, while m_TokenStart still points at it, so a string that is
    // put back is read as a string again.
    const size_t start = ++m_Pos;
    while (m_Pos < s.size() && s[m_Pos] != '"' && s[m_Pos] != '\n' && s[m_Pos] != '\r') ++m_Pos;
    m_Text.assign(s, start, m_Pos - start);
    if (m_Pos < s.size()) ++m_Pos;  // the closing quote or line break
    // Returned without a keyword lookup, so a quoted "Texture" is a plain string and can serve as
    // a name.
    return m_Token = TT_STRING;
  }

  if (int code = SeparatorCode(c)) {
    m_Text.assign(1, c);
    ++m_Pos;
    return m_Token = code;
  }

  while (m_Pos < s.size() && !EndsWord(s[m_Pos])) ++m_Pos;
  // The word has at least one character: blanks and separators were handled above, and the
  // constructor cut the text at its first zero byte. Without that cut a zero byte would end the
  // word at once and m_Pos would never advance.
  m_Text.assign(s, m_TokenStart, m_Pos - m_TokenStart);
  // Keywords count only as whole words: "Textures" is a name.
  for (const Keyword& keyword : kKeywords)
    if (keyword.word == m_Text) return m_Token = keyword.code;
  return m_Token = TT_STRING;
}

// Moves the position alone. m_Token and m_Text still hold the token, so ScriptError can quote it
// after it was put back. Just one token can be returned this way.
void engScriptParser::PutBack() { m_Pos = m_TokenStart; }

int engScriptParser::TokenInt() const { return LeadingNumber<int>(m_Text); }

float engScriptParser::TokenFloat() const { return LeadingNumber<float>(m_Text); }

// The first letter decides, so true and T are true, while 1 and yes are false.
bool engScriptParser::TokenBool() const {
  return !m_Text.empty() && (m_Text.front() == 't' || m_Text.front() == 'T');
}

// Reads the text as hexadecimal without a prefix: 80FF0000 gives 0x80FF0000. With more than eight
// digits the leading ones are shifted out.
uint32_t engScriptParser::TokenColour() const {
  uint32_t value = 0;
  for (char c : m_Text) {
    // A character that is no hex digit counts as 15, so 0G gives 0x0F.
    uint32_t digit = 15;
    if (IsDigit(c))
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    value = (value << 4) | digit;
  }
  return value;
}

// Puts the current token in quotes between the two parts, as in "Unsupported value 'FOO'.", so it
// must be called before the next token is read. An empty token text shows as <EOF>.
void engScriptParser::ScriptError(std::string_view first, std::string_view last) const {
  const std::string a(first), b(last);
  m_Engine->System_LogRefusal("%s, line %d: %s'%s'%s", m_ScriptName.c_str(), m_Line, a.c_str(),
                              m_Text.empty() ? "<EOF>" : m_Text.c_str(), b.c_str());
}

namespace {

// Every value follows one token that is not looked at ("=" or ",").
const engScriptParser& Value(engScriptParser& parser) {
  // This first token is the separator. For "rect = 0, 0, 64, 32" four calls skip "=", ",", "," and
  // "," in turn and stop on the four numbers.
  parser.NextToken();
  parser.NextToken();
  return parser;
}

// One word of a blend or play mode: the token code, the bit it concerns, and whether the word sets
// or clears that bit.
struct BitWord {
  int code;
  int bit;
  bool set;
};
// Opposite words share a bit. A bit that no word in the list mentions keeps its default or
// inherited value.
constexpr BitWord kBlendWords[] = {
    {TT_CON_COLORMUL, BLEND_COLORADD, false},    {TT_CON_COLORADD, BLEND_COLORADD, true},
    {TT_CON_ALPHABLEND, BLEND_ALPHABLEND, true}, {TT_CON_ALPHAADD, BLEND_ALPHABLEND, false},
    {TT_CON_ZWRITE, BLEND_ZWRITE, true},         {TT_CON_NOZWRITE, BLEND_ZWRITE, false},
};
// Starting from the default, which loops forward, "mode = REVERSE, NOLOOP" sets ANIM_REVERSE and
// clears ANIM_LOOP, leaving just the reverse bit.
constexpr BitWord kModeWords[] = {
    {TT_CON_FORWARD, ANIM_REVERSE, false},  {TT_CON_REVERSE, ANIM_REVERSE, true},
    {TT_CON_PINGPONG, ANIM_PINGPONG, true}, {TT_CON_NOPINGPONG, ANIM_PINGPONG, false},
    {TT_CON_LOOP, ANIM_LOOP, true},         {TT_CON_NOLOOP, ANIM_LOOP, false},
};

// A list of value words, each after "=" or ",", that set or clear bits of a
// blend or play mode; the token after the list is read again next.
void ReadBits(engScriptParser& parser, int& bits, std::span<const BitWord> words) {
  for (int token = parser.NextToken(); token == TT_EQUALS || token == TT_COMMA;
       token = parser.NextToken()) {
    const int code = parser.NextToken();
    // An unknown word is logged and already consumed, so the words after it in the list still take
    // effect.
    auto word = std::find_if(words.begin(), words.end(),
                             [code](const BitWord& w) { return w.code == code; });
    if (word == words.end())
      parser.ScriptError("Unsupported value ", ".");
    else
      bits = word->set ? (bits | word->bit) : (bits & ~word->bit);
  }
  // The loop ends on the first token that is neither "=" nor ",", which belongs to the caller:
  // usually the next parameter or the closing brace.
  parser.PutBack();
}

// Reads one value per field, each after its "=" or ",", by the field's type.
void ReadValue(engScriptParser& parser, std::string& field) { field = Value(parser).Text(); }
void ReadValue(engScriptParser& parser, bool& field) { field = Value(parser).TokenBool(); }

// The fold over the comma operator runs left to right, so the order of the template arguments is
// the order of the values in the script.
template <class D, auto... Fields>
void ReadFields(engScriptParser& parser, D& d) {
  (ReadValue(parser, d.*Fields), ...);
}

// The range a number from a script must lie in to be usable; outside it (or
// not a number at all) the value is logged and the field keeps what it had.
struct Range {
  // Both ends belong to the range.
  double low, high;
};
// The limits on rectangles, offsets and targets follow the image code's largest side, so they
// change with it.
constexpr double kSide = IMG_MAX_SIDE;
constexpr Range kTexels{0.0, kSide};               // rectangles lie inside a texture
constexpr Range kOffset{-kSide, kSide};            // hot spots, tracking
constexpr Range kTargetSide{1.0, kSide};           // render targets
constexpr Range kFrames{1.0, 65536.0};             // frames of an animation
constexpr Range kFps{0.001, 1000.0};               // frames per second
constexpr Range kPause{0.0, 86400.0};              // seconds between runs
// The lower end matches the check in RDistort::GetDistortionMesh, which refuses fewer than two
// nodes each way.
constexpr Range kMeshSide{2.0, kMaxWarpMeshSide};  // nodes of a distortion mesh
constexpr Range kAmplify{0.0, 100.0};
constexpr Range kFactor{-1000.0, 1000.0};  // scales, spacing, depth
constexpr Range kAngle{-1.0e6, 1.0e6};

// For "size = 0, 64" on a fresh target, 0 lies below 1, so it is logged and width stays 256, while
// height becomes 64.
template <class T>
void ReadInRange(engScriptParser& parser, T& field, const Range& range) {
  const engScriptParser& value = Value(parser);
  // A double holds an int or a float exactly, so one comparison serves both types without
  // rounding.
  const double number =
      std::is_same_v<T, int> ? static_cast<double>(value.TokenInt()) : value.TokenFloat();
  // The comparison is false for NaN.
  if (!(number >= range.low && number <= range.high)) {
    parser.ScriptError("Value ", " out of range; the default kept.");
    // The separator and the value have been consumed by now, so the fields that follow still
    // receive their own values.
    return;
  }
  field = static_cast<T>(number);
}

// The range is a template argument taken by reference, so an instance with its fields is an
// ordinary function whose address fits into a Parameter table. This needs the ranges to be objects
// with static storage.
template <class D, const Range& R, auto... Fields>
void ReadBounded(engScriptParser& parser, D& d) {
  (ReadInRange(parser, d.*Fields, R), ...);
}

// No range is checked, because TokenColour gives a valid 32-bit value for whatever text it meets.
template <class D>
void ReadColour(engScriptParser& parser, D& d) {
  d.colour = Value(parser).TokenColour();
}
template <class D>
void ReadBlend(engScriptParser& parser, D& d) {
  ReadBits(parser, d.blend, kBlendWords);
}
void ReadMode(engScriptParser& parser, RAnimationFields& d) {
  ReadBits(parser, d.mode, kModeWords);
}

// A parameter token and how its values are read into a kind's fields.
template <class D>
struct Parameter {
  // The script's keyword for the parameter, compared with the current token by ReadFrom.
  int token;
  // Called while the parameter's own token is current, so the next token it reads is the
  // separator.
  void (*read)(engScriptParser&, D&);
};

// A template over the fields type, because several kinds have a fileName member without sharing a
// base for it.
template <class D>
constexpr Parameter<D> kFileParameters[] = {
    {TT_PAR_FILENAME, ReadFields<D, &D::fileName>},
};
constexpr Parameter<RTextureFields> kTextureParameters[] = {
    {TT_PAR_MIPMAP, ReadFields<RTextureFields, &RTextureFields::mipmap>},
};
// A music declaration with "amplify = 150" keeps 50, the default, or the value it inherited, since
// 150 is above the range.
constexpr Parameter<RMusicFields> kMusicParameters[] = {
    {TT_PAR_AMPLIFY, ReadBounded<RMusicFields, kAmplify, &RMusicFields::amplify>},
};
constexpr Parameter<RTargetFields> kTargetParameters[] = {
    {TT_PAR_SIZE,
     ReadBounded<RTargetFields, kTargetSide, &RTargetFields::width, &RTargetFields::height>},
    {TT_PAR_ZBUFFER, ReadFields<RTargetFields, &RTargetFields::zbuffer>},
};
// Texture, rectangle, blend, colour and depth: what sprites, animations and
// meshes share.
template <class D>
constexpr Parameter<D> kTexturedParameters[] = {
    {TT_PAR_TEXTURE, ReadFields<D, &D::texture>},
    {TT_PAR_RECT, ReadBounded<D, kTexels, &D::rectX, &D::rectY, &D::rectWidth, &D::rectHeight>},
    {TT_PAR_BLENDMODE, ReadBlend<D>},
    {TT_PAR_COLOR, ReadColour<D>},
    {TT_PAR_ZORDER, ReadBounded<D, kFactor, &D::z>},
};
// Holds what the shared textured table lacks. A token should appear in one table per kind, as the
// first table that has it wins.
constexpr Parameter<RSpriteFields> kSpriteParameters[] = {
    {TT_PAR_HOTSPOT,
     ReadBounded<RSpriteFields, kOffset, &RSpriteFields::hotX, &RSpriteFields::hotY>},
    {TT_PAR_FLIP, ReadFields<RSpriteFields, &RSpriteFields::flipX, &RSpriteFields::flipY>},
};
// The two pause limits are separate parameters, so a script may give one and leave the other at
// its default or inherited value.
constexpr Parameter<RAnimationFields> kAnimationParameters[] = {
    {TT_PAR_FRAMES, ReadBounded<RAnimationFields, kFrames, &RAnimationFields::frames>},
    {TT_PAR_FPS, ReadBounded<RAnimationFields, kFps, &RAnimationFields::fps>},
    {TT_PAR_MODE, ReadMode},
    {TT_PAR_MINLIMIT, ReadBounded<RAnimationFields, kPause, &RAnimationFields::pauseMin>},
    {TT_PAR_MAXLIMIT, ReadBounded<RAnimationFields, kPause, &RAnimationFields::pauseMax>},
};
// Fonts have neither texture nor rectangle parameters, so they list blend, colour and depth here
// and do not use the shared textured table.
constexpr Parameter<RFontFields> kFontParameters[] = {
    {TT_PAR_MIPMAP, ReadFields<RFontFields, &RFontFields::mipmap>},
    {TT_PAR_BLENDMODE, ReadBlend<RFontFields>},
    {TT_PAR_COLOR, ReadColour<RFontFields>},
    {TT_PAR_ZORDER, ReadBounded<RFontFields, kFactor, &RFontFields::z>},
    {TT_PAR_SCALE, ReadBounded<RFontFields, kFactor, &RFontFields::scale>},
    {TT_PAR_PROPORTION, ReadBounded<RFontFields, kFactor, &RFontFields::proportion>},
    {TT_PAR_ROTATION, ReadBounded<RFontFields, kAngle, &RFontFields::rotation>},
    {TT_PAR_TRACKING, ReadBounded<RFontFields, kOffset, &RFontFields::tracking>},
    {TT_PAR_SPACING, ReadBounded<RFontFields, kFactor, &RFontFields::spacing>},
};
constexpr Parameter<RParticleFields> kParticleParameters[] = {
    {TT_PAR_SPRITE, ReadFields<RParticleFields, &RParticleFields::sprite>},
};
constexpr Parameter<RDistortFields> kDistortParameters[] = {
    {TT_PAR_MESH,
     ReadBounded<RDistortFields, kMeshSide, &RDistortFields::columns, &RDistortFields::rows>},
};

// Reads the parameter when the table has its token.
template <class D, size_t N>
bool ReadFrom(const Parameter<D> (&table)[N], engScriptParser& parser, std::type_identity_t<D>& d,
              int token) {
  // D is deduced from the table alone, since type_identity_t keeps the argument out of deduction;
  // a descriptor such as RTexture then converts to its fields base.
  for (const Parameter<D>& parameter : table) {
    if (parameter.token != token) continue;
    parameter.read(parser, d);
    // True means the parameter was recognised, even if its value was refused and logged.
    return true;
  }
  return false;
}

// Sprites and animations take these.
bool ReadSpriteParameter(engScriptParser& parser, RSpriteFields& d, int token) {
  // The second table is tried only when the first lacks the token, so no value is read twice.
  return ReadFrom(kSpriteParameters, parser, d, token) ||
         ReadFrom(kTexturedParameters<RSpriteFields>, parser, d, token);
}

// Offers a parameter token to the descriptor's kind; false when the kind
// does not take it.
bool ReadParameter(engScriptParser& parser, int list, ResDesc& desc, int token) {
  // Handled before the switch because the group lives in ResDesc and applies to whichever kind is
  // being read.
  if (token == TT_PAR_RESGROUP) {
    desc.resgroup = Value(parser).TokenInt();
    return true;
  }
  // The static_casts below are unchecked: list must be the number with which CreateDescriptor made
  // desc.
  switch (list) {
    case RES_RESOURCE:
      return ReadFrom(kFileParameters<RFileFields>, parser, static_cast<RResource&>(desc), token);
    case RES_EFFECT:
      return ReadFrom(kFileParameters<RFileFields>, parser, static_cast<REffect&>(desc), token);
    case RES_STREAM:
      return ReadFrom(kFileParameters<RFileFields>, parser, static_cast<RStream&>(desc), token);
    case RES_STRINGTABLE:
      return ReadFrom(kFileParameters<RFileFields>, parser, static_cast<RStringTable&>(desc),
                      token);
    case RES_TEXTURE: {
      auto& d = static_cast<RTexture&>(desc);
      return ReadFrom(kTextureParameters, parser, d, token) ||
             ReadFrom(kFileParameters<RTextureFields>, parser, d, token);
    }
    case RES_MUSIC: {
      auto& d = static_cast<RMusic&>(desc);
      return ReadFrom(kMusicParameters, parser, d, token) ||
             ReadFrom(kFileParameters<RMusicFields>, parser, d, token);
    }
    case RES_TARGET:
      return ReadFrom(kTargetParameters, parser, static_cast<RTarget&>(desc), token);
    case RES_SPRITE:
      return ReadSpriteParameter(parser, static_cast<RSprite&>(desc), token);
    case RES_ANIMATION: {
      auto& d = static_cast<RAnimation&>(desc);
      // The animation's own table comes first; the descriptor then serves as RSpriteFields, which
      // it has through RSprite.
      return ReadFrom(kAnimationParameters, parser, d, token) ||
             ReadSpriteParameter(parser, d, token);
    }
    case RES_FONT: {
      auto& d = static_cast<RFont&>(desc);
      return ReadFrom(kFontParameters, parser, d, token) ||
             ReadFrom(kFileParameters<RFontFields>, parser, d, token);
    }
    case RES_PARTICLE: {
      auto& d = static_cast<RParticle&>(desc);
      return ReadFrom(kParticleParameters, parser, d, token) ||
             ReadFrom(kFileParameters<RParticleFields>, parser, d, token);
    }
    case RES_DISTORT: {
      auto& d = static_cast<RDistort&>(desc);
      return ReadFrom(kDistortParameters, parser, d, token) ||
             ReadFrom(kTexturedParameters<RDistortFields>, parser, d, token);
    }
    default:
      return false;
  }
}

// Tokens at which a declaration cannot go on. TT_END must be among them, or the skipping loops
// would never finish on a broken script.
bool EndsDeclaration(int token) {
  return token == TT_END || token == TT_INCLUDE || IsResourceKindToken(token);
}

// Reads the block after "{" into the descriptor, up to "}".
void ReadParameters(engScriptParser& parser, int list, ResDesc& desc) {
  for (;;) {
    const int token = parser.NextToken();
    if (token == TT_RBRACE) return;
    // With the brace missing, what was read so far is kept, and the token is put back so that the
    // main loop still sees the next declaration.
    if (EndsDeclaration(token)) {
      parser.PutBack();
      parser.ScriptError("'}' missed, ", " encountered.");
      return;
    }
    if (ReadParameter(parser, list, desc, token)) continue;
    // Logged before skipping, while the unknown parameter is still the current token.
    parser.ScriptError("Unsupported resource parameter ", ".");
    // Skips the unknown parameter's values. In "foo = 3, 4 zorder = 1" it passes "=", 3, "," and
    // 4, stops at zorder and puts it back for the outer loop.
    for (;;) {
      const int next = parser.NextToken();
      if (next == TT_RBRACE || IsParameterToken(next) || EndsDeclaration(next)) break;
    }
    parser.PutBack();
  }
}

// Skips to the next declaration or directive, which is read again next.
void Recover(engScriptParser& parser) {
  // Reads on from the token after the current one, so the rest of a refused declaration, braces
  // included, is passed over without further messages.
  while (!EndsDeclaration(parser.NextToken())) {
  }
  parser.PutBack();
}

// Reads "name { ... }" or "name : base { ... }" after the kind word. The descriptor joins the
// manager once its block has been read.
void ReadDeclaration(engResourceSet& manager, engScriptParser& parser, int list) {
  parser.NextToken();
  const std::string name = parser.Text();
  // The first declaration of a name wins; the same name may still be used in another kind's list.
  if (manager.Find(list, name)) {
    parser.ScriptError("Resource ", " of the same type already has been defined.");
    Recover(parser);
    return;
  }
  const ResDesc* base = nullptr;
  if (parser.NextToken() == TT_COLON) {
    parser.NextToken();
    // Searching the same list guarantees a base of the same kind, which the casts in InheritFrom
    // depend on. The base has to be declared earlier.
    base = manager.Find(list, parser.Text());
    if (!base) parser.ScriptError("Base resource ", " is not defined.");
    // An unknown base is only logged: the declaration goes on from default values, and this token
    // should be the opening brace.
    parser.NextToken();
  }
  if (parser.Token() != TT_LBRACE) {
    parser.ScriptError("Illegal resource syntax, ", " found; '{' expected.");
    Recover(parser);
    return;
  }
  std::unique_ptr<ResDesc> desc = CreateDescriptor(list);
  // Inheriting comes before the parameters, so values written in the block override those of the
  // base.
  if (base) desc->InheritFrom(*base);
  // InheritFrom does not copy the name, so it is set separately.
  desc->name = name;
  ReadParameters(parser, list, *desc);
  manager.Add(list, std::move(desc));
}

}  // namespace

// The pointer including is null for a script that was not reached through an Include; it decides
// where errors are reported. Includes are parsed depth first: the included script's declarations
// are in the manager before the including script continues.
void ParseResourceScript(engResourceSet& manager, const engScriptParser* including,
                         std::string_view scriptName) {
  Engine_Impl* engine = GetEngineInterface(ENGINE_VERSION);
  const std::string name(scriptName);
  // Scripts are known by the file they resolve to, so another spelling of a
  // script already parsed cannot include it again.
  const std::optional<std::string> key = ResourceNameKey(name);

  // The including parser still has the file name as its current token, so its ScriptError quotes
  // that name and the line of the Include.
  auto notFound = [&] {
    if (including)
      including->ScriptError("Script ", " not found.");
    else
      engine->System_LogRefusal("Script '%s' not found.", name.c_str());
  };

  void* data = nullptr;
  uint32_t size = 0;
  if (key && manager.Find(RES_SCRIPT, *key)) {
    // Without an including script a repeated request is passed over silently.
    if (including) including->ScriptError("Script ", " already has been parsed.");
  } else if (!key || !(data = engine->Resource_Load(name.c_str(), &size))) {
    // Also reached by a name the resolver refuses: it has no key, so no load is attempted.
    notFound();
  } else {
    // Copied with its explicit size, because the engine's buffer is given back on the next line.
    std::string text(static_cast<const char*>(data), size);
    engine->Resource_Free(data);
    auto record = std::make_unique<RScript>();
    record->name = *key;
    // Recorded before parsing, so a script that includes itself, directly or through another, is
    // found above and does not recurse without end. A script that failed to load leaves no record
    // and can be tried again.
    manager.Add(RES_SCRIPT, std::move(record));

    engScriptParser parser(name, std::move(text));
    for (int token = parser.NextToken(); token != TT_END; token = parser.NextToken()) {
      if (token == TT_INCLUDE) {
        parser.NextToken();
        // The nested call has its own parser, so this one resumes right after the file name.
        ParseResourceScript(manager, &parser, parser.Text());
      } else if (IsResourceKindToken(token)) {
        // Kind tokens and lists run in the same order, 11 apart: code 13 is list 2, RES_TEXTURE.
        ReadDeclaration(manager, parser, token - 11);
      } else {
        parser.ScriptError("Unrecognized resource specificator ", ".");
        Recover(parser);
      }
    }
  }
  // The branches above meet here, so the reference taken at the top is given back once per call.
  engine->Interface_Release();
}
