/*
 * Keeps callbacks in nested maps, from channel to (event, sender) to a list, and calls them on the
 * posting thread with the GUI lock held. Callbacks may subscribe, unsubscribe or post again from
 * inside a dispatch, so removal during one only marks entries, and the outermost dispatch sweeps
 * them out as it ends. Queued removals wait in a list of their own, which subscribing and
 * dispatching work off before anything else.
 */
#include "media/GuiEventRegistry.h"

#include <algorithm>

#include "media/GuiMutex.h"
#include "media/MutexGuard.h"

CGuiEventRegistry g_GuiEventRegistry;

void PostGuiEvent(void* sender, int event) {
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_INTERFACE, event, sender);
}

void CGuiEventRegistry::Subscribe(int channel, int event, void* sender, void* context,
                                  GuiEventCallback callback) {
  CMutexGuard guard(*g_GuiMutex);
  // Older removals must go first, or one queued for this context and event could take away the
  // entry added below.
  ApplyPendingRemovals();
  // A null sender would form address 0, which is the key of the any-sender list.
  if (!sender) return;
  Add(channel, {event, reinterpret_cast<uintptr_t>(sender)}, context, callback);
}

void CGuiEventRegistry::SubscribeAny(int channel, int event, void* context,
                                     GuiEventCallback callback) {
  CMutexGuard guard(*g_GuiMutex);
  ApplyPendingRemovals();
  Add(channel, {event, 0}, context, callback);
}

void CGuiEventRegistry::Add(int channel, Key key, void* context, GuiEventCallback callback) {
  // This may insert a new key even during a dispatch; map nodes do not move, so lists being walked
  // stay where they are.
  std::vector<TEntry>& list = m_Subscriptions[channel][key];
  // Marked entries do not count as held, so a callback that removes itself and subscribes again
  // gets a fresh entry at the end of the list.
  const bool held = std::any_of(list.begin(), list.end(), [&](const TEntry& entry) {
    return !entry.removed && entry.callback == callback && entry.context == context;
  });
  if (!held) list.push_back({callback, context});
}

void CGuiEventRegistry::Dispatch(int channel, int event, void* sender) {
  CMutexGuard guard(*g_GuiMutex);
  // Queued removals stay queued on this path; the next Subscribe applies them before it adds.
  if (m_Subscriptions.empty()) return;
  // Nothing is erased from the maps while a dispatch runs, so the lists
  // walked below stay where they are whatever the callbacks do.
  struct Depth {
    CGuiEventRegistry& registry;
    explicit Depth(CGuiEventRegistry& r) : registry(r) { ++registry.m_DispatchDepth; }
    ~Depth() {
      // This runs at each later return of Dispatch, before the guard releases the lock, since
      // locals are destroyed in reverse order. With one dispatch nested in another the depth goes
      // 1, 2, 1, 0, and only the last step compacts.
      if (--registry.m_DispatchDepth == 0 && registry.m_HasMarked) registry.Compact();
    }
  } depth(*this);
  // The depth is already counted, so these removals only mark their entries; Walk skips them.
  ApplyPendingRemovals();
  auto keys = m_Subscriptions.find(channel);
  if (keys == m_Subscriptions.end()) return;
  // A null sender has no list of its own; key 0 is the any-sender list.
  if (sender) Walk(keys->second, {event, reinterpret_cast<uintptr_t>(sender)}, sender);
  Walk(keys->second, {event, 0}, sender);
}

// By index, reading the length again at every step: callbacks may append to
// the list (and the vector may move) while it is walked.
void CGuiEventRegistry::Walk(KeyMap& keys, Key key, void* sender) {
  auto found = keys.find(key);
  if (found == keys.end()) return;
  std::vector<TEntry>& list = found->second;
  for (size_t i = 0; i < list.size(); ++i) {
    // A copy, so that nothing here refers to the vector's storage once the callback runs.
    const TEntry entry = list[i];
    if (entry.removed || !entry.callback) continue;
    entry.callback(sender, entry.context);
  }
}

bool CGuiEventRegistry::HasSubscribers(int channel, int event, void* sender) const {
  CMutexGuard guard(*g_GuiMutex);
  auto keys = m_Subscriptions.find(channel);
  if (keys == m_Subscriptions.end()) return false;
  // A null sender forms address 0 here and so asks about the any-sender list.
  auto list = keys->second.find({event, reinterpret_cast<uintptr_t>(sender)});
  if (list == keys->second.end()) return false;
  return std::any_of(list->second.begin(), list->second.end(),
                     [](const TEntry& entry) { return !entry.removed && entry.callback; });
}

void CGuiEventRegistry::QueueUnsubscribe(int channel, int event, void* context) {
  CMutexGuard guard(*g_GuiMutex);
  m_Pending.push_back({channel, event, context});
}

void CGuiEventRegistry::ApplyPendingRemovals() {
  while (!m_Pending.empty()) {
    const TRemoval removal = m_Pending.front();
    m_Pending.pop_front();
    auto keys = m_Subscriptions.find(removal.channel);
    // A removal that matches nothing is dropped, not kept for a later subscription.
    if (keys == m_Subscriptions.end()) continue;
    // The first list of the event, any sender, holding the context.
    for (auto list = keys->second.lower_bound({removal.event, 0});
         list != keys->second.end() && list->first.first == removal.event; ++list) {
      auto entry = std::find_if(list->second.begin(), list->second.end(), [&](const TEntry& e) {
        return !e.removed && e.context == removal.context;
      });
      if (entry == list->second.end()) continue;
      RemoveEntry(keys->second, list, size_t(entry - list->second.begin()), true);
      // One queued removal takes one entry: a context that hears the same event from two senders
      // needs two. Leaving the loop is also required because RemoveEntry may have erased the key
      // that the iterator stands on.
      break;
    }
  }
}

void CGuiEventRegistry::RemoveEntry(KeyMap& keys, KeyMap::iterator list, size_t index,
                                    bool dropKey) {
  // A walk may be indexing this list. If entry 0 were erased while entry 1 is being called, entry
  // 2 would slide to index 1 and the walk, going on at 2, would miss it.
  if (m_DispatchDepth > 0) {
    list->second[index].removed = true;
    m_HasMarked = true;
    return;
  }
  list->second.erase(list->second.begin() + static_cast<std::ptrdiff_t>(index));
  if (dropKey && list->second.empty()) keys.erase(list);
}

void CGuiEventRegistry::UnsubscribeAll(void* context) {
  CMutexGuard guard(*g_GuiMutex);
  for (auto& [channel, keys] : m_Subscriptions) {
    for (auto list = keys.begin(); list != keys.end(); ++list) {
      // Backwards, so that erasing keeps the indexes still to visit.
      for (size_t i = list->second.size(); i-- > 0;) {
        const TEntry& entry = list->second[i];
        // The key is kept even when its list empties, because the loop still has to advance this
        // iterator.
        if (!entry.removed && entry.context == context) RemoveEntry(keys, list, i, false);
      }
    }
  }
}

void CGuiEventRegistry::ForgetSender(void* sender) {
  if (!sender) return;
  CMutexGuard guard(*g_GuiMutex);
  const uintptr_t address = reinterpret_cast<uintptr_t>(sender);
  for (auto& [channel, keys] : m_Subscriptions) {
    for (auto list = keys.begin(); list != keys.end(); ++list) {
      // Any-sender lists have address 0 and never match, as a null sender has already returned.
      if (list->first.second != address) continue;
      for (size_t i = list->second.size(); i-- > 0;)
        if (!list->second[i].removed) RemoveEntry(keys, list, i, false);
    }
  }
}

void CGuiEventRegistry::Clear() {
  CMutexGuard guard(*g_GuiMutex);
  m_Pending.clear();
  if (m_DispatchDepth == 0) {
    m_Subscriptions.clear();
    return;
  }
  // Lists further up the stack are still being walked, so the maps must survive; marking is enough
  // to silence the entries until Compact drops them.
  for (auto& [channel, keys] : m_Subscriptions)
    for (auto& [key, list] : keys)
      for (TEntry& entry : list) entry.removed = true;
  m_HasMarked = true;
}

void CGuiEventRegistry::Compact() {
  m_HasMarked = false;
  for (auto channel = m_Subscriptions.begin(); channel != m_Subscriptions.end();) {
    KeyMap& keys = channel->second;
    for (auto list = keys.begin(); list != keys.end();) {
      std::vector<TEntry>& entries = list->second;
      const size_t before = entries.size();
      std::erase_if(entries, [](const TEntry& entry) { return entry.removed; });
      // Only a list emptied by this sweep loses its key; one that was empty before stays and keeps
      // its channel too. Erasing returns the next iterator, so the loop never steps from an erased
      // one.
      list = (entries.empty() && before > 0) ? keys.erase(list) : std::next(list);
    }
    channel = keys.empty() ? m_Subscriptions.erase(channel) : std::next(channel);
  }
}
