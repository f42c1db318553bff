#include "dialogs/HintManager.h"

CHintManager g_HintManager;

void CHintManager::Update(float /*dt*/) {}
