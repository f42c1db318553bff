// The workroom, the village's second puzzle room, played through the real
// program, headless, on the bundled data: the player's save puts them there,
// the room shows its own background, and its three things on the workbench
// are found by clicks until the find list is done; the hint button pressed
// after that shows nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "games/FindObject.h"
#include "games/ParticleHint.h"
#include "media/SoundManager.h"

namespace {

class WorkroomScenario : public LoftScenario {};

// The object of that type is in the scene and still waits to be found.
bool Waiting(const std::string& type) {
  CWorldObject* object = LoftObject(type);
  return object && object->IsVisible() && object->current_state == 0;
}

CFindObject* Room() { return dynamic_cast<CFindObject*>(g_CurrentGame); }

TEST_F(WorkroomScenario, TheWorkbenchsThingsAreFoundUntilTheListIsDoneThenNoHint) {
  options.switches = "fast_hint";
  CScript* self = nullptr;
  int hintPresses = 0;
  int frame = 0;
  std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
  steps.push_back({"the workroom's own background", [] { return LoftFree(); },
                   [] {
                     ASSERT_FALSE(g_CurrentGameDesc->Backgrounds.empty());
                     EXPECT_EQ(g_CurrentGameDesc->Backgrounds.front(), "spt_back_workroom");
                   }});
  for (const std::string type : {"hourglass", "inkwell", "scissors"}) {
    steps.push_back({"click the " + type, [type] { return LoftFree() && Waiting(type); },
                     [&, type] {
                       const engVector at = ClickPoint(*LoftObject(type));
                       self->Click(at.x, at.y, frame);
                     }});
    steps.push_back({type + " found", [type] { return !Waiting(type); }, {}});
  }
  steps.push_back({"the find list done and the hint button ready",
                   [] {
                     return Room() && Room()->IsGoalReached() &&
                            ChildShown(GL_HIDING, "right_menu", "ButtonHint");
                   },
                   [&] {
                     hintPresses = g_SoundManager.PlayCount("get_hint");
                     const engVector at = ChildCenter(GL_HIDING, "right_menu", "ButtonHint");
                     self->Click(at.x, at.y, frame);
                   }});
  steps.push_back({"the hint pressed",
                   [&] { return g_SoundManager.PlayCount("get_hint") > hintPresses; },
                   [] {
                     ASSERT_NE(Room(), nullptr);
                     EXPECT_EQ(Room()->hint_target.object, nullptr);
                     EXPECT_EQ(Room()->hint_running, 0);
                     EXPECT_EQ(Room()->hint_effect->GetState(), CParticleHint::kIdle);
                     EXPECT_TRUE(Room()->hint_arrows.empty());
                     RequestQuit();
                   }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

}  // namespace
