/*
 * Gives the profile dialogs their common answers about names, limits, ranks and main menu dialogs.
 * The functions keep no state and read the managers and game parameters on each call, so the
 * answers follow later changes.
 */
#include "dialogs/ProfileNameRules.h"

#include "app/player/ProfileManager.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/XDialog.h"
#include "xml/GameParams.h"

namespace {

constexpr int kDefaultProfileLimit = 5;

}  // namespace

std::u16string TrimTrailingSpaces(std::u16string_view name) {
  // For "Ann" with two spaces after it end is 2, so three characters stay; a name of spaces only
  // gives npos and an empty result.
  const size_t end = name.find_last_not_of(u' ');
  return std::u16string(end == std::u16string_view::npos ? std::u16string_view()
                                                         : name.substr(0, end + 1));
}

bool IsValidProfileName(std::u16string_view name) { return !TrimTrailingSpaces(name).empty(); }

int ProfileLimit() {
  return g_GameParams.max_list_profiles == 0 ? kDefaultProfileLimit
                                             : g_GameParams.max_list_profiles;
}

bool BelowProfileLimit() { return int(g_ProfileManager.GetProfiles().size()) < ProfileLimit(); }

std::string FirstRankName() {
  const auto& ranks = g_ProfileManager.GetRanks();
  return ranks.empty() ? std::string() : ranks.front().Name;
}

CXDialog* MainMenuDialog(const char* name) {
  // Null also comes back when the dialog found is not a CXDialog.
  return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_MAIN_MENU, name));
}

void ShowMainMenuDialog(const char* name) {
  if (CXDialog* dialog = MainMenuDialog(name)) dialog->Show();
}
