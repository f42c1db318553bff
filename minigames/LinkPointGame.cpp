/*
 * Lets the player join points into lines by clicking them in a set order. Loading parses each
 * point's predecessors and opens the first line; Update passes clicks to Link, which extends the
 * line, opens the next one or ends the game. The variables head and last name the current chain's
 * first and latest points, and chain_index picks its line in chains. Lines are kept in screen
 * coordinates, so saving takes the field's origin off and restoring adds it again.
 */
#include "minigames/LinkPointGame.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
// Asked of the first point only, when it is lit at the load; points linked later are lit without
// this test.
constexpr size_t kLitPictures = 4;

int ReadInt(const std::string& piece) {
  errno = 0;
  // Text without a leading number reads as 0, "12x" reads as 12, and a value too large for an int
  // is held at the nearest limit.
  const long value = std::strtol(piece.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CLinkPointGame::CLinkPointGame() { game_type = GAME_LINK_POINT_GAME; }

CLinkPointGame::~CLinkPointGame() {
  chains.clear();
  sparks.clear();
  LockHintButton(false);
}

std::vector<int> CLinkPointGame::ParseNeighbors(const std::string& text) {
  std::vector<int> ids;
  // Without this an empty text would give one entry of 0, which names element 0. "4|-1" gives 4
  // and -1, and "4|" gives 4 and 0.
  if (text.empty()) return ids;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    ids.push_back(ReadInt(text.substr(start, bar == std::string::npos ? bar : bar - start)));
    if (bar == std::string::npos) return ids;
    start = bar + 1;
  }
}

TSpriteStates* CLinkPointGame::Element(int index) {
  auto& elements = desc.Sprites_Desc_States;
  return index >= 0 && static_cast<size_t>(index) < elements.size()
             ? &elements[static_cast<size_t>(index)]
             : nullptr;
}

// The index is not checked here, so callers must pass one that is within the element list.
engVector CLinkPointGame::ScreenPosition(int index) const {
  return board.field_data.position + desc.Sprites_Desc_States[static_cast<size_t>(index)].position;
}

bool CLinkPointGame::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  auto& elements = desc.Sprites_Desc_States;
  spark_element = -1;
  for (size_t i = 0; i < elements.size(); ++i) {
    TSpriteStates& e = elements[i];
    e.neighbor_ids = ParseNeighbors(e.neighbors);
    if (e.mutex == kSpark) {
      spark_element = static_cast<int>(i);
      e.shown = false;
    }
  }
  chains.clear();
  sparks.clear();
  chain_index = 0;
  hovered = -1;
  phase = kPlaying;
  head = last = -1;
  // Element 0 opens the first line whatever its mutex, and its chain is the one the first click
  // must continue.
  if (!elements.empty()) {
    head = last = 0;
    if (elements.front().states_sprites.size() >= kLitPictures)
      SetElementState(&elements.front(), kLinked);
    chains.push_back({ScreenPosition(0)});
  }
  guard_start = NowMs();
  return loaded;
}

void CLinkPointGame::Link(int p) {
  TSpriteStates* point = Element(p);
  const TSpriteStates* first = Element(head);
  if (!point) return;
  const std::vector<int>& before = point->neighbor_ids;
  // The point must share the head's mutex and name the latest linked point first. With last at 4,
  // a point reading "4|-1" is accepted and one reading "3" is not. The unsigned cast turns a
  // negative index into a huge one, so it fails the range test.
  const bool accepted = first && first->mutex == point->mutex && Element(last) && !before.empty() &&
                        static_cast<unsigned>(before[0]) < desc.Sprites_Desc_States.size() &&
                        before[0] == last;
  if (!accepted) {
    // A point that is already lit leaves no spark, so clicking along a finished stretch of line
    // shows nothing.
    if (point->state_number < kLinked) sparks.push_back({point->position, NowMs()});
    return;
  }
  SetElementState(point, kLinked);
  last = p;
  if (chain_index >= 0 && static_cast<size_t>(chain_index) < chains.size())
    chains[static_cast<size_t>(chain_index)].push_back(ScreenPosition(p));
  // Without the end mark in second place the chain stays open and waits for its next point.
  if (before.size() < 2 || before[1] != kEndOfChain) return;
  const int nextChain = first->mutex + 1;
  auto& elements = desc.Sprites_Desc_States;
  // The first element of the next mutex becomes head and is lit without a click. The new line and
  // chain_index must be added together, or later points would join the wrong line.
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].mutex == nextChain) {
      head = last = static_cast<int>(i);
      SetElementState(&elements[i], kLinked);
      ++chain_index;
      chains.push_back({ScreenPosition(head)});
      return;
    }
  // Reached when no element has the next mutex. Update tests the phase before it handles a click,
  // so solved is set on the following frame.
  phase = kFinished;
}

void CLinkPointGame::Update(float /*dt*/) {
  LockHintButton(true);
  // Hover looks and cursors wait out this time along with the clicks.
  if (NowMs() - guard_start < kLockoutMs) return;
  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* under = HitTestElement(pointer, nullptr);
  // What is not drawn cannot be clicked: the spark element is a picture only.
  if (under && !under->shown) under = nullptr;
  SetElementCursor(under);
  if (under && under->state_number < kHovered) SetElementState(under, kHovered);
  TSpriteStates* before = Element(hovered);
  if (before && before != under && before->state_number < kLinked) SetElementState(before, kIdle);
  const int p = under ? static_cast<int>(under - desc.Sprites_Desc_States.data()) : -1;
  hovered = p;
  if (phase == kFinished) {
    solved = true;
  } else if (phase == kPlaying && p >= 0 && g_Engine && g_Engine->Input_KeyWentDown(kLeftButton)) {
    Link(p);
  }
}

void CLinkPointGame::Render() {
  // The window's openness becomes the alpha byte over white: 128 gives 0x80FFFFFF, so pictures and
  // lines fade together.
  const uint32_t colour =
      (static_cast<uint32_t>(std::clamp(g_WindowOpenness, 0, 255)) << 24) | 0x00FFFFFFu;
  const engVector origin = board.field_data.position;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.states_sprites.empty() || !e.shown) continue;
    const engVector at = origin + e.position;
    DrawSpriteEx(e.states_sprites.front(), at.x, at.y, e.angle, 1.0f, 1.0f, &colour, nullptr);
  }
  // A line with only its head has no segment yet and draws nothing.
  for (const std::vector<engVector>& line : chains)
    for (size_t i = 1; i < line.size(); ++i)
      DrawWideLine(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, colour, 0.0f, 0.0f);
  TSpriteStates* spark = Element(spark_element);
  if (!spark || spark->states_sprites.empty()) return;
  // Only whole seconds count: a max_height of 2.7 keeps a spark for 2000 ms.
  const int64_t lifetime = static_cast<int64_t>(std::trunc(spark->max_height)) * 1000;
  for (size_t i = 0; i < sparks.size(); ++i) {
    const engVector at = origin + sparks[i].position;
    DrawSpriteEx(spark->states_sprites.front(), at.x, at.y, spark->angle, 1.0f, 1.0f, &colour,
                 nullptr);
    // Erasing shifts the later sparks down, so the loop stops here and at most one spark is
    // removed in a frame.
    if (NowMs() - sparks[i].time > lifetime) {
      sparks.erase(sparks.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

int CLinkPointGame::ElementAtPosition(const engVector& point) const {
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (std::fabs(elements[i].position.x - point.x) <= kMatchTolerance &&
        std::fabs(elements[i].position.y - point.y) <= kMatchTolerance)
      return static_cast<int>(i);
  return -1;
}

std::string CLinkPointGame::SaveState() {
  TSerializeEngVectorArray state;
  const engVector origin = board.field_data.position;
  for (const std::vector<engVector>& line : chains) {
    state.eng_vec_array.push_back({kSeparator, kSeparator});
    for (const engVector& point : line) state.eng_vec_array.push_back(point - origin);
  }
  return WriteStateText(state);
}

bool CLinkPointGame::LoadState(const char* text) {
  TSerializeEngVectorArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  chains.clear();
  // Starts at -1 so that the first separator brings it to 0. A separator, A, B, a separator and C
  // rebuild the lines A-B and C, leaving head and last both at C.
  chain_index = -1;
  bool starting = false;
  const engVector origin = board.field_data.position;
  for (const engVector& v : state.eng_vec_array) {
    const int d = ElementAtPosition(v);
    // The line is opened by the first point after a separator that matches an element; points
    // matching none are passed over.
    if (starting && d >= 0) {
      head = last = d;
      SetElementState(Element(d), kLinked);
      chains.push_back({ScreenPosition(d)});
      starting = false;
    } else if (v.x == kSeparator && v.y == kSeparator) {
      ++chain_index;
      starting = true;
    } else if (d >= 0 && chain_index >= 0 && static_cast<size_t>(chain_index) < chains.size()) {
      SetElementState(Element(d), kLinked);
      last = d;
      chains[static_cast<size_t>(chain_index)].push_back(origin + v);
    }
  }
  return true;
}
