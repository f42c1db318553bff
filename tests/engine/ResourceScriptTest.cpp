/*
 * Runs resource scripts through the parser and compares both results: the descriptors left in the
 * resource set and the exact messages in the engine's log. Most scripts sit in one table whose
 * rows bring their own in-memory files, a check and the expected log; a single test gives the
 * files to the engine, clears the log, builds a new set and runs the check. The tests after it
 * cover a missing top script, the tokenizer on its own, very long names and the number format of
 * the locale. Logs are compared whole and in order, so an extra message fails a row just as a
 * missing one does.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/RecordingEngine.h"
#include "engine/ResourceDescriptors.h"
#include "engine/ResourceScriptParser.h"
#include "engine/ResourceSet.h"

namespace {

using Check = std::function<void(engResourceSet&)>;

struct ScriptCase {
  const char* label;
  // The keys are the spellings the engine is given, so a row can also supply a file that must not
  // be read and show that its declarations never appear.
  std::map<std::string, std::string> files;  // "main.res" is the top script
  Check check;
  // An empty list is a check too: the script must then load without a message.
  std::vector<std::string> log;
};

// Finds a descriptor by kind and name and casts it without checking, so T has to be the type that
// belongs to the given list. When nothing is found it records a failure and returns a default
// object, which lets the remaining expectations run instead of reading through null. That object
// is shared by later calls with the same T, so checks should only read from it.
template <class T>
T& Declared(engResourceSet& set, int list, const char* name) {
  ResDesc* desc = set.Find(list, name);
  if (!desc) {
    ADD_FAILURE() << "not declared: " << name;
    static T none;
    return none;
  }
  return static_cast<T&>(*desc);
}

// The comparisons are exact; the rectangles used here are whole numbers that a float holds without
// rounding.
void ExpectRect(const RSpriteFields& s, float x, float y, float w, float h) {
  EXPECT_EQ(s.rectX, x);
  EXPECT_EQ(s.rectY, y);
  EXPECT_EQ(s.rectWidth, w);
  EXPECT_EQ(s.rectHeight, h);
}

// The rectangle is left out, so a sprite that sets only its own rect can still be checked.
// Animations can be passed as well, since they convert to RSprite.
void ExpectStartValues(const RSprite& s) {
  EXPECT_EQ(s.texture, "");
  EXPECT_EQ(s.hotX, 0.0f);
  EXPECT_EQ(s.hotY, 0.0f);
  EXPECT_EQ(s.blend, 2);
  EXPECT_EQ(s.colour, 0xFFFFFFFFu);
  EXPECT_EQ(s.z, 0.5f);
  EXPECT_FALSE(s.flipX);
  EXPECT_FALSE(s.flipY);
  EXPECT_EQ(s.resgroup, 0);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<ScriptCase>& Cases() {
  static const std::vector<ScriptCase> cases = {
      {"a declaration takes every field of an earlier base but its own",
       {{"main.res",
         "Sprite b { texture = \"t.png\" rect = 1,1,1,1 hotspot = 3, 4 color = FF102030\n"
         "  zorder = 0.25 blendmode = COLORADD flip = true, false resgroup = 7 }\n"
         "Sprite a : b { rect = 0,0,16,16 }\n"
         "Animation x { frames = 4 fps = 8 mode = REVERSE min_limit = 1 max_limit = 2\n"
         "  texture = anim.png }\n"
         "Animation y : x { fps = 20 }\n"}},
       [](engResourceSet& set) {
         // Only the rect is given again, so 0,0,16,16 replaces 1,1,1,1 while the texture, hotspot,
         // colour and the rest come from b.
         auto& a = Declared<RSprite>(set, RES_SPRITE, "a");
         EXPECT_EQ(a.texture, "t.png");
         ExpectRect(a, 0, 0, 16, 16);
         EXPECT_EQ(a.hotX, 3.0f);
         EXPECT_EQ(a.hotY, 4.0f);
         EXPECT_EQ(a.colour, 0xFF102030u);
         EXPECT_EQ(a.z, 0.25f);
         EXPECT_EQ(a.blend, 3);
         EXPECT_TRUE(a.flipX);
         EXPECT_FALSE(a.flipY);
         EXPECT_EQ(a.resgroup, 7);
         auto& y = Declared<RAnimation>(set, RES_ANIMATION, "y");
         EXPECT_EQ(y.texture, "anim.png");
         EXPECT_EQ(y.frames, 4);
         EXPECT_EQ(y.fps, 20.0f);
         // REVERSE adds 1 to the starting mode 4, and y receives the resulting 5 from x.
         EXPECT_EQ(y.mode, 5);
         EXPECT_EQ(y.pauseMin, 1.0f);
         EXPECT_EQ(y.pauseMax, 2.0f);
       },
       {}},
      {"a base declared later is not known yet",
       {{"main.res", "Sprite a : b { rect = 0,0,16,16 }\nSprite b { hotspot = 5,5 }\n"}},
       [](engResourceSet& set) {
         // A base is looked up when the declaration is read, so b on the following line comes too
         // late. The declaration is still kept, with start values and its own rect.
         auto& a = Declared<RSprite>(set, RES_SPRITE, "a");
         ExpectStartValues(a);
         ExpectRect(a, 0, 0, 16, 16);
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "b").hotX, 5.0f);
       },
       {"main.res, line 1: Base resource 'b' is not defined."}},
      {"a base of another kind does not count",
       {{"main.res", "Font b { scale = 2 }\nFont c : b {}\nSprite a : b {}\n"}},
       [](engResourceSet& set) {
         // The font c finds the font b, while the sprite a looks among sprites only and falls back
         // to start values.
         EXPECT_EQ(Declared<RFont>(set, RES_FONT, "c").scale, 2.0f);
         ExpectStartValues(Declared<RSprite>(set, RES_SPRITE, "a"));
       },
       {"main.res, line 3: Base resource 'b' is not defined."}},
      {"a name declared twice in one kind, also from an include, keeps the first",
       {{"main.res",
         "Sprite a { rect = 0,0,1,1 }\nInclude \"inc.res\"\nFont a { filename = f.fnt }\n"},
        {"inc.res", "\nSprite a { rect = 0,0,2,2 hotspot = 1,1 }\nSprite c {}\n"}},
       [](engResourceSet& set) {
         // The second block is dropped whole rather than merged: its hotspot of 1,1 must not reach
         // the first sprite. The sprite c after it is still read, and the font a is allowed
         // because names are separate for each kind.
         auto& a = Declared<RSprite>(set, RES_SPRITE, "a");
         ExpectRect(a, 0, 0, 1, 1);
         EXPECT_EQ(a.hotX, 0.0f);
         Declared<RSprite>(set, RES_SPRITE, "c");
         EXPECT_EQ(Declared<RFont>(set, RES_FONT, "a").fileName, "f.fnt");
       },
       {"inc.res, line 2: Resource 'a' of the same type already has been defined."}},
      {"a base from an included script",
       {{"main.res", "Include inc.res\nTexture t : base { mipmap = true }\n"},
        {"inc.res", "Texture base { filename = \"Data/x.png\" resgroup = 2 }\n"}},
       [](engResourceSet& set) {
         // The include is read where it stands, so its texture is already known on the next line.
         auto& t = Declared<RTexture>(set, RES_TEXTURE, "t");
         EXPECT_EQ(t.fileName, "Data/x.png");
         EXPECT_TRUE(t.mipmap);
         EXPECT_EQ(t.resgroup, 2);
       },
       {}},
      {"a script is parsed once per load, whatever its spelling",
       {{"main.res",
         "Include \"Data/inc.res\"\nInclude \"DATA\\INC.RES\"\nInclude \"none.res\"\n"
         "Include \"../main.res\"\nInclude \"/abs.res\"\nSprite last {}\n"},
        {"Data/inc.res", "Include \"main.res\"\nSprite a {}\n"},
        {"DATA\\INC.RES", "Sprite wrong {}\n"},
        {"../main.res", "Sprite outside {}\n"},
        {"/abs.res", "Sprite outside {}\n"}},
       [](engResourceSet& set) {
         Declared<RSprite>(set, RES_SPRITE, "a");
         Declared<RSprite>(set, RES_SPRITE, "last");
         // Letter case and slash direction do not make a new script: this spelling has a file of
         // its own, yet it counts as Data/inc.res.
         EXPECT_EQ(set.Find(RES_SPRITE, "wrong"), nullptr);
         // Both files exist in the engine's map, but a path that climbs out with .. or starts at
         // the root is reported as not found.
         EXPECT_EQ(set.Find(RES_SPRITE, "outside"), nullptr);
         // The record of parsed scripts is dropped after loading, so another load can read
         // main.res again.
         EXPECT_EQ(set.Find(RES_SCRIPT, "main.res"), nullptr) << "records last one load";
       },
       {"Data/inc.res, line 1: Script 'main.res' already has been parsed.",
        "main.res, line 2: Script 'DATA\\INC.RES' already has been parsed.",
        "main.res, line 3: Script 'none.res' not found.",
        "main.res, line 4: Script '../main.res' not found.",
        "main.res, line 5: Script '/abs.res' not found."}},
      {"blend and mode words set and clear their bits",
       {{"main.res",
         "Sprite a { blendmode = COLORADD }\n"
         "Sprite b { blendmode = ALPHAADD, ZWRITE, COLORADD, COLORMUL }\n"
         "Sprite c { blendmode = COLORADD, LOOP rect = 1,2,3,4 }\n"
         "Animation d { mode = REVERSE, PINGPONG, NOLOOP }\n"
         "Animation e : d { mode = FORWARD blendmode = NOZWRITE, ALPHA }\n"
         "Font f { blendmode = ZWRITE }\n"}},
       [](engResourceSet& set) {
         // Blend starts at 2 and COLORADD sets bit 1, giving 3.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "a").blend, 3);
         // Words apply from left to right: ALPHAADD takes 2 to 0, ZWRITE makes 4, COLORADD 5, and
         // COLORMUL clears bit 1 again, leaving 4.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "b").blend, 4);
         auto& c = Declared<RSprite>(set, RES_SPRITE, "c");
         // The unknown word is reported and skipped; the COLORADD before it holds and the rect
         // after it is still read.
         EXPECT_EQ(c.blend, 3);
         ExpectRect(c, 1, 2, 3, 4);
         // From the starting 4, REVERSE gives 5, PINGPONG 7, and NOLOOP clears bit 4, leaving 3.
         EXPECT_EQ(Declared<RAnimation>(set, RES_ANIMATION, "d").mode, 3);
         auto& e = Declared<RAnimation>(set, RES_ANIMATION, "e");
         // FORWARD clears bit 1 of the inherited 3, so the ping-pong bit of the base stays.
         EXPECT_EQ(e.mode, 2);
         EXPECT_EQ(e.blend, 2);
         EXPECT_EQ(Declared<RFont>(set, RES_FONT, "f").blend, 6);
       },
       {"main.res, line 3: Unsupported value 'LOOP'.",
        "main.res, line 5: Unsupported value 'ALPHA'."}},
      {"colours are one alphanumeric run read as hexadecimal",
       {{"main.res",
         "Sprite a { color = FF00FF00 }\nSprite b { color = 80FF0000 }\n"
         "Sprite c { color = \"80ff0000\" }\nSprite d { color = 12 }\n"
         "Sprite e { color = FFG0 }\nSprite f { color = 0x80FF0000 }\n"}},
       [](engResourceSet& set) {
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "a").colour, 0xFF00FF00u);
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "b").colour, 0x80FF0000u);
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "c").colour, 0x80FF0000u);
         // Digits alone are hexadecimal here as well: 12 means 18 in decimal.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "d").colour, 0x12u);
         // A letter beyond F counts as F and keeps its place: FFG0 reads as FFF0, neither cut
         // short at FF nor closed up to FF0.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "e").colour, 0xFFF0u);
         // A leading 0x does not change the value of the eight digits behind it.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "f").colour, 0x80FF0000u);
       },
       {}},
      {"a missing brace ends the block at the next declaration and keeps it",
       {{"main.res",
         "Sprite a { rect = 0,0,8,8\nSprite b { hotspot = 1,1\nInclude x.res\n"
         "Sprite c { rect = 0,0,4,4"},
        {"x.res", ""}},
       [](engResourceSet& set) {
         // The values read before the missing brace are kept, and the keyword that ended the block
         // starts the next declaration. The message therefore carries the line of that keyword,
         // not the line where the block was opened.
         ExpectRect(Declared<RSprite>(set, RES_SPRITE, "a"), 0, 0, 8, 8);
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "b").hotX, 1.0f);
         // The end of the text closes the last block in the same way and is named <EOF> in the
         // message. The empty x.res counts as found, so the Include adds no message beyond the
         // missing brace.
         ExpectRect(Declared<RSprite>(set, RES_SPRITE, "c"), 0, 0, 4, 4);
       },
       {"main.res, line 2: '}' missed, 'Sprite' encountered.",
        "main.res, line 3: '}' missed, 'Include' encountered.",
        "main.res, line 4: '}' missed, '<EOF>' encountered."}},
      {"comments run to the line end, but a semicolon inside a word stays",
       {{"main.res",
         "; resources of the test\n"
         "Sprite a { rect = 0,0,8,8 ; note } and more\n"
         "  texture = abc;def }\n"
         ";Sprite hidden {}\n"
         "Sprite b { fps = 10 hotspot = 2,2 }\n"}},
       [](engResourceSet& set) {
         auto& a = Declared<RSprite>(set, RES_SPRITE, "a");
         // The brace on the rect line is part of the comment, so the block runs on to the texture
         // line and closes there.
         ExpectRect(a, 0, 0, 8, 8);
         EXPECT_EQ(a.texture, "abc;def");
         EXPECT_EQ(set.Find(RES_SPRITE, "hidden"), nullptr);
         // The refused fps is skipped together with its value, and the hotspot behind it is still
         // read.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "b").hotX, 2.0f);
       },
       {"main.res, line 5: Unsupported resource parameter 'fps'."}},
      {"a boolean is true only when its text begins with t or T",
       {{"main.res",
         "Sprite a { flip = true, TRUE }\nSprite b { flip = t, yes }\n"
         "Sprite c { flip = 1, false }\nTexture t { mipmap = \"Tx\" }\n"
         "Target g { zbuffer = True }\n"}},
       [](engResourceSet& set) {
         auto& a = Declared<RSprite>(set, RES_SPRITE, "a");
         // Flip takes two values, the first for x and the second for y.
         EXPECT_TRUE(a.flipX && a.flipY);
         auto& b = Declared<RSprite>(set, RES_SPRITE, "b");
         EXPECT_TRUE(b.flipX);
         // Only the first letter decides, so yes is false, and so is the 1 in the next sprite.
         EXPECT_FALSE(b.flipY);
         auto& c = Declared<RSprite>(set, RES_SPRITE, "c");
         EXPECT_FALSE(c.flipX || c.flipY);
         EXPECT_TRUE(Declared<RTexture>(set, RES_TEXTURE, "t").mipmap);
         EXPECT_TRUE(Declared<RTarget>(set, RES_TARGET, "g").zbuffer);
       },
       {}},
      {"keywords match whole words only",
       {{"main.res",
         "Sprite Texture1 { texture = Textures }\nSprite Textures {}\n"
         "Texture truecolour { filename = Fonts/x.png }\nSprite \"Sprite\" {}\n"}},
       [](engResourceSet& set) {
         // Texture1 and Textures begin with a keyword but are plain names, both as the name of a
         // sprite and as a value.
         EXPECT_EQ(Declared<RSprite>(set, RES_SPRITE, "Texture1").texture, "Textures");
         Declared<RSprite>(set, RES_SPRITE, "Textures");
         // The name begins with true, yet is not taken for a boolean.
         EXPECT_EQ(Declared<RTexture>(set, RES_TEXTURE, "truecolour").fileName, "Fonts/x.png");
         // Quotes turn a keyword into ordinary text, so a sprite can even be called Sprite.
         Declared<RSprite>(set, RES_SPRITE, "Sprite");
       },
       {}},
      {"syntax errors skip to the next declaration",
       {{"main.res",
         "rect = 1\nSprite a b { }\nSprite c {}\nSprite {}\nTexture d : nobase x {}\n"
         "Sprite e { blendmode = COLORADD \"texture\" rect = 0,0,2,2 } Texture f {}\n"}},
       [](engResourceSet& set) {
         // The second word where a brace is due rejects the whole declaration, so a must not
         // exist; reading resumes at the next keyword, which saves c.
         EXPECT_EQ(set.Find(RES_SPRITE, "a"), nullptr);
         Declared<RSprite>(set, RES_SPRITE, "c");
         // One declaration can give two messages: the unknown base alone would be forgiven, but
         // the stray x after it is a syntax error and drops d.
         EXPECT_EQ(set.Find(RES_TEXTURE, "d"), nullptr);
         auto& e = Declared<RSprite>(set, RES_SPRITE, "e");
         EXPECT_EQ(e.blend, 3);
         // A quoted word is text and not a parameter name, so it is reported as unsupported and
         // sets no texture. The rect behind it still counts, and so does the declaration that
         // follows on the same line.
         EXPECT_EQ(e.texture, "");
         ExpectRect(e, 0, 0, 2, 2);
         Declared<RTexture>(set, RES_TEXTURE, "f");
       },
       {"main.res, line 1: Unrecognized resource specificator 'rect'.",
        "main.res, line 2: Illegal resource syntax, 'b' found; '{' expected.",
        "main.res, line 4: Illegal resource syntax, '}' found; '{' expected.",
        "main.res, line 5: Base resource 'nobase' is not defined.",
        "main.res, line 5: Illegal resource syntax, 'x' found; '{' expected.",
        "main.res, line 6: Unsupported resource parameter 'texture'."}},
      {"each kind reads its own parameters and refuses the others",
       {{"main.res",
         "Resource r { filename = \"a.bin\" resgroup = 1 }\n"
         "Sound s { filename = s.wav amplify = 3 }\n"
         "Music m { filename = m.xm amplify = 70 }\n"
         "Stream st { filename = st.ogg }\n"
         "Target g { size = 64, 32 zbuffer = true }\n"
         "Font f { filename = f.fnt mipmap = true color = 80808080 zorder = 0.1 scale = 2\n"
         "  proportion = 1.5 rotation = 0.5 tracking = -1 spacing = 1.25 texture = x }\n"
         "Particle p { filename = p.psi sprite = spark }\n"
         "Distortion d { texture = w.png rect = 1,2,30,40 mesh = 8, 6 color = 7F000000\n"
         "  zorder = 0 blendmode = COLORADD hotspot = 1,1 }\n"
         "StringTable t { filename = \"texts.txt\" }\n"}},
       [](engResourceSet& set) {
         auto& r = Declared<RResource>(set, RES_RESOURCE, "r");
         EXPECT_EQ(r.fileName, "a.bin");
         EXPECT_EQ(r.resgroup, 1);
         // A Sound declaration is kept in the effect list. Its amplify is refused, although Music
         // accepts the same parameter, and the file name before it stays.
         EXPECT_EQ(Declared<REffect>(set, RES_EFFECT, "s").fileName, "s.wav");
         auto& m = Declared<RMusic>(set, RES_MUSIC, "m");
         EXPECT_EQ(m.fileName, "m.xm");
         EXPECT_EQ(m.amplify, 70);
         EXPECT_EQ(Declared<RStream>(set, RES_STREAM, "st").fileName, "st.ogg");
         auto& g = Declared<RTarget>(set, RES_TARGET, "g");
         // Size gives the width first, then the height.
         EXPECT_EQ(g.width, 64);
         EXPECT_EQ(g.height, 32);
         EXPECT_TRUE(g.zbuffer);
         auto& f = Declared<RFont>(set, RES_FONT, "f");
         EXPECT_EQ(f.fileName, "f.fnt");
         EXPECT_TRUE(f.mipmap);
         EXPECT_EQ(f.colour, 0x80808080u);
         // This exact comparison needs the text 0.1 to become the very float that the literal 0.1f
         // stands for.
         EXPECT_EQ(f.z, 0.1f);
         EXPECT_EQ(f.scale, 2.0f);
         EXPECT_EQ(f.proportion, 1.5f);
         EXPECT_EQ(f.rotation, 0.5f);
         // A negative tracking is within range, unlike the negative limits and sizes refused in a
         // later row.
         EXPECT_EQ(f.tracking, -1.0f);
         EXPECT_EQ(f.spacing, 1.25f);
         auto& p = Declared<RParticle>(set, RES_PARTICLE, "p");
         EXPECT_EQ(p.fileName, "p.psi");
         EXPECT_EQ(p.sprite, "spark");
         auto& d = Declared<RDistort>(set, RES_DISTORT, "d");
         EXPECT_EQ(d.texture, "w.png");
         EXPECT_EQ(d.rectWidth, 30.0f);
         EXPECT_EQ(d.rectHeight, 40.0f);
         // Mesh gives the columns first, then the rows.
         EXPECT_EQ(d.columns, 8);
         EXPECT_EQ(d.rows, 6);
         EXPECT_EQ(d.colour, 0x7F000000u);
         // An explicit zero has to replace the default of 0.5 rather than pass for a value not
         // given.
         EXPECT_EQ(d.z, 0.0f);
         EXPECT_EQ(d.blend, 3);
         EXPECT_EQ(Declared<RStringTable>(set, RES_STRINGTABLE, "t").fileName, "texts.txt");
       },
       {"main.res, line 2: Unsupported resource parameter 'amplify'.",
        "main.res, line 7: Unsupported resource parameter 'texture'.",
        "main.res, line 10: Unsupported resource parameter 'hotspot'."}},
      {"start values without a base",
       {{"main.res",
         "Music m {}\nTarget g {}\nAnimation a {}\nFont f {}\nDistortion d {}\nTexture t {}\n"}},
       [](engResourceSet& set) {
         // Empty blocks leave the descriptors as they were constructed, which shows the defaults
         // that a refused value falls back to.
         EXPECT_EQ(Declared<RMusic>(set, RES_MUSIC, "m").amplify, 50);
         auto& g = Declared<RTarget>(set, RES_TARGET, "g");
         EXPECT_EQ(g.width, 256);
         EXPECT_EQ(g.height, 256);
         EXPECT_FALSE(g.zbuffer);
         auto& a = Declared<RAnimation>(set, RES_ANIMATION, "a");
         // An animation starts with the sprite defaults and adds its own below.
         ExpectStartValues(a);
         EXPECT_EQ(a.frames, 1);
         EXPECT_EQ(a.fps, 12.0f);
         EXPECT_EQ(a.mode, 4);
         auto& f = Declared<RFont>(set, RES_FONT, "f");
         EXPECT_EQ(f.blend, 2);
         EXPECT_EQ(f.colour, 0xFFFFFFFFu);
         EXPECT_EQ(f.z, 0.5f);
         EXPECT_EQ(f.scale, 1.0f);
         EXPECT_EQ(f.proportion, 1.0f);
         EXPECT_EQ(f.tracking, 0.0f);
         EXPECT_EQ(f.spacing, 1.0f);
         EXPECT_EQ(f.rotation, 0.0f);
         EXPECT_FALSE(f.mipmap);
         auto& d = Declared<RDistort>(set, RES_DISTORT, "d");
         EXPECT_EQ(d.columns, 2);
         EXPECT_EQ(d.rows, 2);
         EXPECT_EQ(d.blend, 2);
         EXPECT_EQ(d.z, 0.5f);
         EXPECT_FALSE(Declared<RTexture>(set, RES_TEXTURE, "t").mipmap);
       },
       {}},
      {"numbers outside what the engine can use are refused and the defaults kept",
       {{"main.res",
         "Animation a { rect = 1e30, 2, 8193, -1 frames = 99999999999 fps = 1e30\n"
         "  min_limit = -1 hotspot = inf, nan }\n"
         "Animation b { rect = 0, 0, 8192, 8192 frames = 65536 fps = 1000 }\n"
         "Distortion d { mesh = 20000, 100000 }\nTarget g { size = 0, 32768 }\n"
         "Music m { amplify = 101 }\nFont f { scale = 1e9 spacing = nan }\n"}},
       [](engResourceSet& set) {
         auto& a = Declared<RAnimation>(set, RES_ANIMATION, "a");
         // Range is judged value by value: 1e30, 8193 and -1 are refused while the 2 between them
         // is stored, giving 0,2,0,0.
         ExpectRect(a, 0, 2, 0, 0);
         // The number is too large for a 32-bit integer and must be refused, not wrapped into some
         // smaller count.
         EXPECT_EQ(a.frames, 1);
         EXPECT_EQ(a.fps, 12.0f);
         EXPECT_EQ(a.pauseMin, 0.0f);
         // Infinity and not-a-number are read as numbers and then refused, one message for each.
         EXPECT_EQ(a.hotX, 0.0f);
         EXPECT_EQ(a.hotY, 0.0f);
         auto& b = Declared<RAnimation>(set, RES_ANIMATION, "b");
         ExpectRect(b, 0, 0, 8192, 8192);
         EXPECT_EQ(b.frames, 65536);
         EXPECT_EQ(b.fps, 1000.0f);
         auto& d = Declared<RDistort>(set, RES_DISTORT, "d");
         EXPECT_EQ(d.columns, 2);
         EXPECT_EQ(d.rows, 2);
         // Both values of the size are refused, 0 from below and 32768 from above, so the default
         // 256 remains.
         EXPECT_EQ(Declared<RTarget>(set, RES_TARGET, "g").width, 256);
         EXPECT_EQ(Declared<RMusic>(set, RES_MUSIC, "m").amplify, 50);
         EXPECT_EQ(Declared<RFont>(set, RES_FONT, "f").scale, 1.0f);
         EXPECT_EQ(Declared<RFont>(set, RES_FONT, "f").spacing, 1.0f);
       },
       {"main.res, line 1: Value '1e30' out of range; the default kept.",
        "main.res, line 1: Value '8193' out of range; the default kept.",
        "main.res, line 1: Value '-1' out of range; the default kept.",
        "main.res, line 1: Value '99999999999' out of range; the default kept.",
        "main.res, line 1: Value '1e30' out of range; the default kept.",
        "main.res, line 2: Value '-1' out of range; the default kept.",
        "main.res, line 2: Value 'inf' out of range; the default kept.",
        "main.res, line 2: Value 'nan' out of range; the default kept.",
        "main.res, line 4: Value '20000' out of range; the default kept.",
        "main.res, line 4: Value '100000' out of range; the default kept.",
        "main.res, line 5: Value '0' out of range; the default kept.",
        "main.res, line 5: Value '32768' out of range; the default kept.",
        "main.res, line 6: Value '101' out of range; the default kept.",
        "main.res, line 7: Value '1e9' out of range; the default kept.",
        "main.res, line 7: Value 'nan' out of range; the default kept."}},
      {"line numbers count every line break, also in comments and CRLF text",
       {{"main.res", "; one\r\n\r\n;three\r\nSprite a {\r\n  bad = 1 }\r\n"}},
       [](engResourceSet& set) { Declared<RSprite>(set, RES_SPRITE, "a"); },
       {"main.res, line 5: Unsupported resource parameter 'bad'."}},
  };
  return cases;
}

// Adds nothing to its base; it only gives the tests here a suite name of their own.
class ResourceScriptTest : public RecordingEngineTest {};

}  // namespace

TEST_F(ResourceScriptTest, ScriptCases) {
  for (const ScriptCase& c : Cases()) {
    // Puts the row's label into failure messages, since the checks otherwise look alike from the
    // loop.
    SCOPED_TRACE(c.label);
    engine->files = c.files;
    // The engine serves the whole loop, so messages of the row before have to go first.
    engine->log.clear();
    {
      // The inner block ends the set's life before the log is compared, so a message written
      // during its destruction would count as well.
      engResourceSet set("main.res");
      c.check(set);
    }
    EXPECT_EQ(engine->log, c.log);
  }
}

TEST_F(ResourceScriptTest, MissingTopScriptLeavesTheManagerEmpty) {
  // Capturing has to start before the set is built, because the constructor loads the script and
  // writes the message.
  testing::internal::CaptureStderr();
  engResourceSet set("Data/none.res");
  // Told on stderr as well: a normal run has no log file.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Script 'Data/none.res' not found.\n");
  // No script is being read at this point, so the message has no file name and line in front of
  // it.
  EXPECT_EQ(engine->log, std::vector<std::string>{"Script 'Data/none.res' not found."});
  // A set whose script is missing can still be asked for resources and answers with null.
  EXPECT_EQ(set.GetSprite("a"), nullptr);
}

TEST_F(ResourceScriptTest, TokensAndPutBack) {
  // The parser works directly on the given text; the name serves for messages. The text packs in
  // neighbours without blanks, a comment, a line break and words that only resemble keywords or
  // numbers.
  engScriptParser parser("t.res",
                         "Sprite{ \"quoted text\" 80FF0000 -1.5 true=:,} ;c\n abc;def Textures");
  EXPECT_EQ(parser.NextToken(), TT_RES_SPRITE);
  EXPECT_EQ(parser.NextToken(), TT_LBRACE);
  EXPECT_EQ(parser.NextToken(), TT_STRING);
  EXPECT_EQ(parser.Text(), "quoted text");
  // A token put back is read again whole, quotes included.
  parser.PutBack();
  EXPECT_EQ(parser.NextToken(), TT_STRING);
  EXPECT_EQ(parser.Text(), "quoted text");
  // A run that starts with digits but goes on with letters is text, not the number 80, which is
  // how colours stay in one piece.
  EXPECT_EQ(parser.NextToken(), TT_STRING);
  EXPECT_EQ(parser.Text(), "80FF0000");
  EXPECT_EQ(parser.TokenColour(), 0x80FF0000u);
  EXPECT_EQ(parser.NextToken(), TT_NUMBER);
  EXPECT_EQ(parser.TokenFloat(), -1.5f);
  // The same token can be read as either type; the integer drops the fraction towards zero, so
  // -1.5 gives -1 and not -2.
  EXPECT_EQ(parser.TokenInt(), -1);
  EXPECT_EQ(parser.NextToken(), TT_BOOL);
  EXPECT_TRUE(parser.TokenBool());
  // The signs need no blanks around them: each ends the word before it and is a token of its own.
  EXPECT_EQ(parser.NextToken(), TT_EQUALS);
  EXPECT_EQ(parser.NextToken(), TT_COLON);
  EXPECT_EQ(parser.NextToken(), TT_COMMA);
  EXPECT_EQ(parser.NextToken(), TT_RBRACE);
  // The comment ;c yields no token, so the next one comes from the second line, where the
  // semicolon inside the word belongs to it.
  EXPECT_EQ(parser.NextToken(), TT_STRING);
  EXPECT_EQ(parser.Text(), "abc;def");
  EXPECT_EQ(parser.Line(), 2);
  EXPECT_EQ(parser.NextToken(), TT_STRING);
  EXPECT_EQ(parser.Text(), "Textures");
  EXPECT_EQ(parser.NextToken(), TT_END);
  // Reading past the end keeps returning the end token, so a caller may ask again.
  EXPECT_EQ(parser.NextToken(), TT_END);
  // The current token is set in quotes between the two texts, behind the script name and line; at
  // the end it reads <EOF>.
  parser.ScriptError("Unexpected ", " here.");
  EXPECT_EQ(engine->log, std::vector<std::string>{"t.res, line 2: Unexpected '<EOF>' here."});
}

TEST_F(ResourceScriptTest, LongNamesAreKeptWhole) {
  // The name has 300 characters and the path 409, so a parser that cut long words would lose the
  // lookup or change the texture name.
  const std::string name(300, 'n');
  const std::string file = "Data/" + std::string(400, 'f') + ".png";
  engine->files["main.res"] = "Sprite " + name + " { texture = \"" + file + "\" }";
  engResourceSet set("main.res");
  ResDesc* desc = set.Find(RES_SPRITE, name);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(static_cast<RSprite*>(desc)->texture, file);
  EXPECT_TRUE(engine->log.empty());
}

TEST_F(ResourceScriptTest, NumbersIgnoreTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The string returned by setlocale may be overwritten by the next call, so it is copied before
  // the locale is changed.
  const std::string saved = previous ? previous : "C";
  // A null result means the locale is not installed and nothing was changed, so skipping here
  // leaves nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
  engScriptParser parser("t.res", "0.75");
  parser.NextToken();
  // In a locale with a decimal comma, strtof would stop at the point and return 0.
  EXPECT_EQ(parser.TokenFloat(), 0.75f);
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_NUMERIC, saved.c_str());
}
