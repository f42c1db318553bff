// The game's mouse cursors: 21 sprites of the main resources chosen by index
// (ECursor), drawn at the mouse by an engine control list while the mouse is
// over the window. -1 and 1 draw none, and the player's system-cursor
// option forces 1.
#pragma once

#include <array>
#include <memory>
#include <string>

class engControlList;
class engQuadSprite;
class engResourceSet;

enum ECursor {
  CUR_NONE = -1,
  CUR_DEFAULT = 0,
  CUR_CUSTOM = 1,  // the system cursor's index: no sprite
  CUR_DEFAULT_LINE = 2,
  CUR_LINK = 3,
  CUR_SHOT = 4,
  CUR_TRANSITION = 5,
  CUR_HAND = 6,
  CUR_LUPA = 7,
  CUR_HAND_FINGER = 8,
  CUR_LUPA_SHEST = 9,
  CUR_01 = 10,
  CUR_10 = 19,
  CUR_WINDOW = 20,
};

class CCursorSet {
 public:
  static constexpr int kCursorCount = 21;

  CCursorSet();
  ~CCursorSet();
  CCursorSet(const CCursorSet&) = delete;
  CCursorSet& operator=(const CCursorSet&) = delete;

  // Takes the cursor sprites from the resources (a missing one stays
  // without sprite) and makes the control list; false for null.
  [[nodiscard]] bool Init(engResourceSet* resources);
  // Chooses the cursor and gives its sprite (or none) to the control list;
  // the index is kept even when it names no sprite. Ignored while held.
  void SetCursor(int index);
  // While held (a system dialog over the game), the cursor stays as it is.
  void SetHold(bool hold) { m_Hold = hold; }
  bool IsHeld() const { return m_Hold; }
  // The index of the sprite name, compared exactly; -1 when none.
  int FindCursor(const std::string& name) const;
  // Deletes the control list and forgets the sprites.
  void Release();

  int GetCurrentCursor() const { return m_CurrentCursor; }
  // The sprite of the chosen cursor; null when it names none.
  engQuadSprite* GetCurrentSprite() const {
    return m_CurrentCursor >= 0 && m_CurrentCursor < kCursorCount
               ? m_Cursors[size_t(m_CurrentCursor)].sprite
               : nullptr;
  }
  // Null before Init and after Release.
  engControlList* GetControlList() const { return m_ControlList.get(); }
  // Once a frame: the control list that draws the cursor is advanced, and
  // drawn. Nothing before Init or after Release.
  void Update(float dt);
  void Render();

 private:
  struct TCursor {
    std::string name;
    engQuadSprite* sprite = nullptr;  // the resource set's
    bool loaded = false;
  };

  std::unique_ptr<engControlList> m_ControlList;
  std::array<TCursor, kCursorCount> m_Cursors;
  int m_CurrentCursor = CUR_DEFAULT;
  bool m_Hold = false;
};

extern CCursorSet g_CursorSet;
