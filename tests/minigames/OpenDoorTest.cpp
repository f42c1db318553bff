// The swap door: looks by the mouse, the same panel twice deselects, a swap
// exchanges places and list positions, solved exactly when every place
// holds its own panel, the order saved and restored (a list that is not a
// permutation refused), and panels without their four pictures refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "engine/QuadSprite.h"
#include "minigames/OpenDoorGame.h"

namespace {

// Plays the swap door by clicking panels and reads the result from the order of the panel list.
// Panels builds a board from the place each panel belongs to, Pick clicks one and waits out a
// swap, and Needs reads the order back. Since a swap also exchanges list entries, entry i
// describes the panel now at place i, and the door is solved when Needs gives 0, 1, 2 and so on.
class OpenDoor : public MiniGameBench {
 public:
  // Panels at places 150 apart, each with the drawn, normal, hover and
  // selected pictures, belonging to the given places.
  static std::vector<TSpriteStates> Panels(const std::vector<int>& needs, size_t pictures = 4) {
    std::vector<TSpriteStates> panels;
    const std::vector<std::string> looks = {"el_a", "el_over", "el_press", "el_fin"};
    // needs[i] is the place where the panel starting at place i belongs: {1, 0, 2} has the first
    // two panels exchanged and the third at home.
    for (size_t i = 0; i < needs.size(); ++i) {
      TSpriteStates p =
          Element(150.0f * float(i), 0,
                  std::vector<std::string>(looks.begin(), looks.begin() + long(pictures)));
      p.need_state = needs[i];
      panels.push_back(p);
    }
    return panels;
  }
  // Place 2 gives (350, 25).
  static engVector Centre(size_t place) { return {150.0f * float(place) + 50.0f, 25.0f}; }
  // The place's panel picked, then frames until no swap runs.
  void Pick(COpenDoorGame& game, size_t place) {
    Click(game, Centre(place));
    // The first pick of a pair starts no swap, so the loop ends at once. The limit of 200 frames
    // makes a swap that does not finish fail the check below instead of hanging the test.
    for (int i = 0; i < 200 && game.mode == COpenDoorGame::kSwapping; ++i) Frame(game);
    ASSERT_EQ(game.mode, COpenDoorGame::kSelecting);
  }
  static std::vector<int> Needs(const COpenDoorGame& game) {
    std::vector<int> needs;
    for (const TSpriteStates& p : game.desc.Sprites_Desc_States) needs.push_back(p.need_state);
    return needs;
  }
};

TEST_F(OpenDoor, LooksFollowTheMouseAndTheSamePanelTwiceDeselects) {
  auto game = Make<COpenDoorGame>(Panels({1, 0, 2}));
  auto& panels = game->desc.Sprites_Desc_States;
  // The sprites are remembered up front because the front entry is overwritten with whichever look
  // is current, while entries 1 to 3 keep the normal, hover and selected pictures.
  engQuadSprite* normal = panels[0].states_sprites[1];
  engQuadSprite* hover = panels[0].states_sprites[2];
  engQuadSprite* selected = panels[0].states_sprites[3];
  Frame(*game, {Centre(0).x, Centre(0).y});
  EXPECT_EQ(panels[0].states_sprites.front(), hover);
  EXPECT_EQ(panels[1].states_sprites.front(), normal);
  Click(*game, Centre(0));
  EXPECT_EQ(game->first_selected, &panels[0]);
  EXPECT_EQ(panels[0].states_sprites.front(), selected);
  // The pointer moves off the panels, so hovering cannot account for the look.
  Frame(*game, {500, 500});
  EXPECT_EQ(panels[0].states_sprites.front(), selected) << "stays selected";
  Click(*game, Centre(0));
  EXPECT_EQ(game->first_selected, nullptr);
  EXPECT_EQ(game->mode, COpenDoorGame::kSelecting);
  Frame(*game, {500, 500});
  EXPECT_EQ(panels[0].states_sprites.front(), normal) << "deselected";
  EXPECT_EQ(Needs(*game), (std::vector<int>{1, 0, 2})) << "no swap";
}

TEST_F(OpenDoor, SwapExchangesPlacesAndSolvesWhenEveryPlaceHoldsItsPanel) {
  auto game = Make<COpenDoorGame>(Panels({2, 0, 1}));
  // Exchanging places 0 and 1 turns {2, 0, 1} into {0, 2, 1}; exchanging 2 and 1 then gives {0, 1,
  // 2}.
  Pick(*game, 0);
  Pick(*game, 1);
  EXPECT_EQ(Needs(*game), (std::vector<int>{0, 2, 1}));
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(game->desc.Sprites_Desc_States[i].position, engVector(150.0f * float(i), 0)) << i;
  EXPECT_FALSE(game->IsCompleted());
  Pick(*game, 2);
  Pick(*game, 1);
  EXPECT_EQ(Needs(*game), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(OpenDoor, PanelOrderIsRestored) {
  auto game = Make<COpenDoorGame>(Panels({1, 0, 2, 3, 5, 4}));
  // Swaps the 5 at place 4 with the 1 at place 0, giving an order that differs from the
  // description's and is still unsolved, so a restore that ignored the text would show.
  Pick(*game, 4);
  Pick(*game, 0);
  const std::vector<int> played = Needs(*game);
  ASSERT_EQ(played, (std::vector<int>{5, 0, 2, 3, 1, 4}));
  bool restored = false;
  auto back = Restore<COpenDoorGame>(game->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(Needs(*back), played);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(back->desc.Sprites_Desc_States[i].position, engVector(150.0f * float(i), 0)) << i;
  EXPECT_FALSE(back->IsCompleted());

  // In turn: 0 twice with 1 absent, one entry too few, one too many, and a 9 outside 0 to 5.
  for (const char* list : {"0 0 2 3 4 5", "0 1 2 3 4", "0 1 2 3 4 5 5", "0 1 2 3 4 9"}) {
    std::string text = "<Serialize><int_array>";
    // Every character that is not a space becomes its own entry, so these lists can hold single
    // digits only.
    for (const char* c = list; *c; ++c)
      if (*c != ' ') text += std::string("<param>") + *c + "</param>";
    text += "</int_array></Serialize>";
    EXPECT_FALSE(back->LoadState(text.c_str())) << list;
    // A refused list leaves the order restored earlier as it was.
    EXPECT_EQ(Needs(*back), played) << list;
  }
  // The saved numbers are the places the panels belong to, so the ascending list is the solved
  // door, and it counts as completed without a move.
  auto solved = Restore<COpenDoorGame>(
      "<Serialize><int_array><param>0</param><param>1</param><param>2</param><param>3</param>"
      "<param>4</param><param>5</param></int_array></Serialize>",
      &restored);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(solved->IsCompleted());
}

TEST_F(OpenDoor, PanelWithoutItsFourPicturesIsRefused) {
  std::vector<TSpriteStates> panels = Panels({1, 0});
  // Leaves panel 1 with three pictures while panel 0 keeps its four.
  panels[1].States.pop_back();
  bool loaded = true;
  // Passing loaded makes Make hand back the load result instead of expecting success.
  auto game = Make<COpenDoorGame>(panels, "Puzzles/door_short.xml", &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(Logged("Puzzles/door_short.xml", "panel 1"));
}

}  // namespace
