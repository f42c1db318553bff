// The scripted player of the fair's match-3 boards: it reads the colours of
// the running board (never its move search) and answers its next move as
// strokes of the pointer in screen points.
// - classic: the swap whose runs take the most wanted cells (hits left, an
//   untaken bonus, a type still counted, a cell under a tile that must come
//   down) and bring a special tile nearer its goal (the bottom, a snare, its
//   other half), else the lowest swap making a run;
// - group and spend: the largest group, the longest chain;
// - stretch: the drag of a whole line by whole cells making the most run
//   cells;
// - gun: the column whose landing group goes, else one growing or starting
//   a group on a wanted cell, else one walling in no such group;
// - only cells on the screen and under no control are pointed at.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "ScenarioScript.h"
#include "engine/ViewTransform.h"
#include "gui/GuiManager.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "xml/HidingObjectDesc.h"

// The pointer comes over the first point, presses, passes the others held a
// frame apart and lets go over the last; one point is a click.
using TMatch3Stroke = std::vector<engVector>;

class Match3Player {
 public:
  explicit Match3Player(CMatch3& game) : m_Game(game), m_Board(game.board) {}

  // Nothing falls, glides, swaps, drags back or flies, and the gun (gun
  // type) holds its next tile.
  bool Still() const {
    const TMatch3Board& b = m_Board;
    if (b.fall_phase != 0 || b.action_state != 0 || b.stretch_state != 0 || b.tiles_gliding ||
        (!b.runs.empty() && b.game_type != M3_GAME_GUN) || m_Game.gun_shot ||
        b.angle != b.target_angle || m_Game.board_state != M3_BOARD_PLAY)
      return false;
    return b.game_type != M3_GAME_GUN || (m_Game.gun_loaded && m_Game.gun_anim_done && b.gun_tile);
  }

  // The strokes of the next move; empty when the player sees none.
  std::vector<TMatch3Stroke> NextMove() {
    switch (m_Board.game_type) {
      case M3_GAME_CLASSIC:
        return Swap();
      case M3_GAME_GROUP:
        return ClickGroup();
      case M3_GAME_SPEND:
        return DrawChain();
      case M3_GAME_STRETCH:
        return Drag();
      case M3_GAME_GUN:
        return Shoot();
      default:
        return {};
    }
  }

  // The screen point over the centre of the cell.
  engVector Centre(int cell) const {
    engVector centre;
    (void)m_Board.CellCentre(cell, centre);
    return g_ViewTransform.ToScreen(centre);
  }

  // The cell's centre is on the screen and under no control of the scene's
  // layer (a turned board reaches past the screen and under the buttons).
  bool Reachable(int cell) const {
    const engVector at = Centre(cell);
    return at.x >= 0.0f && at.x <= 1024.0f && at.y >= 0.0f && at.y <= 768.0f &&
           !g_GuiManager.HitTestLayerControls(at.x, at.y, 2, -1, nullptr);
  }

  // The colour a group or chain reads in the cell, -1 where none joins.
  int GroupColour(int cell) const {
    CMatch3WorldObject* tile = m_Board.GetTileAt(cell);
    const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
    const int kind = m_Board.GetCellKind(cell);
    if (!d || d->fallen_down || d->artefact || d->mutex != 0 ||
        m_Board.alpha_flag[static_cast<size_t>(cell)] != 0 || kind < CELL_NORMAL ||
        kind > CELL_COUNTER)
      return -1;
    return tile->colour;
  }
  std::vector<int> GroupColours() const {
    std::vector<int> colours(static_cast<size_t>(m_Board.CellCount()));
    for (int i = 0; i < m_Board.CellCount(); ++i) colours[static_cast<size_t>(i)] = GroupColour(i);
    return colours;
  }
  // The colour a run reads in each cell.
  std::vector<int> RunColours() const {
    std::vector<int> colours(static_cast<size_t>(m_Board.CellCount()));
    for (int i = 0; i < m_Board.CellCount(); ++i)
      colours[static_cast<size_t>(i)] = m_Board.RunColourAt(i);
    return colours;
  }
  // The cells in runs of at least the minimum over the colours.
  std::set<int> RunCells(const std::vector<int>& colours) const {
    std::set<int> cells;
    const int minimum = m_Board.MinimumRun();
    const auto scan = [&](int count, const std::function<int(int)>& at) {
      int start = 0;
      const auto colour = [&](int n) { return colours[static_cast<size_t>(at(n))]; };
      for (int n = 1; n <= count; ++n)
        if (n == count || colour(n) == -1 || colour(n) != colour(start)) {
          if (colour(start) != -1 && n - start >= minimum)
            for (int k = start; k < n; ++k) cells.insert(at(k));
          start = n;
        }
    };
    const int w = m_Board.width, h = m_Board.height;
    for (int col = 0; col < w; ++col) scan(h, [&](int n) { return col + n * w; });
    for (int row = 0; row < h; ++row) scan(w, [&](int n) { return n + row * w; });
    return cells;
  }
  // Same-coloured cells joined to the cell through neighbours.
  std::set<int> Group(const std::vector<int>& colours, int cell) const {
    std::set<int> group;
    std::vector<int> open = {cell};
    const int colour = colours[static_cast<size_t>(cell)];
    while (colour != -1 && !open.empty()) {
      const int at = open.back();
      open.pop_back();
      if (colours[static_cast<size_t>(at)] != colour || !group.insert(at).second) continue;
      for (int next : Neighbours(at)) open.push_back(next);
    }
    return group;
  }
  std::vector<int> Neighbours(int cell) const {
    const int col = cell % m_Board.width, row = cell / m_Board.width;
    std::vector<int> found;
    for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (const int next = m_Board.CellIndex(col + dc, row + dr); next != -1) found.push_back(next);
    return found;
  }
  const THidingObjectDesc* DescAt(int cell) const {
    CMatch3WorldObject* tile = m_Board.GetTileAt(cell);
    return tile ? tile->GetDescription() : nullptr;
  }

  // A cell a move gains by: hits left, an untaken bonus, a tile of a type
  // the board still counts, or a cell under a tile that leaves by falling.
  bool Wanted(int cell) const {
    const size_t k = static_cast<size_t>(cell);
    // A snare is hit only by the artefact it catches.
    if (m_Board.GetRemainingHits(cell) > 0 && m_Board.raw_type[k] != CELL_TRAP) return true;
    // A covered cell gives way once every neighbour is hit once more than it.
    const int col = cell % m_Board.width, row = cell / m_Board.width;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int next = m_Board.CellIndex(col + dc, row + dr);
        const int kind = m_Board.GetCellKind(next);
        if (next != -1 && (kind == CELL_BLOCKED || kind == CELL_HARD_BLOCKED) &&
            m_Board.GetHitsDoneAt(col, row) <= m_Board.hits_done[static_cast<size_t>(next)])
          return true;
      }
    for (int above = cell - m_Board.width; above >= 0; above -= m_Board.width)
      if (const THidingObjectDesc* d = DescAt(above); d && (d->fallen_down || d->artefact))
        return true;
    if (m_Board.bonus_index[k] != 0 && m_Board.bonus_state[k] == 0) return true;
    CMatch3WorldObject* tile = m_Board.GetTileAt(cell);
    const THidingObjectDesc* d = tile ? tile->GetDescription() : nullptr;
    if (!d) return false;
    const auto needed = m_Board.counters_needed.find(d->type);
    const auto counted = m_Board.counters.find(d->type);
    return needed != m_Board.counters_needed.end() &&
           (counted == m_Board.counters.end() ? 0 : counted->second) < needed->second;
  }

  // A falling tile leaves from the last row or from above holes down to the
  // edge.
  bool IsExit(int cell) const {
    if (m_Board.GetCellKind(cell) <= CELL_NONE) return false;
    for (int below = cell + m_Board.width; below < m_Board.CellCount(); below += m_Board.width)
      if (m_Board.GetCellKind(below) > CELL_NONE) return false;
    return true;
  }

  // How far the special tile in the cell would be from its goal if it stood
  // at another cell: a way off the board for a falling tile, a snare with
  // hits left for an artefact, the nearest other half for a paired tile; 0
  // for any other tile.
  int GoalDistance(int cell, int at) const {
    const THidingObjectDesc* d = DescAt(cell);
    if (!d || (!d->fallen_down && !d->artefact && d->mutex == 0)) return 0;
    const int w = m_Board.width;
    const auto apart = [w](int p, int q) {
      return std::abs(p % w - q % w) + std::abs(p / w - q / w);
    };
    int best = 1000;
    for (int other = 0; other < m_Board.CellCount(); ++other) {
      if (d->fallen_down && IsExit(other)) best = std::min(best, apart(at, other));
      if (other == cell) continue;
      if (d->artefact && m_Board.raw_type[static_cast<size_t>(other)] == CELL_TRAP &&
          m_Board.GetRemainingHits(other) > 0)
        best = std::min(best, apart(at, other));
      if (const THidingObjectDesc* od = DescAt(other); d->mutex != 0 && od && od->mutex == d->mutex)
        best = std::min(best, apart(at, other == at ? cell : other) - 1);
    }
    return best == 1000 ? 0 : best;
  }

  // The two neighbours of the best swap, (-1, -1) without one; dead gives
  // a swap of two movable neighbours that makes no run instead.
  std::pair<int, int> FindSwap(bool dead = false) const {
    const std::vector<int> colours = RunColours();
    const auto swappable = [&](int cell) {
      const int kind = m_Board.GetCellKind(cell);
      return m_Board.GetTileAt(cell) && (kind == CELL_NORMAL || kind == CELL_COUNTER) &&
             m_Board.alpha_flag[static_cast<size_t>(cell)] == 0 && Reachable(cell);
    };
    std::pair<int, int> best = {-1, -1};
    int bestWanted = -1, bestBeside = -1, bestRow = -1;
    const int w = m_Board.width;
    std::vector<int> wantedCells;
    for (int cell = 0; cell < m_Board.CellCount(); ++cell)
      if (Wanted(cell)) wantedCells.push_back(cell);
    // A cell taken at or below a wanted cell's row, less than a run away
    // across, deals that cell new neighbours: the way on when no swap takes
    // the wanted cell itself (a key at the board's edge over tiles that
    // only a row's run can take).
    const auto beside = [&](int cell) {
      for (int at : wantedCells) {
        const int across = std::abs(cell % w - at % w);
        if (across > 0 && across < m_Board.MinimumRun() && cell / w >= at / w) return true;
      }
      return false;
    };
    for (int a = 0; a < m_Board.CellCount(); ++a)
      for (int b : {a + 1, a + w, AcrossTheGate(a)}) {
        if (b == -1 || b >= m_Board.CellCount() || (b == a + 1 && b % w == 0)) continue;
        if (!swappable(a) || !swappable(b)) continue;
        std::vector<int> swapped = colours;
        std::swap(swapped[static_cast<size_t>(a)], swapped[static_cast<size_t>(b)]);
        const std::set<int> run = RunCells(swapped);
        const bool makes = run.count(a) || run.count(b);
        if (dead) {
          if (!makes && colours[static_cast<size_t>(a)] != colours[static_cast<size_t>(b)])
            return {a, b};
          continue;
        }
        if (!makes) continue;
        int wanted = 0, besides = 0, row = 0;
        for (int cell : run) {
          const int from = cell == a ? b : cell == b ? a : cell;
          wanted += Wanted(cell) || Wanted(from);
          besides += beside(cell);
          row = std::max(row, cell / w);
        }
        // A special tile moved a step toward its goal weighs as much as a
        // run of wanted cells.
        wanted +=
            3 * (GoalDistance(a, a) - GoalDistance(a, b) + GoalDistance(b, b) - GoalDistance(b, a));
        // A swap through the open gate deals both halves a new tile: the
        // only move a half without a run of its own gets.
        wanted += b == AcrossTheGate(a);
        if (wanted > bestWanted ||
            (wanted == bestWanted &&
             (besides > bestBeside || (besides == bestBeside && row > bestRow)))) {
          best = {a, b};
          bestWanted = wanted;
          bestBeside = besides;
          bestRow = row;
        }
      }
    return best;
  }

  // The cell a swap reaches rightwards through the divider's cells while
  // they are open, -1 when none.
  int AcrossTheGate(int cell) const {
    const int col = cell % m_Board.width, row = cell / m_Board.width;
    int next = col + 1;
    while (m_Board.GetCellKindAt(next, row) == CELL_DIVIDER) ++next;
    if (next == col + 1 || !m_Board.AreCellsAdjacent(col, next, row, row)) return -1;
    return m_Board.CellIndex(next, row);
  }

  std::vector<TMatch3Stroke> Swap() const {
    const auto [a, b] = FindSwap();
    if (a == -1) return {};
    return {{Centre(a)}, {Centre(b)}};
  }

  // The largest group's cells (fewer than the minimum run: none).
  std::set<int> LargestGroup() const {
    const std::vector<int> colours = GroupColours();
    std::set<int> best;
    for (int i = 0; i < m_Board.CellCount(); ++i) {
      std::set<int> group = Group(colours, i);
      if (group.size() > best.size()) best = std::move(group);
    }
    if (static_cast<int>(best.size()) < m_Board.MinimumRun()) best.clear();
    return best;
  }

  std::vector<TMatch3Stroke> ClickGroup() const {
    const std::set<int> group = LargestGroup();
    if (group.empty()) return {};
    return {{Centre(*group.begin())}};
  }

  // The longest chain through same-coloured neighbours (walls stay out).
  std::vector<int> LongestChain() const {
    std::vector<int> colours = GroupColours();
    for (int i = 0; i < m_Board.CellCount(); ++i)
      if (m_Board.GetCellKind(i) == CELL_WALL) colours[static_cast<size_t>(i)] = -1;
    std::vector<int> best, path;
    std::vector<char> on(static_cast<size_t>(m_Board.CellCount()), 0);
    int budget = 200000;
    const std::function<void(int)> walk = [&](int cell) {
      path.push_back(cell);
      on[static_cast<size_t>(cell)] = 1;
      if (path.size() > best.size()) best = path;
      for (int next : Neighbours(cell))
        if (--budget > 0 && !on[static_cast<size_t>(next)] &&
            colours[static_cast<size_t>(next)] == colours[static_cast<size_t>(cell)])
          walk(next);
      on[static_cast<size_t>(cell)] = 0;
      path.pop_back();
    };
    for (int i = 0; i < m_Board.CellCount(); ++i)
      if (colours[static_cast<size_t>(i)] != -1) walk(i);
    if (static_cast<int>(best.size()) < m_Board.MinimumRun()) best.clear();
    return best;
  }

  std::vector<TMatch3Stroke> DrawChain() const {
    TMatch3Stroke stroke;
    for (int cell : LongestChain()) stroke.push_back(Centre(cell));
    if (stroke.empty()) return {};
    return {stroke};
  }

  // A line dragged by whole cells: 1 row or 0 column, its index and the
  // cells it moves (negative: toward the start).
  struct TDrag {
    int axis = -1, line = 0, shift = 0;
  };
  TDrag BestDrag() const {
    const std::vector<int> colours = RunColours();
    TDrag best;
    size_t bestCells = 0;
    for (int axis : {0, 1}) {
      const int lines = axis == 1 ? m_Board.height : m_Board.width;
      const int count = axis == 1 ? m_Board.width : m_Board.height;
      for (int line = 0; line < lines; ++line) {
        const auto cellOf = [&](int n) {
          return axis == 1 ? m_Board.CellIndex(n, line) : m_Board.CellIndex(line, n);
        };
        bool whole = m_Game.IsLineDraggable(axis, axis == 1 ? 0 : line, axis == 1 ? line : 0);
        for (int n = 0; n < count && whole; ++n) whole = m_Board.GetCellKind(cellOf(n)) != 0;
        if (!whole) continue;
        for (int shift = 1; shift < count; ++shift) {
          std::vector<int> moved = colours;
          for (int n = 0; n < count; ++n) {
            const int to = cellOf((n + shift) % count), from = cellOf(n);
            if (to >= 0 && from >= 0)
              moved[static_cast<size_t>(to)] = colours[static_cast<size_t>(from)];
          }
          const size_t cells = RunCells(moved).size();
          if (cells > bestCells) {
            bestCells = cells;
            best = {axis, line, shift <= count / 2 ? shift : shift - count};
          }
        }
      }
    }
    return best;
  }

  // A drag of the line through the cell by a distance along its axis: a
  // press, 10 units to start the drag, then steps of at most 40.
  TMatch3Stroke DragStroke(int axis, int cell, float distance) const {
    const engVector direction =
        (axis == 1 ? engVector(1.0f, 0.0f) : engVector(0.0f, 1.0f)).Rotate(m_Board.angle);
    const engVector start = Centre(cell);
    const float sign = distance < 0.0f ? -1.0f : 1.0f;
    TMatch3Stroke stroke = {start};
    float done = 0.0f;
    for (const float step : {10.0f, 40.0f}) {
      if (done >= std::fabs(distance)) break;
      done = std::min(done + step, std::fabs(distance));
      stroke.push_back(start + direction * (sign * done));
    }
    while (done < std::fabs(distance)) {
      done = std::min(done + 40.0f, std::fabs(distance));
      stroke.push_back(start + direction * (sign * done));
    }
    return stroke;
  }

  std::vector<TMatch3Stroke> Drag() const {
    const TDrag drag = BestDrag();
    if (drag.axis == -1) return {};
    // From the end the line moves away from, so the pointer stays over the
    // board (and off the controls beside it).
    const int from = drag.shift > 0 ? 0 : (drag.axis == 1 ? m_Board.width : m_Board.height) - 1;
    const int cell =
        drag.axis == 1 ? m_Board.CellIndex(from, drag.line) : m_Board.CellIndex(drag.line, from);
    const float size =
        static_cast<float>(drag.axis == 1 ? m_Board.cell_width : m_Board.cell_height) *
        m_Board.scale;
    return {DragStroke(drag.axis, cell, static_cast<float>(drag.shift) * size)};
  }

  // The cell a shot up the column lands in, -1 when it cannot be fired or
  // would land nowhere.
  int Landing(int col) const {
    int row = m_Board.height - 1;
    if (m_Board.GetTileAt(m_Board.CellIndex(col, row))) return -1;
    while (row > 0) {
      const int above = m_Board.CellIndex(col, row - 1);
      if (m_Board.GetCellKind(above) == CELL_NONE || m_Board.GetTileAt(above)) break;
      --row;
    }
    const int landing = m_Board.CellIndex(col, row);
    const int kind = m_Board.GetCellKind(landing);
    return kind < CELL_NORMAL || kind == CELL_DIVIDER ? -1 : landing;
  }

  std::vector<TMatch3Stroke> Shoot() const {
    if (!m_Board.gun_tile) return {};
    std::vector<int> colours = GroupColours();
    // The cells of the groups standing on a wanted cell: the shots build
    // these up, and a stray tile beside one walls it in.
    std::set<int> building;
    for (int cell = 0; cell < m_Board.CellCount(); ++cell)
      if (Wanted(cell) && colours[static_cast<size_t>(cell)] != -1)
        for (int in : Group(colours, cell)) building.insert(in);
    // A group that goes comes first, the more wanted cells in it the
    // better; then a shot that grows a group on a wanted cell or starts one
    // there; else the shot lands where it walls in no such group, paired
    // with its own colour if it can.
    int bestCol = -1, bestScore = -1000000;
    for (int col = 0; col < m_Board.width; ++col) {
      const int landing = Landing(col);
      if (landing == -1) continue;
      const int was = colours[static_cast<size_t>(landing)];
      colours[static_cast<size_t>(landing)] = m_Board.gun_tile->colour;
      const std::set<int> group = Group(colours, landing);
      colours[static_cast<size_t>(landing)] = was;
      int wanted = 0, walls = 0;
      for (int cell : group) wanted += Wanted(cell);
      for (int next : Neighbours(landing))
        walls += (building.contains(next) || Wanted(next)) && !group.contains(next);
      const int size = static_cast<int>(group.size());
      const int score = size > 2     ? 1000 + 100 * wanted + size
                        : wanted > 0 ? 500 + 10 * size - 20 * walls
                                     : 10 * size - 50 * walls;
      if (score > bestScore) {
        bestCol = col;
        bestScore = score;
      }
    }
    if (bestCol == -1) return {};
    // Under the bottom row, over the column.
    engVector at = Centre(m_Board.CellIndex(bestCol, m_Board.height - 1));
    const float cell = static_cast<float>(m_Board.cell_height) * m_Board.scale;
    at.y += cell;
    // Under the board the HUD's buttons may cover the column: aim higher up it.
    for (int up = 0; up < m_Board.height && UnderAButton(at); ++up) at.y -= cell;
    return {{at}};
  }

 private:
  CMatch3& m_Game;
  TMatch3Board& m_Board;
};

// The player's hand: the strokes of a move sent one at a time, each once the
// last one's frames have passed.
class Match3Hand {
 public:
  Match3Hand(CScript* const& script, const int& frame) : m_Script(script), m_Frame(frame) {}

  void Queue(const std::vector<TMatch3Stroke>& strokes) {
    m_Pending.insert(m_Pending.end(), strokes.begin(), strokes.end());
  }
  // Sends the next stroke when its time has come; true while strokes are on
  // their way.
  bool Busy() {
    if (m_Frame < m_Free) return true;
    if (m_Pending.empty()) return false;
    const TMatch3Stroke stroke = m_Pending.front();
    m_Pending.pop_front();
    if (stroke.size() == 1)
      m_Script->Click(stroke.front().x, stroke.front().y, m_Frame);
    else
      m_Script->DragAlong(stroke, m_Frame);
    m_Free = m_Frame + static_cast<int>(stroke.size()) + 5;
    return true;
  }

 private:
  CScript* const& m_Script;
  const int& m_Frame;
  std::deque<TMatch3Stroke> m_Pending;
  int m_Free = 0;
};
