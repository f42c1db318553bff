// The game's mouse cursors: which of the cursor sprites is drawn at the
// mouse, chosen by index (ECursor; -1 and 1 draw none).
#pragma once

class CCursorSet {
 public:
  // Chooses the cursor; while the current profile asks for the system
  // cursor every choice becomes 1.
  void SetCursor(int index);
  int GetCurrentCursor() const { return m_CurrentCursor; }

 private:
  int m_CurrentCursor = 0;
};

extern CCursorSet g_CursorSet;
