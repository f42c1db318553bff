// Scene documents against the world-object registry: capture, text and
// re-creation, owner filters, damaged documents, the scene hand-over, saved
// state checks and the per-user scene copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/player/GamePath.h"
#include "games/BaseGame.h"
#include "media/LayeredMovieLibrary.h"
#include "platform/files/DataRoot.h"
#include "support/GuiTestKit.h"
#include "support/SoundEngineDouble.h"
#include "support/TempDir.h"
#include "world/AnimWorldObject.h"
#include "world/MovieWorldObject.h"
#include "world/SceneWorldObjects.h"
#include "world/UserSceneFile.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

// Adds nothing to the base game: the tests need games only as distinct owners of fields.
class TestGame : public CBaseGame {};

CWorldObjectRegistry& Registry() { return g_WorldObjectRegistry; }

// Builds one object element at position (1, 2), unrotated and not hidden. The extra text goes in
// after the type as raw XML, which is how a test adds a tag such as current_state. Nothing is
// escaped here, so names must be plain text.
std::string Object(const char* name, int type, const char* extra = "") {
  return std::string("<object><name>") + name +
         "</name><position><x>1</x><y>2</y></position><rotation>0</rotation><hide>0</hide><type>" +
         std::to_string(type) + "</type>" + extra + "</object>";
}
// Puts the rect ahead of the objects, the order the reader depends on;
// ObjectsBeforeRectCreatesNothing spells out the reverse order by hand. An empty objects string
// still leaves an objects element in the field.
std::string Field(int index, const std::string& objects) {
  return "<field><index>" + std::to_string(index) +
         "</index><rect><left>0</left><top>0</top><right>50</right><bottom>60</bottom></rect>"
         "<objects>" +
         objects + "</objects></field>";
}
// The root name is a parameter so that a test can get it wrong. The fields element carries no size
// attribute, unlike saved text, and loads all the same.
std::string Scene(const std::string& fields, const char* root = "Scene") {
  return std::string("<?xml version=\"1.0\" ?><") + root + "><fields>" + fields + "</fields></" +
         root + ">";
}

// A stand-in archive of one file, counting reads and frees.
struct OneFileArchive {
  // The two functions take no context argument, so the file and the counter are static. They
  // outlive a test, so a test has to set all three before it loads.
  static inline std::string name;
  static inline std::string text;
  static inline int frees = 0;
  static void* Read(const char* path, std::uint32_t* size) {
    if (name != path) return nullptr;
    // The extra byte holds the terminating zero, while the reported size leaves it out. The buffer
    // comes from malloc because Free gives it back with std::free.
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    if (size) *size = static_cast<std::uint32_t>(text.size());
    return buffer;
  }
  static void Free(void* buffer) {
    ++frees;
    std::free(buffer);
  }
};

class SceneDocument : public testing::Test {
 protected:
  // An animated object needs an animation the library knows ("anim_test").
  GuiTestKit m_Kit;
  // Moves the working folder into the temporary one, so files written through m_Dir and files
  // named by the loaders meet there. The descriptions are chosen for their states: vase has three,
  // of which only state 1 has a sound, and lamp has none.
  void SetUp() override {
    // Scene files are named relative to the working folder, the default root.
    SetDataRoot({});
    m_OldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    InstallSceneWorld();
    g_SoundManager.AddSoundSetting("hum", "Sounds/hum.ogg");
    THidingObjectDesc vase;
    vase.name = "vase";
    vase.layer = 4;
    vase.states.resize(3);
    vase.states[1].sound_fx = "hum";
    vase.states[1].loop_sound = true;
    Registry().AddDescription(vase);
    THidingObjectDesc lamp;
    lamp.name = "lamp";
    lamp.layer = 2;
    Registry().AddDescription(lamp);
    THidingObjectDesc bird;
    bird.name = "bird";
    // The animation named here has to be one the library knows, or no bird could be made from this
    // description.
    bird.animation_descs = {{"idle", {"anim_test"}, {}}};
    Registry().AddDescription(bird);
    g_LayeredMovieLibrary.AddDescription("clock_movie", TTamselMovie{});
  }
  // The registry, the movie library and the hand-over are global, so anything left in them would
  // reach the next test. The working folder is put back here because m_Dir is destroyed only after
  // TearDown has run.
  void TearDown() override {
    g_SceneHandoverGame = g_SceneHandoverTarget = TGameRef();
    Registry().DeleteAllFields();
    Registry().Clear();
    g_LayeredMovieLibrary.Clear();
    SetSceneWorld(nullptr);
    std::filesystem::current_path(m_OldDir);
  }

  // Gives the rect four different edges, so a swapped pair would show after a reload. The registry
  // owns the field and numbers it: in a fresh registry the first is 1, the next 2.
  static TWorldFieldGroup* AddField(CBaseGame* owner) {
    TWorldField field;
    field.rect = {10, 20, 300, 400};
    return Registry().AddField(field, owner);
  }
  // The field owns the new object, so the returned pointer is good only until that field is
  // deleted.
  static CWorldObject* Make(TWorldFieldGroup* field, const char* name, int kind, int layer = 0,
                            bool loop = false) {
    CWorldObject* object = Registry().CreateObject(name, kind, field, layer, loop);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  // The owner's placements, sorted by name, without description references.
  static std::vector<THOObject> Placements(CBaseGame* owner) {
    std::vector<TWorldField> fields;
    CaptureGameWorldObjects(fields, owner);
    std::vector<THOObject> all;
    for (const TWorldField& field : fields)
      for (THOObject object : field.objects) {
        // The comparison is meant for the placed values, and a pointer is not one of them.
        object.description = nullptr;
        all.push_back(object);
      }
    std::sort(all.begin(), all.end(),
              [](const THOObject& a, const THOObject& b) { return a.name < b.name; });
    return all;
  }
  static std::string SaveText(CBaseGame* owner) {
    std::unique_ptr<char[]> text;
    EXPECT_TRUE(SaveSceneToText(&text, owner));
    return text ? text.get() : "";
  }
  // A file that cannot be opened gives an empty string, so a check for text that should be present
  // fails rather than crashes.
  static std::string ReadFile(const char* path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Counts over the fields of all owners, not those of one game as Placements does.
  static size_t ObjectCount() {
    size_t count = 0;
    for (const auto& [id, field] : Registry().fields) count += field.objects.size();
    return count;
  }
  void WriteDisk(const char* name, const std::string& text) { m_Dir.Write(name, text); }

  SoundEngineDouble engine;
  TempDir m_Dir;

 private:
  std::filesystem::path m_OldDir;
};

// Sets the values on live objects, captures them, saves, deletes everything and loads under a
// second game. Equal captures before and after show that text and re-creation lose nothing.
TEST_F(SceneDocument, RoundTripThroughTextKeepsEveryValue) {
  TestGame first;
  TWorldFieldGroup* field = AddField(&first);
  CWorldObject* vase = Make(field, "vase", CWorldObject::kSprite);
  vase->SetPosition(12.5f, -3.0f);
  vase->rotation = 0.25f;
  vase->hidden = true;
  vase->hide_type = 1;
  vase->receiver_mutex = 5;
  vase->enabled = false;
  vase->current_state = 2;
  vase->combi_mutex = 6;
  vase->scene_layer = 7;
  vase->sub_object = 2;
  vase->loop = true;
  vase->hide_mutex_secret = 8;
  vase->hide_object_mutex = -1;
  vase->time_secret_last = 1.5f;
  vase->bonus_score = 300;
  vase->manual_render = true;
  vase->click_type = 3;
  // The ampersand has to be escaped in the XML and turned back on loading for this name to
  // survive.
  vase->inventory_object_name = "key & lock";
  CWorldObject* bird = Make(field, "bird", CWorldObject::kAnimation);
  bird->SetAnimIdle(1.5f);
  bird->SetAnimBegin(3.0f);
  // A movie is drawn on its scene layer and loops as the scene says.
  CWorldObject* clock = Make(field, "clock_movie", CWorldObject::kMovie, 9, true);
  clock->scene_layer = 9;
  clock->loop = true;
  Make(field, "lamp", CWorldObject::kSprite)->type = 4;  // lives only in the running world

  const std::vector<THOObject> before = Placements(&first);
  // Four objects were made, but the lamp of type 4 is left out of the capture.
  ASSERT_EQ(before.size(), 3u);
  const std::string text = SaveText(&first);
  EXPECT_EQ(text.find("lamp"), std::string::npos);
  EXPECT_NE(text.find("<name>clock_movie</name>"), std::string::npos);
  // The flag is stored inverted: enabled set to false becomes a disable of 1.
  EXPECT_NE(text.find("<disable>1</disable>"), std::string::npos);
  // With a start of 0, rfind can match only at the very beginning, so this is a prefix test on the
  // layout of the header.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<Scene>\n    <fields size=\"1\">", 0), 0u);

  // Without this the first game's objects would still stand beside the loaded ones, and the first
  // field below would be the old one.
  Registry().DeleteAllFields();
  TestGame second;
  ASSERT_TRUE(LoadSceneFromText(text.c_str(), &second));
  EXPECT_EQ(Placements(&second), before);

  const auto& objects = Registry().fields.begin()->second.objects;
  for (const auto& object : objects) {
    if (object->type == CWorldObject::kMovie) {
      auto* movie = static_cast<CMovieWorldObject*>(object.get());
      EXPECT_EQ(movie->layer, 9);
      EXPECT_TRUE(movie->keep_playing);
      EXPECT_EQ(movie->movie->flags & CLayeredMovie::kRepeat, CLayeredMovie::kRepeat);
    } else if (object->type == CWorldObject::kSprite) {
      EXPECT_EQ(object->layer, 4);  // the description's layer, not the scene layer
      EXPECT_FALSE(object->enabled);
      // The saved state is 2, yet no earlier state is on record after a load.
      EXPECT_EQ(object->previous_state, -1);
    }
  }
}

// Without an owner argument the file writer takes the field that belongs to no game, so the game's
// vase stays out. The empty field is written without an objects element, and the second half shows
// that such a field still loads with its rect intact.
TEST_F(SceneDocument, FileWriterTakesFieldsWithoutGameAndEmptyFieldsHaveNoObjects) {
  TestGame game;
  Make(AddField(&game), "vase", CWorldObject::kSprite);
  AddField(nullptr);
  ASSERT_TRUE(SaveSceneFile("out.xml"));
  const std::string text = ReadFile("out.xml");
  EXPECT_NE(text.find("<field>"), std::string::npos);
  EXPECT_EQ(text.find("<objects"), std::string::npos);
  EXPECT_EQ(text.find("vase"), std::string::npos);

  Registry().DeleteAllFields();
  ASSERT_TRUE(LoadSceneFile("out.xml", nullptr));
  ASSERT_EQ(Registry().fields.size(), 1u);
  EXPECT_EQ(Registry().fields.begin()->second.rect, (TRECT{10, 20, 300, 400}));
  EXPECT_TRUE(Registry().fields.begin()->second.objects.empty());
}

// Four fields are added in turn and numbered 1 to 4; game a owns the second and the fourth.
TEST_F(SceneDocument, CaptureTakesExactlyTheOwnersFields) {
  TestGame a;
  TestGame b;
  Make(AddField(nullptr), "vase", CWorldObject::kSprite);
  Make(AddField(&a), "lamp", CWorldObject::kSprite);
  Make(AddField(&b), "bird", CWorldObject::kAnimation);
  Make(AddField(&a), "clock_movie", CWorldObject::kMovie);

  const auto names = [](CBaseGame* owner) {
    std::vector<std::string> out;
    for (const THOObject& object : Placements(owner)) out.push_back(object.name);
    return out;
  };
  EXPECT_EQ(names(nullptr), std::vector<std::string>{"vase"});
  EXPECT_EQ(names(&a), (std::vector<std::string>{"clock_movie", "lamp"}));
  EXPECT_EQ(names(&b), std::vector<std::string>{"bird"});

  // Starts with one entry already in the list: 1 + 2 captured fields make 3, and the captured ones
  // keep their registry numbers 2 and 4.
  std::vector<TWorldField> fields{TWorldField{}};
  CaptureGameWorldObjects(fields, &a);
  ASSERT_EQ(fields.size(), 3u);  // appended, not replaced
  EXPECT_EQ(fields[1].index, 2);
  EXPECT_EQ(fields[2].index, 4);
}

// The first field has its rect after its objects, which also costs the well-formed second field:
// nothing at all is created. The file loader still returns true, so its result alone does not
// prove that fields exist.
TEST_F(SceneDocument, ObjectsBeforeRectCreatesNothing) {
  const std::string text = Scene("<field><index>1</index><objects>" + Object("vase", 0) +
                                 "</objects><rect><left>0</left><top>0</top><right>5</"
                                 "right><bottom>5</bottom></rect></field>" +
                                 Field(2, Object("lamp", 0)));
  WriteDisk("broken.xml", text);
  EXPECT_TRUE(LoadSceneFile("broken.xml", nullptr));
  EXPECT_TRUE(Registry().fields.empty());
  // A saved scene that reads in part is refused, so the game loads fresh.
  EXPECT_FALSE(LoadSceneFromText(text.c_str(), nullptr));
  EXPECT_TRUE(Registry().fields.empty());
}

// One object without a type also takes the vase before it out of field 1. The field itself stays,
// field 2 gets both its objects, and the load counts as a success.
TEST_F(SceneDocument, ObjectWithoutTypeEmptiesOnlyItsField) {
  const std::string noType =
      "<object><name>lamp</name><position><x>0</x><y>0</y></position><rotation>0</rotation>"
      "<hide>0</hide></object>";
  const std::string text =
      Scene(Field(1, Object("vase", 0) + noType) + Field(2, Object("vase", 0) + Object("lamp", 0)));
  ASSERT_TRUE(LoadSceneFromText(text.c_str(), nullptr));
  ASSERT_EQ(Registry().fields.size(), 2u);
  EXPECT_TRUE(Registry().fields.at(1).objects.empty());
  EXPECT_EQ(Registry().fields.at(2).objects.size(), 2u);
}

// Five of the six entries cannot be made: types 7, 4 and -1, a name without a description, and a
// type 3 name without a movie. Each is passed over alone, unlike a missing type, which empties the
// field.
TEST_F(SceneDocument, ObjectsThatCannotBeMadeAreSkipped) {
  const std::string text =
      Scene(Field(1, Object("vase", 7) + Object("vase", 4) + Object("ghost", 0) +
                         Object("no_movie", 3) + Object("lamp", -1) + Object("vase", 0)));
  ASSERT_TRUE(LoadSceneFromText(text.c_str(), nullptr));
  const auto& objects = Registry().fields.at(1).objects;
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ((*objects.begin())->type, CWorldObject::kSprite);
}

// The documents give index 17 four times, yet the ids run from 1 to 4. The registry hands out its
// own numbers, so repeated indexes neither collide nor replace a field.
TEST_F(SceneDocument, LoadingTwiceAddsFieldsWithNewIds) {
  WriteDisk("twice.xml", Scene(Field(17, "") + Field(17, "")));
  ASSERT_TRUE(LoadSceneFile("twice.xml", nullptr));
  ASSERT_TRUE(LoadSceneFile("twice.xml", nullptr));
  std::vector<int> ids;
  for (const auto& [id, field] : Registry().fields) ids.push_back(field.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
}

// The root name is case-sensitive for files and for text. Null text, cut-off text and a missing
// file fail as well, and none of them leaves a field behind.
TEST_F(SceneDocument, RootAndSources) {
  WriteDisk("lower.xml", Scene(Field(1, ""), "scene"));
  EXPECT_FALSE(LoadSceneFile("lower.xml", nullptr));
  EXPECT_FALSE(LoadSceneFromText(Scene(Field(1, ""), "scene").c_str(), nullptr));
  EXPECT_FALSE(LoadSceneFromText(nullptr, nullptr));
  EXPECT_FALSE(LoadSceneFromText("<Scene><fields>", nullptr));
  EXPECT_FALSE(LoadSceneFile("missing.xml", nullptr));
  EXPECT_TRUE(Registry().fields.empty());

  // The XML version in the header is not held against the file, and a scene with no fields is a
  // valid one.
  WriteDisk("v2.xml", "<?xml version=\"2.0\" ?><Scene><fields size=\"0\" /></Scene>");
  EXPECT_TRUE(LoadSceneFile("v2.xml", nullptr));

  OneFileArchive::name = "Packed/scene.xml";
  OneFileArchive::text = Scene(Field(1, Object("vase", 0)));
  OneFileArchive::frees = 0;
  constexpr VfsFileReader archive{&OneFileArchive::Read, &OneFileArchive::Free};
  ASSERT_TRUE(LoadSceneFile("Packed/scene.xml", nullptr, archive));
  // The buffer has to go back once through the archive's own function: zero would be a leak, two a
  // double free.
  EXPECT_EQ(OneFileArchive::frees, 1);
  EXPECT_EQ(ObjectCount(), 1u);
}

// While a hand-over is pending, loading does not build the scene but moves a field. Outgoing owns
// fields 1 and 3; field 1 goes to the incoming game, field 3 stays as it was, and the bird in the
// file is not created.
TEST_F(SceneDocument, PendingHandOverPassesTheOldestFieldOfTheOutgoingGame) {
  auto outgoing = std::make_unique<TestGame>();
  TestGame incoming;
  Make(AddField(outgoing.get()), "vase", CWorldObject::kSprite);
  AddField(nullptr);
  Make(AddField(outgoing.get()), "lamp", CWorldObject::kSprite);
  WriteDisk("same.xml", Scene(Field(1, Object("bird", 1))));

  // The reference must be taken while the game still exists. Afterwards it serves only to identify
  // the owner, as the fields do not go with the game.
  g_SceneHandoverGame = outgoing.get();
  outgoing.reset();  // the controller destroys it without its fields
  // Deletes nothing, because the hand-over is already marked by its outgoing game even though the
  // target is not set yet.
  Registry().DeleteGameFields(g_SceneHandoverGame);
  g_SceneHandoverTarget = &incoming;
  ASSERT_TRUE(LoadSceneFile("same.xml", &incoming));

  EXPECT_EQ(Registry().fields.size(), 3u);  // nothing built anew
  EXPECT_EQ(Placements(&incoming).size(), 1u);
  EXPECT_EQ(Registry().fields.at(2).owner, TGameRef());
  EXPECT_EQ(Registry().fields.at(3).owner, g_SceneHandoverGame);
  Registry().DeleteGameFields(&incoming);  // kept while the hand-over is pending
  EXPECT_EQ(Registry().fields.size(), 3u);

  // A copy is needed, since clearing the hand-over wipes the only other reference to the destroyed
  // game. With nothing pending, both deletions take effect and only the ownerless field 2 remains.
  const TGameRef gone = g_SceneHandoverGame;
  g_SceneHandoverGame = g_SceneHandoverTarget = TGameRef();
  Registry().DeleteGameFields(&incoming);
  Registry().DeleteGameFields(gone);
  EXPECT_EQ(Registry().fields.size(), 1u);
}

// Here saved is the number written into the document and applied the state the object should end
// up with. The allowed range runs from 0 to the number of states, so for the vase 99 becomes 3 and
// -4 becomes 0.
TEST_F(SceneDocument, SavedStateIsKeptWithinTheStates) {
  struct Case {
    const char* name;
    int type;
    int saved;
    int applied;
  };
  const Case cases[] = {
      {"vase", 0, 2, 2},        {"vase", 0, 3, 3},  // one past the last: all states done
      {"vase", 0, 99, 3},       {"vase", 0, -4, 0}, {"lamp", 0, 5, 0},  // no states
      {"clock_movie", 3, 2, 0},
  };
  for (const Case& c : cases) {
    // Also restarts the numbering, which is why field 1 can be looked up in each turn.
    Registry().DeleteAllFields();
    const std::string extra = "<current_state>" + std::to_string(c.saved) + "</current_state>";
    ASSERT_TRUE(
        LoadSceneFromText(Scene(Field(1, Object(c.name, c.type, extra.c_str()))).c_str(), nullptr));
    ASSERT_EQ(ObjectCount(), 1u) << c.name;
    EXPECT_EQ((*Registry().fields.at(1).objects.begin())->current_state, c.applied)
        << c.name << " saved " << c.saved;
  }
  // None of the applied states is 1, the only one with a sound.
  EXPECT_TRUE(engine.plays.empty());
}

// Restoring the vase in state 1 has to start its loop, as no state change will do it later. The
// object keeps the channel, and deleting its field stops that same channel.
TEST_F(SceneDocument, StateWithLoopSoundStartsItOnce) {
  const std::string text = Scene(Field(1, Object("vase", 0, "<current_state>1</current_state>")));
  ASSERT_TRUE(LoadSceneFromText(text.c_str(), nullptr));
  ASSERT_EQ(engine.plays.size(), 1u);
  EXPECT_TRUE(engine.plays[0].loop);
  EXPECT_EQ(engine.loads, std::vector<std::string>{"Sounds/hum.ogg"});
  // Read before the deletion, because the object is gone afterwards.
  const int channel = (*Registry().fields.at(1).objects.begin())->loop_sound_channel;
  EXPECT_GT(channel, 0);
  Registry().DeleteAllFields();
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(channel)});
}

// A null output pointer is refused by both writers. The empty scene has no fields element at all
// and still counts as loadable.
TEST_F(SceneDocument, WritersNeedAnOutText) {
  TestGame game;
  EXPECT_FALSE(WriteEmptySceneText(nullptr));
  EXPECT_FALSE(SaveSceneToText(nullptr, &game));
  std::unique_ptr<char[]> text;
  ASSERT_TRUE(WriteEmptySceneText(&text));
  EXPECT_STREQ(text.get(), "<?xml version=\"1.0\" ?>\n<Scene />\n");
  // An empty scene restores as a scene without fields.
  EXPECT_TRUE(LoadSceneFromText(text.get(), &game));
  EXPECT_TRUE(Registry().fields.empty());
}

// The tags are well formed and balanced, so it is the depth that gets the text refused. Without
// the check before parsing, this would end in a stack overflow rather than a false result.
TEST_F(SceneDocument, DeeplyNestedSavedTextIsRefusedBeforeParsing) {
  // Deep enough to exhaust the stack of a recursive parser.
  constexpr int kDepth = 100000;
  std::string text = "<Scene>";
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  text += "</Scene>";
  EXPECT_FALSE(LoadSceneFromText(text.c_str(), nullptr));
  EXPECT_TRUE(Registry().fields.empty());
}

// Points the per-user data folder into the temporary folder, then saves and loads the mini-game
// copy there.
TEST_F(SceneDocument, MiniGameCopyLivesInThePerUserFolder) {
  const std::filesystem::path user = m_Dir.Path() / "user";
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the text getenv returned. After that, old serves only to
  // tell whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", user.c_str(), 1);
  // The path is cached in this global; unless it is emptied, GetGamePath would keep returning the
  // folder found before the variable changed.
  g_GamePath.clear();
  const std::filesystem::path gameFolder(GetGamePath());
  ASSERT_EQ(gameFolder.string().rfind(user.string(), 0), 0u);

  Make(AddField(nullptr), "vase", CWorldObject::kSprite);
  EXPECT_EQ(UserSceneFilePath(kMiniGameSceneCopy), (gameFolder / "game.xml").string());
  ASSERT_TRUE(SaveUserSceneFile(kMiniGameSceneCopy));
  EXPECT_TRUE(std::filesystem::exists(gameFolder / "game.xml"));
  // A relative name would land in the working folder, so this shows that the copy went to the
  // user's folder alone.
  EXPECT_FALSE(std::filesystem::exists("game.xml"));
  Registry().DeleteAllFields();
  ASSERT_TRUE(LoadUserSceneFile(kMiniGameSceneCopy, nullptr));
  EXPECT_EQ(ObjectCount(), 1u);

  // Only a plain file name is accepted. A separator, a parent step or an empty name gives an empty
  // path, and saving then fails.
  for (const char* bad : {"../game.xml", "sub/game.xml", "..", ""})
    EXPECT_EQ(UserSceneFilePath(bad), "") << bad;
  EXPECT_FALSE(SaveUserSceneFile("../game.xml"));

  // A variable that was not set has to be removed again, since an empty value is not the same as
  // none.
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  g_GamePath.clear();
}

}  // namespace
