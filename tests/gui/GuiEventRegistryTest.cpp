// The event registry's subscriptions and dispatch order, also when a callback
// subscribes or empties the registry while it is called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GuiEventRegistry.h"

namespace {

// The context that goes with each Hear subscription. It is handed over by address, so it has to
// stay alive as long as a dispatch can reach it, and the listeners of a test share one vector,
// which shows the call order across them.
struct Listener {
  std::string name;
  std::vector<std::string>* heard;
  void* lastSender = nullptr;
};

// The cast is unchecked, so Hear may only be subscribed with a Listener as its context.
void Hear(void* sender, void* context) {
  auto* listener = static_cast<Listener*>(context);
  listener->lastSender = sender;
  listener->heard->push_back(listener->name);
}

class GuiEventRegistryTest : public testing::Test {
 protected:
  CGuiEventRegistry registry;
  std::vector<std::string> heard;
  // Only the addresses serve, as two distinct senders; the values are not read.
  int poster = 0, other = 0;
};

TEST_F(GuiEventRegistryTest, SenderListsBeforeAnySenderListsWithoutRepeats) {
  Listener any{"any", &heard}, own{"own", &heard}, second{"second", &heard};
  // Subscribed before the listeners of the sender itself and still expected after them.
  registry.SubscribeAny(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &any, &Hear);
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster, &own, &Hear);
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster, &own, &Hear);  // kept once
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster, &second, &Hear);
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, nullptr, &second, &Hear);  // ignored

  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster);
  // Had the null sender been taken as any sender, "second" would be heard twice here.
  EXPECT_EQ(heard, (std::vector<std::string>{"own", "second", "any"}));
  EXPECT_EQ(any.lastSender, &poster);

  heard.clear();
  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &other);        // any sender only
  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_HIDDEN, &poster);      // no one listens
  registry.Dispatch(GUI_CHANNEL_INTERFACE, GME_FADER_SHOWN, &poster);  // other channel
  EXPECT_EQ(heard, std::vector<std::string>{"any"});

  registry.Clear();
  heard.clear();
  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster);
  EXPECT_TRUE(heard.empty());
}

// A callback that subscribes another, and one that clears the registry.
struct Chain {
  CGuiEventRegistry* registry;
  Listener* next;
  std::vector<std::string>* heard;
};

void SubscribeNext(void* sender, void* context) {
  auto* chain = static_cast<Chain*>(context);
  chain->heard->push_back("chain");
  // Same channel, event and sender as the running dispatch, so the list grows while it is being
  // walked.
  chain->registry->Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, sender, chain->next, &Hear);
}

void ClearAll(void*, void* context) {
  auto* chain = static_cast<Chain*>(context);
  chain->heard->push_back("clear");
  chain->registry->Clear();
}

TEST_F(GuiEventRegistryTest, CallbacksMaySubscribeOrClearDuringADispatch) {
  Listener late{"late", &heard};
  Chain chain{&registry, &late, &heard};
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster, &chain, &SubscribeNext);
  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &poster);
  // The newcomer is reached by the dispatch that was running when it was added.
  EXPECT_EQ(heard, (std::vector<std::string>{"chain", "late"}));

  heard.clear();
  Listener after{"after", &heard};
  registry.Clear();
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_HIDDEN, &poster, &chain, &ClearAll);
  registry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_HIDDEN, &poster, &after, &Hear);
  registry.SubscribeAny(GUI_CHANNEL_GAME, GME_FADER_HIDDEN, &after, &Hear);
  registry.Dispatch(GUI_CHANNEL_GAME, GME_FADER_HIDDEN, &poster);
  // Clearing ends the dispatch: "after" is lost both from the sender's list and from the
  // any-sender list.
  EXPECT_EQ(heard, std::vector<std::string>{"clear"});
}

}  // namespace
