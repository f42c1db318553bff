// The subscriptions through which controls and services tell their owners of
// events: a plain callback with a context pointer per (channel, event id,
// sender). Posters name themselves as sender; a subscriber hears one sender
// or any sender.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The two channels of events.
enum EGuiEventChannel { GUI_CHANNEL_INTERFACE = 0, GUI_CHANNEL_GAME = 1 };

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

using GuiEventCallback = void (*)(void* sender, void* context);

class CGuiEventRegistry {
 public:
  // Adds the callback for events of that sender (a null sender is ignored),
  // unless the same callback with the same context is already there.
  void Subscribe(int channel, int event, void* sender, void* context, GuiEventCallback callback);
  // The same for events of any sender.
  void SubscribeAny(int channel, int event, void* context, GuiEventCallback callback);
  // Calls the sender's subscribers, then the any-sender ones, each in
  // subscription order. A callback may subscribe or clear the registry while
  // it runs: entries appended to the list being walked are called too.
  void Dispatch(int channel, int event, void* sender);
  // Removes every subscription.
  void Clear();

 private:
  struct TEntry {
    GuiEventCallback callback;
    void* context;
  };
  // Event id, then the sender's address (0: any sender).
  using Key = std::pair<int, uintptr_t>;

  void Add(int channel, Key key, void* context, GuiEventCallback callback);
  void Walk(int channel, Key key, void* sender);

  std::map<int, std::map<Key, std::vector<TEntry>>> m_Subscriptions;
};

extern CGuiEventRegistry g_GuiEventRegistry;
