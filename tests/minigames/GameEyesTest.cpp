// The opening eyes: the index lists (empty pieces and indices off the board
// add nothing), closing before opening, open eyes ignoring presses, the
// 300 ms rest, completion after the last chain, and the saved states.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "minigames/GameEyes.h"

namespace {

class GameEyes : public MiniGameBench {
 public:
  // Eyes 150 apart with pictures start, closed, open (100 x 50 each) and
  // their closing and opening lists.
  static TSpriteStates Eye(size_t i, const char* closes, const char* opens) {
    TSpriteStates e = Element(150.0f * float(i), 0, {"el_a", "el_over", "el_press"});
    e.drop_spt = closes;
    e.neighbors = opens;
    return e;
  }
  static engVector Centre(size_t i) { return {150.0f * float(i) + 50.0f, 25.0f}; }
  void Rest(CBaseGame& game) {
    for (int i = 0; i < 19; ++i) Frame(game);  // past 300 ms
  }
  static std::vector<int> States(const CGameEyes& game) {
    std::vector<int> states;
    for (const TSpriteStates& e : game.desc.Sprites_Desc_States) states.push_back(e.state_number);
    return states;
  }
};

TEST(EyeLists, ParseTable) {
  struct Row {
    const char* text;
    std::vector<int> indices;
  };
  for (const Row& row : {Row{"3|", {3}}, Row{"", {}}, Row{"1|2", {1, 2}}, Row{"-1|2", {2}},
                         Row{"9|", {}}, Row{"6||0", {6, 0}}, Row{"99999999999999999999", {}}})
    EXPECT_EQ(CGameEyes::ParseIndexList(row.text, 7), row.indices) << row.text;
}

TEST_F(GameEyes, ChainsCloseThenOpenAndOpenEyesIgnorePresses) {
  auto game = Make<CGameEyes>({Eye(0, "1|2", "1"), Eye(1, "", ""), Eye(2, "", "")});
  Rest(*game);
  Click(*game, Centre(1));
  Rest(*game);
  EXPECT_EQ(States(*game), (std::vector<int>{0, 2, 0}));
  // Pressing the open eye does nothing.
  Click(*game, Centre(1));
  Rest(*game);
  EXPECT_EQ(States(*game), (std::vector<int>{0, 2, 0}));
  // Eye 1 is in both lists of eye 0: it ends open; eye 2 closes.
  Click(*game, Centre(0));
  Rest(*game);
  EXPECT_EQ(States(*game), (std::vector<int>{2, 2, 1}));
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(GameEyes, InputRestsAndCompletionComes300msAfterTheLastChain) {
  auto game = Make<CGameEyes>({Eye(0, "", "1"), Eye(1, "", "")});
  Click(*game, Centre(0));
  EXPECT_EQ(States(*game), (std::vector<int>{0, 0})) << "resting after the load";
  Rest(*game);
  Click(*game, Centre(0));
  EXPECT_EQ(States(*game), (std::vector<int>{2, 2})) << "the chain ran on the next frame";
  EXPECT_EQ(game->mode, CGameEyes::kAllOpen);
  for (int i = 0; i < 16; ++i) Frame(*game);
  EXPECT_FALSE(game->IsCompleted()) << "0.28 s after the chain";
  for (int i = 0; i < 3; ++i) Frame(*game);
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(GameEyes, SavedStatesRestore) {
  auto game = Make<CGameEyes>({Eye(0, "", "2"), Eye(1, "", ""), Eye(2, "", "")});
  Rest(*game);
  Click(*game, Centre(0));
  const std::string text = game->SaveState();
  bool restored = false;
  auto back = Restore<CGameEyes>(text, &restored);
  EXPECT_TRUE(restored) << text;
  EXPECT_EQ(States(*back), (std::vector<int>{2, 0, 2}));
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].states_sprites.front(),
            back->desc.Sprites_Desc_States[0].states_sprites[2]);
  EXPECT_FALSE(back->IsCompleted());
  EXPECT_FALSE(back->LoadState("<Serialize><int_array><param>1</param>"));
  EXPECT_EQ(States(*back), (std::vector<int>{2, 0, 2}));
}

}  // namespace
