// Walks over control lists, and the deletions they put off: while any walk
// runs, a control, container or resource set given up by a callback (a layer
// released from a button's handler, say) is deleted only once the outermost
// walk has ended, so no walk touches a deleted object.
#pragma once

#include <memory>

#include "engine/Mutex.h"

// Marks a walk for its lifetime; holds g_GuiMutex.
class CGuiWalk {
 public:
  CGuiWalk();
  ~CGuiWalk();
  CGuiWalk(const CGuiWalk&) = delete;
  CGuiWalk& operator=(const CGuiWalk&) = delete;
};

// Deletes the object now, or after the outermost walk when one runs.
void DeleteAfterWalks(std::shared_ptr<void> object);
