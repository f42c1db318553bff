// Resource scripts: the script is parsed into a manager and every resource it
// declares is made and used, so the numbers read reach the objects they size.
#include <string>

#include "engine/BitmapFont.h"
#include "engine/FrameAnimation.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceScriptParser.h"
#include "engine/ResourceSet.h"
#include "engine/SpriteParticles.h"
#include "engine/TextTable.h"
#include "engine/WarpMesh.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine& engine = FuzzEngine::Install();
  // The size is passed because the input has no closing NUL and may hold zero bytes inside.
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Names the script may give its fonts, particle systems and tables.
  engine.files = {{"main.res", text},
                  {"font.fnt", "[ENGINEFONT]\nBitmap=font.png\nChar=\"A\",0,0,8,12,1,1\n"},
                  {"table.txt", "\"a\" = \"b\";\n"}};
  {
    // The set gets only a file name, so the script must already be in engine.files; the block
    // destroys the set before those files are cleared.
    engResourceSet set("main.res");
    engScriptParser names("main.res", text);
    // A second parser walks the same text just to collect names: after a kind token, the next
    // token is taken as the name, whatever it is, so a lookup may ask for something never
    // declared.
    for (int token = names.NextToken(); token != TT_END; token = names.NextToken()) {
      if (!IsResourceKindToken(token)) continue;
      names.NextToken();
      const std::string name = names.Text();
      switch (token) {
        case TT_RES_SPRITE:
          if (engQuadSprite* s = set.GetSprite(name)) s->RenderTransformed(1, 2, 0.5f, 2, 3);
          break;
        case TT_RES_ANIMATION:
          if (engFrameAnimation* a = set.GetAnimation(name)) {
            a->Play();
            // Steps run from no elapsed time to a jump of 1000, so the frame advance meets both
            // extremes.
            for (float delta : {0.0f, 0.02f, 0.5f, 1000.0f}) a->Update(delta);
            a->SetFramePart(3, 4);
            a->Render(0, 0);
          }
          break;
        case TT_RES_FONT:
          if (engBitmapFont* f = set.GetFont(name)) {
            // The newline makes two lines of text; font.fnt describes A alone, so B tries a
            // character that file has no glyph for.
            f->Render(10, 10, FONT_ALIGN_CENTER, u"AB\nA");
            (void)f->GetTextWidth(u"AAA\nA", true);
          }
          break;
        case TT_RES_PARTICLE:
          if (engSpriteParticles* p = set.GetParticleSystem(name)) {
            p->Fire();
            p->Update(0.1f);
            p->Render();
          }
          break;
        case TT_RES_DISTORTION:
          if (engWarpMesh* m = set.GetDistortionMesh(name)) m->Render(0, 0);
          break;
        case TT_RES_STRINGTABLE:
          (void)set.GetStringTable(name)->GetString("a");
          break;
        case TT_RES_TARGET:
          (void)set.GetTarget(name);
          break;
        // Kinds without a case of their own land here and are looked up as textures.
        default:
          (void)set.GetTexture(name);
      }
    }
  }
  engine.files.clear();
  return 0;
}
