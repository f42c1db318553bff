// What the profile dialogs share: when a typed name counts, the profile
// limit, the rank a new player starts with and the main menu's notes.
#pragma once

#include <string>
#include <string_view>

class CXDialog;

// The name without its trailing spaces (only code 32; other white space stays).
std::u16string TrimTrailingSpaces(std::u16string_view name);
// A name keeps at least one character once trailing spaces are gone.
bool IsValidProfileName(std::u16string_view name);
// max_list_profiles, or 5 when it is 0.
int ProfileLimit();
// Whether another profile may be made.
bool BelowProfileLimit();
// The first rank's name; empty without ranks.
std::string FirstRankName();
// A dialog of the main menu's layer by name; null when it has none.
CXDialog* MainMenuDialog(const char* name);
// Shows a main menu dialog when it exists.
void ShowMainMenuDialog(const char* name);
