// The inventory widget: opening and closing, the refill from the profile,
// the slot offsets of the shift lists, the texts, the held item and the
// snapshot key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/player/DeveloperFlags.h"
#include "engine/TranslationTable.h"
#include "gui/Text.h"
#include "gui/hud/InventoryFixture.h"
#include "gui/hud/InventoryWidget.h"
#include "world/WindowState.h"

namespace {

// Runs the whole widget through frames of the loaded layer. Changes to the profile are followed by
// Rebuild() and at least one frame before the state is read, because the opening, the closing and
// the clamp of the window happen in the update.
class InventoryTest : public InventoryFixture {
 protected:
  // Opening and closing share one animation; the "close_spt" picture is what a closed inventory
  // draws at its position (100, 600).
  static constexpr const char* kAnimations =
      "<open_anim>anim_test</open_anim><close_anim>anim_test</close_anim>"
      "<close_spt>spt_select</close_spt>";

  // Frames until the state is reached; false when it never is.
  bool RunUntil(CInventory& widget, int state, int frames = 200) {
    // The state is tested before each frame, so a state already reached costs no frame. The limit
    // keeps a widget that is stuck from hanging the test.
    for (int frame = 0; frame < frames; ++frame) {
      if (widget.GetAppearState() == state) return true;
      Frame(0, 0);
    }
    return widget.GetAppearState() == state;
  }
  // Counts over the whole log, which is not cleared between the steps of a test: a count still at
  // 1 after closing means that closing added no sound.
  int OpenSounds() const {
    const std::vector<std::string> plays = kit.ManagerPlays();
    return int(std::count(plays.begin(), plays.end(), "open_inventory"));
  }
};

TEST_F(InventoryTest, TheFirstItemOpensAndAnEmptyInventoryCloses) {
  CInventory* widget = LoadInventory(kAnimations);
  // With no animation the opening would be over too soon for the IA_OPENING check below.
  ASSERT_NE(widget->GetOpenAnimation(), -1);
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_CLOSED);
  Give("B");
  widget->Rebuild();
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_OPENING);
  EXPECT_TRUE(RunUntil(*widget, IA_OPEN));
  EXPECT_EQ(OpenSounds(), 1);

  Items().clear();
  widget->Rebuild();
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_CLOSING);
  EXPECT_TRUE(RunUntil(*widget, IA_CLOSED));
  Frame(0, 0);
  const std::vector<TDrawn> log = kit.DrawLog();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const TDrawn& d) {
    return d.what == "spt_select" && d.x == 100.0f && d.y == 600.0f;
  })) << "the closed sprite";
  EXPECT_EQ(OpenSounds(), 1);
}

TEST_F(InventoryTest, AnEarlyOpeningWaitsForTheFirstItem) {
  CInventory* widget = LoadInventory(kAnimations);
  widget->SetAppearState(IA_OPENING_EARLY);
  EXPECT_TRUE(RunUntil(*widget, IA_OPEN_WAITING));
  // Without an item the waiting state must last; a few more frames show that it does not run out
  // by itself.
  for (int frame = 0; frame < 5; ++frame) Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_OPEN_WAITING);
  Give("B");
  widget->Rebuild();
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_OPEN);
  EXPECT_EQ(OpenSounds(), 0) << "no sound for an early opening";
}

TEST_F(InventoryTest, MissingAnimationsDoNotHang) {
  // The opening animation has an unknown name and the closing one is not given at all, so both
  // ways of having none are covered.
  CInventory* widget = LoadInventory("<open_anim>no_such</open_anim>");
  EXPECT_EQ(widget->GetOpenAnimation(), -1);
  Give("B");
  widget->Rebuild();
  // Two frames are enough for closed to opening to open, as there is nothing to wait for.
  Frame(0, 0);
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_OPEN);
  Items().clear();
  widget->Rebuild();
  Frame(0, 0);
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_CLOSED);
  widget->SetAppearState(IA_OPENING_EARLY);
  Frame(0, 0);
  EXPECT_EQ(widget->GetAppearState(), IA_OPEN_WAITING);
}

TEST_F(InventoryTest, RebuildKeepsTheFirstVisibleUntilTheNextUpdate) {
  CInventory* widget = LoadInventory();
  GiveNumbered(5);
  widget->Rebuild();
  // Slot 4 is the last of five. After the list shrinks to two, the index lies past the end until a
  // frame brings it back, so code running between the two must not use it as a slot index
  // unchecked.
  widget->SetFirstVisible(4);
  Items().resize(2);
  widget->Rebuild();
  EXPECT_EQ(widget->Slots().size(), 2u);
  EXPECT_EQ(widget->GetFirstVisible(), 4);
  Frame(0, 0);
  EXPECT_EQ(widget->GetFirstVisible(), 0) << "two slots fit the window of three";
}

// The match-3 tutorial hint reads the item added last; the update's clamp of
// the window must not replace it by the first visible slot's name.
TEST_F(InventoryTest, TheUpdateKeepsTheNameOfTheItemAddedLast) {
  CInventory* widget = LoadInventory();
  Give("B");
  widget->Rebuild();
  Give("C");
  // The place -1 means the next free one, and the last argument says whether the arrival effect is
  // started.
  widget->AddObject("C", 1, -1, 0, false);
  ASSERT_EQ(widget->GetCurrentName(), "C");
  Frame(0, 0);
  EXPECT_EQ(widget->GetFirstVisible(), 0);
  EXPECT_EQ(widget->GetCurrentName(), "C");
}

TEST_F(InventoryTest, SlotOffsetsComeFromTheShiftLists) {
  CInventory* widget = LoadInventory();
  g_GameParams.inventory_elements_shift = {{1.0f, 2.0f}, {3.0f, 4.0f}};
  g_GameParams.inventory_elements_shift_revert_xo = {{5.0f, 6.0f}};
  FakeInventoryGame game;
  struct Case {
    int kind;
    int index;
    engVector expected;
  };
  // A game of kind 2 looks in the revert list first. That list has one entry, so index 0 gives (5,
  // 6) while index 1 falls back to the general list and gives (3, 4). Indexes outside both lists,
  // such as 2 and -1, give the default vector.
  for (const Case& c :
       {Case{0, 1, {3.0f, 4.0f}}, Case{0, 2, {}}, Case{0, -1, {}}, Case{2, 0, {5.0f, 6.0f}},
        Case{2, 1, {3.0f, 4.0f}}, Case{1, 0, {1.0f, 2.0f}}}) {
    game.ownerKind = c.kind;
    g_CurrentGame = &game;
    // Filled with 9 beforehand, so an index without an entry must overwrite the value and cannot
    // pass by leaving it alone.
    engVector offset(9.0f, 9.0f);
    widget->GetSlotOffset(c.index, &offset);
    EXPECT_EQ(offset, c.expected) << "kind " << c.kind << ", index " << c.index;
  }
  // Slot 1 now stands at (113, 609): its list entry replaces the step of 70 along the strip and is
  // not added to it.
  g_CurrentGame = nullptr;
  // Named "inventory": each slot at the hot spot plus its own entry.
  EXPECT_EQ(widget->GetSlotPos(1, true), engVector(kSlotX + 3.0f, kSlotY + 4.0f));
}

// A revert game in a window over an ordinary scene: the strip shows the
// items of the game played, the window's, and the scene's again once the
// window has gone.
TEST_F(InventoryTest, TheStripShowsTheItemsOfTheWindowsGameOverTheScene) {
  CInventory* widget = LoadInventory();
  Give("A");
  // The tag 2 ties B to games of kind 2, while A keeps the tag 0 of the scene's game.
  Give("B", 1, 2);
  FakeInventoryGame scene, window;
  window.ownerKind = 2;
  // Rebuilds before reading, since a change of the current game does not refill the slots by
  // itself.
  const auto shown = [widget] {
    widget->Rebuild();
    std::vector<std::string> names;
    for (int i = 0; i < int(widget->Slots().size()); ++i) names.push_back(widget->GetSlotName(i));
    return names;
  };
  g_CurrentGame = &scene;
  EXPECT_EQ(shown(), std::vector<std::string>{"A"});
  // The scene's game stays set; the game in the window takes precedence over it for as long as it
  // is there.
  g_CurrentMiniGame = &window;
  EXPECT_EQ(shown(), std::vector<std::string>{"B"});
  g_CurrentMiniGame = nullptr;
  EXPECT_EQ(shown(), std::vector<std::string>{"A"});
  g_CurrentGame = nullptr;
}

TEST_F(InventoryTest, TheDescriptionTextOfAnEmptyInventory) {
  kit.AddFile("Data/Scripts/System/Translate.xml",
              "<Translates><Word><title>inventory_text_empty</title><value>Nothing yet</value>"
              "</Word></Translates>");
  // The translations have to be loaded before the frame in which the widget looks up its text for
  // having no items.
  ASSERT_TRUE(g_Translations.Load());
  CInventory* widget = LoadInventory();
  Frame(0, 0);
  auto* text = dynamic_cast<CText*>(widget->GetDescriptionText());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), u"Nothing yet");
}

TEST_F(InventoryTest, TheHeldItemIsCentredOnTheMouseAndFollowsTheFlight) {
  CInventory* widget = LoadInventory();
  Give("B");
  widget->Rebuild();
  Frame(130, 615);
  ClickAt(130, 615);
  ASSERT_EQ(widget->GetHoldState(), HS_HOLDING);
  // The slot of a held item is drawn at half opacity, so a fully opaque picture of B can only be
  // the one at the mouse. The answer (-1, -1) stands for "not drawn".
  const auto held = [this]() {
    const std::vector<TDrawn> log = kit.DrawLog();
    const auto it = std::find_if(log.begin(), log.end(), [](const TDrawn& d) {
      return d.what == "spt_64x32" && d.argb == 0xFFFFFFFFu && d.blend == 6;
    });
    return it == log.end() ? engVector(-1.0f, -1.0f) : engVector(it->x, it->y);
  };
  Frame(500, 300);
  // The picture is 64 x 32, so its corner lies at 500 - 32 = 468 and 300 - 16 = 284.
  EXPECT_EQ(held(), engVector(468.0f, 284.0f));
  widget->CancelDrag(true);
  widget->SetReturnRequested(true);
  // An item still tied to the mouse would be drawn at (668, 84) here.
  Frame(700, 100);  // the flight starts where the item was
  EXPECT_EQ(held(), engVector(468.0f, 284.0f));
  Frame(700, 100);
  EXPECT_EQ(held(), widget->GetDragPosition());
  EXPECT_LT(held().x, 468.0f) << "on its way back";
}

TEST_F(InventoryTest, TheSnapshotKeyNeedsDeveloperModeAndPlainFiles) {
  CInventory* widget = LoadInventory();
  ASSERT_NE(widget, nullptr);
  struct Case {
    bool cheats;
    bool pack;
    size_t shots;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 1}}) {
    g_CheatsOn = c.cheats;
    kit.SetHasPack(c.pack);
    kit.Engine().screenshots.clear();
    // One frame without the key comes first, then two with it held: the single picture expected
    // shows that a press counts once, however long it lasts.
    kit.RunFrame({});
    kit.RunFrame({.held = {0x50}});
    kit.RunFrame({.held = {0x50}});
    EXPECT_EQ(kit.Engine().screenshots.size(), c.shots) << c.cheats << c.pack;
    if (c.shots) {
      EXPECT_EQ(kit.Engine().screenshots[0], "fast_snap.jpg");
    }
  }
  // TearDown does not reset this switch, so the test sets it back for those that follow.
  g_CheatsOn = false;
  kit.SetHasPack(false);
}

}  // namespace
