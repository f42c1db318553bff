/*
 * Forwards each question to the function pointer installed in g_GameFlowQueries. The pointer is
 * tested at the call, so a question asked before installation, or with only some answers
 * installed, gets a neutral result.
 */
#include "world/GameFlowQueries.h"

TGameFlowQueries g_GameFlowQueries;

bool QuerySystemDialogOpen(const CGameController* controller) {
  return g_GameFlowQueries.isSystemDialogOpen && g_GameFlowQueries.isSystemDialogOpen(controller);
}

// -1 stands both for no installed answer and for no stored state; callers cannot tell them apart.
int QueryGameProgressState(int gameNumber) {
  return g_GameFlowQueries.gameProgressState ? g_GameFlowQueries.gameProgressState(gameNumber) : -1;
}

void AdvanceGameProgressStateOf(int gameNumber) {
  if (g_GameFlowQueries.advanceGameProgressState)
    g_GameFlowQueries.advanceGameProgressState(gameNumber);
}

CWorldObject* QueryGameObjectByType(const std::string& type, CWorldGame* game) {
  return g_GameFlowQueries.findGameObjectByType ? g_GameFlowQueries.findGameObjectByType(type, game)
                                                : nullptr;
}

std::vector<const TGame*> QueryOpenWindowRecords() {
  return g_GameFlowQueries.openWindowRecords ? g_GameFlowQueries.openWindowRecords()
                                             : std::vector<const TGame*>{};
}
