// The subscriptions through which controls and services tell their owners of
// events: a plain callback with a context pointer per (channel, event id,
// sender). Posters name themselves as sender; a subscriber hears one sender
// or any sender. Every operation holds g_GuiMutex, also across a dispatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

// The two channels of events.
enum EGuiEventChannel { GUI_CHANNEL_INTERFACE = 0, GUI_CHANNEL_GAME = 1 };

// Events of the interface channel; the sender is the control.
enum EGuiEvent {
  GE_ACTIVATE = 0,
  GE_CLICK_INSIDE = 1,
  GE_CLICK_OPAQUE = 2,
  GE_HOVER = 3,
  GE_ITEM_DOUBLE_CLICK = 4,
  GE_UNUSED_5 = 5,  // no control posts it
  GE_DIALOG_OK = 6,
  GE_DIALOG_CANCEL = 7,
  GE_EDIT_ACCEPT = 8,
  GE_EDIT_CANCEL = 9,
  GE_CHAR_ADDED = 10,
  GE_CHAR_DELETED = 11,
  GE_CARET_MOVED = 12,
  GE_ITEM_REMOVED = 13,
  GE_VALUE_CHANGED = 14,
  GE_ITEM_DROPPED = 15,
  GE_ITEM_DRAGGED = 16,
  GE_ITEM_HOVERED = 17,
  GE_DRAG_CANCELLED = 18,
};
inline constexpr int kGuiEventCount = 19;

// Events of the game channel.
enum EGameEvent {
  GME_FADER_SHOWN = 0,
  GME_FADER_HIDDEN = 1,
  GME_PARTICLE_HINT_DONE = 2,
  GME_OBJECT_TO_INVENTORY = 3,
  GME_DRAG_ENDED = 4,
  GME_DRAG_ENDED_IN_GAME = 5,
  GME_HINT_STEPS_DONE = 6,
  GME_HINT_CLOSED = 7,
};
inline constexpr int kGameEventCount = 8;

using GuiEventCallback = void (*)(void* sender, void* context);

class CGuiEventRegistry {
 public:
  // Applies the queued removals, then adds the callback for events of that
  // sender (a null sender is ignored), unless the same callback with the
  // same context is already there.
  void Subscribe(int channel, int event, void* sender, void* context, GuiEventCallback callback);
  // The same for events of any sender.
  void SubscribeAny(int channel, int event, void* context, GuiEventCallback callback);
  // Applies the queued removals, then calls the sender's subscribers and
  // then the any-sender ones, each list in subscription order. An entry
  // appended to a list while it is walked is called in the same dispatch; an
  // entry removed while a dispatch runs is never called again.
  void Dispatch(int channel, int event, void* sender);
  // Whether the sender's own list holds a callback; the any-sender list is
  // not consulted.
  bool HasSubscribers(int channel, int event, void* sender) const;
  // Queues the removal of one entry of that context for the event (the
  // first in key order); the next subscription or dispatch applies it.
  void QueueUnsubscribe(int channel, int event, void* context);
  // Removes every entry of the context at once.
  void UnsubscribeAll(void* context);
  // Removes the lists of events that sender posts: a destroyed sender's
  // address may be reused by a new one, which must not inherit them.
  void ForgetSender(void* sender);
  // Removes every subscription and queued removal.
  void Clear();

 private:
  struct TEntry {
    GuiEventCallback callback;
    void* context;
    bool removed = false;  // while a dispatch runs, removal only marks
  };
  // Event id, then the sender's address (0: any sender).
  using Key = std::pair<int, uintptr_t>;
  using KeyMap = std::map<Key, std::vector<TEntry>>;
  struct TRemoval {
    int channel;
    int event;
    void* context;
  };

  void Add(int channel, Key key, void* context, GuiEventCallback callback);
  void ApplyPendingRemovals();
  // Removes the entry now, or marks it while a dispatch runs; a list emptied
  // now loses its key when dropKey is set.
  void RemoveEntry(KeyMap& keys, KeyMap::iterator list, std::size_t index, bool dropKey);
  void Walk(KeyMap& keys, Key key, void* sender);
  // After the outermost dispatch: drops marked entries, and the lists and
  // channels they leave empty.
  void Compact();

  std::map<int, KeyMap> m_Subscriptions;
  std::deque<TRemoval> m_Pending;
  int m_DispatchDepth = 0;
  bool m_HasMarked = false;
};

extern CGuiEventRegistry g_GuiEventRegistry;

// A control posts an interface event naming itself as the sender.
void PostGuiEvent(void* sender, int event);
