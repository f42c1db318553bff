// Reading object descriptions: which descriptions are kept, which defaults
// survive, what a broken state costs, object lists with names from data,
// global-object roots and the images-loading mark shared by two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FakeVfs.h"
#include "XmlTestUtil.h"
#include "xml/GlobalObject.h"
#include "xml/HidingObjectDesc.h"
#include "xml/ObjectList.h"

namespace {

using ObjectFiles = DataRootTest;

// Name and name_desc are the first two members of a description and both are required, so the
// texts below start with them and add what they test.
constexpr const char* kHead = "<name>vase</name><name_desc>A vase</name_desc>";

// No body here gives a layer, which the member table lists as required, and three are taken all
// the same. The result therefore tells whether the description is worth keeping, not whether the
// read reached the last member.
TEST_F(ObjectFiles, KeepsDescriptionsWithANameAndASpriteOrAnimation) {
  struct Case {
    const char* body;
    bool taken;
  };
  const Case cases[] = {
      {"<name>vase</name><name_desc/><sprite>vase_spr</sprite>", true},
      {"<name>vase</name><name_desc/><animation>vase_anim</animation>", true},
      {"<name>vase</name><name_desc/><sprite>s</sprite><animation>a</animation>", true},
      {"<name></name><name_desc/><sprite>vase_spr</sprite>", false},
      {"<name>vase</name><name_desc/><type>decor</type>", false},
      {"<name>vase</name>", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The root's name is not compared.
    FakeVfs::files["Objects/vase.xml"] = std::string("<AnyRoot>") + c.body + "</AnyRoot>";
    THidingObjectDesc desc;
    EXPECT_EQ(ReadHidingObjectDescFile("Objects/vase.xml", &desc, kFakeVfs), c.taken);
    // The file reader and the separate check must agree on each body, as both stand for the same
    // rule.
    EXPECT_EQ(IsDescriptionTaken(desc), c.taken);
  }
  THidingObjectDesc desc;
  EXPECT_FALSE(ReadHidingObjectDescFile("Objects/missing.xml", &desc, kFakeVfs));
  // A missing file leaves the record at its defaults.
  EXPECT_EQ(desc, THidingObjectDesc{});
}

// The first read fails although the file lies on disk, and the second succeeds once the archive
// has it. Global objects go the other way round and try the disk first.
TEST_F(ObjectFiles, DescriptionsComeFromTheArchiveOnly) {
  WriteDisk("Objects/vase.xml", std::string("<d>") + kHead + "<sprite>disk</sprite></d>");
  THidingObjectDesc desc;
  EXPECT_FALSE(ReadHidingObjectDescFile("Objects/vase.xml", &desc, kFakeVfs));
  FakeVfs::files["Objects/vase.xml"] = std::string("<d>") + kHead + "<sprite>vfs</sprite></d>";
  EXPECT_TRUE(ReadHidingObjectDescFile("Objects/vase.xml", &desc, kFakeVfs));
  EXPECT_EQ(desc.sprite, "vfs");
}

// Members are tried in declared order against the next unread element. An optional member that
// does not match is reset and passes the element on; once no elements are left, the remaining
// members keep their defaults.
TEST(ObjectDescDefaults, SurviveOnlyWhenNoLaterMemberIsGiven) {
  struct Case {
    std::string tail;
    int layer, hide_alpha;
    bool decor;
    int max_emotion;
  };
  // In the second case decor is true by default, is offered hide_alpha, does not match and becomes
  // false; hide_alpha then takes 128. Nothing is left after that, so max_emotion stays at 100.
  const Case cases[] = {
      // No layer element: layer and everything after it keep their defaults.
      {"<sprite>s</sprite>", 1, 255, true, 100},
      // hide_alpha is offered to decor first, which is reset.
      {"<layer>2</layer><hide_alpha>128</hide_alpha>", 2, 128, false, 100},
      {"<layer>2</layer><decor>1</decor><hide_alpha>128</hide_alpha>", 2, 128, true, 100},
      // min_emotion ends the file: max_emotion after it keeps 100.
      {"<layer>2</layer><hide_alpha>0</hide_alpha><min_emotion>5</min_emotion>", 2, 0, false, 100},
      {"<layer>2</layer><hide_alpha>0</hide_alpha><max_emotion>7</max_emotion>", 2, 0, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    THidingObjectDesc desc;
    // The result is not checked, because the first case lacks the required layer while the values
    // it leaves behind are what matters here.
    ReadText(std::string("<d>") + kHead + c.tail + "</d>", &desc);
    EXPECT_EQ(desc.layer, c.layer);
    EXPECT_EQ(desc.hide_alpha, c.hide_alpha);
    EXPECT_EQ(desc.decor, c.decor);
    EXPECT_EQ(desc.max_emotion, c.max_emotion);
  }
}

TEST(ObjectDescDefaults, StateTasksAreMinusOneUntilAnElementPassesThem) {
  struct Case {
    const char* xml;
    int add_task, delete_task;
  };
  // In the third case add_task takes the last element, so delete_task is not offered one and stays
  // at -1. In the fourth, add_task is offered delete_task first and drops from -1 to 0 before
  // delete_task takes 4.
  const Case cases[] = {
      {"<s/>", -1, -1},
      {"<s><sprite>x</sprite><hint_delta><x>1</x><y>2</y></hint_delta></s>", -1, -1},
      {"<s><add_task>3</add_task></s>", 3, -1},
      {"<s><delete_task>4</delete_task></s>", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    TStateHidingObjDesc state;
    EXPECT_TRUE(ReadText(c.xml, &state));
    EXPECT_EQ(state.add_task, c.add_task);
    EXPECT_EQ(state.delete_task, c.delete_task);
    EXPECT_EQ(state.show_hint, 0);
    EXPECT_EQ(state.iterate_notebook, 0);
  }
}

// The sprite member comes before mode, so it has already been passed over when the mode element is
// taken. The late sprite element then finds no member, which is no failure for a state, as its
// members are optional.
TEST(ObjectDescDefaults, StateMembersAreMatchedInDeclaredOrderOnly) {
  TStateHidingObjDesc state;
  EXPECT_TRUE(ReadText("<s><mode>Click</mode><sprite>door</sprite></s>", &state));
  EXPECT_EQ(state.mode, "Click");
  EXPECT_EQ(state.sprite, "");
}

// Every member of a state is optional, so a state item itself always reads:
// an activation entry without its required type empties that state's list
// and resets the state's members after it, and the description is kept.
TEST_F(ObjectFiles, BrokenActivationEntryCostsTheStateItsLaterMembers) {
  // The entry has game_n but no type. Its activated_objects element stays unread and blocks the
  // ones behind it, so cursor and add_task are present in the text yet never reach their members.
  FakeVfs::files["vase.xml"] =
      "<d>" + std::string(kHead) +
      "<states><s><sprite>a</sprite>"
      "<activated_objects><object><game_n>1</game_n></object></activated_objects>"
      "<cursor>hand</cursor><add_task>2</add_task></s></states>"
      "<inventory_slot>3</inventory_slot><sprite>vase_spr</sprite>"
      "<layer>4</layer><hide_alpha>9</hide_alpha></d>";
  THidingObjectDesc desc;
  EXPECT_TRUE(ReadHidingObjectDescFile("vase.xml", &desc, kFakeVfs));
  ASSERT_EQ(desc.states.size(), 1u);
  const TStateHidingObjDesc& state = desc.states[0];
  EXPECT_EQ(state.sprite, "a");
  EXPECT_TRUE(state.activated_objects.empty());
  EXPECT_EQ(state.cursor, "");
  // 0 and not the default -1 shows that the member was offered the blocked element and reset, not
  // left alone.
  EXPECT_EQ(state.add_task, 0);
  EXPECT_EQ(state.delete_task, 0);
  // The damage ends with the state: the states element itself was taken, so the outer read carries
  // on with inventory_slot.
  EXPECT_EQ(desc.inventory_slot, 3);
  EXPECT_EQ(desc.layer, 4);
}

// A description member whose value fails to read keeps its value and leaves
// its element to the members after it: they are reset up to layer, where the
// read ends, so the sprite goes and the description is dropped.
TEST_F(ObjectFiles, BrokenMemberBeforeTheSpriteDropsTheDescription) {
  // Shared by both files below, so the missing y is what decides between a dropped and a kept
  // description.
  const std::string tail =
      "<particle_combine_objects>p</particle_combine_objects><sprite>vase_spr</sprite>"
      "<general_object_name>g</general_object_name><layer>4</layer><hide_alpha>9</hide_alpha>";
  FakeVfs::files["broken.xml"] =
      "<d>" + std::string(kHead) + "<states><s><sound_fx>creak</sound_fx></s></states>" +
      "<particle_to_inventory_delta><x>1</x></particle_to_inventory_delta>" + tail + "</d>";
  THidingObjectDesc desc;
  EXPECT_FALSE(ReadHidingObjectDescFile("broken.xml", &desc, kFakeVfs));
  EXPECT_EQ(desc.name, "vase");
  // Members read before the broken one keep what they got; nothing is rolled back.
  ASSERT_EQ(desc.states.size(), 1u);
  EXPECT_EQ(desc.particle_to_inventory_delta, engVector());
  EXPECT_EQ(desc.particle_combine_objects, "");
  EXPECT_EQ(desc.sprite, "");
  EXPECT_EQ(desc.general_object_name, "");
  // Layer is required, so on meeting the blocked element it ends the read instead of being reset.
  // That is why layer, hide_alpha and max_emotion still hold 1, 255 and 100, while the optional
  // members before layer were emptied.
  EXPECT_EQ(desc.layer, 1);
  EXPECT_EQ(desc.hide_alpha, 255);
  EXPECT_EQ(desc.max_emotion, 100);

  FakeVfs::files["whole.xml"] =
      "<d>" + std::string(kHead) +
      "<particle_to_inventory_delta><x>1</x><y>2</y></particle_to_inventory_delta>" + tail + "</d>";
  THidingObjectDesc good;
  EXPECT_TRUE(ReadHidingObjectDescFile("whole.xml", &good, kFakeVfs));
  EXPECT_EQ(good.particle_to_inventory_delta, engVector(1, 2));
  EXPECT_EQ(good.sprite, "vase_spr");
  EXPECT_EQ(good.layer, 4);
  EXPECT_EQ(good.hide_alpha, 9);
}

// Only the position of an item in the list counts, as a and b are both read as states. Written
// items do get a fixed name, which the table tests check.
TEST(ObjectDescDefaults, StateListItemsMayHaveAnyName) {
  THidingObjectDesc desc;
  ReadText(std::string("<d>") + kHead +
               "<states><a><sound_fx>creak</sound_fx></a><b><loop_sound>1</loop_sound></b>"
               "</states><sprite>s</sprite><layer>2</layer><hide_alpha>1</hide_alpha></d>",
           &desc);
  ASSERT_EQ(desc.states.size(), 2u);
  EXPECT_EQ(desc.states[0].sound_fx, "creak");
  EXPECT_TRUE(desc.states[1].loop_sound);
  EXPECT_EQ(desc.layer, 2);
}

TEST_F(ObjectFiles, ObjectListNamesTheFilesInOrderAndLeavesOutEscapingNames) {
  // Two of the seven children are kept. Objects/../../up.xml goes down one level and up two, so it
  // ends above the data root although it does not start with "..".
  FakeVfs::files["data/Maps/a/Objects.xml"] =
      "<Objects><Object>Objects/vase.xml</Object><Other>x.xml</Other><Object/>"
      "<Object>../../etc/passwd</Object><Object>/abs/desc.xml</Object>"
      "<Object>Objects\\lamp.xml</Object><Object>Objects/../../up.xml</Object></Objects>";
  // The old entry must be gone afterwards: the list is replaced, not extended.
  std::vector<std::string> names{"stale"};
  EXPECT_TRUE(ReadObjectList("data/Maps/a/Objects.xml", &names, kFakeVfs));
  // The backslash in the second name is kept as written, so a caller has to cope with both
  // separators.
  EXPECT_EQ(names, (std::vector<std::string>{"Objects/vase.xml", "Objects\\lamp.xml"}));
}

TEST_F(ObjectFiles, ObjectListNeedsItsExactRoot) {
  FakeVfs::files["list.xml"] = "<objects><Object>a.xml</Object></objects>";
  std::vector<std::string> names{"stale"};
  EXPECT_FALSE(ReadObjectList("list.xml", &names, kFakeVfs));
  // A failed read empties the list too, so no names from an earlier map remain in use.
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(ReadObjectList("missing.xml", &names, kFakeVfs));
  EXPECT_FALSE(ReadObjectList(nullptr, &names, kFakeVfs));
}

TEST_F(ObjectFiles, NamesLeavingTheDataRootAreNeverOpened) {
  // The file is put into the archive under this very name, so the refusals below come from the
  // name and not from a missing file.
  FakeVfs::files["../outside.xml"] = std::string("<d>") + kHead + "<sprite>s</sprite></d>";
  THidingObjectDesc desc;
  EXPECT_FALSE(ReadHidingObjectDescFile("../outside.xml", &desc, kFakeVfs));
  TGlobalObject object;
  EXPECT_FALSE(ReadGlobalObjectFile("../outside.xml", &object, kFakeVfs));
  EXPECT_EQ(FakeVfs::handedOut, 0);
}

// Holds the six members of a global object in declared order. Each is required, so leaving one out
// or moving it makes the read fail.
constexpr const char* kCoinBody =
    "<name>coin</name><name_desc>A coin</name_desc><parts><action>coin_a</action>"
    "<action>coin_b</action></parts><sprite>coin_spr</sprite><desc>d</desc><scores>50</scores>";

TEST_F(ObjectFiles, GlobalObjectRootMustMatchExactly) {
  FakeVfs::files["coin.xml"] = std::string("<Global_Object>") + kCoinBody + "</Global_Object>";
  FakeVfs::files["coin2.xml"] = std::string("<global_object>") + kCoinBody + "</global_object>";
  TGlobalObject object;
  EXPECT_FALSE(ReadGlobalObjectFile("coin.xml", &object, kFakeVfs));
  // A wrong root is refused before any member is read, so the object is still equal to a new one.
  EXPECT_EQ(object, TGlobalObject{});

  EXPECT_TRUE(ReadGlobalObjectFile("coin2.xml", &object, kFakeVfs));
  EXPECT_EQ(object.name, "coin");
  EXPECT_EQ(object.parts, (std::vector<std::string>{"coin_a", "coin_b"}));
  EXPECT_EQ(object.scores, 50);
}

TEST_F(ObjectFiles, GlobalObjectIsTakenFromDiskFirst) {
  WriteDisk("coin.xml", std::string("<global_object>") + kCoinBody + "</global_object>");
  // The archive copy lacks required members, so reading it by mistake would give a failure as well
  // as the wrong name.
  FakeVfs::files["coin.xml"] = "<global_object><name>vfs</name></global_object>";
  TGlobalObject object;
  EXPECT_TRUE(ReadGlobalObjectFile("coin.xml", &object, kFakeVfs));
  EXPECT_EQ(object.name, "coin");
  EXPECT_EQ(FakeVfs::handedOut, 0);
}

// A failed read of a global object is not undone, unlike a mini-game restore: the name is already
// filled in. Callers must go by the result and not by whether the object looks filled.
TEST_F(ObjectFiles, GlobalObjectMissingAMemberIsReportedWithWhatWasRead) {
  WriteDisk("coin.xml", "<global_object><name>disk</name></global_object>");
  TGlobalObject object;
  EXPECT_FALSE(ReadGlobalObjectFile("coin.xml", &object, kFakeVfs));
  EXPECT_EQ(object.name, "disk");
}

// Eight threads make 1000 attempts each on one mark and none of them ends it, so exactly one of
// the 8000 attempts may succeed.
TEST(ImagesLoadingMark, OnlyOneOfManyThreadsTakesIt) {
  THidingObjectDesc desc;
  std::atomic<int> taken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      for (int n = 0; n < 1000; ++n)
        if (desc.loading.TryBegin()) ++taken;
    });
  // Joining first makes the count final and lets the rest of the test use the record from a single
  // thread.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(taken.load(), 1);

  // A copy carries the mark and compares by it.
  THidingObjectDesc copy = desc;
  EXPECT_TRUE(copy.loading.IsSet());
  EXPECT_EQ(copy, desc);
  // Ending the mark here does not reach the copy, which has its own. The two records then differ
  // in nothing but the mark, and that alone makes them unequal.
  desc.loading.End();
  EXPECT_NE(copy, desc);
  EXPECT_TRUE(desc.loading.TryBegin());
}

}  // namespace
