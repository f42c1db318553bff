// Link the points: two chains (0, 1, 2 ending at 2; 3, 4 ending at 4) with
// a spark element, at a field origin that floats do not carry exactly. The
// chains link in order and the next head starts its line by itself; a
// wrong click leaves a spark for max_height whole seconds; input rests
// 300 ms; the saved lines bring back lines, lit points, head and last.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/TemplateBench.h"
#include "minigames/LinkPointGame.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"
#include "xml/WordsDesc.h"

namespace {

const char* const kPath = "Puzzles/stars.xml";
// Neither 0.1 here nor the elements' .3 and .7 is exact in binary, so a position with this origin
// added and taken off again may differ in its last bits. Matching a restored point to its element
// has to survive that.
const engVector kOrigin(100.5f, 0.1f);

class LinkPoints : public TemplateBench {
 public:
  // Element k at (150 k + 0.3, 100.7): five stars of four pictures, then
  // the spark of one picture.
  static std::vector<TSpriteStates> Stars(const std::vector<std::string>& neighbors = {
                                              "", "0", "1|-1", "", "3|-1"}) {
    std::vector<TSpriteStates> stars;
    for (size_t k = 0; k < neighbors.size(); ++k) {
      TSpriteStates star =
          Element(150.0f * float(k) + 0.3f, 100.7f, {"el_a", "el_b", "el_c", "el_over"});
      // The mutex is the chain number: elements 0 to 2 form chain 0, elements 3 and 4 chain 1.
      star.mutex = k < 3 ? 0 : 1;
      // A chain's head has an empty list; the others name the element that must be linked just
      // before them, and -1 stands in the list of a chain's last element.
      star.neighbors = neighbors[k];
      stars.push_back(star);
    }
    TSpriteStates spark = Element(0, 0, {"el_fin"});
    // This mutex value, not the place in the list, marks the spark; with the five default stars
    // before it, it is element 5.
    spark.mutex = CLinkPointGame::kSpark;
    // The fraction lets a test tell whole seconds from the exact 1.7.
    spark.max_height = 1.7f;
    stars.push_back(spark);
    return stars;
  }
  // Serves the description anew under the same path on each call, so one test can build several
  // games, with different stars if needed.
  std::unique_ptr<CLinkPointGame> Make(const std::vector<TSpriteStates>& stars = Stars()) {
    TWordsDesc words;
    words.Puzzle.field_data.position = kOrigin;
    words.Sprites_Desc_States = stars;
    ServeDescription(kPath, words);
    desc.path = kPath;
    auto game = std::make_unique<CLinkPointGame>();
    game->SetGameDesc(&desc);
    EXPECT_TRUE(game->LoadDescription(kPath));
    EXPECT_TRUE(game->Init());
    return game;
  }
  void Frame(CBaseGame& game, const TFrameInput& input = {}) {
    bench.Frame(game, input, 1.0f / 60.0f);
  }
  // Twenty frames of 1/60 s are about 333 ms, just past the 300 ms in which clicks are ignored.
  void Rest(CBaseGame& game) {
    for (int i = 0; i < 20; ++i) Frame(game);
  }
  // Element positions are relative to the field, so the origin is added; 20 pixels further in, the
  // pointer is on the picture.
  static engVector Star(const CLinkPointGame& game, int k) {
    return game.board.field_data.position + game.desc.Sprites_Desc_States[size_t(k)].position +
           engVector(20, 20);
  }
  // Takes two frames, the press with the button held and then the release, which counts in the
  // tests' timings.
  void Click(CLinkPointGame& game, int k) {
    const engVector at = Star(game, k);
    Frame(game, {at.x, at.y, {1}, {}, {1}});
    Frame(game, {at.x, at.y, {}, {1}, {}});
  }
  static std::vector<int> Lit(const CLinkPointGame& game) {
    std::vector<int> lit;
    for (size_t k = 0; k < game.desc.Sprites_Desc_States.size(); ++k)
      if (game.desc.Sprites_Desc_States[k].state_number == CLinkPointGame::kLinked)
        lit.push_back(int(k));
    return lit;
  }
  // A chain that is absent counts as 0 points, so an expectation fails instead of reading past the
  // end.
  static size_t Points(const CLinkPointGame& game, size_t chain) {
    return chain < game.chains.size() ? game.chains[chain].size() : 0;
  }
};

TEST_F(LinkPoints, TheChainsLinkInOrderAndTheNextHeadStartsItsLine) {
  auto game = Make();
  EXPECT_EQ(game->spark_element, 5);
  EXPECT_FALSE(game->desc.Sprites_Desc_States[5].shown);
  // The first head is lit by the load alone, before any click.
  EXPECT_EQ(Lit(*game), (std::vector<int>{0}));
  Rest(*game);
  Click(*game, 1);
  Click(*game, 2);
  ASSERT_EQ(game->chains.size(), 2u);
  EXPECT_EQ(Points(*game, 0), 3u);
  EXPECT_EQ(Points(*game, 1), 1u);  // element 3, without a click
  // Line points carry the origin: element 3 at (450.3, 100.7) gives about (550.8, 100.8).
  EXPECT_EQ(game->chains[1][0], kOrigin + game->desc.Sprites_Desc_States[3].position);
  EXPECT_EQ(game->head, 3);
  EXPECT_EQ(game->last, 3);
  EXPECT_EQ(Lit(*game), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(game->IsSolved());
  Click(*game, 4);
  // The last click ends the phase at once, but IsSolved is only expected after one more frame.
  EXPECT_EQ(game->phase, CLinkPointGame::kFinished);
  Frame(*game);
  EXPECT_TRUE(game->IsSolved());
  EXPECT_TRUE(game->sparks.empty());
}

TEST_F(LinkPoints, AClickOutOfOrderLeavesASparkForWholeSecondsAndLinksNothing) {
  auto game = Make();
  Rest(*game);
  Click(*game, 2);
  ASSERT_EQ(game->sparks.size(), 1u);
  // Unlike the line points, a spark keeps the position relative to the field.
  EXPECT_EQ(game->sparks[0].position, game->desc.Sprites_Desc_States[2].position);
  EXPECT_EQ(Points(*game, 0), 1u);
  EXPECT_EQ(game->last, 0);
  Click(*game, 0);  // already linked: no spark
  EXPECT_EQ(game->sparks.size(), 1u);
  for (int i = 0; i < 54; ++i) Frame(*game);  // 0.93 s since the click
  EXPECT_EQ(game->sparks.size(), 1u);
  // Now 62 frames, about 1.03 s, have passed: over one second, yet well short of 1.7.
  for (int i = 0; i < 6; ++i) Frame(*game);
  EXPECT_TRUE(game->sparks.empty());
}

TEST_F(LinkPoints, ANegativePredecessorNeverAcceptsAndEarlyClicksAreIgnored) {
  // Element 1 now names only -1, which does not match last, still 0, so its click counts as wrong.
  auto game = Make(Stars({"", "-1", "1|-1", "", "3|-1"}));
  Rest(*game);
  Click(*game, 1);
  EXPECT_EQ(game->last, 0);
  EXPECT_EQ(game->sparks.size(), 1u);

  auto early = Make();
  Click(*early, 1);  // within 300 ms of the load
  EXPECT_EQ(early->last, 0);
  EXPECT_TRUE(early->sparks.empty());
  Rest(*early);
  Click(*early, 1);
  EXPECT_EQ(early->last, 1);
}

TEST_F(LinkPoints, SavedLinesComeBackWithTheirLitPointsHeadAndLast) {
  auto game = Make();
  Rest(*game);
  Click(*game, 1);
  Click(*game, 2);
  const std::string text = game->SaveState();
  const auto chains = game->chains;

  auto back = Make();
  ASSERT_TRUE(back->LoadState(text.c_str()));
  EXPECT_EQ(back->chains, chains);
  EXPECT_EQ(back->head, 3);
  EXPECT_EQ(back->last, 3);
  EXPECT_EQ(back->chain_index, 1);
  EXPECT_EQ(Lit(*back), (std::vector<int>{0, 1, 2, 3}));
  // Saving again must give the same text, so no rounding creeps in through a load.
  EXPECT_EQ(back->SaveState(), text);
  Rest(*back);
  Click(*back, 4);
  Frame(*back);
  EXPECT_TRUE(back->IsSolved());
}

TEST_F(LinkPoints, ASeparatorBeforeAPointWithoutElementLeavesTheStartToTheNext) {
  auto game = Make();
  const auto& stars = game->desc.Sprites_Desc_States;
  TSerializeEngVectorArray state;
  // Saved points are relative to the field. (-100, -100) separates lines and (7, 7) lies on no
  // element, so element 3 becomes the head and the line keeps two points.
  state.eng_vec_array = {{-100, -100}, {7, 7}, stars[3].position, stars[4].position};
  ASSERT_TRUE(game->LoadState(WriteStateText(state).c_str()));
  EXPECT_EQ(game->head, 3);
  EXPECT_EQ(game->last, 4);
  ASSERT_EQ(game->chains.size(), 1u);
  EXPECT_EQ(Points(*game, 0), 2u);
  // A refused text must leave the lines already loaded as they were.
  EXPECT_FALSE(game->LoadState("<Other/>"));
  EXPECT_EQ(game->chains.size(), 1u);
}

}  // namespace
