// The jigsaw on pictures made in memory: an 80 x 40 picture cut by a region
// map of two halves (cut 1) or four quarters (cut 2) on a started software
// device. Pieces are keyed by their corners and scattered by the engine's
// draws; they snap upright under 20 px of home and score; the wheel and a
// fresh right press turn them; the state keeps the placed pieces of one
// cut; the settings rebuild another cut; the aids follow the profile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "games/FieldBench.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "minigames/ClassicPuzzle.h"
#include "support/PngFixture.h"
#include "xml/XmlBinding.h"

namespace {

// The maps draw their black lines at column 40 and row 20, the middles of this size, and the piece
// keys that the tests expect follow from it, so changing a size here means changing those too.
constexpr int kWidth = 80, kHeight = 40;
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
const char* const kPath = "Puzzles/jigsaw.xml";

// Built from the iterator range, so zero bytes inside the PNG survive; a conversion through a C
// string would stop at the first one.
std::string Bytes(const std::vector<uint8_t>& png) { return std::string(png.begin(), png.end()); }

// White with black lines at the listed columns and rows.
std::string RegionMap(std::vector<int> columns, std::vector<int> rows) {
  // Starts all white, so empty lists give one undivided region. Columns and rows are not range
  // checked: they must lie inside the picture, since they index the pixels directly.
  std::vector<uint32_t> pixels(size_t(kWidth * kHeight), kWhite);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c : columns)
        if (x == c) pixels[size_t(y * kWidth + x)] = kBlack;
  for (int r : rows)
    for (int x = 0; x < kWidth; ++x) pixels[size_t(r * kWidth + x)] = kBlack;
  return Bytes(EncodePng(kWidth, kHeight, pixels));
}

// Each test edits the puzzle description and the profile options first, then calls Make, which
// serves the description as a file and loads a game from it. Later edits to the description do not
// reach a game already made.
class ClassicPuzzle : public FieldBench {
 public:
  void SetUp() override {
    FieldBench::SetUp();
    ASSERT_TRUE(bench.kit.Engine().StartDevice());
    ASSERT_TRUE(bench.LoadHud(
        bench.RightMenu(GameBench::Text("place_desc") + GameBench::Button("ButtonHint")) +
        bench.ToolbarPanel() + GameBench::Button("Image", 10, 400) +
        GameBench::Button("Picture", 60, 400) + GameBench::Button("Cells", 110, 400) +
        GameBench::Dialog("setting_dialog", nullptr)));
    // Hidden here so that the aids test can tell that it is the game which shows them.
    for (const char* name : {"Image", "Picture", "Cells"}) Control(name)->SetVisible(false);
    std::vector<uint32_t> picture(size_t(kWidth * kHeight));
    // Gives neighbouring pixels different colours. The OR keeps the alpha byte full whatever the
    // product leaves there: pixel 1 becomes 0xFF9E3779.
    for (size_t i = 0; i < picture.size(); ++i)
      picture[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    bench.kit.AddFile("Jig/picture.png", Bytes(EncodePng(kWidth, kHeight, picture)));
    bench.kit.AddFile(
        "Jig/edge.png",
        Bytes(EncodePng(kWidth, kHeight, std::vector<uint32_t>(picture.size(), 0xFFFF0000u))));
    // The line itself stands on column 40, and the right piece is keyed {40, 0}, by the line's
    // column and not by the first white one, 41.
    bench.kit.AddFile("Jig/cut2.png", RegionMap({40}, {}));
    bench.kit.AddFile("Jig/cut4.png", RegionMap({40}, {20}));
    puzzle.Name_Puzzle = "Jig/picture.png";
    puzzle.mask_alghorithm1 = "Jig/cut2.png";
    puzzle.mask_blur1 = "Jig/edge.png";
    puzzle.mask_alghorithm2 = "Jig/cut4.png";
    puzzle.mask_blur2 = "Jig/edge.png";
    puzzle.position = {100, 100};
    puzzle.scale_mini = 0.25f;
    puzzle.alpha_back = 10;
    // The scatter rectangle. The x and y draws that the tests queue, such as 320 and 80, are
    // picked to fall inside it.
    puzzle.rects = {{300, 50, 400, 150}};
    // Counted from zero: 0 takes the first region map, 1 the second.
    Profile().options.puzzle_style = 0;
    // Turning is on by default; the test for upright pieces sets this to 0.
    Profile().options.puzzle_option_4 = 1;
    desc.path = kPath;
    // The score is a global that outlives a game, so it is cleared before each test, and again
    // inside tests that make several games.
    g_LevelScore = 0;
  }

  TProfile& Profile() { return bench.Profile(); }
  // Gives null when the name is not found or the control is no button; callers use the result
  // unchecked, so the names must match those in the HUD above.
  static CButton* Control(const char* name) {
    return dynamic_cast<CButton*>(g_GuiManager.GetDialog(2, name));
  }

  // Writes the description through its own XML binding, so the game reads it back along its normal
  // loading path.
  void Serve() {
    TiXmlElement root("Puzzle");
    ASSERT_TRUE(GetBinding<TClassicPuzzleDesc>()->WriteXml(&root, puzzle, TBindParams{}));
    TiXmlPrinter printer;
    root.Accept(&printer);
    bench.kit.AddFile(kPath, "<?xml version=\"1.0\" ?>" + printer.Str());
  }
  // A game of the description, scattered by the draws given (rotation,
  // rectangle, x, y per piece), then Init.
  std::unique_ptr<CClassicPuzzle> Make(std::vector<int> draws = {}, bool* loaded = nullptr) {
    // The file and the queued draws must be in place before LoadGame, which reads the one and
    // scatters by the other. The draws are consumed in order, four to a piece: {4, 0, 320, 80} is
    // rotation 4, rectangle 0, at (320, 80).
    Serve();
    for (int d : draws) bench.kit.Engine().randomInts.push_back(d);
    auto game = std::make_unique<CClassicPuzzle>();
    game->SetGameDesc(&desc);
    game->game_params = {"bonus_scores_true:25"};
    // A caller that passes the flag judges the result itself; for the others a refused description
    // fails the test.
    const bool read = game->LoadGame(&desc);
    if (loaded)
      *loaded = read;
    else
      EXPECT_TRUE(read);
    // Expected to succeed even when the load was refused, as the last test relies on.
    EXPECT_TRUE(game->Init());
    return game;
  }
  // Returns a copy in the map's order, by x and then y, so a test can walk the keys while pieces
  // are being placed.
  static std::vector<engPosition> Keys(const CClassicPuzzle& game) {
    std::vector<engPosition> keys;
    for (const auto& [home, sprite] : game.home_pieces) keys.push_back(home);
    return keys;
  }
  void Frame(CBaseGame& game, const TFrameInput& input = {}) {
    bench.Frame(game, input, 1.0f / 60.0f);
  }
  // A drag by the left button from one point to another.
  void Drag(CBaseGame& game, engVector from, engVector to) {
    // The lists are buttons pressed, released and held in this frame, with 1 for the left. The
    // press, the hold, the move and the release get a frame each, and the last frame runs with no
    // button down.
    Frame(game, {from.x, from.y, {1}, {}, {1}});
    Frame(game, {from.x, from.y, {}, {}, {1}});
    Frame(game, {to.x, to.y, {}, {}, {1}});
    Frame(game, {to.x, to.y, {}, {1}, {}});
    Frame(game, {to.x, to.y});
  }
  // The loose piece with that home.
  static CClassicPuzzle::TLoosePiece* Loose(CClassicPuzzle& game, engPosition home) {
    // The pointer leads into the game's own list, which loses a piece when it snaps, so look the
    // piece up again after a drop instead of keeping the pointer.
    for (auto& piece : game.loose_pieces)
      if (piece.home == home) return &piece;
    return nullptr;
  }

  TClassicPuzzleDesc puzzle;
};

TEST_F(ClassicPuzzle, PiecesAreKeyedByTheirRegionsCornersAndScatteredByFourDrawsEach) {
  struct Row {
    int style;
    std::vector<engPosition> keys;
  };
  const Row rows[] = {{0, {{0, 0}, {40, 0}}}, {1, {{0, 0}, {0, 20}, {40, 0}, {40, 20}}}};
  for (const Row& row : rows) {
    Profile().options.puzzle_style = row.style;
    std::vector<int> draws;
    // Distinct values per piece show that the draws go to the pieces in key order: the second gets
    // rotation 2 at (330, 70), the fourth rotation 4 at (370, 90).
    for (size_t i = 0; i < row.keys.size(); ++i)
      draws.insert(draws.end(), {int(i % 4) + 1, 0, 310 + int(i) * 20, 60 + int(i) * 10});
    auto game = Make(draws);
    EXPECT_EQ(Keys(*game), row.keys) << row.style;
    // Fatal, because the loop below indexes the list by the expected count.
    ASSERT_EQ(game->loose_pieces.size(), row.keys.size());
    for (size_t i = 0; i < row.keys.size(); ++i) {
      const auto& piece = game->loose_pieces[i];
      EXPECT_EQ(piece.home, row.keys[i]);
      EXPECT_EQ(piece.rotation, int(i % 4) + 1);
      EXPECT_EQ(piece.x, 310.0f + float(i) * 20.0f);
      EXPECT_EQ(piece.y, 60.0f + float(i) * 10.0f);
    }
    EXPECT_EQ(game->cut_in_use, row.style);
    EXPECT_FALSE(game->IsCompleted());
  }
}

TEST_F(ClassicPuzzle, AnUprightPieceSnapsUnderTwentyPixelsAndScoresOnce) {
  struct Row {
    float offset;
    int rotation;
    bool snaps;
  };
  // The limit is strict: 19.9 px snaps and 20 does not. Rotation 4 is upright; the other three
  // fail even exactly at home.
  const Row rows[] = {
      {19.9f, 4, true}, {20.0f, 4, false}, {0.0f, 1, false}, {0.0f, 2, false}, {0.0f, 3, false}};
  for (const Row& row : rows) {
    g_LevelScore = 0;
    // No draws are needed, since the place and rotation are overwritten below.
    auto game = Make();
    auto* piece = Loose(*game, {40, 0});
    ASSERT_NE(piece, nullptr);
    const engVector home = game->HomeCentre(*piece);
    piece->rotation = row.rotation;
    piece->x = home.x + row.offset;
    piece->y = home.y;
    // Stands in for picking the piece up with the mouse, so the drop is tested at exact offsets.
    game->active_piece = piece->sprite;
    game->DropPiece();
    EXPECT_EQ(game->placed_pieces.count({40, 0}), row.snaps ? 1u : 0u) << row.offset;
    EXPECT_EQ(g_LevelScore, row.snaps ? 25 : 0) << row.offset;
  }
}

TEST_F(ClassicPuzzle, DraggedHomeByTheMouseEveryPieceSnapsAndThePuzzleIsSolved) {
  auto game = Make({4, 0, 320, 80, 4, 0, 380, 120});
  for (engPosition home : Keys(*game)) {
    auto* piece = Loose(*game, home);
    ASSERT_NE(piece, nullptr);
    // The drop is about 3.6 px off centre, within the snapping distance, so the snap has to do the
    // last step.
    Drag(*game, {piece->x, piece->y}, game->HomeCentre(*piece) + engVector(3.0f, -2.0f));
  }
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_TRUE(game->IsGoalReached());
  // Two pieces at the 25 points given in the game parameters.
  EXPECT_EQ(g_LevelScore, 50);
  // Without time left a snap counts nothing.
  g_LevelScore = 0;
  // Replaces the global clock check before the second game is made. The piece is still placed;
  // just the score stays at 0.
  g_LevelClockRunning = [] { return false; };
  auto late = Make({4, 0, 320, 80, 4, 0, 380, 120});
  auto* piece = Loose(*late, {0, 0});
  Drag(*late, {piece->x, piece->y}, late->HomeCentre(*piece));
  EXPECT_EQ(late->placed_pieces.size(), 1u);
  EXPECT_EQ(g_LevelScore, 0);
}

TEST_F(ClassicPuzzle, TheRightButtonTurnsOnceAndTheWheelWrapsItsNotches) {
  auto game = Make({1, 0, 320, 80, 2, 0, 380, 120});
  auto* piece = Loose(*game, {0, 0});
  const engVector at(piece->x, piece->y);
  Frame(*game, {at.x, at.y});  // hover
  // The button is held for five frames but turns the piece once, from 1 to 2. The frame without it
  // that follows lets the next press count as fresh.
  for (int i = 0; i < 5; ++i) Frame(*game, {at.x, at.y, {}, {}, {2}});
  EXPECT_EQ(piece->rotation, 2);
  Frame(*game, {at.x, at.y});
  Frame(*game, {at.x, at.y, {}, {}, {2}});
  EXPECT_EQ(piece->rotation, 3);
  struct Row {
    int from, wheel, to;
  };
  // Wheel notches are subtracted and the result wraps within 1 to 4: 1 less 1 gives 0, which
  // becomes 4; 2 less -9 gives 11, which becomes 3; 8 notches are two full rounds and change
  // nothing.
  const Row rows[] = {{4, 1, 3}, {1, 1, 4}, {1, 3, 2}, {4, -3, 3}, {2, -9, 3}, {3, 8, 3}};
  for (const Row& row : rows) {
    piece->rotation = row.from;
    TFrameInput input{at.x, at.y};
    input.wheel = row.wheel;
    Frame(*game, input);
    EXPECT_EQ(piece->rotation, row.to) << row.from << " by " << row.wheel;
  }
}

TEST_F(ClassicPuzzle, WithRotationOffEveryPieceStaysUpright) {
  Profile().options.puzzle_option_4 = 0;
  // The draws ask for rotations 1 and 2, so finding 4 shows that the option overrides them.
  auto game = Make({1, 0, 320, 80, 2, 0, 380, 120});
  Frame(*game);
  for (const auto& piece : game->loose_pieces) EXPECT_EQ(piece.rotation, 4);
  auto* piece = Loose(*game, {40, 0});
  Drag(*game, {piece->x, piece->y}, game->HomeCentre(*piece));
  EXPECT_EQ(game->placed_pieces.count({40, 0}), 1u);
}

TEST_F(ClassicPuzzle, AClickOnOverlappingPiecesTakesTheOneOnTop) {
  // Both pieces lie on the same point, and the last in the list counts as the top one.
  auto game = Make({4, 0, 350, 100, 4, 0, 350, 100});
  ASSERT_EQ(game->loose_pieces.size(), 2u);
  EXPECT_EQ(game->PieceAt({350, 100}), &game->loose_pieces.back());
  // The target is far from home, so the piece stays loose and both ends of the list can still be
  // compared.
  Drag(*game, {350, 100}, {200, 300});
  EXPECT_EQ(game->loose_pieces.back().x, 200.0f);
  EXPECT_EQ(game->loose_pieces.front().x, 350.0f);
}

TEST_F(ClassicPuzzle, TheStateKeepsThePlacedPiecesOfItsCutOnly) {
  auto game = Make({4, 0, 320, 80, 4, 0, 380, 120});
  auto* piece = Loose(*game, {40, 0});
  Drag(*game, {piece->x, piece->y}, game->HomeCentre(*piece));
  const std::string text = game->SaveState();
  TGameProgress record;
  // The call returns false here and yet fills the record, so the result alone does not tell
  // whether text was stored.
  EXPECT_FALSE(game->SaveStateToRecord(record));
  EXPECT_EQ(record.initial_scene_text, text);
  // The first game is destroyed before the restore, so what comes back can come from the record
  // alone.
  game.reset();

  // Made by hand and not through Make, because the restore has to load the description by itself.
  auto back = std::make_unique<CClassicPuzzle>();
  back->SetGameDesc(&desc);
  EXPECT_TRUE(back->RestoreFromRecord(&record, false));
  EXPECT_EQ(back->placed_pieces.count({40, 0}), 1u);
  ASSERT_EQ(back->loose_pieces.size(), 1u);
  EXPECT_EQ(back->loose_pieces.front().home, engPosition(0, 0));
  EXPECT_EQ(back->SaveState(), text);

  // Saved under cut 1, read under cut 2: refused, the fresh scatter stays.
  Profile().options.puzzle_style = 1;
  auto other = Make();
  EXPECT_FALSE(other->LoadState(text.c_str()));
  EXPECT_TRUE(other->placed_pieces.empty());
  EXPECT_EQ(other->loose_pieces.size(), 4u);
  EXPECT_EQ(other->cut_in_use, 1);
  // An empty text, a root without content and a foreign root are refused as well.
  for (const char* bad : {"", "<Serialize/>", "<Other><mode>0</mode></Other>"})
    EXPECT_FALSE(other->LoadState(bad)) << bad;
}

TEST_F(ClassicPuzzle, ConfirmingTheSettingsRebuildsOnlyForAnotherCut) {
  auto game = Make({4, 0, 320, 80, 4, 0, 380, 120});
  auto* piece = Loose(*game, {40, 0});
  Drag(*game, {piece->x, piece->y}, game->HomeCentre(*piece));
  CBaseGui* settings = g_GuiManager.GetDialog(2, "setting_dialog");
  ASSERT_NE(settings, nullptr);
  // The cut is unchanged, so confirming must keep the placed piece. The second confirmation
  // follows a change of cut and drops that progress for four loose pieces.
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, settings);
  EXPECT_EQ(game->placed_pieces.size(), 1u);
  Profile().options.puzzle_style = 1;
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, settings);
  EXPECT_TRUE(game->placed_pieces.empty());
  EXPECT_EQ(game->loose_pieces.size(), 4u);
  EXPECT_EQ(game->cut_in_use, 1);
}

TEST_F(ClassicPuzzle, TheAidsStartFromTheProfileToggleAreWrittenAndGoWithTheGame) {
  // Set before Make, since the game takes its starting aids from the profile. They are mixed so
  // that a fixed default could not pass.
  Profile().options.puzzle_show_image = 0;
  Profile().options.puzzle_show_picture = 1;
  Profile().options.puzzle_show_cells = 1;
  auto game = Make();
  EXPECT_FALSE(game->aids[CClassicPuzzle::AID_IMAGE]);
  EXPECT_TRUE(game->aids[CClassicPuzzle::AID_PICTURE]);
  EXPECT_EQ(Control("Image")->GetButtonState(), BS_NORMAL);
  EXPECT_EQ(Control("Cells")->GetButtonState(), BS_PRESSED);
  for (const char* name : {"Image", "Picture", "Cells"}) {
    EXPECT_TRUE(Control(name)->IsVisible()) << name;
    EXPECT_TRUE(Control(name)->IsEnabled()) << name;
  }
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, Control("Image"));
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, Control("Picture"));
  EXPECT_TRUE(game->aids[CClassicPuzzle::AID_IMAGE]);
  EXPECT_FALSE(game->aids[CClassicPuzzle::AID_PICTURE]);
  // A frame runs before the button states are compared with the toggled aids.
  Frame(*game);
  EXPECT_EQ(Control("Image")->GetButtonState(), BS_PRESSED);
  EXPECT_EQ(Control("Picture")->GetButtonState(), BS_NORMAL);
  // Read back from the file into a separate profile, which proves that the toggles were written
  // and not just changed in memory. Cells was not clicked and keeps its 1.
  TProfile written;
  ASSERT_TRUE(written.ReadPrf(Profile().GetPrfPath()));
  EXPECT_EQ(written.options.puzzle_show_image, 1);
  EXPECT_EQ(written.options.puzzle_show_picture, 0);
  EXPECT_EQ(written.options.puzzle_show_cells, 1);
  game.reset();
  for (const char* name : {"Image", "Picture", "Cells"}) {
    EXPECT_FALSE(Control(name)->IsVisible()) << name;
    EXPECT_FALSE(Control(name)->IsEnabled()) << name;
  }
}

TEST_F(ClassicPuzzle, ADescriptionWithoutRectsOrRegionMapIsRefused) {
  puzzle.rects.clear();
  // Starts true, so the false below has to come from the load.
  bool loaded = true;
  auto game = Make({}, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(game->home_pieces.empty());
  bool logged = false;
  // Path and field name must stand in the same log line, so the message says which file lacks
  // what.
  for (const std::string& line : bench.kit.Engine().log)
    logged = logged ||
             (line.find(kPath) != std::string::npos && line.find("rects") != std::string::npos);
  EXPECT_TRUE(logged);
  // The rectangles are put back so that the missing cut is the one reason left for the refusal.
  puzzle.rects = {{300, 50, 400, 150}};
  Profile().options.puzzle_style = 2;  // no third cut
  auto uncut = Make({}, &loaded);
  EXPECT_FALSE(loaded);
}

}  // namespace
