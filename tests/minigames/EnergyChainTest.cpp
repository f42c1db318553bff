// The energy chain: current passes from the source only where a connector
// touches both pictures, a lit connector stays lit for the frame, only
// links turn, a powered target completes for good, nothing is saved or
// restored, and descriptions the chain cannot play are refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "minigames/EnergyChain.h"

namespace {

class EnergyChain : public MiniGameBench {
 public:
  // Pictures (20 x 20): "bar_h" rows 8-11, "bar_v" columns 8-11, "patch" 7-12.
  static TSpriteStates Piece(int role, float x, float y, std::vector<std::string> pictures) {
    TSpriteStates e = Element(x, y, std::move(pictures));
    e.mutex = role;
    return e;
  }
  static TSpriteStates Connector(float x, float y) {
    return Piece(CEnergyChain::kConnector, x, y, {"patch", "patch"});
  }
};

TEST_F(EnergyChain, CurrentNeedsAConnectorTouchingBothAndLitOnesStayLit) {
  auto game = Make<CEnergyChain>({
      Piece(CEnergyChain::kSource, 0, 0, {"bar_h"}),
      Piece(CEnergyChain::kLink, 15, 0, {"bar_h"}),  // touches the source, through the connector
      Piece(CEnergyChain::kLink, -5, 5, {"bar_v"}),  // touches the source, no connector
      Connector(8, 0),                               // touches the source and the first link
      Connector(-10, 0),                             // touches the source only
  });
  Frame(*game);
  const auto& e = game->desc.Sprites_Desc_States;
  EXPECT_TRUE(e[1].powered);
  EXPECT_FALSE(e[2].powered) << "touching the source is not enough";
  EXPECT_EQ(e[3].state_index, 1) << "lit by one pair, lit for the frame";
  EXPECT_EQ(e[4].state_index, 0);
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(EnergyChain, TurnedLinkPowersTheTargetForGood) {
  TSpriteStates link = Piece(CEnergyChain::kLink, 15, 0, {"bar_v", "bar_h"});
  link.user_sound1 = "click";
  auto game = Make<CEnergyChain>({
      Piece(CEnergyChain::kSource, 0, 0, {"bar_h"}),
      link,
      Piece(CEnergyChain::kTarget, 30, 0, {"bar_h"}),
      Connector(8, 0),
      Connector(23, 0),
  });
  const auto& e = game->desc.Sprites_Desc_States;
  game->SetMiniWindowClosed(false);  // played in the open window
  Frame(*game);
  EXPECT_FALSE(e[1].powered) << "upright, it does not touch the source";
  EXPECT_FALSE(game->IsCompleted());
  // Only links turn.
  Click(*game, {10, 10});
  Click(*game, {40, 10});
  EXPECT_EQ(e[0].state_index, 0);
  EXPECT_EQ(e[2].state_index, 0);
  Click(*game, {25, 5});
  EXPECT_EQ(e[1].state_index, 1);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"click"});
  EXPECT_TRUE(e[2].powered);
  EXPECT_TRUE(game->IsCompleted());
  Click(*game, {25, 10});
  EXPECT_EQ(e[1].state_index, 1) << "a completed chain takes no presses";
  game->desc.Sprites_Desc_States[1].state_index = 0;
  Frame(*game);
  EXPECT_FALSE(e[2].powered);
  EXPECT_TRUE(game->IsCompleted()) << "for good";
}

TEST_F(EnergyChain, SavesNothingAndRefusesEveryRestore) {
  auto game = Make<CEnergyChain>({Piece(CEnergyChain::kSource, 0, 0, {"bar_h"})});
  EXPECT_EQ(game->SaveState(), "");
  EXPECT_FALSE(game->LoadState("<Serialize><int_array/></Serialize>"));
  bool restored = true;
  auto back = Restore<CEnergyChain>(
      "<Serialize><int_array><param>0</param></int_array></Serialize>", &restored);
  EXPECT_FALSE(restored);
}

TEST_F(EnergyChain, UnplayableDescriptionsAreRefusedByElement) {
  struct Row {
    const char* name;
    std::vector<TSpriteStates> elements;
    const char* element;
  };
  TSpriteStates late = Piece(CEnergyChain::kLink, 0, 0, {"bar_h", "bar_v"});
  late.first_state = 2;
  const std::vector<Row> rows = {
      {"first_state", {Piece(CEnergyChain::kSource, 0, 0, {"bar_h"}), late}, "element 1"},
      {"connector",
       {Piece(CEnergyChain::kSource, 0, 0, {"bar_h"}),
        Piece(CEnergyChain::kConnector, 0, 0, {"patch"})},
       "element 1"},
      {"source", {Piece(CEnergyChain::kLink, 0, 0, {"bar_h"})}, "source"},
  };
  for (const Row& row : rows) {
    const std::string path = std::string("Puzzles/chain_") + row.name + ".xml";
    bool loaded = true;
    auto game = Make<CEnergyChain>(row.elements, path, &loaded);
    EXPECT_FALSE(loaded) << row.name;
    EXPECT_TRUE(Logged(path, row.element)) << row.name;
  }
}

}  // namespace
