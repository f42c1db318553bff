// The element games on the field bench: location sprites of known sizes for
// the elements ("el_a", "el_b", "el_c", "el_over", "el_press", "el_fin":
// opaque 100 x 50), a HUD with the check button "template_btn" and
// "hint_obj_dialog", and "TWordsDesc" description files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FieldBench.h"
#include "engine/ResourceSet.h"
#include "games/TemplateMiniGame.h"
#include "xml/WordsDesc.h"
#include "xml/XmlBinding.h"

class TemplateBench : public FieldBench {
 public:
  void SetUp() override {
    FieldBench::SetUp();
    std::string script =
        "Sprite el_b { texture = \"Fixtures/spt_64x32.png\" rect = 0,0,64,32 }\n"
        "Sprite el_c { texture = \"Fixtures/spt_200x100.png\" rect = 0,0,200,100 }\n";
    for (const char* name : {"el_a", "el_over", "el_press", "el_fin"})
      script += std::string("Sprite ") + name +
                " { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 }\n";
    bench.kit.Engine().files["Fixtures/elements.res"] = script;
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/elements.res");
  }
  void TearDown() override {
    g_WorldObjectRegistry.location_resources.reset();
    FieldBench::TearDown();
  }

  // The HUD of the window with the check button and the description dialog
  // besides (either may be left out).
  void LoadHud(bool checkButton, bool hintDialog = false) {
    std::string extra;
    if (checkButton) extra += GameBench::Button("template_btn", 10.0f, 10.0f);
    if (hintDialog) extra += GameBench::Dialog("hint_obj_dialog", nullptr);
    ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Text("place_desc") +
                                              GameBench::Button("ButtonHint") +
                                              GameBench::Text("remaining_obj")) +
                              bench.ToolbarPanel() + GameBench::Button("CloseMiniWindowBtn") +
                              GameBench::Button("SkipMiniWindowBtn") + extra));
  }

  // An element at the position (relative to the field origin) with its
  // States sprites.
  static TSpriteStates Element(float x, float y, std::vector<std::string> states = {"el_a"}) {
    TSpriteStates e;
    e.States = std::move(states);
    e.position = engVector(x, y);
    return e;
  }

  // A "TWordsDesc" file served under the path with the body inside the root
  // after an empty board look.
  // The whole description written through its binding, served under the path.
  void ServeDescription(const std::string& path, const TWordsDesc& words) {
    TiXmlElement root("TWordsDesc");
    EXPECT_TRUE(GetBinding<TWordsDesc>()->WriteXml(&root, words, TBindParams{}));
    TiXmlPrinter printer;
    root.Accept(&printer);
    const std::string text = "<?xml version=\"1.0\" ?>" + printer.Str();
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
  }
  void ServeWords(const std::string& path, const std::string& body) {
    const std::string text = "<?xml version=\"1.0\" ?><TWordsDesc><Puzzle><field_data/></Puzzle>" +
                             body + "</TWordsDesc>";
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
  }

  // Frames with the input until every element's fade has settled.
  void Settle(CBaseGame& game, std::vector<TSpriteStates>& elements, const TFrameInput& input) {
    for (int i = 0; i < 40; ++i) {
      bool settled = true;
      for (const TSpriteStates& e : elements) settled = settled && e.fade == 255.0f;
      if (settled) return;
      bench.Frame(game, input);
    }
    ADD_FAILURE() << "the fades did not settle";
  }
};
