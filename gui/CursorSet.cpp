#include "gui/CursorSet.h"

#include "app/ProfileManager.h"

CCursorSet g_CursorSet;

void CCursorSet::SetCursor(int index) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && profile->options.system_cursor) index = 1;
  m_CurrentCursor = index;
}
