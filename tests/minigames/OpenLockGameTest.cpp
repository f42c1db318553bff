// The open-lock keys: a key dropped away from the keyholes or onto a filled
// one flies back spinning the same angle a second at any frame rate; which
// sets open the chest; a filled keyhole clicked gives its key back; solved
// at once without an opening animation, else when the animation ends, with
// input stopped while it plays; the filled keyholes saved and restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "media/AnimationLibrary.h"
#include "minigames/OpenLockGame.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

// Plays the open-lock game by pointer and reads its state back. Chest builds a game whose elements
// 0 to 2 are keyholes, with the keys from 3 on; Carry picks a key up and drops it, and the tests
// then check state, placed and the shown flags. Sounds and animations come from the bench's
// records, which keep growing across the games of one test. Restore builds its game from the
// description the latest Chest served, so the order of those calls matters.
class OpenLock : public TurningBench {
 public:
  void SetUp() override {
    TurningBench::SetUp();
    // "lid_open": two frames at 10 a second, played once.
    bench.kit.Engine().files["Fixtures/lid.res"] =
        "Animation lid { texture = \"Fixtures/anims.png\" rect = 0,0,8,8 frames = 2 fps = 10 "
        "mode = NOLOOP }\n";
    bench.kit.AddFile("Fixtures/lid.xml",
                      "<Animation><Resource path=\"Fixtures/lid.res\"><part><name>lid</name>"
                      "</part></Resource></Animation>");
    bench.kit.AddFile("data/Scripts/Animations/Animations.xml",
                      "<Animations><Animation><name>lid_open</name><path>Fixtures/lid.xml</path>"
                      "</Animation></Animations>");
    // Runs once the files are in place: the name lid_open leads through Animations.xml to lid.xml,
    // and from there to the part lid of lid.res.
    g_AnimationLibrary.Init();
  }

  // Three keyholes (the patch) at (100 i, 0), then keys of the sets at
  // (100 j, 200).
  std::unique_ptr<COpenLockGame> Chest(const std::vector<int>& sets, bool animation = true) {
    std::vector<TSpriteStates> elements;
    for (int i = 0; i < 3; ++i)
      elements.push_back(Piece(COpenLockGame::kKeyhole, Hole(i), "patch"));
    for (size_t j = 0; j < sets.size(); ++j) {
      elements.push_back(Piece(sets[j], KeyAt(j), "patch"));
      elements.back().user_sound1 = "click";  // a fitting drop
      elements.back().user_sound2 = "chime";  // a key sent back
    }
    return MakeWith<COpenLockGame>(elements,
                                   animation ? "<fire_anim>lid_open</fire_anim>" : std::string());
  }
  static engVector Hole(int i) { return {100.0f * float(i), 0.0f}; }
  static engVector KeyAt(size_t j) { return {100.0f * float(j), 200.0f}; }
  // Added to both the pick-up and the drop point, so the offset cancels out and the key's corner
  // lands on the target.
  static constexpr engVector kGrab{10, 10};
  static size_t Key(size_t j) { return 3 + j; }

  // Picks key j up and drops it with its corner at the point.
  void Carry(COpenLockGame& game, size_t j, engVector to) {
    Click(game, KeyAt(j) + kGrab);
    ASSERT_EQ(game.held, int(Key(j)));
    Click(game, to + kGrab);
  }
  bool Played() const {
    return std::count(bench.animations.begin(), bench.animations.end(), "play lid_open") > 0;
  }
};

TEST_F(OpenLock, AKeyDroppedAwayOrOntoAFilledKeyholeFliesBackSpinning) {
  // Both rates run 0.1 s before the check, 3 frames at 30 and 12 at 120, so a step taken per frame
  // would give different angles.
  for (const int frameRate : {30, 120}) {
    auto game = Chest({2, 2, 2});
    Click(*game, KeyAt(0) + kGrab);
    Press(*game, engVector(400, 200) + kGrab);  // the drop, away from the keyholes
    ASSERT_EQ(game->state, COpenLockGame::kReturning) << frameRate;
    const float dt = 1.0f / float(frameRate);
    for (int i = 0; i < frameRate / 10; ++i) bench.Frame(*game, {}, dt);
    const TSpriteStates& key = game->desc.Sprites_Desc_States[Key(0)];
    // kSpin is the turn for a sixtieth of a second, and 0.1 s holds six of them.
    EXPECT_NEAR(key.angle, COpenLockGame::kSpin * 6.0f, 0.001f) << frameRate;
    EXPECT_NEAR(key.position.x, 400.0f - 666.0f * 0.1f, 0.5f) << frameRate;
    ASSERT_TRUE(bench.FramesUntil(
        *game, [&] { return game->state == 0; }, 200));
    EXPECT_EQ(key.position, KeyAt(0));
    EXPECT_EQ(key.angle, 0.0f);
  }

  auto game = Chest({2, 2, 2});
  // The record already holds the sounds of the two games above, so only what follows this count is
  // compared.
  const size_t before = bench.Sounds().size();
  Carry(*game, 0, Hole(0));
  ASSERT_EQ(game->placed.size(), 1u);
  Carry(*game, 1, Hole(0));
  EXPECT_EQ(game->state, COpenLockGame::kReturning);
  EXPECT_EQ(game->placed.size(), 1u);
  const std::vector<std::string> sounds = bench.Sounds();
  EXPECT_EQ(std::vector<std::string>(sounds.begin() + long(before), sounds.end()),
            (std::vector<std::string>{"click", "chime"}));
}

TEST_F(OpenLock, OnlyEveryKeyholeFilledFromOneSetOpensTheChest) {
  // Three keys of set 2 open the chest, but not with a 3 among them. Three of set 0 match and fill
  // the keyholes, yet do not open. In the last case the keys carried are of sets 1, 2 and 2; the
  // fourth stays unused.
  const struct {
    std::vector<int> sets;
    bool opens;
  } cases[] = {{{2, 2, 2}, true}, {{2, 2, 3}, false}, {{0, 0, 0}, false}, {{1, 2, 2, 2}, false}};
  for (const auto& c : cases) {
    bench.animations.clear();
    auto game = Chest(c.sets);
    for (int i = 0; i < 3; ++i) Carry(*game, size_t(i), Hole(i));
    EXPECT_EQ(game->placed.size(), 3u);
    EXPECT_EQ(game->state == COpenLockGame::kOpening, c.opens) << c.sets[0] << c.sets[2];
    EXPECT_EQ(Played(), c.opens);
    EXPECT_FALSE(game->IsCompleted()) << "not before the animation ends";
  }
}

TEST_F(OpenLock, AFilledKeyholeClickedGivesItsKeyBack) {
  // The odd key of set 3 keeps the filled lock from opening, so the game still takes the click
  // below.
  auto game = Chest({2, 2, 3});
  for (int i = 0; i < 3; ++i) Carry(*game, size_t(i), Hole(i));
  Click(*game, Hole(2) + kGrab);
  EXPECT_EQ(game->state, COpenLockGame::kReturning);
  // A placed key is shown by its keyhole's element while its own is hidden; giving it back swaps
  // the two, here elements 2 and 5.
  EXPECT_FALSE(game->desc.Sprites_Desc_States[2].shown);
  EXPECT_TRUE(game->desc.Sprites_Desc_States[Key(2)].shown);
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->state == 0; }, 200));
  EXPECT_EQ(game->desc.Sprites_Desc_States[Key(2)].position, KeyAt(2));
  EXPECT_EQ(game->placed.size(), 2u);
}

TEST_F(OpenLock, WithoutAnAnimationTheFillingDropSolves) {
  auto game = Chest({2, 2, 2}, false);
  EXPECT_EQ(game->open_anim, -1);
  for (int i = 0; i < 3; ++i) Carry(*game, size_t(i), Hole(i));
  // No frames are waited for here: the game must be complete when the third Carry returns.
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(OpenLock, WhileTheLidOpensOnlyTheAnimationRunsAndItsEndSolves) {
  auto game = Chest({2, 2, 2});
  for (int i = 0; i < 3; ++i) Carry(*game, size_t(i), Hole(i));
  ASSERT_EQ(game->state, COpenLockGame::kOpening);
  Click(*game, Hole(0) + kGrab);
  EXPECT_EQ(game->state, COpenLockGame::kOpening);
  EXPECT_EQ(game->placed.size(), 3u) << "a filled keyhole clicked while opening keeps its key";
  ASSERT_TRUE(bench.FramesUntil(
      *game, [&] { return game->IsCompleted(); }, 60));
}

TEST_F(OpenLock, FilledKeyholesAreSavedAndRestored) {
  auto game = Chest({2, 1, 2, 2});
  // Key 0 goes into keyhole 1 and key 2 into keyhole 0, so a restore that kept only the number of
  // filled keyholes would fail below.
  Carry(*game, 0, Hole(1));
  Carry(*game, 2, Hole(0));
  bool restored = false;
  auto back = Restore<COpenLockGame>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_EQ(back->placed, game->placed);
  const auto& e = back->desc.Sprites_Desc_States;
  EXPECT_TRUE(e[0].shown && e[1].shown && !e[2].shown);
  EXPECT_FALSE(e[Key(0)].shown || e[Key(2)].shown);
  EXPECT_TRUE(e[Key(1)].shown && e[Key(3)].shown);
  EXPECT_EQ(back->SaveState(), game->SaveState());
  Carry(*back, 3, Hole(2));
  EXPECT_EQ(back->state, COpenLockGame::kOpening) << "the restored keys count";

  // Empty keyholes read back as well.
  auto empty = Restore<COpenLockGame>(Chest({2, 2, 2})->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(empty->placed.empty());
}

TEST_F(OpenLock, PairListsNamingNoKeyholeNoKeyOrOneTwiceAreRefused) {
  auto game = Chest({2, 2, 2});
  // The state is a flat list of pairs, keyhole element then key element. In turn: half a pair, a
  // key as keyhole, a keyhole as key, keyhole 0 twice, key 3 twice, an index past the six
  // elements, a negative index.
  const std::vector<int> lists[] = {{0},          {3, 4},  {0, 1}, {0, 3, 0, 4},
                                    {0, 3, 1, 3}, {0, 99}, {-1, 3}};
  for (const auto& list : lists) {
    TSerializeIntArray state;
    state.int_array = list;
    EXPECT_FALSE(game->LoadState(WriteStateText(state).c_str())) << list.size() << list[0];
    // Lists such as 0, 3, 0, 4 begin with a good pair, so the whole list must be checked before
    // any of it is applied.
    EXPECT_TRUE(game->placed.empty());
  }
}

TEST_F(OpenLock, ARestoredFullSetIsSolvedWithoutPlayingAgain) {
  auto game = Chest({2, 2, 2}, false);
  for (int i = 0; i < 3; ++i) Carry(*game, size_t(i), Hole(i));
  ASSERT_TRUE(game->IsCompleted());
  bench.animations.clear();
  // The game made here is dropped at once; the call is needed for the description it serves, which
  // Restore loads next.
  Chest({2, 2, 2});  // the description with the animation again
  bool restored = false;
  auto back = Restore<COpenLockGame>(game->SaveState(), &restored);
  ASSERT_TRUE(restored);
  EXPECT_TRUE(back->IsCompleted());
  EXPECT_FALSE(Played());
  EXPECT_NE(back->state, COpenLockGame::kOpening);
}

}  // namespace
