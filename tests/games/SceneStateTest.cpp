// The hidden-object game's scene kept with the player's progress: which
// saved text a restore reads, a save and restore that bring back the scene
// as it was, the scene loaders of the controller, and the remaining time
// handed over a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameBench.h"
#include "app/player/GameProgress.h"
#include "app/player/Profile.h"
#include "games/CurrentGame.h"
#include "games/FindObject.h"
#include "platform/modules/VfsModule.h"
#include "support/MapVfsModule.h"
#include "world/ControllerScenes.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

// A scene of one object of the fixture at (x, 100).
std::string SceneOf(const char* name, int x, int state = 0) {
  // Everything but the name, x and state is fixed, and the object lies in one field with index 0.
  // The name goes into the XML unescaped, so it must be plain text like "lamp".
  return "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
         "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects><object><name>" +
         std::string(name) + "</name><layer>2</layer><position><x>" + std::to_string(x) +
         "</x><y>100</y></position><rotation>0</rotation><hide>0</hide><type>0</type>"
         "<current_state>" +
         std::to_string(state) + "</current_state></object></objects></field></fields></Scene>";
}

// Name, x and state of every object of the scene, in creation order.
std::string Objects() {
  std::string out;
  // Positions are cut to whole numbers, and each entry ends with a space, so a lamp at x 10 in
  // state 0 reads "lamp@10#0 ". A registry without objects gives an empty string.
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& object : field.objects)
      out += object->GetName() + "@" + std::to_string(int(object->position.x)) + "#" +
             std::to_string(object->current_state) + " ";
  return out;
}

// Scenes are loaded into the global registry, and the tests read them back through Objects(). The
// description is shared through a global pointer, so a test changes desc in place, before the call
// that should see it.
class SceneState : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture's descriptions, read once for the scenes below.
    ASSERT_TRUE(bench.LoadScene(SceneOf("lamp", 1), nullptr));
    // Drops the lamp at x 1 again; left in place it would show up in the first Objects() of a
    // test.
    g_WorldObjectRegistry.DeleteAllFields();
    g_CurrentGameDesc = &desc;
  }
  void TearDown() override {
    // The pointer must go before the fixture does, because desc dies with it.
    g_CurrentGameDesc = nullptr;
    // One test sets this to 2; the reset keeps that choice from reaching the next test.
    g_CurrentSubLocation = -1;
  }

  GameBench bench;
  TGame desc;
};

// The three texts differ only in x (10, 20, 30), so the position found after a restore tells which
// of them was read.
TEST_F(SceneState, ARestoreReadsTheTextItsGameAndReplayChoose) {
  TGameProgress record;
  record.scene_text = SceneOf("lamp", 10);
  record.list_scene_text = SceneOf("lamp", 20);
  record.initial_scene_text = SceneOf("lamp", 30);
  const struct {
    bool alone, sub_game, replay;
    const char* expected;
  } cases[] = {
      {false, false, false, "lamp@10#0 "}, {false, false, true, "lamp@20#0 "},
      {false, true, true, "lamp@10#0 "},  // a sub-game keeps its own scene
      {true, false, true, "lamp@30#0 "},  // alone_game wins over replay
      {true, false, false, "lamp@30#0 "},
  };
  // Each round uses a new game and ends with the fields deleted, so Objects() shows only what that
  // round's restore made.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    desc.alone_game = c.alone;
    CFindObject game;
    game.sub_game_flag = c.sub_game;
    EXPECT_TRUE(game.RestoreFromRecord(&record, c.replay));
    EXPECT_EQ(Objects(), c.expected);
    g_WorldObjectRegistry.DeleteAllFields();
  }
  CFindObject game;
  EXPECT_FALSE(game.RestoreFromRecord(nullptr, false));
  // The last row left alone_game set, which would make the restore read the initial text. Now
  // scene_text is the one chosen, and once it is cleared the restore fails although the other two
  // texts are still filled.
  desc.alone_game = false;
  record.scene_text.clear();
  EXPECT_FALSE(game.RestoreFromRecord(&record, false));
}

TEST_F(SceneState, ASavedSceneComesBackAsItWasLeft) {
  const std::string scene =
      "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
      "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects>" +
      [] {
        std::string objects;
        // Gives lamp 100, key 150, lamp 200, key 250, lamp 300. Without the first three, key 250
        // and lamp 300 remain.
        for (int i = 0; i < 5; ++i)
          objects += "<object><name>" + std::string(i % 2 ? "key" : "lamp") +
                     "</name><layer>2</layer><position><x>" + std::to_string(100 + 50 * i) +
                     "</x><y>100</y></position><rotation>0</rotation><hide>0</hide><type>0</type>"
                     "</object>";
        return objects;
      }() +
      "</objects></field></fields></Scene>";
  TGameProgress record;
  std::string left;
  {
    // The inner block ends the game's life before the restore; the registry is expected to be
    // empty after it, so what is found later comes from the record alone.
    auto game = std::make_unique<CFindObject>();
    ASSERT_TRUE(bench.LoadScene(scene, game.get()));
    // Three finds leave the scene.
    int removed = 0;
    for (auto& [id, field] : g_WorldObjectRegistry.fields)
      for (auto it = field.objects.begin(); it != field.objects.end() && removed < 3;) {
        // The iterator moves on before the removal, so it never points at the element being taken
        // out.
        CWorldObject* object = (it++)->get();
        g_WorldObjectRegistry.RemoveObjectFromScene(object, true);
        ++removed;
      }
    // A step of zero seconds, run before the list and the text are taken, so that both describe
    // the same registry.
    g_WorldObjectRegistry.Update(0.0f);
    left = Objects();
    ASSERT_TRUE(game->SaveStateToRecord(record));
    // The plain save leaves the list text alone; only the second save fills it, with the same
    // text.
    EXPECT_TRUE(record.list_scene_text.empty());
    ASSERT_TRUE(game->SaveAltStateToRecord(record));
    EXPECT_EQ(record.list_scene_text, record.scene_text);
    EXPECT_EQ(record.initial_scene_text, record.scene_text);
  }
  EXPECT_EQ(Objects(), "");
  CFindObject restored;
  ASSERT_TRUE(restored.RestoreFromRecord(&record, false));
  EXPECT_EQ(Objects(), left);
  // The literal keeps the comparison above from passing on two empty strings.
  EXPECT_EQ(left, "key@250#0 lamp@300#0 ");
}

TEST_F(SceneState, TheGamesSceneFileIsReadOnlyInsideTheData) {
  bench.location.Write("data/Maps/forest/good.xml", SceneOf("key", 5));
  const struct {
    const char* path;
    bool loads;
  } cases[] = {
      {"data/Maps/forest/good.xml", true},
      {"data/Maps/forest/missing.xml", false},
      {"../forest/good.xml", false},
      {"/etc/hostname", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    desc.path = c.path;
    CFindObject game;
    // Both loaders must agree on each path: LoadGame makes the objects, while LoadGameSceneFile
    // only fills the structure it is given.
    EXPECT_EQ(game.LoadGame(&desc), c.loads);
    EXPECT_EQ(Objects(), c.loads ? "key@5#0 " : "");
    THOScene read;
    EXPECT_EQ(LoadGameSceneFile(desc, read), c.loads);
    g_WorldObjectRegistry.DeleteAllFields();
  }
  CFindObject game;
  EXPECT_FALSE(game.LoadGame(nullptr));
}

TEST_F(SceneState, TheControllersLoadersReadScenesWithoutMakingObjects) {
  THOScene read;
  // The root's name is exact.
  bench.location.Write("data/Maps/forest/lower.xml",
                       "<scene><fields><field><index>0</index><rect><left>0</left><top>0</top>"
                       "<right>9</right><bottom>9</bottom></rect></field></fields></scene>");
  desc.path = "data/Maps/forest/lower.xml";
  EXPECT_FALSE(LoadGameSceneFile(desc, read));

  // A scene only in the pack comes through the file-system module.
  const VfsModuleInterface* saved = g_VfsModule;
  map_vfs::Reset();
  map_vfs::files["data/Maps/forest/packed.xml"] = SceneOf("key", 7);
  g_VfsModule = &map_vfs::kModule;
  desc.path = "data/Maps/forest/packed.xml";
  EXPECT_TRUE(LoadGameSceneFile(desc, read));
  // Put back before the first ASSERT, which would leave the test early with the global still
  // pointing at the map module.
  g_VfsModule = saved;
  ASSERT_EQ(read.fields.size(), 1u);
  ASSERT_EQ(read.fields[0].objects.size(), 1u);
  EXPECT_EQ(read.fields[0].objects[0].name, "key");
  EXPECT_EQ(Objects(), "");

  // The saved texts of the profile: the second copy only stands in for a
  // first one that does not read.
  desc.n = 4;
  g_CurrentSubLocation = 2;
  TGameProgress& progress = bench.Profile().progress.sub_location_progress[2];
  progress.sub_location_number = 2;
  progress.game_texts_outer[4] = SceneOf("lamp", 9);
  // Only the second copy is filled here. An empty first text means there is no saved scene, and
  // the second is not consulted.
  EXPECT_FALSE(LoadSavedScene(desc, read));
  // Now there is a first text, but it breaks off unclosed, so the second copy's lamp is read.
  progress.game_texts[4] = "<Scene><fields>";
  EXPECT_TRUE(LoadSavedScene(desc, read));
  ASSERT_EQ(read.fields.size(), 1u);
  EXPECT_EQ(read.fields[0].objects[0].name, "lamp");
  // With both copies readable the first one wins, hence the key.
  progress.game_texts[4] = SceneOf("key", 3);
  EXPECT_TRUE(LoadSavedScene(desc, read));
  EXPECT_EQ(read.fields[0].objects[0].name, "key");
  EXPECT_EQ(Objects(), "");
}

TEST_F(SceneState, TheTimeLeftSurvivesARestart) {
  CFindObject game;
  game.time_limit = 100;
  game.SetRemainingTime(30);
  EXPECT_EQ(game.elapsed_time, 70.0f);
  EXPECT_EQ(game.GetRemainingTime(), 30);

  // With a second limit the restarted game counts from the same limit.
  CFindObject before;
  before.time_limit = 60;
  before.alt_time_limit = 90.0f;
  before.elapsed_time = 60.0f;
  // At 60 elapsed, 30 left means counting from 90; counted from time_limit nothing would be left.
  ASSERT_EQ(before.GetRemainingTime(), 30);
  CFindObject after;
  after.time_limit = 60;
  after.alt_time_limit = 90.0f;
  // Only the remaining time is handed over, so setting and getting must count from the same limit
  // for 30 to come back as 30.
  after.SetRemainingTime(before.GetRemainingTime());
  EXPECT_EQ(after.GetRemainingTime(), 30);
}

}  // namespace
