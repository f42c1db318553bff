// The loft's turning puzzles played through the real program, headless, on
// the bundled data (the player's save puts them in the loft). Discs and
// rings are dragged round their centre in small steps, the angles read back
// from the game; bands and dials are clicked. In a first run each puzzle
// takes a wrong move that does not win and part of its solution, and shows
// the same angles after its window is closed and opened again; a second run
// finds them again from the saved files and finishes it.
// The astrolabe: a disc released between marks glides to the nearer one,
// and the middle disc carries the inner one off. The rose window and the
// moon dial: a ring released between marks glides back, and the turns that
// remain are found by a small search over the rings' steps (the moon dial's
// rings turning their partners back). The globe: a band clicked once too
// often, then the clicks that remain. The sluice gate: its left dial on an
// even notch leaves it shut, one more click opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "minigames/GameRotateDisc.h"
#include "minigames/LockGate.h"
#include "minigames/MagicCircles.h"
#include "minigames/Sphere.h"

namespace {

constexpr int kAstrolabe = 18, kRoseWindow = 19, kMoonDial = 20, kGlobe = 21, kSluice = 22;
constexpr float kFullTurn = 6.2831855f;
constexpr float kEighth = kFullTurn / 8.0f;
// Frames a click may take to show before it is given again.
constexpr int kClickPatience = 90;

engVector Centre(CTemplateMiniGame& game, size_t element) {
  return game.board.field_data.position + game.desc.Sprites_Desc_States.at(element).position;
}

// The eighth of a turn an angle stands on, 0 to 7.
int Eighths(float angle) {
  const long n = std::lround(angle / kEighth) % 8;
  return static_cast<int>(n < 0 ? n + 8 : n);
}

std::vector<int> EighthsOf(CTemplateMiniGame& game) {
  std::vector<int> steps;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States) steps.push_back(Eighths(e.angle));
  return steps;
}

// The turn from a to b, the shorter way round.
float TurnBetween(float a, float b) {
  float d = std::fmod(b - a, kFullTurn);
  if (d > kFullTurn / 2.0f) d -= kFullTurn;
  if (d < -kFullTurn / 2.0f) d += kFullTurn;
  return d;
}

// Turns one disc or ring of a dragged game (the rotating discs or the magic
// circles: both name the held element `held` and rest in `kIdle`) by a
// wanted angle: the button goes down on the element, the pointer goes round
// its centre a little every frame until the element has turned by the
// wanted angle as the game reads it, the button comes up there, and the
// step is done once the glide after it has ended.
template <class T>
class CTurner {
 public:
  CTurner(int game, size_t element, float radius, float turn)
      : m_Game(game), m_Element(element), m_Radius(radius), m_Want(turn) {}

  bool Step(int frame) {
    T* game = Open<T>(m_Game);
    // A turn that solves the game closes its window.
    if (!game) return m_Phase == kSettle;
    TSpriteStates& e = game->desc.Sprites_Desc_States.at(m_Element);
    switch (m_Phase) {
      case kPress: {
        if (game->mode != T::kIdle || game->held) return false;
        m_Along = -kFullTurn / 4.0f;  // above the centre
        const engVector at = Pointer(*game);
        PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
        PostWindowEvent(platEventType::ButtonDown, PLAT_BUTTON_LEFT, at.x, at.y);
        m_Since = frame;
        m_Phase = kGrab;
        return false;
      }
      case kGrab:
        if (game->held == &e) {
          m_Last = e.angle;
          m_Turned = 0.0f;
          m_Phase = kTurn;
        } else if (frame - m_Since > 3) {  // taken before the game listened: again
          const engVector at = Pointer(*game);
          PostWindowEvent(platEventType::ButtonUp, PLAT_BUTTON_LEFT, at.x, at.y);
          m_Phase = kPress;
        }
        return false;
      case kTurn: {
        m_Turned += TurnBetween(m_Last, e.angle);
        m_Last = e.angle;
        const float left = m_Want - m_Turned;
        if (std::fabs(left) < 0.02f || (left > 0.0f) != (m_Want > 0.0f)) {
          const engVector at = Pointer(*game);
          PostWindowEvent(platEventType::ButtonUp, PLAT_BUTTON_LEFT, at.x, at.y);
          m_Phase = kSettle;
          return false;
        }
        m_Along += std::copysign(std::min(kStride, std::fabs(left)), left);
        const engVector at = Pointer(*game);
        PostWindowEvent(platEventType::MouseMove, 0, at.x, at.y);
        return false;
      }
      default:
        return game->mode == T::kIdle && !game->held;
    }
  }

 private:
  static constexpr int kPress = 0, kGrab = 1, kTurn = 2, kSettle = 3;
  static constexpr float kStride = 0.04f;  // radians of the pointer's way a frame

  engVector Pointer(T& game) const {
    return Centre(game, m_Element) + engVector(std::cos(m_Along), std::sin(m_Along)) * m_Radius;
  }

  int m_Game;
  size_t m_Element;
  float m_Radius, m_Want;
  int m_Phase = kPress;
  int m_Since = 0;
  float m_Along = 0.0f, m_Last = 0.0f, m_Turned = 0.0f;
};

// Clicks elements of the window's game one at a time: the next once the
// clicked one has turned and the button is up again.
class CClicker {
 public:
  CClicker(int game, std::vector<int> clicks, std::vector<engVector> offsets)
      : m_Game(game), m_Clicks(std::move(clicks)), m_Offsets(std::move(offsets)) {}

  bool Step(CScript& script, int frame) {
    CTemplateMiniGame* game = Open<CTemplateMiniGame>(m_Game);
    // A solved game's window closes by itself after the last click.
    if (!game) return m_Next >= m_Clicks.size();
    auto& elements = game->desc.Sprites_Desc_States;
    if (m_Waiting >= 0) {
      const float angle = elements.at(static_cast<size_t>(m_Waiting)).angle;
      if (frame < m_ClickFrame + 3) return false;
      if (angle == m_Before && frame - m_ClickFrame < kClickPatience) return false;
      if (angle == m_Before) {
        std::fprintf(stderr, "click on element %d not taken\n", m_Waiting);
        --m_Next;
      }
      m_Waiting = -1;
    }
    if (m_Next >= m_Clicks.size()) return true;
    const int index = m_Clicks[m_Next];
    const engVector at =
        Centre(*game, static_cast<size_t>(index)) + m_Offsets.at(static_cast<size_t>(index));
    m_Before = elements.at(static_cast<size_t>(index)).angle;
    script.Click(at.x, at.y, frame);
    m_Waiting = index;
    m_ClickFrame = frame;
    ++m_Next;
    return false;
  }

 private:
  int m_Game;
  std::vector<int> m_Clicks;
  std::vector<engVector> m_Offsets;  // where each element takes a click, from its pivot
  size_t m_Next = 0;
  int m_Waiting = -1;
  int m_ClickFrame = 0;
  float m_Before = 0.0f;
};

// The rings of a circles game as the search sees them: the steps each ring
// stands on, the steps each wants past ring 0, and the partner a ring turns
// back by as much (-1 for none).
struct TRings {
  std::vector<int> steps, wanted, partner;

  bool Solved() const {
    for (size_t i = 1; i < steps.size(); ++i)
      if ((steps[0] + wanted[i]) % 8 != steps[i]) return false;
    return true;
  }
  TRings Turned(size_t ring, int by) const {
    TRings next = *this;
    next.steps[ring] = (next.steps[ring] + by + 8) % 8;
    if (partner[ring] >= 0) {
      const size_t p = static_cast<size_t>(partner[ring]);
      next.steps[p] = (next.steps[p] - by + 8) % 8;
    }
    return next;
  }
};

TRings RingsOf(CMagicCircles& game) {
  TRings rings;
  const auto& elements = game.desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    rings.steps.push_back(Eighths(elements[i].angle));
    rings.wanted.push_back(elements[i].need_delta_first_angle);
    const int m = elements[i].mutex;
    rings.partner.push_back(game.IsExtendedVariant() && m >= 0 &&
                                    m < static_cast<int>(elements.size()) &&
                                    m != static_cast<int>(i)
                                ? m
                                : -1);
  }
  return rings;
}

// The fewest one-step turns (ring, +1 or -1) from the rings to solved,
// breadth first over the rings' steps.
std::vector<std::pair<size_t, int>> SolveRings(const TRings& start) {
  std::map<std::vector<int>, std::pair<std::vector<int>, std::pair<size_t, int>>> from;
  std::queue<TRings> open;
  open.push(start);
  from[start.steps] = {start.steps, {0, 0}};
  while (!open.empty()) {
    const TRings at = open.front();
    open.pop();
    if (at.Solved()) {
      std::vector<std::pair<size_t, int>> turns;
      for (std::vector<int> s = at.steps; s != start.steps; s = from[s].first)
        turns.insert(turns.begin(), from[s].second);
      return turns;
    }
    for (size_t ring = 0; ring < at.steps.size(); ++ring)
      for (const int by : {1, -1}) {
        const TRings next = at.Turned(ring, by);
        if (from.emplace(next.steps, std::make_pair(at.steps, std::make_pair(ring, by))).second)
          open.push(next);
      }
  }
  ADD_FAILURE() << "the rings cannot be solved";
  return {};
}

// Where a ring of the rose window or the moon dial takes the pointer, from
// its centre: the middle of each ring.
constexpr float kRingRadius[] = {185.0f, 120.0f, 60.0f};

class DialPuzzlesScenario : public LoftScenario {
 protected:
  template <class T>
  static TStep Turn(const std::string& name, int game, size_t element, float radius, float turn,
                    const int& frame, std::function<void()> then = {}) {
    auto turner = std::make_shared<CTurner<T>>(game, element, radius, turn);
    return {name, [turner, &frame] { return turner->Step(frame); }, std::move(then)};
  }
  static TStep Clicks(const std::string& name, int game, std::vector<int> clicks,
                      std::vector<engVector> offsets, CScript* const& self, const int& frame,
                      std::function<void()> then = {}) {
    auto clicker = std::make_shared<CClicker>(game, std::move(clicks), std::move(offsets));
    return {name, [clicker, &self, &frame] { return clicker->Step(*self, frame); },
            std::move(then)};
  }
  // A step that finds the record's game open and checks the angles it shows.
  template <class T>
  static TStep Shows(const std::string& name, int game, std::vector<int> eighths) {
    return {name, [game] { return Open<T>(game) != nullptr; },
            [game, eighths, name] { EXPECT_EQ(EighthsOf(*Open<T>(game)), eighths) << name; }};
  }
};

// A suite each, so that the runs go side by side.
class DialDiscsScenario : public DialPuzzlesScenario {};
class DialRingsScenario : public DialPuzzlesScenario {};
class DialClicksScenario : public DialPuzzlesScenario {};

TEST_F(DialDiscsScenario, AstrolabeDiscsGlideToTheNearerMarkAndTheMiddleCarriesTheInner) {
  const auto astrolabe = [] { return Open<CGameRotateDisc>(kAstrolabe); };
  const auto turn = [](const std::string& name, size_t disc, float radius, float steps,
                       const int& frame, std::vector<int> after) {
    return Turn<CGameRotateDisc>(
        name, kAstrolabe, disc, radius, steps * kEighth, frame,
        [after, name] { EXPECT_EQ(EighthsOf(*Open<CGameRotateDisc>(kAstrolabe)), after) << name; });
  };
  constexpr float kOuter = 174.0f, kMiddle = 111.0f, kInner = 50.0f;
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, true);
    Append(steps, OpenWindow(self, frame, "loft_astrolabe", kAstrolabe));
    steps.push_back(Shows<CGameRotateDisc>("the discs at their start", kAstrolabe, {3, 5, 6}));
    // Released short of a mark, the outer disc glides back to it; released
    // past the middle between two, on to the next.
    steps.push_back(turn("the outer disc a little back", 0, kOuter, -0.3f, frame, {3, 5, 6}));
    steps.push_back(turn("the outer disc on", 0, kOuter, 1.6f, frame, {5, 5, 6}));
    steps.push_back(turn("the middle disc home", 1, kMiddle, 3.0f, frame, {5, 0, 1}));
    steps.push_back({"not solved", [] { return true; },
                     [astrolabe] { EXPECT_FALSE(astrolabe()->IsSolved()); }});
    Append(steps, CloseWindow(self, frame, "astrolabe"));
    Append(steps, OpenWindow(self, frame, "loft_astrolabe", kAstrolabe));
    steps.push_back(Shows<CGameRotateDisc>("the discs reopened", kAstrolabe, {5, 0, 1}));
    Append(steps, CloseWindow(self, frame, "astrolabe again"));
    RunSteps(std::move(steps), frame, self, "first run");
  }
  EXPECT_FALSE(solvedSeen[kAstrolabe]);
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, false);
    Append(steps, OpenWindow(self, frame, "loft_astrolabe", kAstrolabe));
    steps.push_back(Shows<CGameRotateDisc>("the discs after the restart", kAstrolabe, {5, 0, 1}));
    steps.push_back(turn("the outer disc home", 0, kOuter, 3.0f, frame, {0, 0, 1}));
    steps.push_back(
        Turn<CGameRotateDisc>("the inner disc home", kAstrolabe, 2, kInner, -kEighth, frame));
    steps.push_back(
        {"the astrolabe solved", [this] { return solvedSeen[kAstrolabe] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kAstrolabe]);
}

// The rose window and the moon dial: a ring released between marks glides
// back (its partner with it), then the turns a search finds: the first of
// them in the first run, the others after the restart.
TEST_F(DialRingsScenario, RoseWindowAndMoonDialRingsTurnToTheirSearchedSolution) {
  struct TDial {
    const char* hotspot;
    int game;
    std::vector<int> start;
    TRings kept;  // the rings as the first run left them
  };
  TDial dials[] = {{"loft_rosewindow", kRoseWindow, {1, 4, 6}, {}},
                   {"loft_moondial", kMoonDial, {2, 7, 4}, {}}};
  // One drag of a ring by a step, checked against the rings the search
  // expects after it.
  const auto turnRing = [](int game, std::pair<size_t, int> turn, const int& frame) {
    auto expected = std::make_shared<std::vector<int>>();
    TStep plan{"plan the turn of ring " + std::to_string(turn.first),
               [game] { return Open<CMagicCircles>(game) != nullptr; },
               [game, turn, expected] {
                 *expected =
                     RingsOf(*Open<CMagicCircles>(game)).Turned(turn.first, turn.second).steps;
               }};
    TStep drag = Turn<CMagicCircles>(
        "turn ring " + std::to_string(turn.first) + " by " + std::to_string(turn.second), game,
        turn.first, kRingRadius[turn.first], static_cast<float>(turn.second) * kEighth, frame,
        [game, expected] {
          if (CMagicCircles* c = Open<CMagicCircles>(game)) {
            EXPECT_EQ(EighthsOf(*c), *expected);
          }
        });
    return std::vector<TStep>{plan, drag};
  };
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, true);
    for (TDial& dial : dials) {
      const int game = dial.game;
      Append(steps, OpenWindow(self, frame, dial.hotspot, game));
      steps.push_back(Shows<CMagicCircles>("the rings at their start", game, dial.start));
      steps.push_back(Turn<CMagicCircles>(
          "ring 1 a little on", game, 1, kRingRadius[1], 0.3f * kEighth, frame,
          [game, &dial] { EXPECT_EQ(EighthsOf(*Open<CMagicCircles>(game)), dial.start); }));
      // The first turn of the search's answer.
      auto first = std::make_shared<std::vector<TStep>>();
      steps.push_back({"search the rings", [game] { return Open<CMagicCircles>(game) != nullptr; },
                       [game, first, turnRing, &frame] {
                         const auto turns = SolveRings(RingsOf(*Open<CMagicCircles>(game)));
                         ASSERT_GT(turns.size(), 1u);
                         *first = turnRing(game, turns.front(), frame);
                       }});
      for (size_t i = 0; i < 2; ++i)
        steps.push_back({"the first turn, part " + std::to_string(i),
                         [first, i] { return first->size() > i && first->at(i).ready(); },
                         [first, i] {
                           if (first->at(i).act) first->at(i).act();
                         }});
      steps.push_back({"not solved", [] { return true; },
                       [game, &dial] {
                         CMagicCircles& c = *Open<CMagicCircles>(game);
                         EXPECT_FALSE(c.IsSolved());
                         dial.kept = RingsOf(c);
                       }});
      Append(steps, CloseWindow(self, frame, dial.hotspot));
      Append(steps, OpenWindow(self, frame, dial.hotspot, game));
      steps.push_back(
          {"the rings reopened", [game] { return Open<CMagicCircles>(game) != nullptr; },
           [game, &dial] { EXPECT_EQ(EighthsOf(*Open<CMagicCircles>(game)), dial.kept.steps); }});
      Append(steps, CloseWindow(self, frame, std::string(dial.hotspot) + " again"));
    }
    RunSteps(std::move(steps), frame, self, "first run");
  }
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, false);
    for (TDial& dial : dials) {
      const int game = dial.game;
      Append(steps, OpenWindow(self, frame, dial.hotspot, game));
      steps.push_back(
          {"the rings after the restart", [game] { return Open<CMagicCircles>(game) != nullptr; },
           [game, &dial] { EXPECT_EQ(EighthsOf(*Open<CMagicCircles>(game)), dial.kept.steps); }});
      // The turns that remain, each planned from the rings the game shows.
      for (int turn = 0; turn < 12; ++turn) {
        auto next = std::make_shared<std::vector<TStep>>();
        steps.push_back({"search the rings again",
                         [this, game] { return solvedSeen[game] || Open<CMagicCircles>(game); },
                         [this, game, next, turnRing, &frame] {
                           if (solvedSeen[game]) return;
                           const auto turns = SolveRings(RingsOf(*Open<CMagicCircles>(game)));
                           if (!turns.empty()) *next = turnRing(game, turns.front(), frame);
                         }});
        for (size_t i = 0; i < 2; ++i)
          steps.push_back({"the next turn, part " + std::to_string(i),
                           [next, i] { return next->size() <= i || next->at(i).ready(); },
                           [next, i] {
                             if (next->size() > i && next->at(i).act) next->at(i).act();
                           }});
      }
      steps.push_back({std::string(dial.hotspot) + " solved",
                       [this, game] { return solvedSeen[game] && LoftFree(); },
                       {}});
    }
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kRoseWindow]);
  EXPECT_TRUE(solvedSeen[kMoonDial]);
}

// The globe: its first band clicked once too often and its second set, then
// the clicks that remain. The sluice gate: the left dial four notches on and
// the right one, shut; one more on the left (225 degrees) opens it.
TEST_F(DialClicksScenario, GlobeBandsAndSluiceDialsTurnAStepAClick) {
  const auto degrees = [](int game) {
    std::vector<int> shown;
    for (const int step : EighthsOf(*Open<CTemplateMiniGame>(game))) shown.push_back(step * 45);
    return shown;
  };
  // Each band by the middle of its ring above the pivot; each dial below it.
  const std::vector<engVector> bands = {{0, -178}, {0, -124}, {0, -75}, {0, -25}};
  const std::vector<engVector> dials = {{0, 40}, {0, 40}};
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, true);
    Append(steps, OpenWindow(self, frame, "loft_globe", kGlobe));
    steps.push_back({"the bands at their start", [] { return Open<CSphere>(kGlobe) != nullptr; },
                     [degrees] {
                       EXPECT_EQ(degrees(kGlobe), (std::vector<int>{0, 90, 45, 270}));
                     }});
    steps.push_back(Clicks("a band once too often and another set", kGlobe,
                           {0, 0, 0, 1, 1, 1, 1, 1, 1}, bands, self, frame, [degrees] {
                             EXPECT_EQ(degrees(kGlobe), (std::vector<int>{135, 0, 45, 270}));
                             EXPECT_FALSE(Open<CSphere>(kGlobe)->IsSolved());
                           }));
    Append(steps, CloseWindow(self, frame, "globe"));
    Append(steps, OpenWindow(self, frame, "loft_globe", kGlobe));
    steps.push_back({"the bands reopened", [] { return Open<CSphere>(kGlobe) != nullptr; },
                     [degrees] {
                       EXPECT_EQ(degrees(kGlobe), (std::vector<int>{135, 0, 45, 270}));
                     }});
    Append(steps, CloseWindow(self, frame, "globe again"));

    Append(steps, OpenWindow(self, frame, "loft_sluice", kSluice));
    steps.push_back(Shows<CLockGate>("the dials at their top notch", kSluice, {0, 0}));
    steps.push_back(
        Clicks("the left dial four notches, the right one", kSluice, {0, 0, 0, 0, 1}, dials, self,
               frame, [] {
                 EXPECT_EQ(EighthsOf(*Open<CLockGate>(kSluice)), (std::vector<int>{4, 1}));
                 EXPECT_FALSE(Open<CLockGate>(kSluice)->IsSolved());
               }));
    Append(steps, CloseWindow(self, frame, "sluice gate"));
    Append(steps, OpenWindow(self, frame, "loft_sluice", kSluice));
    steps.push_back(Shows<CLockGate>("the dials reopened", kSluice, {4, 1}));
    Append(steps, CloseWindow(self, frame, "sluice gate again"));
    RunSteps(std::move(steps), frame, self, "first run");
  }
  EXPECT_FALSE(solvedSeen[kGlobe]);
  EXPECT_FALSE(solvedSeen[kSluice]);
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, false);
    Append(steps, OpenWindow(self, frame, "loft_globe", kGlobe));
    steps.push_back({"the bands after the restart", [] { return Open<CSphere>(kGlobe) != nullptr; },
                     [degrees] {
                       EXPECT_EQ(degrees(kGlobe), (std::vector<int>{135, 0, 45, 270}));
                     }});
    steps.push_back(Clicks("the clicks that remain", kGlobe,
                           {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}, bands, self,
                           frame));
    steps.push_back({"the globe solved", [this] { return solvedSeen[kGlobe] && LoftFree(); }, {}});
    Append(steps, OpenWindow(self, frame, "loft_sluice", kSluice));
    steps.push_back(Shows<CLockGate>("the dials after the restart", kSluice, {4, 1}));
    steps.push_back(Clicks("the left dial on to 225 degrees", kSluice, {0}, dials, self, frame));
    steps.push_back(
        {"the sluice gate open", [this] { return solvedSeen[kSluice] && LoftFree(); }, {}});
    RunSteps(std::move(steps), frame, self, "second run");
  }
  EXPECT_TRUE(solvedSeen[kGlobe]);
  EXPECT_TRUE(solvedSeen[kSluice]);
}

}  // namespace
