// The registry over objects that record their updates and draws and hit-test
// a rectangle: lookups, removals and their deferral, Clear, the layered
// drawing and the pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "support/GuiTestKit.h"
#include "world/ControllerState.h"
#include "world/SubLocationDependencies.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

// Adds nothing to the base; the tests need distinct games mainly as owners of fields.
class TestGame : public CBaseGame {};

// Draws and updates in the order they happened; the tests compare the sequence, not just the set.
std::vector<std::string> g_Log;

// Hit-tests a fixed rectangle with inclusive edges. The rectangle ignores the object's position,
// so moving an object changes the field it belongs to but not the points it answers to.
class RectObject : public CWorldObject {
 public:
  RectObject(std::string tag, float left, float top, float right, float bottom)
      : m_Tag(std::move(tag)), m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom) {}
  void Render() override {
    // The alpha is cut to a whole number for the log, so 127.5 would read as 127.
    g_Log.push_back("draw " + m_Tag + " " + std::to_string(static_cast<int>(draw_alpha)));
  }
  void Update(float) override {
    g_Log.push_back("update " + m_Tag);
    // Detaching from inside the update is the hard case for the registry, which is walking its
    // objects at that moment.
    if (detach_in_update) Detach();
  }
  bool HitTest(float x, float y) override {
    last_test = engVector(x, y);
    return m_Left <= x && x <= m_Right && m_Top <= y && y <= m_Bottom;
  }
  void OnFound() override {}

  bool detach_in_update = false;
  // Keeps the point as the registry passed it, which shows whether it was shifted for a window.
  engVector last_test{-1.0f, -1.0f};

 private:
  std::string m_Tag;
  float m_Left, m_Top, m_Right, m_Bottom;
};

// Works on the global registry, so whatever a test leaves there would reach the next one. Setup
// adds three descriptions: key and coin of type "item", lamp of type "light".
class RegistryObjects : public testing::Test {
 protected:
  void SetUp() override {
    g_Log.clear();
    g_ViewTransform = CViewTransform{};
    registry.descriptions_by_name.clear();
    for (const char* name : {"key", "coin", "lamp"}) {
      THidingObjectDesc desc;
      desc.name = name;
      desc.type = std::string(name) == "lamp" ? "light" : "item";
      // Three states make 2 the index of the last one.
      desc.states.resize(3);
      registry.AddDescription(desc);
    }
  }
  // The handover references are cleared before the fields are deleted, since the registry spares
  // the fields of a game being handed over. Fields go before Clear, because Clear keeps fields
  // without an owner.
  void TearDown() override {
    g_SubSubLocationWindowQuery = saved_query;
    g_SceneHandoverGame = g_SceneHandoverTarget = TGameRef();
    registry.DeleteAllFields();
    registry.Clear();
    g_CurrentLocation = TLocation{};
  }
  TWorldFieldGroup* Field(CBaseGame* owner, TRECT rect = {0, 0, 100, 100}) {
    TWorldField field;
    field.rect = rect;
    return registry.AddField(field, owner);
  }
  // The field owns the object, so the returned pointer holds until the object is destroyed with
  // its field or by the registry. With the default size the objects cover the same square from (0,
  // 0) to (10, 10), which leaves the choice between them to layer and order.
  RectObject* Put(TWorldFieldGroup* field, const std::string& tag, int layer = 0,
                  const char* desc = nullptr, float size = 10.0f) {
    auto object = std::make_unique<RectObject>(tag, 0.0f, 0.0f, size, size);
    RectObject* raw = object.get();
    raw->layer = layer;
    raw->description = desc ? registry.FindDescription(desc) : nullptr;
    field->objects.insert(std::move(object));
    return raw;
  }

  GuiTestKit kit;
  CWorldObjectRegistry& registry = g_WorldObjectRegistry;
  SubSubLocationWindowQuery saved_query = g_SubSubLocationWindowQuery;
};

TEST_F(RegistryObjects, FieldLookups) {
  EXPECT_EQ(registry.GetLastField(), nullptr);
  TestGame game;
  TWorldFieldGroup* first = Field(nullptr, {0, 0, 50, 50});
  TWorldFieldGroup* second = Field(&game, {40, 40, 90, 90});
  EXPECT_EQ(registry.GetLastField(), second);
  const struct {
    float x, y;
    CBaseGame* owner;
    TWorldFieldGroup* expected;
  } cases[] = {
      {50.0f, 50.0f, nullptr, first},     // right and bottom edges belong to the field
      {0.0f, 0.0f, nullptr, first},       // left and top too
      {45.0f, 45.0f, nullptr, first},     // overlap: the older field
      {45.0f, 45.0f, &game, second},      // only the owner's fields
      {90.0f, 90.5f, nullptr, nullptr},   // just below
      {50.01f, 20.0f, nullptr, nullptr},  // just right of the first
  };
  // A null owner searches fields of any owner here, and where two overlap the older one wins.
  for (const auto& c : cases)
    EXPECT_EQ(registry.FindFieldAt(c.x, c.y, c.owner), c.expected) << c.x << "," << c.y;
  registry.DeleteGameFields(&game);
  // The first field still exists, but it does not take the place of the deleted last one.
  EXPECT_EQ(registry.GetLastField(), nullptr);
  // Ids are not given out again: fields 1 and 2 were made before, so the next is 3 although 2 is
  // gone.
  EXPECT_EQ(Field(nullptr)->id, 3);
}

TEST_F(RegistryObjects, ObjectLookupsAndCollections) {
  TestGame game;
  TWorldFieldGroup* mine = Field(&game);
  TWorldFieldGroup* other = Field(nullptr);
  RectObject* key = Put(mine, "key", 0, "key");
  RectObject* coin = Put(mine, "coin", 0, "coin");
  RectObject* lamp = Put(other, "lamp", 0, "lamp");
  RectObject* otherKey = Put(other, "key2", 0, "key");
  coin->hide_mutex_secret = 7;
  lamp->receiver_mutex = 3;
  key->hide_object_mutex = -1;
  lamp->hide_object_mutex = -1;
  coin->hide_object_mutex = 5;

  EXPECT_EQ(registry.FindObjectByHideSecret(7), coin);
  EXPECT_EQ(registry.FindObjectByReceiverMutex(3), lamp);
  EXPECT_EQ(registry.FindGameObjectByType("item", &game), key);
  EXPECT_EQ(registry.FindGameObjectByType("ite", &game), nullptr);
  EXPECT_EQ(registry.FindGameObjectByType("light", &game), nullptr);  // another field
  // In contrast to FindFieldAt, a null game finds nothing here, not even the key in the field
  // without an owner.
  EXPECT_EQ(registry.FindGameObjectByType("item", nullptr), nullptr);

  // Starts with an unrelated object to tell "left alone" from "replaced": an empty type returns
  // before touching the vector, while a type that matches nothing empties it.
  std::vector<CWorldObject*> out{lamp};
  EXPECT_FALSE(registry.CollectByType("", out));
  EXPECT_EQ(out, std::vector<CWorldObject*>{lamp});  // untouched
  EXPECT_FALSE(registry.CollectByType("nothing", out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(registry.CollectByType("item", out));
  EXPECT_EQ(out, (std::vector<CWorldObject*>{key, coin, otherKey}));
  EXPECT_TRUE(registry.CollectByType("item", out, &game));
  EXPECT_EQ(out, (std::vector<CWorldObject*>{key, coin}));
  EXPECT_TRUE(registry.CollectByName("key", out));
  EXPECT_EQ(out, (std::vector<CWorldObject*>{key, otherKey}));
  EXPECT_TRUE(registry.CollectByDescription(registry.FindDescription("lamp"), out));
  EXPECT_EQ(out, std::vector<CWorldObject*>{lamp});
  EXPECT_FALSE(registry.CollectByDescription(nullptr, out));

  WorldObjectPtrSet set{coin};
  // Adds to what the set already holds, so coin stays in although its mutex is 5. The next call
  // replaces the set, and coin drops out.
  registry.CollectByHideObjectMutex(-1, set);
  EXPECT_EQ(set, (WorldObjectPtrSet{key, coin, lamp}));
  registry.CollectWithoutHideObjectMutex(set);
  EXPECT_EQ(set, (WorldObjectPtrSet{key, lamp}));

  registry.global_objects.push_back({"amulet", "", {"key", "coin"}, "", "", 0});
  registry.global_object_of_part = {{"key", "amulet"}, {"coin", "amulet"}};
  EXPECT_EQ(registry.FindObjectSceneRecord(coin), &registry.global_objects[0]);
  // The record is looked up by the name of the description, so a second key in another field leads
  // to the same amulet.
  EXPECT_EQ(registry.FindObjectSceneRecord(otherKey), &registry.global_objects[0]);
  EXPECT_EQ(registry.FindObjectSceneRecord(lamp), nullptr);
}

TEST_F(RegistryObjects, DeleteObjectClearsTheHolderAndLinks) {
  TWorldFieldGroup* field = Field(nullptr);
  RectObject* target = Put(field, "target");
  RectObject* linker = Put(field, "linker");
  linker->linked_object = target;
  // The update enters both objects as live, which the checks on IsAlive and live_objects below
  // need.
  registry.Update(0.0f);
  // Looking the entry up also queues the object for the match-3 deletion, so there is one more
  // place that must forget it.
  registry.FindMatch3Entry(target);
  registry.overlay_objects.insert(target);
  ASSERT_TRUE(registry.IsAlive(target));

  CWorldObject* holder = target;
  // Takes the holder by reference and clears it. Other pointers to the object are dropped as well:
  // the linker's link, the match-3 entry and the overlay set.
  registry.DeleteObject(holder);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(linker->linked_object, nullptr);
  EXPECT_TRUE(registry.match3_deleted_objects.empty());
  EXPECT_TRUE(registry.overlay_objects.empty());
  EXPECT_EQ(registry.live_objects.size(), 1u);

  // An object in no field is neither destroyed nor cleared.
  RectObject outside("outside", 0, 0, 1, 1);
  CWorldObject* kept = &outside;
  registry.DeleteObject(kept);
  EXPECT_EQ(kept, &outside);
}

// IsAlive answers from the list that Update refreshes, not from the fields. A new object is
// therefore not alive until the first update, and a detached one stays alive until the update that
// destroys it, while ContainsObject follows the fields at once.
TEST_F(RegistryObjects, IsAliveFollowsTheUpdates) {
  TWorldFieldGroup* field = Field(nullptr);
  RectObject* object = Put(field, "a");
  EXPECT_FALSE(registry.IsAlive(object));  // created this frame
  registry.Update(0.0f);
  EXPECT_TRUE(registry.IsAlive(object));
  registry.DetachObject(object);
  EXPECT_TRUE(registry.IsAlive(object));  // until the next Update
  EXPECT_FALSE(registry.ContainsObject(object));
  EXPECT_EQ(registry.detached_objects.size(), 1u);
  registry.Update(0.0f);
  EXPECT_FALSE(registry.IsAlive(nullptr));
  EXPECT_TRUE(registry.live_objects.empty());
  EXPECT_TRUE(registry.detached_objects.empty());
}

// A ref names one object: a new object at the freed address is another one.
TEST_F(RegistryObjects, RefToADeletedObjectIsNotAliveAtAReusedAddress) {
  TWorldFieldGroup* field = Field(nullptr);
  RectObject* first = Put(field, "first");
  registry.Update(0.0f);
  // The reference has to be taken while the object exists; afterwards it must recognise the object
  // by more than its address.
  const TWorldObjectRef ref(first);
  ASSERT_TRUE(registry.IsAlive(ref));
  CWorldObject* holder = first;
  registry.DeleteObject(holder);

  // Put the next object where the first one lived.
  void* storage = ::operator new(sizeof(RectObject));
  auto* second = new (storage) RectObject("second", 0, 0, 1, 1);
  // The field's pointer will delete the object later, which fits because its block came from the
  // global operator new.
  std::unique_ptr<CWorldObject> owned(second);
  field->objects.insert(std::move(owned));
  registry.Update(0.0f);
  if (static_cast<void*>(second) == static_cast<void*>(ref.object)) {
    EXPECT_TRUE(registry.IsAlive(second));  // the pointer form cannot tell
  }
  EXPECT_FALSE(registry.IsAlive(ref));
  EXPECT_FALSE(registry.ContainsObject(ref));
  EXPECT_EQ(registry.FindMatch3Object(ref), nullptr);
  EXPECT_TRUE(registry.IsAlive(TWorldObjectRef(second)));
  EXPECT_EQ(registry.FindMatch3Object(TWorldObjectRef(second)), second);
}

TEST_F(RegistryObjects, DeletionsOfFields) {
  TestGame game;
  TestGame handover;
  Field(&game);
  Field(&handover);
  Field(&game);
  Put(&registry.fields.at(1), "a");
  Put(&registry.fields.at(3), "b");
  g_SceneHandoverGame = &handover;
  // The game being handed over keeps its field when its fields are to be deleted, so all three
  // remain. The next call removes fields 1 and 3 with their objects and leaves 2.
  registry.DeleteGameFields(&handover);
  EXPECT_EQ(registry.fields.size(), 3u);
  registry.DeleteGameFields(&game);
  ASSERT_EQ(registry.fields.size(), 1u);
  EXPECT_EQ(registry.fields.begin()->first, 2);
}

TEST_F(RegistryObjects, MarkProfileObjectsDetachesCollectedParts) {
  TWorldFieldGroup* field = Field(nullptr);
  RectObject* key = Put(field, "key", 0, "key");
  Put(field, "lamp", 0, "lamp");
  // Any object whose description is a collected part is taken out. A part without an object, such
  // as coin, and an entry without parts are passed over. The key is detached, not destroyed, until
  // the next update.
  registry.MarkProfileObjects({{"amulet", {"coin", "key"}}, {"ring", {}}});
  EXPECT_FALSE(registry.ContainsObject(key));
  EXPECT_EQ(field->objects.size(), 1u);
  EXPECT_EQ(registry.detached_objects.size(), 1u);
  registry.Update(0.0f);
  EXPECT_TRUE(registry.detached_objects.empty());
}

TEST_F(RegistryObjects, LastStateAndDeleteWithoutHideMutex) {
  TestGame game;
  RectObject* mine = Put(Field(&game), "mine", 0, "key");
  RectObject* other = Put(Field(nullptr), "other", 0, "key");
  registry.SetGameObjectsToLastState(&game);
  EXPECT_EQ(mine->current_state, 2);
  EXPECT_EQ(other->current_state, 0);
  // A null game reaches the field that has no owner, which the call with a game left alone.
  registry.SetGameObjectsToLastState(nullptr);
  EXPECT_EQ(other->current_state, 2);
  other->hide_object_mutex = -1;
  // The value -1 marks an object for this deletion; mine has kept its default and stays.
  registry.DeleteObjectsWithoutHideObjectMutex();
  EXPECT_FALSE(registry.ContainsObject(other));
  EXPECT_TRUE(registry.ContainsObject(mine));
}

// Puts objects into the registry's different holding places, one of them into two at once:
// queued_pending is both awaiting release and queued for the match-3 deletion, so it must be freed
// a single time.
TEST_F(RegistryObjects, ClearKeepsFieldsAndDestroysObjectsOutOfThem) {
  TestGame owner;
  TWorldFieldGroup* kept = Field(nullptr);
  TWorldFieldGroup* doomed = Field(&owner);
  RectObject* stays = Put(kept, "stays", 0, "key");
  RectObject* pending = Put(kept, "pending", 0, "key");
  RectObject* detached = Put(kept, "detached", 0, "coin");
  RectObject* queued = Put(doomed, "queued");
  RectObject* queuedPending = Put(kept, "queued_pending");
  registry.RemoveObjectFromScene(pending, false);
  registry.RemoveObjectFromScene(queuedPending, false);
  registry.DetachObject(detached);
  registry.FindMatch3Entry(queued);
  registry.FindMatch3Entry(queuedPending);
  registry.FindMatch3Entry(stays);
  registry.DeleteGameFields(&owner);  // the queued object goes with its field
  // Three were queued; deleting the owner's field took the entry of its object along, so no entry
  // points at a destroyed object.
  EXPECT_EQ(registry.match3_deleted_objects.size(), 2u);

  registry.Clear();  // ASan and LSan check that nothing is left or freed twice
  EXPECT_TRUE(registry.pending_release_objects.empty());
  EXPECT_TRUE(registry.detached_objects.empty());
  EXPECT_TRUE(registry.match3_deleted_objects.empty());
  EXPECT_EQ(registry.fields.size(), 1u);
  EXPECT_TRUE(registry.ContainsObject(stays));
  // The field and its object outlive the descriptions, so the pointer has to be cleared or it
  // would dangle.
  EXPECT_EQ(stays->description, nullptr);  // its description went
  EXPECT_EQ(registry.FindDescription("key"), nullptr);
  EXPECT_EQ(registry.FindObject("item"), nullptr);
}

TEST_F(RegistryObjects, SameLayerOrderIsCreationOrder) {
  TWorldFieldGroup* field = Field(nullptr);
  // Blocks allocated first and shuffled, so that the objects created
  // (numbered) one after another lie at addresses in no particular order.
  std::vector<void*> blocks;
  for (int i = 0; i < 30; ++i) blocks.push_back(::operator new(sizeof(RectObject)));
  // A fixed seed gives the same shuffle on every run with the same library.
  std::mt19937 random(7);
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (int i = 0; i < 30; ++i)
    field->objects.insert(std::unique_ptr<CWorldObject>(
        new (blocks[size_t(i)]) RectObject(std::to_string(i), 0, 0, 10, 10)));
  // If the addresses happened to rise in creation order, a set sorted by address would pass as
  // well and the test would prove nothing.
  ASSERT_FALSE(std::is_sorted(blocks.begin(), blocks.end(), std::less<void*>()));

  registry.RenderObjects(nullptr, nullptr);
  ASSERT_EQ(g_Log.size(), 30u);
  std::vector<int> numbers;
  // Drops the five characters of "draw " and reads the number that follows.
  for (const auto& line : g_Log) numbers.push_back(std::stoi(line.substr(5)));
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  // The last drawn is picked.
  CWorldObject* picked = registry.PickObjectAt(5, 5, nullptr, false);
  // The set of a field is itself kept in creation order, so its last element is the newest object.
  EXPECT_EQ(picked, field->objects.rbegin()->get());
}

// Six objects of one game and one foreign object are drawn in ascending layers. Those with a hide
// type, a receiver mutex or a hide mutex of 2 are left out, and the flying one comes last.
TEST_F(RegistryObjects, DrawingFiltersAndAlpha) {
  TestGame game;
  TWorldFieldGroup* field = Field(&game);
  Put(Field(nullptr), "foreign");
  RectObject* top = Put(field, "top", 5);
  RectObject* bottom = Put(field, "bottom", 2);
  RectObject* hidden = Put(field, "hidden", 1);
  hidden->hide_type = 1;
  Put(field, "receiver", 1)->receiver_mutex = 1;
  Put(field, "mutex", 1)->hide_object_mutex = 2;
  Put(field, "flying", 9)->effect_mode = 1;
  game.game_scale = 0.5f;

  // At time 1.7 an alpha of 255 is halved to 127.5, at 0.1 it falls to 0, and at 3.0 the alpha
  // stays as it was, here 80.
  const struct {
    float time;
    float before;
    float drawn;
  } fades[] = {{1.7f, 255.0f, 127.5f}, {0.1f, 255.0f, 0.0f}, {3.0f, 80.0f, 80.0f}};
  for (const auto& fade : fades) {
    bottom->hide_object_mutex = -1;
    bottom->time_secret_last = fade.time;
    // Drawing writes the faded alpha back to the object, so the starting value is set anew for
    // each case.
    bottom->draw_alpha = fade.before;
    g_Log.clear();
    registry.RenderObjects(&game, nullptr);
    EXPECT_EQ(bottom->draw_alpha, fade.drawn) << fade.time;
  }
  EXPECT_EQ(g_Log, (std::vector<std::string>{"draw bottom 80", "draw top 255", "draw flying 255"}));
  // Drawing also hands the game's scale and the game itself on to the object.
  EXPECT_EQ(top->scale, 0.5f);
  EXPECT_EQ(top->owner_game, &game);

  registry.reveal_hidden_objects = true;
  const int cap = 100;
  g_Log.clear();
  // The cap lowers 255 to 100 but does not raise 80, and the flying object is exempt from it.
  // Revealing brings back the object with a hide type, not those held back by a mutex.
  registry.RenderObjects(&game, &cap);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"draw hidden 100", "draw bottom 80", "draw top 100",
                                             "draw flying 255"}));
  // The cap holds for the drawing alone; the object's own alpha is put back afterwards.
  EXPECT_EQ(top->draw_alpha, 255.0f);

  g_Log.clear();
  registry.RenderObjects(nullptr, nullptr);
  // Drawing without a game clears the owner that the earlier drawing had set.
  EXPECT_EQ(top->owner_game, nullptr);
  EXPECT_EQ(g_Log.size(), 5u);  // every field: hidden, bottom, top, foreign, flying
}

// The layer order outlives a call: every change of an object's place, made
// through the registry or straight on the object or its field, shows in the
// next drawing and pick.
TEST_F(RegistryObjects, OrderFollowsChangesBetweenCalls) {
  using Log = std::vector<std::string>;
  TWorldFieldGroup* field = Field(nullptr);
  RectObject* a = Put(field, "a", 1);
  RectObject* b = Put(field, "b", 2);
  const auto drawn = [this] {
    g_Log.clear();
    registry.RenderObjects(nullptr, nullptr);
    return g_Log;
  };
  // Picks with no trigger lookup at a point that a, b and c all cover, so the layer order decides.
  const auto picked = [this] { return registry.PickObjectAt(5, 5, nullptr, false); };
  ASSERT_EQ(drawn(), (Log{"draw a 255", "draw b 255"}));
  ASSERT_EQ(picked(), b);

  a->layer = 3;  // picked before any drawing sees it
  EXPECT_EQ(picked(), a);
  EXPECT_EQ(drawn(), (Log{"draw b 255", "draw a 255"}));
  b->layer = 4;  // drawn before any pick sees it
  EXPECT_EQ(drawn(), (Log{"draw a 255", "draw b 255"}));
  EXPECT_EQ(picked(), b);
  b->sub_object = 4;  // a window's object: neither drawn nor picked without the window
  EXPECT_EQ(picked(), a);
  EXPECT_EQ(drawn(), Log{"draw a 255"});

  // Replaced in the field's set directly, the count unchanged.
  auto taken = field->objects.extract(field->objects.find(b));
  RectObject* c = Put(field, "c", 0);
  EXPECT_EQ(drawn(), (Log{"draw c 255", "draw a 255"}));
  // Destroys b, after which an order that still held its pointer would read freed memory.
  taken = {};
  EXPECT_EQ(picked(), a);

  // Moved to another field by the registry.
  Field(nullptr, {200, 0, 300, 100});
  a->SetPosition(250.0f, 5.0f);
  // The field is chosen by the object's position, so the position is set first. The point (5, 5)
  // lies in the old field, where c is now the one left to pick.
  registry.MoveObjectToFieldAtPosition(a);
  EXPECT_EQ(picked(), c);

  // Detached by its own update.
  c->detach_in_update = true;
  // The detached object is gone from the pick and the drawing right after this update, though it
  // is destroyed by the next one.
  registry.Update(0.1f);
  EXPECT_EQ(picked(), nullptr);
  EXPECT_EQ(drawn(), Log{"draw a 255"});
  registry.Update(0.1f);  // destroys it
  EXPECT_EQ(picked(), nullptr);
  EXPECT_EQ(drawn(), Log{"draw a 255"});
}

TEST_F(RegistryObjects, PendingObjectDetachingInUpdateIsDrawnOnceMore) {
  TestGame game;
  TWorldFieldGroup* field = Field(&game);
  RectObject* leaving = Put(field, "leaving");
  RectObject* gone = Put(field, "gone");
  Put(field, "stays");
  // Once an object has left its field, its stamped owner is what still ties it to the game for the
  // drawing below.
  registry.RenderObjects(&game, nullptr);  // stamps the owner
  // With false the object stays in the scene while it awaits release, and is still updated and
  // drawn; with true it gets neither an update nor a draw.
  registry.RemoveObjectFromScene(leaving, false);
  registry.RemoveObjectFromScene(gone, true);
  leaving->detach_in_update = true;
  g_Log.clear();
  registry.Update(0.1f);
  // Objects awaiting release are updated after those in the fields.
  EXPECT_EQ(g_Log, (std::vector<std::string>{"update stays", "update leaving"}));
  g_Log.clear();
  registry.RenderObjects(&game, nullptr);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"draw stays 255", "draw leaving 255"}));
  // The detached object got its one further drawing above; this update destroys it and empties
  // both lists.
  registry.Update(0.1f);
  g_Log.clear();
  registry.RenderObjects(&game, nullptr);
  EXPECT_EQ(g_Log, std::vector<std::string>{"draw stays 255"});
  EXPECT_TRUE(registry.pending_release_objects.empty());
  EXPECT_TRUE(registry.detached_objects.empty());
}

// A walk is not disturbed by an object that detaches itself or another that
// is queued for the match-3 deletion while walking.
TEST_F(RegistryObjects, UpdateWalkSurvivesSelfDetaching) {
  TWorldFieldGroup* field = Field(nullptr);
  for (int i = 0; i < 5; ++i) Put(field, std::to_string(i))->detach_in_update = i % 2 == 0;
  RectObject* queued = Put(field, "q");
  registry.FindMatch3Entry(queued);
  registry.Update(0.1f);
  // The six objects are all updated, the three that detach (0, 2 and 4) and the queued one
  // included. Detaching and the queued deletion then leave 1 and 3.
  EXPECT_EQ(g_Log.size(), 6u);
  EXPECT_EQ(field->objects.size(), 2u);
  EXPECT_TRUE(registry.match3_deleted_objects.empty());
  EXPECT_EQ(registry.live_objects.size(), 2u);
}

TEST_F(RegistryObjects, PickByLayerTriggerAndWindow) {
  TWorldFieldGroup* field = Field(nullptr);
  RectObject* low = Put(field, "low", 2, "key");
  RectObject* high = Put(field, "high", 5, "lamp");
  // Animations are passed over by the pick even from the highest layer.
  Put(field, "anim", 9)->type = CWorldObject::kAnimation;
  // This field covers the same rectangle, but the search stops at the older one, so layer 20 does
  // not count.
  Put(Field(nullptr), "other_field", 20);
  EXPECT_EQ(registry.PickObjectAt(5, 5, nullptr, false), high);
  EXPECT_EQ(registry.PickObjectAt(50, 50, nullptr, false), nullptr);
  EXPECT_EQ(registry.PickObjectAt(500, 500, nullptr, false), nullptr);

  // The trigger: sub-game 3 of game 1 in sub-location 0 opens on "item" in state 0.
  TSubLocation sub;
  sub.n = 0;
  TGame gameRecord;
  gameRecord.n = 1;
  TSubGameDesc trigger;
  trigger.clk_object = "item";
  trigger.state = 0;
  gameRecord.subgames.push_back(trigger);
  sub.Games.push_back(gameRecord);
  g_CurrentLocation.Location.push_back(sub);
  g_CurrentSubLocation = 0;
  g_CurrentGameNumber = 1;
  // With the trigger lookup on, an object that would open the sub-game is preferred to one on a
  // higher layer, so low in layer 2 beats high in layer 5.
  EXPECT_EQ(registry.PickObjectAt(5, 5, nullptr, true), low);
  // The state has to match as well as the type; in state 1 low is no trigger, and the plain layer
  // order applies.
  low->current_state = 1;
  EXPECT_EQ(registry.PickObjectAt(5, 5, nullptr, true), high);  // none: the topmost
  low->current_state = 0;
  high->description = registry.FindDescription("key");
  EXPECT_EQ(registry.PickObjectAt(5, 5, nullptr, true), high);  // both: the topmost
  // Turns the trigger off for the window checks that follow.
  g_CurrentGameNumber = 0;

  // A sub-sub-location window with id 4 at (100, 200).
  RectObject* inside = Put(field, "inside", 0, nullptr, 300.0f);
  inside->sub_object = 4;
  // Layer 60 would win any plain comparison, so its absence shows that the window id decides.
  RectObject* wrong = Put(field, "wrong", 60);
  wrong->sub_object = 3;
  EXPECT_EQ(registry.PickObjectAt(5, 5, nullptr, false), high);  // no window open
  g_SubSubLocationWindowQuery = [](TSubSubLocationWindow* out) {
    out->window_id = 4;
    // The position is subtracted from the point: 5 - (-100) = 105 and 5 - (-200) = 205.
    out->position = engVector(-100.0f, -200.0f);
    return true;
  };
  g_Log.clear();
  registry.RenderObjects(nullptr, nullptr);
  EXPECT_EQ(g_Log.back(), "draw inside 255");
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "draw wrong 255"), 0);
  // An object of the open window comes before the field's own, although its layer is 0 and high
  // has 5.
  EXPECT_EQ(registry.PickObjectAt(5, 5, nullptr, false), inside);
  EXPECT_EQ(inside->last_test, engVector(105.0f, 205.0f));
  // An object outside the window is tested with the point as it came, so the shift must not carry
  // over.
  EXPECT_EQ(high->last_test, engVector(5.0f, 5.0f));
}

}  // namespace
