// The workroom, the village's second puzzle room, played through the real
// program, headless, on the bundled data: the player's save puts them there,
// the room shows its own background, and its three things on the workbench
// are found by clicks until the find list is done.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "games/FindObject.h"

namespace {

class WorkroomScenario : public LoftScenario {};

// The object of that type is in the scene and still waits to be found.
bool Waiting(const std::string& type) {
  CWorldObject* object = LoftObject(type);
  return object && object->IsVisible() && object->current_state == 0;
}

TEST_F(WorkroomScenario, TheWorkbenchsThingsAreFoundUntilTheListIsDone) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<TStep> steps = IntoTheWorkroom(self, frame, true);
  steps.push_back({"the workroom's own background",
                   [] { return LoftFree(); },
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
  steps.push_back({"the find list done",
                   [] {
                     auto* room = dynamic_cast<CFindObject*>(g_CurrentGame);
                     return !room || room->IsGoalReached();
                   },
                   [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

}  // namespace
