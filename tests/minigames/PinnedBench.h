// The games that pin the pointer to a dragged piece, on the turning bench:
// the warps the games ask for, recorded, and descriptions served with a
// field origin.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TurningBench.h"
#include "platform/window/PlatWindow.h"

class PinnedBench : public TurningBench {
 public:
  void SetUp() override {
    TurningBench::SetUp();
    platSetCursorWarpObserver([this](int x, int y) { warps.emplace_back(x, y); });
  }
  void TearDown() override {
    platSetCursorWarpObserver(nullptr);
    TurningBench::TearDown();
  }

  // Loads the elements and the members (XML after them) under the field
  // origin into a new game of the class.
  template <class Game>
  std::unique_ptr<Game> MakeAt(engVector origin, const std::vector<TSpriteStates>& elements,
                               const std::string& members, const std::string& path) {
    const std::string text =
        "<?xml version=\"1.0\" ?><TWordsDesc><Puzzle><field_data><position><x>" + Number(origin.x) +
        "</x><y>" + Number(origin.y) + "</y></position></field_data></Puzzle>" +
        ElementsXml(elements) + members + "</TWordsDesc>";
    bench.kit.AddFile(path, text);
    bench.kit.Engine().files[path] = text;
    desc.path = path;
    auto game = std::make_unique<Game>();
    game->SetGameDesc(&desc);
    EXPECT_TRUE(game->LoadDescription(path.c_str())) << path;
    EXPECT_TRUE(game->Init());
    return game;
  }

  std::vector<std::pair<int, int>> warps;
};
