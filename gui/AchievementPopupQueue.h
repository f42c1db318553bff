// The stack of achievement pop-ups at the side of the hidden-object scene:
// copies of the layer-2 dialog "achiev_dialog", at most two on screen, the
// others waiting until a pop-up has left and the stack has moved up.
#pragma once

#include <vector>

struct TAchievement;
class CXDialog;

class CAchievementPopupQueue {
 public:
  // Shows the achievement now, or queues it when it cannot be shown.
  void Push(TAchievement* achievement);
  // Makes, places and shows one pop-up; false when two are shown or the
  // layer has no "achiev_dialog".
  bool Show(TAchievement* achievement);
  // Deletes the pop-ups removed since the last call, then moves the stack
  // and, once it has settled, shows what waits.
  void Update(float dt);
  // Closes a shown pop-up as ok and takes it off the stack; it is deleted in
  // the next Update, since the pop-up asks for this from its own update.
  // Nothing for a pointer that is not shown.
  void Remove(CXDialog* popup);
  // Moves the shown pop-ups up toward their places; true while any moves.
  bool MovePopups(float dt);
  // The hidden-object layer goes with every copy: nothing shown, waiting or
  // to be deleted is kept.
  void OnLayerReleased();

  const std::vector<CXDialog*>& GetShown() const { return m_Shown; }
  const std::vector<TAchievement*>& GetPending() const { return m_Pending; }
  bool IsMoving() const { return m_Moving; }
  int GetCopyCounter() const { return m_CopyCounter; }

  static constexpr int kMaxShown = 2;
  static constexpr float kMoveSpeed = 800.0f;  // pixels per second

 private:
  // Takes the closed pop-ups out of the layer and deletes them.
  void DeleteRemoved();

  int m_CopyCounter = 0;  // never reset: copies of a run never share a name
  std::vector<CXDialog*> m_Shown;  // highest first
  std::vector<TAchievement*> m_Pending;
  std::vector<CXDialog*> m_Removed;  // closed, still in the layer
  bool m_Moving = false;
};

extern CAchievementPopupQueue g_AchievementPopupQueue;
