// The real program's wiring on the bundled data: one run through start-up,
// the menu, 100 frames of the village and shutdown, with every service's
// calls recorded. A service that is never made, advanced, drawn or released,
// or one that misses a frame of the village, is a step of start-up, the
// frame, the drawing or shutdown that is not wired.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "engine/ServiceTrace.h"
#include "games/CurrentGame.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"

namespace {

constexpr int kVillageFrames = 100;

// What the services told, by service and kind of call: the frames in which
// they did (0: before the first frame was shown).
struct TCalls {
  std::mutex lock;
  int frame = 0;  // the frame being made: the last one shown plus one
  std::map<std::pair<std::string, EServiceCall>, std::set<int>> frames;

  static TCalls& Get() {
    static TCalls calls;
    return calls;
  }
  static void Record(const char* service, EServiceCall call) {
    TCalls& calls = Get();
    const std::lock_guard hold(calls.lock);
    calls.frames[{service, call}].insert(calls.frame);
  }
  bool Any(const std::string& service, EServiceCall call) {
    const std::lock_guard hold(lock);
    return frames.count({service, call}) != 0;
  }
  // The frames of [first, last] in which the service did not make the call.
  std::vector<int> Missed(const std::string& service, EServiceCall call, int first, int last) {
    const std::lock_guard hold(lock);
    std::vector<int> missed;
    const std::set<int>& made = frames[{service, call}];
    for (int f = first; f <= last; ++f)
      if (!made.count(f)) missed.push_back(f);
    return missed;
  }
};

const char* CallName(EServiceCall call) {
  switch (call) {
    case EServiceCall::Created:
      return "made";
    case EServiceCall::Updated:
      return "advanced";
    case EServiceCall::Drawn:
      return "drawn";
    case EServiceCall::Released:
      return "released";
  }
  return "?";
}

constexpr int kAlt = 18, kEnter = 13;

// Alt held while Enter goes down and up; Alt goes up with Enter.
void AltEnter(CScript& script, int shown) {
  PostWindowEvent(platEventType::KeyDown, kAlt, 0, 0);
  script.Key(kEnter, shown);
}

class Wiring : public ScenarioTest {
 protected:
  Wiring() {
    TCalls& calls = TCalls::Get();
    calls.frames.clear();
    calls.frame = 0;
    g_ServiceTracer = &TCalls::Record;
  }
  ~Wiring() override { g_ServiceTracer = nullptr; }
};

TEST_F(Wiring, EveryServiceIsMadeAdvancedDrawnAndReleased) {
  TCalls& calls = TCalls::Get();
  CScript* self = nullptr;
  int frame = 0;
  int villageFrom = 0;
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  const std::vector<TStep> village = {
      {"global map", [] { return ChildShown(GL_HIDING, "global_map_dialog", "enter"); },
       [&] {
         const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
         self->Click(at.x, at.y, frame);
       }},
      {"village", [] { return g_CurrentGame != nullptr && !HasModalDialogs(); },
       [&] { villageFrom = frame + 1; }},
      // Alt+Enter to full screen and back: the device is reset twice, and
      // the device listeners are told.
      {"full screen", [] { return true; }, [&] { AltEnter(*self, frame); }},
      {"window", [] { return true; }, [&] { AltEnter(*self, frame); }},
      {"alt up", [] { return true; }, [] { PostWindowEvent(platEventType::KeyUp, kAlt, 0, 0); }},
      {"100 frames", [&] { return frame >= villageFrom + kVillageFrames - 1; },
       [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), village.begin(), village.end());
  CScript script(std::move(steps));
  self = &script;
  const std::function<void(int)> run = script.Observer(frame);
  options.frameObserver = [&](int shown) {
    {
      const std::lock_guard hold(calls.lock);
      calls.frame = shown + 1;
    }
    run(shown);
  };
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();

  constexpr EServiceCall C = EServiceCall::Created, U = EServiceCall::Updated,
                         D = EServiceCall::Drawn, R = EServiceCall::Released;
  struct TService {
    const char* name;
    std::vector<EServiceCall> inTheRun;    // at least once from start to shutdown
    std::vector<EServiceCall> everyFrame;  // in each frame of the village
  };
  // The menu draws the storm's light and the falling leaves; the village has
  // neither, but the frame advances the lights all the same.
  const TService services[] = {
      {"sound manager", {C, U, R}, {U}},
      {"animations", {C, U, D, R}, {U, D}},
      {"particles", {C, U, D, R}, {U, D}},
      {"lights", {C, U, D, R}, {U}},
      {"wind", {C, U, D, R}, {}},
      {"cursor set", {C, U, D, R}, {U, D}},
      {"listeners", {C, R}, {}},
      {"registry", {C, U, D, R}, {U, D}},
      {"controller", {C, U, D, R}, {U, D}},
  };
  ASSERT_GT(villageFrom, 0);
  const int villageTo = villageFrom + kVillageFrames - 1;
  for (const TService& service : services) {
    SCOPED_TRACE(service.name);
    for (EServiceCall call : service.inTheRun)
      EXPECT_TRUE(calls.Any(service.name, call)) << "never " << CallName(call);
    for (EServiceCall call : service.everyFrame) {
      const std::vector<int> missed = calls.Missed(service.name, call, villageFrom, villageTo);
      EXPECT_TRUE(missed.empty()) << "not " << CallName(call) << " in " << missed.size()
                                  << " of the village's frames, the first " << missed.front();
    }
  }
}

}  // namespace
