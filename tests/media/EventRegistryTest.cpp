// The event registry: the order in which subscribers hear an event, queued
// and immediate removals, removals made while a dispatch walks the lists, and
// a second thread subscribing while the main thread dispatches.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "media/GuiEventRegistry.h"

namespace {

// A subscriber that writes its name into the shared log when called, then
// runs its action (if any) with the registry.
struct Listener {
  std::string name;
  std::vector<std::string>* heard = nullptr;
  std::function<void(void* sender)> action = {};
  void* lastSender = nullptr;
};

void Hear(void* sender, void* context) {
  auto* listener = static_cast<Listener*>(context);
  listener->lastSender = sender;
  listener->heard->push_back(listener->name);
  if (listener->action) listener->action(sender);
}

void HearToo(void* sender, void* context) { Hear(sender, context); }

class EventRegistryTest : public testing::Test {
 protected:
  Listener Make(const std::string& name) { return Listener{name, &heard}; }
  void Post(int event = GE_ACTIVATE, void* sender = nullptr) {
    registry.Dispatch(GUI_CHANNEL_INTERFACE, event, sender ? sender : &poster);
  }
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

  CGuiEventRegistry registry;
  std::vector<std::string> heard;
  int poster = 0, other = 0;
};

using Names = std::vector<std::string>;

TEST_F(EventRegistryTest, OrderOfSubscribersAndDuplicates) {
  Listener any = Make("any"), own = Make("own"), second = Make("second");
  registry.SubscribeAny(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &any, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &own, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &own, &Hear);  // kept once
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &own, &HearToo);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &second, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, nullptr, &second, &Hear);  // ignored

  Post();
  // Sender-specific first, in subscription order; another callback with the
  // same context is a second entry.
  EXPECT_EQ(Take(), (Names{"own", "own", "second", "any"}));
  EXPECT_EQ(any.lastSender, &poster);

  Post(GE_ACTIVATE, &other);                                  // any sender only
  Post(GE_HOVER);                                             // no one listens
  registry.Dispatch(GUI_CHANNEL_GAME, GE_ACTIVATE, &poster);  // other channel
  Post(GE_UNUSED_5);
  EXPECT_EQ(Take(), Names{"any"});
}

TEST_F(EventRegistryTest, EntryAppendedDuringTheWalkIsCalledInTheSameDispatch) {
  Listener late = Make("late"), first = Make("first");
  first.action = [&](void* sender) {
    registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, sender, &late, &Hear);
  };
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &first, &Hear);
  Post();
  EXPECT_EQ(Take(), (Names{"first", "late"}));
}

TEST_F(EventRegistryTest, QueuedRemovals) {
  // A callback that queues its own removal is heard now, not next time.
  Listener self = Make("self"), stays = Make("stays");
  self.action = [&](void*) {
    registry.QueueUnsubscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &self);
  };
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &self, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &stays, &Hear);
  Post();
  EXPECT_EQ(Take(), (Names{"self", "stays"}));
  Post();
  EXPECT_EQ(Take(), Names{"stays"});

  // Two queued removals of one context remove two entries, the first in key
  // order (event, then sender) first; nothing happens before the next
  // subscription or dispatch.
  registry.Clear();
  Listener twice = Make("twice");
  registry.SubscribeAny(GUI_CHANNEL_INTERFACE, GE_HOVER, &twice, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster, &twice, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster, &twice, &HearToo);
  registry.QueueUnsubscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, &twice);
  registry.QueueUnsubscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, &twice);
  EXPECT_TRUE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster));
  Post(GE_HOVER);
  EXPECT_EQ(Take(), (Names{"twice"}));  // the entry of poster, with HearToo, is left
  EXPECT_TRUE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster));
  Post(GE_HOVER, &other);
  EXPECT_TRUE(Take().empty());
}

TEST_F(EventRegistryTest, QueuedRemovalThatEmptiesTheWalkedListDuringASubscription) {
  Listener alone = Make("alone"), elsewhere = Make("elsewhere"), any = Make("any");
  alone.action = [&](void* sender) {
    registry.QueueUnsubscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &alone);
    // Applies the removal above, which empties the list being walked.
    registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, sender, &elsewhere, &Hear);
  };
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &alone, &Hear);
  registry.SubscribeAny(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &any, &Hear);
  Post();
  EXPECT_EQ(Take(), (Names{"alone", "any"}));
  EXPECT_FALSE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster));
  Post();
  Post(GE_HOVER);
  EXPECT_EQ(Take(), (Names{"any", "elsewhere"}));
}

TEST_F(EventRegistryTest, RemovalsFromInsideACallbackAreNeverCalledAgain) {
  Listener remover = Make("remover"), victim = Make("victim"), after = Make("after");
  remover.action = [&](void*) { registry.UnsubscribeAll(&victim); };
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &remover, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &victim, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &after, &Hear);
  registry.SubscribeAny(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &victim, &Hear);
  Post();
  EXPECT_EQ(Take(), (Names{"remover", "after"}));
  // The victim may subscribe again afresh.
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &victim, &Hear);
  Post();
  EXPECT_EQ(Take(), (Names{"remover", "after"}));  // and is removed again by the remover

  // A clear from inside: nobody further, in this list or the any-sender
  // list, and the registry is empty afterwards. A nested dispatch inside the
  // callback keeps the lists until the outer one ends.
  registry.Clear();
  Listener clearer = Make("clearer"), late = Make("late"), nested = Make("nested");
  clearer.action = [&](void* sender) {
    registry.Dispatch(GUI_CHANNEL_INTERFACE, GE_HOVER, sender);
    registry.Clear();
    registry.Dispatch(GUI_CHANNEL_INTERFACE, GE_HOVER, sender);
  };
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &clearer, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster, &late, &Hear);
  registry.SubscribeAny(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &late, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster, &nested, &Hear);
  Post();
  EXPECT_EQ(Take(), (Names{"clearer", "nested"}));
  Post();
  Post(GE_HOVER);
  EXPECT_TRUE(Take().empty());
}

TEST_F(EventRegistryTest, HasSubscribersCountsOnlyTheSendersLiveCallbacks) {
  Listener a = Make("a"), b = Make("b");
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CLICK_INSIDE, &poster, &a, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CLICK_OPAQUE, &poster, &a, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CLICK_OPAQUE, &poster, &b, &Hear);
  registry.Subscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster, &b, nullptr);
  registry.SubscribeAny(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &a, &Hear);
  EXPECT_TRUE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_CLICK_INSIDE, &poster));
  EXPECT_FALSE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_HOVER, &poster));  // null callback
  EXPECT_FALSE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, &poster));  // any only
  EXPECT_FALSE(registry.HasSubscribers(GUI_CHANNEL_GAME, GE_CLICK_INSIDE, &poster));

  registry.UnsubscribeAll(&a);
  EXPECT_FALSE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_CLICK_INSIDE, &poster));
  EXPECT_TRUE(registry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_CLICK_OPAQUE, &poster));
  Post(GE_CLICK_OPAQUE);
  Post(GE_HOVER);  // a null callback is never called
  EXPECT_EQ(Take(), Names{"b"});
}

void Count(void*, void* context) { ++*static_cast<std::atomic<int>*>(context); }

// The scene loader subscribes while the main thread's fader dispatches.
TEST(EventRegistryThreadTest, SubscribingFromASecondThreadWhileDispatching) {
  constexpr int kSubscriptions = 10000;
  CGuiEventRegistry registry;
  int sender = 0;
  std::vector<std::atomic<int>> calls(kSubscriptions);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int i = 0; i < kSubscriptions; ++i)
      registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &sender, &calls[size_t(i)], &Count);
    done = true;
  });
  int dispatches = 0;
  while (!done) {
    registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &sender);
    ++dispatches;
    std::this_thread::yield();
  }
  loader.join();
  for (auto& c : calls) c = 0;
  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &sender);
  for (int i = 0; i < kSubscriptions; ++i) ASSERT_EQ(calls[size_t(i)], 1) << i;
  EXPECT_GT(dispatches, 0);
}

}  // namespace
