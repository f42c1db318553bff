// The help dialog shown over the main menu and the game; in game it is the
// notepad ("notepad_dialog"), which shows the task groups of the objects.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gui/XDialog.h"

class CGlobalHelpDialog : public CXDialog {
 public:
  // Shows an object group, once.
  void AddObjectGroup(int group) {
    if (std::find(m_ObjectGroups.begin(), m_ObjectGroups.end(), group) == m_ObjectGroups.end())
      m_ObjectGroups.push_back(group);
  }
  void RemoveObjectGroup(int group) { std::erase(m_ObjectGroups, group); }
  // In the order they were added.
  const std::vector<int>& GetObjectGroups() const { return m_ObjectGroups; }

  // Marks the notepad's sub-object of that name as found.
  void MarkObjectFound(const std::string& name) { found_objects.insert(name); }
  std::set<std::string> found_objects;

  // The pages the notepad holds, numbered from 0.
  int GetPageCount() const { return page_count; }
  int page_count = 0;

  // In game: the notepad waits until its opening animation has played, and
  // is released by the opening-ended flag.
  bool waits_for_opening = false;
  bool opening_ended = false;

 private:
  std::vector<int> m_ObjectGroups;
};
