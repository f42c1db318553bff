/*
 * Answers the generic controls' questions from the current game, its description and the world
 * registry. The object holds no state and reads the globals at every call, so it needs no
 * reinstalling when the game changes.
 */
#include "games/GuiGameAnswers.h"

#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiGameContext.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"

namespace {

class CRunningGameAnswers : public IGuiGameContext {
 public:
  // Read from the description, not from the game object as GameType does, so the two can differ
  // while one of them is missing.
  int RecordGameType() const override {
    return g_CurrentGameDesc ? g_CurrentGameDesc->game_type : -1;
  }
  int GameType() const override { return g_CurrentGame ? g_CurrentGame->game_type : -1; }
  void SetGameCursor(int index) override {
    if (g_CurrentGame) g_CurrentGame->cursor_index = index;
  }
  engQuadSprite* LocationSprite(const std::string& name) const override {
    return g_WorldObjectRegistry.GetLocationSprite(name);
  }
  std::string ObjectName(CWorldObject* object) const override {
    return object ? object->GetName() : std::string();
  }
  const THidingObjectDesc* ObjectDescription(CWorldObject* object) const override {
    return object ? object->GetDescription() : nullptr;
  }
};

CRunningGameAnswers g_Answers;

}  // namespace

void InstallGuiGameContext() { SetGuiGameContext(&g_Answers); }
