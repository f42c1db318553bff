// Bitmap fonts: the font file is read, then text is measured and drawn with
// every alignment and the typing effect's highlight.
#include <string>

#include "engine/BitmapFont.h"
#include "support/FuzzEngine.h"
#include "support/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine& engine = FuzzEngine::Install();
  engine.files = {{"Fonts/f.fnt", std::string(reinterpret_cast<const char*>(data), size)}};
  {
    engBitmapFont font("Fonts/f.fnt");
    font.scale = 1.5f;
    font.tracking = 2.0f;
    const std::u16string text = u"Hello, AB\n\x0410\x0411 0123!\"#\n";
    for (int align : {FONT_ALIGN_LEFT, FONT_ALIGN_RIGHT, FONT_ALIGN_CENTER}) {
      const int highlight = 3, alpha = 128;
      float penX = 0, penY = 0;
      font.Render(100, 50, align, text, &highlight, &alpha, &penX, &penY);
      font.Render(100, 50, align, text);
    }
    (void)font.GetTextWidth(text, true);
    (void)font.GetTextWidth(text);
  }
  engine.files.clear();
  return 0;
}
