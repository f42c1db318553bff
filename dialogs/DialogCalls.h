// What the dialogs the in-game controller drives were asked to do, kept in
// order as short texts ("SetDialogFile a.xml", "LoadConversation 1"), so the
// story can be followed before the dialogs play anything themselves.
#pragma once

#include <string>
#include <vector>

struct TDialogCalls {
  std::vector<std::string> calls;
  void Note(std::string call) { calls.push_back(std::move(call)); }
};
