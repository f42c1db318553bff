// What the toolbar and the palette ask of the in-game controller and the
// world registry. The controller installs its answers when it binds itself;
// an answer not installed is neutral (no system dialog, no progress state,
// no object, no window).
#pragma once

#include <string>
#include <vector>

class CWorldGame;
class CGameController;
class CWorldObject;
struct TGame;

struct TGameFlowQueries {
  // The exit, menu or settings dialog is shown; a null controller asks the
  // bound one.
  bool (*isSystemDialogOpen)(const CGameController* controller) = nullptr;
  // The stored progress state of that game of the current sub-location; -1
  // when none.
  int (*gameProgressState)(int gameNumber) = nullptr;
  // Moves that game's stored progress state on by one (a window game's top
  // view done).
  void (*advanceGameProgressState)(int gameNumber) = nullptr;
  // The first object of the fields the game owns whose description type is
  // the text.
  CWorldObject* (*findGameObjectByType)(const std::string& type, CWorldGame* game) = nullptr;
  // The records of the games in the open mini-game windows of the current
  // game record.
  std::vector<const TGame*> (*openWindowRecords)() = nullptr;
};

extern TGameFlowQueries g_GameFlowQueries;

bool QuerySystemDialogOpen(const CGameController* controller);
int QueryGameProgressState(int gameNumber);
void AdvanceGameProgressStateOf(int gameNumber);
CWorldObject* QueryGameObjectByType(const std::string& type, CWorldGame* game);
std::vector<const TGame*> QueryOpenWindowRecords();
