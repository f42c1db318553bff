// One line on stderr when a scene becomes active or a dialog shows
// ("screen: scene main_menu", "screen: dialog offer_dialog"), so that a
// script driving the program from outside (tools/xplay.py) waits for what
// the screen shows instead of for fixed seconds. Off until the program's
// run turns it on, so unit tests stay quiet.
#pragma once

#include <string_view>

void SetScreenLog(bool on);
// kind: "scene" or "dialog"; name: the scene's or the dialog's name.
void LogScreenState(std::string_view kind, std::string_view name);
