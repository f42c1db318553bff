#include "gui/GuiEventRegistry.h"

#include <algorithm>

CGuiEventRegistry g_GuiEventRegistry;

void CGuiEventRegistry::Subscribe(int channel, int event, void* sender, void* context,
                                  GuiEventCallback callback) {
  if (!sender) return;
  Add(channel, {event, reinterpret_cast<uintptr_t>(sender)}, context, callback);
}

void CGuiEventRegistry::SubscribeAny(int channel, int event, void* context,
                                     GuiEventCallback callback) {
  Add(channel, {event, 0}, context, callback);
}

void CGuiEventRegistry::Add(int channel, Key key, void* context, GuiEventCallback callback) {
  std::vector<TEntry>& list = m_Subscriptions[channel][key];
  const bool held = std::any_of(list.begin(), list.end(), [&](const TEntry& entry) {
    return entry.callback == callback && entry.context == context;
  });
  if (!held) list.push_back({callback, context});
}

void CGuiEventRegistry::Dispatch(int channel, int event, void* sender) {
  // A null sender has no list of its own; key 0 is the any-sender list.
  if (sender) Walk(channel, {event, reinterpret_cast<uintptr_t>(sender)}, sender);
  Walk(channel, {event, 0}, sender);
}

// The list is found again before every call, since a callback may add to it
// or empty the registry under the walk.
void CGuiEventRegistry::Walk(int channel, Key key, void* sender) {
  for (size_t i = 0;; ++i) {
    auto keys = m_Subscriptions.find(channel);
    if (keys == m_Subscriptions.end()) return;
    auto list = keys->second.find(key);
    if (list == keys->second.end() || i >= list->second.size()) return;
    const TEntry entry = list->second[i];
    if (entry.callback) entry.callback(sender, entry.context);
  }
}

void CGuiEventRegistry::Clear() { m_Subscriptions.clear(); }
