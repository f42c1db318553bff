// What the hidden-object game shows of its list and its objects: the
// counter text, the names of the list, the find-then-open click texts, the
// bookkeeping of a find and the pick-up dialog with its flight count.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameBench.h"
#include "app/player/Profile.h"
#include "games/FindObject.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"

namespace {

// Draws nothing and is never hit; the tests need only the state it inherits, such as description,
// visible and hide_object_mutex.
class PlainObject : public CWorldObject {
 public:
  void Render() override {}
  bool HitTest(float, float) override { return false; }
};

// The bench is declared before desc and game, so those two are destroyed first, while the registry
// and the other globals the bench clears are still filled.
class FindListDisplay : public testing::Test {
 protected:
  void SetUp() override {
    // Saved before a test changes the global parameters; PickupDialog switches one on, and
    // TearDown restores the whole struct.
    saved_params = g_GameParams;
    bench.kit.AddManagerSound("find_object");
    // The descriptions of the fixture.
    ASSERT_TRUE(bench.LoadScene("<Scene><fields></fields></Scene>", nullptr));
    // Tests fill desc after this call, for example find_open_objects, and the game is expected to
    // see those later changes.
    game.SetGameDesc(&desc);
  }
  void TearDown() override {
    g_GameParams = saved_params;
    // Showing the pick-up dialog raises this global count, so it would otherwise carry over into
    // the next test.
    g_FlyingObjectCount = 0;
  }
  // A free object of the fixture's description.
  std::unique_ptr<PlainObject> Object(const char* name) {
    auto object = std::make_unique<PlainObject>();
    // The description is shared with the registry: a change made through FindDescription also
    // reaches objects created earlier.
    object->description = g_WorldObjectRegistry.FindDescription(name);
    return object;
  }

  TGameParams saved_params;
  GameBench bench;
  TGame desc;
  CFindObject game;
};

TEST_F(FindListDisplay, TheCounterTellsTheFoundOfTheListed) {
  game.find_count = 12;
  game.listed_count = 5;
  // Of 12 to find, 5 are still listed, so 12 - 5 = 7 are found.
  EXPECT_EQ(game.GetCounterText(), "(7/12)");
}

TEST_F(FindListDisplay, TheNameListHoldsTheTypesWithAnExtraText) {
  // Only key has an entry here. The lamp has a description but no entry, and a null description is
  // answered with false.
  game.find_name_extras = {{"key", "under the bench"}};
  EXPECT_TRUE(game.IsInNameList(g_WorldObjectRegistry.FindDescription("key")));
  EXPECT_FALSE(game.IsInNameList(g_WorldObjectRegistry.FindDescription("lamp")));
  EXPECT_FALSE(game.IsInNameList(nullptr));
}

TEST_F(FindListDisplay, AFindThenOpenObjectTellsItsTextsBeforeAndAfterItsKey) {
  TBlockFindOpen entry;
  entry.find = "key";
  // The object built from the description "lamp" is expected to match "light", so the match does
  // not go by the name passed to FindDescription.
  entry.open = "light";
  entry.find_click_text = "find";
  entry.open_click_text = "open";
  entry.empty_click_text = "locked";
  entry.dlg_pos = engVector(5, 6);
  desc.find_open_objects = {entry};
  const auto key = Object("key");
  const auto lamp = Object("lamp");
  const auto bird = Object("bird");
  // The key tells its text before it is found; the lamp is locked until then and tells the open
  // text after it. The bird and null belong to no entry.
  struct {
    CWorldObject* object;
    bool key_found;
    std::string text;
    bool show, locked;
  } cases[] = {
      {key.get(), false, "find", true, false}, {lamp.get(), false, "locked", false, true},
      {lamp.get(), true, "open", true, false}, {bird.get(), true, "", false, false},
      {nullptr, true, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    game.found_counts.clear();
    if (c.key_found) game.found_counts["key"] = 1;
    // Both start as true, so an expected false shows that the call wrote the flag.
    bool show = true, locked = true;
    engVector at;
    EXPECT_EQ(game.GetFindOpenClickText(c.object, show, locked, at), c.text);
    EXPECT_EQ(show, c.show);
    EXPECT_EQ(locked, c.locked);
    // The position is checked only with a text; for the bird and null it is left open.
    if (!c.text.empty()) {
      EXPECT_EQ(at, engVector(5, 6));
    }
  }
}

TEST_F(FindListDisplay, AFoundObjectCountsItsTypeAndMoneyButASecretNothing) {
  const auto key = Object("key");
  // Set after the key object was made; the find still pays 7 because the object points to this
  // same description.
  g_WorldObjectRegistry.FindDescription("key")->money = 7;
  game.OnObjectFound(key.get());
  EXPECT_EQ(game.found_counts["key"], 1);
  EXPECT_EQ(bench.Profile().progress.money, 7);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"find_object"});

  const auto secret = Object("key");
  // The value -1 is what makes this second key a secret: its type and description are the same as
  // those of the counted one.
  secret->hide_object_mutex = -1;
  game.OnObjectFound(secret.get());
  game.OnObjectFound(nullptr);
  EXPECT_EQ(game.found_counts["key"], 1);
  EXPECT_EQ(bench.Profile().progress.money, 7);
  EXPECT_EQ(bench.Sounds().size(), 1u);
}

class PickupDialog : public FindListDisplay {
 protected:
  void SetUp() override {
    // Must run first: it saves g_GameParams before the next line changes it, and loads the scene
    // whose descriptions supply the key.
    FindListDisplay::SetUp();
    g_GameParams.show_object_pickup_dialog = true;
    game.pickup_description = g_WorldObjectRegistry.FindDescription("key");
    game.pickup_description->on_get_title = "title_token";
    game.pickup_description->on_get_desc = "desc_token";
  }
  // Returns null if the dialog is absent or of another class, so callers assert the result before
  // using it.
  CXDialog* Load(const std::string& children) {
    bench.AddControlFile("Gui/get_object.xml", children);
    EXPECT_TRUE(bench.LoadHud(bench.RightMenu("") +
                              GameBench::Dialog("Get_Object", nullptr, "Gui/get_object.xml")));
    return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "Get_Object"));
  }
};

TEST_F(PickupDialog, WithoutItsBackgroundItStillShowsItsTextsAndKeepsThePosition) {
  CXDialog* dialog = Load(GameBench::Text("title_desc") + GameBench::Text("text_desc"));
  ASSERT_NE(dialog, nullptr);
  // A position other than zero, so that a reset would be noticed.
  game.pickup_pos = engVector(11, 22);
  const auto key = Object("key");
  EXPECT_TRUE(game.ShowObjectPickupDialog(key.get()));
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(game.pickup_pos, engVector(11, 22));
  EXPECT_TRUE(key->visible);
  EXPECT_EQ(g_FlyingObjectCount, 1);
}

TEST_F(PickupDialog, EveryCloseGivesBackTheOpenDialogsFlightCount) {
  CXDialog* dialog = Load(GameBench::Text("title_desc"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(bench.LoadHud(bench.RightMenu("") + bench.ToolbarPanel() +
                            GameBench::Dialog("Get_Object", nullptr, "Gui/get_object.xml")));
  // Looked up again because the HUD was loaded a second time, now with the toolbar panel, before
  // Init.
  dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "Get_Object"));
  ASSERT_TRUE(game.Init());
  for (const char* close : {"cancel", "hide", "ok"}) {
    SCOPED_TRACE(close);
    g_FlyingObjectCount = 0;
    ASSERT_TRUE(game.ShowObjectPickupDialog(nullptr));
    // A frame with the dialog still open must leave the count at 1.
    bench.Frame(game);
    EXPECT_EQ(g_FlyingObjectCount, 1);
    // Hidden as the interface hides it, without a close event.
    if (std::string(close) == "hide") {
      dialog->SetVisible(false);
      g_GuiManager.HideModalDialog(dialog);
    } else {
      dialog->Close(std::string(close) == "ok");
    }
    // The count is read after two frames, so it need not drop in the first one after the close.
    bench.Frame(game);
    bench.Frame(game);
    EXPECT_EQ(g_FlyingObjectCount, 0);
    // Without a description the dialog refuses to show, so the next round needs it set again.
    game.pickup_description = g_WorldObjectRegistry.FindDescription("key");
  }
}

TEST_F(PickupDialog, IsNotShownWithoutItsParameterOrADescription) {
  ASSERT_NE(Load(GameBench::Text("title_desc")), nullptr);
  g_GameParams.show_object_pickup_dialog = false;
  EXPECT_FALSE(game.ShowObjectPickupDialog(nullptr));
  // Switched on again so that the second refusal can come only from the missing description.
  g_GameParams.show_object_pickup_dialog = true;
  game.pickup_description = nullptr;
  EXPECT_FALSE(game.ShowObjectPickupDialog(nullptr));
  EXPECT_EQ(g_FlyingObjectCount, 0);
}

}  // namespace
