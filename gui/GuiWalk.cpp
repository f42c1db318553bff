#include "gui/GuiWalk.h"

#include <utility>
#include <vector>

#include "media/GuiMutex.h"

namespace {
// Guarded by g_GuiMutex.
int s_Depth = 0;
std::vector<std::shared_ptr<void>> s_Pending;
}  // namespace

CGuiWalk::CGuiWalk() {
  g_GuiMutex->Lock();
  ++s_Depth;
}

CGuiWalk::~CGuiWalk() {
  if (--s_Depth == 0) {
    // Deleting may give up further objects; with no walk running they go at
    // once.
    while (!s_Pending.empty()) std::exchange(s_Pending, {}).clear();
  }
  g_GuiMutex->Unlock();
}

void DeleteAfterWalks(std::shared_ptr<void> object) {
  g_GuiMutex->Lock();
  if (s_Depth > 0)
    s_Pending.push_back(std::move(object));
  else
    object.reset();
  g_GuiMutex->Unlock();
}
