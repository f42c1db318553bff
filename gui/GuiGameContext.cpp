/*
 * Keeps the installed-context pointer from ever being null by falling back on a do-nothing object.
 */
#include "gui/GuiGameContext.h"

namespace {

IGuiGameContext g_NoGame;
IGuiGameContext* g_Context = &g_NoGame;

}  // namespace

IGuiGameContext& GuiGameContext() { return *g_Context; }

void SetGuiGameContext(IGuiGameContext* context) { g_Context = context ? context : &g_NoGame; }
