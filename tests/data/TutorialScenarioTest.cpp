// The workshop's guide through the real program on the bundled data, as a
// new player meets it: the welcome with its chime, "Yes", the note that
// names a thing of the list, the chest opened, each note closing in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioScript.h"
#include "app/QuitRequest.h"
#include "app/RunGame.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintManager.h"
#include "engine/QuadSprite.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

CWorldObject* FindObject(const std::string& name) {
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      if (object->GetName() == name) return object.get();
  return nullptr;
}

engVector ObjectCentre(CWorldObject& object) {
  engQuadSprite* image = object.GetCurrentImage();
  const engVector size = image ? engVector(image->width, image->height) : engVector();
  return object.GetPosition() + size * 0.5f;
}

// The index of the guide's step the note shows, -1 while none shows.
int ShownStep() {
  if (!Shown(GL_HIDING, "hint_splash") || g_HintManager.Blocks().empty()) return -1;
  const TBlockHint& block = g_HintManager.Blocks().front();
  return block.current_step;
}

class TutorialScenario : public ScenarioTest {};

TEST_F(TutorialScenario, TheGuideWelcomesNamesAFindAndTheChest) {
  CScript* self = nullptr;
  int frame = 0;
  int mapFrames = 0;
  std::vector<TStep> steps = StepsIntoTheVillage(self, frame, [] {
    return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter");
  });
  const auto clickObject = [&](const char* name) {
    CWorldObject* object = FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    const engVector at = ObjectCentre(*object);
    self->Click(at.x, at.y, frame);
  };
  const std::vector<TStep> guide = {
      {"global map", [&] { return ++mapFrames > 150; },
       [&] {
         const engVector at = ChildCenter(GL_HIDING, "global_map_dialog", "enter");
         self->Click(at.x, at.y, frame);
       }},
      // The welcome answered once the workshop's talk and title card, which
      // take the input while open, are gone.
      {"welcome",
       [] {
         return ShownStep() == 0 && ChildShown(GL_HIDING, "hint_splash", "button_yes") &&
                !HasModalDialogs();
       },
       [&] {
         const engVector at = ChildCenter(GL_HIDING, "hint_splash", "button_yes");
         self->Click(at.x, at.y, frame);
       }},
      // The candle is on the find list: a click on it finds it.
      {"the list names the candle", [] { return ShownStep() == 1; },
       [&] { clickObject("candle"); }},
      {"the chest", [] { return ShownStep() == 2; }, [&] { clickObject("chest"); }},
      {"the chest's note closed",
       [] {
         return !g_HintManager.Blocks().empty() && g_HintManager.Blocks()[0].current_step >= 3;
       },
       [] { RequestQuit(); }},
  };
  steps.insert(steps.end(), guide.begin(), guide.end());
  CScript script(std::move(steps));
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

}  // namespace
