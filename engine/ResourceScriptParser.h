// Resource scripts: the tokenizer and the parser that turns a script, and the
// scripts it includes, into descriptors of a resource manager.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Engine_Impl;
class engResourceSet;

// Token kinds; keyword codes follow the keyword table.
enum EScriptToken : int {
  TT_END = 1,
  TT_NUMBER = 2,
  TT_STRING = 3,
  TT_BOOL = 4,
  TT_EQUALS = 5,
  TT_COLON = 6,
  TT_COMMA = 7,
  TT_LBRACE = 8,
  TT_RBRACE = 9,
  TT_INCLUDE = 11,
  TT_RES_RESOURCE = 12,
  TT_RES_TEXTURE = 13,
  TT_RES_SOUND = 14,
  TT_RES_MUSIC = 15,
  TT_RES_STREAM = 16,
  TT_RES_TARGET = 17,
  TT_RES_SPRITE = 18,
  TT_RES_ANIMATION = 19,
  TT_RES_FONT = 20,
  TT_RES_PARTICLE = 21,
  TT_RES_DISTORTION = 22,
  TT_RES_STRINGTABLE = 23,
  TT_PAR_FILENAME = 26,
  TT_PAR_RESGROUP = 27,
  TT_PAR_MIPMAP = 28,
  TT_PAR_AMPLIFY = 29,
  TT_PAR_SIZE = 30,
  TT_PAR_ZBUFFER = 31,
  TT_PAR_TEXTURE = 32,
  TT_PAR_RECT = 33,
  TT_PAR_HOTSPOT = 34,
  TT_PAR_BLENDMODE = 35,
  TT_PAR_COLOR = 36,
  TT_PAR_ZORDER = 37,
  TT_PAR_FLIP = 38,
  TT_PAR_SCALE = 39,
  TT_PAR_PROPORTION = 40,
  TT_PAR_ROTATION = 41,
  TT_PAR_FRAMES = 42,
  TT_PAR_FPS = 43,
  TT_PAR_MODE = 44,
  TT_PAR_TRACKING = 45,
  TT_PAR_SPACING = 46,
  TT_PAR_SPRITE = 47,
  TT_PAR_MESH = 48,
  TT_PAR_MINLIMIT = 49,
  TT_PAR_MAXLIMIT = 50,
  TT_CON_COLORMUL = 53,
  TT_CON_COLORADD = 54,
  TT_CON_ALPHABLEND = 55,
  TT_CON_ALPHAADD = 56,
  TT_CON_ZWRITE = 57,
  TT_CON_NOZWRITE = 58,
  TT_CON_FORWARD = 59,
  TT_CON_REVERSE = 60,
  TT_CON_PINGPONG = 61,
  TT_CON_NOPINGPONG = 62,
  TT_CON_LOOP = 63,
  TT_CON_NOLOOP = 64,
  TT_CON_CIRCLE = 65,
  TT_CON_RECT = 66,
  TT_CON_ALPHA = 67,
};

inline bool IsResourceKindToken(int token) {
  return token >= TT_RES_RESOURCE && token <= TT_RES_STRINGTABLE;
}
inline bool IsParameterToken(int token) {
  return token >= TT_PAR_FILENAME && token <= TT_PAR_MAXLIMIT;
}

class engScriptParser {
 public:
  engScriptParser(std::string scriptName, std::string text);
  ~engScriptParser();
  engScriptParser(const engScriptParser&) = delete;
  engScriptParser& operator=(const engScriptParser&) = delete;

  // Reads the next token and returns its kind.
  int NextToken();
  // The next NextToken reads the current token again.
  void PutBack();

  int Token() const { return m_Token; }
  const std::string& Text() const { return m_Text; }
  const std::string& ScriptName() const { return m_ScriptName; }
  int Line() const { return m_Line; }

  int TokenInt() const;
  float TokenFloat() const;
  // True when the text begins with t or T.
  bool TokenBool() const;
  // Hexadecimal digits; letters past F count as 15.
  uint32_t TokenColour() const;

  // Logs "<script>, line <n>: <first>'<token>'<last>".
  void ScriptError(std::string_view first, std::string_view last) const;

 private:
  Engine_Impl* m_Engine = nullptr;
  std::string m_ScriptName;
  std::string m_Script;
  size_t m_Pos = 0;
  size_t m_TokenStart = 0;
  int m_Token = TT_END;
  std::string m_Text;
  int m_Line = 1;
};

// Parses the script into the manager's lists, with every script it includes.
// `including` is the parser of the script that names it, or null for the top.
void ParseResourceScript(engResourceSet& manager, const engScriptParser* including,
                         std::string_view scriptName);
