/*
 * Defines the interface lock and its fixed pointer; constinit rejects run-time initialisation, so
 * static constructors elsewhere can already use them.
 */
#include "media/GuiMutex.h"

namespace {
constinit CMutexWin s_GuiMutex;
}  // namespace

constinit CMutex* const g_GuiMutex = &s_GuiMutex;
