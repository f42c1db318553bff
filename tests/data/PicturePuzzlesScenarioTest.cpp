// The workroom's picture and line games played through the program on the
// bundled data: the jigsaw (a turned piece dropped home does not snap, turned
// upright it does; the faint picture switched off; the placed piece and the
// aid kept across a close and a restart, then every piece turned upright and
// dragged home), the stained
// glass (a swap that brings no tile home, part of the picture kept across a
// close and a restart, then the rest), the sliding lantern (a tile away from
// the empty cell stays, then the board solved by a search of the test's
// own) and the star chart (a star out of turn sparks, the Lantern's line kept
// across a close and a restart, then the Owl).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "LoftScenario.h"
#include "minigames/ClassicPuzzle.h"
#include "minigames/GameNewTag.h"
#include "minigames/GamePuzzle.h"
#include "minigames/LinkPointGame.h"

namespace {

// Drives the four puzzle windows by lists of TStep, each a name, a condition to wait for and an
// action, which the callback given to RunInWorkroom appends. The lists are built before any of it
// is played, so what is learnt during play, such as a piece, a pair of cells or the frame of a
// click, passes between steps through shared pointers. The helpers look the game up anew on each
// call and give null once its window is gone, which several conditions take as done. A test with
// two runs passes true for the first and false for the second, which must find what the first
// left.
constexpr int kJigsaw = 18, kGlass = 19, kLantern = 20, kStars = 21;
// Frames a click may take to be seen before it is given again.
constexpr int kPatience = 120;

// The four fixtures add nothing to LoftScenario; each gives its test a suite name of its own.
class PictureJigsawScenario : public LoftScenario {};
class PictureTileSwapScenario : public LoftScenario {};
class PictureSlidingScenario : public LoftScenario {};
class PictureStarChartScenario : public LoftScenario {};

// ---- The jigsaw

CClassicPuzzle* Jigsaw() {
  // Null both when the window is closed and when the current minigame is of another class, so
  // callers need just one test.
  return WindowOpen(kJigsaw) ? dynamic_cast<CClassicPuzzle*>(g_CurrentMiniGame) : nullptr;
}

// The loose piece of the sprite, or null when it is placed (or the game
// gone).
CClassicPuzzle::TLoosePiece* Loose(engQuadSprite* sprite) {
  // The steps hold on to the sprite and look the piece up again each time, because a piece that
  // snaps home is no longer among the loose ones.
  CClassicPuzzle* game = Jigsaw();
  return game && sprite ? game->FindLoose(sprite) : nullptr;
}

engVector Centre(const CClassicPuzzle::TLoosePiece& piece) { return {piece.x, piece.y}; }

// A point the game's own hit test gives to the piece, searched from its
// centre outwards.
engVector GrabPoint(const CClassicPuzzle::TLoosePiece& piece) {
  // The rings grow by 3 up to 60, and each tries the point below, above, right and left: at r = 3
  // these are the centre plus (0, 3), (0, -3), (3, 0) and (-3, 0). At r = 0 all four are the
  // centre itself. Axis points are enough for a piece whose cut leaves its middle empty.
  CClassicPuzzle* game = Jigsaw();
  for (float r = 0.0f; game && r <= 60.0f; r += 3.0f)
    for (const engVector& step :
         {engVector(0, 1), engVector(0, -1), engVector(1, 0), engVector(-1, 0)}) {
      const engVector at = Centre(piece) + step * r;
      // The hit must be this very sprite; a neighbour lying over the point would otherwise be
      // picked up in its place.
      if (const auto* hit = game->PieceAt(at); hit && hit->sprite == piece.sprite) return at;
    }
  // With no hit at all, or no game, the centre is still given, so the caller has a point to click
  // and can try again later.
  return Centre(piece);
}

// The piece drawn on top: the last loose one.
CClassicPuzzle::TLoosePiece* TopPiece() {
  // Nothing covers the last piece, so a click on it cannot be taken by another.
  CClassicPuzzle* game = Jigsaw();
  return game && !game->loose_pieces.empty() ? &game->loose_pieces.back() : nullptr;
}

// A drag of the piece under the point by `move`: the pointer rests on the
// piece for a few frames before and after, so no movement is lost to the
// game's press states.
void DragPiece(CScript& script, int frame, const engVector& from, const engVector& move) {
  // The path has eleven points: three at the start, six even parts of the move and two more at the
  // end. For a move of (60, 0) the parts are 10 apart, and the sixth is the end already, so the
  // pointer rests there for three points before the release.
  const engVector to = from + move;
  std::vector<engVector> path = {from, from, from};
  for (int i = 1; i <= 6; ++i) path.push_back(from + move * (float(i) / 6.0f));
  path.push_back(to);
  path.push_back(to);
  script.DragAlong(path, frame);
}

// Steps that turn the piece upright: a right click, then the wheel for the
// quarter turns still missing.
std::vector<TStep> TurnUpright(CScript* const& self, int& frame,
                               std::shared_ptr<engQuadSprite*> piece) {
  // Holds the rotation before the right click, which the next step compares with.
  auto turnedAt = std::make_shared<int>(0);
  return {
      {"right click on the piece", [piece] { return Loose(*piece) != nullptr; },
       [&self, &frame, piece, turnedAt] {
         *turnedAt = Loose(*piece)->rotation;
         // Loose is dereferenced unchecked here; that rests on this step's condition, which asks
         // for a loose piece.
         const engVector at = Centre(*Loose(*piece));
         self->Click(at.x, at.y, frame, PLAT_BUTTON_RIGHT);
       }},
      {"a quarter turn",
       [piece, turnedAt] {
         const auto* loose = Loose(*piece);
         // Rotations run from 1 to kUpright and then start again: a piece at 1 must go to 2, while
         // one at kUpright gives remainder 0 and must go to 1.
         return loose && loose->rotation == *turnedAt % CClassicPuzzle::kUpright + 1;
       },
       [&self, &frame, piece] {
         const auto* loose = Loose(*piece);
         // If the right click alone brought the piece upright there is nothing to wheel, and the
         // next step's condition holds already.
         if (loose->rotation == CClassicPuzzle::kUpright) return;
         // The wheel takes its notches from the rotation.
         const engVector at = Centre(*loose);
         // The notches come out negative: a piece two quarters short gives -2, and taking -2 from
         // the rotation raises it by the two missing.
         self->Wheel(at.x, at.y, loose->rotation - CClassicPuzzle::kUpright, frame);
       }},
      {"upright",
       [piece] {
         const auto* loose = Loose(*piece);
         return loose && loose->rotation == CClassicPuzzle::kUpright;
       },
       {}},
  };
}

// Steps that drag the piece home (from wherever it lies) and see it snap.
std::vector<TStep> DropHome(CScript* const& self, int& frame,
                            std::shared_ptr<engQuadSprite*> piece) {
  // The home is noted before the drag, since a snapped piece can no longer be asked for it.
  auto home = std::make_shared<engPosition>();
  return {
      {"drag the piece home", [piece] { return Loose(*piece) != nullptr; },
       [&self, &frame, piece, home] {
         const CClassicPuzzle::TLoosePiece& loose = *Loose(*piece);
         *home = loose.home;
         // The pointer takes the piece by its centre, so the difference of the two centres is the
         // whole move.
         DragPiece(*self, frame, Centre(loose), Jigsaw()->HomeCentre(loose) - Centre(loose));
       }},
      {"the piece snapped",
       [piece, home] { return Jigsaw() && Jigsaw()->placed_pieces.count(*home) > 0; },
       {}},
  };
}

// One piece is followed by its sprite during the first run, and by its home position in both, as
// the position still means the same after the restart. The second run then plays all the pieces
// that remain.
TEST_F(PictureJigsawScenario, ATurnedPieceWaitsThenSnapsAndTheAidIsKept) {
  auto piece = std::make_shared<engQuadSprite*>(nullptr);
  auto home = std::make_shared<engPosition>();
  bool solved = false;
  // The finished jigsaw leaves the window's current game at once and stays
  // with its record until the window has closed.
  watch = [&solved] {
    // The flag is raised and not lowered again, so a step may read it after the window and its
    // record are gone.
    if (!g_CurrentGameDesc) return;
    for (const auto& [n, rec] : g_CurrentGameDesc->open_windows)
      if (auto* game = rec ? dynamic_cast<CClassicPuzzle*>(rec->window_game) : nullptr;
          game && game->IsCompleted())
        solved = true;
  };
  // The same check serves the reopened window and the restarted program; `when` is copied into the
  // step because the step is played after this call has returned.
  const auto kept = [home](const std::string& when) {
    return TStep{"the piece and the aid " + when,
                 [] { return Jigsaw() != nullptr && !Jigsaw()->loose_pieces.empty(); },
                 [home, when] {
                   CClassicPuzzle& game = *Jigsaw();
                   // The count and the position together show that the one placed piece is the
                   // piece dragged home, not another.
                   EXPECT_EQ(game.placed_pieces.size(), 1u) << when;
                   EXPECT_EQ(game.placed_pieces.count(*home), 1u) << when;
                   // The faint picture must be off while the other aid is still on, which tells a
                   // kept setting from aids that were all cleared. The profile's option must agree
                   // with the game.
                   EXPECT_FALSE(game.aids[CClassicPuzzle::AID_IMAGE]) << when;
                   EXPECT_TRUE(game.aids[CClassicPuzzle::AID_PICTURE]) << when;
                   EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->options.puzzle_show_image, 0)
                       << when;
                 }};
  };

  // This callback just lines the steps up; none of the games exists yet while it runs, so every
  // look at one sits inside a step.
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps,
               OpenWindow(self, frame, "work_jigsaw", kJigsaw, [] { return Jigsaw() != nullptr; }));
        steps.push_back({"the twelve pieces scattered",
                         [] { return Jigsaw() && !Jigsaw()->loose_pieces.empty(); },
                         [piece, home] {
                           CClassicPuzzle& game = *Jigsaw();
                           // The starting state the later checks are measured against: twelve
                           // loose, none placed. The faint picture must be on here, or the later
                           // click on its switch would turn it on rather than off.
                           EXPECT_EQ(game.loose_pieces.size(), 12u);
                           EXPECT_TRUE(game.placed_pieces.empty());
                           EXPECT_TRUE(game.aids[CClassicPuzzle::AID_IMAGE]);
                           *piece = TopPiece()->sprite;
                           *home = TopPiece()->home;
                         }});
        // An upright piece is turned first, so it lies turned.
        steps.push_back({"turn the piece away from upright", [] { return Jigsaw() != nullptr; },
                         [&self, &frame, piece] {
                           const auto* loose = Loose(*piece);
                           // A piece that was scattered already turned is left as it is.
                           if (loose->rotation != CClassicPuzzle::kUpright) return;
                           const engVector at = Centre(*loose);
                           self->Click(at.x, at.y, frame, PLAT_BUTTON_RIGHT);
                         }});
        steps.push_back({"drop it turned on its home",
                         [piece] {
                           // Waits until the right click has taken effect; an upright piece
                           // dropped on its home would snap and spoil the check.
                           const auto* loose = Loose(*piece);
                           return loose && loose->rotation != CClassicPuzzle::kUpright;
                         },
                         [&self, &frame, piece] {
                           const CClassicPuzzle::TLoosePiece& loose = *Loose(*piece);
                           // The move is the same as in DropHome, so the rotation is all that
                           // differs between this drop, which must not snap, and the later one,
                           // which must.
                           DragPiece(*self, frame, Centre(loose),
                                     Jigsaw()->HomeCentre(loose) - Centre(loose));
                         }});
        steps.push_back({"it lies on its home, loose",
                         [piece] {
                           const auto* loose = Loose(*piece);
                           // The drag must be over and the piece within one unit of its home
                           // before the next check, or an empty placed_pieces would merely show
                           // that the drop had not happened yet. The small allowance covers the
                           // rounding of the move's float parts.
                           return loose && Jigsaw()->interaction == 0 &&
                                  (Centre(*loose) - Jigsaw()->HomeCentre(*loose)).Length() < 1.0f;
                         },
                         [] { EXPECT_TRUE(Jigsaw()->placed_pieces.empty()); }});
        Append(steps, TurnUpright(self, frame, piece));
        // Turning the piece upright on its home does not place it by itself; it takes another
        // drop.
        steps.push_back({"still loose once upright", [piece] { return Loose(*piece) != nullptr; },
                         [] { EXPECT_TRUE(Jigsaw()->placed_pieces.empty()); }});
        // The piece lies on its home by now, so this drag has next to no length: a press and
        // release on the spot is enough to snap it.
        Append(steps, DropHome(self, frame, piece));
        steps.push_back({"switch the faint picture off", [] { return Shown(GL_HIDING, "Image"); },
                         [&self, &frame] {
                           const engVector at = Control(GL_HIDING, "Image")->GetCenter();
                           self->Click(at.x, at.y, frame);
                         }});
        // The window is closed only after the switch has been taken, so the setting to be kept is
        // really the changed one.
        steps.push_back({"the faint picture off",
                         [] { return Jigsaw() && !Jigsaw()->aids[CClassicPuzzle::AID_IMAGE]; },
                         {}});
        Append(steps, CloseWindow(self, frame, "jigsaw"));
        // The aid switches live in the GL_HIDING layer and must be hidden along with the window,
        // not left over the scene.
        steps.push_back({"its aids hidden with it", [] { return LoftFree(); },
                         [] {
                           for (const char* aid : {"Image", "Picture", "Cells"})
                             EXPECT_FALSE(Shown(GL_HIDING, aid)) << aid;
                         }});
        Append(steps,
               OpenWindow(self, frame, "work_jigsaw", kJigsaw, [] { return Jigsaw() != nullptr; }));
        steps.push_back(kept("reopened"));
        Append(steps, CloseWindow(self, frame, "jigsaw again"));
      },
      "first run");
  // One piece of twelve must not count as finished; this also shows that the flag does not rise by
  // itself before the second run relies on it.
  EXPECT_FALSE(solved);

  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps,
               OpenWindow(self, frame, "work_jigsaw", kJigsaw, [] { return Jigsaw() != nullptr; }));
        steps.push_back(kept("after the restart"));
        // Every loose piece, the top one first: turned upright by right
        // clicks, then dragged home; a move the game did not take is made
        // again.
        struct TPlay {
          // The piece of the last move; null at first, which Loose answers with null, so the first
          // pass goes straight on to choosing.
          engQuadSprite* piece = nullptr;
          int stage = 0;  // 0 choose, 1 turning, 2 dragging
          // The frame of the last move, from which kPatience is counted.
          int since = 0;
          int turned = 0;  // the rotation before the last right click
        };
        auto play = std::make_shared<TPlay>();
        // The whole play happens inside this condition, which gives false after every move and is
        // asked again. The number of moves depends on how the pieces were scattered, so it cannot
        // be written out as steps beforehand.
        steps.push_back({"every piece home",
                         [&self, &frame, play, &solved] {
                           CClassicPuzzle* game = Jigsaw();
                           // A window that went away without the jigsaw being finished leaves the
                           // step waiting, so the script does not pass it.
                           if (!game) return solved;  // the finished jigsaw closes
                           // No new move while the game still handles a press or a drag.
                           if (game->interaction != 0) return false;
                           const auto* loose = Loose(play->piece);
                           // With a patience of 120, a move is still waited for at 120 frames and
                           // given up at 121.
                           const bool late = frame - play->since > kPatience;
                           // A right click has been taken once the rotation differs from the one
                           // noted before it; until then wait, unless it is late.
                           if (play->stage == 1 && loose && loose->rotation == play->turned &&
                               !late)
                             return false;
                           // A dragged piece that is still loose has not snapped yet; when it is
                           // placed, Loose gives null and the next piece is chosen.
                           if (play->stage == 2 && loose && !late) return false;
                           CClassicPuzzle::TLoosePiece* top = TopPiece();
                           // All pieces are placed but the window is still open: wait for it to
                           // close.
                           if (!top) return false;
                           // The top piece is asked for anew before each move, so the play goes on
                           // properly even if the order has changed since. The frame and the
                           // rotation are noted before the click, for the comparisons above.
                           play->piece = top->sprite;
                           play->since = frame;
                           play->turned = top->rotation;
                           const engVector at = GrabPoint(*top);
                           if (top->rotation != CClassicPuzzle::kUpright) {
                             // A right click raises the rotation by a quarter.
                             self->Click(at.x, at.y, frame, PLAT_BUTTON_RIGHT);
                             // One quarter for each pass: a piece at 1 comes back here until it
                             // reaches kUpright, and is dragged on the pass after that.
                             play->stage = 1;
                           } else {
                             // The move is taken between centres although the pointer may hold the
                             // piece elsewhere. With the centre at (300, 200), a grip at (300,
                             // 206) and the home at (500, 250), the move is (200, 50): the pointer
                             // ends at (500, 256) and the centre lands exactly home.
                             DragPiece(*self, frame, at, game->HomeCentre(*top) - Centre(*top));
                             play->stage = 2;
                           }
                           return false;
                         },
                         {}});
        steps.push_back({"the jigsaw done", [&solved] { return solved && LoftFree(); }, {}});
      },
      "second run");
  // The watch refers to the local flag `solved`, so it must be taken off before the test body
  // ends.
  watch = nullptr;
  EXPECT_TRUE(solved);
}

// ---- The tile puzzles

template <class T>
T* Tiles(int game) {
  // Null for a closed window or a game of another class. The class is a parameter because the
  // lantern's test needs the members of CGameNewTag, while the glass and the shared helpers do
  // with CGamePuzzle.
  return WindowOpen(game) ? dynamic_cast<T*>(g_CurrentMiniGame) : nullptr;
}

engVector CellMiddle(const CGamePuzzle& game, int cell) {
  // Cells are numbered row by row. With 4 columns and cells of 100 by 80, cell 6 is column 2 of
  // row 1, and its middle lies (250, 120) from the grid's origin.
  const int column = cell % game.columns, row = cell / game.columns;
  return game.GridOrigin() + engVector((float(column) + 0.5f) * float(game.cell_width),
                                       (float(row) + 0.5f) * float(game.cell_height));
}

std::vector<int> Ids(const CGamePuzzle& game) {
  // Entry c is the id of the tile in cell c, so a whole picture reads 0, 1, 2 and so on.
  std::vector<int> ids;
  for (const TPuzzleTile& tile : game.tiles) ids.push_back(tile.id);
  return ids;
}

bool Idle(const CGamePuzzle& game) {
  // A tile that is picked and waits for its partner does not count as idle, even though nothing
  // may be moving.
  return game.phase == CGamePuzzle::kIdle && game.first_cell == -1 && game.second_cell == -1;
}

// Steps that swap the tiles of two cells: a click on each, the first given
// again when the game did not take it.
std::vector<TStep> SwapCells(CScript* const& self, int& frame, int game, std::function<int()> a,
                             std::function<int()> b) {
  // The cells, or none when the tile is home already or the picture whole
  // (the window closes).
  auto cells = std::make_shared<std::pair<int, int>>(-1, -1);
  auto clicked = std::make_shared<int>(0);
  // The id of the tile picked first; finding it in the second cell proves the swap.
  auto wanted = std::make_shared<int>(-1);
  const auto open = [game] { return Tiles<CGamePuzzle>(game); };
  // When this holds, the later two steps pass without a click. For a tile 3 that lies in cell 3
  // already, both functions give 3.
  const auto none = [cells] { return cells->first < 0 || cells->first == cells->second; };
  return {
      {"pick a tile", [open] { return !open() || Idle(*open()); },
       [&self, &frame, open, a, b, cells, clicked] {
         *cells = open() ? std::pair{a(), b()} : std::pair{-1, -1};
         // The cells are worked out in this step and not when the list is built, because every
         // earlier swap may have moved the tiles.
         if (cells->first < 0 || cells->first == cells->second) return;
         const engVector at = CellMiddle(*open(), cells->first);
         self->Click(at.x, at.y, frame);
         *clicked = frame;
       }},
      {"the tile picked",
       [&self, &frame, open, none, cells, clicked] {
         CGamePuzzle* g = open();
         // Clicking the second cell before the game has noted the first would make that second
         // cell the first pick.
         if (!g || none() || g->first_cell == cells->first) return true;
         if (frame - *clicked > kPatience) {
           const engVector at = CellMiddle(*g, cells->first);
           self->Click(at.x, at.y, frame);
           *clicked = frame;
         }
         return false;
       },
       [&self, &frame, open, none, cells, wanted] {
         if (!open() || none()) return;
         // The id is read before the second click, while the tile still lies in its first cell.
         CGamePuzzle& g = *open();
         *wanted = g.tiles[size_t(cells->first)].id;
         const engVector at = CellMiddle(g, cells->second);
         self->Click(at.x, at.y, frame);
       }},
      {"the tiles swapped",
       [open, none, cells, wanted] {
         CGamePuzzle* g = open();
         // A missing window counts as done, since the swap that completes the picture also closes
         // it. Otherwise the game must be at rest and the picked tile in its new cell.
         return !g || none() || (Idle(*g) && g->tiles[size_t(cells->second)].id == *wanted);
       },
       {}},
  };
}

int CellOfId(const CGamePuzzle& game, int id) {
  for (const TPuzzleTile& tile : game.tiles)
    if (tile.id == id) return tile.cell;
  // No tile has this id.
  return -1;
}

// The first run leaves six tiles home and notes the whole order; the second must find that same
// order before it goes on.
TEST_F(PictureTileSwapScenario, TheGlassKeepsItsPlacedTilesAndIsFinished) {
  const auto glass = [] { return Tiles<CGamePuzzle>(kGlass); };
  auto saved = std::make_shared<std::vector<int>>();
  auto home = std::make_shared<int>(0);
  // Brings the tile that belongs in cell t there.
  const auto bringHome = [glass](CScript* const& self, int& frame, int t) {
    // Cell t is swapped with the cell where tile t lies: if tile 2 is in cell 7, cells 2 and 7
    // change places. Called for rising t this does not disturb the tiles below t, as tile t cannot
    // lie in a cell that already holds its own tile.
    return SwapCells(
        self, frame, kGlass, [t] { return t; }, [glass, t] { return CellOfId(*glass(), t); });
  };
  const auto homeCount = [glass] {
    int count = 0;
    // The comparison adds one for each tile lying in its own cell.
    for (const TPuzzleTile& tile : glass()->tiles) count += tile.id == tile.cell;
    return count;
  };
  const auto kept = [glass, saved](const std::string& when) {
    // The complete order is compared, so the unplaced tiles must have stayed where they were too.
    return TStep{"the tiles " + when, [glass] { return glass() && Idle(*glass()); },
                 [glass, saved, when] { EXPECT_EQ(Ids(*glass()), *saved) << when; }};
  };

  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_glass", kGlass));
        steps.push_back({"the glass shuffled",
                         [glass] { return glass() && !glass()->tiles.empty(); },
                         [glass, home, homeCount] {
                           EXPECT_EQ(glass()->tiles.size(), 12u);
                           // Everything after this needs a shuffled picture; a solved one would
                           // offer no swaps.
                           EXPECT_FALSE(glass()->IsSolved());
                           *home = homeCount();
                         }});
        // Two tiles that neither belongs in the other's cell.
        auto pair = std::make_shared<std::pair<int, int>>(-1, -1);
        steps.push_back({"find a swap that brings no tile home",
                         [glass] { return glass() != nullptr; },
                         [glass, pair] {
                           const CGamePuzzle& g = *glass();
                           // A swap is wanted that leaves the number of tiles at home unchanged:
                           // neither tile may belong in the other's cell, nor lie in its own. Tile
                           // 5 in cell 0 and tile 7 in cell 3 will do, since they end as 7 in 0
                           // and 5 in 3. The first such pair ends both loops.
                           for (int a = 0; a < 12 && pair->first < 0; ++a)
                             for (int b = a + 1; b < 12 && pair->first < 0; ++b)
                               if (g.tiles[size_t(a)].id != b && g.tiles[size_t(b)].id != a &&
                                   g.tiles[size_t(a)].id != a && g.tiles[size_t(b)].id != b)
                                 *pair = {a, b};
                           // Without a pair it stays at -1, and the swap that follows would pass
                           // without having clicked at all.
                           ASSERT_GE(pair->first, 0);
                         }});
        // The pair is read through functions because it is still -1 while the list is being built.
        Append(steps, SwapCells(
                          self, frame, kGlass, [pair] { return pair->first; },
                          [pair] { return pair->second; }));
        steps.push_back({"no tile came home", [glass] { return glass() && Idle(*glass()); },
                         [glass, home, homeCount] {
                           EXPECT_FALSE(glass()->IsSolved());
                           // The swap has been made, yet as many tiles are home as before it.
                           EXPECT_EQ(homeCount(), *home);
                         }});
        for (int t = 0; t < 6; ++t) Append(steps, bringHome(self, frame, t));
        steps.push_back({"the top row and two home", [glass] { return glass() && Idle(*glass()); },
                         [glass, saved] {
                           *saved = Ids(*glass());
                           // All six must hold together at the end, not just each at the moment it
                           // was placed.
                           for (int t = 0; t < 6; ++t) EXPECT_EQ((*saved)[size_t(t)], t);
                           EXPECT_FALSE(glass()->IsSolved());
                         }});
        Append(steps, CloseWindow(self, frame, "glass"));
        Append(steps, OpenWindow(self, frame, "work_glass", kGlass));
        steps.push_back(kept("reopened"));
        Append(steps, CloseWindow(self, frame, "glass again"));
      },
      "first run");
  // Six tiles of twelve are not a finished picture.
  EXPECT_FALSE(solvedSeen[kGlass]);

  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_glass", kGlass));
        steps.push_back(kept("after the restart"));
        // Cell 11 needs no turn: with tiles 0 to 10 home, the last has nowhere else to be. If the
        // picture comes whole sooner and the window closes, the remaining swaps pass by
        // themselves.
        for (int t = 6; t < 11; ++t) Append(steps, bringHome(self, frame, t));
        steps.push_back(
            {"the glass whole", [this] { return solvedSeen[kGlass] && LoftFree(); }, {}});
      },
      "second run");
  EXPECT_TRUE(solvedSeen[kGlass]);
}

// The slides of the empty cell that solve the sliding board: a weighted
// best-first search by the tiles' distances from home (the shuffle's walk
// leaves a board such a search solves at once). Each entry is the cell
// clicked, the tile that slides into the empty one.
std::vector<int> SolveSliding(std::vector<int> ids) {
  // The list must have sixteen ids, each fitting in four bits, and one of them must be kEmpty.
  constexpr int kSide = CGameNewTag::kSide, kEmpty = CGameNewTag::kEmptyId;
  using Board = uint64_t;
  // Cell c takes bits 4c to 4c + 3, so id 5 in cell 2 gives 0x500. A board in a single integer can
  // be compared and hashed directly.
  const auto pack = [](const std::vector<int>& cells) {
    Board b = 0;
    for (int c = 0; c < 16; ++c) b |= Board(cells[size_t(c)]) << (4 * c);
    return b;
  };
  const auto at = [](Board b, int c) { return int(b >> (4 * c) & 0xF); };
  // Adds up the columns and rows each tile is from home: tile 6 in cell 0 counts 2 + 1 = 3. The
  // empty cell is left out, so that a slide changes the sum by exactly one.
  const auto distance = [&at](Board b) {
    int d = 0;
    for (int c = 0; c < 16; ++c)
      if (const int id = at(b, c); id != kEmpty)
        d += std::abs(id % kSide - c % kSide) + std::abs(id / kSide - c / kSide);
    return d;
  };
  // Every id in the cell of the same number, with cell 0 in the lowest digit.
  const Board solved = 0xFEDCBA9876543210ull;
  struct TNode {
    int cost;
    Board board;
    bool operator>(const TNode& o) const { return cost > o.cost; }
  };
  // With std::greater the board of the lowest cost comes out first; the default order would give
  // the highest.
  std::priority_queue<TNode, std::vector<TNode>, std::greater<>> open;
  // This is both the list of boards already seen and the way back from each to the start.
  std::unordered_map<Board, std::pair<Board, int>> from;  // board: previous board, moves
  const Board start = pack(ids);
  // The start points to itself with no moves, which also keeps the search from entering it again.
  from[start] = {start, 0};
  open.push({0, start});
  while (!open.empty()) {
    const Board b = open.top().board;
    open.pop();
    if (b == solved) break;
    // The scan for the empty cell has no upper bound and relies on each board containing kEmpty;
    // the slides preserve that.
    int empty = 0;
    while (at(b, empty) != kEmpty) ++empty;
    const int moves = from[b].second;
    // The tiles above, below, left and right of the gap. The side ones are tied to the column so
    // as not to wrap into another row: a gap in cell 4 gives 0, 8 and 5, and its left is -1 rather
    // than 3.
    for (const int c : {empty - kSide, empty + kSide, empty % kSide ? empty - 1 : -1,
                        empty % kSide != kSide - 1 ? empty + 1 : -1}) {
      // Drops the side neighbours marked -1 and the cells above the first row or below the last.
      if (c < 0 || c >= 16) continue;
      const Board tile = Board(at(b, c));
      // Both cells are cleared before the two ids are written in exchanged places; otherwise the
      // old bits would mix with the new.
      Board n = b & ~(Board(0xF) << (4 * c)) & ~(Board(0xF) << (4 * empty));
      n |= Board(kEmpty) << (4 * c) | tile << (4 * empty);
      // The first way found to a board is kept even if a shorter one turns up, so the result
      // solves the board but need not be the shortest.
      if (from.count(n)) continue;
      from[n] = {b, moves + 1};
      // The distance weighs three times as much as the moves made: a board reached in 10 moves at
      // distance 4 costs 22. This draws the search towards boards near home and keeps it small, at
      // the price of a longer route.
      open.push({moves + 1 + 3 * distance(n), n});
    }
  }
  std::vector<int> clicks;
  // An empty list means that no way was found; a board that is solved from the start gives one as
  // well.
  if (!from.count(solved)) return clicks;
  // Follows the links from the solved board to the start, so the clicks come out last first and
  // are turned round at the end.
  for (Board b = solved; b != start; b = from[b].first) {
    int empty = 0;
    while (at(b, empty) != kEmpty) ++empty;
    clicks.push_back(empty);  // the tile clicked stood where the empty cell went
  }
  std::reverse(clicks.begin(), clicks.end());
  return clicks;
}

// A single run: first the rule of the gap is tried with two clicks, then the board is solved from
// wherever they left it.
TEST_F(PictureSlidingScenario, OnlyATileBesideTheGapSlidesAndTheLanternIsSolved) {
  const auto lantern = [] { return Tiles<CGameNewTag>(kLantern); };
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_tiles", kLantern));
        auto before = std::make_shared<std::vector<int>>();
        auto moves = std::make_shared<std::pair<int, int>>(-1, -1);  // away, beside
        steps.push_back({"the lantern shuffled",
                         [lantern] { return lantern() && Idle(*lantern()); },
                         [lantern, before, moves] {
                           CGameNewTag& g = *lantern();
                           EXPECT_FALSE(g.IsSolved());
                           *before = Ids(g);
                           // The last cell of each kind is kept. With the gap in cell 15, cell 14
                           // is the one beside it and 13 the one away. Both kinds are always
                           // found, as a gap on this board has two to four neighbours among
                           // fifteen tiles.
                           for (int c = 0; c < 16; ++c) {
                             if (c == g.FindEmptyCell()) continue;
                             (g.IsNextToEmpty(c) ? moves->second : moves->first) = c;
                           }
                         }});
        // A click away from the gap, then one beside it: only the second
        // tile moves.
        steps.push_back({"click a tile away from the gap",
                         [lantern] { return lantern() != nullptr; },
                         [&self, &frame, lantern, moves] {
                           const engVector at = CellMiddle(*lantern(), moves->first);
                           self->Click(at.x, at.y, frame);
                         }});
        auto clicked = std::make_shared<int>(0);
        // Shared by the step that clicks and the one that waits, which clicks again if the game
        // did not take it.
        const auto slide = [&self, &frame, lantern, moves, clicked] {
          const engVector at = CellMiddle(*lantern(), moves->second);
          self->Click(at.x, at.y, frame);
          *clicked = frame;
        };
        steps.push_back(
            {"click a tile beside it", [lantern] { return lantern() && Idle(*lantern()); }, slide});
        steps.push_back({"only that tile slid",
                         [lantern, moves, slide, clicked, &frame] {
                           CGameNewTag* g = lantern();
                           // After the slide the gap is where the clicked tile was, so its new
                           // cell shows that the click was taken.
                           if (g && Idle(*g) && g->FindEmptyCell() == moves->second) return true;
                           if (g && Idle(*g) && frame - *clicked > kPatience) slide();
                           return false;
                         },
                         [lantern, before, moves] {
                           // The expected board is the noted one with the gap and the tile beside
                           // it exchanged. Because the whole order is compared, this also proves
                           // that the earlier click away from the gap moved nothing.
                           std::vector<int> expected = *before;
                           std::swap(expected[size_t(moves->second)],
                                     expected[size_t(std::find(expected.begin(), expected.end(),
                                                               CGameNewTag::kEmptyId) -
                                                     expected.begin())]);
                           EXPECT_EQ(Ids(*lantern()), expected);
                         }});
        // The plan is searched during play, from the board as it stands after the test slide.
        auto plan = std::make_shared<std::vector<int>>();
        auto next = std::make_shared<size_t>(0);
        steps.push_back({"search the slides", [lantern] { return lantern() && Idle(*lantern()); },
                         [lantern, plan] {
                           *plan = SolveSliding(Ids(*lantern()));
                           // An empty plan would leave the next step with nothing to click.
                           ASSERT_FALSE(plan->empty());
                         }});
        steps.push_back({"slide the lantern whole",
                         [&self, &frame, lantern, plan, next, this] {
                           CGameNewTag* g = lantern();
                           // The window closes on the solved board, so its absence counts only
                           // together with the solved flag.
                           if (!g) return solvedSeen[kLantern];
                           if (!Idle(*g)) return false;
                           // The tile of the last click has reached the gap.
                           if (*next > 0 && g->FindEmptyCell() != (*plan)[*next - 1]) return false;
                           if (*next == plan->size()) return false;  // the solved board closes
                           // The index moves on with the click, so the check above looks at this
                           // entry on the next pass.
                           const engVector at = CellMiddle(*g, (*plan)[(*next)++]);
                           self->Click(at.x, at.y, frame);
                           return false;
                         },
                         {}});
        steps.push_back(
            {"the lantern whole", [this] { return solvedSeen[kLantern] && LoftFree(); }, {}});
      },
      "the run");
  EXPECT_TRUE(solvedSeen[kLantern]);
}

// ---- The star chart

CLinkPointGame* Chart() { return Open<CLinkPointGame>(kStars); }

// Steps that click the star and see it linked, the click given again when
// the game did not take it.
std::vector<TStep> LinkStar(CScript* const& self, int& frame, int star) {
  // The frame of the last click, kept for the step that waits and may click again.
  auto clicked = std::make_shared<int>(0);
  const auto click = [&self, &frame, star, clicked] {
    const engVector at = ElementPoint(*Chart(), star);
    self->Click(at.x, at.y, frame);
    *clicked = frame;
  };
  return {
      {"click star " + std::to_string(star), [] { return Chart() != nullptr; }, click},
      {"star " + std::to_string(star) + " linked",
       [star, click, clicked, &frame] {
         CLinkPointGame* chart = Chart();
         // The end of a chain hands last on to the next chain's head, the
         // element after it.
         if (!chart || chart->last == star || chart->last == star + 1) return true;
         if (frame - *clicked > kPatience) click();
         return false;
       },
       {}},
  };
}

TEST_F(PictureStarChartScenario, AStarOutOfTurnSparksAndTheLinesAreKept) {
  bool sparked = false;
  // A latch: the flag stays up once the sparks have gone out, when a step that looked at the list
  // would find it empty.
  watch = [&sparked] {
    if (CLinkPointGame* chart = Chart(); chart && !chart->sparks.empty()) sparked = true;
  };
  const auto kept = [](const std::string& when) {
    return TStep{"the Lantern's line " + when, [] { return Chart() != nullptr; },
                 [when] {
                   CLinkPointGame& chart = *Chart();
                   // Stops the check here if there are not two chains, because both are indexed
                   // below.
                   ASSERT_EQ(chart.chains.size(), 2u) << when;
                   EXPECT_EQ(chart.chains[0].size(), 5u) << when;
                   // The line must run through stars 0 to 4 in that order, at exactly the places
                   // where the chart draws them.
                   for (size_t i = 0; i < 5; ++i)
                     EXPECT_EQ(chart.chains[0][i], chart.ScreenPosition(int(i))) << when;
                   // The second chain holds just its first star, which got there without a click
                   // when the first chain ended. That is why `last` is 5 and not 4.
                   EXPECT_EQ(chart.chains[1], std::vector<engVector>{chart.ScreenPosition(5)})
                       << when;
                   EXPECT_EQ(chart.head, 5) << when;
                   EXPECT_EQ(chart.last, 5) << when;
                 }};
  };
  RunInWorkroom(
      true,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_stars", kStars));
        auto clicked = std::make_shared<int>(0);
        const auto outOfTurn = [&self, &frame, clicked] {
          // Star 2 is out of turn because the line still stands at star 0, and star 1 comes next.
          const engVector at = ElementPoint(*Chart(), 2);
          self->Click(at.x, at.y, frame);
          *clicked = frame;
        };
        steps.push_back({"click a star out of turn", [] { return Chart() != nullptr; }, outOfTurn});
        steps.push_back({"a spark and no line",
                         [&sparked, outOfTurn, clicked, &frame] {
                           if (sparked) return true;
                           if (frame - *clicked > kPatience) outOfTurn();
                           return false;
                         },
                         [] {
                           CLinkPointGame& chart = *Chart();
                           // The wrong click left the start untouched: one chain with its first
                           // star alone.
                           EXPECT_EQ(chart.last, 0);
                           ASSERT_EQ(chart.chains.size(), 1u);
                           EXPECT_EQ(chart.chains[0].size(), 1u);
                         }});
        // Star 0 is in the line from the start, so the clicks begin at 1.
        for (int star : {1, 2, 3, 4}) Append(steps, LinkStar(self, frame, star));
        // The same check is made before closing, so a failure after reopening points to the saving
        // and not to the linking.
        steps.push_back(kept("linked"));
        Append(steps, CloseWindow(self, frame, "star chart"));
        Append(steps, OpenWindow(self, frame, "work_stars", kStars));
        steps.push_back(kept("reopened"));
        Append(steps, CloseWindow(self, frame, "star chart again"));
      },
      "first run");
  EXPECT_FALSE(solvedSeen[kStars]);

  RunInWorkroom(
      false,
      [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
        Append(steps, OpenWindow(self, frame, "work_stars", kStars));
        steps.push_back(kept("after the restart"));
        // Star 5 already heads the second chain, so its clicks begin at 6.
        for (int star : {6, 7, 8}) Append(steps, LinkStar(self, frame, star));
        steps.push_back(
            {"the chart done", [this] { return solvedSeen[kStars] && LoftFree(); }, {}});
      },
      "second run");
  // The watch holds a reference to the local `sparked` and must not outlive it.
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kStars]);
}

}  // namespace
