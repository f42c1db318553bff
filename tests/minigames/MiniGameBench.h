// The puzzle mini-games on the element bench: the template bench's opaque
// sprites plus pictures with an alpha bitmap (20 x 20: "bar_h" a band of
// rows 8 to 11, "bar_v" a band of columns 8 to 11, "patch" a square of
// 7 to 12 both ways), the sounds "click" and "chime", frames of 1/60 s, and
// games made on a "TWordsDesc" served from the elements built in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/player/GameProgress.h"
#include "engine/ResourceSet.h"
#include "games/TemplateBench.h"
#include "xml/WordsDesc.h"
#include "xml/XmlBinding.h"

class MiniGameBench : public TemplateBench {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    TemplateBench::SetUp();
    auto band = [](bool rows) {
      std::vector<uint32_t> pixels(400, 0x00FFFFFFu);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
          if ((rows ? y : x) >= 8 && (rows ? y : x) <= 11) pixels[size_t(y * 20 + x)] = 0xFFFFFFFFu;
      return pixels;
    };
    std::vector<uint32_t> patch(400, 0x00FFFFFFu);
    for (int y = 7; y <= 12; ++y)
      for (int x = 7; x <= 12; ++x) patch[size_t(y * 20 + x)] = 0xFFFFFFFFu;
    bench.kit.Engine().AddPixelTexture("Fixtures/bar_h.png", 20, 20, band(true));
    bench.kit.Engine().AddPixelTexture("Fixtures/bar_v.png", 20, 20, band(false));
    bench.kit.Engine().AddPixelTexture("Fixtures/patch.png", 20, 20, patch);
    std::string script = bench.kit.Engine().files["Fixtures/elements.res"];
    for (const char* name : {"bar_h", "bar_v", "patch"})
      script += std::string("Sprite ") + name + " { texture = \"Fixtures/" + name +
                ".png\" rect = 0,0,20,20 }\n";
    bench.kit.Engine().files["Fixtures/puzzles.res"] = script;
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
    for (const char* sound : {"click", "chime"}) bench.kit.AddManagerSound(sound);
  }

  // Serves the elements as the description under the path and loads it into
  // a new game of the class through the game's own load.
  template <class Game>
  std::unique_ptr<Game> Make(const std::vector<TSpriteStates>& elements,
                             const std::string& path = "Puzzles/test.xml", bool* loaded = nullptr) {
    Serve(path, elements);
    desc.path = path;
    auto game = std::make_unique<Game>();
    game->SetGameDesc(&desc);
    const bool read = game->LoadDescription(path.c_str());
    if (loaded) {
      *loaded = read;
    } else {
      EXPECT_TRUE(read) << path;
    }
    EXPECT_TRUE(game->Init());
    return game;
  }

  void Serve(const std::string& path, const std::vector<TSpriteStates>& elements) {
    ServeWords(path, ElementsXml(elements));
  }
  // The elements as a description's element list.
  static std::string ElementsXml(const std::vector<TSpriteStates>& elements) {
    TiXmlElement root("TWordsDesc");
    EXPECT_TRUE(GetBinding<std::vector<TSpriteStates>>()->WriteXml(&root, elements, TBindParams{}));
    TiXmlPrinter printer;
    for (const TiXmlElement* item = root.FirstChildElement(); item;
         item = item->NextSiblingElement())
      item->Accept(&printer);
    return "<Sprites_Desc_States>" + printer.Str() + "</Sprites_Desc_States>";
  }

  // A restore of the game's description with the text, as the controller
  // does it.
  template <class Game>
  std::unique_ptr<Game> Restore(const std::string& text, bool* restored) {
    auto game = std::make_unique<Game>();
    game->SetGameDesc(&desc);
    TGameProgress record;
    record.initial_scene_text = text;
    *restored = game->RestoreFromRecord(&record, false);
    EXPECT_TRUE(game->Init());
    return game;
  }

  void Frame(CBaseGame& game, const TFrameInput& input = {}) { bench.Frame(game, input, kFrame); }
  // A press over the point, then its release.
  void Click(CBaseGame& game, engVector at) {
    Frame(game, {at.x, at.y, {1}, {}, {1}});
    Frame(game, {at.x, at.y, {}, {1}, {}});
  }
  // Whether a logged line holds both texts.
  bool Logged(const std::string& a, const std::string& b) const {
    for (const std::string& line : bench.kit.Engine().log)
      if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
  }
};
