// The loft's turning puzzles played through the real program, headless, on
// the bundled data (the player's save puts them in the loft): the sun
// medallion, the lantern mosaic, the tower clock, the vault door and the
// door of beams. Each takes a wrong move that does not solve it and part of
// its solution, keeps them across its window and a restart of the program,
// and is solved by the rest, every click and drag aimed at points read from
// the game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "media/ParticleManager.h"
#include "minigames/BasRelief.h"
#include "minigames/Clock.h"
#include "minigames/DoorAdel.h"
#include "minigames/DoorPolice.h"
#include "minigames/GameBoxRotate.h"

namespace {

constexpr int kRelief = 9, kMosaic = 10, kClock = 11, kVault = 12, kBeams = 13;
constexpr float kDegree = 3.1415927f / 180.0f;

// Where an element stands on the screen: its hot spot, the middle that a
// turning piece turns about.
engVector Place(CTemplateMiniGame& game, int index) {
  return game.board.field_data.position +
         game.desc.Sprites_Desc_States.at(static_cast<size_t>(index)).position;
}

// Screen points round the centre at the radius, from one direction to
// another (degrees clockwise from the rightward one), a few degrees apart.
std::vector<engVector> Arc(const engVector& centre, float radius, float from, float to) {
  std::vector<engVector> path;
  const int steps = std::max(1, static_cast<int>(std::fabs(to - from) / 4.0f));
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDegree;
    path.push_back(centre +
                   engVector(std::round(radius * std::cos(a)), std::round(radius * std::sin(a))));
  }
  return path;
}

std::vector<float> Angles(CTemplateMiniGame& game) {
  std::vector<float> angles;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States) angles.push_back(e.angle);
  return angles;
}

std::vector<int> Readings(CTemplateMiniGame& game) {
  std::vector<int> readings;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States)
    readings.push_back(CBasRelief::Degrees(e.angle));
  return readings;
}

std::vector<int> Orientations(CTemplateMiniGame& game) {
  std::vector<int> states;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States) states.push_back(e.first_state);
  return states;
}

// The clock's hand of the kind at its position, shown and alone.
bool HandShownAt(CClock& clock, int kind, int position) {
  int k = 0;
  for (const TSpriteStates& e : clock.desc.Sprites_Desc_States)
    if (e.mutex == kind && e.shown != (++k == position)) return false;
  return true;
}

// A point on the clock's hand at its position, the distance from the pivot.
engVector OnHand(CClock& clock, int position, float distance) {
  const float a = static_cast<float>(position - 3) * 30.0f * kDegree;
  return clock.board.field_data.position + clock.centre +
         engVector(std::round(distance * std::cos(a)), std::round(distance * std::sin(a)));
}

class TurningScenario : public LoftScenario {
 protected:
  // A step that acts once the game is open and `ready` holds for it, and a
  // step that waits until `done` holds after it.
  template <class T>
  void Act(std::vector<TStep>& steps, const std::string& name, int game,
           std::function<bool(T&)> ready, std::function<void(T&)> act,
           std::function<bool(T&)> done) {
    steps.push_back({name,
                     [game, ready] {
                       T* g = Open<T>(game);
                       return g && (!ready || ready(*g));
                     },
                     [game, act] { act(*Open<T>(game)); }});
    steps.push_back({name + " taken",
                     [game, done] {
                       T* g = Open<T>(game);
                       return g && done(*g);
                     },
                     {}});
  }

  static void Finish(std::vector<TStep>& steps) {
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  }

  // Runs the steps after the way into the loft; `makeProfile` for the first
  // run, whose save the second one starts from.
  void Play(bool makeProfile, const std::string& run,
            const std::function<void(std::vector<TStep>&, CScript* const&, int&)>& add) {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, makeProfile);
    add(steps, self, frame);
    Finish(steps);
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << run << " stuck at: " << script.Stuck();
  }
};

class TurningReliefAndMosaicScenario : public TurningScenario {
 protected:
  // Clicks a piece of the medallion and waits for the piece to turn.
  void Turn(std::vector<TStep>& steps, CScript* const& self, int& frame, int piece,
            const std::string& name) {
    auto before = std::make_shared<float>(0.0f);
    Act<CBasRelief>(
        steps, name, kRelief, {},
        [before, piece, &self, &frame](CBasRelief& r) {
          *before = r.desc.Sprites_Desc_States.at(static_cast<size_t>(piece)).angle;
          const engVector at = Place(r, piece);
          self->Click(at.x, at.y, frame);
        },
        [before, piece](CBasRelief& r) {
          return r.desc.Sprites_Desc_States.at(static_cast<size_t>(piece)).angle != *before;
        });
  }
  // Clicks a tile of the mosaic once it takes clicks and waits for its
  // group to have turned.
  void Turn(std::vector<TStep>& steps, CScript* const& self, int& frame, int row, int column) {
    const int tile = row * 4 + column;
    auto before = std::make_shared<int>(0);
    Act<CGameBoxRotate>(
        steps, "turn the tile at " + std::to_string(row) + ", " + std::to_string(column), kMosaic,
        [](CGameBoxRotate& m) {
          return m.mode == CGameBoxRotate::kIdle &&
                 CGameBoxRotate::NowMs() - m.load_ms >= CGameBoxRotate::kLockoutMs;
        },
        [before, tile, &self, &frame](CGameBoxRotate& m) {
          *before = m.desc.Sprites_Desc_States.at(static_cast<size_t>(tile)).first_state;
          const engVector at = Place(m, tile);
          self->Click(at.x, at.y, frame);
        },
        [before, tile](CGameBoxRotate& m) {
          return m.mode == CGameBoxRotate::kIdle &&
                 m.desc.Sprites_Desc_States.at(static_cast<size_t>(tile)).first_state != *before;
        });
  }
};

TEST_F(TurningReliefAndMosaicScenario, MedallionAndMosaicKeepTheirTurnsAndAreSolved) {
  const auto relief = [] { return Open<CBasRelief>(kRelief); };
  const auto mosaic = [] { return Open<CGameBoxRotate>(kMosaic); };
  // The medallion's targets; the readings and tile orientations kept at the
  // first run's end.
  const std::vector<int> targets = {0, 44, 90, 134, 180, 224, 270, 314};
  std::vector<float> keptAngles;
  std::vector<int> keptTiles;
  // Whether the tile shows its right look (picture 2) or its normal one.
  const auto looksRight = [](CGameBoxRotate& m, int tile) {
    const auto& pictures = m.desc.Sprites_Desc_States.at(static_cast<size_t>(tile)).states_sprites;
    return pictures.at(0) == pictures.at(2);
  };

  Play(true, "first run", [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
    Append(steps, OpenWindow(self, frame, "loft_relief", kRelief));
    steps.push_back(
        {"the medallion as found", [relief] { return relief() != nullptr; },
         [relief] {
           EXPECT_EQ(Readings(*relief()), (std::vector<int>{270, 314, 180, 0, 314, 90, 180, 44}));
           EXPECT_FALSE(relief()->IsSolved());
         }});
    // Set 1 (the three bosses at the top right) twice: on its targets.
    Turn(steps, self, frame, 0, "set 1 once");
    Turn(steps, self, frame, 1, "set 1 twice");
    steps.push_back({"set 1 on its targets", [relief] { return relief() != nullptr; },
                     [relief, targets] {
                       const std::vector<int> r = Readings(*relief());
                       EXPECT_EQ(std::vector<int>(r.begin(), r.begin() + 3),
                                 std::vector<int>(targets.begin(), targets.begin() + 3));
                     }});
    // Once more turns it off them.
    Turn(steps, self, frame, 2, "set 1 past its targets");
    steps.push_back(
        {"set 1 off its targets", [relief] { return relief() != nullptr; },
         [relief, &keptAngles] {
           EXPECT_EQ(Readings(*relief()), (std::vector<int>{44, 90, 44, 0, 314, 90, 180, 44}));
           EXPECT_FALSE(relief()->IsSolved());
           keptAngles = Angles(*relief());
         }});
    Append(steps, CloseWindow(self, frame, "medallion"));
    Append(steps, OpenWindow(self, frame, "loft_relief", kRelief));
    steps.push_back({"the medallion reopened", [relief] { return relief() != nullptr; },
                     [relief, &keptAngles] { EXPECT_EQ(Angles(*relief()), keptAngles); }});
    Append(steps, CloseWindow(self, frame, "medallion again"));

    Append(steps, OpenWindow(self, frame, "loft_mosaic", kMosaic));
    steps.push_back({"the mosaic as found", [mosaic] { return mosaic() != nullptr; },
                     [mosaic] {
                       EXPECT_EQ(
                           Orientations(*mosaic()),
                           (std::vector<int>{0, 2, 3, 3, 2, 2, 3, 3, 0, 0, 3, 3, 3, 3, 3, 0}));
                     }});
    // The group of (2, 1) the wrong way: (2, 1), (2, 0) and (3, 1) turn.
    Turn(steps, self, frame, 2, 1);
    steps.push_back({"the wrong group turned", [mosaic] { return mosaic() != nullptr; },
                     [mosaic, looksRight] {
                       EXPECT_EQ(
                           Orientations(*mosaic()),
                           (std::vector<int>{0, 2, 3, 3, 2, 2, 3, 3, 1, 1, 3, 3, 3, 0, 3, 0}));
                       EXPECT_FALSE(mosaic()->IsSolved());
                       EXPECT_FALSE(looksRight(*mosaic(), 9));
                       EXPECT_TRUE(looksRight(*mosaic(), 0));
                     }});
    // (1, 1) twice: it, (1, 0) and (0, 1) upright.
    Turn(steps, self, frame, 1, 1);
    Turn(steps, self, frame, 1, 1);
    steps.push_back(
        {"the upper left group upright", [mosaic] { return mosaic() != nullptr; },
         [mosaic, looksRight, &keptTiles] {
           keptTiles = Orientations(*mosaic());
           EXPECT_EQ(keptTiles, (std::vector<int>{0, 0, 3, 3, 0, 0, 3, 3, 1, 1, 3, 3, 3, 0, 3, 0}));
           for (const int tile : {1, 4, 5}) EXPECT_TRUE(looksRight(*mosaic(), tile));
         }});
    Append(steps, CloseWindow(self, frame, "mosaic"));
    Append(steps, OpenWindow(self, frame, "loft_mosaic", kMosaic));
    steps.push_back({"the mosaic reopened", [mosaic] { return mosaic() != nullptr; },
                     [mosaic, looksRight, &keptTiles] {
                       EXPECT_EQ(Orientations(*mosaic()), keptTiles);
                       EXPECT_TRUE(looksRight(*mosaic(), 5));
                       EXPECT_FALSE(looksRight(*mosaic(), 9));
                     }});
    Append(steps, CloseWindow(self, frame, "mosaic again"));
  });
  EXPECT_FALSE(solvedSeen[kRelief]);
  EXPECT_FALSE(solvedSeen[kMosaic]);

  // The second run starts from the player's saved files.
  Play(false, "second run", [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
    Append(steps, OpenWindow(self, frame, "loft_relief", kRelief));
    steps.push_back({"the medallion after the restart", [relief] { return relief() != nullptr; },
                     [relief, &keptAngles] { EXPECT_EQ(Angles(*relief()), keptAngles); }});
    // Set 1 round to its targets again, set 2 twice, the lower left boss
    // (sets 2 and 3) and set 3.
    for (int i = 0; i < 7; ++i) Turn(steps, self, frame, 1, "set 1 round, " + std::to_string(i));
    Turn(steps, self, frame, 3, "set 2 once");
    Turn(steps, self, frame, 4, "set 2 twice");
    Turn(steps, self, frame, 5, "sets 2 and 3");
    steps.push_back({"set 3", [relief] { return relief() != nullptr; },
                     [relief, &self, &frame] {
                       const engVector at = Place(*relief(), 6);
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back(
        {"the medallion solved", [this] { return solvedSeen[kRelief] && LoftFree(); }, {}});

    Append(steps, OpenWindow(self, frame, "loft_mosaic", kMosaic));
    steps.push_back({"the mosaic after the restart", [mosaic] { return mosaic() != nullptr; },
                     [mosaic, looksRight, &keptTiles] {
                       EXPECT_EQ(Orientations(*mosaic()), keptTiles);
                       EXPECT_TRUE(looksRight(*mosaic(), 1));
                     }});
    for (int i = 0; i < 3; ++i) Turn(steps, self, frame, 2, 1);
    Turn(steps, self, frame, 2, 2);
    Turn(steps, self, frame, 1, 2);
    Turn(steps, self, frame, 3, 1);
    // The last turn solves the mosaic, whose window then closes.
    steps.push_back({"the corner",
                     [mosaic] {
                       CGameBoxRotate* m = mosaic();
                       return m && m->mode == CGameBoxRotate::kIdle;
                     },
                     [mosaic, &self, &frame] {
                       const engVector at = Place(*mosaic(), 3);
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back(
        {"the mosaic solved", [this] { return solvedSeen[kMosaic] && LoftFree(); }, {}});
  });
  EXPECT_TRUE(solvedSeen[kRelief]);
  EXPECT_TRUE(solvedSeen[kMosaic]);
}

class TurningClockAndVaultScenario : public TurningScenario {
 protected:
  // Drags a hand of the clock from its position round the dial to another,
  // the shorter way, and waits for the release.
  void MoveHand(std::vector<TStep>& steps, CScript* const& self, int& frame, int kind, int from,
                int to) {
    const float reach = kind == CClock::kHour ? 50.0f : 90.0f;
    Act<CClock>(
        steps,
        std::string(kind == CClock::kHour ? "the hour" : "the minute") + " hand from " +
            std::to_string(from) + " to " + std::to_string(to),
        kClock, [](CClock& c) { return c.mode == CClock::kIdle; },
        [kind, from, to, reach, &self, &frame](CClock& c) {
          EXPECT_TRUE(HandShownAt(c, kind, from));
          const engVector centre = c.board.field_data.position + c.centre;
          float a = static_cast<float>(from - 3) * 30.0f, b = static_cast<float>(to - 3) * 30.0f;
          if (b - a > 180.0f) b -= 360.0f;
          if (a - b > 180.0f) b += 360.0f;
          std::vector<engVector> path = {OnHand(c, from, reach)};
          for (const engVector& at : Arc(centre, reach, a, b)) path.push_back(at);
          self->DragAlong(path, frame);
        },
        [kind, to](CClock& c) {
          return c.mode == CClock::kIdle && (kind == CClock::kHour ? c.hour : c.minute) == to;
        });
  }
  // Drags a dial of the vault by the angle (degrees, clockwise) round its
  // centre from the direction, and waits for the release.
  void TurnDial(std::vector<TStep>& steps, CScript* const& self, int& frame, int dial, float from,
                float by) {
    Act<CDoorAdel>(
        steps, "dial " + std::to_string(dial) + " dragged by " + std::to_string(int(by)), kVault,
        [](CDoorAdel& v) { return v.mode == CDoorAdel::kIdle; },
        [dial, from, by, &self, &frame](CDoorAdel& v) {
          self->DragAlong(Arc(Place(v, dial), 45.0f, from, from + by), frame);
        },
        [](CDoorAdel& v) { return v.mode == CDoorAdel::kIdle && !v.held; });
  }
  // A still click on a dial.
  void PickDial(std::vector<TStep>& steps, CScript* const& self, int& frame, int dial,
                std::function<bool(CDoorAdel&)> done) {
    Act<CDoorAdel>(
        steps, "dial " + std::to_string(dial) + " picked", kVault,
        [](CDoorAdel& v) { return v.mode == CDoorAdel::kIdle; },
        [dial, &self, &frame](CDoorAdel& v) {
          const engVector at = Place(v, dial);
          self->Click(at.x, at.y, frame);
        },
        std::move(done));
  }
};

// The vault dial's angle in degrees.
float DialDegrees(CDoorAdel& v, int dial) {
  return v.desc.Sprites_Desc_States.at(static_cast<size_t>(dial)).angle / kDegree;
}

TEST_F(TurningClockAndVaultScenario, ClockAndVaultKeepTheirHandsAndDialsAndAreSolved) {
  const auto clock = [] { return Open<CClock>(kClock); };
  const auto vault = [] { return Open<CDoorAdel>(kVault); };
  std::vector<float> keptDials;

  Play(true, "first run", [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
    Append(steps, OpenWindow(self, frame, "loft_clock", kClock));
    steps.push_back({"three o'clock", [clock] { return clock() != nullptr; },
                     [clock] {
                       EXPECT_EQ(clock()->hour, 3);
                       EXPECT_EQ(clock()->minute, 12);
                       EXPECT_TRUE(HandShownAt(*clock(), CClock::kHour, 3));
                       EXPECT_TRUE(HandShownAt(*clock(), CClock::kMinute, 12));
                     }});
    // The minute hand to 5 and released: twenty-five past three is wrong.
    MoveHand(steps, self, frame, CClock::kMinute, 12, 5);
    steps.push_back({"twenty-five past three", [clock] { return clock() != nullptr; },
                     [clock] {
                       EXPECT_TRUE(HandShownAt(*clock(), CClock::kMinute, 5));
                       EXPECT_FALSE(clock()->IsSolved());
                     }});
    // The hour hand to 9, round past 6.
    MoveHand(steps, self, frame, CClock::kHour, 3, 9);
    steps.push_back({"twenty-five past nine", [clock] { return clock() != nullptr; },
                     [clock] {
                       EXPECT_TRUE(HandShownAt(*clock(), CClock::kHour, 9));
                       EXPECT_FALSE(clock()->IsSolved());
                     }});
    Append(steps, CloseWindow(self, frame, "clock"));
    Append(steps, OpenWindow(self, frame, "loft_clock", kClock));
    steps.push_back({"the clock reopened", [clock] { return clock() != nullptr; },
                     [clock] {
                       EXPECT_EQ(clock()->hour, 9);
                       EXPECT_EQ(clock()->minute, 5);
                       EXPECT_TRUE(HandShownAt(*clock(), CClock::kHour, 9));
                       EXPECT_TRUE(HandShownAt(*clock(), CClock::kMinute, 5));
                     }});
    Append(steps, CloseWindow(self, frame, "clock again"));

    Append(steps, OpenWindow(self, frame, "loft_vault", kVault));
    steps.push_back({"the vault as found", [vault] { return vault() != nullptr; },
                     [vault] {
                       EXPECT_NEAR(DialDegrees(*vault(), 0), 300.0f, 0.01f);
                       EXPECT_NEAR(DialDegrees(*vault(), 1), 240.0f, 0.01f);
                       EXPECT_NEAR(DialDegrees(*vault(), 2), 120.0f, 0.01f);
                     }});
    // The left dial dragged thirty degrees on, still outside its window.
    TurnDial(steps, self, frame, 0, 200.0f, 30.0f);
    steps.push_back({"the left dial off its mark", [vault] { return vault() != nullptr; },
                     [vault] {
                       EXPECT_NEAR(DialDegrees(*vault(), 0), 330.0f, 3.0f);
                       EXPECT_FALSE(vault()->IsSolved());
                     }});
    // The upper and right dials clicked: they swap their angles.
    PickDial(steps, self, frame, 1, [](CDoorAdel& v) { return v.first_pick != nullptr; });
    PickDial(steps, self, frame, 2, [](CDoorAdel& v) {
      return v.mode == CDoorAdel::kIdle && !v.first_pick && !v.second_pick;
    });
    steps.push_back({"the upper and right dials swapped", [vault] { return vault() != nullptr; },
                     [vault, &keptDials] {
                       // A picked dial's angle is cut to whole hundredths of a
                       // radian before the swap.
                       EXPECT_NEAR(DialDegrees(*vault(), 1), 120.0f, 0.6f);
                       EXPECT_NEAR(DialDegrees(*vault(), 2), 240.0f, 0.6f);
                       EXPECT_FALSE(vault()->IsSolved());
                       keptDials = Angles(*vault());
                     }});
    Append(steps, CloseWindow(self, frame, "vault"));
    Append(steps, OpenWindow(self, frame, "loft_vault", kVault));
    steps.push_back({"the vault reopened", [vault] { return vault() != nullptr; },
                     [vault, &keptDials] { EXPECT_EQ(Angles(*vault()), keptDials); }});
    Append(steps, CloseWindow(self, frame, "vault again"));
  });
  EXPECT_FALSE(solvedSeen[kClock]);
  EXPECT_FALSE(solvedSeen[kVault]);

  Play(false, "second run", [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
    Append(steps, OpenWindow(self, frame, "loft_clock", kClock));
    steps.push_back({"the clock after the restart", [clock] { return clock() != nullptr; },
                     [clock] {
                       EXPECT_EQ(clock()->hour, 9);
                       EXPECT_EQ(clock()->minute, 5);
                     }});
    // The minute hand on to 6: half past nine sets the clock, whose window
    // then closes.
    MoveHand(steps, self, frame, CClock::kMinute, 5, 6);
    steps.back() = {"the clock solved", [this] { return solvedSeen[kClock] && LoftFree(); }, {}};

    Append(steps, OpenWindow(self, frame, "loft_vault", kVault));
    steps.push_back({"the vault after the restart", [vault] { return vault() != nullptr; },
                     [vault, &keptDials] { EXPECT_EQ(Angles(*vault()), keptDials); }});
    // The left dial fifty degrees on in small steps, across the rightward
    // direction once: from 330 to 20 degrees, within ten of its mark.
    TurnDial(steps, self, frame, 0, 330.0f, 50.0f);
    steps.back() = {"the vault solved", [this] { return solvedSeen[kVault] && LoftFree(); }, {}};
  });
  EXPECT_TRUE(solvedSeen[kClock]);
  EXPECT_TRUE(solvedSeen[kVault]);
}

class TurningBeamsScenario : public TurningScenario {
 protected:
  // Drags a rod by its middle by the offset and waits for the release.
  void MoveRod(std::vector<TStep>& steps, CScript* const& self, int& frame, int rod,
               const engVector& by) {
    Act<CDoorPolice>(
        steps, "rod " + std::to_string(rod) + " moved", kBeams,
        [](CDoorPolice& d) { return d.held < 0; },
        [rod, by, &self, &frame](CDoorPolice& d) {
          const engVector at = Place(d, rod);
          self->Drag(at, at + by, frame);
        },
        [](CDoorPolice& d) { return d.held < 0; });
  }
  // Clicks a rod by its middle and waits for it to turn.
  void TurnRod(std::vector<TStep>& steps, CScript* const& self, int& frame, int rod) {
    auto before = std::make_shared<float>(0.0f);
    Act<CDoorPolice>(
        steps, "rod " + std::to_string(rod) + " turned", kBeams,
        [](CDoorPolice& d) { return d.held < 0; },
        [rod, before, &self, &frame](CDoorPolice& d) {
          *before = d.desc.Sprites_Desc_States.at(static_cast<size_t>(rod)).angle;
          const engVector at = Place(d, rod);
          self->Click(at.x, at.y, frame);
        },
        [rod, before](CDoorPolice& d) {
          return d.held < 0 &&
                 d.desc.Sprites_Desc_States.at(static_cast<size_t>(rod)).angle != *before;
        });
  }
};

TEST_F(TurningBeamsScenario, DoorOfBeamsKeepsItsRodsAndOpensAtAClickTurn) {
  const auto door = [] { return Open<CDoorPolice>(kBeams); };
  const auto rodAt = [](CDoorPolice& d, int rod) {
    return d.desc.Sprites_Desc_States.at(static_cast<size_t>(rod)).position;
  };
  // Gems 2 and 3 lie on the line of the rod turned once through (300, 250).
  const std::vector<int> upperLeftAndLower = {2, 3};
  bool effectAtFinish = false;
  watch = [&effectAtFinish] {
    const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
    if (auto* d = rec && rec->n == kBeams ? dynamic_cast<CDoorPolice*>(g_CurrentMiniGame) : nullptr;
        d && d->mode == CDoorPolice::kFinished && !effectAtFinish)
      effectAtFinish = g_ParticleManager.IsAlive(d->accept_effect);
  };

  Play(true, "first run", [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
    Append(steps, OpenWindow(self, frame, "loft_beams", kBeams));
    steps.push_back({"the rods in their tray", [door] { return door() != nullptr; },
                     [door] {
                       EXPECT_TRUE(door()->hits.empty());
                       EXPECT_EQ(door()->target_count, 3);
                     }});
    // The right rod dropped level just below the upper right gem: no gem lit.
    MoveRod(steps, self, frame, 1, engVector(60.0f, -268.0f));
    steps.push_back({"the rod beside the gem", [door] { return door() != nullptr; },
                     [door, rodAt] {
                       EXPECT_EQ(rodAt(*door(), 1).x, 560.0f);
                       EXPECT_EQ(rodAt(*door(), 1).y, 185.0f);
                       EXPECT_TRUE(door()->hits.empty());
                       EXPECT_EQ(door()->mode, CDoorPolice::kPlaying);
                     }});
    // The left rod turned an eighth and laid on the upper left and lower gems.
    TurnRod(steps, self, frame, 0);
    MoveRod(steps, self, frame, 0, engVector(100.0f, -203.0f));
    steps.push_back({"two gems lit", [door] { return door() != nullptr; },
                     [door, upperLeftAndLower] {
                       EXPECT_EQ(door()->hits, upperLeftAndLower);
                       EXPECT_EQ(door()->mode, CDoorPolice::kPlaying);
                     }});
    Append(steps, CloseWindow(self, frame, "door of beams"));
    Append(steps, OpenWindow(self, frame, "loft_beams", kBeams));
    steps.push_back({"the door reopened", [door] { return door() != nullptr; },
                     [door, rodAt, upperLeftAndLower] {
                       EXPECT_EQ(rodAt(*door(), 0).x, 300.0f);
                       EXPECT_EQ(rodAt(*door(), 0).y, 250.0f);
                       EXPECT_FLOAT_EQ(door()->desc.Sprites_Desc_States[0].angle,
                                       CDoorPolice::kClickTurn);
                       EXPECT_EQ(door()->hits, upperLeftAndLower);
                     }});
    Append(steps, CloseWindow(self, frame, "door of beams again"));
  });
  EXPECT_FALSE(solvedSeen[kBeams]);

  Play(false, "second run", [&](std::vector<TStep>& steps, CScript* const& self, int& frame) {
    Append(steps, OpenWindow(self, frame, "loft_beams", kBeams));
    steps.push_back({"the door after the restart", [door] { return door() != nullptr; },
                     [door, rodAt, upperLeftAndLower] {
                       EXPECT_EQ(rodAt(*door(), 1).y, 185.0f);
                       EXPECT_EQ(door()->hits, upperLeftAndLower);
                     }});
    // The right rod down below the gem, then turned upright by two clicks:
    // the second lights the last gem and opens the door at its release.
    MoveRod(steps, self, frame, 1, engVector(0.0f, 115.0f));
    TurnRod(steps, self, frame, 1);
    steps.push_back({"the right rod aslant", [door] { return door() != nullptr; },
                     [door, upperLeftAndLower] {
                       EXPECT_EQ(door()->hits, upperLeftAndLower);
                       EXPECT_EQ(door()->mode, CDoorPolice::kPlaying);
                     }});
    steps.push_back({"the right rod upright", [door] { return door() && door()->held < 0; },
                     [door, &self, &frame] {
                       const engVector at = Place(*door(), 1);
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back({"the door open", [this] { return solvedSeen[kBeams] && LoftFree(); }, {}});
  });
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kBeams]);
  EXPECT_TRUE(effectAtFinish);
}

}  // namespace
