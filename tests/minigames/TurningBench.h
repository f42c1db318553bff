// The turning games on the mini-game bench, with pictures turned about
// their middles: "pivot_bar" (the 20 x 20 "bar_h", a band of rows 8 to 11,
// hot spot 10, 10: opaque from -10 to 9 along and -2 to 1 across) and
// "pivot_patch" (the "patch", hot spot 10, 10: opaque from -3 to 2 both
// ways), "pivot_box", "pivot_box_normal" and "pivot_box_right" (opaque
// 100 x 50 about their middles), and descriptions with members beside the
// elements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "engine/ResourceSet.h"
#include "world/WorldObjectRegistry.h"

class TurningBench : public MiniGameBench {
 public:
  void SetUp() override {
    MiniGameBench::SetUp();
    std::string& script = bench.kit.Engine().files["Fixtures/puzzles.res"];
    script +=
        "Sprite pivot_bar { texture = \"Fixtures/bar_h.png\" rect = 0,0,20,20 hotspot = 10,10 }\n"
        "Sprite pivot_patch { texture = \"Fixtures/patch.png\" rect = 0,0,20,20 hotspot = 10,10 "
        "}\n";
    for (const char* name : {"pivot_box", "pivot_box_normal", "pivot_box_right"})
      script += std::string("Sprite ") + name +
                " { texture = \"Fixtures/spt_100x50.png\" rect = 0,0,100,50 hotspot = 50,25 }\n";
    g_WorldObjectRegistry.location_resources =
        std::make_unique<engResourceSet>("Fixtures/puzzles.res");
  }

  // An element of the role (mutex) at the position with one picture.
  static TSpriteStates Piece(int mutex, engVector at, const char* picture = "pivot_bar") {
    TSpriteStates e = Element(at.x, at.y, {picture});
    e.mutex = mutex;
    return e;
  }

  // Loads the elements with the description members (XML inside the root,
  // in their declared order after the elements) into a new game of the
  // class.
  template <class Game>
  std::unique_ptr<Game> MakeWith(const std::vector<TSpriteStates>& elements,
                                 const std::string& members,
                                 const std::string& path = "Puzzles/turning.xml") {
    ServeWords(path, ElementsXml(elements) + members);
    desc.path = path;
    auto game = std::make_unique<Game>();
    game->SetGameDesc(&desc);
    EXPECT_TRUE(game->LoadDescription(path.c_str())) << path;
    EXPECT_TRUE(game->Init());
    return game;
  }

  // The "points" member.
  static std::string Points(const std::vector<engVector>& points) {
    std::string text = "<points>";
    for (const engVector& p : points)
      text += "<eng_vector><x>" + Number(p.x) + "</x><y>" + Number(p.y) + "</y></eng_vector>";
    return text + "</points>";
  }
  static std::string Number(float v) { return std::to_string(v); }

  // Frames with the pointer held at the point.
  void Hold(CBaseGame& game, engVector at, int frames = 1) {
    for (int i = 0; i < frames; ++i) Frame(game, {at.x, at.y, {}, {}, {1}});
  }
  void Press(CBaseGame& game, engVector at) { Frame(game, {at.x, at.y, {1}, {}, {1}}); }
  void Release(CBaseGame& game, engVector at) { Frame(game, {at.x, at.y, {}, {1}, {}}); }
};
