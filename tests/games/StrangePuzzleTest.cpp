// The strange puzzle: quarter turns by press and release in place, the snap
// of unturned pieces only (and no win for a turned one), the carry mode,
// which of two overlapping pieces is picked, fixed pieces, the saved places
// and the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TemplateBench.h"
#include "games/StrangePuzzleGame.h"
#include "xml/SerializeArrays.h"
#include "xml/StateText.h"

namespace {

// Each test builds a game from a few pieces, drives it with single frames of mouse input and reads
// the result from the game's own desc.Sprites_Desc_States.
class StrangePuzzle : public TemplateBench {
 public:
  void SetUp() override {
    TemplateBench::SetUp();
    // The names must match the sounds Piece() assigns, since Plays() looks for them in the bench's
    // log.
    for (const char* sound : {"snap", "miss", "turn"}) bench.kit.AddManagerSound(sound);
  }
  // A piece of "el_a" (100 x 50) at the position with its target.
  static TSpriteStates Piece(engVector at, engVector target, float rotate = 0.0f) {
    TSpriteStates e = Element(at.x, at.y);
    e.need_position = target;
    // How far from the target a piece may lie and still fit: 298 for a target of 300 is near
    // enough.
    e.min_length = 5.0f;
    e.rotate = rotate;
    e.user_sound1 = "snap";
    e.user_sound2 = "miss";
    e.user_sound_rotate = "turn";
    return e;
  }
  // With drag set, a piece moves while the button is held; without it, a press picks the piece up
  // and the next press drops it. The pieces must be in the description before PrepareElements and
  // Init run. Tests keep references into that vector, so it must not grow afterwards.
  std::unique_ptr<CStrangePuzzleGame> Game(std::vector<TSpriteStates> pieces, bool drag = true) {
    auto game = std::make_unique<CStrangePuzzleGame>();
    game->SetGameDesc(&desc);
    game->desc.type_no_demo = drag;
    game->desc.Sprites_Desc_States = std::move(pieces);
    game->PrepareElements(game->desc.Sprites_Desc_States);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns the game.
    EXPECT_TRUE(game->Init());
    return game;
  }
  // The screen point of the piece's picture point (50, 25) as it lies turned.
  static engVector Middle(const TSpriteStates& piece) {
    // The picture turns about its top left corner. Unturned, the offset is (50, 25); at 1.57 the
    // cosine is about 0 and the sine about 1, which gives about (-25, 50).
    const float c = std::cos(piece.angle), s = std::sin(piece.angle);
    return piece.position + engVector(c * 50.0f - s * 25.0f, s * 50.0f + c * 25.0f);
  }
  // After the point come the buttons that went down, those that went up and those held. A press
  // frame names the button as both gone down and held.
  void Press(CBaseGame& game, engVector at) { bench.Frame(game, {at.x, at.y, {1}, {}, {1}}); }
  void Release(CBaseGame& game, engVector at) { bench.Frame(game, {at.x, at.y, {}, {1}, {}}); }
  void Hold(CBaseGame& game, engVector at) { bench.Frame(game, {at.x, at.y, {}, {}, {1}}); }
  void Move(CBaseGame& game, engVector at) { bench.Frame(game, {at.x, at.y}); }
  // Counts over the bench's whole log, so a test that runs several games has to compare the
  // numbers before and after.
  int Plays(const char* sound) {
    const auto plays = bench.Sounds();
    return static_cast<int>(std::count(plays.begin(), plays.end(), sound));
  }
};

TEST_F(StrangePuzzle, FourTurnsInPlaceComeBackToAboutZero) {
  auto game = Game({Piece({0, 0}, {400, 300})});
  TSpriteStates& piece = game->desc.Sprites_Desc_States[0];
  for (int turn = 1; turn <= 4; ++turn) {
    // Taken anew for each turn, because the turned picture no longer has its middle at the old
    // point.
    const engVector at = Middle(piece);
    Press(*game, at);
    EXPECT_EQ(game->drag_state, 1) << turn;
    Release(*game, at);
    EXPECT_EQ(game->drag_state, 0) << turn;
    EXPECT_EQ(piece.position, engVector(0, 0)) << turn;
    if (turn < 4) {
      EXPECT_NEAR(piece.angle, 1.57f * static_cast<float>(turn), 1e-4f) << turn;
    }
  }
  // The angles run 1.57, 3.14, 4.71 and then back to about 0 instead of 6.28, so turns do not pile
  // up.
  EXPECT_NEAR(piece.angle, 0.0f, 1e-4f);
  EXPECT_EQ(Plays("turn"), 4);
}

TEST_F(StrangePuzzle, OnlyAnUnturnedPieceSnapsAndWins) {
  struct Row {
    const char* what;
    float rotate;
    bool snaps;
  };
  // Both rows make the same drag and differ only in the starting turn, so the turn alone decides
  // the outcome.
  for (const Row& row : {Row{"unturned", 0.0f, true}, Row{"a quarter turn", 1.57f, false}}) {
    auto game = Game({Piece({280, 0}, {300, 0}, row.rotate)});
    TSpriteStates& piece = game->desc.Sprites_Desc_States[0];
    const engVector from = Middle(piece);
    const int snaps = Plays("snap"), misses = Plays("miss");
    Press(*game, from);
    // Moves the piece from 280 to 298, 2 short of its target and within the 5 allowed. The release
    // is away from the press point, so it is a drop and not a turn in place.
    Hold(*game, from + engVector(18, 0));
    Release(*game, from + engVector(18, 0));
    EXPECT_EQ(game->drag_state, 0) << row.what;
    EXPECT_EQ(piece.position, row.snaps ? engVector(300, 0) : engVector(298, 0)) << row.what;
    EXPECT_EQ(Plays("snap") - snaps, row.snaps ? 1 : 0) << row.what;
    EXPECT_EQ(Plays("miss") - misses, row.snaps ? 0 : 1) << row.what;
    EXPECT_EQ(game->IsSolved(), row.snaps) << row.what << ": within min_length either way";
    EXPECT_EQ(game->IsCompleted(), row.snaps) << row.what;
    EXPECT_EQ(game->FindElementToPickAt(Middle(piece)) != nullptr, !row.snaps)
        << row.what << ": a turned piece stays movable";
    // The finished kind comes some frames after the snap; for the turned piece all 40 frames must
    // pass without it.
    EXPECT_EQ(bench.FramesUntil(
                  *game, [&] { return piece.kind == 3; }, 40),
              row.snaps)
        << row.what << ": only a piece that fits shows finished";
  }
}

TEST_F(StrangePuzzle, WhileAPieceIsHeldThePuzzleIsNotSolved) {
  // The second piece is 2 off its target: near enough to count as solved, yet still free to be
  // picked up. The press moves nothing, so only the holding can make the puzzle unsolved.
  auto game = Game({Piece({300, 0}, {300, 0}), Piece({0, 100}, {2, 100})});
  EXPECT_TRUE(game->IsSolved());
  Press(*game, Middle(game->desc.Sprites_Desc_States[1]));
  EXPECT_EQ(game->drag_state, 1);
  EXPECT_FALSE(game->IsSolved());
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(StrangePuzzle, CarriedPieceFollowsTheMouseUntilTheNextPress) {
  auto game = Game({Piece({0, 0}, {400, 300})}, false);
  TSpriteStates& piece = game->desc.Sprites_Desc_States[0];
  Press(*game, {50, 25});
  Release(*game, {50, 25});
  EXPECT_EQ(game->drag_state, 1) << "a release does not drop it";
  EXPECT_NEAR(piece.angle, 0.0f, 1e-6f) << "carrying never turns";
  Move(*game, {150, 75});
  Move(*game, {250, 125});
  // The piece keeps the offset at which it was gripped: the mouse at (250, 125) less (50, 25).
  EXPECT_EQ(piece.position, engVector(200, 100));
  Press(*game, {250, 125});
  EXPECT_EQ(game->drag_state, 0);
  EXPECT_EQ(game->held_element, nullptr);
  // Moving on after the drop shows that the piece has really been let go.
  Move(*game, {350, 200});
  EXPECT_EQ(piece.position, engVector(200, 100));
}

TEST_F(StrangePuzzle, EarlierPieceIsPickedAndFixedPiecesStay) {
  auto game = Game({Piece({0, 0}, {400, 0}), Piece({20, 0}, {400, 100})});
  auto& pieces = game->desc.Sprites_Desc_States;
  // The pieces span x 0 to 100 and 20 to 120, so both lie under 60. The earlier one wins here,
  // whereas the base's HitTestElement prefers the later of two free elements.
  EXPECT_EQ(game->FindElementToPickAt({60, 25}), &pieces[0]);
  pieces[0].mutex = 1;
  // A fixed piece does not block the one it overlaps; at x 10 there is no other piece, so nothing
  // is picked.
  EXPECT_EQ(game->FindElementToPickAt({60, 25}), &pieces[1]);
  EXPECT_EQ(game->FindElementToPickAt({10, 25}), nullptr);
  Press(*game, {10, 25});
  Hold(*game, {110, 25});
  Release(*game, {110, 25});
  EXPECT_EQ(pieces[0].position, engVector(0, 0)) << "a fixed piece stays put";
  // A piece home and unturned can no longer be picked.
  pieces[1].position = pieces[1].need_position;
  EXPECT_EQ(game->FindElementToPickAt(Middle(pieces[1])), nullptr);
}

TEST_F(StrangePuzzle, SavedPlacesComeBackPiecesBeyondThemStay) {
  // A new game for each case, since a load changes the places. The first two pieces start turned,
  // to show what a load does to the angle.
  auto fresh = [this] {
    return Game({Piece({0, 0}, {400, 0}, 1.57f), Piece({0, 100}, {400, 100}, 1.57f),
                 Piece({0, 200}, {400, 200})});
  };
  // The state holds positions only, so the loaded angle has to come from the piece's start or from
  // its being home.
  auto saved = [](std::vector<engVector> places) {
    TSerializeEngVectorArray state;
    state.eng_vec_array = std::move(places);
    return WriteStateText(state);
  };
  {
    auto game = fresh();
    ASSERT_TRUE(game->LoadState(saved({{400, 0}, {50, 60}}).c_str()));
    const auto& pieces = game->desc.Sprites_Desc_States;
    EXPECT_EQ(pieces[0].position, engVector(400, 0));
    EXPECT_EQ(pieces[0].collect_position, engVector(400, 0));
    EXPECT_EQ(pieces[0].angle, 0.0f) << "home: unturned";
    EXPECT_EQ(pieces[1].position, engVector(50, 60));
    EXPECT_FLOAT_EQ(pieces[1].angle, 1.57f) << "turns are not saved";
    EXPECT_EQ(pieces[2].position, engVector(0, 200)) << "no place saved for it";
  }
  {
    auto game = fresh();
    // Four places for three pieces: the third gets its own and the extra one is ignored.
    ASSERT_TRUE(game->LoadState(saved({{1, 1}, {2, 2}, {3, 3}, {4, 4}}).c_str()));
    EXPECT_EQ(game->desc.Sprites_Desc_States[2].position, engVector(3, 3));
    // And what it saves reads back.
    auto other = fresh();
    ASSERT_TRUE(other->LoadState(game->SaveState().c_str()));
    EXPECT_EQ(other->desc.Sprites_Desc_States[1].position, engVector(2, 2));
  }
  auto game = fresh();
  for (const char* bad : {"", "<Scene/>", "<Serialize><eng_vec_array size=\"1\">"})
    EXPECT_FALSE(game->LoadState(bad)) << bad;
  EXPECT_FALSE(game->LoadState(nullptr));
  // A refused text leaves the pieces where they were.
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].position, engVector(0, 0));
}

TEST_F(StrangePuzzle, HintPointsAtAPieceAwayAndNothingWhenAllAreHome) {
  auto starts = [this] {
    return std::count(bench.emitters.begin(), bench.emitters.end(), "start Get_Hint");
  };
  auto game = Game({Piece({400, 0}, {400, 0}), Piece({10, 20}, {400, 100})});
  const auto before = starts();
  game->OnHintButton();
  EXPECT_GT(starts(), before);
  // The hint starts at the middle of the piece still away, half of 100 x 50 added to (10, 20), but
  // the target is need_position itself, without that half.
  EXPECT_EQ(game->hint_point, engVector(10 + 50, 20 + 25));
  EXPECT_EQ(game->hint_target_point, engVector(400, 100));
  EXPECT_FLOAT_EQ(game->hint_effect_time, 3.0f);

  // Set directly, so no drag or snap is involved; the next hint only sees that every piece is
  // home.
  game->desc.Sprites_Desc_States[1].position = engVector(400, 100);
  const auto home = starts();
  game->OnHintButton();
  EXPECT_EQ(starts(), home) << "every piece home: nothing starts";
}

}  // namespace
