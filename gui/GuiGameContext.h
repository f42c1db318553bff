// What the generic controls ask of the game being played: the record's and
// the game's type, the game's cursor, and the location's sprites and objects
// by name. The games' layer installs the answers (InstallGuiGameContext,
// games/GuiGameAnswers.h); until then no game runs. Main thread only.
#pragma once

#include <string>

class CWorldObject;
class engQuadSprite;
struct THidingObjectDesc;

class IGuiGameContext {
 public:
  virtual ~IGuiGameContext() = default;
  // The game_type of the record being played; -1 while none is.
  virtual int RecordGameType() const { return -1; }
  // The game_type of the running game; -1 while none runs.
  virtual int GameType() const { return -1; }
  // Makes the running game show the cursor; nothing while none runs.
  virtual void SetGameCursor(int /*index*/) {}
  // The current location's sprite of that name; null when there is none.
  virtual engQuadSprite* LocationSprite(const std::string& /*name*/) const { return nullptr; }
  // The name and the description of a world object a row was made from.
  virtual std::string ObjectName(CWorldObject* /*object*/) const { return {}; }
  virtual const THidingObjectDesc* ObjectDescription(CWorldObject* /*object*/) const {
    return nullptr;
  }
};

// The installed answers; the neutral ones while none are.
IGuiGameContext& GuiGameContext();
// Installs the answers (null: the neutral ones again); the object must live
// while installed.
void SetGuiGameContext(IGuiGameContext* context);
