// The action a state's mode text selects.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "world/ObjectAction.h"
#include "xml/DescriptionFile.h"
#include "xml/HidingObjectDesc.h"

namespace {

// The match is a case-sensitive substring search: "state:ScrollToBackScreen!" still selects its
// action, while "click" and the empty text give -1. "ClickToInventory" gives ToInventory although
// Click occurs in it too, so ToInventory has to stand before Click in the table.
TEST(ObjectAction, FirstNameOfTheTableThatTheModeContains) {
  struct Case {
    const char* mode;
    int action;
  };
  const Case cases[] = {
      {"Click", static_cast<int>(EObjectAction::Click)},
      // Two names: the table decides, not the text.
      {"MoviePlay Click", static_cast<int>(EObjectAction::Click)},
      {"PersDialog,DialogActive", static_cast<int>(EObjectAction::DialogActive)},
      {"ClickToInventory", static_cast<int>(EObjectAction::ToInventory)},
      {"AviPlayMoviePlay", static_cast<int>(EObjectAction::MoviePlay)},
      {"ToPaint", static_cast<int>(EObjectAction::ToPaint)},
      {"state:ScrollToBackScreen!", static_cast<int>(EObjectAction::ScrollToBackScreen)},
      {"click", -1},
      {"TOPAINT", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(FindObjectActionIndex(c.mode), c.action);
  }
  // An enumerator's value is the index of its name, so the enum and the name table have to keep
  // the same order.
  EXPECT_EQ(g_ObjectActionNames[static_cast<int>(EObjectAction::ToBrush)], "ToBrush");
}

TEST(ObjectAction, ModeReadFromAStateNamingTwoActions) {
  TiXmlDocument document;
  document.Parse("<s><mode>WaitTime then GroupObj</mode><mode_param>m</mode_param></s>");
  ASSERT_NE(document.FirstChildElement(), nullptr);
  TStateHidingObjDesc state;
  EXPECT_TRUE(ReadFromElement(*document.FirstChildElement(), &state));
  // WaitTime comes first in the text, yet GroupObj is chosen.
  EXPECT_EQ(FindObjectActionIndex(state.mode), static_cast<int>(EObjectAction::GroupObj));
  EXPECT_EQ(state.mode_param, "m");
}

}  // namespace
